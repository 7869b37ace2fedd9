/*
 * Checks the raft in the battle phase on the BattleTest fixture: the default raft and its blocks,
 * when a raft is valid, the grid's limits, damage that splits the raft into wreckage, shaking and
 * rocking, frozen cannons, firing from ammunition piles, aiming and hit tests. Each test first
 * calls battle(), optionally with a grid size and extra level text, and then works on the
 * fixture's `level` and `raft` or on rafts of its own. Rafts made in a test still report their
 * wreckage to the fixture's level, so level counts such as wreckageCount add up across one test.
 * Notes from the data's procedures, such as "blockBreak", are counted with noteCount.
 */
#include <cmath>
#include <memory>

#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/Animal.h"
#include "Pirates/source/Block.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/RaftWreckage.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesBattleTesting.h"
#include "math/Noise.h"

namespace {

using pirates_testing::BattleTest;
using pirates_testing::STEP;

// ---- the default raft ------------------------------------------------------------------------------

TEST_F(BattleTest, TheDefaultRaftStandsAroundTheCentreWithTheCaptainOnIt) {
    battle();
    // 6 by 6 around the centre (6, 6): columns and rows 3 to 8.
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y)
            EXPECT_EQ(raft->hasTile(x, y), x >= 3 && x <= 8 && y >= 3 && y <= 8) << x << "," << y;
    // The default raft carries only the captain's cannon, controlled by "hannah" and set on the
    // centre address (6, 6).
    ASSERT_EQ(raft->cannonCount(), 1u);
    const pirates::RaftCannon& captain = *raft->cannon(0);
    EXPECT_EQ(captain.controllerName(), Symbol(u"hannah"));
    EXPECT_EQ(captain.address(), math::GridAddress(6, 6));
    EXPECT_FLOAT_EQ(captain.cannon().worldPosition().y, 26.0f);
    EXPECT_FLOAT_EQ(captain.cannon().minAngle(), -20.0f);
    EXPECT_EQ(captain.cannon().parent(), raft);
    for (std::uint32_t x = 3; x <= 8; ++x)
        for (std::uint32_t y = 3; y <= 8; ++y) {
            // The captain's cannon at (6, 6) stands on the four tiles of columns and rows 5 and 6;
            // those are the unbreakable anchors, and every other tile of the 6 by 6 raft can
            // break.
            const bool centre = (x == 5 || x == 6) && (y == 5 || y == 6);
            EXPECT_EQ(raft->tile(x, y)->isBreakable(), !centre) << x << "," << y;
            EXPECT_EQ(raft->tile(x, y)->isAnchor(), centre) << x << "," << y;
        }

    // Eight blocks on the squares with odd offsets, none on the captain's.
    ASSERT_EQ(raft->blockCount(), 8u);
    // The 6 by 6 raft from 3 to 8 holds nine 2 by 2 squares whose corners lie on odd addresses,
    // (3,3), (3,5) … (7,7); leaving out (5,5), where the captain stands, gives the eight blocks.
    for (unsigned i = 0; i < raft->blockCount(); ++i) {
        const pirates::Block& block = *raft->block(i);
        EXPECT_EQ(block.minAddress().x % 2, 1u);
        EXPECT_EQ(block.minAddress().y % 2, 1u);
        EXPECT_EQ(block.maxAddress(), math::GridAddress(block.minAddress().x + 1, block.minAddress().y + 1));
        EXPECT_FALSE(block.contains(math::GridAddress(5, 5)));
        EXPECT_FLOAT_EQ(block.worldPosition().y, 0.0f);
    }
    // With eight blocks the float target is 0.52; losing three blocks brings it down to -5.45, a
    // drop of 5.97.
    EXPECT_NEAR(raft->floatTarget(), 0.52f, 1e-5f);
    EXPECT_TRUE(raft->isValid());
    EXPECT_EQ(raft->worldPosition(), math::Vector3D(0, 0, 0));

    // Three blocks lose a tile: five left.
    for (const math::GridAddress at : {math::GridAddress(3, 3), math::GridAddress(4, 6), math::GridAddress(8, 8)})
        delete raft->removeTile(at.x, at.y);
    // (3,3), (4,6) and (8,8) lie in the blocks cornered at (3,3), (3,5) and (7,7), so each removal
    // breaks a different block and each leaves one "blockBreak" note.
    EXPECT_EQ(raft->blockCount(), 5u);
    EXPECT_EQ(pirates_testing::noteCount("blockBreak"), 3u);
    EXPECT_NEAR(raft->floatTarget(), -5.45f, 1e-5f);
}

// Each case builds a fresh raft of its own: tiles over columns and rows 3 to 8 or none, plus one
// cannon; only the captain "hannah" at (6, 6) on tiles is valid.
TEST_F(BattleTest, AValidRaftHasABlockAndTheCaptainAtTheCentre) {
    battle();
    struct Case {
        const char16_t* controller;
        math::GridAddress at;
        bool tiles;
        bool valid;
    };
    const Case cases[] = {
        {u"hannah", {6, 6}, true, true},
        {u"hannah", {6, 6}, false, false},   // no block
        {u"monkey", {6, 6}, true, false},    // no captain
        {u"hannah", {4, 4}, true, false},    // the captain off the centre
    };
    for (const Case& c : cases) {
        pirates::Raft own;
        if (c.tiles)
            for (std::uint32_t x = 3; x <= 8; ++x)
                for (std::uint32_t y = 3; y <= 8; ++y) own.addTile(math::GridAddress(x, y));
        own.addCannon(Symbol(c.controller), c.at);
        EXPECT_EQ(own.isValid(), c.valid) << String(c.controller).toUtf8() << " " << c.at.x;
    }
}

TEST_F(BattleTest, TheDefaultRaftIsCutToTheGrid) {
    testing_support::CaptureStream log;
    // A requested width of 1000000 is cut to the grid's 12 columns, and the 3 rows are centred on
    // the captain's row; this is logged as plain text, with no warning.
    battle(12, 12, u"initialRaftSize: [ 1000000 3 ]");
    unsigned tiles = 0;
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y) tiles += raft->hasTile(x, y) ? 1 : 0;
    EXPECT_EQ(tiles, 12u * 3u);   // rows 5 to 7, the captain's square among them
    const std::string cut = log.text();
    EXPECT_NE(cut.find("the raft of 1000000 by 3 is larger than the grid of 12 by 12"), std::string::npos);
    EXPECT_EQ(cut.find("WARNING"), std::string::npos);

    // A grid of one row has no room for the captain.
    testing_support::CaptureStream narrow;
    // On a 5 by 1 grid the raft gets no cannon at all, and the reason is logged without a warning.
    battle(5, 1);
    EXPECT_EQ(raft->cannonCount(), 0u);
    const std::string row = narrow.text();
    EXPECT_NE(row.find("a grid of 5 by 1 has no room for the captain's cannon"), std::string::npos);
    EXPECT_EQ(row.find("WARNING"), std::string::npos);
}

TEST_F(BattleTest, CannonsAndTilesStayInsideTheGrid) {
    battle(6, 6);
    struct Case {
        math::GridAddress at;
        bool added;
    };
    // A cannon at (x, y) stands on columns x-1 to x and rows y-1 to y. So on a 6 by 6 grid an
    // address with a 0 has no room above or to the left, and a 6 is off the grid; (5,5) fits on
    // columns and rows 4 to 5.
    const Case cases[] = {{{0, 3}, false}, {{3, 0}, false}, {{6, 3}, false}, {{3, 6}, false}, {{5, 5}, true}};
    for (const Case& c : cases) {
        testing_support::CaptureStream log;
        const unsigned before = raft->cannonCount();
        raft->addCannon(Symbol(u"monkey"), c.at);
        EXPECT_EQ(raft->cannonCount() - before, c.added ? 1u : 0u) << c.at.x << "," << c.at.y;
        // Only a refused cannon is logged, under the function's name, and the raft's cannon count
        // stays as it was.
        EXPECT_EQ(log.text().find("pirates::Raft::addCannon") != std::string::npos, !c.added) << c.at.x << "," << c.at.y;
    }
    // The monkey's cannon's footing: strong tiles, anchors only for the first cannon.
    EXPECT_FALSE(raft->tile(4, 4)->isBreakable());
    // The monkey's tile (5,5) is not an anchor, even though the captain's anchors at (5..6, 5..6)
    // also cover it in a larger raft.
    EXPECT_FALSE(raft->tile(5, 5)->isAnchor());
    EXPECT_EQ(raft->cannon(1)->controllerName(), Symbol(u"monkey"));

    testing_support::CaptureStream log;
    // Columns and rows run from 0 to 5 on this grid, so column 6 is refused with a log line.
    raft->addTile(math::GridAddress(6, 0));
    EXPECT_NE(log.text().find("Tile address 6,0 lies outside the raft's grid of 6 by 6"), std::string::npos);
    // A tile laid over another replaces it.
    pirates::TileFloor* old = raft->tile(1, 1);
    raft->addTile(math::GridAddress(1, 1));
    EXPECT_NE(raft->tile(1, 1), nullptr);
    EXPECT_NE(raft->tile(1, 1), old);
}

TEST_F(BattleTest, AnUnknownControllerLeavesTheCannonUnmannedUnderItsName) {
    battle();
    testing_support::CaptureStream log;
    // An unknown controller is logged by the animal factory, but the cannon is still added at
    // (4,4) as the raft's second.
    raft->addCannon(Symbol(u"parrot"), math::GridAddress(4, 4));
    EXPECT_NE(log.text().find("pirates::createAnimal: no animal 'parrot' is defined"), std::string::npos);
    ASSERT_EQ(raft->cannonCount(), 2u);
    pirates::RaftCannon& unmanned = *raft->cannon(1);
    EXPECT_EQ(unmanned.animal(), nullptr);
    EXPECT_EQ(unmanned.controllerName(), Symbol(u"parrot"));
    level->setPhase(pirates::Level::PHASE_BATTLE);
    raft->update(STEP);
    video_testing::RecordingCanvas canvas;
    // The unmanned cannon still updates and renders with no animal; this part passes as long as
    // these calls return.
    unmanned.render3D(canvas, Symbol::empty());
}

// ---- damage ------------------------------------------------------------------------------------------

TEST_F(BattleTest, APartCutOffFromTheAnchorsBreaksOffAsOneWreckage) {
    battle();
    pirates::Raft own;
    own.addCannon(Symbol(u"hannah"), math::GridAddress(6, 6));   // anchors on (5..6, 5..6)
    for (std::uint32_t x = 7; x <= 8; ++x)
        for (std::uint32_t y = 5; y <= 6; ++y) own.addTile(math::GridAddress(x, y));
    own.addTile(math::GridAddress(4, 5));   // the bridge
    for (std::uint32_t x = 1; x <= 3; ++x)
        for (std::uint32_t y = 4; y <= 8; ++y) own.addTile(math::GridAddress(x, y));
    own.addCannon(Symbol(u"monkey"), math::GridAddress(2, 8));
    own.reset();
    ASSERT_EQ(own.blockCount(), 2u);   // (1, 5) on the far side, (7, 5) beside the captain
    ASSERT_EQ(own.cannonCount(), 2u);

    // The bridge at (4,5) was the only link between the captain's part and the left part. Removing
    // it and calling tilesChanged cuts off columns 1 to 3, rows 4 to 8: 15 tiles, along with the
    // block at (1,5) and the monkey's cannon.
    delete own.removeTile(4, 5);
    own.tilesChanged();
    // The cut-off part goes into the level as a single wreckage moving upward at 10 or more.
    ASSERT_EQ(level->wreckageCount(), 1u);
    EXPECT_EQ(level->wreckage(0)->tileCount(), 15u);
    EXPECT_GE(level->wreckage(0)->velocity().y, 10.0f);
    for (std::uint32_t x = 1; x <= 4; ++x)
        for (std::uint32_t y = 0; y < 12; ++y) EXPECT_FALSE(own.hasTile(x, y)) << x << "," << y;
    EXPECT_TRUE(own.hasTile(7, 5));
    ASSERT_EQ(own.blockCount(), 1u);
    EXPECT_EQ(own.block(0)->minAddress(), math::GridAddress(7, 5));
    EXPECT_EQ(pirates_testing::noteCount("blockBreak"), 1u);
    ASSERT_EQ(own.cannonCount(), 1u);
    EXPECT_EQ(own.cannon(0)->controllerName(), Symbol(u"hannah"));
    EXPECT_EQ(own.anchorComponent(), 1);   // the left part was labelled first

    // No anchor left: every tile breaks off, each joined group on its own.
    pirates::Raft loose;
    // (1,1) and (2,1) touch each other, while (9,9) stands alone.
    for (const math::GridAddress at : {math::GridAddress(1, 1), math::GridAddress(2, 1), math::GridAddress(9, 9)})
        loose.addTile(at);
    loose.tilesChanged();
    EXPECT_EQ(loose.anchorComponent(), -1);
    // Three wreckages: the one from the first part plus the two groups of the loose raft.
    EXPECT_EQ(level->wreckageCount(), 3u);
    for (std::uint32_t x = 0; x < 12; ++x)
        for (std::uint32_t y = 0; y < 12; ++y) EXPECT_FALSE(loose.hasTile(x, y));
}

TEST_F(BattleTest, ALongWindingRaftOnTheLargestGridStaysOneGroup) {
    battle(128, 128);
    // Every even column, joined at alternate ends: one group of some 8,000 tiles.
    pirates::Raft own;
    // The 64 even columns hold 128 tiles each, 8192 in all, and each odd column adds one linking
    // tile, at row 127 or row 0, for 8256 in all.
    for (std::uint32_t x = 0; x < 128; ++x)
        for (std::uint32_t y = 0; y < 128; ++y)
            if (x % 2 == 0 || y == ((x / 2) % 2 == 0 ? 127u : 0u)) own.addTile(math::GridAddress(x, y));
    own.tilesChanged();
    EXPECT_EQ(own.anchorComponent(), 0);
    EXPECT_EQ(level->wreckageCount(), 0u);
    // Column 0 reaches column 2 only through (1,127), so removing (0,127) leaves column 0's other
    // 127 tiles as the one wreckage.
    delete own.removeTile(0, 127);
    own.tilesChanged();
    ASSERT_EQ(level->wreckageCount(), 1u);
    EXPECT_EQ(level->wreckage(0)->tileCount(), 127u);
}

TEST_F(BattleTest, ShakingAndRocking) {
    battle();
    // Two shakes of 1 still leave 1, and a shake of -5 leaves 0: the amount is held between 0 and
    // 1.
    raft->addShake(1.0f);
    raft->addShake(1.0f);
    EXPECT_FLOAT_EQ(raft->shakeAmount(), 1.0f);
    raft->addShake(-5.0f);
    EXPECT_FLOAT_EQ(raft->shakeAmount(), 0.0f);

    // Unshaken it still rocks at 0.2 (the engine's clock stands still here).
    const float wave = math::noise3D(math::Vector3D(1.234f, 2.345f, 3.456f));
    // The expected angle below is built from this noise value, so a zero value would make the
    // check pass without proving anything.
    ASSERT_NE(wave, 0.0f);
    for (int i = 0; i < 10; ++i) raft->update(STEP);
    EXPECT_EQ(raft->transform().axis(), math::Vector3D(0, 0, -1));
    // Rocking turns the raft about -z by 15 times the rock amount 0.2 times the noise at that
    // fixed point.
    EXPECT_NEAR(raft->transform().angle(), 15.0f * 0.2f * wave, 1e-4f);
    // Shaken, the rocking grows towards the shaking as the shaking decays.
    raft->shake();
    // Sixteen updates have run so far, so the raft has risen at 10 a second up to at most its
    // float target of 0.52.
    for (int i = 0; i < 6; ++i) raft->update(STEP);
    // Shaken, the rock amount grows by 4 a second from 0, while the shake falls by 0.5 a second
    // from 1.
    EXPECT_NEAR(raft->rockAmount(), 6 * 4 * STEP, 1e-4f);
    EXPECT_NEAR(raft->shakeAmount(), 1.0f - 6 * 0.5f * STEP, 1e-4f);
    // Floating towards its target at 10 a second.
    EXPECT_NEAR(raft->worldPosition().y, std::min(0.52f, 16 * 10 * STEP), 1e-4f);

    // At rest in the build phase.
    level->setPhase(pirates::Level::PHASE_BUILD);
    raft->update(STEP);
    // In the build phase one update puts the raft back at the origin with no tilt.
    EXPECT_EQ(raft->worldPosition(), math::Vector3D(0, 0, 0));
    EXPECT_FLOAT_EQ(raft->transform().angle(), 0.0f);
}

TEST_F(BattleTest, FrozenCannonsOnlyPlaceTheirAnimals) {
    battle();
    pirates::RaftCannon& captain = *raft->cannon(0);
    mouseAt(400, 200);
    raft->update(STEP);
    const math::Vector3D aimed = captain.cannon().target();
    // While frozen, the captain's aim ignores the moved mouse and the animal shows the
    // "hannahFrozen" skeleton. One second of freeze outlasts the single update below but not the
    // 31 that follow.
    raft->setFreezeTime(1.0f);
    EXPECT_TRUE(captain.isFrozen());
    mouseAt(100, 200);
    raft->update(STEP);
    EXPECT_EQ(captain.cannon().target(), aimed);
    EXPECT_EQ(captain.animal()->skeletonName(), Symbol(u"hannahFrozen"));
    for (int i = 0; i < 31; ++i) raft->update(STEP);
    EXPECT_FALSE(raft->isFrozen());
    EXPECT_FALSE(captain.isFrozen());
    EXPECT_NE(captain.cannon().target(), aimed);
    EXPECT_NE(captain.animal()->skeletonName(), Symbol(u"hannahFrozen"));
}

// ---- firing --------------------------------------------------------------------------------------------

TEST_F(BattleTest, PilesFireLastFirstAndTheDefaultWithoutLimit) {
    battle();
    pirates::RaftCannon& captain = *raft->cannon(0);
    // Piles fire from the one added last: the two cannonballs first, then the one banana, then the
    // default coconut, which never runs out.
    raft->addAmmoPile(new pirates::AmmoPile(&ammo(u"banana"), 1));
    raft->addAmmoPile(new pirates::AmmoPile(&ammo(u"cannonball"), 2));
    EXPECT_EQ(raft->reticle().ammoType(), Symbol(u"cannonball"));
    EXPECT_EQ(captain.cannon().ammoType(), Symbol(u"cannonball"));
    // Each round lists the ammunition fired, the type the reticle and raft show afterwards, and
    // the piles left.
    const struct {
        const char16_t* fired;
        const char16_t* next;
        unsigned piles;
    } rounds[] = {
        {u"cannonball", u"cannonball", 2},
        {u"cannonball", u"banana", 1},
        {u"banana", u"coconut", 0},
        {u"coconut", u"coconut", 0},
        {u"coconut", u"coconut", 0},
    };
    std::int32_t shots = 0;
    for (const auto& round : rounds) {
        ASSERT_TRUE(raft->hasIdleCannon());
        raft->fire();
        ++shots;
        EXPECT_TRUE(captain.cannon().isFiring());
        EXPECT_EQ(raft->ammoPileCount(), round.piles);
        EXPECT_EQ(raft->reticle().ammoType(), Symbol(round.next));
        EXPECT_EQ(raft->currentAmmoType(), Symbol(round.next));
        EXPECT_EQ(level->shotsFired(), shots);
        // Each shot sets the fire delay to the fired ammunition's own firing delay.
        EXPECT_FLOAT_EQ(raft->fireDelay(), ammo(round.fired).firingDelay);
        // Its packet's one shot leaves on the next update.
        captain.update(STEP);
        EXPECT_FALSE(captain.cannon().isFiring());
        ASSERT_EQ(level->playerShotCount(), static_cast<unsigned>(shots));
        EXPECT_EQ(level->playerShot(shots - 1)->definition(), &ammo(round.fired));
        EXPECT_EQ(level->playerShot(shots - 1)->shotId(), shots - 1);
    }
    EXPECT_EQ(level->nextShotId(), shots);
    // After five shots the shake is still 1, because it is capped.
    EXPECT_FLOAT_EQ(raft->shakeAmount(), 1.0f);

    // A busy cannon fires nothing.
    raft->fire();
    // The first call fires, since the cannon released its last shot; the second finds the cannon
    // busy, so only one shot is counted.
    raft->fire();
    EXPECT_EQ(level->shotsFired(), shots + 1);
}

TEST_F(BattleTest, BarrelsAddToTheTopPileOfTheirKindOnly) {
    battle();
    raft->addAmmoPile(new pirates::AmmoPile(&ammo(u"banana"), 1));
    dropBarrel(u"banana", math::Vector3D(0, 5, -300))->grab();
    ASSERT_EQ(raft->ammoPileCount(), 1u);
    // One banana plus a barrel of 5 makes 6.
    EXPECT_EQ(raft->ammoPile(0)->count(), 6u);   // bananas come 5 to a barrel
    dropBarrel(u"cannonball", math::Vector3D(0, 5, -300))->grab();
    dropBarrel(u"banana", math::Vector3D(0, 5, -300))->grab();
    ASSERT_EQ(raft->ammoPileCount(), 3u);
    // The cannonball barrel makes a new pile of 10. The later banana barrel then starts a third
    // pile of 5, because the top pile is cannonballs and the older banana pile is not topped up.
    EXPECT_EQ(raft->ammoPile(1)->count(), 10u);
    EXPECT_EQ(raft->ammoPile(2)->count(), 5u);
    EXPECT_EQ(raft->reticle().ammoType(), Symbol(u"banana"));
    EXPECT_EQ(raft->cannon(0)->cannon().ammoType(), Symbol(u"banana"));
    // The counts stop at the largest they can hold.
    pirates::AmmoPile full(&ammo(u"banana"), 0xFFFFFFF0u);
    full.add(100);
    EXPECT_EQ(full.count(), 0xFFFFFFFFu);
}

TEST_F(BattleTest, FiringWaitsForTheDelayOrForTheShotsToLand) {
    battle();
    EXPECT_TRUE(raft->canFire());
    EXPECT_TRUE(raft->canAutoFire());
    raft->fire();
    raft->cannon(0)->update(STEP);
    ASSERT_TRUE(level->hasPlayerShotsInFlight());
    EXPECT_FALSE(raft->canFire());
    // The delay runs out while the coconut still flies.
    for (int i = 0; i < 21; ++i) raft->update(STEP);
    EXPECT_TRUE(level->hasPlayerShotsInFlight());
    EXPECT_FALSE(raft->canFire());
    // After the next update firing is allowed and the reticle shows ready.
    raft->update(STEP);
    EXPECT_TRUE(raft->canFire());
    EXPECT_EQ(raft->reticle().state(), pirates::Reticle::STATE_READY);

    // A second shot: once every shot has landed it may fire before the delay is over.
    raft->fire();
    raft->cannon(0)->update(STEP);
    raft->update(STEP);
    // While the second shot flies and the delay runs, the reticle is dimmed.
    EXPECT_EQ(raft->reticle().state(), pirates::Reticle::STATE_DIMMED);
    // Only the shots are updated here, not the raft, so the fire delay stays above 0. Firing is
    // still allowed because no shot is left in flight.
    for (int i = 0; i < 1000 && level->hasPlayerShotsInFlight(); ++i) level->updatePlayerShots(STEP);
    ASSERT_FALSE(level->hasPlayerShotsInFlight());
    EXPECT_GT(raft->fireDelay(), 0.0f);
    EXPECT_TRUE(raft->canFire());
}

TEST_F(BattleTest, AnUndefinedDefaultAmmunitionFiresNothing) {
    battle(12, 12, u"defaultPlayerAmmo: 'pebbles'");
    testing_support::CaptureStream log;
    raft->fire();
    // Firing the undefined default logs the missing name and fires nothing. No shot is counted,
    // and auto fire is off.
    EXPECT_NE(log.text().find("pirates::Raft::fire: no ammunition 'pebbles' is defined; nothing fired"),
              std::string::npos);
    EXPECT_FALSE(raft->cannon(0)->cannon().isFiring());
    EXPECT_EQ(level->shotsFired(), 0);
    EXPECT_FALSE(raft->canAutoFire());
}

// ---- aiming -----------------------------------------------------------------------------------------------

TEST_F(BattleTest, TheCannonsAimAtTheWaterWithinTheFiringRange) {
    battle();
    const pirates::Cannon& gun = raft->cannon(0)->cannon();
    // Near the horizon the water lies beyond the range: the aim stays at its end.
    mouseAt(400, 420);
    raft->aim();
    EXPECT_NEAR(gun.target().z, -750.0f, 1e-3f);
    EXPECT_GT(gun.target().y, 0.0f);
    EXPECT_NEAR(raft->reticle().distance(), (gun.target() - raft->worldPosition()).length(), 1e-3f);
    // Above the horizon the ray meets the water behind the camera.
    mouseAt(400, 590);
    raft->aim();
    EXPECT_NEAR(gun.target().z, -750.0f, 1e-3f);
    // Lower, on the water itself.
    mouseAt(300, 250);
    raft->aim();
    EXPECT_NEAR(gun.target().y, 0.0f, 1e-3f);
    EXPECT_GT(gun.target().z, -750.0f);
    EXPECT_LT(gun.target().x, 0.0f);
    // A point behind the cannon is brought forward to its depth.
    mouseAt(400, 0);
    raft->aim();
    EXPECT_FLOAT_EQ(gun.target().z, gun.worldPosition().z);
}

TEST_F(BattleTest, TheCannonsAimAtTheNearestBarrelUnderTheMouse) {
    battle();
    const pirates::Cannon& gun = raft->cannon(0)->cannon();
    // The farther barrel lies on the same line of sight, further on.
    dropBarrel(u"banana", math::Vector3D(0, -46, -600));
    pirates::AmmoBarrel* near = dropBarrel(u"banana", math::Vector3D(0, 5, -300));
    mouseOver(near->worldPosition());
    raft->aim();
    // On the plane through the nearer barrel facing the camera.
    EXPECT_NEAR(gun.target().x, 0.0f, 2.0f);
    EXPECT_NEAR(gun.target().y, 5.0f, 2.0f);
    EXPECT_NEAR(gun.target().z, -300.0f, 2.0f);
}

// ---- hit tests ----------------------------------------------------------------------------------------

TEST_F(BattleTest, HitTestsFindTheIntactTilesTouched) {
    battle();
    const math::Vector3D at = raft->tile(3, 3)->worldPosition();
    std::vector<math::GridAddress> hit;
    // A tile's sphere reaches 7.5 from its centre, so a point about 11.3 away with radius 1
    // touches nothing.
    raft->tilesHitBySphere(math::Sphere(at + math::Vector3D(-8, 0, 8), 1.0f), hit);
    EXPECT_TRUE(hit.empty());
    // A sphere of radius 0.5 whose centre lies 7.5 to the left touches only tile (3,3).
    raft->tilesHitBySphere(math::Sphere(at + math::Vector3D(-7.5f, 0, 0), 0.5f), hit);
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0], math::GridAddress(3, 3));
    hit.clear();
    // Along row 3 from the left: columns 3 and 4 (their spheres reach 7.5 from each centre).
    raft->tilesHitByCapsule(math::Capsule(at + math::Vector3D(-30, 0, 0), at + math::Vector3D(5, 0, 0), 1.0f), hit);
    EXPECT_EQ(hit, (std::vector<math::GridAddress>{{3, 3}, {4, 3}}));
    hit.clear();
    // A broken tile is no longer hit.
    raft->tile(3, 3)->setState(pirates::Tile::STATE_BROKEN);
    raft->tilesHitBySphere(math::Sphere(at, 1.0f), hit);
    EXPECT_TRUE(hit.empty());
    // Far away, nothing, whatever the tiles.
    raft->tilesHitByCapsule(math::Capsule(math::Vector3D(500, 0, 0), math::Vector3D(600, 0, 0), 50.0f), hit);
    EXPECT_TRUE(hit.empty());

    // Random targets are breakable tiles; a raft without one gives its own position.
    for (int i = 0; i < 20; ++i) {
        math::GridAddress under;
        ASSERT_TRUE(level->levelDefinition().addressUnder(raft->randomTargetPoint(), under));
        EXPECT_TRUE(raft->tile(under.x, under.y)->isBreakable());
    }
    // This raft has only the captain's four anchors and no breakable tile, so its random target is
    // its own position.
    pirates::Raft strong;
    strong.addCannon(Symbol(u"hannah"), math::GridAddress(6, 6));
    strong.setPosition(math::Vector3D(1, 2, 3));
    EXPECT_EQ(strong.randomTargetPoint(), math::Vector3D(1, 2, 3));
    // The raft as a target: one sphere, its world sphere.
    EXPECT_EQ(raft->sphereCount(), 1);
    EXPECT_EQ(raft->sphere(0).center, raft->worldSphere().center);
    EXPECT_EQ(raft->capsuleCount(), 0);
}

}  // namespace
