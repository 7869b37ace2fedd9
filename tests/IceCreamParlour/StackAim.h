#pragma once
// Where a toss of the scoop-stacking challenge comes down, for a player that
// tosses onto a swaying stack: the updates a scoop tossed now falls before it
// reaches the stack's top, and where the top and a balloon will be after that
// many updates. The top follows the stack's sway (its phase runs on by the
// sine's size, never slower than 0.01 an update) and Horatio's steps under it
// (at most 1.2 units an update toward the sway's lead).

#include <algorithm>
#include <cmath>

#include "IceCreamParlour/source/ChallengeLevel.h"
#include "IceCreamParlour/source/ChallengeObjects.h"
#include "math/Vector3D.h"

namespace parlour_testing {

class StackAim {
public:
    StackAim(iceCreamParlour::ChallengeLevel& level, float step) : m_level(level), m_step(step) {}

    // Updates until a scoop tossed from the scooper now comes down to the
    // height where the stack's top takes it.
    unsigned fallUpdates() const {
        iceCreamParlour::Stack& stack = m_level.stack();
        const float top = stack.topPosition().y;
        float y = m_level.scooper().worldPosition().y + 2.0f;
        float speed = std::min(4.5f + 0.3f * static_cast<float>(stack.scoopCount()), 6.7f);
        unsigned updates = 0;
        while (updates < 1000 && (speed > 0.0f || y > top + CATCH_HEIGHT)) {
            speed -= GRAVITY * m_step;
            y += speed;
            ++updates;
        }
        return updates;
    }

    // The top's x after the updates, the stack standing as it is.
    float topAfter(unsigned updates) const {
        iceCreamParlour::Stack& stack = m_level.stack();
        const iceCreamParlour::Horatio& horatio = m_level.horatio();
        float phase = stack.phase();
        float offset = horatio.offset();
        const float amplitude = stack.amplitude();
        const float reach = std::min(4.0f * static_cast<float>(stack.scoopCount()), 40.0f);
        const math::Vector3D arm = stack.topPosition() - stack.worldPosition();
        // The top as it stands upright, turned to the sway's angle then.
        const float now = radians(amplitude * std::sin(phase));
        const float upX = arm.x * std::cos(now) - arm.y * std::sin(now);
        const float upY = arm.x * std::sin(now) + arm.y * std::cos(now);
        for (unsigned i = 0; i < updates; ++i) {
            if (stack.scoopCount() > 0) phase += std::max(m_step * std::fabs(std::sin(phase)), 0.01f);
            const float difference = std::sin(phase - 2.0f) * reach - offset;
            offset += std::fabs(difference) > HORATIO_STEP ? std::copysign(HORATIO_STEP, difference) : difference;
        }
        const float then = radians(amplitude * std::sin(phase));
        return horatio.base().x + offset + upX * std::cos(then) + upY * std::sin(then);
    }

    // The balloon's x after the updates.
    float balloonAfter(const iceCreamParlour::SandDollarBalloon& balloon, unsigned updates) const {
        return balloon.worldPosition().x + balloon.velocity().x * m_step * static_cast<float>(updates);
    }

private:
    static constexpr float GRAVITY = 8.0f;
    static constexpr float CATCH_HEIGHT = 8.0f;
    static constexpr float HORATIO_STEP = 1.2f;
    static float radians(float degrees) { return degrees * 3.14159265f / 180.0f; }

    iceCreamParlour::ChallengeLevel& m_level;
    float m_step;
};

}  // namespace parlour_testing
