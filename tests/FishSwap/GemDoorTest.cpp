// Doors, gems and gem cases: how a case plays forward as its points are eaten
// and breaks, the gem's way from its case into its socket, the door that
// cracks open once every socket holds its gem, and the gem's fading shadow.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FishSwap/SwapLevelTesting.h"
#include "FishSwap/source/Door.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/GemCase.h"

namespace {

using namespace fishswap_testing;
using fishSwap::Door;
using fishSwap::DoorSection;
using fishSwap::Gem;
using fishSwap::GemCase;

// Fixture for the gem and door tests: each test begins with an empty level read and with every
// note made so far taken, so later takeNotes calls see only the notes the test itself caused.
class GemDoorTest : public SwapLevelTest {
protected:
    void SetUp() override {
        SwapLevelTest::SetUp();
        readLevel("( )");   // the engine's hooks run while it has a level
        // Taking the notes here discards whatever reading the level produced.
        takeNotes();
    }
    // The gem case definition named 'small'; the first test shows it holds five points in all,
    // eaten as sections of three and two.
    const fishSwap::GemCaseDefinition& small() { return *engine->gemCaseDefinition(Symbol(u"small")); }
    // Updates the case until its shown time stops; how many updates it took.
    unsigned settle(GemCase& gemCase) {
        // Counting stops at 500 updates, so a case whose shown time never stops changing still
        // ends the loop.
        unsigned updates = 0;
        // Starting at -1 makes the first comparison differ for any non-negative shown time, so the
        // loop always runs at least one update.
        float last = -1.0f;
        while (gemCase.shownTime() != last && updates < 500) {
            last = gemCase.shownTime();
            gemCase.update(STEP);
            ++updates;
        }
        return updates;
    }
};

TEST_F(GemDoorTest, ACaseOfThreeAndTwoPointsBreaksSectionBySection) {
    GemCase gemCase(small());
    EXPECT_EQ(small().totalPoints(), 5);
    EXPECT_EQ(gemCase.remainingPoints(), 5);
    // Two of five points eaten: the first section of three still has one point left.
    gemCase.removePoints(2);
    settle(gemCase);
    EXPECT_EQ(gemCase.shownTime(), 0.0f) << "the first section is not eaten yet";

    // The third point finishes the first section, so the case plays forward and passes the break
    // at 0.5.
    gemCase.removePoints(1);
    settle(gemCase);
    EXPECT_FLOAT_EQ(gemCase.shownTime(), 1.2f) << "on to the next section's break time";
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"gemCaseBreak"})) << "once, as it passed 0.5";
    EXPECT_FALSE(gemCase.isBroken());

    // The last two points finish the second section; the shown time runs on to the skeleton's end.
    gemCase.removePoints(2);
    settle(gemCase);
    EXPECT_FLOAT_EQ(gemCase.shownTime(), 2.0f) << "the skeleton's end";
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"gemCaseBreak"})) << "as it passed 1.2";
    EXPECT_TRUE(gemCase.isBroken());
    gemCase.removePoints(7);
    EXPECT_EQ(gemCase.remainingPoints(), 0) << "never below 0";
    // Reserving 9 points against 0 remaining leaves nothing unreserved.
    gemCase.reserve(9);
    EXPECT_FALSE(gemCase.hasUnreservedPoints());
    EXPECT_EQ(gemCase.unreservedPoints(), 0);
}

// With all five points eaten, the target is the end at 2 s while the shown time is still 0, so the
// first update runs at twice real time and later updates slow down as the gap closes.
TEST_F(GemDoorTest, TheShownTimeNeverRunsSlowerThanASecondASecondAndCatchesUpFaster) {
    GemCase gemCase(small());
    gemCase.removePoints(5);
    float shown = 0.0f;
    std::vector<float> gains;
    for (int i = 0; i < 10; ++i) {
        gemCase.update(STEP);
        // Each entry is how far the shown time moved in one update of STEP seconds.
        gains.push_back(gemCase.shownTime() - shown);
        shown = gemCase.shownTime();
    }
    EXPECT_NEAR(gains[0], 2.0f * STEP, 1e-5f) << "2 s behind: twice as fast";
    // No update moves the shown time by less than one STEP, so it never runs slower than real
    // time.
    for (float gain : gains) EXPECT_GE(gain, STEP - 1e-5f);
    for (std::size_t i = 1; i < gains.size(); ++i) EXPECT_LE(gains[i], gains[i - 1] + 1e-6f) << "slower as it nears";
}

// Follows one gem from its case through reveal and flight into its socket: two case breaks, a
// reveal, about 1 s revealing, 1.5 s moving, then a clink 0.7 s after it settles.
TEST_F(GemDoorTest, ABrokenCaseRevealsItsGemWhichFliesToItsSocketAndClinks) {
    Gem gem;
    gem.setCase(std::make_unique<GemCase>(small()));
    gem.setCasePosition(Vector3D(100, -50, 0));
    gem.setSocketPosition(Vector3D(128, 46, 0));
    // While in its case the gem sits at the case position and uses the in-case skeleton.
    gem.setState(Gem::IN_CASE);
    EXPECT_EQ(gem.position(), Vector3D(100, -50, 0));
    EXPECT_EQ(gem.skeleton(), Symbol(u"gemInCase"));
    // Nibbling five points eats every point of the 'small' case, so the updates below run it to
    // its break.
    gem.nibble(5);
    unsigned updates = 0;
    // At most 200 updates, so a gem that never leaves its case fails the assertion rather than
    // hanging.
    while (gem.state() == Gem::IN_CASE && updates < 200) {
        gem.update(STEP);
        ++updates;
    }
    ASSERT_EQ(gem.state(), Gem::REVEALING);
    // One break note for each of the case's two sections, then the reveal.
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"gemCaseBreak", "gemCaseBreak", "gemReveal"}));
    // Each stage names the state that comes next, the seconds spent in the state before it and the
    // note played on entering it.
    struct Stage {
        int state;
        float seconds;
        const char* script;
    };
    // Revealing lasts about 1 s before the gem flies to the door; the flight lasts about 1.5 s
    // before it enters its socket.
    for (const Stage& stage : {Stage{Gem::MOVING_TO_DOOR, 1.0f, "gemMoveToDoor"}, Stage{Gem::IN_SOCKET, 1.5f, "gemEnterSocket"}}) {
        SCOPED_TRACE(stage.script);
        updates = 0;
        const int from = gem.state();
        while (gem.state() == from && updates < 200) {
            gem.update(STEP);
            ++updates;
        }
        EXPECT_EQ(gem.state(), stage.state);
        // State changes land on step boundaries, so the measured time may be off by up to one
        // STEP.
        EXPECT_NEAR(updates * STEP, stage.seconds, STEP);
        EXPECT_EQ(takeNotes(), (std::vector<std::string>{stage.script}));
    }
    // Once in its socket the gem is exactly at the socket position, unrotated and at full scale.
    EXPECT_EQ(gem.position(), Vector3D(128, 46, 0));
    EXPECT_EQ(gem.angle(), 0.0f);
    EXPECT_EQ(gem.scale(), 1.0f);
    // Forty steps of STEP cover well over the 0.7 s before the clink, and the clink plays only
    // once.
    for (int i = 0; i < 40; ++i) gem.update(STEP);
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"gemClink"})) << "once, 0.7 s after it settled";
}

// A door of three sections in column 1, with gems in its top and bottom sections, stays closed
// until both gems are in their sockets, then unlocks, cracks section by section and opens.
TEST_F(GemDoorTest, ADoorWithTwoSocketsCracksOpenOnceBothHoldTheirGems) {
    fishSwap::Level& level = readLevel(
        "( size: [ 2 3 ] rooms: [ ( door: ( sections: [ ( type: 'top' address: [ 1 2 ] gem: ( case: 'small' ) ) "
        "  ( address: [ 1 1 ] ) ( type: 'bottom' address: [ 1 0 ] gem: ( case: 'small' ) ) ] ) ) ] "
        "  grid: " + fullGrid(2, 3) + " )");
    Door& opening = door(0);
    Grid& grid = *level.grid();
    ASSERT_EQ(opening.sections().size(), 3u);
    Gem& top = *opening.sections()[0]->gem();
    Gem& bottom = *opening.sections()[2]->gem();
    // A gem's socket is placed at the cell of its section's address, here (1, 2).
    EXPECT_EQ(top.socketPosition(), grid.cellPosition(1, 2));
    top.setState(Gem::IN_SOCKET);
    // Sixty updates with only the top gem in place leave the door closed.
    for (int i = 0; i < 60; ++i) opening.update(STEP, &grid);
    EXPECT_EQ(opening.state(), Door::CLOSED) << "one socket is still empty";
    bottom.setState(Gem::IN_SOCKET);
    // Clears the notes made so far, so the notes counted below start with the second gem in its
    // socket.
    takeNotes();

    // Unlocked at once, cracking 1 s later, its first section 0.5 s after
    // that, then one every 0.1 s; cracked 0.1 s after the last; open 2 s later.
    std::vector<std::pair<std::string, float>> events;
    float time = 0.0f;
    // Starts at -1, a value no state has, so the first state the door reports is recorded as an
    // event.
    int doorState = -1;
    std::vector<int> sectionStates(3, DoorSection::CLOSED);
    // The loop ends as soon as the door is open, or after 200 updates.
    for (int i = 0; i < 200 && opening.state() != Door::OPEN; ++i) {
        opening.update(STEP, &grid);
        time += STEP;
        // Records each change of the door's state with the time it happened.
        if (opening.state() != doorState) events.push_back({"door " + std::to_string(doorState = opening.state()), time});
        for (unsigned s = 0; s < 3; ++s)
            if (opening.sections()[s]->state() != sectionStates[s])
                events.push_back({"section " + std::to_string(s) + " " + std::to_string(sectionStates[s] = opening.sections()[s]->state()), time});
    }
    // Each event and the seconds since the one before.
    const std::vector<std::pair<std::string, float>> expected = {
        {"door 1", STEP},      {"door 2", 1.0f},      {"section 0 1", 0.5f}, {"section 1 1", 0.1f},
        {"section 2 1", 0.1f}, {"door 3", 0.1f},      {"door 4", 2.0f}};
    ASSERT_EQ(events.size(), expected.size());
    float before = 0.0f;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].first, expected[i].first);
        // Events land on step boundaries, so each gap may be off by one STEP plus rounding.
        EXPECT_NEAR(events[i].second - before, expected[i].second, STEP + 1e-3f) << expected[i].first;
        before = events[i].second;
    }
    // Once open, none of the door's cells in column 1 blocks the grid.
    for (unsigned y = 0; y < 3; ++y) EXPECT_FALSE(grid.slot(GridAddress(1, y))->isBlocked()) << y;
    EXPECT_EQ(top.state(), Gem::HIDDEN) << "hidden as its section cracks";
    const std::vector<std::string> notes = takeNotes();
    // Only the top and bottom sections hold gems, so two rotations play.
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "gemRotate"), 2) << "one for each section with a gem";
    // Sixty more updates carry the first section on until it is gone.
    for (int i = 0; i < 60; ++i) opening.update(STEP, &grid);
    EXPECT_EQ(opening.sections()[0]->state(), DoorSection::GONE) << "3.2 s after it started cracking";
    const std::vector<std::string> later = takeNotes();
    // One crack note for each of the three sections, counted over both batches of notes.
    EXPECT_EQ(std::count(later.begin(), later.end(), "doorCrack") + std::count(notes.begin(), notes.end(), "doorCrack"), 3);

    // A door without sockets never opens by itself.
    Door bare;
    // Its single section holds no gem.
    bare.read(dictionary("( sections: [ ( address: [ 0 0 ] ) ] )"));
    for (int i = 0; i < 100; ++i) bare.update(STEP, &grid);
    EXPECT_EQ(bare.state(), Door::CLOSED);
}

// A section's skeleton name depends on its type, its state and whether it holds a gem; a gone
// section has none.
TEST_F(GemDoorTest, TheSectionsSkeletonFollowsItsKindStateAndSocket) {
    // One section is read again for each case, then its state is set.
    DoorSection section;
    struct Case {
        const char* read;
        int state;
        const char16_t* skeleton;
    };
    const Case cases[] = {
        {"( type: 'top' )", DoorSection::CLOSED, u"doorTop"},
        {"( type: 'bottom' gem: ( case: 'small' ) )", DoorSection::CLOSED, u"doorBottomSocket"},
        {"( type: 'middle' )", DoorSection::CRACKING, u"doorOpenMidSocket"},
        {"( type: 'top' )", DoorSection::CRACKING, u"doorOpenTopSocket"},
        {"( type: 'top' )", DoorSection::GONE, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        section.read(dictionary(c.read));
        section.setState(c.state);
        // An empty expected name in the table stands for no skeleton at all, as for a gone
        // section.
        EXPECT_EQ(section.skeletonName(), *c.skeleton ? Symbol(c.skeleton) : Symbol::empty());
    }
}

// The shadow's alpha follows the share of the case's points still uneaten.
TEST_F(GemDoorTest, TheGemsShadowFadesAsItsCaseIsEaten) {
    addPicture(u"caseShadow", 40, 20);
    // One section of four points and a shadow made from the 40 by 20 picture.
    define(u"defineGemCases",
           u"[ ( name: 'shaded' skeleton: 'caseSmall' sections: [ ( points: 4 breakTime: 1 ) ] "
           u"    shadow: ( prototype: 'caseShadow' ) ) ]");
    engine->defineGemCases();
    Gem gem;
    gem.setCase(std::make_unique<GemCase>(*engine->gemCaseDefinition(Symbol(u"shaded"))));
    // Renders only the shadow and reads the alpha of the first vertex of the last drawn batch; -1
    // when nothing was drawn.
    const auto shadowAlpha = [&] {
        canvas.batches.clear();
        gem.renderShadow(canvas);
        const auto& batches = canvas.drawnBatches();
        return batches.empty() ? -1 : static_cast<int>(alphaOf(batches.back().vertices.at(0).color));
    };
    EXPECT_EQ(shadowAlpha(), 255);
    gem.nibble(1);
    // One of four points eaten leaves three quarters: 255 x 3 / 4 = 191.25.
    EXPECT_NEAR(shadowAlpha(), 191, 1);
    gem.nibble(3);
    // With every point eaten the shadow is either drawn fully clear or not drawn, which reads -1.
    EXPECT_TRUE(shadowAlpha() <= 0) << "gone once every point is eaten";
}

}  // namespace
