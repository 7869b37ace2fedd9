/*
 * Advances a raft fire's two clocks, moves it from igniting to burning, and draws it as a
 * camera-facing skeleton scaled by its stage. The state clock restarts on each change, and both
 * the step to burning and the size curve read it.
 */
#include "Pirates/source/RaftFire.h"

#include <algorithm>
#include <cmath>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Numeric.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pirates {

RaftFire::RaftFire(std::int32_t generation) : m_generation(generation) {}

void RaftFire::update(float step) {
    m_stateTime += step;
    m_age += step;
    // Strictly more than half a second: at exactly 0.5 the fire is still igniting.
    if (m_state == STATE_IGNITING && m_stateTime > STAGE_TIME) setState(STATE_BURNING);
}

void RaftFire::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

float RaftFire::sizeFactor() const {
    const float t = std::min(m_stateTime / STAGE_TIME, 1.0f);
    const float pi = static_cast<float>(math::PI);
    switch (m_state) {
    // Eases in from 0 to 1; halfway, t = 0.5 gives (1 - cos(pi/2)) / 2 = 0.5.
    case STATE_IGNITING: return (1.0f - std::cos(t * pi)) * 0.5f;
    // Falls from 1 at t = 0 to cos(pi/4), about 0.71, at t = 0.5, and to 0 at t = 1.
    case STATE_DYING: return 1.0f - (1.0f - std::cos(t * pi * 0.5f));
    default: return 1.0f;
    }
}

void RaftFire::render3D(video::Canvas& canvas, Symbol pass) {
    KorveldDatabase* database = db();
    // Drawn only in the empty pass.
    if (!database || pass != Symbol::empty()) return;
    static const Symbol raftFire(u"raftFire");
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(raftFire);
    const float f = sizeFactor();
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    // A full-size fire is 0.2 in x and y.
    canvas.scale(0.2f * f, 0.2f * f, 1.0f);
    skeleton->pose(m_age);
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace pirates
