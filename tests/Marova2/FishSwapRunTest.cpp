// The fish swap played as a person would, headless, on a copy of the data
// folder: a new player made by the name page's own procedure opens the world
// map, which reveals the fish swap's button; the button leads to its level
// map, the first level's button into the first level. A click closes the
// mermaid's introduction, and replayed clicks then sweep the first room's
// cells until the gem's case breaks, the door opens and the level completes;
// the level-complete page pays, "Continue" leads back to the level map and
// "Islands" to the world map. A frame of the play is kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "bang/Token.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "windows/Registry.h"

namespace testing_support {
// The suppressions the test programs use (support/TestPaths.cpp).
const char* leakSanitizerOptions();
}  // namespace testing_support

namespace {

namespace fs = std::filesystem;
using testing_support::countOf;
using testing_support::ScopedEnvironment;

// The run plays about 95 seconds of game time; the sanitizer build on a
// loaded machine runs the game at well under half speed.
constexpr int FISH_SWAP_RUN_MILLISECONDS = 420000;

class FishSwapRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(testing_support::sourcePath("data"), data(), fs::copy_options::recursive);
        ScopedEnvironment machine("MAROVA2_MACHINE_REGISTRY", machineStore().c_str());
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_LOCAL_MACHINE, String(u"Software\\NUV\\Marova2"),
                                              String(u"database"), bang::Token(string::fromUtf8(data()))));
        ScopedEnvironment user("MAROVA2_USER_REGISTRY", userStore().c_str());
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_CURRENT_USER, String(u"Software\\NUV\\Marova2"),
                                              String(u"fullScreen"), bang::Token(0.0f)));
    }

    std::string data() const { return dir.file("data"); }
    std::string documents() const { return dir.file("documents/NUV/Marova2"); }
    std::string machineStore() const { return dir.file("machine-registry.txt"); }
    std::string userStore() const { return dir.file("user-registry.txt"); }

    // Procedures added to the copy's last script library, and code run once
    // the data folder's own postLoad has run.
    void appendToLibrary(const std::string& name, const std::string& text) {
        const std::string path = data() + "/config/" + name;
        fs::remove(path + ".bin");
        std::ofstream(path, std::ios::app) << "\n" << text << "\n";
    }
    void afterPostLoad(const std::string& procedures, const std::string& code) {
        appendToLibrary("scripts.!", "dup dup 'postLoad' lookup 'gamePostLoad' swap insert");
        appendToLibrary("pageElements.!", "( " + procedures + "\npostLoad: { gamePostLoad\n" + code + "\n} ) mergeDictionary");
    }

    int run(const std::string& replay) {
        ScopedEnvironment machine("MAROVA2_MACHINE_REGISTRY", machineStore().c_str());
        ScopedEnvironment user("MAROVA2_USER_REGISTRY", userStore().c_str());
        ScopedEnvironment home("XDG_DATA_HOME", dir.file("documents").c_str());
        ScopedEnvironment leaks("LSAN_OPTIONS", testing_support::leakSanitizerOptions());
        ScopedEnvironment seed(program_run::RANDOM_SEED_VARIABLE, program_run::RANDOM_SEED);
        ScopedEnvironment noWait(program_run::NO_FRAME_WAIT_VARIABLE, "1");
        ScopedEnvironment drawEvery(program_run::DRAW_EVERY_VARIABLE, program_run::DRAW_EVERY);
        const std::string replayFile = dir.file("replay.txt");
        testing_support::writeFile(replayFile, replay);
        ScopedEnvironment events("MAROVA2_EVENT_REPLAY", replayFile.c_str());
        testing_support::ChildProcess program({testing_support::binaryPath("bin/Marova2")}, true);
        if (!program.started()) return -2;
        return program.wait(FISH_SWAP_RUN_MILLISECONDS);
    }

    std::string log() const { return testing_support::readFile(documents() + "/stderr.txt"); }
    std::string output() const { return testing_support::readFile(documents() + "/stdout.txt"); }

    testing_support::TempDir dir;
};

std::string replayedClick(double at, double x, double y) {
    const std::string point = std::to_string(static_cast<int>(std::lround(x))) + " " +
                              std::to_string(static_cast<int>(std::lround(y)));
    return std::to_string(at) + " move " + point + "\n" + std::to_string(at + 0.1) + " down " + point + "\n" +
           std::to_string(at + 0.2) + " up " + point + "\n";
}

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

// The frame's pixel (window coordinates, y up).
struct PlayPixel {
    int r, g, b;
};
PlayPixel playPixel(const surface::Surface& picture, unsigned x, unsigned y) {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.pixelRGBA(x, picture.height() - 1 - y, r, g, b, a);
    return {r, g, b};
}

// Times of the run (game seconds): the map opens at 0.7 and reveals the new
// player's minigames; then the fish swap's button, its zoom and the level
// map; the first level's button; the introduction closed; the sweep; the
// level-complete page's "Continue" and the level map's "Islands".
constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;
constexpr double FISH_SWAP_BUTTON_AT = 1.3 + REVEALED;
constexpr double LEVEL_BUTTON_AT = 4.7 + REVEALED;
constexpr double INTRO_CLOSED_AT = 6.3 + REVEALED;
constexpr double SWEEP_FROM = 7.3 + REVEALED, SWEEP_UNTIL = 72.7 + REVEALED, SWEEP_STEP = 0.3;
constexpr double CONTINUE_AT = 77.7 + REVEALED;
constexpr double ISLANDS_AT = 83.7 + REVEALED;

TEST_F(FishSwapRunTest, ANewPlayerPlaysTheFirstLevelFromTheWorldMapToTheLevelCompletePageAndBack) {
    afterPostLoad(
        // Once the level-complete page opens: the engine's score and the
        // profile's sand dollars (the page pays them with the level's bonus).
        "fishSwapRunAwaitComplete: {\n"
        "  'levelComplete' pageState 'active' ==\n"
        "  { \"complete\" println sandDollarsEarned println sandDollars println }\n"
        "  { 1 wait fishSwapRunAwaitComplete } ifelse }\n",
        "( videoCapture: ( folder: \"playCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Swapper\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  sandDollars println 'fishSwap' userHasKey println\n"
        "  " + std::to_string(3.8 + REVEALED) + " wait gameEngineName println 'fishSwapMap' pageState println\n"
        "  3.0 wait 'game' pageState println\n"
        "  10.0 wait ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  fishSwapRunAwaitComplete } spawn\n"
        "{ " + std::to_string(87.7 + REVEALED) + " wait \"end\" println gameEngineName println sandDollars println 'map' pageState println quit } spawn");

    std::string replay = replayedClick(FISH_SWAP_BUTTON_AT, 560, 50) + replayedClick(LEVEL_BUTTON_AT, 150, 320) +
                         replayedClick(INTRO_CLOSED_AT, 620, 520);
    double at = SWEEP_FROM;
    for (unsigned k = 0; at < SWEEP_UNTIL; ++k, at += SWEEP_STEP) {
        const SweepPoint cell = roomCellOnScreen(k % 5, (k / 5) % 5);
        replay += replayedClick(at, cell.x, cell.y);
    }
    replay += replayedClick(CONTINUE_AT, 600, 65) + replayedClick(ISLANDS_AT, 680, 40);
    ASSERT_EQ(run(replay), 0) << log();

    const std::string text = log();
    const std::string printed = output();
    // The new player's 200 sand dollars and the fish swap's key; its level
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
    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(data() + "/playCapture")) frames.push_back(entry.path().string());
    ASSERT_FALSE(frames.empty());
    std::sort(frames.begin(), frames.end());
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames.back()), picture)) << frames.back();
    const SweepPoint low = roomCellOnScreen(0, 0), high = roomCellOnScreen(4, 4);
    unsigned fish = 0, glass = 0;
    for (unsigned y = static_cast<unsigned>(low.y) - 20; y < static_cast<unsigned>(high.y) + 20; ++y) {
        for (unsigned x = static_cast<unsigned>(low.x) - 25; x < static_cast<unsigned>(high.x) + 25; ++x) {
            const PlayPixel p = playPixel(picture, x, y);
            const bool blue = p.b > 180 && p.r < 90;                  // blue tang
            const bool orange = p.r > 200 && p.g > 90 && p.g < 170 && p.b < 70;   // clown
            const bool green = p.g > 160 && p.r < 90 && p.b > 100 && p.b < 180;   // parrot
            if (blue || orange || green) ++fish;
            if (p.b > p.r + 30 && p.g > p.r && p.b > 90 && !blue) ++glass;
        }
    }
    EXPECT_GE(fish, 500u) << frames.back();
    EXPECT_GE(glass, 500u) << frames.back();
}

}  // namespace
