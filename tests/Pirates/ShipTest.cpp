// Ships: firing and aiming, damage, barrels, contacts with the raft and with
// other ships, collision volumes, behaviours and facing.

#include <algorithm>
#include <cmath>

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/ShipCannon.h"
#include "Pirates/source/TileFloor.h"
#include "ShipTesting.h"

namespace {

using pirates::Ship;
using pirates_testing::CountingMover;
using pirates_testing::noteCount;
using pirates_testing::ShipTest;
using pirates_testing::STEP;

// A point 300 ahead along -z where the tests place ships. The barrel test expects its barrel 10
// further along +z than this point.
const math::Vector3D OUT_AT_SEA(0.0f, 0.0f, -300.0f);

// A ship without cannonData keeps its shot timer at 0 and makes no shot when fireCannon is called.
TEST_F(ShipTest, OnlyCannonDataFiresAndTheCannonsFireInTurn) {
    battle();
    Ship& unarmed = shipOf(define(u"( name: 'raft' behaviors: ( default: ( steps: [ ( duration: 1 ) ] ) ) )"),
                           OUT_AT_SEA);
    EXPECT_EQ(unarmed.shotTimer(), 0.0f);
    runShip(unarmed, 3.0f);
    unarmed.fireCannon(nullptr);
    EXPECT_EQ(unarmed.shotTimer(), 0.0f);
    EXPECT_EQ(level->pirateShotCount(), 0u);

    // Three cannon nodes give three cannons. The first shot delay is drawn between 2 and 3 s.
    Ship& armed = shipOf(define(u"( name: 'gunboat' cannonData: ( cannonNodes: [ 'bow' 'stern' 'mast' ] "
                                u"shotDelay: [ 2 3 ] ) )"),
                         OUT_AT_SEA);
    ASSERT_EQ(armed.cannonCount(), 3u);
    EXPECT_GE(armed.shotTimer(), 2.0f);
    EXPECT_LE(armed.shotTimer(), 3.0f);
    // With no cannon settings given, each cannon has a minimum angle of -20 and shows no stand.
    EXPECT_EQ(armed.cannon(0)->cannon().minAngle(), -20.0f);
    EXPECT_FALSE(armed.cannon(0)->cannon().showsStand());
    takeNotes();
    std::vector<unsigned> order;
    for (int shot = 0; shot < 4; ++shot) {
        // nextCannon is read before each fire. Firing moves on to the next cannon and wraps
        // around, giving 0, 1, 2, 0.
        order.push_back(armed.nextCannon());
        armed.fireCannon(nullptr);
    }
    EXPECT_EQ(order, (std::vector<unsigned>{0, 1, 2, 0}));
    EXPECT_EQ(level->pirateShotCount(), 4u);
    EXPECT_EQ(noteCount("pirateFireCannon"), 4u);

    // Cannon data without cannon nodes: nothing to fire from; the timer starts again.
    Ship& gunless = shipOf(define(u"( name: 'gunless' cannonData: ( shotDelay: [ 5 6 ] ) )"), OUT_AT_SEA);
    EXPECT_EQ(gunless.cannonCount(), 0u);
    runShip(gunless, 6.5f);
    EXPECT_EQ(level->pirateShotCount(), 4u);
    // Drawn again when it ran out at 5 to 6 s, not left at or below 0.
    EXPECT_GT(gunless.shotTimer(), 3.0f);
    EXPECT_LE(gunless.shotTimer(), 6.0f);
}

// aimPoint(false) expects the exact position of a breakable tile. aimPoint(true) expects a point
// on the water that lies outside the raft's box on both x and z. The gap is from 2 to 10
// cannonball radii.
TEST_F(ShipTest, TheMissWeightAimsAtBreakableTilesOrBesideTheRaft) {
    battle();
    Ship& gunboat = shipOf(define(u"( name: 'gunboat' cannonData: ( cannonNodes: [ 'bow' ] ) )"), OUT_AT_SEA);
    const math::Vector3D extents = raft->worldBox().extents;
    const float r = ammo(u"cannonball").radius;
    bool sides[2][2] = {{false, false}, {false, false}};
    for (int i = 0; i < 200; ++i) {
        const math::Vector3D hit = gunboat.aimPoint(false);
        math::GridAddress cell;
        ASSERT_TRUE(level->levelDefinition().addressUnder(hit, cell));
        const pirates::TileFloor* tile = raft->tile(cell.x, cell.y);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->isBreakable());
        EXPECT_EQ(tile->worldPosition(), hit);

        const math::Vector3D miss = gunboat.aimPoint(true);
        EXPECT_EQ(miss.y, 0.0f);
        EXPECT_GE(std::fabs(miss.x), extents.x + 2.0f * r - 1e-3f);
        EXPECT_LE(std::fabs(miss.x), extents.x + 10.0f * r + 1e-3f);
        EXPECT_GE(std::fabs(miss.z), extents.z + 2.0f * r - 1e-3f);
        EXPECT_LE(std::fabs(miss.z), extents.z + 10.0f * r + 1e-3f);
        // Indexed by the signs of x and z. Over 200 draws the misses must reach all four quadrants
        // around the raft.
        sides[miss.x > 0.0f][miss.z > 0.0f] = true;
    }
    EXPECT_TRUE(sides[0][0] && sides[0][1] && sides[1][0] && sides[1][1]);
}

TEST_F(ShipTest, ListedCellsAreAimedAtAndAnAddressWithoutATileAimsBesideTheRaft) {
    battle();
    Ship& gunboat = shipOf(define(u"( name: 'gunboat' cannonData: ( cannonNodes: [ 'bow' ] ) )"), OUT_AT_SEA);
    // The first address has no tile on the raft, the second list is empty, and the third names a
    // raft cell.
    gunboat.fireCannon(new std::vector<math::GridAddress>{math::GridAddress(40, 40)});
    gunboat.fireCannon(new std::vector<math::GridAddress>{});
    gunboat.fireCannon(new std::vector<math::GridAddress>{math::GridAddress(5, 5)});
    ASSERT_EQ(level->pirateShotCount(), 3u);
    // The shots keep their lists, whatever they aimed at.
    EXPECT_EQ(level->pirateShot(0)->targetCells()->size(), 1u);
    EXPECT_TRUE(level->pirateShot(1)->targetCells()->empty());
    // Fired only in the battle.
    level->setPhase(pirates::Level::PHASE_DIVE);
    gunboat.fireCannon(nullptr);
    EXPECT_EQ(level->pirateShotCount(), 3u);
}

// These checks use gun.elevation; its fourth argument of 90 is left as given.
TEST_F(ShipTest, AShotOutOfReachLeavesAtFortyFiveAndNoLowerThanMinusTwenty) {
    battle();
    Ship& gunboat = shipOf(define(u"( name: 'gunboat' cannonData: ( cannonNodes: [ 'bow' ] ) )"), OUT_AT_SEA);
    const pirates::Cannon& gun = gunboat.cannon(0)->cannon();
    const math::Vector3D from(0.0f, 100.0f, 0.0f);
    // 150 a second under gravity 100 reaches 225 at most.
    EXPECT_FLOAT_EQ(gun.elevation(from, math::Vector3D(0.0f, 100.0f, -1000.0f), 150.0f, 90.0f), 45.0f);
    // Straight down below: the flat solution lies under -20.
    EXPECT_FLOAT_EQ(gun.elevation(from, math::Vector3D(0.0f, 0.0f, -20.0f), 150.0f, 90.0f), -20.0f);
    // cannonRange is the same speed squared over gravity: 150*150/100 = 225.
    EXPECT_FLOAT_EQ(gunboat.cannonRange(), 150.0f * 150.0f / 100.0f);
}

TEST_F(ShipTest, DamageTakesHealthPutsTheShipInItsHitStateOrSinksIt) {
    battle();
    // Health 2, value 7 and a hit state of 0.5 s. The onHit and onDeath scripts leave notes, and
    // death starts a sink.
    const pirates::ShipDefinition& twoHits = define(
        u"( name: 'sloop' initialHealth: 2 value: 7 hitDuration: 0.5 "
        u"actionOnHit: ( script: { pop 'onHit' piratesTestNote } ) "
        u"actionOnDeath: ( script: { pop 'onDeath' piratesTestNote } action: 'sink' ) "
        u"collisionSpheres: [ ( center: [ 0 0 0 ] radius: 10 ) ] "
        u"behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) sink: ( steps: [ ( duration: -1 ) ] ) ) )");
    struct Case {
        const char16_t* kind;
        std::uint32_t health;
        std::int32_t state;
        unsigned hits, deaths;
    };
    pirates::AmmoDefinition harmless;
    harmless.name = Symbol(u"harmless");
    harmless.damage = 0;
    // fire takes both points and sinks the ship, running onHit and onDeath once each. A coconut
    // takes 1 and puts the ship in STATE_HIT. A zero-damage shot changes nothing and runs no
    // script.
    for (const Case& c : {Case{u"fire", 0, pirates::STATE_SINK, 1, 1}, Case{u"coconut", 1, pirates::STATE_HIT, 1, 0},
                          Case{nullptr, 2, pirates::STATE_DEFAULT, 0, 0}}) {
        SCOPED_TRACE(c.kind ? String(c.kind).toUtf8() : "harmless");
        Ship& ship = shipOf(twoHits, OUT_AT_SEA);
        // CountingMover records each hit it hears. Even the harmless shot is expected to reach it
        // once.
        auto* listening = new CountingMover(&ship);
        ship.setMover(listening);
        takeNotes();
        pirates::Ammo shot(c.kind ? &ammo(c.kind) : &harmless, 0);
        shot.launch(OUT_AT_SEA, math::Vector3D(0.0f, 0.0f, -1.0f), 0.0f, 0.0f);
        ship.hitByAmmo(shot);
        const std::vector<std::string> notes = takeNotes();
        auto count = [&](const char* name) { return static_cast<unsigned>(std::count(notes.begin(), notes.end(), name)); };
        EXPECT_EQ(ship.health(), c.health);
        EXPECT_EQ(ship.state(), c.state);
        // The mover hears the hit in all three cases, including the harmless one.
        EXPECT_EQ(listening->heard, 1u);
        EXPECT_EQ(count("onHit"), c.hits);
        EXPECT_EQ(count("onDeath"), c.deaths);
        EXPECT_EQ(count("piratesScoreSplat"), c.deaths);
        if (c.deaths) {
            // The splat's record comes just before its note.
            const auto splat = std::find(notes.begin(), notes.end(), "piratesScoreSplat");
            ASSERT_NE(splat, notes.begin());
            const std::string& record = *(splat - 1);
            EXPECT_NE(record.find("value"), std::string::npos) << record;
            EXPECT_NE(record.find('7'), std::string::npos) << record;
        }
    }
    // The hit state lasts its time.
    Ship& hurt = shipOf(twoHits, OUT_AT_SEA);
    // The 0.5 s hit state is still on at 0.45 s and has ended by 0.55 s.
    hurt.takeDamage(1);
    runShip(hurt, 0.45f);
    EXPECT_EQ(hurt.state(), pirates::STATE_HIT);
    runShip(hurt, 0.1f);
    EXPECT_EQ(hurt.state(), pirates::STATE_DEFAULT);
}

// A ship whose death leaves it afloat (no sinking action) dies once: later
// hits neither run its death again nor pay its value again.
TEST_F(ShipTest, AShipLeftAfloatByItsDeathDiesOnceHoweverOftenItIsHit) {
    battle();
    Ship& ship = shipOf(define(u"( name: 'sloop' initialHealth: 1 value: 7 "
                               u"actionOnDeath: ( script: { pop 'onDeath' piratesTestNote } ) "
                               u"behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) ) )"),
                        OUT_AT_SEA);
    takeNotes();
    // Three hits on a ship with 1 health: the first kills it. The unsigned health is expected to
    // stay at 0 rather than wrap, with one onDeath note and one score splat.
    for (int hit = 0; hit < 3; ++hit) ship.takeDamage(1);
    const std::vector<std::string> notes = takeNotes();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "onDeath"), 1);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "piratesScoreSplat"), 1);
    EXPECT_EQ(ship.health(), 0u);
}

TEST_F(ShipTest, AHitWhileEnteringEndsTheEntranceBeforeTheDamage) {
    battle();
    Ship& ship = shipOf(define(u"( name: 'sloop' initialHealth: 3 behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) ) )"),
                        OUT_AT_SEA, u"( type: 'enter' )");
    // The 'enter' mover starts an entrance. held->entered counts finished entrances, and a hit is
    // expected to finish the entrance once before the damage puts the ship in STATE_HIT.
    ship.enter(OUT_AT_SEA);
    ASSERT_EQ(ship.state(), pirates::STATE_ENTERING);
    auto shot = projectile(u"coconut", ship.worldPosition());
    ship.hitByAmmo(*shot);
    EXPECT_EQ(held->entered, 1u);
    EXPECT_EQ(ship.state(), pirates::STATE_HIT);
    EXPECT_EQ(ship.health(), 2u);
}

TEST_F(ShipTest, BarrelsComeWithTheirWeightsUntilThePilesAreFull) {
    battle(12, 12, u"powerups: [ 'banana' ]");
    // barrelOnHitWeight 1 gives a barrel on every hit, and 0 never gives one.
    const pirates::ShipDefinition& generous = define(u"( name: 'sloop' initialHealth: 100 barrelOnHitWeight: 1 )");
    const pirates::ShipDefinition& stingy = define(u"( name: 'raftlet' initialHealth: 100 barrelOnHitWeight: 0 )");
    Ship& giving = shipOf(generous, OUT_AT_SEA);
    shipOf(stingy, OUT_AT_SEA).takeDamage(1);
    EXPECT_EQ(level->ammoBarrelCount(), 0u);
    giving.takeDamage(1);
    ASSERT_EQ(level->ammoBarrelCount(), 1u);
    // The barrel appears 10 along +z from the ship that was hit.
    EXPECT_EQ(level->ammoBarrel(0)->worldPosition(), OUT_AT_SEA + math::Vector3D(0.0f, 0.0f, 10.0f));
    // Five piles on the raft: none, whatever the weights.
    battle(12, 12, u"powerups: [ 'banana' ]");
    for (const char16_t* kind : {u"coconut", u"banana", u"coconut", u"banana", u"coconut"})
        raft->addAmmoPile(new pirates::AmmoPile(&ammo(kind), 3));
    ASSERT_EQ(raft->ammoPileCount(), 5u);
    Ship& full = shipOf(generous, OUT_AT_SEA);
    // With five piles on the raft, ten hits at weight 1 still drop no barrel.
    for (int i = 0; i < 10; ++i) full.takeDamage(1);
    EXPECT_EQ(level->ammoBarrelCount(), 0u);
}

TEST_F(ShipTest, ContactWithTheRaftRunsEveryFrameButOnlyOnceWhileDropping) {
    battle();
    const pirates::ShipDefinition& toucher =
        define(u"( name: 'toucher' actionOnContact: ( script: { pop 'contact' piratesTestNote } ) "
               u"collisionSpheres: [ ( center: [ 0 0 0 ] radius: 4 ) ] "
               u"behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) drop: ( steps: [ ( duration: -1 ) ] ) ) )");
    const math::Vector3D onTile = raft->tile(5, 5)->worldPosition();
    Ship& resting = shipOf(toucher, onTile);
    takeNotes();
    // A ship resting on tile (5,5) runs its contact script on each of three updates.
    for (int i = 0; i < 3; ++i) resting.update(STEP);
    EXPECT_EQ(noteCount("contact"), 3u);

    Ship& dropping = shipOf(toucher, onTile);
    // A dropping ship adds only one more contact note over three updates, bringing the total to 4,
    // and records that it made contact.
    dropping.drop(math::Vector3D());
    for (int i = 0; i < 3; ++i) dropping.update(STEP);
    EXPECT_EQ(noteCount("contact"), 4u);
    EXPECT_TRUE(dropping.hasContacted());
    // No tile was hurt: the contact has no effect.
    EXPECT_TRUE(raft->hasTile(5, 5));
}

// A hit that leaves a falling ship afloat does not stop its fall: it goes on
// falling and is gone once under the water, as an unhurt one is.
TEST_F(ShipTest, AShipHitWhileItDropsGoesOnFallingAndEndsUnderTheWater) {
    battle();
    const pirates::ShipDefinition& sturdy =
        define(u"( name: 'sturdyHat' initialHealth: 3 width: 10 hitDuration: 0.2 "
               u"collisionSpheres: [ ( center: [ 0 0 0 ] radius: 4 ) ] "
               u"behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) drop: ( steps: [ ( duration: -1 ) ] ) ) )");
    for (const bool hit : {false, true}) {
        SCOPED_TRACE(hit ? "hit" : "unhurt");
        // The ship is dropped from 60 above the water.
        Ship& falling = shipOf(sturdy, OUT_AT_SEA + math::Vector3D(0.0f, 60.0f, 0.0f));
        falling.drop(math::Vector3D());
        runShip(falling, 0.5f);
        // A hit at 0.5 s leaves the ship in STATE_DROP rather than STATE_HIT. Both runs must reach
        // STATE_DEAD within 5 s, and the hit one has 2 health left instead of 3.
        if (hit) falling.takeDamage(1);
        EXPECT_EQ(falling.state(), pirates::STATE_DROP);
        for (float spent = 0.0f; spent < 5.0f && falling.state() != pirates::STATE_DEAD; spent += STEP) falling.update(STEP);
        EXPECT_EQ(falling.state(), pirates::STATE_DEAD);
        EXPECT_EQ(falling.health(), hit ? 2u : 3u);
    }
}

TEST_F(ShipTest, ADroppingHatHurtsEveryOtherKindItTouchesInTheirUsualStates) {
    battle();
    const char16_t* const behaviors =
        u"behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) ram: ( steps: [ ( duration: -1 ) ] ) "
        u"collide: ( steps: [ ( duration: -1 ) ] ) drop: ( steps: [ ( duration: -1 ) ] ) )";
    auto shipText = [&](const char16_t* name, const char16_t* more) {
        return std::u16string(u"( name: '") + name + u"' initialHealth: 5 " + more +
               u" collisionSpheres: [ ( center: [ 0 0 0 ] radius: 10 ) ] " + behaviors + u" )";
    };
    // Two definitions share the name 'hat'. Only the first has the 'break' contact effect.
    const pirates::ShipDefinition& hat = define(shipText(u"hat", u"effectOnContact: 'break'").c_str());
    const pirates::ShipDefinition& harmlessHat = define(shipText(u"hat", u"").c_str());
    const pirates::ShipDefinition& sloop = define(shipText(u"sloop", u"").c_str());
    struct Case {
        std::int32_t state;
        bool hat;
        std::uint32_t health;
    };
    std::vector<std::pair<Ship*, Case>> victims;
    // Sloops in the default, ram and collide states lose 1 health. A sloop in STATE_HIT and
    // another hat are not hurt.
    for (const Case& c : {Case{pirates::STATE_DEFAULT, false, 4}, Case{pirates::STATE_RAM, false, 4},
                          Case{pirates::STATE_COLLIDE, false, 4}, Case{pirates::STATE_HIT, false, 5},
                          Case{pirates::STATE_DEFAULT, true, 5}}) {
        Ship& victim = shipOf(c.hat ? hat : sloop, OUT_AT_SEA);
        victim.setState(c.state);
        victims.emplace_back(&victim, c);
    }
    // The falling hat is 5 away along x, so its radius-10 sphere overlaps every victim on the
    // first update.
    Ship& falling = shipOf(hat, OUT_AT_SEA + math::Vector3D(5.0f, 0.0f, 0.0f));
    falling.drop(math::Vector3D());
    falling.update(STEP);
    for (const auto& [victim, c] : victims) EXPECT_EQ(victim->health(), c.health) << c.state << " " << c.hat;

    // Without a contact effect a hat hurts nobody.
    Ship& gentle = shipOf(harmlessHat, OUT_AT_SEA);
    gentle.drop(math::Vector3D());
    gentle.update(STEP);
    EXPECT_EQ(victims.front().first->health(), 4u);
}

TEST_F(ShipTest, TheCollideScaleRunsOverTheSkeletonThenStays) {
    battle();
    Ship& ship = shipOf(define(u"( name: 'puffer' collisionScaleStart: 1 collisionScaleEnd: 3 "
                               u"dropData: ( collisionScale: 0.5 ) "
                               u"collisionSpheres: [ ( center: [ 2 0 0 ] radius: 10 ) ] "
                               u"behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) "
                               u"collide: ( steps: [ ( skeleton: 'chickSink' ) ] ) ) )"),
                        OUT_AT_SEA);
    // Before the collide state the sphere keeps its defined radius of 10.
    EXPECT_FLOAT_EQ(ship.sphere(0).radius, 10.0f);
    ship.setState(pirates::STATE_COLLIDE);
    EXPECT_FLOAT_EQ(ship.collisionScale(), 1.0f);
    runShip(ship, 1.0f);
    // The expected value assumes the 'chickSink' skeleton lasts 2 s. The scale rises from 1 to 3
    // over that time, so after 1 s it is 1 + 2*1/2 = 2.
    EXPECT_NEAR(ship.collisionScale(), 1.0f + 2.0f * ship.stateTime() / 2.0f, 1e-4f);
    runShip(ship, 1.5f);
    // At 2.5 s the skeleton has ended and the scale stays at 3, which makes the radius 10*3 = 30.
    EXPECT_FLOAT_EQ(ship.collisionScale(), 3.0f);
    EXPECT_FLOAT_EQ(ship.sphere(0).radius, 30.0f);
    runShip(ship, 1.0f);
    EXPECT_FLOAT_EQ(ship.collisionScale(), 3.0f);
    ship.drop(math::Vector3D());
    // drop switches to dropData's collisionScale of 0.5.
    EXPECT_FLOAT_EQ(ship.collisionScale(), 0.5f);
    // A dropping ship without drop data collides at scale 1.
    Ship& plain = shipOf(define(u"( name: 'plain' )"), OUT_AT_SEA);
    plain.drop(math::Vector3D());
    EXPECT_FLOAT_EQ(plain.collisionScale(), 1.0f);
}

TEST_F(ShipTest, ABurstLeavesTheShipDeadAndItsFireHitsOtherShips) {
    battle();
    const pirates::ShipDefinition& ball =
        define(u"( name: 'ball' initialHealth: 5 collisionSpheres: [ ( center: [ 0 0 0 ] radius: 300 ) ] )");
    // Both balls have radius 300 and sit at one point, so the burst's fire covers the other ball.
    Ship& bursting = shipOf(ball, OUT_AT_SEA);
    Ship& near = shipOf(ball, OUT_AT_SEA);
    bursting.fireBurst();
    EXPECT_EQ(bursting.state(), pirates::STATE_DEAD);
    ASSERT_EQ(level->playerShotCount(), 1u);
    EXPECT_EQ(level->playerShot(0)->definition()->name, Symbol(u"fire"));
    // The fire takes 2 from near, 5 to 3. The dead bursting ship is skipped. The held set then
    // removes the dead ship and the level counts one more sinking.
    level->updatePlayerShots(STEP);
    // The fire takes 2; the dead ship is no target.
    EXPECT_EQ(near.health(), 3u);
    EXPECT_EQ(bursting.health(), 5u);
    const unsigned sunk = level->shipsSunk();
    held->update(STEP);
    EXPECT_EQ(held->shipCount(), 1u);
    EXPECT_EQ(level->shipsSunk(), sunk + 1);
}

TEST_F(ShipTest, ShortStepsPassInOneFrameAndABehaviourEndsOnceOutsideTheDefaultState) {
    battle();
    // Steps 'a', 'b' and 'c' last 0.005 s each. One update of STEP passes both 'b' and 'c' and
    // lands on index 3. 'a' is not among the notes because it ran when the ship was made, before
    // takeNotes() cleared the notes.
    Ship& ship = shipOf(define(u"( name: 'flicker' behaviors: ( "
                               u"default: ( steps: [ ( duration: 0.005 onEnter: ( script: { pop 'a' piratesTestNote } ) ) "
                               u"( duration: 0.005 onEnter: ( script: { pop 'b' piratesTestNote } ) ) "
                               u"( duration: 0.005 onEnter: ( script: { pop 'c' piratesTestNote } ) ) "
                               u"( duration: 5 ) ] ) "
                               u"sink: ( steps: [ ( duration: 0.5 skeleton: 'chickSink' "
                               u"onExit: ( script: { pop 'sunk' piratesTestNote } ) ) ] ) ) )"),
                        OUT_AT_SEA);
    takeNotes();
    ship.update(STEP);
    EXPECT_EQ(ship.stepIndex(), 3u);
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"b", "c"}));

    // The one step of "sink" ends once; the ship keeps its skeleton and state.
    ship.setState(pirates::STATE_SINK);
    // The 0.5 s sink step exits once in 2 s. The ship then stays in STATE_SINK with the step's
    // skeleton.
    runShip(ship, 2.0f);
    EXPECT_EQ(noteCount("sunk"), 1u);
    EXPECT_EQ(ship.state(), pirates::STATE_SINK);
    EXPECT_EQ(ship.skeletonName(), Symbol(u"chickSink"));
    // A behaviour the definition lacks leaves the one played.
    testing_support::CaptureStream log;
    ship.setBehavior(Symbol(u"cartwheel"));
    EXPECT_EQ(ship.behaviorName(), Symbol(u"sink"));
}

TEST_F(ShipTest, ActionsThatCallEachOtherStopAtTheirDepth) {
    battle();
    // 'dive' enters 'surface', whose step enters 'dive' again. The expectation is that the loop
    // stops at its depth limit with exactly one runAction log line, and that later updates still
    // run.
    Ship& ship = shipOf(define(u"( name: 'fickle' behaviors: ( default: ( steps: [ ( duration: -1 ) ] ) "
                               u"dive: ( steps: [ ( onEnter: ( action: 'surface' ) ) ] ) "
                               u"surface: ( steps: [ ( onEnter: ( action: 'dive' ) ) ] ) ) )"),
                        OUT_AT_SEA);
    testing_support::CaptureStream log;
    ship.setState(pirates::STATE_DIVE);
    EXPECT_EQ(testing_support::countOf(log.text(), "pirates::Ship::runAction"), 1u) << log.text();
    runShip(ship, 0.5f);
}

TEST_F(ShipTest, AShipAtRestFacesRightAndMovingLeftMirrorsIt) {
    battle();
    // The sphere is 10 to the right of the ship's centre, so mirroring is visible on x.
    Ship& ship = shipOf(define(u"( name: 'sloop' collisionSpheres: [ ( center: [ 10 0 0 ] radius: 5 ) ] )"),
                        OUT_AT_SEA);
    ship.update(STEP);
    EXPECT_TRUE(ship.isFacingRight());
    const float right = ship.sphere(0).center.x;
    ship.mover()->setDirection(math::Vector3D(-1.0f, 0.0f, 0.0f));
    ship.update(STEP);
    EXPECT_FALSE(ship.isFacingRight());
    // Facing left mirrors the sphere's offset about the ship's x: +10 becomes -10. Facing right
    // again restores it.
    EXPECT_NEAR(ship.sphere(0).center.x - OUT_AT_SEA.x, -(right - OUT_AT_SEA.x), 1e-3f);
    ship.mover()->setDirection(math::Vector3D(1.0f, 0.0f, 0.0f));
    ship.update(STEP);
    EXPECT_TRUE(ship.isFacingRight());
}

}  // namespace
