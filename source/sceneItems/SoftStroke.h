#pragma once
// Soft strokes: a textured band of a width lying in the horizontal plane
// between two 3D points, with soft ends taken from the left and right halves of
// the texture and its centre column stretched between them. It reaches half
// the width beyond each end point. Minigame levels mark paths and soft shadows
// on the ground with it.

#include "math/Color.h"
#include "math/Vector3D.h"

namespace video {

class Canvas;

// The texture is looked up by name in the current asset database. Points less
// than one unit apart horizontally give one flat billboard of width x width at
// `from`.
void drawSoftStroke(Canvas& canvas, const char16_t* textureName, const math::Vector3D& from,
                    const math::Vector3D& to, float width, bool depthTest, bool depthWrite, const Color& color);

}  // namespace video
