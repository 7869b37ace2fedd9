#pragma once
// physics::DistanceMode: when a distance constraint acts. The constraints
// compare squared distances with squared lengths (the 2D spring compares the
// distance itself).

#include <cstdint>

namespace physics {

enum class DistanceMode : std::int32_t {
    exact = 0,    // unless the distance equals the length
    atMost = 1,   // only when the distance is not below the length
    atLeast = 2,  // only when the distance is not above the length
    // Any other value always acts.
};

// Whether a constraint of `mode` acts on a (squared) distance against a
// (squared) length.
inline bool distanceModeActs(DistanceMode mode, float length, float distance) {
    switch (mode) {
        case DistanceMode::exact: return length != distance;
        case DistanceMode::atMost: return length <= distance;
        case DistanceMode::atLeast: return length >= distance;
    }
    return true;
}

}  // namespace physics
