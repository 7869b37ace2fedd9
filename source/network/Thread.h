#pragma once
// threads::Thread: a minimal worker thread. A subclass implements run; its owner
// calls start once the object is fully made. run polls stopRequested when it
// loops.
//
// Destroying a started thread waits until its run has returned. A subclass whose
// run reads the subclass's own members calls waitForEnd first thing in its own
// destructor, so that nothing it owns is freed while run may still use it. A
// thread object is never destroyed from its own run.

#include <atomic>
#include <cstdint>
#include <thread>

namespace threads {

class Thread {
public:
    Thread() = default;
    // A thread that was never started is destroyed at once; otherwise waitForEnd
    // with a step of 100 milliseconds.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts run on a new thread. False when it was already started or the system
    // could not start a thread.
    virtual bool start();
    // Asks run to stop; run decides when it looks.
    virtual void requestStop();

    // requestStop, then, unless the thread has finished or was terminated (or was
    // never started), sleeps one step at a time until it has; the thread is
    // joined once it has finished.
    void waitForEnd(std::uint32_t stepMilliseconds);
    // Asks the thread to stop and waits until its run has returned; then the
    // thread counts as terminated. A running thread is never cut off.
    void terminate();

    bool isStarted() const { return m_started; }
    bool stopRequested() const { return m_stopRequested.load(); }
    bool isFinished() const { return m_finished.load(); }
    bool isTerminated() const { return m_terminated.load(); }

protected:
    virtual void run() = 0;
    // Marks the thread finished; threadMain calls it when run returns.
    void setFinished() { m_finished.store(true); }

private:
    // The thread's start routine: run, then setFinished.
    static int threadMain(Thread* thread);
    bool isCallingThread() const;
    void join();

    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_terminated{false};
    bool m_started = false;
    std::thread m_thread;
};

}  // namespace threads
