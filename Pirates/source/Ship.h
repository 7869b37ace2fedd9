#pragma once
// pirates::Ship: one enemy on the water in the battle (a pirate ship, a
// shark, a duckling, a piranha, a meteor, a hat, a float, a ball of the fire
// creature), made from a ShipDefinition by a ship set, which owns it and
// deletes it once it is dead. One mover at a time moves it (the ship owns
// it); the ship keeps its state machine, plays the behaviour each state asks
// for, fires its cannons, rams, drops, launches further ship sets, takes hits
// and releases ammunition barrels, touches the raft and other ships, and
// draws itself as a skeleton facing the camera with its cannons, crews,
// particle systems and health bar, a reflection and a shadow on the water.
//
// States: 0 entering, 1 default, 2 dive, 3 submerged, 4 surface, 5 ram,
// 6 collide, 7 hit, 8 sink, 9 drop, 10 dead, 11 new. A new state resets the
// state clock and plays its behaviour ("sideShot" instead of "default" for a
// damaged ship that has it; "collide" and "hit" only when defined).
//
// A behaviour is over when its last step ends by time: in the entering and
// default states it starts again; in the others its exit action runs once
// and the ship keeps the last step's skeleton until a behaviour is set.

#include <cstdint>
#include <memory>
#include <vector>

#include "Pirates/source/Target.h"
#include "math/GridAddress.h"
#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "math/SpatialNode3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

class ParticleSystem;

namespace animation {
class Node;
class Skeleton;
}  // namespace animation

namespace video {
class Canvas;
class ProgressBar;
}  // namespace video

namespace pirates {

// The extent of the skeleton posed at the time: the bounds of its root, or,
// for a skeleton whose root draws nothing itself (the pictures hang on the
// nodes below it), the bounds hint the skeleton was made with.
math::Rectangle skeletonExtent(animation::Skeleton& skeleton, float time);

class Ammo;
class ShipAction;
class ShipBehavior;
class ShipBehaviorStep;
class ShipCannon;
class ShipDefinition;
class ShipMover;
class ShipSet;

enum ShipState : std::int32_t {
    STATE_ENTERING = 0,
    STATE_DEFAULT = 1,
    STATE_DIVE = 2,
    STATE_SUBMERGED = 3,
    STATE_SURFACE = 4,
    STATE_RAM = 5,
    STATE_COLLIDE = 6,
    STATE_HIT = 7,
    STATE_SINK = 8,
    STATE_DROP = 9,
    STATE_DEAD = 10,
    STATE_NEW = 11,
};

class Ship : public video::Renderable3D, public game::SpatialNode3D, public Target {
public:
    // Actions that set states that run actions: deeper than this, an action
    // is left out (one log line).
    static constexpr unsigned MAX_ACTION_DEPTH = 8;
    // Where the cannons of a hit ship aim, from the ship.
    static constexpr float HIT_AIM_OFFSET = 20.0f;

    // Health, timers, cannons (with their crews) and particle systems of the
    // definition; the behaviour "default"; state new.
    Ship(ShipSet* owner, const ShipDefinition* definition);
    // Deletes the movers, the cannons and the particle systems.
    ~Ship() override;
    Ship(const Ship&) = delete;
    Ship& operator=(const Ship&) = delete;

    // ---- Renderable3D ------------------------------------------------------------------
    // The ship itself (the empty pass), "reflection" or "shadow"; nothing when dead.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return worldPosition(); }

    // ---- Target: the definition's volumes, mirrored, scaled and placed -------------------
    int sphereCount() const override;
    math::Sphere sphere(int index) const override;
    int capsuleCount() const override;
    math::Capsule capsule(int index) const override;

    // ---- the frame --------------------------------------------------------------------------
    void update(float step);

    // ---- placing and moving -----------------------------------------------------------------
    // Entering at the position: the mover starts its run-in from there.
    void enter(const math::Vector3D& position);
    // In the default state at the position.
    void place(const math::Vector3D& position);
    // Takes the mover; the one before is deleted at the end of the update.
    void setMover(ShipMover* mover);
    ShipMover* mover() const { return m_mover.get(); }
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // The behaviour of the name from its first step; a name the definition
    // lacks keeps the behaviour played (the definition's warning).
    void setBehavior(Symbol name);
    Symbol behaviorName() const { return m_behaviorName; }
    unsigned stepIndex() const { return m_stepIndex; }
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    void setScale(float scale) { m_scale = scale; }
    float scale() const { return m_scale; }
    // Faces the way its mover goes, on screen.
    void updateFacing();
    bool isFacingRight() const { return m_facingRight; }

    // ---- queries -----------------------------------------------------------------------------
    std::uint32_t health() const { return m_health; }
    const ShipDefinition* definition() const { return m_definition; }
    ShipSet* owner() const { return m_owner; }
    Symbol skeletonName() const { return m_skeletonName; }
    float animationTime() const { return m_animationTime; }
    // The duration of the skeleton shown; 0 without one.
    float shownSkeletonDuration() const;
    void setAnimationTime(float time) { m_animationTime = time; }
    float shotTimer() const { return m_shotTimer; }
    bool hasContacted() const { return m_contacted; }
    unsigned cannonCount() const { return static_cast<unsigned>(m_cannons.size()); }
    ShipCannon* cannon(unsigned index) const { return m_cannons[index].get(); }
    unsigned nextCannon() const { return m_nextCannon; }
    // Entering, default, ram, collide, hit and drop.
    bool isTargetable() const;
    // Entering, default, ram, collide and hit.
    bool showsCannons() const;
    // The definition's width over the reference skeleton's bounds width (1
    // without a skeleton or a width).
    float artScale() const;
    // The collide state's scale running from its start to its end over the
    // skeleton's duration, the drop data's in the drop state (1 without), 1 otherwise.
    float collisionScale() const;
    // The range at 45 degrees of the cannons' ammunition; 0 without.
    float cannonRange() const;

    // ---- damage and contacts ----------------------------------------------------------------
    // A projectile of the player: the entrance ends; its damage is taken
    // unless the mover ignores hits; the mover always hears of it.
    void hitByAmmo(Ammo& ammo);
    // A dropping hat hurts any other kind by 1.
    void touchedBy(const Ship& other);
    // The hit action; then the health falls by the amount, into the hit
    // state (a dropping ship goes on dropping), or to 0 with the death
    // action and the score; the mover hears of it; maybe a barrel.
    void takeDamage(std::uint32_t amount);

    // ---- abilities ----------------------------------------------------------------------------
    // One shot at a random one of the cells (owned by the shot), or aimed by
    // the miss weight without a list. Nothing without cannons or ammunition,
    // or outside the battle.
    void fireCannon(std::vector<math::GridAddress>* targetCells);
    // A shot at a breakable tile, or beside the raft for a miss (or without one).
    math::Vector3D aimPoint(bool miss) const;
    void ram();
    // The spawn behaviour when the spawn point is in view; whether it started.
    bool trySpawn();
    void spawn();
    void drop(const math::Vector3D& velocity);
    // A "fire" shot of the player in a random direction; the ship dies.
    void fireBurst();

    // ---- drawing ------------------------------------------------------------------------------
    // Position, rotation, the camera's rotation and the mirrored art scale.
    math::Matrix drawingTransform() const;

private:
    const ShipBehavior* behavior() const;
    void enterStep(const ShipBehaviorStep& step);
    void updateBehavior(float step);
    void resetBehavior();
    void setSkeleton(Symbol name);
    animation::Skeleton* skeleton() const;
    animation::Skeleton* posedSkeleton() const;
    void runAction(const ShipAction& action);
    void runScript(const ShipAction& action);
    void performAction(std::int32_t kind);
    void updateCannons(animation::Skeleton* posed, float step);
    void updateParticleSystems(animation::Skeleton* posed, float step);
    void checkRaftContact();
    void checkShipContacts();
    void onContact();
    void updateWake();
    void updateStateStep(float step);
    void runMoveTimer(float step);
    void aimNextCannonAtRaft();
    bool overlaps(const Ship& other) const;
    void releaseBarrel();
    // The volume's centre, mirrored, scaled and placed in the world.
    math::Vector3D placeVolumePoint(const math::Vector3D& local, float factor) const;
    void renderSelf(video::Canvas& canvas);
    void renderHealthBar(video::Canvas& canvas);
    void renderReflection(video::Canvas& canvas);
    void renderShadow(video::Canvas& canvas);
    // The water height under the ship.
    float waterHeight() const;

    ShipSet* m_owner;
    const ShipDefinition* m_definition;
    std::int32_t m_state = STATE_NEW;
    float m_stateTime = 0.0f;
    Symbol m_behaviorName;
    unsigned m_stepIndex = 0;
    float m_stepTime = 0.0f;
    // The last step ended outside the entering and default states.
    bool m_behaviorOver = false;
    // Counts behaviours set: an exit action that set one ends the step loop.
    std::uint32_t m_behaviorsSet = 0;
    Symbol m_skeletonName = Symbol::empty();
    float m_animationTime = 0.0f;
    std::unique_ptr<ShipMover> m_mover;
    std::vector<std::unique_ptr<ShipMover>> m_retiredMovers;
    std::uint32_t m_health;
    // Its death has run: a ship whose death leaves it afloat takes no more damage.
    bool m_died = false;
    bool m_active = true;
    bool m_facingRight = true;
    float m_moveTimer = 0.0f;
    float m_shotTimer = 0.0f;
    float m_ramTimer = 0.0f;
    float m_spawnTimer = 0.0f;
    std::vector<std::unique_ptr<ShipCannon>> m_cannons;
    unsigned m_nextCannon = 0;
    std::vector<std::unique_ptr<ParticleSystem>> m_particleSystems;
    bool m_contacted = false;
    math::Vector3D m_lastWakePosition;
    float m_scale = 1.0f;
    std::unique_ptr<video::ProgressBar> m_healthBar;
    float m_artScale = 1.0f;
    unsigned m_actionDepth = 0;
    bool m_reportedActionDepth = false;
    bool m_reportedNoAmmo = false;
    bool m_reportedFullLevel = false;
};

}  // namespace pirates
