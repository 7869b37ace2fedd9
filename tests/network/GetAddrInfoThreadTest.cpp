#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "network/GetAddrInfoThread.h"
#include "network/NetworkTesting.h"
#include "network/Socket.h"
#include "platform/Clock.h"
#include "platform/Socket.h"

namespace {

using network::GetAddrInfoThread;
using network_testing::Clock;
using network_testing::elapsedMilliseconds;

// The limit only ends a wait for a look-up that never finishes, so it is long.
bool waitUntilFinished(const GetAddrInfoThread& lookUp, long milliseconds) {
    const Clock::time_point start = Clock::now();
    while (!lookUp.isFinished()) {
        if (elapsedMilliseconds(start) > milliseconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(GetAddrInfoThread, ResolvesLocalhost) {
    GetAddrInfoThread lookUp(u"localhost", 80, false, 2000);
    EXPECT_EQ(lookUp.result(), nullptr);
    ASSERT_TRUE(lookUp.start());
    ASSERT_TRUE(waitUntilFinished(lookUp, 60000));
    ASSERT_NE(lookUp.result(), nullptr);
    bool loopback = false;
    for (const network::AddressList* a = lookUp.result(); a; a = platform::nextResolvedAddress(a)) {
        const std::string host = platform::numericHost(a);
        loopback = loopback || host == "127.0.0.1" || host == "::1";
        EXPECT_EQ(platform::addressPort(a), 80);
    }
    EXPECT_TRUE(loopback);
}

TEST(GetAddrInfoThread, ANameThatCannotExistIsTriedAgainUntilTheTimeLimit) {
    // On a clock that only sleeping moves: a try, then a try after each half
    // second of sleep while the limit has not passed.
    const struct {
        std::uint32_t limit;
        std::uint32_t slept;
    } cases[] = {{100, 500}, {500, 1000}, {1200, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        platform::ManualClock clock;
        GetAddrInfoThread lookUp(u"no-such-host.invalid", u"80", false, c.limit);
        ASSERT_TRUE(lookUp.start());
        ASSERT_TRUE(waitUntilFinished(lookUp, 60000));
        EXPECT_EQ(lookUp.result(), nullptr);
        EXPECT_EQ(clock.totalSlept(), c.slept);
    }
}

TEST(GetAddrInfoThread, DestroyingItWaitsForTheLookUpBeforeFreeingTheResult) {
    // Destroyed at once while the thread is still working: nothing may be freed
    // under it (the sanitizers watch), and what it finds is freed exactly once.
    for (const char16_t* host : {u"localhost", u"elsewhere.invalid"}) {
        auto lookUp = std::make_unique<GetAddrInfoThread>(host, 8080, false, 100);
        ASSERT_TRUE(lookUp->start());
        lookUp.reset();
    }
}

TEST(GetAddrInfoThread, APassiveLookUpGivesTheWildcard) {
    GetAddrInfoThread lookUp(u"ignored.invalid", u"0", true, 500);
    ASSERT_TRUE(lookUp.start());
    ASSERT_TRUE(waitUntilFinished(lookUp, 60000));
    ASSERT_NE(lookUp.result(), nullptr);
    const std::string host = platform::numericHost(lookUp.result());
    EXPECT_TRUE(host == "0.0.0.0" || host == "::") << host;
}

}  // namespace
