#pragma once
// A picture that repeats its texture over its size rather than stretching it:
// its texture rectangle is set to its size in whole texels (a texture is
// taken to repeat beyond its edges). Sizes that data may make odd (negative,
// not a number, huge) are held to what a texture can have.

#include <algorithm>

#include "billboard/Billboard.h"

namespace GUI {

inline int wholeTexels(float length) {
    if (!(length > 0.0f)) return 0;
    return static_cast<int>(std::min(length, 1.0e6f));
}

// Nothing for a picture without a texture.
inline void tileTexture(Billboard& picture, float width, float height) {
    if (picture.texture()) picture.setSubRect(0, wholeTexels(width), 0, wholeTexels(height));
}

}  // namespace GUI
