/*
 * Exercises cannon aiming, firing and crew placement on a battle fixture: the choice and clamping
 * of elevation, shots that pass through their aim point, packets turning shots into projectiles in
 * the level, the spread of a multi-projectile shot, fire scripts, the animal's pose and place, a
 * raft cannon's footprint and a ship cannon's crew states. The free helpers fly an Ammo in fixed
 * 0.0005-second steps to find where it lands or how close it passes a point. besideTheOrigin
 * builds aim points whose direction normalises exactly, so the pose threshold can be probed
 * without rounding drift. The fixture keeps edited ammunition copies alive for the whole test
 * because their addresses go into Packets.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/Animal.h"
#include "Pirates/source/Cannon.h"
#include "Pirates/source/Packet.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/ShipCannon.h"
#include "PiratesBattleTesting.h"

namespace {

using pirates_testing::BattleTest;
using pirates_testing::STEP;

// Flown in small steps: where a projectile falling from above comes down to
// the height, and how near it passes a point.
math::Vector3D landingAt(pirates::Ammo& shot, float height) {
    // The loop ends once y drops below height or after 100000 steps (50 simulated seconds), so a
    // shot that never falls still returns. The result is the first sampled position below height,
    // which overshoots by at most one step's travel.
    for (int i = 0; i < 100000 && shot.worldPosition().y >= height; ++i) shot.update(0.0005f);
    return shot.worldPosition();
}
// The starting distance counts as well. The minimum is only sampled once per step, so the true
// closest pass can be slightly nearer. The loop stops 100 units below the point or after 100000
// steps.
float closestApproach(pirates::Ammo& shot, const math::Vector3D& point) {
    float nearest = (shot.worldPosition() - point).length();
    for (int i = 0; i < 100000 && shot.worldPosition().y > point.y - 100.0f; ++i) {
        shot.update(0.0005f);
        nearest = std::min(nearest, (shot.worldPosition() - point).length());
    }
    return nearest;
}

// An aim point beside the cannon at the origin for which the cannon's
// direction to its animal, (x, 0, z), comes out of normalisation unchanged.
math::Vector3D besideTheOrigin(float x) {
    // Starts from the exact-arithmetic z (for x = 0.3, z = sqrt(0.91) ≈ 0.9539). While the float
    // length is not exactly 1, z moves one representable float at a time, down if the length is
    // too long and up if too short, for at most 8 tries. The EXPECT_EQ flags a case where this
    // never converges.
    float z = std::sqrt(1.0f - x * x);
    for (int i = 0; i < 8 && math::Vector3D(x, 0, z).length() != 1.0f; ++i)
        z = std::nextafter(z, math::Vector3D(x, 0, z).length() > 1.0f ? 0.0f : 2.0f);
    EXPECT_EQ(math::Vector3D(x, 0, z).length(), 1.0f);
    // The aim is the negated vector, so the direction from the aim back to a cannon at the origin
    // is exactly (x, 0, z).
    return math::Vector3D(-x, 0, -z);
}

class CannonTest : public BattleTest {
protected:
    // A copy of the kind with the changes; kept for the test.
    pirates::AmmoDefinition& variant(const char16_t* kind) {
        variants.push_back(std::make_unique<pirates::AmmoDefinition>(ammo(kind)));
        return *variants.back();
    }
    // unique_ptr keeps each copy at a fixed address while the vector grows, so references from
    // variant and the pointers handed to Packets stay valid until the fixture is destroyed.
    std::vector<std::unique_ptr<pirates::AmmoDefinition>> variants;
};

// Worked case: with gravity 100 and speed 100, the range to (50, 0, 0) gives sin 2θ = 50·100/100²
// = 0.5, so θ is 15° or 75°, and the flatter 15 is expected. At (100, 0, 0), sin 2θ = 1, the
// grazing case, which is expected to give 45 as if out of reach.
TEST_F(CannonTest, ElevationIsTheFlatterSolutionWithinItsLimits) {
    struct Case {
        const char16_t* gravity;
        math::Vector3D aim;
        float speed, maxAngle, elevation;
    };
    const Case cases[] = {
        {u"[ 0 -100 0 ]", {0, 50, 0}, 100, 90, 90},       // straight above
        {u"[ 0 -100 0 ]", {0, 50, 0}, 100, 60, 60},       // ... clamped to the highest
        {u"[ 0 -100 0 ]", {0, -50, 0}, 100, 90, -20},     // straight below, clamped to the lowest
        {u"[ 0 -100 0 ]", {50, 0, 0}, 100, 90, 15},       // within reach: the flat solution
        {u"[ 0 -100 0 ]", {1000, 0, 0}, 100, 30, 45},     // out of reach: 45, above the highest
        {u"[ 0 -100 0 ]", {100, 0, 0}, 100, 90, 45},      // grazing counts as out of reach
        {u"[ 0 0 0 ]", {100, 100, 0}, 100, 90, 45},       // no gravity: straight at it
        {u"[ 0 0 0 ]", {100, -100, 0}, 100, 90, -20},     // ... then clamped
        {u"[ 0 100 0 ]", {50, 0, 0}, 100, 90, 15},        // gravity's size only counts
    };
    for (const Case& c : cases) {
        // Each case rebuilds the battle so the level carries that case's gravity string. The cases
        // show that only the size of gravity matters, not its sign.
        battle(4, 4, u"", c.gravity);
        pirates::Cannon gun;
        // With the mounted minimum, targets below are clamped to -20 in these cases, rather than
        // the free cannon's -60 checked below.
        gun.setMinAngle(pirates::Cannon::MOUNTED_MIN_ANGLE);
        EXPECT_NEAR(gun.elevation(math::Vector3D(0, 0, 0), c.aim, c.speed, c.maxAngle), c.elevation, 1e-3f)
            << c.aim.x << " " << c.aim.y << " " << c.maxAngle;
    }
    // A free cannon may point lower.
    pirates::Cannon free;
    EXPECT_FLOAT_EQ(free.minAngle(), -60.0f);
    EXPECT_NEAR(free.elevation(math::Vector3D(0, 0, 0), math::Vector3D(0, -5, 0), 100, 90), -60.0f, 1e-4f);
    // Straight up or down, whatever the elevation.
    math::Vector3D straight = free.firingDirection(math::Vector3D(1, 2, 3), math::Vector3D(1, -40, 3), 100, 90);
    EXPECT_EQ(straight, math::Vector3D(0, -1, 0));
}

TEST_F(CannonTest, ALaunchedProjectileFliesThroughTheAimPoint) {
    battle();
    pirates::Cannon gun;
    gun.setMinAngle(pirates::Cannon::MOUNTED_MIN_ANGLE);
    const math::Vector3D start(10, 26, 0);
    const struct {
        math::Vector3D aim;
    } cases[] = {{{30, 0, -60}}, {{-20, 5, -90}}, {{0, 40, -30}}};
    for (const auto& c : cases) {
        pirates::AmmoDefinition& cannonball = ammo(u"cannonball");
        pirates::Ammo shot(&cannonball, 0);
        // The cannonball's own firingSpeed is used both for aiming and for launching, so the
        // computed direction matches the flight being simulated.
        shot.launch(start, gun.firingDirection(start, c.aim, cannonball.firingSpeed, 90), cannonball.firingSpeed, 20);
        // One case aims above the start (y 40 against 26), so an upward shot is covered as well as
        // falling ones.
        EXPECT_LT(closestApproach(shot, c.aim), 0.5f) << c.aim.x;
    }
}

TEST_F(CannonTest, PacketsFireTheirShotsAndProjectiles) {
    battle();
    pirates::RaftCannon& captain = *raft->cannon(0);
    pirates::Cannon& gun = captain.cannon();
    gun.setTarget(math::Vector3D(0, 0, -100));
    struct Case {
        std::uint32_t shots, projectiles;
        float delay;
        unsigned afterFire, afterOne, afterAll;   // projectiles in the level
        bool firingAfterOne;
    };
    const Case cases[] = {
        {0, 1, 0.0f, 0, 0, 0, false},    // nothing to fire: deleted at once
        {2, 0, 0.0f, 0, 0, 0, false},    // shots counted, nothing launched
        {3, 1, 0.0f, 0, 3, 3, false},    // no delay: the whole packet in one update
        {3, 2, 0.05f, 0, 2, 6, true},    // one shot an update at most this slowly
    };
    // Each case makes its own coconut copy, and counts are taken relative to the shots already in
    // the level from earlier cases.
    for (const Case& c : cases) {
        pirates::AmmoDefinition& kind = variant(u"coconut");
        kind.shotsPerPacket = c.shots;
        kind.projectilesPerShot = c.projectiles;
        kind.shotDelay = c.delay;
        const unsigned before = level->playerShotCount();
        // The cannon is given a heap-allocated packet that it owns from here on. Firing alone
        // launches nothing; projectiles appear on the next update.
        gun.fire(new pirates::Packet(&kind, 42));
        EXPECT_EQ(level->playerShotCount() - before, c.afterFire);
        EXPECT_EQ(gun.isFiring(), c.shots > 0) << c.shots;
        gun.update(STEP);
        EXPECT_EQ(level->playerShotCount() - before, c.afterOne) << c.shots << " " << c.projectiles;
        EXPECT_EQ(gun.isFiring(), c.firingAfterOne);
        // In the slow case, 3 shots × 2 projectiles reach 6 only after the 0.05-second delays have
        // passed across these extra updates.
        for (int i = 0; i < 10; ++i) gun.update(STEP);
        EXPECT_EQ(level->playerShotCount() - before, c.afterAll);
        EXPECT_FALSE(gun.isFiring());
        // Every projectile launched carries the id the packet was made with.
        for (unsigned i = before; i < level->playerShotCount(); ++i) EXPECT_EQ(level->playerShot(i)->shotId(), 42);
    }
    // A packet counts its shots whatever it launches.
    pirates::AmmoDefinition& empty = variant(u"coconut");
    empty.shotsPerPacket = 2;
    empty.projectilesPerShot = 0;
    pirates::Packet counting(&empty, 1);
    // Here the packet is updated directly against the gun, without the cannon, to show that shots
    // are counted even when none launches anything.
    counting.update(STEP, gun);
    EXPECT_EQ(counting.shotsFired(), 2u);
    EXPECT_TRUE(counting.isFinished());
}

TEST_F(CannonTest, ThreeProjectilesOfAShotSpreadRoundTheAimPoint) {
    battle();
    pirates::Cannon& gun = raft->cannon(0)->cannon();
    const math::Vector3D aim(20, 0, -150);
    gun.setTarget(aim);
    pirates::AmmoDefinition& three = variant(u"cannonball");
    three.projectilesPerShot = 3;
    gun.fire(new pirates::Packet(&three, 0));
    gun.update(STEP);
    ASSERT_EQ(level->playerShotCount(), 3u);
    // The first projectile lands on the aim point. The other two are each expected 30 units away
    // from it horizontally.
    const float expected[] = {0.0f, 30.0f, 30.0f};
    for (unsigned i = 0; i < 3; ++i) {
        const math::Vector3D landed = landingAt(*level->playerShot(i), 0.0f);
        // Only the horizontal miss is measured, since landingAt stops at height 0, where the aim
        // point lies.
        EXPECT_NEAR(math::Vector3D(landed.x - aim.x, 0, landed.z - aim.z).length(), expected[i], 0.5f) << i;
    }
}

TEST_F(CannonTest, TheFireScriptRunsAtTheMuzzle) {
    battle();
    pirates::Cannon& gun = raft->cannon(0)->cannon();
    gun.setTarget(math::Vector3D(0, 0, -200));
    gun.fire(new pirates::Packet(&ammo(u"noisy"), 0));
    // Nothing is noted before the update, because the packet's shot and its fire script only run
    // inside update.
    EXPECT_TRUE(takeNotes().empty());
    gun.update(STEP);
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"fired"}));
}

TEST_F(CannonTest, TheAnimalTakesThePoseOfTheAimAndThePhase) {
    battle();
    pirates::RaftCannon& captain = *raft->cannon(0);
    // The cannon sits at (0, 26, 0) on the raft, which the animal positions below depend on.
    ASSERT_EQ(captain.cannon().worldPosition(), math::Vector3D(0, 26, 0));
    struct Case {
        math::Vector3D aim;
        std::int32_t phase;
        bool frozen;
        const char16_t* skeleton;
    };
    // The switch from behind the cannon to the left or right pose lies between a lateral component
    // of 0.3 and 0.31. The phase-complete and phase-failed poses win over the frozen flag.
    const Case cases[] = {
        {{0, 0, -500}, pirates::Level::PHASE_BATTLE, false, u"hannahBehindCannon"},
        {besideTheOrigin(-0.3f), pirates::Level::PHASE_BATTLE, false, u"hannahBehindCannon"},
        {besideTheOrigin(0.3f), pirates::Level::PHASE_BATTLE, false, u"hannahBehindCannon"},
        {besideTheOrigin(-0.31f), pirates::Level::PHASE_BATTLE, false, u"hannahLeft"},
        {besideTheOrigin(0.31f), pirates::Level::PHASE_BATTLE, false, u"hannahRight"},
        {{0, 0, -500}, pirates::Level::PHASE_BATTLE, true, u"hannahFrozen"},
        {{0, 0, -500}, pirates::Level::PHASE_COMPLETE, true, u"hannahWin"},
        {{0, 0, -500}, pirates::Level::PHASE_FAILED, true, u"hannahLose"},
        {{0, 0, 0}, pirates::Level::PHASE_BATTLE, false, u"hannahBehindCannon"},
    };
    for (const Case& c : cases) {
        level->setPhase(c.phase);
        captain.setFrozen(c.frozen);
        captain.cannon().setTarget(c.aim);
        // placeAnimal picks both the skeleton and the position from the current aim, phase and
        // frozen flag, so it must run after they are set.
        captain.placeAnimal(pirates::Raft::DECK_HEIGHT);
        EXPECT_EQ(captain.animal()->skeletonName(), Symbol(c.skeleton)) << c.aim.x << " " << c.phase;
    }
    // Behind the cannon, away from the aim, on the deck.
    level->setPhase(pirates::Level::PHASE_BATTLE);
    captain.setFrozen(false);
    captain.cannon().setTarget(math::Vector3D(0, 0, -500));
    captain.placeAnimal(pirates::Raft::DECK_HEIGHT);
    // The aim is towards -z, so the animal stands 5 units along +z from the cannon.
    EXPECT_EQ(captain.animal()->position(), math::Vector3D(0, 14, 5));
    // Nothing ahead but the aim: the cannon's own place counts.
    captain.cannon().setTarget(math::Vector3D(0, 0, 0));
    captain.placeAnimal(pirates::Raft::DECK_HEIGHT);
    // An aim directly below the cannon has no horizontal direction, yet the animal lands in the
    // same place as with an aim towards -z.
    EXPECT_EQ(captain.animal()->position(), math::Vector3D(0, 14, 5));

    // A cannon off the centre aiming straight ahead stands its animal behind it too.
    raft->addCannon(Symbol(u"hannah"), math::GridAddress(4, 4));
    pirates::RaftCannon& side = *raft->cannon(1);
    const math::Vector3D at = side.cannon().worldPosition();
    side.cannon().setTarget(math::Vector3D(at.x, 0, -60));
    side.placeAnimal(pirates::Raft::DECK_HEIGHT);
    EXPECT_EQ(side.animal()->skeletonName(), Symbol(u"hannahBehindCannon"));
    EXPECT_NEAR(side.animal()->worldPosition().x, at.x, 1e-4f);
    // Aiming along -z from the cannon's own x puts the animal at that x, 5 units further along z,
    // matching the centred cannon.
    EXPECT_NEAR(side.animal()->worldPosition().z, at.z + 5, 1e-4f);
}

TEST_F(CannonTest, RaftCannonsCoverTheirFourCells) {
    battle();
    const pirates::RaftCannon& captain = *raft->cannon(0);
    const math::GridAddress cells[] = {{5, 5}, {6, 5}, {5, 6}, {6, 6}, {0, 0}};
    // Indices 0–3 give the 2×2 block from (5, 5) to (6, 6). Index 4 is past the four and is
    // expected to give (0, 0).
    for (unsigned k = 0; k < 5; ++k) EXPECT_EQ(captain.cellAddress(k), cells[k]) << k;
    // Scanning the 6×6 square around the block checks that occupies is true for exactly the four
    // cells and false for their neighbours.
    for (std::uint32_t x = 3; x <= 8; ++x)
        for (std::uint32_t y = 3; y <= 8; ++y)
            EXPECT_EQ(captain.occupies(math::GridAddress(x, y)), (x == 5 || x == 6) && (y == 5 || y == 6));
}

TEST_F(CannonTest, ShipCannonsDazeTheirCrew) {
    battle();
    // The ship cannon takes the created pirate as its animal and starts it in the pose behind the
    // cannon.
    pirates::ShipCannon manned(pirates::createAnimal(Symbol(u"pirate")));
    ASSERT_TRUE(manned.hasAnimal());
    EXPECT_EQ(manned.animal()->skeletonName(), Symbol(u"pirateBehindCannon"));
    manned.cannon().setPosition(math::Vector3D(10, 0, 0));
    manned.cannon().setTarget(math::Vector3D(10, 0, 100));
    manned.update(STEP);
    // With the aim along +z, the animal stands one unit the other way, at z = -1, at the cannon's
    // height.
    EXPECT_EQ(manned.animal()->position(), math::Vector3D(10, 0, -1));
    manned.cannon().setTarget(math::Vector3D(10, 7, 0));
    manned.update(STEP);
    EXPECT_EQ(manned.animal()->position(), math::Vector3D(10, 0, -1));   // no direction: towards -z

    manned.setState(pirates::ShipCannon::STATE_HIT);
    manned.update(STEP);
    EXPECT_EQ(manned.animal()->skeletonName(), Symbol(u"pirateHit"));
    // The first update after a state change adds its step to the state's clock.
    EXPECT_FLOAT_EQ(manned.stateTime(), STEP);
    manned.setState(pirates::ShipCannon::STATE_HIT);
    // Setting the state it already has does not restart the clock.
    EXPECT_FLOAT_EQ(manned.stateTime(), STEP);

    // A ship cannon without an animal can still be updated and asked to render its animal, which
    // draws nothing.
    pirates::ShipCannon unmanned(nullptr);
    unmanned.update(STEP);
    video_testing::RecordingCanvas canvas;
    unmanned.renderAnimal(canvas, Symbol::empty());
    EXPECT_TRUE(canvas.log.empty());
}

}  // namespace
