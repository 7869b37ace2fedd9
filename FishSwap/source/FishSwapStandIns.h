#pragma once
// What the fish swap uses of pieces that come later, standing in until they
// are built: the school that takes matched fish away (it keeps, updates and
// draws its fish and never finishes), and the engine script calls.

#include <vector>

#include "math/Vector3D.h"

class Symbol;

namespace video {
class Canvas;
}

namespace fishSwap {

class Fish;

class School {
public:
    School() = default;
    // Deletes the fish it holds.
    ~School();
    School(const School&) = delete;
    School& operator=(const School&) = delete;

    void add(Fish* fish);
    // A fish swimming to the gem arrived: it nibbles.
    void fishArrived(Fish* fish);
    void setUnlockDelay(float delay) { m_unlockDelay = delay; }
    float unlockDelay() const { return m_unlockDelay; }
    unsigned fishCount() const { return static_cast<unsigned>(m_fish.size()); }
    Fish* fishAt(unsigned index) const { return index < m_fish.size() ? m_fish[index] : nullptr; }

    void update(float step);
    void render(video::Canvas& canvas);
    bool isDone() const { return false; }

private:
    std::vector<Fish*> m_fish;
    float m_unlockDelay = 0.0f;
};

// Runs the engine script procedure of the name at the world position at once.
void callEngineScriptAt(Symbol name, const math::Vector3D& position);
// The engine's clock: seconds since the level began.
float engineClock();

}  // namespace fishSwap
