#pragma once
// The C run-time random generator the system draws from, with its own range
// 0..32767 on every platform: state = state * 214013 + 2531011, value = (state >> 16) & 0x7FFF.
// Process-wide; the state starts as if seeded with 1. The C library's rand is never used.

#include <cstdint>

namespace platform {

constexpr int RUNTIME_RAND_MAX = 32767;

void seedRuntimeRandom(std::uint32_t seed);
int runtimeRandom();

}  // namespace platform
