// The fish swap played as a person would, headless, on a copy of the data
// folder: a new player made by the name page's own procedure, given the
// game's key as the story's jellyfish dance gives it, opens the world map,
// which reveals the fish swap's button; the button leads to its level
// map, the first level's button into the first level. A click closes the
// mermaid's introduction, and replayed clicks then sweep the first room's
// cells until the gem's case breaks, the door opens and the level completes;
// the level-complete page pays, "Continue" and the mermaid's "OK" lead back
// to the level map and "Islands" to the world map. A frame of the play is kept.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"

namespace {

using program_run::clickAt;
using program_run::pointText;
using testing_support::countOf;

// The run plays about 95 seconds of game time; the sanitizer build on a
// loaded machine runs the game at well under half speed.
constexpr int FISH_SWAP_RUN_MILLISECONDS = 420000;

class FishSwapRunTest : public program_run::ProgramRun {
protected:
    void SetUp() override {
        ProgramRun::SetUp();
        setRunLimit(FISH_SWAP_RUN_MILLISECONDS);
    }
};

// The window point of a cell of the first level's first room, as the level
// projects it: cell (x, y) lies at (64 x, 46 y, 0) on the game plane, the
// room's camera stands at (120, 92, 700) looking along -z with a field of
// view of 60 by 45 degrees over the 800 by 600 window (data/FishSwap/config/
// level01.!, FishSwap/source/FishSwapLevel.cpp).
struct SweepPoint {
    double x, y;
};
SweepPoint roomCellOnScreen(unsigned x, unsigned y) {
    const double halfWidth = 700.0 * std::tan(30.0 * M_PI / 180.0);
    const double halfHeight = 700.0 * std::tan(22.5 * M_PI / 180.0);
    return {400.0 + (64.0 * x - 120.0) / halfWidth * 400.0, 300.0 + (46.0 * y - 92.0) / halfHeight * 300.0};
}

// Times of the run (game seconds): the map opens at 0.7 and reveals the new
// player's minigames; then the fish swap's button, its zoom and the level
// map; the first level's button; the introduction closed; the sweep; the
// level-complete page's "Continue", its character's "OK" and the level
// map's "Islands".
constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;
constexpr double FISH_SWAP_BUTTON_AT = 1.3 + REVEALED;
constexpr double LEVEL_BUTTON_AT = 4.7 + REVEALED;
constexpr double INTRO_CLOSED_AT = 6.3 + REVEALED;
constexpr double SWEEP_FROM = 7.3 + REVEALED, SWEEP_UNTIL = 72.7 + REVEALED, SWEEP_STEP = 0.3;
constexpr double CONTINUE_AT = 77.7 + REVEALED;
constexpr double ISLANDS_AT = 83.7 + REVEALED + program_run::LEVEL_TEXT_OK_AFTER;

TEST_F(FishSwapRunTest, ANewPlayerPlaysTheFirstLevelFromTheWorldMapToTheLevelCompletePageAndBack) {
    // Once the level-complete page opens: the engine's score and the
    // profile's sand dollars (the page pays them with the level's bonus).
    addAwaitPage("fishSwapRunAwaitComplete", 1);
    afterPostLoad(
        "( videoCapture: ( folder: \"playCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Swapper\" ) readDictPathed startNewProfile\n"
        "  'fishSwap' giveKeyToUser\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  sandDollars println 'fishSwap' userHasKey println\n"
        "  " + std::to_string(3.8 + REVEALED) + " wait gameEngineName println 'fishSwapMap' pageState println\n"
        "  3.0 wait 'game' pageState println\n"
        "  10.0 wait ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  fishSwapRunAwaitComplete } spawn\n"
        "{ " + std::to_string(ISLANDS_AT + 4.0) + " wait \"end\" println gameEngineName println sandDollars println 'map' pageState println quit } spawn");

    std::string replay = clickAt(FISH_SWAP_BUTTON_AT, "560 50") + clickAt(LEVEL_BUTTON_AT, "150 320") +
                         clickAt(INTRO_CLOSED_AT, "620 520");
    double at = SWEEP_FROM;
    for (unsigned k = 0; at < SWEEP_UNTIL; ++k, at += SWEEP_STEP) {
        const SweepPoint cell = roomCellOnScreen(k % 5, (k / 5) % 5);
        replay += clickAt(at, pointText(cell.x, cell.y));
    }
    replay += program_run::continueThenOk(CONTINUE_AT) + clickAt(ISLANDS_AT, "680 40");
    ASSERT_EQ(run({}, replay), 0) << log();

    const std::string text = log();
    const std::string printed = output();
    // The new player's 200 sand dollars and the fish swap's key given; its level
    // map; the level on the page "game".
    EXPECT_EQ(printed.rfind("200\n'true'\n'fishSwap'\nactive\nactive\n", 0), 0u) << printed << text;
    const std::size_t complete = printed.find("\"complete\"\n");
    ASSERT_NE(complete, std::string::npos) << printed << text;
    std::vector<long> numbers;
    for (std::size_t at = complete + 11; at < printed.size();) {
        const std::size_t end = printed.find('\n', at);
        const std::string line = printed.substr(at, end - at);
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) numbers.push_back(std::stol(line));
        at = end == std::string::npos ? printed.size() : end + 1;
    }
    ASSERT_EQ(numbers.size(), 3u) << printed;
    const long earned = numbers[0], before = numbers[1], after = numbers[2];
    EXPECT_GT(earned, 0) << "the matches earned sand dollars";
    // The level pays its score and 10 a fish of its biggest school (at least three).
    const long bonus = after - 200 - earned;
    EXPECT_GE(bonus, 30) << printed;
    EXPECT_EQ(bonus % 10, 0) << printed;
    EXPECT_GE(before, 200);
    // Back on the world map with the islands' engine.
    EXPECT_NE(printed.find("\"end\"\n'null'\n" + std::to_string(after) + "\nactive\n"), std::string::npos) << printed;

    // The way: the map, the level map, the game, the level's end.
    std::size_t where = 0;
    for (const char* step : {"Enter screen: map", "Enter screen: gameMap", "Enter screen: game",
                             "Enter screen: gameMap", "Enter screen: map"}) {
        where = text.find(step, where);
        ASSERT_NE(where, std::string::npos) << step << "\n" << text;
        ++where;
    }
    // From the map on: the only warnings say that the script libraries this
    // test added to have no compiled form.
    const std::string onTheWay = text.substr(text.find("Enter screen: map"));
    for (const char* fault : {"ASSERT", "Using placeholder", "no procedure", "not found", "Error", "WARNING"})
        EXPECT_EQ(countOf(onTheWay, fault), fault == std::string("WARNING")
                                                ? countOf(onTheWay, "Failed to find binary file: " + data() + "/config/")
                                                : 0u)
            << fault << "\n" << onTheWay;

    // The frame of play: fish colours inside the grid's rectangle and the
    // glass between them.
    const std::string frame = program_run::lastCapturedFrame(data() + "/playCapture");
    ASSERT_FALSE(frame.empty());
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frame), picture)) << frame;
    const SweepPoint low = roomCellOnScreen(0, 0), high = roomCellOnScreen(4, 4);
    unsigned fish = 0, glass = 0;
    for (unsigned y = static_cast<unsigned>(low.y) - 20; y < static_cast<unsigned>(high.y) + 20; ++y) {
        for (unsigned x = static_cast<unsigned>(low.x) - 25; x < static_cast<unsigned>(high.x) + 25; ++x) {
            const program_run::Pixel p = program_run::pixelAt(picture, x, y);
            const bool blue = p.b > 180 && p.r < 90;                  // blue tang
            const bool orange = p.r > 200 && p.g > 90 && p.g < 170 && p.b < 70;   // clown
            const bool green = p.g > 160 && p.r < 90 && p.b > 100 && p.b < 180;   // parrot
            if (blue || orange || green) ++fish;
            if (p.b > p.r + 30 && p.g > p.r && p.b > 90 && !blue) ++glass;
        }
    }
    EXPECT_GE(fish, 500u) << frame;
    EXPECT_GE(glass, 500u) << frame;
}

}  // namespace
