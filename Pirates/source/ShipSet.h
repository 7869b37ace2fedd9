#pragma once
// pirates::ShipSet: ships that come together. A set makes its ships, gives
// them their movers, runs them in or puts them at a point, updates them,
// removes and deletes the dead ones (the level hears of each), offers them
// the player's projectiles and moves ships that act together. The level owns
// the sets in play and deletes a finished one; the ship progression starts
// sets (`launch`), and ships with spawn data launch sets at a point
// (`spawnAt`).
//
// Kinds, by the description's "type" (`create`): "dolphins", "duckLine",
// "firepede", "hat", "meteors", "piranhas", "shark", "single", "tutorial",
// "tug".
//
// A name the engine lacks (a ship definition, a mover's type): one log line
// and the ship is not made.

#include <cstdint>
#include <memory>
#include <vector>

#include "bang/Dictionary.h"
#include "math/Range.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace math {
class CatmullRomSpline3D;
}

namespace video {
class Canvas;
}

namespace pirates {

class Ammo;
class Ship;
class ShipMover;

class ShipSet {
public:
    // The most ships a set of a counted kind makes.
    static constexpr std::uint32_t MAX_SHIPS = 16;

    ShipSet() = default;
    // Deletes the ships.
    virtual ~ShipSet();
    ShipSet(const ShipSet&) = delete;
    ShipSet& operator=(const ShipSet&) = delete;

    // Each ship's update; a ship dead afterwards is removed.
    virtual void update(float step);
    // "entranceTimeExtend" when present.
    virtual void read(const bang::Dictionary& description);
    virtual void render(video::Canvas& canvas) {}
    // Put in play by the level's ship progression.
    virtual void launch() {}
    // Launched by a ship at the world point.
    virtual void spawnAt(const math::Vector3D& position) {}
    // The level hears of the ship, which is then deleted; a ship of another
    // set is only reported.
    virtual void removeShip(Ship* ship);
    // No ship left.
    virtual bool isFinished() { return m_ships.empty(); }
    // Every targetable ship the projectile's capsule overlaps, and has not hit
    // before, takes the hit; whether any did.
    virtual bool hitByAmmo(Ammo& ammo);
    // A ship's entrance is over.
    virtual void shipEntered(Ship* ship) {}
    // A dolphin was fed.
    virtual void shipFed(Ship* ship) {}
    virtual void onShipHit(Ship* ship) {}

    // The set owns the ship from then on.
    void addShip(Ship* ship);
    unsigned shipCount() const { return static_cast<unsigned>(m_ships.size()); }
    Ship* ship(unsigned index) const { return m_ships[index].get(); }
    // Seconds the ship progression waits after launching the set.
    float entranceTimeExtend() const { return m_entranceTimeExtend; }

    // A new set of the description's "type", which has read the description;
    // null with one log line for a type of no kind.
    static ShipSet* create(const bang::Dictionary& description);

protected:
    // A ship of the definition of the name with a mover of the description
    // (set as its mover); null with one log line when the engine lacks the
    // definition or the description names no mover kind.
    Ship* makeShip(Symbol definitionName, const bang::Dictionary& moverDescription);
    // A ship of the definition of the name without a mover; null with one log
    // line when the engine lacks it.
    Ship* makeBareShip(Symbol definitionName);
    // A mover made from the description takes over the ship, going the way
    // `from` went. Nothing (one log line) when no mover can be made.
    void handOver(Ship& ship, const bang::Dictionary& description, const ShipMover* from);
    // The index of the ship in the set; shipCount() when not there.
    unsigned indexOf(const Ship* ship) const;
    // A count of the data, at most MAX_SHIPS (one log line above it).
    static std::uint32_t boundedCount(std::uint32_t count, const char16_t* key);

    std::vector<std::unique_ptr<Ship>> m_ships;
    float m_entranceTimeExtend = 1.0f;
};

// Constraint kinds of constrainDistance.
enum DistanceKind : std::int32_t { DISTANCE_EXACT = 0, DISTANCE_AT_MOST = 1, DISTANCE_AT_LEAST = 2 };

// Moves the two ships' world positions towards the distance (exactly, at most
// or at least), the heavier moving less; a pair at one point is pushed apart
// along x by the whole distance.
void constrainDistance(Ship& a, Ship& b, float weightA, float weightB, float distance, std::int32_t kind);

// One ship of the definition "ship", run in by the "entranceMover" and then
// moved by the "mover"; spawned at a point, moved by the "mover" at once.
class ShipSetSingle : public ShipSet {
public:
    void read(const bang::Dictionary& description) override;
    void launch() override;
    void spawnAt(const math::Vector3D& position) override;
    void shipEntered(Ship* ship) override;

private:
    Symbol m_shipName = Symbol::empty();
    bang::Dictionary m_entranceMover;
    bang::Dictionary m_mover;
};

// A hat spawned at a point, with a hat mover of the "mover" description.
class ShipSetHat : public ShipSet {
public:
    void read(const bang::Dictionary& description) override;
    void spawnAt(const math::Vector3D& position) override;

private:
    bang::Dictionary m_mover;
};

// The fire creature: "numBalls" balls (the face first) weaving along one path
// towards a raft tile; when one is destroyed, the others burst.
class ShipSetFirepede : public ShipSet {
public:
    ShipSetFirepede();
    ~ShipSetFirepede() override;
    void read(const bang::Dictionary& description) override;
    void spawnAt(const math::Vector3D& position) override;
    void removeShip(Ship* ship) override;
    const math::CatmullRomSpline3D* path() const { return m_path.get(); }

private:
    void buildPath(const math::Vector3D& position);

    std::uint32_t m_numBalls = 5;
    std::unique_ptr<math::CatmullRomSpline3D> m_path;
};

// A school of "numPiranhas" swimming to the raft under a patch of disturbed
// water of the "radius".
class ShipSetPiranhas : public ShipSet {
public:
    enum Phase : std::int32_t { APPEAR = 0, SWIM = 1, DISAPPEAR = 2, FINISHED = 3 };
    void update(float step) override;
    void read(const bang::Dictionary& description) override;
    void render(video::Canvas& canvas) override;
    void launch() override;
    bool isFinished() override { return m_phase == FINISHED; }
    std::int32_t phase() const { return m_phase; }
    const math::Vector3D& centre() const { return m_centre; }

private:
    void setPhase(std::int32_t phase);
    Symbol phaseSkeleton() const;

    std::int32_t m_phase = APPEAR;
    float m_phaseTime = 0.0f;
    std::uint32_t m_numPiranhas = 5;
    float m_radius = 0.0f;
    math::Vector3D m_centre;
};

// A shark crossing the view until it attacks, after 5 to 10 seconds.
class ShipSetShark : public ShipSet {
public:
    enum Phase : std::int32_t { CIRCLING = 0, ATTACKING = 1, FINISHED = 2 };
    ShipSetShark();
    void update(float step) override;
    void launch() override;
    bool isFinished() override { return m_phase == FINISHED; }
    std::int32_t phase() const { return m_phase; }

private:
    void setPhase(std::int32_t phase);

    std::int32_t m_phase = CIRCLING;
    float m_phaseTime = 0.0f;
    float m_attackDelay = 0.0f;
};

// Dolphins to feed: three come whenever none is left in the battle. Never finished.
class ShipSetDolphins : public ShipSet {
public:
    void update(float step) override;
    bool isFinished() override { return false; }
    void shipFed(Ship* ship) override;
};

// "numMeteors" meteors falling one after another, "spawnDelay" apart.
class ShipSetMeteors : public ShipSet {
public:
    void update(float step) override;
    void read(const bang::Dictionary& description) override;
    bool isFinished() override { return m_spawned >= m_numMeteors && m_ships.empty(); }
    std::uint32_t spawned() const { return m_spawned; }

private:
    std::uint32_t m_numMeteors = 0;
    math::FloatRange m_spawnDelay{0.0f, 0.0f};
    float m_spawnTimer = 0.0f;
    std::uint32_t m_spawned = 0;
};

// A tug towing "numFloats" floats; a float destroyed cuts loose the ones
// behind it, the tug destroyed all of them.
class ShipSetTug : public ShipSet {
public:
    void update(float step) override;
    void read(const bang::Dictionary& description) override;
    void launch() override;
    void removeShip(Ship* ship) override;
    void shipEntered(Ship* ship) override;
    Ship* tug() const { return m_tug; }
    unsigned floatCount() const { return static_cast<unsigned>(m_floats.size()); }
    Ship* floatAt(unsigned index) const { return m_floats[index]; }
    std::uint32_t attachedFloats() const { return m_attachedFloats; }

private:
    std::uint32_t m_numFloats = 3;
    std::uint32_t m_attachedFloats = 3;
    Ship* m_tug = nullptr;           // views into m_ships
    std::vector<Ship*> m_floats;
    bang::Dictionary m_tugMover;
};

// A duck captain leading "numDucks" ducklings; two seconds after the captain
// has entered they all ram; without the captain the ducklings scatter.
class ShipSetDuckLine : public ShipSet {
public:
    enum Phase : std::int32_t { ENTERING = 0, LEADING = 1, RAMMING = 2 };
    void update(float step) override;
    void read(const bang::Dictionary& description) override;
    void launch() override;
    void removeShip(Ship* ship) override;
    void shipEntered(Ship* ship) override;
    std::int32_t phase() const { return m_phase; }
    Ship* captain() const { return m_captain; }
    unsigned duckCount() const { return static_cast<unsigned>(m_ducks.size()); }
    Ship* duck(unsigned index) const { return m_ducks[index]; }

private:
    void setPhase(std::int32_t phase);

    std::int32_t m_phase = ENTERING;
    float m_phaseTime = 0.0f;
    std::uint32_t m_numDucks = 3;
    Ship* m_captain = nullptr;       // views into m_ships
    std::vector<Ship*> m_ducks;
    std::vector<float> m_linkLengths;
    bang::Dictionary m_captainMover;
};

// The first battle's fixed scene: a chick and two two-sail ships sail in to
// fixed points, fire one opening volley at chosen tiles of the raft, wait for
// the player's first hit on the chick, then pace about firing shots beside
// the raft until all are sunk.
class ShipSetTutorial : public ShipSet {
public:
    enum Phase : std::int32_t { ENTERING = 0, VOLLEY = 1, WAITING = 2, SKIRMISH = 3, FINISHED = 4, NONE = 5 };
    ShipSetTutorial();
    void update(float step) override;
    void launch() override;
    void removeShip(Ship* ship) override;
    bool isFinished() override { return m_phase == FINISHED; }
    void shipEntered(Ship* ship) override;
    void onShipHit(Ship* ship) override;

    void setPhase(std::int32_t phase);
    std::int32_t phase() const { return m_phase; }
    float fireTimer() const { return m_fireTimer; }
    Ship* chick() const { return m_chick; }
    Ship* leftShip() const { return m_leftShip; }
    Ship* rightShip() const { return m_rightShip; }

private:
    std::int32_t m_phase = NONE;
    float m_phaseTime = 0.0f;
    Ship* m_chick = nullptr;       // views into m_ships
    Ship* m_leftShip = nullptr;
    Ship* m_rightShip = nullptr;
    float m_fireTimer = 0.0f;
};

}  // namespace pirates
