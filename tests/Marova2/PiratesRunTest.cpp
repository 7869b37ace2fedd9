// The raft and cannon minigame played as a person would, headless, on a copy
// of the data folder: a new player made by the name page's own procedure
// opens the world map, which reveals the minigame's button among the new
// player's games; the button leads to its level map, the first level's
// button into the tutorial level. Clicks close the hints, the left button
// held a moment fires bananas at the sea; a frame of the battle is kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"

namespace pirates_run {

namespace fs = std::filesystem;
using testing_support::countOf;

// Times of the run (game seconds): the map opens at 0.7 and reveals the new
// player's minigames; then the minigame's button (data/config/pages.!), its
// zoom and the level map; the first level's button (the start of the level
// map's path, data/Pirates/config/pages.!); the hints closed by clicks; the
// button held a moment; the frame; the end.
constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;
constexpr double PIRATES_BUTTON_AT = 1.3 + REVEALED;
constexpr double LEVEL_BUTTON_AT = 4.7 + REVEALED;
constexpr double HINTS_FROM = 6.5 + REVEALED;
constexpr double FIRE_FROM = 9.5 + REVEALED, FIRE_UNTIL = 10.4 + REVEALED;
constexpr double FRAME_AT = 9.0 + REVEALED;
constexpr double QUIT_AT = 13.0 + REVEALED;

class PiratesRunTest : public program_run::ProgramRun {};

TEST_F(PiratesRunTest, ANewPlayerOpensTheTutorialLevelFromTheWorldMapAndFiresAtTheSea) {
    afterPostLoad(
        "( videoCapture: ( folder: \"playCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Captain\" ) readDictPathed startNewProfile\n"
        "  'pirates' giveKeyToUser\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  'pirates' userHasKey println\n"
        "  " + std::to_string(3.8 + REVEALED) + " wait gameEngineName println 'piratesMap' pageState println\n"
        "  3.0 wait 'game' pageState println 'piratesInterface' pageState println\n"
        "  " + std::to_string(FRAME_AT - 7.5 - REVEALED) + " wait\n"
        "  ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead } spawn\n"
        "{ " + std::to_string(QUIT_AT) + " wait \"end\" println gameEngineName println quit } spawn");

    std::string replay = program_run::clickAt(PIRATES_BUTTON_AT, "220 60") +
                         program_run::clickAt(LEVEL_BUTTON_AT, "150 300");
    // Each hint closes on a click; the clicks land on open sea.
    for (double at = HINTS_FROM; at < FIRE_FROM - 0.3; at += 0.5) replay += program_run::clickAt(at, "400 420");
    // The left button held while the pointer sweeps the sea above the raft.
    replay += std::to_string(FIRE_FROM) + " move 300 420\n" + std::to_string(FIRE_FROM + 0.1) + " down 300 420\n";
    for (double at = FIRE_FROM + 0.3; at < FIRE_UNTIL; at += 0.3) {
        const int x = 250 + static_cast<int>((at - FIRE_FROM) * 50) % 300;
        replay += std::to_string(at) + " move " + std::to_string(x) + " 420\n";
    }
    replay += std::to_string(FIRE_UNTIL) + " up 400 420\n";
    ASSERT_EQ(run({}, replay), 0) << log();

    const std::string text = log();
    const std::string printed = output();
    // The key the script gave the new player; the level map of the minigame; the
    // level on the page "game" with its interface.
    EXPECT_EQ(printed.rfind("'true'\n'pirates'\nactive\nactive\nactive\n", 0), 0u) << printed << text;
    EXPECT_NE(printed.find("\"end\"\n'pirates'\n"), std::string::npos) << printed;

    std::size_t where = 0;
    for (const char* step : {"Enter screen: map", "Enter screen: gameMap", "Enter screen: game"}) {
        where = text.find(step, where);
        ASSERT_NE(where, std::string::npos) << step << "\n" << text;
        ++where;
    }
    // From the map on: the only warnings say that the script libraries this
    // test added to have no compiled form.
    const std::string onTheWay = text.substr(text.find("Enter screen: map"));
    for (const char* fault : {"ASSERT", "Using placeholder", "no procedure", "not found", "Error", "GUI::", "WARNING"})
        EXPECT_EQ(countOf(onTheWay, fault), fault == std::string("WARNING")
                                                ? countOf(onTheWay, "Failed to find binary file: " + data() + "/config/")
                                                : 0u)
            << fault << "\n" << onTheWay;

    // The frame of the battle: the sea's blues across the middle of the
    // window (above the raft, below the horizon) and the deck's wood browns
    // where the raft lies in the lower middle (not the chick's yellow).
    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(data() + "/playCapture")) frames.push_back(entry.path().string());
    ASSERT_FALSE(frames.empty());
    std::sort(frames.begin(), frames.end());
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames.back()), picture)) << frames.back();
    unsigned sea = 0, seaSeen = 0, wood = 0;
    for (unsigned y = 200; y < 440; y += 2) {
        for (unsigned x = 0; x < 800; x += 2) {
            const program_run::Pixel p = program_run::pixelAt(picture, x, y);
            ++seaSeen;
            if (p.b > p.r + 40 && p.b > 100) ++sea;
        }
    }
    for (unsigned y = 120; y < 220; ++y) {
        for (unsigned x = 280; x < 520; ++x) {
            const program_run::Pixel p = program_run::pixelAt(picture, x, y);
            if (p.r > p.b + 40 && p.g > p.b + 10 && p.r > 90 && !(p.r > 200 && p.g > 200)) ++wood;
        }
    }
    EXPECT_GE(sea, seaSeen * 3 / 4) << frames.back();
    EXPECT_GE(wood, 1000u) << frames.back();
}

}  // namespace pirates_run
