/*
 * Runs a sand castle as a minigame object that also keeps its own state clock. setState starts the
 * "collapsing" behaviour, and behaviorFinished expires the castle once that behaviour ends. On the
 * shadow pass it draws a ground spot under itself that fades during the collapse.
 */
#include "PufferPopper/source/ChallengeCastle.h"

#include "PufferPopper/source/ChallengeLevel.h"
#include "PufferPopper/source/ChallengeObjects.h"
#include "animation/Skeleton.h"

namespace pufferPopper {
namespace challenge {

Castle::Castle() : minigame::Object(objectDefinition(Symbol(u"challengeCastle"))) {
    setOrientationMode(ORIENT_FLAT);
    // m_state starts as CONSTRUCTED, so this INTACT call is not skipped and the clock starts at
    // zero.
    setState(INTACT);
}

void Castle::update(float step) {
    minigame::Object::update(step);
    m_stateTime += step;
}

void Castle::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    if (isExpired()) return;
    if (pass != SHADOW) {
        minigame::Object::render3D(canvas, pass);
        return;
    }
    ChallengeLevel* level = currentLevel();
    math::Vector3D ground;
    // No level, or no ground plane under the castle, means no shadow.
    if (!level || !level->findSurfaceBelow(worldPosition(), ground)) return;
    float alpha = 1.0f;
    if (m_state == COLLAPSING) {
        const animation::Skeleton* skeleton = animationSkeleton();
        const float duration = skeleton ? skeleton->duration() : 0.0f;
        // Example: a 2 s animation at stateTime 0.5 gives alpha 0.75, so the spot opacity is
        // 0.375.
        if (duration > m_stateTime) alpha = 1.0f - m_stateTime / duration;
    }
    renderGroundSpot(canvas, ground, definition().width(), 1.5f, 0.5f * alpha);
}

void Castle::behaviorFinished() {
    static const Symbol DEFAULT(u"default");
    // Only the collapse expires the castle; any other finished behaviour just goes back to
    // "default".
    if (m_state == COLLAPSING) expire();
    setBehavior(DEFAULT);
}

void Castle::setState(std::int32_t state) {
    static const Symbol COLLAPSING_BEHAVIOR(u"collapsing");
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state == COLLAPSING) setBehavior(COLLAPSING_BEHAVIOR);
}

}  // namespace challenge
}  // namespace pufferPopper
