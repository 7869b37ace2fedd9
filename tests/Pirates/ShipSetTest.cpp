// Ship sets: the factory, finishing, single ships, dolphins, the fire
// creature, the tug, the duck line, meteors, piranhas, the distance
// constraint and projectiles hitting a set.

#include <cmath>
#include <memory>

#include "Pirates/source/PiratesRaft.h"
#include "ShipTesting.h"

namespace {

using pirates::Ship;
using pirates::ShipSet;
using pirates_testing::ShipTest;
using pirates_testing::STEP;

// Fixture for the ship set tests. Each test calls battle() before these helpers, because they use
// the fixture's engine and level. A set built here joins the level, and the level's own updates
// are not run; runSet drives the set alone.
class ShipSetTest : public ShipTest {
protected:
    // A set of the engine's description of the name, in play and started.
    template <class Kind = ShipSet>
    Kind& launched(const char16_t* name) {
        // ShipSet::create returns null for a description it cannot make, as the factory test
        // shows. The EXPECT records which name failed, but it does not stop the test.
        ShipSet* made = ShipSet::create(engine->shipSet(Symbol(name)));
        EXPECT_NE(made, nullptr) << String(name).toUtf8();
        // The set is added to the level before it launches or spawns, which is the order every
        // test in this file follows.
        level->addShipSet(made);
        made->launch();
        // The cast is unchecked, so Kind must be the class the description's type makes. Asking
        // for ShipSetTug from a 'dolphins' description is undefined behaviour.
        return *static_cast<Kind*>(made);
    }
    template <class Kind = ShipSet>
    Kind& spawned(const char16_t* name, const math::Vector3D& at) {
        ShipSet* made = ShipSet::create(engine->shipSet(Symbol(name)));
        EXPECT_NE(made, nullptr) << String(name).toUtf8();
        level->addShipSet(made);
        // spawnAt differs from launch: the single-ship test expects its ship at the point in
        // STATE_DEFAULT, with no entrance.
        made->spawnAt(at);
        return *static_cast<Kind*>(made);
    }
    // Updates of the set alone for the time.
    static void runSet(ShipSet& set, float seconds) {
        // The clock moves in whole steps of STEP until it reaches the time, so up to one extra
        // STEP can run. The margins the tests use allow for this, for example 1.9 s then 0.2 s
        // around a 2 s threshold.
        for (float spent = 0.0f; spent < seconds; spent += STEP) set.update(STEP);
    }
    // This sets the state directly and does no damage. The set only reacts on its next update,
    // which is why each kill below is followed by update(STEP).
    static void kill(Ship& ship) { ship.setState(pirates::STATE_DEAD); }
};

// Covers the types the factory knows, two descriptions it refuses, and three descriptions whose
// set is made but whose ship cannot be built.
TEST_F(ShipSetTest, TheFactoryMakesItsKindsAndLogsAnyOther) {
    battle();
    struct Case {
        const char16_t* description;
        bool made;
    };
    // 'armada' is not a type the factory knows, and '( )' has no type at all. Both are expected to
    // give null and a log line naming ShipSet::create. The other four give a set and no such line.
    for (const Case& c : {Case{u"( type: 'single' entranceTimeExtend: 3 )", true}, Case{u"( type: 'dolphins' )", true},
                          Case{u"( type: 'tug' )", true}, Case{u"( type: 'tutorial' )", true},
                          Case{u"( type: 'armada' )", false}, Case{u"( )", false}}) {
        testing_support::CaptureStream log;
        // These sets never join the level, so unique_ptr frees them.
        std::unique_ptr<ShipSet> made(ShipSet::create(dictionary(c.description)));
        EXPECT_EQ(made != nullptr, c.made) << String(c.description).toUtf8();
        EXPECT_EQ(log.text().find("pirates::ShipSet::create") != std::string::npos, !c.made) << log.text();
    }
    // The number 3 in the description is read back as the float 3.0.
    std::unique_ptr<ShipSet> single(ShipSet::create(dictionary(u"( type: 'single' entranceTimeExtend: 3 )")));
    EXPECT_EQ(single->entranceTimeExtend(), 3.0f);

    // A ship or a mover the engine lacks: one line, no ship.
    for (const char16_t* description :
         {u"( type: 'single' ship: 'galleon' entranceMover: ( type: 'enter' ) mover: ( type: 'still' ) )",
          u"( type: 'single' ship: 'chick' entranceMover: ( type: 'warp' ) mover: ( type: 'still' ) )",
          u"( type: 'single' ship: 'chick' entranceMover: ( type: 'enter' ) )"}) {
        testing_support::CaptureStream log;
        // In these three cases the set itself is made. The failure shows at launch: an unknown
        // ship, an unknown entrance mover, or a missing mover. Each case logs exactly one line and
        // builds no ship, and a set with no ships counts as finished.
        ShipSet* set = ShipSet::create(dictionary(description));
        level->addShipSet(set);
        set->launch();
        EXPECT_EQ(set->shipCount(), 0u) << String(description).toUtf8();
        // The count of newlines is the count of log lines.
        EXPECT_EQ(testing_support::countOf(log.text(), "\n"), 1u) << log.text();
        EXPECT_TRUE(set->isFinished());
    }
}

TEST_F(ShipSetTest, ASingleShipEntersThenTakesItsMoverAndTheSetEndsWithIt) {
    battle();
    auto& set = launched(u"chicks");
    ASSERT_EQ(set.shipCount(), 1u);
    Ship& chick = *set.ship(0);
    EXPECT_EQ(chick.state(), pirates::STATE_ENTERING);
    // The direction is taken before the entrance so it can be compared with the direction of the
    // mover that replaces it.
    const math::Vector3D heading = chick.mover()->direction();
    // 2.3 s is long enough for the entrance in the engine's 'chicks' description to end.
    runSet(set, 2.3f);
    EXPECT_EQ(chick.state(), pirates::STATE_DEFAULT);
    // Once the entrance is over, the ship has a ShipMoverStill that keeps the same heading.
    EXPECT_NE(dynamic_cast<pirates::ShipMoverStill*>(chick.mover()), nullptr);
    EXPECT_EQ(chick.mover()->direction(), heading);
    // The level counts a sinking when the set removes its dead ship on the next update. With its
    // only ship gone, the set is finished.
    const unsigned sunk = level->shipsSunk();
    kill(chick);
    set.update(STEP);
    EXPECT_TRUE(set.isFinished());
    EXPECT_EQ(level->shipsSunk(), sunk + 1);

    // Spawned at a point: placed there with its mover at once.
    auto& spawn = spawned(u"chicks", math::Vector3D(10.0f, 0.0f, -200.0f));
    ASSERT_EQ(spawn.shipCount(), 1u);
    EXPECT_EQ(spawn.ship(0)->state(), pirates::STATE_DEFAULT);
    EXPECT_EQ(spawn.ship(0)->worldPosition(), math::Vector3D(10.0f, 0.0f, -200.0f));
}

TEST_F(ShipSetTest, DolphinsComeInThreesWhenTheLastIsGoneAndNeverFinish) {
    battle();
    auto& set = launched(u"dolphins");
    // Launch brings no dolphins. The first update brings all three.
    EXPECT_EQ(set.shipCount(), 0u);
    set.update(STEP);
    ASSERT_EQ(set.shipCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        auto* mover = dynamic_cast<pirates::ShipMoverDolphin*>(set.ship(i)->mover());
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->phase(), pirates::ShipMoverDolphin::ARRIVE);
        // Each dolphin starts under the water (y below 0) in the ARRIVE phase.
        EXPECT_LT(set.ship(i)->worldPosition().y, 0.0f);
    }
    // Each rises over its arrive time (under 0.8 s) and waits at the surface.
    runSet(set, 0.85f);
    // After 0.85 s every dolphin has reached y = 0 and is in WAIT.
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<pirates::ShipMoverDolphin*>(set.ship(i)->mover())->phase(),
                  pirates::ShipMoverDolphin::WAIT);
        EXPECT_FLOAT_EQ(set.ship(i)->worldPosition().y, 0.0f);
    }
    // Fed: the level counts it and the script runs.
    takeNotes();
    // takeNotes() just above drops earlier notes, so only the feeding's script note is seen. The
    // level's dolphinsFed counter goes from 0 to 1.
    set.shipFed(set.ship(0));
    EXPECT_EQ(level->dolphinsFed(), 1);
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"dolphinFed"});
    for (unsigned i = 0; i < 3; ++i) kill(*set.ship(i));
    set.update(STEP);
    // In the battle phase, three dead dolphins are replaced by three new ones on the next update,
    // so the set never runs out.
    EXPECT_EQ(set.shipCount(), 3u);
    EXPECT_FALSE(set.isFinished());
    // Only in the battle.
    for (unsigned i = 0; i < 3; ++i) kill(*set.ship(i));
    // In the dive phase the dead are removed and not replaced. The set is left empty but is still
    // not finished, unlike the single and meteor sets.
    level->setPhase(pirates::Level::PHASE_DIVE);
    set.update(STEP);
    EXPECT_EQ(set.shipCount(), 0u);
    EXPECT_FALSE(set.isFinished());
}

TEST_F(ShipSetTest, AFirepedeIsItsFaceAloneOrBurstsWhenOneBallGoes) {
    battle();
    // With numBalls 1 the set holds only the face ship.
    ShipSet* lone = ShipSet::create(dictionary(u"( type: 'firepede' numBalls: 1 )"));
    level->addShipSet(lone);
    lone->spawnAt(math::Vector3D(0.0f, 50.0f, -400.0f));
    ASSERT_EQ(lone->shipCount(), 1u);
    EXPECT_EQ(lone->ship(0)->definition()->name(), Symbol(u"fireFace"));

    // The engine's 'firepede' description gives five ships: the face at index 0, then four balls.
    auto& five = spawned<pirates::ShipSetFirepede>(u"firepede", math::Vector3D(0.0f, 50.0f, -400.0f));
    ASSERT_EQ(five.shipCount(), 5u);
    ASSERT_NE(five.path(), nullptr);
    // Each ball 10 behind the one before: all at the path's start for now.
    for (unsigned i = 1; i < 5; ++i) {
        EXPECT_EQ(five.ship(i)->definition()->name(), Symbol(u"fireBall"));
        // Ball i starts at path distance -10*i: ball 1 at -10, ball 4 at -40. All of them are
        // behind the start of the path.
        EXPECT_FLOAT_EQ(static_cast<pirates::ShipMoverFirepede*>(five.ship(i)->mover())->distance(), -10.0f * i);
    }
    // Losing ball 2 makes the four ships left burst. Each burst adds one player shot, which gives
    // the difference of 4.
    const unsigned shots = level->playerShotCount();
    kill(*five.ship(2));
    five.update(STEP);
    EXPECT_EQ(level->playerShotCount() - shots, 4u);
    // Burst balls before the lost one in the list go at the next update.
    for (unsigned i = 0; i < five.shipCount(); ++i) EXPECT_EQ(five.ship(i)->state(), pirates::STATE_DEAD);
    // The second update removes the burst ships, which leaves the set empty and finished.
    five.update(STEP);
    EXPECT_EQ(five.shipCount(), 0u);
    EXPECT_TRUE(five.isFinished());
}

TEST_F(ShipSetTest, ATugTowsItsFloatsUntilALinkOrTheTugIsLost) {
    battle();
    auto& tug = launched<pirates::ShipSetTug>(u"tug");
    ASSERT_NE(tug.tug(), nullptr);
    // All three floats start linked to the tug.
    ASSERT_EQ(tug.floatCount(), 3u);
    EXPECT_EQ(tug.attachedFloats(), 3u);
    EXPECT_EQ(tug.tug()->state(), pirates::STATE_ENTERING);
    // Two floats at one point are 24 apart after the next update.
    tug.floatAt(2)->setWorldPosition(tug.floatAt(1)->worldPosition());
    tug.update(STEP);
    EXPECT_NEAR((tug.floatAt(2)->worldPosition() - tug.floatAt(1)->worldPosition()).length(), 24.0f, 0.5f);

    Ship* first = tug.floatAt(0);
    Ship* third = tug.floatAt(2);
    // When the middle float is lost, the list closes up and keeps its order. Only float 0 is still
    // ahead of the broken link, so one float stays attached.
    kill(*tug.floatAt(1));
    tug.update(STEP);
    ASSERT_EQ(tug.floatCount(), 2u);
    EXPECT_EQ(tug.floatAt(0), first);
    EXPECT_EQ(tug.floatAt(1), third);
    EXPECT_EQ(tug.attachedFloats(), 1u);
    // The towed float is held within 50 of the tug.
    tug.tug()->setWorldPosition(first->worldPosition() + math::Vector3D(200.0f, 0.0f, 0.0f));
    tug.update(STEP);
    EXPECT_LE((first->worldPosition() - tug.tug()->worldPosition()).length(), 50.0f + 1.0f);

    // Losing the tug clears the pointer and every attachment. The two floats are still the set's
    // ships.
    kill(*tug.tug());
    tug.update(STEP);
    EXPECT_EQ(tug.tug(), nullptr);
    EXPECT_EQ(tug.attachedFloats(), 0u);
    EXPECT_EQ(tug.shipCount(), 2u);

    // No floats: the tug enters at a place of its own.
    ShipSet* alone = ShipSet::create(dictionary(u"( type: 'tug' numFloats: 0 tugMover: ( type: 'still' ) )"));
    level->addShipSet(alone);
    alone->launch();
    ASSERT_EQ(alone->shipCount(), 1u);
    EXPECT_EQ(alone->ship(0)->state(), pirates::STATE_ENTERING);
    runSet(*alone, 2.5f);
    EXPECT_EQ(alone->ship(0)->state(), pirates::STATE_DEFAULT);
}

TEST_F(ShipSetTest, DucklingsRamTwoSecondsAfterTheCaptainEntersOrScatterWithoutIt) {
    battle();
    auto& line = launched<pirates::ShipSetDuckLine>(u"ducks");
    ASSERT_NE(line.captain(), nullptr);
    ASSERT_EQ(line.duckCount(), 3u);
    // The ducklings start inactive.
    EXPECT_FALSE(line.duck(0)->isActive());
    float spent = 0.0f;
    // The loop waits up to 3 s for the captain's entrance to move the line to LEADING.
    while (line.phase() == pirates::ShipSetDuckLine::ENTERING && spent < 3.0f) {
        line.update(STEP);
        spent += STEP;
    }
    ASSERT_EQ(line.phase(), pirates::ShipSetDuckLine::LEADING);
    EXPECT_EQ(line.duck(1)->state(), pirates::STATE_DEFAULT);
    // The line still leads 1.9 s after LEADING began. The next 0.2 s goes past 2 s, and every duck
    // and the captain switch to STATE_RAM.
    runSet(line, 1.9f);
    EXPECT_EQ(line.phase(), pirates::ShipSetDuckLine::LEADING);
    runSet(line, 0.2f);
    EXPECT_EQ(line.phase(), pirates::ShipSetDuckLine::RAMMING);
    for (unsigned i = 0; i < line.duckCount(); ++i) {
        EXPECT_EQ(line.duck(i)->state(), pirates::STATE_RAM);
        EXPECT_TRUE(line.duck(i)->isActive());
    }
    EXPECT_EQ(line.captain()->state(), pirates::STATE_RAM);

    // The captain gone while entering: the ducklings pace about on their own.
    auto& leaderless = launched<pirates::ShipSetDuckLine>(u"ducks");
    // If the captain is killed during the entrance, the next update clears it. Each duckling gets
    // a ShipMoverPace and becomes active.
    kill(*leaderless.captain());
    leaderless.update(STEP);
    EXPECT_EQ(leaderless.captain(), nullptr);
    ASSERT_EQ(leaderless.duckCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_NE(dynamic_cast<pirates::ShipMoverPace*>(leaderless.duck(i)->mover()), nullptr);
        EXPECT_TRUE(leaderless.duck(i)->isActive());
    }
    // With no captain the phase stays ENTERING, and no duckling rams even after 3 s.
    runSet(leaderless, 3.0f);
    EXPECT_EQ(leaderless.phase(), pirates::ShipSetDuckLine::ENTERING);
    for (unsigned i = 0; i < 3; ++i) EXPECT_NE(leaderless.duck(i)->state(), pirates::STATE_RAM);
}

TEST_F(ShipSetTest, MeteorsFallOneAfterAnotherAndNoneIsFinishedAtOnce) {
    battle();
    // A meteors description with nothing but its type counts as finished straight away.
    std::unique_ptr<ShipSet> none(ShipSet::create(dictionary(u"( type: 'meteors' )")));
    EXPECT_TRUE(none->isFinished());

    auto& shower = launched<pirates::ShipSetMeteors>(u"meteors");
    std::vector<float> falls;
    float spent = 0.0f;
    // Records the time of each new meteor until three have fallen, with 20 s as the limit.
    while (shower.spawned() < 3 && spent < 20.0f) {
        const unsigned before = shower.spawned();
        shower.update(STEP);
        spent += STEP;
        if (shower.spawned() > before) falls.push_back(spent);
    }
    ASSERT_EQ(falls.size(), 3u);
    // The first meteor falls at least 2 s after launch. Each later one falls 2 to 4 s after the
    // one before. STEP is allowed either way for the whole-step clock.
    EXPECT_GE(falls[0], 2.0f - STEP);
    for (std::size_t i = 1; i < falls.size(); ++i) {
        EXPECT_GE(falls[i] - falls[i - 1], 2.0f - STEP);
        EXPECT_LE(falls[i] - falls[i - 1], 4.0f + STEP);
    }
    // The three meteors are still alive, so the set is not finished. Once all are dead, one update
    // finishes it.
    EXPECT_FALSE(shower.isFinished());
    for (unsigned i = 0; i < shower.shipCount(); ++i) kill(*shower.ship(i));
    shower.update(STEP);
    EXPECT_TRUE(shower.isFinished());
}

TEST_F(ShipSetTest, PiranhasSwimAsASchoolAndAnEmptySchoolOnlyComesAndGoes) {
    // The skeleton lengths are registered before battle() so the set can use them: 0.5 s to
    // appear, 1 s at the surface and 0.5 s to disappear.
    addSkeleton(u"piranhaSurfaceAppear", 0.5f);
    addSkeleton(u"piranhaSurface", 1.0f);
    addSkeleton(u"piranhaSurfaceDisappear", 0.5f);
    battle();
    auto& school = launched<pirates::ShipSetPiranhas>(u"piranhas");
    // Four piranhas start within 40 of the school's centre, measured flat because y is ignored.
    ASSERT_EQ(school.shipCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        math::Vector3D apart = school.ship(i)->worldPosition() - school.centre();
        apart.y = 0.0f;
        EXPECT_LE(apart.length(), 40.0f);
    }
    // After 1 s the centre is closer to the world origin than it was.
    const float before = school.centre().length();
    runSet(school, 1.0f);
    EXPECT_LT(school.centre().length(), before);

    // None: nothing to place, and the patch of water still comes and goes.
    ShipSet* empty = ShipSet::create(dictionary(u"( type: 'piranhas' numPiranhas: 0 )"));
    level->addShipSet(empty);
    empty->launch();
    EXPECT_EQ(empty->shipCount(), 0u);
    runSet(*empty, 0.6f);
    EXPECT_FALSE(empty->isFinished());
    runSet(*empty, 0.6f);
    EXPECT_TRUE(empty->isFinished());
}

TEST_F(ShipSetTest, TheDistanceConstraintMovesOnlyPairsOnTheWrongSide) {
    battle();
    const pirates::ShipDefinition& buoy = define(u"( name: 'buoy' )");
    // The same two buoys are used for every case. Each case resets their positions.
    Ship& a = shipOf(buoy, math::Vector3D());
    Ship& b = shipOf(buoy, math::Vector3D());
    struct Case {
        float apart;
        std::int32_t kind;
        float weightA, weightB;
        float movedA, movedB;
    };
    // Each case gives the x offsets expected for a and b with a target distance of 20. At most 20
    // with 30 apart: the excess of 10 is split evenly, +5 for a and -5 for b. At least 20 with 10
    // apart and weights 3 and 1: the shortfall of 10 is split so the heavier a moves a quarter
    // (-2.5) and b three quarters (+7.5). Exact with both weights 0: an even split, -5 and +5.
    // Pairs already on the right side do not move.
    for (const Case& c : {Case{10.0f, pirates::DISTANCE_AT_MOST, 1, 1, 0, 0},
                          Case{30.0f, pirates::DISTANCE_AT_MOST, 1, 1, 5, -5},
                          Case{30.0f, pirates::DISTANCE_AT_LEAST, 1, 1, 0, 0},
                          Case{10.0f, pirates::DISTANCE_AT_LEAST, 3, 1, -2.5f, 7.5f},
                          Case{10.0f, pirates::DISTANCE_EXACT, 0, 0, -5, 5},
                          Case{20.0f, pirates::DISTANCE_EXACT, 1, 1, 0, 0}}) {
        SCOPED_TRACE(c.apart);
        SCOPED_TRACE(c.kind);
        a.setWorldPosition(math::Vector3D(0.0f, 0.0f, -100.0f));
        b.setWorldPosition(math::Vector3D(c.apart, 0.0f, -100.0f));
        // The constraint moves the ships themselves, so the results are read back from their world
        // positions.
        pirates::constrainDistance(a, b, c.weightA, c.weightB, 20.0f, c.kind);
        EXPECT_NEAR(a.worldPosition().x, c.movedA, 1e-4f);
        EXPECT_NEAR(b.worldPosition().x, c.apart + c.movedB, 1e-4f);
    }
    // At one point: apart along x by the whole distance, a towards +x.
    a.setWorldPosition(math::Vector3D(0.0f, 0.0f, -100.0f));
    // With both ships at one point there is no direction between them. The expected result
    // separates them along x by the full 20, with a at +10 and b at -10.
    b.setWorldPosition(math::Vector3D(0.0f, 0.0f, -100.0f));
    pirates::constrainDistance(a, b, 1.0f, 1.0f, 20.0f, pirates::DISTANCE_AT_LEAST);
    EXPECT_FLOAT_EQ(a.worldPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(b.worldPosition().x, -10.0f);
}

TEST_F(ShipSetTest, OneProjectileHitsEveryShipItOverlapsOnceAndNothingElse) {
    battle();
    const pirates::ShipDefinition& sloop =
        define(u"( name: 'sloop' initialHealth: 5 collisionSpheres: [ ( center: [ 0 0 0 ] radius: 10 ) ] "
               u"behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) sink: ( steps: [ ( duration: -1 ) ] ) ) )");
    // Four ships are placed. first and sinking are at the shot's point, second is 5 along x, and
    // far is 200 away, well beyond a radius of 10.
    const math::Vector3D at(0.0f, 0.0f, -300.0f);
    Ship& first = shipOf(sloop, at);
    Ship& second = shipOf(sloop, at + math::Vector3D(5.0f, 0.0f, 0.0f));
    // far is out of reach, and sinking is excluded by STATE_SINK, even though it sits exactly
    // where the shot lands.
    Ship& far = shipOf(sloop, at + math::Vector3D(200.0f, 0.0f, 0.0f));
    Ship& sinking = shipOf(sloop, at);
    sinking.setState(pirates::STATE_SINK);
    auto shot = projectile(u"coconut", at);
    // held is the fixture's set that receives the ships from shipOf. Its hits counter expects two
    // ships hit, each taking the coconut's 1 from health 5.
    EXPECT_TRUE(held->hitByAmmo(*shot));
    EXPECT_TRUE(shot->hasHit());
    EXPECT_EQ(held->hits, 2u);
    EXPECT_EQ(first.health(), 4u);
    EXPECT_EQ(second.health(), 4u);
    EXPECT_EQ(far.health(), 5u);
    EXPECT_EQ(sinking.health(), 5u);
    // The same projectile again: nothing.
    EXPECT_FALSE(held->hitByAmmo(*shot));
    EXPECT_EQ(first.health(), 4u);
}

}  // namespace
