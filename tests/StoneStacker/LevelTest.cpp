// The stacking level played by clicks on the fixture's level: stones taken,
// stacked and dropped, the tower hand-over, the hints of the first level,
// the end of the level and its bonus.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StoneStacker/StoneStackerTesting.h"
#include "StoneStacker/source/SpecialAgentHammer.h"
#include "minigame/Tutorial.h"

namespace {

using namespace stonestacker_testing;

// The stacking fixture with helpers that reshape a revealed stone to fit or not fit, and that read
// the shown tutorial display.
class StackingLevelTest : public StackerTest {
protected:
    // A revealed stone, made to fit on the builder's top stone or not.
    Stone* revealedStone(bool fitting, const Stone* except = nullptr) {
        // The top is null on a tower without stones; the wanted connection then falls back to 0.
        const Stone* top = level().builder().topStone();
        // Takes the first revealed stone other than except and changes it in place. It makes the
        // stone non-wild and sets its bottom to the wanted connection, or to the next connection
        // modulo 3. It returns null when no other revealed stone exists.
        for (Stone* stone : stonesIn(Stone::REVEALED)) {
            if (stone == except) continue;
            stone->setWild(false);
            const int wanted = top ? top->topConnection() : 0;
            stone->setBottomConnection(fitting ? wanted : (wanted + 1) % 3);
            return stone;
        }
        return nullptr;
    }
    // The shown tutorial display's name; empty without one.
    std::string shownDisplay() {
        // Returns an empty string both when there is no tutorial and when nothing is shown.
        minigame::Tutorial* tutorial = engine->tutorial();
        return tutorial && tutorial->current() ? tutorial->current()->name().toNonNullString().toUtf8() : "";
    }
    // Defines the four displays that the first-level hint test expects to see, one after another.
    void defineHintDisplays() {
        define(u"defineTutorial",
               u"( displays: [ ( name: 'clickStone' ) ( name: 'stackAnother' ) ( name: 'stackThemAll' ) "
               u"( name: 'stoneStackedWrong' ) ] )");
        testing_support::CaptureStream quiet;
        engine->defineTutorial();
    }
};

TEST_F(StackingLevelTest, TheFixtureLaysOutItsTableauWithTheRevealedStonesChainedFromTheBaseStone) {
    testing_support::CaptureStream quiet;
    stoneStacker::Level& made = readFixtureLevel();
    ASSERT_EQ(made.stones().size(), 5u);
    EXPECT_EQ(stonesIn(Stone::REVEALED).size(), 3u);
    EXPECT_EQ(stonesIn(Stone::OBSCURED).size(), 2u);
    EXPECT_EQ(stoneAt(0)->state(), Stone::OBSCURED);
    EXPECT_EQ(stoneAt(1)->state(), Stone::OBSCURED);
    // The point (450, 150) on the screen picks stone 2, which is the stone the hint points at.
    EXPECT_EQ(made.pickStone(*made.camera(), Vector2D(450, 150)), stoneAt(2)) << "the hint's stone";
    EXPECT_EQ(made.stones().back(), stoneAt(4)) << "the highest z is drawn last";

    ASSERT_NE(made.tower(), nullptr);
    ASSERT_NE(made.nextTower(), nullptr);
    EXPECT_EQ(made.towerCount(), 2);
    ASSERT_EQ(made.tower()->stoneCount(), 1u);
    const Stone& base = *made.tower()->topStone();
    // The tower starts with a half base stone that has no bottom and is already stacked.
    EXPECT_TRUE(base.isHalf());
    EXPECT_FALSE(base.hasBottom());
    EXPECT_EQ(base.state(), Stone::STACKED);

    // Some order of the revealed stones stacks each on the one before,
    // starting on the base stone.
    std::vector<Stone*> revealed = stonesIn(Stone::REVEALED);
    // Sorting by pointer gives next_permutation a first order, so the loop visits every order of
    // the revealed stones.
    std::sort(revealed.begin(), revealed.end());
    bool chained = false;
    // For each order, every stone must fit the one below it, starting on the base; a single order
    // that works is enough.
    do {
        const Stone* below = &base;
        bool all = true;
        for (const Stone* stone : revealed) {
            all = all && stone->fits(*below);
            below = stone;
        }
        chained = chained || all;
    } while (std::next_permutation(revealed.begin(), revealed.end()));
    EXPECT_TRUE(chained);
    // These words must not appear in the captured log of reading the level.
    for (const char* fault : {"placeholder", "no character", "should be type"})
        EXPECT_EQ(quiet.text().find(fault), std::string::npos) << quiet.text();
}

TEST_F(StackingLevelTest, AnAcceptedStoneScoresFliesUpAndIsStackedRevealingWhatItCovered) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    Stone* cover = stoneAt(4);
    cover->setWild(false);
    // Matching the cover's bottom to the top stone's connection makes it fit.
    cover->setBottomConnection(level().builder().topStone()->topConnection());
    // Discards the notes made while the level was read, so only this click's notes are compared.
    takeNotes();
    EXPECT_TRUE(click(*cover));
    EXPECT_EQ(engine->score(), 5u);
    // A taken stone leaves the level's stone list, but the test still holds a pointer to it.
    EXPECT_EQ(level().stones().size(), 4u);
    EXPECT_EQ(cover->state(), Stone::FLYING_TO_BUILDER);
    EXPECT_TRUE(level().builder().isBusy());
    // Stones 0 and 1 were obscured by stone 4, so taking stone 4 reveals both.
    EXPECT_EQ(stoneAt(0)->state(), Stone::REVEALED) << "uncovered";
    EXPECT_EQ(stoneAt(1)->state(), Stone::REVEALED);
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"stoneLiftOff"});

    settle();
    EXPECT_EQ(level().tower()->stoneCount(), 2u);
    EXPECT_EQ(level().tower()->topStone(), cover);
    EXPECT_EQ(cover->state(), Stone::STACKED);
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"stoneStack"});
    EXPECT_EQ(level().maxTowerHeight(), 2);
    EXPECT_EQ(level().bonusSandDollars(), 20u);
    EXPECT_EQ(level().results().biggestCombo, 2u);
    EXPECT_EQ(level().state(), stoneStacker::Level::PLAYING);
}

TEST_F(StackingLevelTest, TheMouseOverAFittingStoneLightsTheEdgesThatMeet) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    Stone& top = *level().builder().topStone();
    Stone* fitting = revealedStone(true);
    Stone* wrong = revealedStone(false, fitting);
    // Rounds the point to the nearest pixel and sends it as mouse motion; the level must never
    // claim the event.
    const auto moveTo = [&](const Vector2D& point) {
        framework::Event motion(framework::Event::MOUSE_MOTION,
                                math::Point(static_cast<int>(point.x + 0.5f), static_cast<int>(point.y + 0.5f)), 0);
        EXPECT_FALSE(level().handleEvent(motion)) << "the hover never takes the event";
    };
    moveTo(screenPointOf(*fitting));
    EXPECT_TRUE(fitting->bottomGlowOn());
    EXPECT_TRUE(top.topGlowOn());
    // Hovering a stone that does not fit puts out every glow, including the fitting stone's glow.
    moveTo(screenPointOf(*wrong));
    EXPECT_FALSE(fitting->bottomGlowOn());
    EXPECT_FALSE(wrong->bottomGlowOn());
    EXPECT_FALSE(top.topGlowOn());
    moveTo(screenPointOf(*fitting));
    // The pointer is still over the fitting stone, yet adding an agent clears both glows.
    level().addAgent(std::make_unique<stoneStacker::SpecialAgentHammer>());
    EXPECT_FALSE(fitting->bottomGlowOn()) << "an agent puts the glows out";
    EXPECT_FALSE(top.topGlowOn());
}

TEST_F(StackingLevelTest, AWrongStoneFliesHomeAfterItsCueAndBlocksStoneClicksUntilDropped) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    // The wrong stone is chosen first and the fitting one is chosen among the others, so the two
    // are never the same stone.
    Stone* wrong = revealedStone(false);
    ASSERT_NE(wrong, nullptr);
    Stone* other = revealedStone(true, wrong);
    ASSERT_NE(other, nullptr);
    takeNotes();
    EXPECT_TRUE(click(*wrong));
    EXPECT_EQ(engine->score(), 0u) << "a wrong stone scores nothing";
    EXPECT_TRUE(level().builder().hasWrongPlacement());
    // Another stone's click does nothing while the wrong one is pending.
    EXPECT_FALSE(click(*other));
    EXPECT_EQ(other->state(), Stone::REVEALED);
    EXPECT_EQ(level().builder().held().size(), 1u);

    bool cued = false;
    // Steps one frame at a time, for at most 100 frames, until the wrong stone flies home, and
    // collects the notes after each frame; the cue must appear among them.
    for (unsigned i = 0; i < 100 && wrong->state() != Stone::FLYING_TO_TABLEAU; ++i) {
        steps(1);
        for (const std::string& note : takeNotes()) cued = cued || note == "stoneStackWrong";
    }
    EXPECT_TRUE(cued) << "the cue comes before the stone flies home";
    EXPECT_EQ(wrong->state(), Stone::FLYING_TO_TABLEAU);
    // While flying home, the wrong stone is back in the level's stone list.
    EXPECT_NE(std::find(level().stones().begin(), level().stones().end(), wrong), level().stones().end());
    settle();
    EXPECT_EQ(wrong->state(), Stone::REVEALED);
    EXPECT_EQ(level().tower()->stoneCount(), 1u);
    EXPECT_FALSE(level().builder().hasWrongPlacement());
    // Once the stone has landed and the placement is cleared, the other stone (made to fit) is
    // accepted and scores 5.
    EXPECT_TRUE(click(*other)) << "clicks work again";
    EXPECT_EQ(engine->score(), 5u);
}

TEST_F(StackingLevelTest, AClickOnTheNextTowerWorksWhileTheIdleBuilderWaitsForAWrongStone) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    steps(20);   // the next tower has reached the entrance
    Stone* wrong = revealedStone(false);
    takeNotes();
    ASSERT_TRUE(click(*wrong));
    ASSERT_TRUE(level().builder().isIdle());
    ASSERT_TRUE(level().builder().hasWrongPlacement());
    stoneStacker::Tower* next = level().nextTower();
    // The click returns false, yet the hand-over happens: the next tower becomes current, the old
    // one leaves, the tower count reaches 3 and the builder lowers.
    EXPECT_FALSE(clickNextTower());
    EXPECT_EQ(level().tower(), next);
    EXPECT_EQ(level().leavingTowers().size(), 1u);
    EXPECT_EQ(level().towerCount(), 3);
    EXPECT_EQ(level().builder().state(), stoneStacker::TowerBuilder::LOWERING);
    const std::vector<std::string> notes = takeNotes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "scoreTower"), notes.end());
}

TEST_F(StackingLevelTest, OnTheFirstLevelTheHintsHoldBackWrongStonesAndTheNextTowerAndShowOnce) {
    defineHintDisplays();
    testing_support::CaptureStream quiet;
    readFixtureLevel(true);
    engine->play();
    EXPECT_EQ(shownDisplay(), "clickStone");
    Stone* wrong = revealedStone(false);
    // The click is consumed, but the stone stays revealed and the builder holds nothing.
    EXPECT_TRUE(click(*wrong)) << "consumed";
    EXPECT_EQ(wrong->state(), Stone::REVEALED) << "refused before the first stack";
    EXPECT_FALSE(level().builder().holdsStone());
    steps(20);
    // Even with the next tower at the entrance, clicking it starts no new tower.
    clickNextTower();
    EXPECT_EQ(level().leavingTowers().size(), 0u) << "no new tower before two stacks";

    Stone* first = revealedStone(true);
    ASSERT_TRUE(click(*first));
    EXPECT_EQ(shownDisplay(), "stackAnother");
    settle();
    clickNextTower();
    EXPECT_EQ(level().leavingTowers().size(), 0u) << "no new tower after one stack";

    wrong = revealedStone(false);
    ASSERT_TRUE(click(*wrong));
    // The first wrong stone after a stack shows stoneStackedWrong. After the display is hidden, a
    // second wrong stone shows nothing.
    EXPECT_EQ(shownDisplay(), "stoneStackedWrong");
    EXPECT_TRUE(level().hints().wrongShown());
    settle();
    engine->hideTutorialDisplay();
    wrong = revealedStone(false);
    ASSERT_TRUE(click(*wrong));
    EXPECT_EQ(shownDisplay(), "") << "shown once only";
    settle();

    Stone* second = revealedStone(true);
    ASSERT_TRUE(click(*second));
    EXPECT_EQ(shownDisplay(), "stackThemAll");
    settle();
    engine->hideTutorialDisplay();
    Stone* third = revealedStone(true);
    // The third stone can be null if no revealed stone is left; the test then skips that stack.
    if (third) {
        ASSERT_TRUE(click(*third));
        EXPECT_EQ(shownDisplay(), "") << "nothing after the second stack";
        settle();
    }
    // At least two stacks have been counted, and that unlocks the next tower.
    EXPECT_GE(level().hints().stackCount(), 2);
    clickNextTower();
    EXPECT_EQ(level().leavingTowers().size(), 1u) << "two stacks allow the next tower";
}

TEST_F(StackingLevelTest, TheLastStoneEndsTheLevelOnceItsTowerHasLeftAndTheLevelNeverFails) {
    testing_support::CaptureStream quiet;
    // A tableau of a single stone with no specials and no wilds, so the first click takes the last
    // stone.
    readLevel("( cameraPosition: [ 0 0 600 ] buildPosition: [ -250 -100 0 ] carrierEntrance: [ 250 -60 0 ] "
              "discardDestination: [ -600 -100 0 ] numConnectionTypes: 4 specialsPerHundred: 0 wildsPerHundred: 0 "
              "climbStructure: 'ladder' tableauSections: [ ( layout: [ [ 43 -156 0 ] ] ) ] )");
    ASSERT_EQ(level().stones().size(), 1u);
    Stone* last = level().stones().front();
    ASSERT_TRUE(last->fits(*level().builder().topStone())) << "the chain starts on the base stone";
    takeNotes();
    ASSERT_TRUE(click(*last));
    bool finishing = false;
    // Steps for at most 100 frames until the level leaves PLAYING.
    for (unsigned i = 0; i < 100 && level().state() == stoneStacker::Level::PLAYING; ++i) steps(1);
    finishing = level().state() == stoneStacker::Level::FINISHING;
    EXPECT_TRUE(finishing) << "state 1 as soon as the last stone is placed";
    EXPECT_EQ(level().tower(), nullptr) << "its tower leaves at once";
    ASSERT_EQ(level().leavingTowers().size(), 1u);
    EXPECT_FALSE(level().isComplete());
    // Steps for at most 40 more frames until the level is complete, checking at every frame that
    // it never fails.
    for (unsigned i = 0; i < 40 && !level().isComplete(); ++i) {
        steps(1);
        EXPECT_FALSE(level().isFailed());
    }
    EXPECT_TRUE(level().isComplete());
    EXPECT_TRUE(level().leavingTowers().empty());
    EXPECT_EQ(level().bonusSandDollars(), 20u);

    // The tower of two stones was scored whole, then stone by stone.
    const std::vector<std::string> notes = takeNotes();
    // The note after scoreTower holds the tower's stone count (2: the base and the last stone),
    // and discardScore follows once per stone.
    const auto scored = std::find(notes.begin(), notes.end(), "scoreTower");
    ASSERT_NE(scored, notes.end());
    ASSERT_NE(scored + 1, notes.end());
    EXPECT_EQ(*(scored + 1), "2");
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "discardScore"), 2);
}

TEST_F(StackingLevelTest, ATowerOfTheBaseStoneAloneIsScoredWithoutAStoneByStoneCount) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    // After twenty steps the next tower waits at the entrance; the thirty steps after the click
    // let the old tower finish its move.
    steps(20);
    takeNotes();
    clickNextTower();
    steps(30);
    const std::vector<std::string> notes = takeNotes();
    ASSERT_GE(notes.size(), 2u);
    // A tower of only the base stone gives scoreTower with "1" and no discardScore notes.
    EXPECT_EQ(notes[0], "scoreTower");
    EXPECT_EQ(notes[1], "1");
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "discardScore"), 0);
    EXPECT_TRUE(level().leavingTowers().empty()) << "gone after its move";
    ASSERT_NE(level().tower(), nullptr);
    // The new current tower has no stones, not even a base stone.
    EXPECT_EQ(level().tower()->stoneCount(), 0u);
    // The first stone on a tower without a base stone is taken, whatever it shows.
    Stone* any = revealedStone(false);
    ASSERT_NE(any, nullptr);
    // With no top stone, the wanted connection is 0 and the stone's bottom is set to 1, yet the
    // builder still accepts it.
    EXPECT_TRUE(level().builder().accepts(*any));
    EXPECT_TRUE(click(*any));
    EXPECT_EQ(engine->score(), 5u);
}

TEST_F(StackingLevelTest, WithoutATableauNothingIsClickableAndTheLevelNeverCompletes) {
    testing_support::CaptureStream quiet;
    // Only a camera and a structure are given, so the level has no stones and no towers.
    readLevel("( cameraPosition: [ 0 0 600 ] climbStructure: 'ladder' )");
    EXPECT_TRUE(level().stones().empty());
    EXPECT_EQ(level().tower(), nullptr);
    EXPECT_EQ(level().nextTower(), nullptr);
    // None of these points, one of which picks a stone on the fixture level, hits anything here.
    for (const Vector2D& point : {Vector2D(450, 150), Vector2D(400, 300), Vector2D(10, 10)}) EXPECT_FALSE(clickAt(point));
    // Even after 200 steps, an empty level stays PLAYING and is neither complete nor failed.
    steps(200);
    EXPECT_FALSE(level().isComplete());
    EXPECT_FALSE(level().isFailed());
    EXPECT_EQ(level().state(), stoneStacker::Level::PLAYING);
}

TEST_F(StackingLevelTest, TheTargetHeightsDependOnTheHalfBaseStone) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    const float y0 = level().buildPosition().y;
    // Each case holds a stone index and that stone's expected target height above the build
    // position's y.
    struct Case {
        int index;
        float above;
    };
    // The first stone's target is 36 above. The half base adds 17.28, and each stone after it adds
    // 49.28; for example, index 3 is 36 + 17.28 + 98.56 = 151.84.
    for (const Case& c : {Case{0, 36.0f}, Case{1, 36.0f + 17.28f}, Case{2, 36.0f + 17.28f + 49.28f},
                          Case{3, 36.0f + 17.28f + 2 * 49.28f}}) {
        const Vector3D target = level().stoneTargetPosition(c.index);
        EXPECT_NEAR(target.y - y0, c.above, 1e-3f) << c.index;
        EXPECT_FLOAT_EQ(target.x, level().buildPosition().x);
    }
    // A tower without the half base stone: full steps from the first.
    steps(20);
    clickNextTower();
    // Without the half base, each step is a full 49.28; for example, index 2 is 36 + 98.56 =
    // 134.56.
    for (const Case& c : {Case{0, 36.0f}, Case{1, 36.0f + 49.28f}, Case{2, 36.0f + 2 * 49.28f}})
        EXPECT_NEAR(level().stoneTargetPosition(c.index).y - y0, c.above, 1e-3f) << c.index;
}

TEST_F(StackingLevelTest, TheTowerStopsSwayingWhileTheBuilderIsBusy) {
    testing_support::CaptureStream quiet;
    readFixtureLevel();
    steps(60);   // 2 s at the build position: the sway rose toward 1
    stoneStacker::Tower& tower = *level().tower();
    const float before = tower.sway();
    EXPECT_GT(before, 0.5f);
    ASSERT_TRUE(click(*revealedStone(true)));
    float last = tower.sway();
    // While the builder is busy, for at most 10 frames, the sway must never rise and must fall by
    // no more than 2 per second. The loop stops as soon as the tower bounces.
    for (unsigned i = 0; i < 10 && level().builder().isBusy(); ++i) {
        steps(1);
        if (tower.isBouncing()) break;
        EXPECT_LE(last - tower.sway(), 2.0f * STEP + 1e-5f) << "at most 2 per second down";
        EXPECT_LT(tower.sway(), last + 1e-6f);
        last = tower.sway();
    }
    // Steps for at most 30 more frames, until the builder is no longer busy or the tower bounces;
    // by then the sway has dropped below its earlier value.
    for (unsigned i = 0; i < 30 && level().builder().isBusy() && !tower.isBouncing(); ++i) steps(1);
    EXPECT_LT(tower.sway(), before);
}

}  // namespace
