#pragma once
// pirates::ShipMover: what moves a ship. The ship owns its mover and deletes
// it through this base when it takes another; the mover sets the ship's world
// position every update and, for the animals among the ships (piranhas,
// dolphins, sharks, submarines), drives their life by setting the ship's
// state and behaviour. The ship reads `isMoving`: once a move (or an entrance)
// is over, an idle ship waits its move delay and asks for the next.
//
// Kinds made by name from a description's "type" (`create`): "cross",
// "enter", "hat", "meander", "meteor", "pace", "piranha", "ram", "shark",
// "still", "sub". The drop, firepede and dolphin movers are made directly.
//
// Shared rules: the water rule (gravity, then the ship lifted back onto the
// water when it sinks under it), the speed control (the speed approaches the
// ship's top speed by at most its acceleration per second), the decay (the
// speed times 0.9 in every update while no move is under way; per update, not
// per second) and the arrival (within 5 units of the goal).

#include <cstdint>

#include "math/Range.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace math {
class Spline3D;
}

namespace pirates {

class Ammo;
class Level;
class Ship;
class ShipDefinition;

class ShipMover {
public:
    // Within this distance of its goal a ship has arrived.
    static constexpr float ARRIVAL_DISTANCE = 5.0f;
    static constexpr float DECAY = 0.9f;

    explicit ShipMover(Ship* ship) : m_ship(ship) {}
    virtual ~ShipMover();
    ShipMover(const ShipMover&) = delete;
    ShipMover& operator=(const ShipMover&) = delete;

    virtual void update(float step) {}
    // The kind's keys, each when present.
    virtual void read(const bang::Dictionary& description) {}
    // Begins the next move.
    virtual void startMove() = 0;
    // Projectiles do not damage the ship now.
    virtual bool ignoresHits() const { return false; }
    // A projectile of the player hit the ship.
    virtual void onAmmoHit(Ammo& ammo) {}
    // The ship has just taken damage.
    virtual void onDamaged() {}
    // The ship is put at the position to enter play.
    virtual void begin(const math::Vector3D& position) {}
    // The goal of a move: under way, heading from the ship straight to it.
    virtual void setDestination(const math::Vector3D& point);
    // A dolphin rises.
    virtual void surface() {}

    bool isMoving() const { return m_moving; }
    const math::Vector3D& direction() const { return m_direction; }
    void setDirection(const math::Vector3D& direction) { m_direction = direction; }
    const math::Vector3D& destination() const { return m_destination; }
    float speed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    float verticalSpeed() const { return m_verticalSpeed; }
    Ship* ship() const { return m_ship; }

    // A new mover of the description's "type" for the ship, which has read
    // the description; null with one log line for a missing or unknown type.
    static ShipMover* create(const bang::Dictionary& description, Ship* ship);
    // Whether `create` makes a mover of the description's "type".
    static bool makesKind(const bang::Dictionary& description);

protected:
    // The level, its definition's gravity and the ship's definition.
    static Level* level();
    const ShipDefinition& definition() const;
    math::Vector3D shipPosition() const;
    void placeShip(const math::Vector3D& position);
    // The ship's vertical speed grows by the gravity; the ship falls by it.
    void applyGravity(float step);
    // A ship under the water's surface is put on it, its fall stopped.
    void floatOnWater();
    void applyWaterRule(float step) {
        applyGravity(step);
        floatOnWater();
    }
    // The speed one step closer to `topSpeed`.
    void controlSpeed(float step, float acceleration, float topSpeed);
    void controlSpeed(float step);
    void decay() {
        if (!m_moving) m_speed *= DECAY;
    }
    bool hasArrived() const;
    // (-1, 0, 0) for an odd draw, (1, 0, 0) for an even one.
    static math::Vector3D randomSideways();
    // The half width of the level camera's view at the point's depth.
    static float halfViewWidthAt(const math::Vector3D& point);
    math::Vector3D clamped(const math::Vector3D& position) const;
    // The meander's step: arrival, speed control, the move held in the firing
    // zone (the water rule when asked), the decay.
    void wander(float step, bool onWater);

    Ship* m_ship;
    math::Vector3D m_destination;
    float m_speed = 0.0f;
    float m_verticalSpeed = 0.0f;
    bool m_moving = false;
    math::Vector3D m_direction;
};

// Wanders to random goals within "distanceRange" (50 to 150) of the ship.
class ShipMoverMeander : public ShipMover {
public:
    using ShipMover::ShipMover;
    void read(const bang::Dictionary& description) override;
    void startMove() override;
    void update(float step) override { wander(step, true); }
    void onDamaged() override { m_moving = false; }

protected:
    math::FloatRange m_distanceRange{50.0f, 150.0f};
};

// Keeps the ship where it is, on the water.
class ShipMoverStill : public ShipMover {
public:
    using ShipMover::ShipMover;
    void startMove() override { m_moving = true; }
    void update(float step) override { applyWaterRule(step); }
};

// Paces along x; at the firing zone's edge it turns about and stops.
class ShipMoverPace : public ShipMoverMeander {
public:
    explicit ShipMoverPace(Ship* ship);
    void startMove() override;
    void update(float step) override;
};

// Crosses the view from edge to edge, turning smoothly beyond each.
class ShipMoverCross : public ShipMover {
public:
    explicit ShipMoverCross(Ship* ship);
    void read(const bang::Dictionary& description) override;
    void startMove() override;
    void update(float step) override;

    void setTurnOnScreen(bool on) { m_turnOnScreen = on; }
    void setTurnMove(const math::Vector3D& move) { m_turnMove = move; }

private:
    bool m_atSurface = true;
    float m_height = 0.0f;
    bool m_turnOnScreen = true;
    math::Vector3D m_turnMove;
};

// Runs at a point of the raft until it is there or has passed it.
class ShipMoverRam : public ShipMover {
public:
    using ShipMover::ShipMover;
    void startMove() override;
    void update(float step) override;
    void onDamaged() override { m_moving = false; }
};

// The entrance: from just beyond the nearer edge of the view to the goal,
// easing out, in 1.8 to 2.2 seconds.
class ShipMoverEnter : public ShipMover {
public:
    using ShipMover::ShipMover;
    void read(const bang::Dictionary& description) override;
    void startMove() override { m_moving = false; }
    void update(float step) override;
    void begin(const math::Vector3D& position) override;

    float duration() const { return m_duration; }
    const math::Vector3D& start() const { return m_start; }

private:
    bool m_atSurface = true;
    float m_height = 0.0f;
    math::Vector3D m_start;
    float m_duration = 0.0f;
    float m_time = 0.0f;
};

// A flying hat: it heads for a raft tile at its height and drops when it
// would land beyond it.
class ShipMoverHat : public ShipMover {
public:
    using ShipMover::ShipMover;
    // "heightRange" and "spreadVelocityRange" (each drawn once).
    void read(const bang::Dictionary& description) override;
    void startMove() override;
    void update(float step) override;
    void setStartHeight(float height) { m_startHeight = height; }

private:
    float m_targetHeight = 0.0f;
    float m_startHeight = 0.0f;
    float m_time = 0.0f;
    float m_spreadVelocity = 0.0f;
};

// Falls from its start velocity under the level's gravity.
class ShipMoverDrop : public ShipMover {
public:
    ShipMoverDrop(Ship* ship, const math::Vector3D& velocity) : ShipMover(ship), m_velocity(velocity) {}
    void startMove() override { m_moving = true; }
    void update(float step) override;
    const math::Vector3D& velocity() const { return m_velocity; }

private:
    math::Vector3D m_velocity;
};

// A segment of the fire creature on the path its set shares; the distance
// grows by the pulsing speed once per update. At the path's end the ship dies.
class ShipMoverFirepede : public ShipMover {
public:
    ShipMoverFirepede(Ship* ship, const math::Spline3D* path) : ShipMover(ship), m_path(path) {}
    void startMove() override { m_moving = true; }
    void update(float step) override;
    void setDistance(float distance) { m_distance = distance; }
    float distance() const { return m_distance; }

private:
    const math::Spline3D* m_path;  // the set's
    float m_distance = 0.0f;
    float m_time = 0.0f;
};

// Falls from the sky at a raft tile, growing to full size over 12 seconds.
class ShipMoverMeteor : public ShipMover {
public:
    explicit ShipMoverMeteor(Ship* ship);
    void startMove() override;
    void update(float step) override;

private:
    float m_time = 0.0f;
};

// A piranha of a school: under water, a leap, a hover, a fall, again.
class ShipMoverPiranha : public ShipMover {
public:
    enum Phase : std::int32_t { UNDER_WATER = 0, LEAP = 1, HOVER = 2, FALL = 3 };
    explicit ShipMoverPiranha(Ship* ship);
    void startMove() override { m_moving = true; }
    void update(float step) override;
    std::int32_t phase() const { return m_phase; }

private:
    void setPhase(std::int32_t phase);

    std::int32_t m_phase = UNDER_WATER;
    float m_phaseTime = 0.0f;
    float m_wait = 0.0f;
};

// A dolphin: it arrives from the deep, waits to be fed, eats and dances
// away, or leaves sad when no fish came in its time.
class ShipMoverDolphin : public ShipMover {
public:
    enum Phase : std::int32_t {
        SUBMERGED = 0,
        ARRIVE = 1,
        WAIT = 2,
        EAT = 3,
        DANCE_UP = 4,
        DANCE = 5,
        LEAVE_HAPPY = 6,
        LEAVE_SAD = 7,
        NONE = 8,
    };
    ShipMoverDolphin(Ship* ship, float arriveTime, float stayTime);
    void startMove() override { m_moving = true; }
    void update(float step) override;
    void surface() override;
    // A fish while arriving, waiting or leaving sad feeds it.
    void onAmmoHit(Ammo& ammo) override;
    std::int32_t phase() const { return m_phase; }
    void setPhase(std::int32_t phase);

private:
    float depth() const;
    float jumpHeight() const;

    std::int32_t m_phase = NONE;
    float m_phaseTime = 0.0f;
    float m_arriveTime;
    float m_stayTime;
    float m_turnTimer;
    bool m_splashed = false;
};

// A submarine: it wanders under water, surfaces, and dives again after four
// seconds or three points of damage.
class ShipMoverSub : public ShipMover {
public:
    enum Phase : std::int32_t { SUBMERGED = 0, SURFACING = 1, SURFACED = 2, DIVING = 3, NONE = 4 };
    explicit ShipMoverSub(Ship* ship);
    void startMove() override;
    void update(float step) override;
    void onAmmoHit(Ammo& ammo) override;
    std::int32_t phase() const { return m_phase; }
    std::uint32_t hits() const { return m_hits; }
    void setPhase(std::int32_t phase);

private:
    std::int32_t m_phase = NONE;
    float m_phaseTime = 0.0f;
    float m_submergedTime;
    std::uint32_t m_hits = 0;
};

// A shark: it rises behind the raft, bites the tiles within reach and goes;
// a hit while it rises sends it down.
class ShipMoverShark : public ShipMover {
public:
    enum Phase : std::int32_t { RISE = 0, BITE = 1, HIT = 2, GONE = 3, NONE = 4 };
    // Hits do nothing in the first part of the rise.
    static constexpr float UNHURT_TIME = 0.4f;
    explicit ShipMoverShark(Ship* ship);
    void startMove() override { m_moving = true; }
    void update(float step) override;
    bool ignoresHits() const override;
    void onAmmoHit(Ammo& ammo) override;
    std::int32_t phase() const { return m_phase; }
    float phaseTime() const { return m_phaseTime; }

    // Behind the raft: 50 beyond the last tile of a random column, at the depth.
    math::Vector3D startPoint() const;

private:
    void setPhase(std::int32_t phase);
    float depth() const;
    void bite();

    std::int32_t m_phase = NONE;
    float m_phaseTime = 0.0f;
    bool m_bitten = false;
};

}  // namespace pirates
