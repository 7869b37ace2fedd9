/*
 * One bolt of the lightning special: after something outside puts it into ACTIVATING, it counts
 * down its random delay and strikes. It then updates and draws the bolt for one second and
 * finishes.
 */
#include "StoneStacker/source/SpecialAgentLightning.h"

#include "StoneStacker/source/Stone.h"
#include "math/Random.h"
#include "sceneItems/LightningBolt.h"

namespace stoneStacker {

SpecialAgentLightning::SpecialAgentLightning(const math::Vector2D& target, int connectionType)
    : m_connectionType(connectionType), m_delay(math::randomFloat(0.0f, 0.6f)) {
    setPosition(target);
    // From high above the stone down to it (y up).
    m_bolt = std::make_unique<video::LightningBolt>(math::Vector2D(target.x, target.y + 600.0f), target, 10u, 20.0f);
    // randomFloat may give its upper end: the delay stays below 0.6 s.
    if (m_delay >= 0.6f) m_delay = 0.0f;
}

SpecialAgentLightning::~SpecialAgentLightning() = default;

void SpecialAgentLightning::onActivating() { cue(u"specialLightningActivating", false); }

void SpecialAgentLightning::onActivated() {
    Stone* under = stoneUnder();
    // A stone that is not revealed, or no stone at all, is left alone, but the strike's cue still
    // runs.
    if (under && under->state() == Stone::REVEALED) {
        under->setTopConnection(m_connectionType);
        under->setBottomConnection(m_connectionType);
        under->setShake(5.0f);
    }
    cue(u"specialLightningActivated", false);
}

void SpecialAgentLightning::update(float step) {
    if (isFinished()) return;
    SpecialAgent::update(step);
    if (state() == ACTIVATING) {
        m_delay -= step;
        // The delay is counted apart from stateTime; a zero delay strikes on the first update.
        if (m_delay <= 0.0f) setState(ACTIVATED);
    } else if (state() == ACTIVATED) {
        m_bolt->update(step);
        // stateTime restarted at the strike, so the bolt shows for one second after it.
        if (stateTime() >= 1.0f) finish();
    }
}

void SpecialAgentLightning::render(video::Canvas& canvas) {
    if (!isFinished() && state() == ACTIVATED) m_bolt->render(canvas);
}

}  // namespace stoneStacker
