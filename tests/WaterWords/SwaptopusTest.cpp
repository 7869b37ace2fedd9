// The swaptopus: filling and leaving its bottle, following the pointer,
// riding two tiles half a turn and swapping their letters and key marks at the
// ride's end, cancelling, and swimming back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WaterWords/WaterWordsTesting.h"
#include "minigame/Tutorial.h"

namespace {

using namespace waterwords_testing;
using math::GridAddress;
using waterWords::Level;
using waterWords::Swaptopus;
using waterWords::Tile;

class SwaptopusTest : public WaterWordsFixture {
protected:
    // Each call runs fixed 0.01 s frames, and the half-step slack keeps float drift from adding a
    // frame: 0.5 s gives 50 updates, 0.49 s gives 49 and 0.03 s gives 3.
    void runFrames(Swaptopus& swaptopus, float seconds, float step = 0.01f) {
        for (float t = 0.0f; t < seconds - step * 0.5f; t += step) swaptopus.update(step);
    }
};

TEST_F(SwaptopusTest, FourQuarterFillsLetItOutOfItsBottle) {
    Level& level = levelOf({"seal"});
    Swaptopus& swaptopus = level.swaptopus(0);
    ASSERT_EQ(swaptopus.state(), Swaptopus::BOTTLED);
    // These are the animations expected after the first three quarter fills (0.25, 0.5, 0.75), all
    // still bottled; the fourth quarter frees it instead.
    const char* animations[] = {"swaptopusInBottle1a", "swaptopusInBottle2a", "swaptopusInBottle3a"};
    for (int i = 0; i < 3; ++i) {
        swaptopus.fill(0.25f);
        // One frame after each fill comes before the state and animation are checked.
        swaptopus.update(0.01f);
        EXPECT_EQ(swaptopus.state(), Swaptopus::BOTTLED) << i;
        EXPECT_EQ(swaptopus.animation().toNonNullString().toUtf8(), animations[i]);
    }
    // The fourth quarter brings the fill to 1.0, so the swaptopus leaves the bottle, its fill
    // drops back to 0 and the exit animation starts.
    swaptopus.fill(0.25f);
    EXPECT_EQ(swaptopus.state(), Swaptopus::LEAVING_BOTTLE);
    EXPECT_FLOAT_EQ(swaptopus.fillLevel(), 0.0f);
    EXPECT_EQ(swaptopus.animation().toNonNullString().toUtf8(), "swaptopusExitBottle");
    // Exactly one exit note already, with no frame run, shows the exit animation went to its end
    // inside the fill call.
    EXPECT_EQ(takeNotes("swaptopusExitBottle").size(), 1u) << "run to its end at once";

    // Out of its bottle it gains fill but is never released; the fill stays at most 1.
    swaptopus.fill(0.75f);
    // Two fills of 0.75 would make 1.5, but the check below expects 1.0, so the fill is clamped
    // and a free swaptopus is not released again.
    swaptopus.fill(0.75f);
    EXPECT_EQ(swaptopus.state(), Swaptopus::LEAVING_BOTTLE);
    EXPECT_FLOAT_EQ(swaptopus.fillLevel(), 1.0f);
    // The test data has no skeletons: the animation lasts no time.
    swaptopus.update(0.01f);
    EXPECT_EQ(swaptopus.state(), Swaptopus::FREE);
    // No script note comes for the release; the next test counts it on the tutorial event instead.
    EXPECT_EQ(takeNotes("swaptopusEnter").size(), 0u) << "a tutorial event, not a script";
    EXPECT_FALSE(swaptopus.isBottled());

    // The level fills the fullest bottled one, the first of equals.
    level.fillSwaptopus(0.25f);
    EXPECT_FLOAT_EQ(level.swaptopus(1).fillLevel(), 0.25f);
    level.fillSwaptopus(0.25f);
    EXPECT_FLOAT_EQ(level.swaptopus(1).fillLevel(), 0.5f);
    EXPECT_FLOAT_EQ(level.swaptopus(2).fillLevel(), 0.0f);
}

TEST_F(SwaptopusTest, FreedAfterTheGoalItSendsNoTutorialEvent) {
    const struct {
        const char* name;
        bool goalReached;
        int expected;
    } cases[] = {{"in play", false, 1}, {"after the goal", true, 0}};
    for (const auto& c : cases) {
        Level& level = levelOf({"seal"}, c.goalReached ? 0 : 3);
        minigame::TutorialEvent* event = engine->tutorial()->findEvent(Symbol(u"swaptopusEnter"));
        ASSERT_NE(event, nullptr);
        // The event count is read before and after, so only the change caused by this one release
        // is compared.
        const int before = static_cast<int>(event->count());
        level.swaptopus(0).release();
        EXPECT_EQ(static_cast<int>(event->count()) - before, c.expected) << c.name;
    }
}

TEST_F(SwaptopusTest, TheRideTurnsTheTilesHalfARoundAndSwapsAtItsEnd) {
    Level& level = levelOf({"seal"});
    Tile& first = *level.tileAt(GridAddress(0, 0));
    Tile& second = *level.tileAt(GridAddress(2, 0));
    first.setKey(true);
    Swaptopus& swaptopus = level.swaptopus(0);
    swaptopus.release();
    // Selecting a released swaptopus sets it reaching toward the pointer until a tile is clicked.
    level.selectSwaptopus(0);
    EXPECT_EQ(swaptopus.state(), Swaptopus::REACHING);

    // It follows the pointer, halving the distance each frame, at most 750 pixels a second.
    swaptopus.setTargetPoint(swaptopus.position() + math::Vector2D(100.0f, 0.0f));
    const math::Vector2D start = swaptopus.position();
    swaptopus.update(0.1f);
    game_widget_testing::expectNear(swaptopus.position(), start + math::Vector2D(50.0f, 0.0f));
    // Now the target is 1000 px away: half the gap would be 500 px, but the cap limits the move to
    // 75 px in 0.1 s.
    swaptopus.setTargetPoint(swaptopus.position() + math::Vector2D(0.0f, 1000.0f));
    const math::Vector2D before = swaptopus.position();
    swaptopus.update(0.1f);
    game_widget_testing::expectNear(swaptopus.position(), before + math::Vector2D(0.0f, 75.0f));

    // The first click marks the tile and the swaptopus holds it; the same address is then refused
    // as the second tile.
    level.swapTileClicked(GridAddress(0, 0));
    EXPECT_EQ(swaptopus.state(), Swaptopus::HOLDING_ONE);
    EXPECT_TRUE(first.isSwapMarked());
    EXPECT_FALSE(swaptopus.canTakeSecondTile(GridAddress(0, 0)));
    EXPECT_TRUE(swaptopus.canTakeSecondTile(GridAddress(2, 0)));
    // The second click starts the ride, and each of the two clicks sends one swapTileSelected
    // note.
    level.swapTileClicked(GridAddress(2, 0));
    EXPECT_EQ(swaptopus.state(), Swaptopus::RIDING);
    EXPECT_EQ(takeNotes("swapTileSelected").size(), 2u);

    const math::Vector2D c1 = Level::cellPosition(GridAddress(0, 0));
    const math::Vector2D c2 = Level::cellPosition(GridAddress(2, 0));
    // The tiles turn about this midpoint of their two cells, so each keeps its distance to it
    // throughout the ride.
    const math::Vector2D middle = math::scaled(c1 + c2, 0.5f);
    // Halfway through the ride of about one second the turn stands near -90 degrees, half of the
    // -180 of a half turn.
    runFrames(swaptopus, 0.5f);
    EXPECT_NEAR(swaptopus.rotation(), -90.0f, 2.0f);
    EXPECT_NEAR((first.position() - middle).length(), (c1 - middle).length(), 0.001f) << "about the midpoint";
    EXPECT_EQ(first.letter(), u's') << "letters change only at the ride's end";
    // During the ride the swaptopus sits on the screen pixel of the second tile.
    game_widget_testing::expectNear(swaptopus.position(), engine->view().worldToScreen(second.position()));
    // After 0.99 s the ride is still running, and the first tile has all but reached the second
    // tile's cell.
    runFrames(swaptopus, 0.49f);
    EXPECT_EQ(swaptopus.state(), Swaptopus::RIDING);
    game_widget_testing::expectNear(first.position(), c2, 0.01f);
    // Passing 1 s ends the ride. The letters and key marks swap, the swap marks clear, and each
    // tile is back in its own cell.
    runFrames(swaptopus, 0.03f);
    EXPECT_EQ(swaptopus.state(), Swaptopus::SWIMMING_BACK);
    EXPECT_EQ(first.letter(), u'a');
    EXPECT_EQ(second.letter(), u's');
    EXPECT_FALSE(first.isKey());
    EXPECT_TRUE(second.isKey());
    EXPECT_FALSE(first.isSwapMarked() || second.isSwapMarked());
    game_widget_testing::expectNear(first.position(), c1);
    game_widget_testing::expectNear(second.position(), c2);
    // One tileSwapped note comes per tile.
    EXPECT_EQ(takeNotes("tileSwapped").size(), 2u);

    // Back into the bottle, empty (the test data's animations last no time).
    runFrames(swaptopus, 0.99f);
    EXPECT_EQ(swaptopus.state(), Swaptopus::SWIMMING_BACK);
    // Here the level is updated, not the swaptopus. The checks show that this frame moves the
    // swaptopus on and that the level drops its selection once the swaptopus is bottled.
    level.update(0.02f);
    EXPECT_EQ(swaptopus.state(), Swaptopus::ENTERING_BOTTLE);
    game_widget_testing::expectNear(swaptopus.position(), swaptopus.bottlePosition());
    level.update(0.01f);
    EXPECT_EQ(swaptopus.state(), Swaptopus::BOTTLED);
    EXPECT_FLOAT_EQ(swaptopus.fillLevel(), 0.0f);
    EXPECT_EQ(level.selectedSwaptopus(), nullptr);
}

TEST_F(SwaptopusTest, ASecondClickOnTheFirstTileCancels) {
    Level& level = levelOf({"seal"});
    Swaptopus& swaptopus = level.swaptopus(0);
    swaptopus.release();
    level.selectSwaptopus(0);
    level.swapTileClicked(GridAddress(1, 0));
    // Clicking the held tile again cancels the swap: the swaptopus retreats, the mark clears, the
    // letter stays 'e', and one cancelSwap note is sent.
    level.swapTileClicked(GridAddress(1, 0));
    EXPECT_EQ(swaptopus.state(), Swaptopus::RETREATING);
    EXPECT_FALSE(level.tileAt(GridAddress(1, 0))->isSwapMarked());
    EXPECT_EQ(level.tileAt(GridAddress(1, 0))->letter(), u'e');
    EXPECT_EQ(takeNotes("cancelSwap").size(), 1u);
    // The retreat ends after about a second with the swaptopus free, not bottled as after a
    // finished ride.
    runFrames(swaptopus, 1.01f);
    EXPECT_EQ(swaptopus.state(), Swaptopus::FREE) << "still out of its bottle";
}

}  // namespace

namespace {

TEST_F(SwaptopusTest, GivingUpDuringARidePutsTheTilesBackUnswapped) {
    Level& level = levelOf({"seal"});
    Swaptopus& swaptopus = level.swaptopus(0);
    swaptopus.release();
    level.selectSwaptopus(0);
    level.swapTileClicked(GridAddress(0, 0));
    level.swapTileClicked(GridAddress(3, 0));
    ASSERT_EQ(swaptopus.state(), Swaptopus::RIDING);
    // This is 40 frames, 0.4 s, into the ride, while the tiles are still turning.
    for (int i = 0; i < 40; ++i) swaptopus.update(0.01f);
    // Cancelling mid-ride leaves the letters unswapped, since they change only at the ride's end,
    // and puts both tiles straight back in their cells.
    level.cancelSwap();
    EXPECT_EQ(swaptopus.state(), Swaptopus::RETREATING);
    // In "seal" the tile at x 0 holds 's' and the tile at x 3 holds 'l'.
    for (const auto& [x, letter] : {std::pair{0u, u's'}, std::pair{3u, u'l'}}) {
        const Tile& tile = *level.tileAt(GridAddress(x, 0));
        EXPECT_EQ(tile.letter(), letter) << x;
        EXPECT_FALSE(tile.isSwapMarked()) << x;
        game_widget_testing::expectNear(tile.position(), Level::cellPosition(GridAddress(x, 0)));
    }
}

}  // namespace
