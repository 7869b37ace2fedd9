#pragma once
// Outlines: a billboard drawn as a silhouette in one flat colour, grown by a
// margin on every side, which game code puts behind things to outline them.

#include "math/Color.h"

class Billboard2D;

namespace video {
class Canvas;
}

// A copy of the billboard scaled so that it is drawn `margin` units larger on
// every side: scale ((width x horizontal scale + 2 margin) / width, (height x
// vertical scale + 2 margin) / height). An axis of size 0 keeps its scale.
void drawGrownBillboard(const Billboard2D& billboard, video::Canvas& canvas, float margin);

// drawGrownBillboard under the texture-style override "constantColorOverlay"
// with the constant source colour set to `color`: the billboard's silhouette in
// that colour.
void drawBillboardOutline(const Billboard2D& billboard, video::Canvas& canvas, float margin, const Color& color);
