#pragma once
// Pixels read back from the drawing device, compared with a tolerance.

#include <gtest/gtest.h>

#include <cstdlib>

namespace video_testing {

// -1 in every channel until read.
struct Rgb {
    int r = -1, g = -1, b = -1;
};

inline ::testing::AssertionResult near(const Rgb& actual, const Rgb& expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ")";
}

// The bytes of a colour's channels.
inline Rgb bytes(float r, float g, float b) {
    return {static_cast<int>(r * 255.0f + 0.5f), static_cast<int>(g * 255.0f + 0.5f),
            static_cast<int>(b * 255.0f + 0.5f)};
}

}  // namespace video_testing
