#pragma once
// A puffer fish of the challenge level (definition "challengePuffer"). It
// swims for the nearest intact castle, hops while it is near the land, grows
// with every bubble that touches it and pops when its radius reaches 100,
// scattering ten sand dollars; a popped puffer zooms about while deflating
// and sinks once it is off the land or out of the level's extents. A puffer that reaches a castle smashes
// it; it expires when its "sinking" or "smashing" behaviour ends.
//
// Engine scripts called at its position: "challengePufferSwim" (every 0.1 to
// 0.5 s while swimming) and "challengePufferContactedBubble" (at the bubble),
// both with "inflation"; "challengePufferPopped", "challengePufferSinking" and
// "challengePufferSmashedCastle".

#include <cstdint>

#include "math/Sphere.h"
#include "math/Vector3D.h"
#include "minigame/Object.h"

namespace pufferPopper {
namespace challenge {

class Bubble;
class Castle;

class Puffer : public minigame::Object {
public:
    enum State : std::int32_t { SWIMMING = 0, HOPPING = 1, POPPING = 2, SINKING = 3, SMASHING = 4, CONSTRUCTED = 5 };

    Puffer();

    void update(float step) override;
    // "shadow": a dark spot on the ground (none while sinking); the unnamed
    // pass: the skeleton with the inflatable body at its node "puffer"; other
    // passes nothing.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // Sinking or smashing puffers expire; then the behaviour "default".
    void behaviorFinished() override;

    void setState(std::int32_t state);
    // A bubble touched it: knocked away, and its base radius grows by 2.
    void onContactBubble(const Bubble& bubble);
    // It reached the castle.
    void onSmashCastle(Castle& castle);
    // The castle is going: no longer a target.
    void forgetCastle(const Castle& castle);

    // (radius - 40) / 100, within [0, 1].
    float inflation() const;
    math::Sphere boundingSphere() const { return math::Sphere(worldPosition(), m_radius); }
    // Swimming or hopping, and not expired.
    bool isMobile() const { return (m_state == SWIMMING || m_state == HOPPING) && !isExpired(); }

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float radius() const { return m_radius; }
    float baseRadius() const { return m_baseRadius; }
    void setBaseRadius(float radius) { m_baseRadius = radius; }
    const math::Vector3D& velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }
    Castle* target() const { return m_target; }
    float finPhase() const { return m_finPhase; }

private:
    void swim(float step);
    void hop(float step);
    void deflate(float step);
    void smash();
    // Steps (a), (b), and the steering, the motion and the radius shared by
    // swimming and hopping; false when the radius popped the puffer.
    bool move(float step, bool face);
    void chooseTarget();
    void faceTarget();
    void steer(float step);
    void relaxRadius(float step);
    void pop();
    bool nearLand(float distance) const;
    // Beyond the level's world extents along x or z.
    bool outOfPlay() const;

    std::int32_t m_state = CONSTRUCTED;
    float m_stateTime = 0.0f;
    float m_finPhase = 0.0f;
    Castle* m_target = nullptr;
    math::Vector3D m_velocity;
    float m_radius = 40.0f;
    float m_baseRadius = 40.0f;
    math::Vector3D m_noiseAxis;
    float m_noiseTime = 0.0f;
    float m_headingBase = 0.0f;
    float m_swimCallTimer = 0.0f;
};

}  // namespace challenge
}  // namespace pufferPopper
