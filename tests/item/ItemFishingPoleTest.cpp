// The fishing pole and the fish: casting until the lure splashes down (or
// settles after 5 s), hooking, losing and reeling in fish, landing one that
// pays on the home or task screen only and is thrown back, the line's length,
// what dropping the pole does to a hooked fish, and the lure drawn or hidden.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/ItemTesting.h"
#include "item/ItemFish.h"
#include "item/ItemFishingPole.h"
#include "item/ItemSide.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"

namespace {

using namespace island_testing;
using item::ItemFish;
using item::ItemFishingPole;
using math::Vector3D;

// Every amount passed to the fish payment hook, in the order paid; SetUp clears it so each test
// sees only its own payments, and a test can compare the whole vector, e.g. {7} after one trout is
// paid for.
std::vector<std::uint32_t> g_fishPayments;

// Installed as the payment hook in SetUp and removed again in TearDown; a plain function writing
// to a global, since the hook is a bare function pointer with nothing else passed to it.
void recordFishPayment(std::uint32_t sandDollars) { g_fishPayments.push_back(sandDollars); }

// A small pole held 30 above the sea line of the fixture's island (its tip,
// the skeleton's node "lineAttach", 10 above the pole's point), the fish kind
// "trout" worth 7 that nibbles for 0.2 s, and the screens "home" and "shop".
class ItemFishingPoleTest : public ItemFixture {
protected:
    // The base fixture comes first, then the hook is installed and the list cleared before any
    // pole exists, and both item types are registered before the definitions of kind 'fishingPole'
    // and 'fish' are created.
    void SetUp() override {
        ItemFixture::SetUp();
        g_fishPayments.clear();
        item::installFishPaymentHook(&recordFishPayment);
        item::registerItemType(Symbol(u"fishingPole"), &item::ItemFishingPoleDefinition::make);
        item::registerItemType(Symbol(u"fish"), &item::ItemFishDefinition::make);
        // The same skeleton text goes under all three pole names, so whichever one is shown, the
        // node "lineAttach" keeps translationY at 10 on both keyframes and the tip never moves
        // while it animates.
        for (const char16_t* name : {u"fishingPoleSmall", u"fishingPoleSmallBend", u"fishingPoleSmallOnIsland"})
            skeletonFrom(name,
                         u"( root: ( name: 'lineAttach' billboardChannel: ( billboard: ( texture: 'dot' size: [ 4 4 ] ) ) "
                         u"animation: ( channels: ( translationY: ( frames: [ ( time: 0 value: 10 ) ( time: 1 value: 10 ) ] "
                         u") ) ) ) )");
        // The 0.2 s nibble is why a hooked trout is biting after run(0.3f): 9 frames at 1/30 s is
        // 0.3 s.
        skeletonLasting(u"fishNibble", 0.2f);
        skeletonLasting(u"fishSwimAway", 0.3f);
        skeletonLasting(u"fishBite", 1.0f);
        // The fish hangs on the node "fish" of these: by its nose (a 10 by 10
        // picture) or by its middle (6 by 6); the node's own picture is 4 by 4.
        for (const char16_t* name : {u"fishFloat", u"fishThrowBack"})
            skeletonFrom(name, u"( root: ( name: 'fish' billboardChannel: ( billboard: ( texture: 'dot' size: [ 4 4 ] ) ) "
                               u"animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) "
                               u"( time: 1 value: 0 ) ] ) ) ) ) )");
        // Width 10 against width 6 is the ratio, 10 / 6, that the drawing test expects between a
        // trout hung by its nose and one hung by its middle.
        skeletonFrom(u"troutNose", u"( root: ( name: 'root' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) )");
        skeletonFrom(u"troutMiddle", u"( root: ( name: 'root' billboardChannel: ( billboard: ( texture: 'dot' size: [ 6 6 ] ) ) ) )");
        // The trout's value of 7 is the amount expected both in g_fishPayments and as
        // "numSandDollars" in the recorded script call.
        for (const char16_t* kind :
             {u"( name: 'pole' type: 'fishingPole' )",
              u"( name: 'trout' type: 'fish' value: 7 skeletonNose: 'troutNose' skeletonCentered: 'troutMiddle' )"})
            item::ItemDatabase::instance().createDefinition(value(kind).dictionary());
        // Each procedure body just records a call under its own name, e.g. "'lureSplashDown'
        // recordCall", so callsNamed can count splashes and earnings.
        for (const char16_t* procedure : {u"lureSplashDown", u"islandSandDollarsEarned"}) {
            const std::string body = "'" + String(procedure).toUtf8() + "' recordCall";
            ASSERT_TRUE(startUp->scriptManager().defineProcedureFromText(string::fromUtf8(body), Symbol(procedure)));
        }
        screen::ScreenManager::instance()->addScreen(new screen::Screen(Symbol(u"home")));
        screen::ScreenManager::instance()->addScreen(new screen::Screen(Symbol(u"shop")));
        // Starting on "shop" means a landed fish pays nothing until a test switches to "home".
        screen::ScreenManager::instance()->switchTo(Symbol(u"shop"));

        // The pole stands at height 30, which puts its tip at 40; it is marked held before
        // onInsert.
        pole.reset(static_cast<ItemFishingPole*>(newItem(u"pole", Vector3D(-20, 30, -50))));
        pole->setHeld(true);
        pole->onInsert();
    }
    void TearDown() override {
        // The pole goes first, while the screens, the hook and the item types it may still touch
        // are all in place.
        pole.reset();
        screen::ScreenManager::destroyInstance();
        item::installFishPaymentHook(nullptr);
        item::unregisterItemType(Symbol(u"fishingPole"));
        item::unregisterItemType(Symbol(u"fish"));
        ItemFixture::TearDown();
    }

    void run(float seconds, float step = 1.0f / 30.0f) {
        // The step count is rounded, not truncated: 0.6 s at 1/30 s gives 18.5, which runs 18
        // steps, and 4.9 s gives 147.5, which runs 147.
        for (int i = 0; i < static_cast<int>(seconds / step + 0.5f); ++i) pole->update(step);
    }
    // Picked up, cast and settled in the water.
    void castIntoTheWater() {
        pole->onPickedUp(nullptr);
        pole->cast();
        // The loop stops after 600 frames (20 s), so a pole stuck casting fails the assertion
        // below instead of looping forever.
        for (int i = 0; i < 600 && pole->state() == ItemFishingPole::CASTING; ++i) pole->update(1.0f / 30.0f);
        ASSERT_EQ(pole->state(), ItemFishingPole::IN_WATER);
    }
    std::vector<RecordedCall> callsNamed(const std::string& name) const {
        std::vector<RecordedCall> found;
        // Matches keep the order in which the calls were recorded.
        for (const RecordedCall& call : g_recordedCalls)
            if (call.name == name) found.push_back(call);
        return found;
    }
    std::size_t quadsDrawn() {
        // A fresh recorder on each call keeps the counts from adding up across draws.
        QuadRecorder canvas;
        pole->draw2D(canvas);
        return canvas.drawnQuads().size();
    }

    std::unique_ptr<ItemFishingPole> pole;
};

TEST_F(ItemFishingPoleTest, ACastLureSplashesDownAtTheSeaLine) {
    EXPECT_EQ(pole->state(), ItemFishingPole::ON_ISLAND);
    // The tip is at 30 + 10 = 40, and line atom 9 hangs 20 below it.
    expectNear(pole->lineAtom(9), Vector3D(-20, 40 - 20, -50));  // laid straight down, slack
    castIntoTheWater();
    const std::vector<RecordedCall> splashes = callsNamed("lureSplashDown");
    ASSERT_EQ(splashes.size(), 1u);
    // A splash is reported at height 0, the sea line.
    EXPECT_EQ(splashes[0].point(u"worldPosition").y, 0.0f);
    run(1.0f);
    EXPECT_NEAR(pole->lurePosition().y, 0.0f, 0.5f) << "pinned where it splashed down";
}

TEST_F(ItemFishingPoleTest, ALureThatNeverReachesTheSeaSettlesAfterFiveSeconds) {
    // At this height the lure cannot fall to the sea within 5 s; onInsert is called again after
    // the move.
    pole->setPosition(Vector3D(-20, 100000, -50));
    pole->onInsert();
    pole->onPickedUp(nullptr);
    pole->cast();
    // 147 frames is just under 5 s, so the lure is still casting.
    run(4.9f);
    EXPECT_EQ(pole->state(), ItemFishingPole::CASTING);
    // Six more frames make 153 in all, 5.1 s, past the 5 s limit.
    run(0.2f);
    ASSERT_EQ(pole->state(), ItemFishingPole::IN_WATER);
    const std::vector<RecordedCall> splashes = callsNamed("lureSplashDown");
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0].point(u"worldPosition").y, 0.0f) << "the splash is at the sea line under the lure";
    EXPECT_GT(pole->lurePosition().y, 0.0f) << "the lure stayed up";
}

TEST_F(ItemFishingPoleTest, ACatchThatIsNoFishHooksNothingAndTheLureStaysIn) {
    castIntoTheWater();
    // The name "pebble" is not a fish kind either; after each refusal the pole is checked to still
    // be in the water, and the trout below shows it still takes a real fish.
    for (const char16_t* name : {u"", u"nothing", u"pebble"}) {
        EXPECT_FALSE(pole->hookFish(Symbol(name)));
        EXPECT_EQ(pole->fish(), nullptr);
        EXPECT_EQ(pole->state(), ItemFishingPole::IN_WATER);
    }
    EXPECT_TRUE(pole->hookFish(Symbol(u"trout")));
    EXPECT_EQ(pole->state(), ItemFishingPole::NIBBLING);
}

TEST_F(ItemFishingPoleTest, ReelingInANibblingFishLetsItGoUnpaid) {
    castIntoTheWater();
    ASSERT_TRUE(pole->hookFish(Symbol(u"trout")));
    // Reeling in during the nibble drops the fish at once, before any frame is run.
    pole->reelIn(Vector3D(-40, 30, -50));
    EXPECT_EQ(pole->fish(), nullptr);
    // 18 frames, 0.6 s, is past the half second of reeling without a fish.
    run(0.6f);
    EXPECT_EQ(pole->state(), ItemFishingPole::REELED_IN) << "half a second without a fish";
    EXPECT_EQ(island->firstItemNamed(Symbol(u"trout")), nullptr);
    // Two seconds on the paying screen still bring nothing, because no fish was landed.
    screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
    run(2.0f);
    EXPECT_TRUE(g_fishPayments.empty());
}

TEST_F(ItemFishingPoleTest, ALandedFishPaysOnTheHomeScreenOnlyThenIsThrownBackAndRemoved) {
    castIntoTheWater();
    ASSERT_TRUE(pole->hookFish(Symbol(u"trout")));
    // Nine frames (0.3 s) outlast the 0.2 s nibble.
    run(0.3f);
    ASSERT_EQ(pole->state(), ItemFishingPole::BITING) << "the fish bit after nibbling";
    // Kept so the end of the test can check that the thrown-back fish ends up where it was hooked.
    const Vector3D hookedAt = pole->fish()->position();
    pole->reelIn(Vector3D(-40, 30, -50));
    EXPECT_EQ(pole->fish()->state(), ItemFish::CAUGHT);
    // 27 frames (0.9 s) are still inside the second of reeling with a fish; six more (1.1 s in
    // all) finish it.
    run(0.9f);
    EXPECT_EQ(pole->state(), ItemFishingPole::REELING) << "a second with a fish";
    run(0.2f);
    ASSERT_EQ(pole->state(), ItemFishingPole::REELED_IN);
    EXPECT_EQ(pole->fish(), nullptr);
    auto* landed = static_cast<ItemFish*>(island->firstItemNamed(Symbol(u"trout")));
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->state(), ItemFish::LANDED);
    EXPECT_TRUE(landed->isHeld());
    EXPECT_FALSE(landed->isSaved());

    // 60 frames (2 s) on the shop screen pay nothing.
    for (int i = 0; i < 60; ++i) landed->update(1.0f / 30.0f);
    EXPECT_TRUE(g_fishPayments.empty()) << "not on the shop screen";
    screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
    // On the home screen the 14th frame still pays nothing and the 15th pays, once.
    for (int i = 0; i < 14; ++i) landed->update(1.0f / 30.0f);
    EXPECT_TRUE(g_fishPayments.empty());
    landed->update(1.0f / 30.0f);
    EXPECT_EQ(g_fishPayments, std::vector<std::uint32_t>{7});
    const std::vector<RecordedCall> earned = callsNamed("islandSandDollarsEarned");
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0].number(u"numSandDollars"), 7.0f);
    EXPECT_EQ(landed->state(), ItemFish::THROWN_BACK);

    // The fish is not marked for removal within 30 frames after being thrown back, but it is after
    // 31.
    for (int i = 0; i < 29 && !landed->isMarkedForRemoval(); ++i) landed->update(1.0f / 30.0f);
    EXPECT_FALSE(landed->isMarkedForRemoval());
    landed->update(1.0f / 30.0f);
    landed->update(1.0f / 30.0f);
    EXPECT_TRUE(landed->isMarkedForRemoval());
    expectNear(landed->position(), hookedAt, 1.0f);
    EXPECT_EQ(g_fishPayments.size(), 1u);
}

TEST_F(ItemFishingPoleTest, ALostFishSwimsAwayAndIsRemoved) {
    castIntoTheWater();
    ASSERT_TRUE(pole->hookFish(Symbol(u"trout")));
    // The lost fish is put on the island, unlike a reeled or dropped one, and the pole goes
    // straight back to waiting in the water.
    pole->loseFish();
    EXPECT_EQ(pole->state(), ItemFishingPole::IN_WATER);
    auto* lost = static_cast<ItemFish*>(island->firstItemNamed(Symbol(u"trout")));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->state(), ItemFish::SWIMMING_AWAY);
    // 15 frames (0.5 s) are longer than the 0.3 s swim-away animation.
    for (int i = 0; i < 15; ++i) lost->update(1.0f / 30.0f);
    EXPECT_TRUE(lost->isMarkedForRemoval());
}

TEST_F(ItemFishingPoleTest, DroppingThePoleLetsAHookedFishGo) {
    castIntoTheWater();
    ASSERT_TRUE(pole->hookFish(Symbol(u"trout")));
    // Unlike a lost fish, one let go by dropping the pole does not stay on the island.
    pole->onDropped(nullptr);
    EXPECT_EQ(pole->fish(), nullptr);
    EXPECT_EQ(pole->state(), ItemFishingPole::ON_ISLAND);
    EXPECT_EQ(island->firstItemNamed(Symbol(u"trout")), nullptr);
}

TEST_F(ItemFishingPoleTest, TheLureIsHiddenWhileBentAndAfterReelingIn) {
    castIntoTheWater();
    const std::size_t withLure = quadsDrawn();
    // The state is set directly, with no update, so only drawing differs: biting and reeled in
    // draw one quad fewer than in the water, reeling draws the same number.
    pole->setState(ItemFishingPole::BITING);
    EXPECT_EQ(quadsDrawn(), withLure - 1);
    pole->setState(ItemFishingPole::REELING);
    EXPECT_EQ(quadsDrawn(), withLure);
    pole->setState(ItemFishingPole::REELED_IN);
    EXPECT_EQ(quadsDrawn(), withLure - 1);
}

TEST_F(ItemFishingPoleTest, TheFishHangsByItsMiddleWhenCaughtAndByItsNoseOtherwise) {
    std::unique_ptr<ItemFish> trout(static_cast<ItemFish*>(newItem(u"trout", Vector3D(-20, 0, -50))));
    // Expects exactly one quad and returns its width, or 0 when nothing was drawn, so an empty
    // draw fails the assertion below instead of reading past the end.
    const auto drawnWidth = [&] {
        QuadRecorder canvas;
        trout->draw2D(canvas);
        const std::vector<DrawnQuad>& quads = canvas.drawnQuads();
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? 0.0f : quads.front().bounds.m_w;
    };
    // A caught fish and a landed one are both drawn by the middle (width 6); once thrown back it
    // is drawn by the nose, which is wider by 10 / 6.
    trout->catchFish();
    const float middle = drawnWidth();
    ASSERT_GT(middle, 0.0f);
    trout->land();
    EXPECT_FLOAT_EQ(drawnWidth(), middle);
    trout->setState(ItemFish::THROWN_BACK);
    EXPECT_NEAR(drawnWidth(), middle * 10 / 6, 0.01f);
    EXPECT_NEAR(drawnWidth(), middle * 10 / 6, 0.01f) << "drawn the same way again";
}

TEST_F(ItemFishingPoleTest, TheAnimalsDriveItThroughTheItemSide) {
    item::ItemSide& side = item::itemSide();
    side.readyPole(*pole);
    EXPECT_EQ(side.poleState(*pole), ItemFishingPole::READY);
    side.castPole(*pole);
    // After casting, the item side reports one below its own POLE_CAST constant.
    EXPECT_EQ(side.poleState(*pole), item::ItemSide::POLE_CAST - 1);
    std::unique_ptr<item::Item> pebble(newItem(u"pebble"));
    // An item that is no pole is accepted by castPole and reports state 0.
    side.castPole(*pebble);
    EXPECT_EQ(side.poleState(*pebble), 0);
}

}  // namespace
