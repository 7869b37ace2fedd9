#pragma once
// Timing for the network tests, which wait on threads and sockets with a bound.

#include <chrono>

namespace network_testing {

using Clock = std::chrono::steady_clock;

inline long elapsedMilliseconds(Clock::time_point since) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

}  // namespace network_testing
