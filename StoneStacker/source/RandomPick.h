#pragma once
// Random picks from a list with the run-time generator (platform/RuntimeRandom.h):
// the element at its next value modulo the list's size.

#include <cstddef>
#include <vector>

#include "platform/RuntimeRandom.h"

namespace stoneStacker {

// The run-time generator's next value modulo the count (which is not 0).
inline std::size_t randomIndex(std::size_t count) {
    return static_cast<std::size_t>(platform::runtimeRandom()) % count;
}

// Takes a random element out of the list (which is not empty), the last
// element moving into its place.
template <typename T>
T takeRandom(std::vector<T>& list) {
    const std::size_t i = randomIndex(list.size());
    T taken = list[i];
    list[i] = list.back();
    list.pop_back();
    return taken;
}

}  // namespace stoneStacker
