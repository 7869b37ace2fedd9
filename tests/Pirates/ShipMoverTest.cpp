// Ship movers: the factory, wandering, pacing, crossing, entrances, hats,
// the fire creature's segments, dolphins, submarines and sharks.

#include <cmath>
#include <memory>

#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/TileFloor.h"
#include "math/CatmullRomSpline3D.h"
#include "ShipTesting.h"

namespace {

using pirates::Ship;
using pirates::ShipMover;
using pirates_testing::noteCount;
using pirates_testing::ShipTest;
using pirates_testing::STEP;

// Starting point for most ships here: x 0, height 0, and z -300.
const math::Vector3D AT_SEA(0.0f, 0.0f, -300.0f);
// The single default step has duration -1, so the ship never leaves its default behavior by time.
const char16_t* const SLOOP =
    u"( name: 'sloop' width: 40 acceleration: 50 maxSpeed: 40 moveDelay: [ 100 100 ] "
    u"behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) ) )";

// create reads the type key. Each of the eleven names gives a mover. No type, an unknown name such
// as 'drop' or 'dolphin', or a type that is not a string gives null and a log line naming
// pirates::ShipMover::create.
TEST_F(ShipTest, TheFactoryMakesElevenKindsByNameAndNothingElse) {
    battle();
    Ship& ship = shipOf(define(SLOOP), AT_SEA);
    for (const char16_t* type : {u"cross", u"enter", u"hat", u"meander", u"meteor", u"pace", u"piranha", u"ram",
                                 u"shark", u"still", u"sub"}) {
        // The test owns each mover made here. The ship is only passed in, not given the mover.
        std::unique_ptr<ShipMover> made(
            ShipMover::create(dictionary((u"( type: '" + std::u16string(type) + u"' )").c_str()), &ship));
        EXPECT_NE(made, nullptr) << String(type).toUtf8();
    }
    for (const char16_t* text : {u"( )", u"( type: 'drop' )", u"( type: 'dolphin' )", u"( type: 3 )"}) {
        // A fresh capture for each case, so each null result must write its own log line.
        testing_support::CaptureStream log;
        EXPECT_EQ(ShipMover::create(dictionary(text), &ship), nullptr) << String(text).toUtf8();
        EXPECT_NE(log.text().find("pirates::ShipMover::create"), std::string::npos) << log.text();
    }
}

// Although distanceRange asks for moves of 5000 to 6000, each of twenty goals stays within the
// zone's far depth and at z 0 or less. Then, with the goal on the ship itself, each update leaves
// it stopped and scales its speed by 0.9: 10 becomes 9, 8.1, 7.29.
TEST_F(ShipTest, AMeanderGoalIsHeldInTheZoneAndAnArrivedShipSlowsByATenthAnUpdate) {
    battle();
    const pirates::ShipDefinition& sloop = define(SLOOP);
    Ship& ship = shipOf(sloop, AT_SEA, u"( type: 'meander' distanceRange: [ 5000 6000 ] )");
    float nearDepth = 0.0f;
    float farDepth = 0.0f;
    level->shipDepthRange(sloop, false, nearDepth, farDepth);
    for (int i = 0; i < 20; ++i) {
        ship.mover()->startMove();
        const math::Vector3D goal = ship.mover()->destination();
        // Distance from the origin in the x-z plane, with a small slack for float error.
        EXPECT_LE(std::hypot(goal.x, goal.z), farDepth + 1e-2f);
        EXPECT_LE(goal.z, 0.0f);
    }
    // Idle: no next move asked for while the test watches.
    ship.setActive(false);
    // The goal where the ship floats on the waves now.
    ship.mover()->setSpeed(10.0f);
    for (float speed : {9.0f, 8.1f, 7.29f}) {
        // Set again each round so the goal matches the ship's position after the last update.
        ship.mover()->setDestination(ship.worldPosition());
        ship.update(STEP);
        EXPECT_FALSE(ship.mover()->isMoving());
        EXPECT_FLOAT_EQ(ship.mover()->speed(), speed);
    }
}

// A pacing ship pushed past the zone's edge at speed 300 is turned to face -x and stopped in one
// update. A crossing ship at the view's edge keeps moving, with both direction and speed turned
// negative.
TEST_F(ShipTest, APacingShipTurnsAndStopsAtTheEdgeACrossingOneTurnsOnTheMove) {
    battle();
    const pirates::ShipDefinition& sloop = define(SLOOP);
    // Far out to the right, heading further right.
    const math::Vector3D edge = level->clampShipPosition(math::Vector3D(5000.0f, 0.0f, -300.0f), sloop, false);
    Ship& pacing = shipOf(sloop, edge, u"( type: 'pace' )");
    pacing.setActive(false);
    pacing.mover()->setDirection(math::Vector3D(1.0f, 0.0f, 0.0f));
    pacing.mover()->setDestination(edge + math::Vector3D(100.0f, 0.0f, 0.0f));
    // Fast enough that the zone's slanted side holds it back by more than 1 in x.
    pacing.mover()->setSpeed(300.0f);
    pacing.update(STEP);
    EXPECT_FLOAT_EQ(pacing.mover()->direction().x, -1.0f);
    EXPECT_EQ(pacing.mover()->speed(), 0.0f);
    EXPECT_FALSE(pacing.mover()->isMoving());

    // x of the view size at the ship's distance, used below as the crossing ship's starting x.
    const float half = level->camera()->viewSizeAtDistance(AT_SEA).x;
    Ship& crossing = shipOf(sloop, math::Vector3D(half, 0.0f, -300.0f), u"( type: 'cross' turnMove: [ 0 0 10 ] )");
    crossing.mover()->setDirection(math::Vector3D(1.0f, 0.0f, 0.0f));
    crossing.mover()->setSpeed(40.0f);
    crossing.update(STEP);
    EXPECT_LT(crossing.mover()->direction().x, 0.0f);
    // The speed turned with it: the ship still drifts on outwards, slowing.
    EXPECT_LT(crossing.mover()->speed(), 0.0f);
    EXPECT_TRUE(crossing.mover()->isMoving());
    EXPECT_GT(crossing.worldPosition().x, half);
    // In that update z goes from -300 to -290 while x keeps moving outward.
    EXPECT_NEAR(crossing.worldPosition().z, -290.0f, 1e-3f);
}

// Entrances with x offsets -30, -10, 10 and 30 each last between 1.8 and 2.2 seconds. Each starts
// beyond the view edge on its goal's side and lands on the goal within one update of its duration.
TEST_F(ShipTest, AnEntranceReachesItsGoalExactlyAtItsDuration) {
    battle();
    for (int run = 0; run < 4; ++run) {
        Ship& ship = shipOf(define(SLOOP), AT_SEA, u"( type: 'enter' )");
        ship.enter(AT_SEA + math::Vector3D(run * 20.0f - 30.0f, 0.0f, 0.0f));
        // The cast relies on the 'enter' type giving a ShipMoverEnter.
        const auto& entrance = static_cast<const pirates::ShipMoverEnter&>(*ship.mover());
        const float duration = entrance.duration();
        EXPECT_GE(duration, 1.8f);
        EXPECT_LE(duration, 2.2f);
        const math::Vector3D goal = entrance.destination();
        // It comes in from beyond the nearer edge of the view.
        EXPECT_GT(std::fabs(entrance.start().x), level->camera()->viewSizeAtDistance(goal).x);
        // A goal at x 0 or to its right comes in from the right, and one left of 0 comes in from
        // the left.
        EXPECT_EQ(entrance.start().x > 0.0f, goal.x >= 0.0f);
        float spent = 0.0f;
        // The 5 second cap ends the loop if the ship never leaves the entering state.
        while (ship.state() == pirates::STATE_ENTERING && spent < 5.0f) {
            ship.update(STEP);
            spent += STEP;
        }
        EXPECT_GE(spent, duration - 1e-4f);
        EXPECT_LT(spent, duration + STEP);
        EXPECT_NEAR(ship.worldPosition().x, goal.x, 1e-3f);
        EXPECT_NEAR(ship.worldPosition().z, goal.z, 1e-3f);
    }
    // One entrance is counted per run, four in all.
    EXPECT_EQ(held->entered, 4u);
}

// A hat switches to STATE_DROP once its position lies past its goal along its heading, even with
// no speed. Short of the goal, it stays in its default state.
TEST_F(ShipTest, AHatDropsWhenItsLandingPassesTheGoalEvenAtRest) {
    battle();
    const pirates::ShipDefinition& hat = define(u"( name: 'hat' width: 30 behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) "
                                                u"drop: ( steps: [ ( duration: -1 ) ] ) ) )");
    Ship& flying = shipOf(hat, AT_SEA + math::Vector3D(0.0f, 60.0f, 0.0f), u"( type: 'hat' heightRange: [ 60 60 ] )");
    // The start height matches the 60 it was placed at and its heightRange.
    static_cast<pirates::ShipMoverHat*>(flying.mover())->setStartHeight(60.0f);
    flying.mover()->startMove();
    const math::Vector3D goal = flying.mover()->destination();
    const math::Vector3D heading = flying.mover()->direction();
    // At rest short of the goal: it flies on.
    flying.update(STEP);
    EXPECT_EQ(flying.state(), pirates::STATE_DEFAULT);
    // At rest past the goal: it drops.
    Ship& past = shipOf(hat, goal + math::scaled(heading, 20.0f) + math::Vector3D(0.0f, 60.0f, 0.0f),
                        u"( type: 'hat' heightRange: [ 60 60 ] )");
    past.mover()->setDestination(goal);
    past.mover()->setDirection(heading);
    past.update(STEP);
    EXPECT_EQ(past.state(), pirates::STATE_DROP);
}

TEST_F(ShipTest, AFirepedeSegmentBehindTheStartWaitsThere) {
    battle();
    math::CatmullRomSpline3D path;
    // Five points from x -10 to 210 at height 50. rebuild is called after the points are put and
    // before any lookup.
    for (float x : {-10.0f, 0.0f, 100.0f, 200.0f, 210.0f}) path.m_point.put(math::Vector3D(x, 50.0f, -300.0f));
    path.rebuild();
    Ship& ship = shipOf(define(u"( name: 'fireBall' maxSpeed: 2 )"), AT_SEA);
    // Handed to the ship through setMover; the test never deletes it.
    auto* segment = new pirates::ShipMoverFirepede(&ship, &path);
    ship.setMover(segment);
    segment->startMove();
    segment->setDistance(-10.0f);
    ship.update(STEP);
    EXPECT_EQ(ship.worldPosition(), path.pointAtDistance(0.0f));
    // After one update the distance is still below zero, so the ship stays at the path's start.
    EXPECT_LT(segment->distance(), 0.0f);
    // The speed is a distance per update: full speed at first.
    EXPECT_NEAR(segment->distance(), -10.0f + 2.0f * (0.1f + 0.9f * (1.0f + std::cos(STEP)) / 2.0f), 1e-4f);
    while (segment->distance() < path.length() && ship.state() != pirates::STATE_DEAD) ship.update(STEP);
    EXPECT_EQ(ship.state(), pirates::STATE_DEAD);
}

// A fish feeds the dolphin and moves it to EAT only in ARRIVE, WAIT and LEAVE_SAD; in every other
// phase the phase is kept. A dolphin that surfaces starts below the water and, after 0.55 s, is
// waiting at y 0.
TEST_F(ShipTest, ADolphinEatsOnlyWhileArrivingWaitingOrLeavingSad) {
    battle();
    const pirates::ShipDefinition& dolphin = *engine->shipDefinition(Symbol(u"dolphin"));
    using Dolphin = pirates::ShipMoverDolphin;
    struct Case {
        std::int32_t phase;
        bool eats;
    };
    for (const Case& c : {Case{Dolphin::SUBMERGED, false}, Case{Dolphin::ARRIVE, true}, Case{Dolphin::WAIT, true},
                          Case{Dolphin::EAT, false}, Case{Dolphin::DANCE_UP, false}, Case{Dolphin::DANCE, false},
                          Case{Dolphin::LEAVE_HAPPY, false}, Case{Dolphin::LEAVE_SAD, true}}) {
        SCOPED_TRACE(c.phase);
        Ship& ship = shipOf(dolphin, AT_SEA);
        // Built directly, since the factory returns null for 'dolphin'.
        auto* mover = new Dolphin(&ship, 0.5f, 4.0f);
        ship.setMover(mover);
        mover->setPhase(c.phase);
        // The feed count is taken before the hit, so the difference counts only this fish.
        const unsigned fed = held->fed;
        auto fish = projectile(u"fish", AT_SEA);
        ship.hitByAmmo(*fish);
        EXPECT_EQ(held->fed - fed, c.eats ? 1u : 0u);
        EXPECT_EQ(mover->phase(), c.eats ? Dolphin::EAT : c.phase);
        // Other food does nothing.
        mover->setPhase(Dolphin::WAIT);
        auto coconut = projectile(u"coconut", AT_SEA);
        ship.hitByAmmo(*coconut);
        EXPECT_EQ(mover->phase(), Dolphin::WAIT);
    }
    // Risen over its arrive time, it waits at the surface.
    Ship& rising = shipOf(dolphin, AT_SEA);
    auto* mover = new Dolphin(&rising, 0.5f, 4.0f);
    rising.setMover(mover);
    mover->surface();
    EXPECT_LT(rising.worldPosition().y, 0.0f);
    runShip(rising, 0.55f);
    EXPECT_EQ(mover->phase(), Dolphin::WAIT);
    EXPECT_FLOAT_EQ(rising.worldPosition().y, 0.0f);
}

// Two coconut hits leave a surfaced sub surfaced, and three send it diving. Once its health is
// spent, a further hit is not counted.
TEST_F(ShipTest, ASubDivesAfterThreePointsOfDamageWhileItHasHealth) {
    battle();
    const pirates::ShipDefinition& sub = define(u"( name: 'sub' initialHealth: 10 "
                                                u"behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) ) )");
    for (int hits : {2, 3}) {
        Ship& ship = shipOf(sub, AT_SEA);
        auto* diver = new pirates::ShipMoverSub(&ship);
        ship.setMover(diver);
        ASSERT_EQ(diver->phase(), pirates::ShipMoverSub::SURFACED);
        for (int i = 0; i < hits; ++i) {
            auto shot = projectile(u"coconut", AT_SEA);
            ship.hitByAmmo(*shot);
        }
        EXPECT_EQ(diver->phase(), hits == 3 ? pirates::ShipMoverSub::DIVING : pirates::ShipMoverSub::SURFACED);
    }
    Ship& spent = shipOf(sub, AT_SEA);
    auto* diver = new pirates::ShipMoverSub(&spent);
    spent.setMover(diver);
    // Spends all 10 points of the initial health.
    spent.takeDamage(10);
    auto shot = projectile(u"coconut", AT_SEA);
    spent.hitByAmmo(*shot);
    // With no health left, the hit count stays 0.
    EXPECT_EQ(diver->hits(), 0u);
}

// A hit at 0.1 s costs no health and a hit at 1.0 s costs one point; both put the shark in HIT. At
// 2.1 s it is already in BITE and the hit costs nothing.
TEST_F(ShipTest, ASharkIsHurtOnlyLateInItsRiseAndAnyHitThenSendsItDown) {
    battle();
    const pirates::ShipDefinition& shark = *engine->shipDefinition(Symbol(u"shark"));
    using Shark = pirates::ShipMoverShark;
    struct Case {
        float at;
        std::uint32_t health;
        std::int32_t phase;
    };
    // The rise lasts the 2 s of its skeleton.
    for (const Case& c : {Case{0.1f, 2, Shark::HIT}, Case{1.0f, 1, Shark::HIT}, Case{2.1f, 2, Shark::BITE}}) {
        SCOPED_TRACE(c.at);
        Ship& ship = shipOf(shark, AT_SEA);
        takeNotes();
        auto* mover = new Shark(&ship);
        ship.setMover(mover);
        // The takeNotes call just before empties the notes, so sharkSurface must be the only note
        // that creating the mover plays.
        EXPECT_EQ(takeNotes(), std::vector<std::string>{"sharkSurface"});
        runShip(ship, c.at);
        const bool hurtable = !mover->ignoresHits();
        // Only the 1.0 s case is hurtable, and it is the only case that loses health.
        EXPECT_EQ(hurtable, c.phase == Shark::HIT && c.at >= Shark::UNHURT_TIME);
        auto shot = projectile(u"coconut", ship.worldPosition());
        ship.hitByAmmo(*shot);
        EXPECT_EQ(ship.health(), c.health);
        EXPECT_EQ(mover->phase(), c.phase);
    }
    // Behind the raft: 50 beyond the last tile of a column, at its depth.
    Ship& ship = shipOf(shark, AT_SEA);
    auto* mover = new Shark(&ship);
    ship.setMover(mover);
    const math::Vector3D start = mover->startPoint();
    EXPECT_LT(start.y, 0.0f);
    math::GridAddress cell;
    // A point 50 toward +z from the start must lie under a cell of the level grid.
    ASSERT_TRUE(level->levelDefinition().addressUnder(start + math::Vector3D(0.0f, 0.0f, 50.0f), cell));
    // That cell has a tile and the next one in y has none, so it is its column's last tile.
    EXPECT_TRUE(raft->hasTile(cell.x, cell.y));
    EXPECT_FALSE(raft->hasTile(cell.x, cell.y + 1));
}

// Counts the breakable tiles within 100 of the shark's start in the x-z plane. It then runs the 2
// s rise plus 0.4 s into BITE and expects at least those tiles to be gone.
TEST_F(ShipTest, ASharksBiteBreaksTheTilesWithinReachOnce) {
    battle();
    Ship& ship = shipOf(*engine->shipDefinition(Symbol(u"shark")), AT_SEA);
    auto* mover = new pirates::ShipMoverShark(&ship);
    ship.setMover(mover);
    const math::Vector3D near = mover->startPoint();
    unsigned reachable = 0;
    // Walks cells 0 to 11 in x and y; the if skips cells where tile returns null.
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y)
            if (const pirates::TileFloor* tile = raft->tile(x, y)) {
                math::Vector3D apart = tile->worldPosition() - near;
                // Height is dropped so that reach is measured flat, because the start point lies
                // below the water.
                apart.y = 0.0f;
                reachable += tile->isBreakable() && apart.length() < 100.0f ? 1 : 0;
            }
    ASSERT_GT(reachable, 0u);
    ship.setWorldPosition(near);
    unsigned tiles = 0;
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y) tiles += raft->hasTile(x, y) ? 1 : 0;
    runShip(ship, 2.0f + 0.4f);
    EXPECT_EQ(mover->phase(), pirates::ShipMoverShark::BITE);
    unsigned left = 0;
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y) left += raft->hasTile(x, y) ? 1 : 0;
    // The test allows more tiles to vanish than the reachable count.
    EXPECT_LE(left, tiles - reachable);
}

}  // namespace
