/*
 * Tests of the targets in a battle. They cover the volumes a target is made of (their centre and
 * which segments and capsules touch them), a raft block's picture while it waits for a barrel,
 * build pickups granted with their prizes and the values they pass to script, and ammunition
 * barrels that must float and grow before a shot can grab them. Each fixture test first starts a
 * level with battle(). It then drives the raft, level, pickups or barrels directly and reads
 * takeNotes() to check, in order, what the scripts were told.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "Pirates/source/Ammo.h"
#include "Pirates/source/AmmoPile.h"
#include "Pirates/source/Block.h"
#include "Pirates/source/BuildPickup.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/RaftCannon.h"
#include "Pirates/source/Target.h"
#include "PiratesBattleTesting.h"
#include "bang/Token.h"
#include "video/VideoTesting.h"

namespace {

using pirates_testing::BattleTest;
using pirates_testing::shown;
using pirates_testing::SomeVolumes;
using pirates_testing::STEP;

// With neither spheres nor capsules, the centre falls back to the origin and no segment or capsule
// touches, however long or wide.
TEST(PiratesTargetTest, CentresAndTouches) {
    SomeVolumes none;
    EXPECT_EQ(none.center(), math::Vector3D(0, 0, 0));
    const math::Segment through(math::Vector3D(-100, 0, 0), math::Vector3D(100, 0, 0));
    EXPECT_FALSE(none.touchesSegment(through));
    EXPECT_FALSE(none.overlapsCapsule(math::Capsule(math::Vector3D(0, 0, 0), math::Vector3D(1, 0, 0), 100)));

    SomeVolumes both;
    both.spheres.push_back(math::Sphere(math::Vector3D(0, 0, 0), 5));
    // The mean of the sphere's centre and both capsule ends is ((0+3+9)/3, (0+30+30)/3, 0) = (4,
    // 20, 0).
    both.capsules.push_back(math::Capsule(math::Vector3D(3, 30, 0), math::Vector3D(9, 30, 0), 1));
    // Each capsule counts twice.
    EXPECT_EQ(both.center(), math::Vector3D(4, 20, 0));
    struct Case {
        math::Segment segment;
        bool touches;
    };
    // The sphere has radius 5, so the line at y 5 only meets it at a tangent point, and that does
    // not count as touching. The capsule spans x 3 to 9 at y 30 with radius 1, so the vertical
    // line at x 6 crosses it.
    const Case cases[] = {
        {{{-100, 0, 0}, {100, 0, 0}}, true},       // through the sphere
        {{{6, 40, 0}, {6, 20, 0}}, true},          // across the capsule
        {{{-100, 5, 0}, {100, 5, 0}}, false},      // grazing the sphere's top
        {{{-100, 15, 0}, {100, 15, 0}}, false},    // between them
    };
    for (const Case& c : cases) {
        // The streamed y tells which case failed. A zero-radius capsule along the same segment
        // must give the same answer as touchesSegment.
        EXPECT_EQ(both.touchesSegment(c.segment), c.touches) << c.segment.start.y;
        EXPECT_EQ(both.overlapsCapsule(math::Capsule(c.segment.start, c.segment.end, 0.0f)), c.touches);
    }
    // A radius of 0.5 widens the grazing line into the sphere, so it now overlaps.
    EXPECT_TRUE(both.overlapsCapsule(math::Capsule(math::Vector3D(-100, 5, 0), math::Vector3D(100, 5, 0), 0.5f)));
}

// ---- blocks -------------------------------------------------------------------------------------------

TEST_F(BattleTest, ABlockGettingItsBarrelChangesOnlyItsPicture) {
    battle();
    // The block holds its own corner addresses, but not the address one column past its maximum x.
    pirates::Block& block = *raft->block(0);
    EXPECT_TRUE(block.contains(block.minAddress()));
    EXPECT_TRUE(block.contains(block.maxAddress()));
    EXPECT_FALSE(block.contains(math::GridAddress(block.maxAddress().x + 1, block.maxAddress().y)));
    // The build phase is set first because this test depends on the barrel pictures drawn then.
    level->setPhase(pirates::Level::PHASE_BUILD);
    // The lambda records the text written while rendering, which names the pictures asked for, and
    // returns every vertex of every batch.
    const auto drawn = [&](std::string& log) {
        testing_support::CaptureStream asked;
        video_testing::RecordingCanvas canvas;
        block.render3D(canvas, Symbol::empty());
        canvas.flushBatch();
        log = asked.text();
        std::vector<video_testing::RecordedVertex> corners;
        for (const auto& batch : canvas.batches) corners.insert(corners.end(), batch.vertices.begin(), batch.vertices.end());
        return corners;
    };
    std::string log;
    block.setAwaitingBarrel(true);
    const auto outline = drawn(log);
    EXPECT_NE(log.find("barrelOutline"), std::string::npos);
    block.setAwaitingBarrel(false);
    const auto tinted = drawn(log);
    EXPECT_NE(log.find("barrelSide"), std::string::npos);
    // Both states draw one quad of four corners in the same place; only the colour changes.
    ASSERT_EQ(outline.size(), 4u);
    ASSERT_EQ(tinted.size(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(outline[i].x, tinted[i].x);
        EXPECT_FLOAT_EQ(outline[i].y, tinted[i].y);
        // The outline is drawn untinted white, while the barrel side carries a tint with red near
        // 217 and full blue.
        EXPECT_EQ(outline[i].color, 0xFFFFFFFFu);
        EXPECT_NEAR(tinted[i].red(), 217, 1);
        EXPECT_EQ(tinted[i].blue(), 255);
    }
    // Not drawn in other passes.
    video_testing::RecordingCanvas canvas;
    // The shadow pass is not a pass the block draws in, so no batch is recorded.
    block.render3D(canvas, Symbol(u"shadow"));
    canvas.flushBatch();
    EXPECT_TRUE(canvas.batches.empty());
}

// ---- build pickups ----------------------------------------------------------------------------------

TEST_F(BattleTest, GrantedPickupsGiveTheirPrizeAndRunTheirScript) {
    battle();
    struct Case {
        const char16_t* type;
        const char16_t* described;
        math::GridAddress center;
        math::Vector3D at;        // the mean of the covered cells
        const char16_t* cannon;   // the new cannon's controller, or none
        unsigned dealt;
    };
    // Each case gives a pickup's grid centre and the world point it must report, for example
    // centre [ 10 10 ] at (40, 0, -40) and [ 0 0 ] at (-55, 0, 55).
    const Case cases[] = {
        {u"extraCannonMonkey", u"( type: 'extraCannonMonkey' center: [ 10 10 ] )", {10, 10}, {40, 0, -40}, u"monkey", 0},
        {u"extraCannonCrab", u"( type: 'extraCannonCrab' center: [ 2 10 ] )", {2, 10}, {-40, 0, -40}, u"crab", 0},
        {u"extraPieces", u"( type: 'extraPieces' center: [ 10 2 ] )", {10, 2}, {40, 0, 40}, nullptr, 4},
        {u"sandDollar", u"( type: 'sandDollar' center: [ 0 0 ] )", {0, 0}, {-55, 0, 55}, nullptr, 0},
    };
    for (const Case& c : cases) {
        pirates::BuildPickup pickup;
        pickup.read(dictionary(c.described));
        EXPECT_EQ(pickup.center(), c.center);
        EXPECT_EQ(pickup.worldPosition(), c.at) << String(c.type).toUtf8();
        EXPECT_FALSE(pickup.isCovered());
        // The counts are taken before granting, so the differences below measure only what grant()
        // added.
        const unsigned cannons = raft->cannonCount();
        const pirates::RaftBuilder& builder = *level->raftBuilder();
        const unsigned tray = builder.trayPieceCount();
        // The notes are taken once here so that the later call returns only the notes the grant
        // produced.
        takeNotes();
        pickup.grant();
        // Only the cannon kinds add a cannon: exactly one, with the named controller, at the
        // pickup's centre. That cannon then covers the pickup.
        ASSERT_EQ(raft->cannonCount() - cannons, c.cannon ? 1u : 0u);
        if (c.cannon) {
            EXPECT_EQ(raft->cannon(cannons)->controllerName(), Symbol(c.cannon));
            EXPECT_EQ(raft->cannon(cannons)->address(), c.center);
            EXPECT_TRUE(pickup.isCovered());
        }
        // Extra pieces come into the builder's tray where the pickup lay.
        ASSERT_EQ(builder.trayPieceCount() - tray, c.dealt);
        for (unsigned i = tray; i < builder.trayPieceCount(); ++i) EXPECT_EQ(builder.trayPiece(i)->worldPosition(), c.at);
        // The screen position, the world position and the kind's name, popped in that order.
        const std::vector<std::string> expected = {shown(pirates::screenPositionOf(c.at).toArray()),
                                                   shown(c.at.toArray()), shown(bang::Token(String(c.type))),
                                                   "buildPickupGrabbed"};
        EXPECT_EQ(takeNotes(), expected);
    }
    // A sand dollar on the raft is covered.
    pirates::BuildPickup onTheRaft;
    // The centre [ 4 4 ] lies on the raft, so the pickup is covered before any grant.
    onTheRaft.read(dictionary(u"( type: 'sandDollar' center: [ 4 4 ] )"));
    EXPECT_TRUE(onTheRaft.isCovered());
    video_testing::RecordingCanvas canvas;
    testing_support::CaptureStream quiet;   // the pictures are placeholders
    // Rendering only has to run; the captured stream keeps the placeholder messages out of the
    // output.
    onTheRaft.render(canvas);
}

// ---- ammunition barrels -------------------------------------------------------------------------------

TEST_F(BattleTest, BarrelsFloatAndGrowBeforeTheyMayBeGrabbed) {
    battle();
    // The ungrown barrel holds 5 of its kind and is hit through a single sphere of radius 15.
    pirates::AmmoBarrel* barrel = dropBarrel(u"banana", {30, -20, -200}, false);
    EXPECT_EQ(barrel->count(), 5u);
    EXPECT_EQ(barrel->sphereCount(), 1);
    EXPECT_FLOAT_EQ(barrel->sphere(0).radius, 15.0f);
    // The lambda measures the horizontal span of everything drawn. It starts at ±1e9, so the first
    // vertex sets both edges.
    const auto width = [&] {
        video_testing::RecordingCanvas canvas;
        testing_support::CaptureStream quiet;   // the icon is a placeholder
        barrel->render3D(canvas, Symbol::empty());
        canvas.flushBatch();
        float left = 1e9f, right = -1e9f;
        for (const auto& batch : canvas.batches)
            for (const auto& corner : batch.vertices) {
                left = std::min(left, corner.x);
                right = std::max(right, corner.x);
            }
        return right - left;
    };
    // Through these steps the barrel is still growing and cannot be grabbed.
    for (int i = 0; i < 15; ++i) {
        barrel->update(STEP);
        EXPECT_FALSE(barrel->isGrabbable());
    }
    // It bobs 5 above the water at its own x, without drifting sideways.
    EXPECT_NEAR(barrel->worldPosition().y, level->waterHeightAt(barrel->worldPosition()) + 5, 1e-4f);
    EXPECT_FLOAT_EQ(barrel->worldPosition().x, 30.0f);
    // The width is the full diameter of 30 times sin(fraction grown × π/2). At 0.495 of the 0.5
    // grown, this is just under 30.
    EXPECT_NEAR(width(), 30.0f * std::sin(0.495f / 0.5f * 1.5707964f), 1e-3f);
    barrel->update(STEP);
    // One more step completes the growth, so the barrel becomes grabbable and is drawn at its full
    // 30.
    EXPECT_TRUE(barrel->isGrabbable());
    EXPECT_NEAR(width(), 30.0f, 1e-3f);
}

TEST_F(BattleTest, AShotGrabsOnlyAGrownBarrel) {
    battle();
    struct Case {
        bool grown;
        unsigned piles;
    };
    // Each case starts a fresh battle, so the pile, barrel and hit counts begin from nothing.
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        battle();
        pirates::AmmoBarrel* barrel = dropBarrel(u"banana", {0, 5, -300}, c.grown);
        // The shot is registered with the level and recorded as fired, so that a grab is counted
        // among the shots that hit.
        auto* shot = new pirates::Ammo(&ammo(u"coconut"), level->nextShotId());
        level->addPlayerAmmo(shot);
        level->shotFired(shot->shotId());
        // The shot is launched 30 units in front of the barrel and flies straight toward it along
        // -z.
        shot->launch(math::Vector3D(0, 5, -270), math::Vector3D(0, 0, -1), 100, 20);
        // The position is read before the shot flies, because a grab removes the barrel.
        const math::Vector3D at = barrel->worldPosition();
        takeNotes();
        // The loop runs at most 100 steps and stops as soon as no player shot is flying.
        for (int i = 0; i < 100 && level->hasPlayerShotsInFlight(); ++i) level->updatePlayerShots(STEP);
        EXPECT_FALSE(level->hasPlayerShotsInFlight());
        // An ungrown barrel lets the shot pass: it gives no pile, stays in the level and counts no
        // hit. A grown one becomes one pile and leaves the level.
        EXPECT_EQ(raft->ammoPileCount(), c.piles) << c.grown;
        EXPECT_EQ(level->ammoBarrelCount(), 1u - c.piles);
        EXPECT_EQ(level->shotsHit(), static_cast<std::int32_t>(c.piles));
        if (!c.grown) continue;
        // The pile keeps the barrel's 5, and its kind becomes the raft's current ammunition.
        EXPECT_EQ(raft->ammoPile(0)->count(), 5u);
        EXPECT_EQ(raft->currentAmmoType(), Symbol(u"banana"));
        // The kind's text (empty), the world position and its screen point.
        const std::vector<std::string> expected = {shown(pirates::screenPositionOf(at).toArray()),
                                                   shown(at.toArray()), shown(bang::Token(String())),
                                                   "ammoBarrelGrabbed"};
        EXPECT_EQ(takeNotes(), expected);
    }
}

}  // namespace
