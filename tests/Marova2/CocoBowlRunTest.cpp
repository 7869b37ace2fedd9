// The bowling minigame in the real program, headless, on a copy of the data
// folder: a new player opens the world map, the bowling button leads to the
// level map, its first level (the dock) starts on the screen "game", and a
// throw made with the replayed mouse (a press on the starting line, a pull
// back, a push past the foul line) sends the coconut down the dock while a
// frame is kept; and the whole game of that level, paid on the level-complete
// display and left for the level map and the world map. The runs have their
// own machine and user stores and documents folder, as the boot test's runs
// do.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "bang/Token.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"

namespace cocoBowl_run_testing {

namespace fs = std::filesystem;
using program_run::clickAt;
using program_run::eventAt;
using program_run::pointText;

// The time a run may take before it counts as hung: the whole game plays
// three and a half minutes of game time, and the sanitizer build on a loaded
// machine runs the game at well under half speed.
constexpr int BOWLING_RUN_MILLISECONDS = 900000;

// The world map's bowling button, the level map's first level, the starting
// line (z = 20) and the foul line (z = 0) under the level's camera: window
// points, y up.
constexpr const char* BOWLING_BUTTON = "40 350";
constexpr const char* FIRST_LEVEL = "150 300";
constexpr int STARTING_LINE_Y = 139, FOUL_LINE_Y = 164;

// A throw from the middle of the starting line: press, pull back 60 pixels,
// push forward 25 pixels an event until past the foul line.
std::string bowlingThrow(double at) {
    int y = STARTING_LINE_Y;
    std::string events = clickAt(at, pointText(400, y));
    at += 0.3;
    for (int k = 0; k < 6; ++k, at += 0.05) events += eventAt(at, "move", pointText(400, y -= 10));
    while (y <= FOUL_LINE_Y + 30) events += eventAt(at += 0.05, "move", pointText(400, y += 25));
    return events;
}

// What a frame of play shows inside the lane's rectangle on the screen: the
// warm brown planks of the dock (z 0 to -250: window x 330 to 470, y 150 to
// 320) and the coloured bottles of the rack beyond (z -300 to -380: x 330 to
// 470, y 345 to 405), counted with tolerance.
struct LaneView {
    unsigned planks = 0, purpleBottles = 0, greenBottles = 0;
};
LaneView laneView(const surface::Surface& picture) {
    LaneView view;
    for (unsigned y = 150; y < 320; y += 2)
        for (unsigned x = 330; x < 470; x += 2) {
            const auto [r, g, b] = program_run::pixelAt(picture, x, y);
            view.planks += r > b + 20 && g > b && r > 60 ? 1u : 0u;
        }
    for (unsigned y = 345; y < 405; ++y)
        for (unsigned x = 330; x < 470; ++x) {
            const auto [r, g, b] = program_run::pixelAt(picture, x, y);
            view.purpleBottles += r > 90 && b > 110 && g < r - 30 && g < b - 30 ? 1u : 0u;
            view.greenBottles += g > 100 && g > r + 40 && g > b + 40 ? 1u : 0u;
        }
    return view;
}

class CocoBowlRunTest : public program_run::ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        setRunLimit(BOWLING_RUN_MILLISECONDS);
    }

    // The bowling record of the player saved in the documents folder: its
    // "level" on the path and its "recordScore" there; empty when none.
    bang::Dictionary savedCocoBowlRecord() const { return program_run::savedGameRecord(documents(), u"cocoBowl"); }

    // The last frame the capture kept in the data copy's "bowlingCapture";
    // empty when there is none.
    std::string lastCapturedFrame() const { return program_run::lastCapturedFrame(data() + "/bowlingCapture"); }

    void addThrowScript();
    int runToAThrow();
};

// The map's buttons take clicks once the new player's minigames are revealed.
constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;

// A new player's way to the dock's first throw: the script that makes the
// player, opens the world map and keeps a frame of the throw; the run with
// the replayed clicks and throw.
void CocoBowlRunTest::addThrowScript() {
    afterPostLoad(
        "( videoCapture: ( folder: \"bowlingCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.3 wait [ 'newProfile' 'typedName' ] ( text: \"Bowler\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  " + std::to_string(7.5 + REVEALED) + " wait screen println 'cocoBowlInterface' pageState println\n"
        "  ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  quit } spawn");
}
int CocoBowlRunTest::runToAThrow() {
    return run({}, clickAt(1.6 + REVEALED, BOWLING_BUTTON) + clickAt(4.0 + REVEALED, FIRST_LEVEL) +
                       bowlingThrow(5.5 + REVEALED));
}

TEST_F(CocoBowlRunTest, FromTheWorldMapToAThrowDownTheDock) {
    addThrowScript();
    ASSERT_EQ(runToAThrow(), 0) << log();
    const std::string text = log();
    EXPECT_EQ(output(), "game\nactive\n") << text;
    for (const char* fault : {"Using placeholder", "Node not found", "there is no page", "has no method",
                              "holds no procedure", "no procedure", "ASSERT", "\nError\n", "no 2D character"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
    EXPECT_EQ(testing_support::countOf(text, "WARNING"), testing_support::countOf(text, "Failed to find binary file: "))
        << text;

    const std::string frame = lastCapturedFrame();
    ASSERT_FALSE(frame.empty()) << text;
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frame), picture)) << frame;
    // The dock's planks down the middle of the window: warm brown, redder than blue.
    unsigned planks = 0;
    for (const unsigned y : {200u, 260u, 320u}) {
        const auto [r, g, b] = program_run::pixelAt(picture, 400, y);
        planks += r > b + 20 && g > b ? 1u : 0u;
    }
    EXPECT_GE(planks, 2u);
}

// The runs draw their random numbers from the same seed (the fixture's
// environment), and the game's time steps the same on a loaded machine as on
// an idle one: the same events give the same frames. A player's second run
// of the same way, from a fresh documents folder and user store, keeps the
// very frame of the first: the bottles' colours drawn at random, the
// dolphin's place, the coconut's path.
TEST_F(CocoBowlRunTest, TheSameEventsShowTheSameFrameOnEveryRun) {
    addThrowScript();
    ASSERT_EQ(runToAThrow(), 0) << log();
    const std::string first = dir.file("first-frame.png");
    ASSERT_FALSE(lastCapturedFrame().empty()) << log();
    fs::copy_file(lastCapturedFrame(), first);
    for (const std::string& kept : {documents(), data() + "/bowlingCapture", userStore()}) fs::remove_all(kept);
    chooseTheWindow();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(runToAThrow(), 0) << log();
    ASSERT_FALSE(lastCapturedFrame().empty()) << log();
    surface::Surface before, after;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(first), before));
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(lastCapturedFrame()), after));
    ASSERT_EQ(before.width(), after.width());
    ASSERT_EQ(before.height(), after.height());
    unsigned differing = 0;
    for (unsigned y = 0; y < before.height(); ++y)
        for (unsigned x = 0; x < before.width(); ++x) {
            std::uint8_t r0 = 0, g0 = 0, b0 = 0, a0 = 0, r1 = 0, g1 = 0, b1 = 0, a1 = 0;
            before.pixelRGBA(x, y, r0, g0, b0, a0);
            after.pixelRGBA(x, y, r1, g1, b1, a1);
            differing += r0 != r1 || g0 != g1 || b0 != b1 ? 1u : 0u;
        }
    EXPECT_EQ(differing, 0u) << first << " and " << lastCapturedFrame();
}

using program_run::numbersAfter;

// Times of the whole game (game seconds): the throws, every 1.5 s (the level
// ignores those that meet a roll in play), until the ten frames have surely
// ended in the level-complete display; its "Continue" and its character's
// "OK"; the level map's "Islands" back to the world map.
constexpr double THROWS_FROM = 5.5 + REVEALED, THROWS_UNTIL = 195.0 + REVEALED;
constexpr double CONTINUE_AT = 200.0 + REVEALED, OK_AT = CONTINUE_AT + program_run::LEVEL_TEXT_OK_AFTER;
constexpr double ISLANDS_AT = OK_AT + 6.0;

// The whole game of the quick first level: ten frames of throws end in the
// level-complete display, which pays the game's score and the level's bonus
// (the dock's 100 and the lane's score again); its "Continue" and "OK" lead
// to the level map at the next level, whose "Islands" leads back to the world map
// and its islands' engine; the saved profile stands at the next level. A
// frame of play shows the dock and its bottles.
TEST_F(CocoBowlRunTest, TenFramesOfThrowsEndInTheLevelCompleteDisplayWhichPaysAndLeadsOn) {
    afterPostLoad(
        "( videoCapture: ( folder: \"bowlingCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.3 wait [ 'newProfile' 'typedName' ] ( text: \"Bowler\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  \"start\" println sandDollars println\n"
        "  " + std::to_string(6.0 + REVEALED) + " wait ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  cocoBowlRunAwaitComplete } spawn\n"
        "{ " + std::to_string(OK_AT + 3.0) + " wait \"levelMap\" println screen println\n"
        "  'cocoBowlMap' pageState println gameEngineName println levelIndex println\n"
        "  " + std::to_string(ISLANDS_AT - OK_AT) + " wait \"end\" println screen println gameEngineName println\n"
        "  quit } spawn");
    // Once the level-complete display opens: the engine's score and the
    // profile's sand dollars, which the display pays on its way.
    addAwaitPage("cocoBowlRunAwaitComplete", 0.5);
    std::string replay = clickAt(1.6 + REVEALED, BOWLING_BUTTON) + clickAt(4.0 + REVEALED, FIRST_LEVEL);
    for (double at = THROWS_FROM; at < THROWS_UNTIL; at += 1.5) replay += bowlingThrow(at);
    replay += program_run::continueThenOk(CONTINUE_AT) + clickAt(ISLANDS_AT, "680 40");
    ASSERT_EQ(run({}, replay), 0) << log();
    const std::string text = log();
    const std::string printed = output();
    // Paid: the engine's score and the bonus, the dock's 100 and the game's
    // total again. The total is the saved record when it beat the first
    // record of 100.
    const std::vector<long> start = numbersAfter(printed, "\"start\""), complete = numbersAfter(printed, "\"complete\"");
    ASSERT_EQ(start.size(), 1u) << printed << text;
    ASSERT_EQ(complete.size(), 2u) << printed << text;
    const long before = start[0], earned = complete[0], paid = complete[1] - before;
    const long total = paid - earned - 100;
    EXPECT_GT(total, 0) << printed;
    EXPECT_GE(earned, total) << "the score is the total and the pickups' sand dollars\n" << printed;
    const bang::Dictionary saved = savedCocoBowlRecord();
    const bang::Token* level = saved.lookup(Symbol(u"level"));
    ASSERT_NE(level, nullptr) << text;
    // The saved profile stands at the first level's successor.
    EXPECT_EQ(level->number(), 1.0f);
    const bang::Token* records = saved.lookup(Symbol(u"recordScore"));
    const bang::Token* record = records && records->type() == bang::TYPE_DICT
                                    ? records->dictionary().lookup(Symbol(u"main"))
                                    : nullptr;
    if (total > 100) {
        ASSERT_NE(record, nullptr) << text;
        EXPECT_EQ(static_cast<long>(record->number()), total) << printed;
    }
    // "Continue" and "OK": the level map at the next level; "Islands": the world map
    // with the islands' engine.
    EXPECT_NE(printed.find("\"levelMap\"\ngameMap\nactive\n'cocoBowl'\n1\n"), std::string::npos) << printed << text;
    EXPECT_NE(printed.find("\"end\"\nmap\n'null'\n"), std::string::npos) << printed << text;
    for (const char* fault : {"Using placeholder", "there is no page", "no procedure", "holds no procedure", "ASSERT",
                              "\nError\n", "no 2D character"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;

    // A frame of play: the dock's planks and the coloured bottles standing
    // on them, inside the lane's rectangle on the screen.
    const std::string frame = lastCapturedFrame();
    ASSERT_FALSE(frame.empty()) << text;
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frame), picture)) << frame;
    const LaneView view = laneView(picture);
    EXPECT_GE(view.planks, 3000u) << frame;
    EXPECT_GE(view.purpleBottles, 150u) << frame;
    EXPECT_GE(view.greenBottles, 150u) << frame;
}

}  // namespace cocoBowl_run_testing
