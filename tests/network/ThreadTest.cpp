#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "network/NetworkTesting.h"
#include "network/Thread.h"

namespace {

using network_testing::Clock;
using network_testing::elapsedMilliseconds;

// Loops until asked to stop (or returns at once), then records that its run
// returned normally.
class Worker : public threads::Thread {
public:
    Worker(bool loop, std::atomic<bool>& returned) : m_loop(loop), m_returned(returned) {}
    ~Worker() override { waitForEnd(100); }

    std::atomic<int> laps{0};

protected:
    void run() override {
        while (m_loop && !stopRequested()) {
            ++laps;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_returned.store(true);
    }

private:
    bool m_loop;
    std::atomic<bool>& m_returned;
};

// Waits for what another thread does; the limit only ends a wait for what
// never comes, so it is long.
bool waitUntil(const std::function<bool()>& condition, long milliseconds = 60000) {
    const Clock::time_point start = Clock::now();
    while (!condition()) {
        if (elapsedMilliseconds(start) > milliseconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(Thread, AThreadThatNeverStartedIsDestroyedAtOnce) {
    std::atomic<bool> returned{false};
    {
        // A wait for a thread that never started would never end: the test would hang.
        Worker worker(true, returned);
        EXPECT_FALSE(worker.isStarted());
    }
    EXPECT_FALSE(returned.load());
}

TEST(Thread, AFinishedThreadIsDestroyedAtOnce) {
    std::atomic<bool> returned{false};
    auto worker = std::make_unique<Worker>(false, returned);
    ASSERT_TRUE(worker->start());
    ASSERT_TRUE(waitUntil([&] { return worker->isFinished(); }));
    EXPECT_TRUE(returned.load());
    worker.reset();   // a wait for the finished thread would never end: the test would hang
}

TEST(Thread, DestroyingARunningThreadStopsItAndWaitsForRunToReturn) {
    std::atomic<bool> returned{false};
    auto worker = std::make_unique<Worker>(true, returned);
    ASSERT_TRUE(worker->start());
    ASSERT_TRUE(waitUntil([&] { return worker->laps.load() > 2; }));
    EXPECT_FALSE(worker->isFinished());
    worker.reset();
    EXPECT_TRUE(returned.load());
}

TEST(Thread, TerminateAsksTheThreadToStopAndWaitsForIt) {
    std::atomic<bool> returned{false};
    Worker worker(true, returned);
    ASSERT_TRUE(worker.start());
    ASSERT_TRUE(waitUntil([&] { return worker.laps.load() > 2; }));
    worker.terminate();
    // Never cut off: run got to its end.
    EXPECT_TRUE(returned.load());
    EXPECT_TRUE(worker.isTerminated());
    EXPECT_TRUE(worker.stopRequested());
    const int laps = worker.laps.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(worker.laps.load(), laps);
}

TEST(Thread, AThreadStartsOnlyOnce) {
    std::atomic<bool> returned{false};
    Worker worker(true, returned);
    EXPECT_TRUE(worker.start());
    EXPECT_TRUE(worker.isStarted());
    EXPECT_FALSE(worker.start());
    worker.requestStop();
    EXPECT_TRUE(waitUntil([&] { return worker.isFinished(); }));
}

TEST(Thread, WaitForEndOnAThreadThatNeverStartedReturns) {
    std::atomic<bool> returned{false};
    Worker worker(true, returned);
    worker.waitForEnd(100);
    EXPECT_TRUE(worker.stopRequested());
    worker.terminate();
    EXPECT_FALSE(returned.load());
}

}  // namespace
