#pragma once
// The outline of a whole skeleton: every node's picture drawn as a silhouette
// in one flat colour, grown by a margin on every side (the skeleton's
// counterpart of drawBillboardOutline in particleSystem/Outline.h).

#include "math/Color.h"

namespace animation {
class Skeleton;
}
namespace video {
class Canvas;
}

// Under the texture-style override "constantColorOverlay" with the constant
// source colour set to `color`, for each node of the render list in order and
// under that node's transform: a nested skeleton (the node's override when that
// is a skeleton, else the current one of its skeleton channel, posed at its
// age) is outlined the same way, otherwise its billboard (the override when
// that is a billboard, else the current one of its billboard channel) is drawn
// grown by the margin. The skeleton is drawn as last posed.
void drawSkeletonOutline(animation::Skeleton& skeleton, video::Canvas& canvas, float margin, const Color& color);
