#pragma once
// Bubbles under the raft in the build phase: each rises, speeding up, to the
// water's surface and bursts there into a ring that shows for a second. The
// raft builder's emitter holds them: the penguin's trail, and puffs from a
// source deep below that moves every 4 to 7 seconds.

#include <memory>
#include <vector>

#include "math/Spatial3D.h"
#include "math/Vector3D.h"

namespace video {
class Canvas;
}

namespace pirates {

class Bubble : public math::Spatial3D {
public:
    enum State : int { STATE_RISING = 0, STATE_BURST = 1 };
    // How long a burst bubble's ring shows.
    static constexpr float RING_TIME = 1.0f;

    Bubble();
    void update(float step);
    // "bubbleSwirl" growing in over a quarter second while rising, "bubbleRing" once burst.
    void render(video::Canvas& canvas);
    bool isFinished() const { return m_state == STATE_BURST && m_age >= RING_TIME; }

    int state() const { return m_state; }
    float age() const { return m_age; }
    float scale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    const math::Vector3D& velocity() const { return m_velocity; }

private:
    int m_state = STATE_RISING;
    float m_age = 0.0f;
    float m_phase;
    float m_rate;
    math::Vector3D m_velocity{0.0f, 2.0f, 0.0f};
    float m_scale = 1.0f;
};

class BubbleEmitter {
public:
    BubbleEmitter() = default;
    BubbleEmitter(const BubbleEmitter&) = delete;
    BubbleEmitter& operator=(const BubbleEmitter&) = delete;

    // The deep source's bursts and puffs; every bubble, a finished one deleted.
    void update(float step);
    void render(video::Canvas& canvas);
    // 1 to `count` bubbles (1 below 1) spread up to `spread` round the point in x and z.
    void spawn(const math::Vector3D& point, float count, float spread);

    unsigned bubbleCount() const { return static_cast<unsigned>(m_bubbles.size()); }
    Bubble& bubble(unsigned index) const { return *m_bubbles[index]; }

private:
    std::vector<std::unique_ptr<Bubble>> m_bubbles;
    float m_burstTimer = 0.0f;
    float m_puffTimer = 0.0f;
    math::Vector3D m_source;
};

}  // namespace pirates
