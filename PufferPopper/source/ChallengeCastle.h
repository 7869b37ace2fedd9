#pragma once
// A sand castle of the challenge level (definition "challengeCastle", lying
// flat): intact until a puffer reaches it, then collapsing (behaviour
// "collapsing"); it expires when that behaviour ends, and the level removes it.

#include <cstdint>

#include "minigame/Object.h"

namespace pufferPopper {
namespace challenge {

class Castle : public minigame::Object {
public:
    enum State : std::int32_t { INTACT = 0, COLLAPSING = 1, CONSTRUCTED = 2 };

    Castle();

    void update(float step) override;
    // Nothing once expired. "shadow": a dark spot on the ground under it,
    // fading while it collapses; other passes as a minigame object.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // A collapsing castle expires; then the behaviour "default".
    void behaviorFinished() override;

    void setState(std::int32_t state);
    // A puffer reached it: it collapses.
    void onHit() { setState(COLLAPSING); }
    bool isIntact() const { return m_state == INTACT; }
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }

private:
    std::int32_t m_state = CONSTRUCTED;
    float m_stateTime = 0.0f;
};

}  // namespace challenge
}  // namespace pufferPopper
