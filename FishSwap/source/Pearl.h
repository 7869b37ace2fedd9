#pragma once
// fishSwap::Pearl: the pearl that rests on the swap level's board and, when
// the level completes, is captured (0.5 s), flies to the mermaid (3 s) and
// follows her out, 50 to her left and 100 below her. Its sparkle
// ("pearlSparkle") stands still while it rests.
//
// States: 0 resting, 1 captured, 2 flying, 3 following (4 before the level
// sets it). Skeletons: "pearl" resting, "pearlCaptured" after.

#include "math/Spatial3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

class ParticleSystem;

namespace fishSwap {

class Level;

class Pearl : public math::Spatial3D, public video::Renderable3D {
public:
    enum State : int { RESTING = 0, CAPTURED = 1, FLYING = 2, FOLLOWING = 3, UNSET = 4 };
    // Where the pearl keeps from the mermaid.
    static const math::Vector3D MERMAID_OFFSET;

    explicit Pearl(Level& level);
    ~Pearl() override;
    Pearl(const Pearl&) = delete;
    Pearl& operator=(const Pearl&) = delete;

    math::Vector3D position() const override { return m_position; }

    // Nothing for the current state; otherwise from time 0 at the start of
    // the state's flight.
    void setState(int state);
    int state() const { return m_state; }
    float stateTime() const { return m_time; }
    Symbol skeleton() const { return m_skeleton; }
    ParticleSystem* sparkle() const { return m_sparkle; }

    void update(float step);
    // The main pass only: its skeleton, then the sparkle.
    void render3D(video::Canvas& canvas, Symbol pass) override;

private:
    void fly(float t);

    Level& m_level;
    int m_state = UNSET;
    float m_time = 0.0f;
    Symbol m_skeleton;
    float m_skeletonTime = 0.0f;
    math::Vector3D m_from;
    math::Vector3D m_to;
    ParticleSystem* m_sparkle = nullptr;
};

}  // namespace fishSwap
