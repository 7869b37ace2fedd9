#pragma once
// pufferPopper::Freezable: the freeze state that bubbles and the chains'
// puffers share: seconds of freezing left, and a random phase so that frozen
// things do not shake in step.

namespace video {
class Canvas;
}

namespace pufferPopper {

class Freezable {
public:
    // The phase is drawn from the run-time generator.
    Freezable();

    float freezeTime() const { return m_freezeTime; }
    bool isFrozen() const { return m_freezeTime > 0.0f; }
    // Negative seconds give 0.
    void setFreezeTime(float seconds) { m_freezeTime = seconds < 0.0f ? 0.0f : seconds; }
    // Runs down, not below 0.
    void updateFreeze(float step);
    float phase() const { return m_phase; }
    // The ice block over the current canvas matrix, `size` wide: whole while
    // more than 2 s are left, then half, then low, fading between them.
    void renderIce(video::Canvas& canvas, float size) const;

private:
    float m_freezeTime = 0.0f;
    float m_phase = 0.0f;
};

}  // namespace pufferPopper
