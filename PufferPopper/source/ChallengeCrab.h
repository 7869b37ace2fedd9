#pragma once
// The player's crab on the challenge level (definition "challengeCrab",
// facing the camera): it walks towards the point under the mouse, coasting
// within 100 units of it, at most 300 units a second from its own
// acceleration, kept inside the play area, outside the intact castles and on
// the land, and shoots bubbles towards that point.

#include "math/Vector3D.h"
#include "minigame/Object.h"

namespace pufferPopper {
namespace challenge {

class Crab : public minigame::Object {
public:
    Crab();

    void update(float step) override;
    void setTarget(const math::Vector3D& point) { m_target = point; }
    // A bubble towards the target, within 3 degrees, 30 units out; none when
    // the target is the crab's own place.
    void launchBubble();

    const math::Vector3D& target() const { return m_target; }
    const math::Vector3D& velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }

private:
    math::Vector3D m_target;
    math::Vector3D m_velocity;
};

}  // namespace challenge
}  // namespace pufferPopper
