// The hand of the swap level: which drops it refuses, the swap and its two
// phases, the held fish while the mermaid is busy, and the drop preview.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FishSwap/SwapLevelTesting.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishType.h"
#include "framework/InputEvent.h"
#include "math/Point.h"

namespace {

using namespace fishswap_testing;
using fishSwap::Level;

// The level has a 6 by 3 grid split into two rooms of three columns. Specials are off so that
// fills stay as written, and the weights choose the type the mermaid offers.
class SelectorTest : public SwapLevelTest {
protected:
    // A 3 by 3 room beside another, the mermaid offering the type of the weights.
    Level& level(const char* weights = "( species0: 1 )") {
        Level& made = readLevel(std::string("( size: [ 6 3 ] specialsPerHundred: 0 genericWeights: ") + weights +
                                " rooms: [ ( cameraPosition: [ 64 46 600 ] mermaidPosition: [ -100 0 0 ] firstColumn: 0 ) "
                                "( cameraPosition: [ 256 46 600 ] firstColumn: 3 ) ] grid: " + fullGrid(6, 3) + " )");
        return made;
    }
    // The held fish once the level offers one.
    Fish* held() {
        for (int i = 0; i < 3 && !swap().selector().holdsFish(); ++i) swap().update(STEP);
        return swap().selector().fish();
    }
    // The event carries the point (0, 0); the tests aim beforehand with pointAt or setPosition.
    void click() { swap().handleEvent(framework::Event(framework::Event::MOUSE_BUTTON_DOWN, math::Point(0, 0), 1)); }
};

// The held fish is species 0, and the middle row reads 0 0 1, so a drop on (2, 1) would complete a
// row of three zeros. Each case spoils that drop one way, on a fresh level. The last case leaves
// the target alone but sets the partner fish at (1, 1) moving in. A refused drop must leave no
// swapper, the same held fish, the grid unchanged and no notes.
TEST_F(SelectorTest, RefusedDropsChangeNothing) {
    struct Case {
        const char* what;
        void (*spoil)(Slot&);
    };
    const Case cases[] = {
        {"a locked slot", [](Slot& slot) { slot.lock(); }},
        {"a blocked slot", [](Slot& slot) { slot.setBlocked(true); }},
        {"a fish on its way in", [](Slot& slot) { slot.fish()->setState(Fish::MOVING_IN); }},
        {"a caged slot", [](Slot& slot) { slot.setCaged(true); }},
        {"nothing wrong but no group", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level();
        fill({"222222", "001111", "222222"});
        Fish* hand = held();
        ASSERT_NE(hand, nullptr);
        Slot& target = *swap().grid()->slot(GridAddress(2, 1));
        if (c.spoil)
            c.spoil(target);
        else
            swap().grid()->slot(GridAddress(1, 1))->fish()->setState(Fish::MOVING_IN);   // its partner busy
        const std::vector<std::string> before = types();
        pointAt(2, 1);
        click();
        EXPECT_EQ(swap().selector().swapper(), nullptr);
        EXPECT_EQ(swap().selector().fish(), hand);
        EXPECT_EQ(hand->state(), Fish::HELD);
        EXPECT_EQ(types(), before);
        EXPECT_TRUE(takeNotes().empty()) << "no swap script";
    }
    // Outside the grid: nothing either.
    level();
    // Aiming far left of the grid must also be refused.
    fill({"222222", "001111", "222222"});
    Fish* hand = held();
    swap().selector().setPosition(Vector3D(-500, 0, 0));
    click();
    EXPECT_EQ(swap().selector().swapper(), nullptr);
    EXPECT_EQ(swap().selector().fish(), hand);
}

// The fill puts a special of type 8 at (0, 1), and a crown dropped there stays in the hand.
// Dropped on the species-0 fish at (1, 1), the crown leaves the hand and becomes one SpecialCrown
// aimed at species 0.
TEST_F(SelectorTest, AHeldSpecialIsNotDroppedOnAnotherSpecialAndGoesOffOnASpeciesFish) {
    level("( crown: 1 )");
    fill({"222222", "801111", "222222"});
    Fish* hand = held();
    ASSERT_EQ(hand->type(), fishSwap::FISH_CROWN);
    pointAt(0, 1);
    click();
    EXPECT_EQ(swap().selector().fish(), hand);
    EXPECT_TRUE(swap().specials().empty());
    EXPECT_EQ(types()[1], "801111");

    pointAt(1, 1);
    click();
    EXPECT_FALSE(swap().selector().holdsFish()) << "the crown left the hand";
    ASSERT_EQ(swap().specials().size(), 1u);
    EXPECT_EQ(static_cast<const fishSwap::SpecialCrown*>(swap().specials()[0].get())->target(), 0);
}

// The hand starts 20 right and 30 above the target. Accepting the drop locks the other group slots
// (0, 1) and (1, 1) but not the target, and the swap starts in its move-apart phase.
TEST_F(SelectorTest, AnAcceptedDropSwapsInTwoPhasesAndPlaysTheMatch) {
    level();
    fill({"222222", "001111", "222222"});
    Fish* hand = held();
    Slot& target = *swap().grid()->slot(GridAddress(2, 1));
    Fish* leaving = target.fish();
    pointAt(2, 1);
    hand->setPosition(target.position() + Vector3D(20, 30, 0));
    click();
    ASSERT_NE(swap().selector().swapper(), nullptr);
    EXPECT_EQ(takeNotes().back(), "swapFish");
    EXPECT_EQ(hand->state(), Fish::SWAPPING);
    EXPECT_EQ(leaving->state(), Fish::SWAPPING);
    EXPECT_TRUE(swap().grid()->slot(GridAddress(0, 1))->isLocked());
    EXPECT_TRUE(swap().grid()->slot(GridAddress(1, 1))->isLocked());
    EXPECT_FALSE(target.isLocked());
    EXPECT_FALSE(swap().selector().swapper()->isMovingIntoPlace());

    // Apart for moveApartTime, into place for moveIntoPlaceTime: 0.4 s.
    unsigned updates = 0;
    while (swap().selector().swapper() && updates < 40) {
        swap().update(STEP);
        ++updates;
        if (updates == 2) {
            // By the second update the two fish have moved apart sideways, the slot's fish to the
            // left and the hand further right.
            EXPECT_LT(leaving->position().x, target.position().x) << "the slot's fish moves aside, away from the hand";
            EXPECT_GT(hand->position().x, target.position().x + 20);
        }
    }
    // After the swap, the hand's fish sits exactly in the target slot and the selector holds the
    // displaced fish. A single match pop is queued with three fish pending. Its "match" note has
    // played, but no fish has popped yet.
    EXPECT_NEAR((updates - 1) * STEP, 0.4f, 2 * STEP);
    EXPECT_EQ(target.fish(), hand);
    EXPECT_EQ(hand->position(), target.position());
    EXPECT_EQ(swap().selector().fish(), leaving);
    EXPECT_EQ(leaving->state(), Fish::HELD);
    ASSERT_EQ(swap().matchPops().size(), 1u);
    EXPECT_EQ(swap().matchPops()[0]->pendingCount(), 3u);
    const std::vector<std::string> notes = takeNotes();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "match"), 1);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "fishMatched"), 0) << "the first pop comes with the next update";
}

TEST_F(SelectorTest, FishAlreadyACellApartSkipTheFirstPhase) {
    level();
    fill({"222222", "001111", "222222"});
    Fish* hand = held();
    Slot& target = *swap().grid()->slot(GridAddress(2, 1));
    pointAt(2, 1);
    // Starting a whole cell (64) to the right, the fish go straight to moving into place, and the
    // swap takes only its 0.2 s second phase.
    hand->setPosition(target.position() + Vector3D(64, 0, 0));
    click();
    ASSERT_NE(swap().selector().swapper(), nullptr);
    EXPECT_TRUE(swap().selector().swapper()->isMovingIntoPlace());
    unsigned updates = 0;
    while (swap().selector().swapper() && updates < 40) {
        swap().update(STEP);
        ++updates;
    }
    EXPECT_NEAR((updates - 1) * STEP, 0.2f, 2 * STEP);
}

TEST_F(SelectorTest, WhileTheMermaidIsBusyTheHeldFishNeitherMovesNorDraws) {
    level();
    fill({"222222", "001111", "222222"});
    Fish* hand = held();
    swap().selector().setPosition(Vector3D(150, 80, 0));
    // A busy mermaid freezes the held fish in place and stops it from being drawn. Once she is
    // idle, the fish moves toward the hand at x 150 and is drawn again.
    swap().mermaid().startDiscard();
    ASSERT_TRUE(swap().mermaid().isBusy());
    const Vector3D before = hand->position();
    swap().selector().update(STEP);
    EXPECT_EQ(hand->position(), before);
    canvas.batches.clear();
    swap().selector().render(canvas);
    EXPECT_TRUE(canvas.drawnBatches().empty());
    // Idle again, the hand pulls it and draws it.
    swap().mermaid().goIdle();
    swap().selector().update(STEP);
    EXPECT_GT(hand->position().x, before.x);
    swap().selector().render(canvas);
    EXPECT_FALSE(canvas.drawnBatches().empty());
}

TEST_F(SelectorTest, ThePreviewOutlinesTheGroupUnderTheHand) {
    level();
    // The fill lists rows from the top, so the last string is row 0 and puts a 0 at (1, 0).
    // Dropping the held 0 on (2, 1) would join (0, 1), (1, 1) and (1, 0) into a group of four.
    // Each group slot marks only the edges it shares with a non-group neighbour or the grid's
    // border, all in outline type 0, the held species.
    fill({"222222", "001111", "202111"});
    held();
    pointAt(2, 1);
    swap().update(STEP);
    // The group: (0, 1), (1, 1), (2, 1) and (1, 0); the hand over (2, 1).
    struct Case {
        unsigned x, y;
        bool top, right, bottom, left;
    };
    const Case outlined[] = {{0, 1, true, false, true, true},
                             {1, 1, true, false, false, false},
                             {2, 1, true, true, true, false},
                             {1, 0, false, true, true, true}};
    for (const Case& c : outlined) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        const Slot& slot = *swap().grid()->slot(GridAddress(c.x, c.y));
        EXPECT_EQ(slot.outlineType(), 0);
        EXPECT_EQ(slot.edge(Slot::EDGE_TOP), c.top);
        EXPECT_EQ(slot.edge(Slot::EDGE_RIGHT), c.right);
        EXPECT_EQ(slot.edge(Slot::EDGE_BOTTOM), c.bottom);
        EXPECT_EQ(slot.edge(Slot::EDGE_LEFT), c.left);
    }
    EXPECT_TRUE(swap().grid()->slot(GridAddress(2, 1))->isGlowTarget());
    // The slots outside the group, including (3, 1) in the next room, show no edge.
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{2u, 2u}, std::pair{3u, 1u}})
        for (int edge = 0; edge < 4; ++edge) EXPECT_FALSE(swap().grid()->slot(GridAddress(x, y))->edge(edge)) << x << y;
    // Away from any group, no outline is left.
    pointAt(2, 2);
    swap().update(STEP);
    for (int edge = 0; edge < 4; ++edge) EXPECT_FALSE(swap().grid()->slot(GridAddress(0, 1))->edge(edge));
}

// Over the species-3 fish at (1, 1), the crown's outline takes type 3 and that fish alone is
// outlined on all four sides. Off the grid, the selector's outline type returns to the crown's own
// type.
TEST_F(SelectorTest, AHeldCrownsOutlineTakesTheColourOfTheFishUnderIt) {
    level("( crown: 1 )");
    fill({"222222", "031111", "222222"});
    Fish* hand = held();
    ASSERT_EQ(hand->type(), fishSwap::FISH_CROWN);
    pointAt(1, 1);
    swap().update(STEP);
    EXPECT_EQ(swap().selector().outlineType(), 3);
    const Slot& under = *swap().grid()->slot(GridAddress(1, 1));
    EXPECT_EQ(under.outlineType(), 3);
    for (int edge = 0; edge < 4; ++edge) EXPECT_TRUE(under.edge(edge)) << edge;
    swap().selector().setPosition(Vector3D(-500, 0, 0));
    EXPECT_EQ(swap().selector().outlineType(), fishSwap::FISH_CROWN);
}

}  // namespace
