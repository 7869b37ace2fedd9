/*
 * Builds ship sets from description dictionaries and runs the behaviour every kind shares.
 * `create` turns the "type" symbol into a kind and then lets that kind read the rest of the
 * description. Each set owns its ships in `m_ships`. `update` steps every ship and passes dead
 * ones to `removeShip`, which tells the level and then erases and deletes the ship. `hitByAmmo`
 * offers a projectile to the ships, and the protected helpers build ships and movers from engine
 * definitions. `constrainDistance` is a free helper that pulls or pushes two ships' positions,
 * split by weight.
 */
#include "Pirates/source/ShipSet.h"

#include <algorithm>
#include <cmath>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipMover.h"
#include "bang/Lookup.h"
#include "misc/Log.h"

namespace pirates {

namespace {

// These are the symbols for the "type" and "entranceTimeExtend" keys and for each kind name, built
// once on the first call to `setKinds`.
struct SetKinds {
    Symbol type{u"type"};
    Symbol entranceTimeExtend{u"entranceTimeExtend"};
    Symbol dolphins{u"dolphins"};
    Symbol duckLine{u"duckLine"};
    Symbol firepede{u"firepede"};
    Symbol hat{u"hat"};
    Symbol meteors{u"meteors"};
    Symbol piranhas{u"piranhas"};
    Symbol shark{u"shark"};
    Symbol single{u"single"};
    Symbol tutorial{u"tutorial"};
    Symbol tug{u"tug"};
};

const SetKinds& setKinds() {
    static const SetKinds kinds;
    return kinds;
}

// Returns a new set that the caller owns. Any symbol that matches none of the kind names gives
// null.
ShipSet* setOfType(Symbol type) {
    const SetKinds& k = setKinds();
    if (type == k.dolphins) return new ShipSetDolphins();
    if (type == k.duckLine) return new ShipSetDuckLine();
    if (type == k.firepede) return new ShipSetFirepede();
    if (type == k.hat) return new ShipSetHat();
    if (type == k.meteors) return new ShipSetMeteors();
    if (type == k.piranhas) return new ShipSetPiranhas();
    if (type == k.shark) return new ShipSetShark();
    if (type == k.single) return new ShipSetSingle();
    if (type == k.tutorial) return new ShipSetTutorial();
    if (type == k.tug) return new ShipSetTug();
    return nullptr;
}

}  // namespace

ShipSet::~ShipSet() = default;

// When "type" is missing, `type` keeps its empty starting value, matches no kind, and ends in the
// log line and null.
ShipSet* ShipSet::create(const bang::Dictionary& description) {
    const SetKinds& k = setKinds();
    Symbol type = Symbol::empty();
    bang::lookup(description, k.type, bang::TYPE_SYMBOL, type, u"pirates::ShipSet::create");
    ShipSet* made = setOfType(type);
    if (!made) {
        logReportf(u"pirates::ShipSet::create: no ship set of the type '%s'", type.toNonNullString().text());
        return nullptr;
    }
    // The virtual `read` runs only after the kind is chosen, so each kind's override reads its own
    // keys as well as the shared one.
    made->read(description);
    return made;
}

// Every kind's `read` calls this first, so all kinds share the entrance-time key.
void ShipSet::read(const bang::Dictionary& description) {
    bang::lookup(description, setKinds().entranceTimeExtend, bang::TYPE_NUM, m_entranceTimeExtend,
                 u"pirates::ShipSet::read");
}

void ShipSet::addShip(Ship* ship) { m_ships.emplace_back(ship); }

// The index advances only past a ship that is still alive or was not erased. For ships A, B, C, if
// B dies at index 1, C slides into index 1 and is updated in the same pass without being skipped.
void ShipSet::update(float step) {
    for (std::size_t i = 0; i < m_ships.size();) {
        Ship* ship = m_ships[i].get();
        ship->update(step);
        if (ship->state() != STATE_DEAD) {
            ++i;
            continue;
        }
        // The next ship moves into this index; a kind that keeps the ship
        // (none does) is not visited again.
        const std::size_t before = m_ships.size();
        removeShip(ship);
        if (m_ships.size() == before) ++i;
    }
}

// The level is told while the ship still exists. Erasing the `unique_ptr` then deletes it, so
// callers must not use the pointer afterwards.
void ShipSet::removeShip(Ship* ship) {
    if (Level* level = currentLevel()) level->shipSunk(ship);
    for (std::size_t i = 0; i < m_ships.size(); ++i)
        if (m_ships[i].get() == ship) {
            m_ships.erase(m_ships.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// The capsule is taken once, before the loop. The order of steps per ship is fixed: the tutorial
// hints hear of the hit, the ship takes it, the kind's `onShipHit` runs, and then the projectile
// records the ship. That record is what makes `hasNotHit` reject the same ship on a later call.
bool ShipSet::hitByAmmo(Ammo& ammo) {
    Level* level = currentLevel();
    const math::Capsule capsule = ammo.collisionCapsule();
    bool any = false;
    // Read afresh: a hit's actions may run into the set.
    for (std::size_t i = 0; i < m_ships.size(); ++i) {
        Ship* ship = m_ships[i].get();
        // While a level exists, its tutorial hints can exclude ships from being hit at all.
        if (level && !level->tutorialHints().mayHitShip(ship)) continue;
        if (!ship->isTargetable() || !ammo.hasNotHit(ship) || !ship->overlapsCapsule(capsule)) continue;
        if (level) level->tutorialHints().shipHit(ship);
        ship->hitByAmmo(ammo);
        onShipHit(ship);
        ammo.hit(ship);
        ammo.setHasHit();
        any = true;
    }
    return any;
}

// A missing engine counts the same as a missing definition. The ship is returned without being
// added, so the caller must `addShip` it.
Ship* ShipSet::makeBareShip(Symbol definitionName) {
    Pirates* engine = currentEngine();
    const ShipDefinition* definition = engine ? engine->shipDefinition(definitionName) : nullptr;
    if (!definition) {
        logReportf(u"pirates::ShipSet: no ship definition '%s'; the ship is not made",
                   definitionName.toNonNullString().text());
        return nullptr;
    }
    return new Ship(this, definition);
}

// The mover description is checked before any ship exists, so a bad mover never leaves a
// half-built ship behind.
Ship* ShipSet::makeShip(Symbol definitionName, const bang::Dictionary& moverDescription) {
    if (!ShipMover::makesKind(moverDescription)) {
        // The mover's factory says what is wrong.
        ShipMover::create(moverDescription, nullptr);
        return nullptr;
    }
    Ship* made = makeBareShip(definitionName);
    // The mover is created with the new ship as its ship.
    if (made) made->setMover(ShipMover::create(moverDescription, made));
    return made;
}

// Copying the old mover's direction keeps the ship heading the same way. If creation fails, the
// ship keeps its old mover.
void ShipSet::handOver(Ship& ship, const bang::Dictionary& description, const ShipMover* from) {
    ShipMover* next = ShipMover::create(description, &ship);
    if (!next) return;
    if (from) next->setDirection(from->direction());
    ship.setMover(next);
}

// The search is linear by pointer. When the ship is absent, the result is one past the last valid
// index.
unsigned ShipSet::indexOf(const Ship* ship) const {
    for (std::size_t i = 0; i < m_ships.size(); ++i)
        if (m_ships[i].get() == ship) return static_cast<unsigned>(i);
    return shipCount();
}

// A count of 20 gives 16 plus a log line, while a count of 16 passes through silently.
std::uint32_t ShipSet::boundedCount(std::uint32_t count, const char16_t* key) {
    if (count <= MAX_SHIPS) return count;
    logReportf(u"pirates::ShipSet::read: '%s' of %u is more than %u; %u are made", key, count, MAX_SHIPS, MAX_SHIPS);
    return MAX_SHIPS;
}

// Example with weights 100 and 1, distance 50, kind AT_MOST, a at 0 and b at x=60. The squared
// length is 3600, above 2500, so v becomes (-10,0,0) and w≈0.99. a moves about +0.1 and b moves
// about -9.9, ending 50 apart. At b=30 the pair is already within 50, so nothing moves.
void constrainDistance(Ship& a, Ship& b, float weightA, float weightB, float distance, std::int32_t kind) {
    const math::Vector3D pa = a.worldPosition();
    const math::Vector3D pb = b.worldPosition();
    math::Vector3D v = pb - pa;
    const float squared = v.lengthSquared();
    const float wanted = distance * distance;
    if ((kind == DISTANCE_AT_MOST && wanted > squared) || (kind == DISTANCE_AT_LEAST && wanted < squared) ||
        (kind == DISTANCE_EXACT && wanted == squared))
        return;
    // `v` becomes the full correction along the line from a to b: negative when the ships are too
    // far apart, positive when too close.
    if (squared != 0.0f) {
        const float length = std::sqrt(squared);
        v = math::scaled(v, (distance - length) / length);
    } else {
        // For coincident ships, a goes +x by distance·(1−w) and b goes −x by distance·w.
        v = math::Vector3D(-distance, 0.0f, 0.0f);
    }
    const float sum = weightA + weightB;
    // With a total weight of zero, both ships move an equal share.
    const float w = sum != 0.0f ? weightA / sum : 0.5f;
    a.setWorldPosition(pa - math::scaled(v, 1.0f - w));
    b.setWorldPosition(pb + math::scaled(v, w));
}

}  // namespace pirates
