/*
 * Draws the billboard translated to its world position and restores the matrix afterwards.
 */
#include "FishSwap/source/BorderPiece.h"

#include "video/Canvas.h"

namespace fishSwap {

void BorderPiece::render(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.translateVector3D(m_worldPosition);
    Billboard2D::render(canvas);
    canvas.popMatrix();
}

}  // namespace fishSwap
