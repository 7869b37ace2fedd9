#pragma once
// What the tests of ships, movers and ship sets share: ship definitions of a
// test's own (read from script text, kept until the test ends), a set in play
// that holds the test's ships and counts what it hears, ships of those
// definitions with a mover of a description, and projectiles of a kind.

#include <memory>
#include <vector>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/Ship.h"
#include "Pirates/source/ShipDefinition.h"
#include "Pirates/source/ShipMover.h"
#include "Pirates/source/ShipSet.h"
#include "PiratesBattleTesting.h"

namespace pirates_testing {

// A set whose ships are the test's; it counts entrances, hits and feedings
// (an entered ship is placed where it is).
class HoldingSet : public pirates::ShipSet {
public:
    void shipEntered(pirates::Ship* ship) override {
        ++entered;
        ship->place(ship->worldPosition());
    }
    void onShipHit(pirates::Ship*) override { ++hits; }
    void shipFed(pirates::Ship*) override { ++fed; }
    unsigned entered = 0;
    unsigned hits = 0;
    unsigned fed = 0;
};

// A still mover that counts the projectiles it hears of.
class CountingMover : public pirates::ShipMoverStill {
public:
    using pirates::ShipMoverStill::ShipMoverStill;
    void onAmmoHit(pirates::Ammo&) override { ++heard; }
    unsigned heard = 0;
};

class ShipTest : public BattleTest {
protected:
    void TearDown() override {
        // The ships point to the definitions: the level goes first.
        BattleTest::TearDown();
        definitions.clear();
    }

    // A definition read from the script text; it lasts until the test ends.
    pirates::ShipDefinition& define(const char16_t* text) {
        definitions.push_back(std::make_unique<pirates::ShipDefinition>());
        definitions.back()->read(dictionary(text));
        return *definitions.back();
    }
    // The set of the test's ships, in play in the current level.
    HoldingSet& holding() {
        for (unsigned i = 0; i < level->shipSetCount(); ++i)
            if (level->shipSet(i) == held) return *held;
        held = new HoldingSet();
        level->addShipSet(held);
        return *held;
    }
    // A ship of the definition in the holding set, placed at the point, with
    // a mover of the description.
    pirates::Ship& shipOf(const pirates::ShipDefinition& definition, const math::Vector3D& at,
                          const char16_t* mover = u"( type: 'still' )") {
        auto* ship = new pirates::Ship(&holding(), &definition);
        ship->setMover(pirates::ShipMover::create(dictionary(mover), ship));
        holding().addShip(ship);
        ship->place(at);
        return *ship;
    }
    // A projectile of the kind at the point, flying nowhere; the test owns it.
    std::unique_ptr<pirates::Ammo> projectile(const char16_t* kind, const math::Vector3D& at) {
        auto made = std::make_unique<pirates::Ammo>(&ammo(kind), 0);
        made->launch(at, math::Vector3D(0.0f, 0.0f, -1.0f), 0.0f, 0.0f);
        return made;
    }
    // The ship's updates for the time.
    static void runShip(pirates::Ship& ship, float seconds) {
        for (float spent = 0.0f; spent < seconds; spent += STEP) ship.update(STEP);
    }

    std::vector<std::unique_ptr<pirates::ShipDefinition>> definitions;
    HoldingSet* held = nullptr;
};

}  // namespace pirates_testing
