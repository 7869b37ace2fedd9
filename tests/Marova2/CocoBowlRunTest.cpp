// The bowling minigame in the real program, headless, on a copy of the data
// folder: a new player opens the world map, the bowling button leads to the
// level map, its first level (the dock) starts on the screen "game", and a
// throw made with the replayed mouse (a press on the starting line, a pull
// back, a push past the foul line) sends the coconut down the dock while a
// frame is kept. The run has its own machine and user stores and documents
// folder, as the boot test's runs do.

#include <gtest/gtest.h>

#include <algorithm>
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

namespace cocoBowl_run_testing {

namespace fs = std::filesystem;
using testing_support::ScopedEnvironment;

// The time a run may take before it counts as hung: the whole game plays
// almost four minutes of game time, and the sanitizer build on a loaded
// machine runs the game at well under half speed.
constexpr int BOWLING_RUN_MILLISECONDS = 900000;

// The world map's bowling button, the level map's first level, the starting
// line (z = 20) and the foul line (z = 0) under the level's camera: window
// points, y up.
constexpr int BOWLING_BUTTON_X = 40, BOWLING_BUTTON_Y = 350;
constexpr int FIRST_LEVEL_X = 150, FIRST_LEVEL_Y = 300;
constexpr int STARTING_LINE_Y = 139, FOUL_LINE_Y = 164;

std::string bowlingEvent(double at, const char* kind, int x, int y) {
    return std::to_string(at) + " " + kind + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

std::string bowlingClick(double at, int x, int y) {
    return bowlingEvent(at, "move", x, y) + bowlingEvent(at + 0.1, "down", x, y) + bowlingEvent(at + 0.2, "up", x, y);
}

// A throw from the middle of the starting line: press, pull back 60 pixels,
// push forward 25 pixels an event until past the foul line.
std::string bowlingThrow(double at) {
    int y = STARTING_LINE_Y;
    std::string events = bowlingClick(at, 400, y);
    at += 0.3;
    for (int k = 0; k < 6; ++k, at += 0.05) events += bowlingEvent(at, "move", 400, y -= 10);
    while (y <= FOUL_LINE_Y + 30) events += bowlingEvent(at += 0.05, "move", 400, y += 25);
    return events;
}

class CocoBowlRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(testing_support::sourcePath("data"), data(), fs::copy_options::recursive);
        ScopedEnvironment machine("MAROVA2_MACHINE_REGISTRY", dir.file("machine-registry.txt").c_str());
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_LOCAL_MACHINE, String(u"Software\\NUV\\Marova2"),
                                              String(u"database"), bang::Token(string::fromUtf8(data()))));
        ScopedEnvironment user("MAROVA2_USER_REGISTRY", dir.file("user-registry.txt").c_str());
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_CURRENT_USER, String(u"Software\\NUV\\Marova2"),
                                              String(u"fullScreen"), bang::Token(0.0f)));
    }

    std::string data() const { return dir.file("data"); }
    std::string documents() const { return dir.file("documents/NUV/Marova2"); }

    // Runs the code once the data folder's postLoad has run.
    void afterPostLoad(const std::string& code) {
        for (const char* library : {"scripts.!", "pageElements.!"}) fs::remove(data() + "/config/" + library + ".bin");
        std::ofstream(data() + "/config/scripts.!", std::ios::app)
            << "\ndup dup 'postLoad' lookup 'gamePostLoad' swap insert\n";
        std::ofstream(data() + "/config/pageElements.!", std::ios::app)
            << "\n( postLoad: { gamePostLoad\n" << code << "\n} ) mergeDictionary\n";
    }

    int run(const std::string& replay) {
        ScopedEnvironment machine("MAROVA2_MACHINE_REGISTRY", dir.file("machine-registry.txt").c_str());
        ScopedEnvironment user("MAROVA2_USER_REGISTRY", dir.file("user-registry.txt").c_str());
        ScopedEnvironment home("XDG_DATA_HOME", dir.file("documents").c_str());
        ScopedEnvironment leaks("LSAN_OPTIONS", testing_support::leakSanitizerOptions());
        const std::string replayFile = dir.file("replay.txt");
        testing_support::writeFile(replayFile, replay);
        ScopedEnvironment events("MAROVA2_EVENT_REPLAY", replayFile.c_str());
        testing_support::ChildProcess program({testing_support::binaryPath("bin/Marova2")}, true);
        if (!program.started()) return -2;
        return program.wait(BOWLING_RUN_MILLISECONDS);
    }

    std::string log() const { return testing_support::readFile(documents() + "/stderr.txt"); }
    std::string output() const { return testing_support::readFile(documents() + "/stdout.txt"); }

    testing_support::TempDir dir;
};

// The map's buttons take clicks once the new player's minigames are revealed.
constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;

TEST_F(CocoBowlRunTest, FromTheWorldMapToAThrowDownTheDock) {
    afterPostLoad(
        "( videoCapture: ( folder: \"bowlingCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.3 wait [ 'newProfile' 'typedName' ] ( text: \"Bowler\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  " + std::to_string(7.5 + REVEALED) + " wait screen println 'cocoBowlInterface' pageState println\n"
        "  ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  quit } spawn");
    const std::string replay = bowlingClick(1.6 + REVEALED, BOWLING_BUTTON_X, BOWLING_BUTTON_Y) +
                               bowlingClick(4.0 + REVEALED, FIRST_LEVEL_X, FIRST_LEVEL_Y) + bowlingThrow(5.5 + REVEALED);
    ASSERT_EQ(run(replay), 0) << log();
    const std::string text = log();
    EXPECT_EQ(output(), "game\nactive\n") << text;
    for (const char* fault : {"Using placeholder", "Node not found", "there is no page", "has no method",
                              "holds no procedure", "no procedure", "ASSERT", "\nError\n", "no 2D character"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
    EXPECT_EQ(testing_support::countOf(text, "WARNING"), testing_support::countOf(text, "Failed to find binary file: "))
        << text;

    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(data() + "/bowlingCapture")) frames.push_back(entry.path().string());
    ASSERT_FALSE(frames.empty()) << text;
    std::sort(frames.begin(), frames.end());
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames.back()), picture)) << frames.back();
    // The dock's planks down the middle of the window: warm brown, redder than blue.
    unsigned planks = 0;
    for (const unsigned y : {200u, 260u, 320u}) {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
        picture.pixelRGBA(400, picture.height() - 1 - y, r, g, b, a);
        planks += r > b + 20 && g > b ? 1u : 0u;
    }
    EXPECT_GE(planks, 2u);
}

// The whole game: a throw every 1.5 s (the level ignores those that meet a
// roll in play) until the ten frames end in the level-complete display; its
// "Continue" leads back to the level map.
TEST_F(CocoBowlRunTest, TenFramesOfThrowsEndInTheLevelCompleteDisplay) {
    afterPostLoad(
        "{ 0.3 wait [ 'newProfile' 'typedName' ] ( text: \"Bowler\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  " + std::to_string(219.5 + REVEALED) + " wait 'levelComplete' pageState println sandDollarsEarned 0 > println\n"
        "  2 wait screen println\n"
        "  quit } spawn");
    std::string replay = bowlingClick(1.6 + REVEALED, BOWLING_BUTTON_X, BOWLING_BUTTON_Y) +
                         bowlingClick(4.0 + REVEALED, FIRST_LEVEL_X, FIRST_LEVEL_Y);
    for (double at = 5.5; at < 210.0; at += 1.5) replay += bowlingThrow(at + REVEALED);
    replay += bowlingClick(220.5 + REVEALED, 600, 65);
    ASSERT_EQ(run(replay), 0) << log();
    const std::string text = log();
    EXPECT_EQ(output(), "active\n'true'\ngameMap\n") << text;
    for (const char* fault : {"Using placeholder", "there is no page", "no procedure", "ASSERT", "\nError\n"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

}  // namespace cocoBowl_run_testing
