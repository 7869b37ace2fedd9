/*
 * Runs a subclass's run on a std::thread through threadMain, which sets the finished flag once run
 * returns. The stop, finished and terminated flags are atomics that other threads read. join
 * detaches instead of joining when the owner's thread and the worker are the same, so a thread
 * that ends itself never deadlocks.
 */
#include "network/Thread.h"

#include <system_error>

#include "misc/Timer.h"

namespace threads {

Thread::~Thread() {
    if (!m_finished.load()) waitForEnd(100);
    join();
}

bool Thread::start() {
    if (m_started) return false;
    try {
        m_thread = std::thread(threadMain, this);
    } catch (const std::system_error&) {
        return false;
    }
    m_started = true;
    return true;
}

void Thread::requestStop() { m_stopRequested.store(true); }

void Thread::waitForEnd(std::uint32_t stepMilliseconds) {
    requestStop();
    // A thread cannot wait for its own end.
    if (!m_started || isCallingThread()) return;
    while (!m_terminated.load() && !m_finished.load()) misc::sleep(stepMilliseconds);
    join();
}

void Thread::terminate() {
    requestStop();
    join();
    // Set only after join has returned, so a waitForEnd polling on another thread sees terminated
    // only once run is over.
    m_terminated.store(true);
}

int Thread::threadMain(Thread* thread) {
    thread->run();
    thread->setFinished();
    return 0;
}

bool Thread::isCallingThread() const { return m_thread.get_id() == std::this_thread::get_id(); }

void Thread::join() {
    if (!m_thread.joinable()) return;
    // Destroyed or terminated from its own run: let it end by itself.
    if (isCallingThread())
        m_thread.detach();
    else
        m_thread.join();
}

}  // namespace threads
