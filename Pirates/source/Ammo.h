#pragma once
// pirates::Ammo: one projectile in flight, fired by a raft cannon or a ship.
// Its mover (the spline mover for the kind "banana", the ballistic one for
// every other) moves it; it leaves a fading tail, runs its kind's scripts
// when it flies, hits and reaches the water, and is drawn as its kind's
// skeleton facing the camera with a shadow on the water. The level owns it
// from the moment it is added to one of its lists of shots.
//
// States: 0 made, 1 flying, 2 in the water but not ended (kinds that do not
// expire in water keep falling), 3 finished.

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Capsule.h"
#include "math/GridAddress.h"
#include "math/SpatialNode3D.h"
#include "sceneItems/FadingTrail.h"
#include "video/Renderable3D.h"

namespace pirates {

class AmmoDefinition;
class AmmoMover;
class Target;

class Ammo : public video::Renderable3D, public game::SpatialNode3D {
public:
    enum State : std::int32_t { STATE_MADE = 0, STATE_FLYING = 1, STATE_IN_WATER = 2, STATE_FINISHED = 3 };

    // The first run of the flight script comes this long after the launch.
    static constexpr float FIRST_FLIGHT_SCRIPT_DELAY = 0.1f;

    Ammo(AmmoDefinition* definition, std::int32_t shotId);
    ~Ammo() override;
    Ammo(const Ammo&) = delete;
    Ammo& operator=(const Ammo&) = delete;

    // The tail first when the projectile moves away from the camera; the
    // skeleton (or its shadow in the pass "shadow"), grown in over the first
    // part of the flight; the tail after it otherwise.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return worldPosition(); }

    // Flying from `start` along the unit `direction`; the projectile grows to
    // full size over its first `growDistance` units.
    void launch(const math::Vector3D& start, const math::Vector3D& direction, float speed, float growDistance);
    void update(float step);

    // From the tail's last but one point to its last, or the position itself
    // while the tail holds fewer than two; the kind's radius.
    math::Capsule collisionCapsule() const;
    bool hasNotHit(const Target* target) const;
    // The splat script runs; a kind that expires on contact finishes.
    void hit(Target* target);
    // The projectile reached the target and struck nothing of it (a raft
    // without a whole tile at any cell aimed at): it is not offered again,
    // and nothing runs.
    void passed(const Target* target) { m_hitTargets.push_back(target); }
    // The target is about to be deleted: a new one made at its address is
    // not taken for it.
    void forget(const Target* target);
    // The water surface lies above the lowest point, or above the highest.
    bool touchesWater() const;
    bool isSubmerged() const;
    bool isFinished() const { return m_state == STATE_FINISHED; }
    std::int32_t state() const { return m_state; }
    void setState(std::int32_t state) { m_state = state; }

    // Raft cells a pirates' shot hits when it reaches the raft; owned.
    void setTargetCells(std::vector<math::GridAddress>* cells) { m_targetCells.reset(cells); }
    const std::vector<math::GridAddress>* targetCells() const { return m_targetCells.get(); }
    bool hasTargetCells() const { return m_targetCells != nullptr; }

    void setHasHit() { m_hasHit = true; }
    bool hasHit() const { return m_hasHit; }
    std::int32_t shotId() const { return m_shotId; }
    AmmoMover& mover() const { return *m_mover; }
    AmmoDefinition* definition() const { return m_definition; }
    float age() const { return m_age; }
    float growTime() const { return m_growTime; }
    bool hasSplashed() const { return m_splashed; }
    const video::FadingTrail& tail() const { return m_tail; }

    // The shadow's alpha and spread at a height above the water.
    static float shadowAlpha(float height);
    static float shadowSpread(float height);

private:
    void splash();
    void renderSkeleton(video::Canvas& canvas, Symbol pass);

    AmmoDefinition* m_definition;   // not owned
    std::int32_t m_state = STATE_MADE;
    float m_age = 0.0f;
    float m_growTime = 0.0f;
    bool m_splashed = false;
    std::unique_ptr<AmmoMover> m_mover;
    video::FadingTrail m_tail;
    float m_flightScriptCountdown = FIRST_FLIGHT_SCRIPT_DELAY;
    std::vector<const Target*> m_hitTargets;
    std::unique_ptr<std::vector<math::GridAddress>> m_targetCells;
    bool m_hasHit = false;
    std::int32_t m_shotId;
};

}  // namespace pirates
