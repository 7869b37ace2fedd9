/*
 * Keeps one shared 32-bit state; with state 1, the first draw returns 41 (state 2745024).
 */
#include "platform/RuntimeRandom.h"

namespace platform {

namespace {
std::uint32_t g_state = 1;
}

void seedRuntimeRandom(std::uint32_t seed) { g_state = seed; }

int runtimeRandom() {
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7FFFu);
}

}  // namespace platform
