/*
 * Gives pickups a collection sphere and draws and grabs the sand dollar, whose coin is rebuilt
 * each frame, turned by the engine's clock and drawn at the pickup's position.
 */
#include "FishSwap/source/Pickup.h"

#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "misc/Symbol.h"
#include "sceneItems/SandDollar.h"
#include "video/Canvas.h"

namespace fishSwap {

// The radius is 0.4 cell heights, centred on the pickup.
math::Sphere Pickup::sphere() const { return math::Sphere(m_position, CELL_HEIGHT * 0.4f); }

void PickupSandDollar::render(video::Canvas& canvas) {
    video::SandDollar coin;
    coin.setTurn(turn());
    coin.setScale(math::Vector2D(0.7f, 0.7f));
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    coin.render(canvas);
    canvas.popMatrix();
}

float PickupSandDollar::turn() const {
    const FishSwap* engine = currentEngine();
    return engine ? engine->time() : 0.0f;
}

void PickupSandDollar::grabbed() {
    static const Symbol GRABBED(u"sandDollarGrabbed");
    if (FishSwap* engine = currentEngine()) engine->callScriptAtWorldPosition(GRABBED, m_position, true);
}

}  // namespace fishSwap
