// The real program plays cascade from the world map, headless, on a copy of
// the data folder with a test script added (the way tests/Marova2/BootTest.cpp
// runs it: its own machine store naming the copy, its own user store and
// documents folder, clicks played in through the event replay). A new player
// opens the world map; the cascade button, the level map's first level, the
// first move of the coach's board (found here with this library on the same
// level file) clicked at its cells, which ends the level (the copy's level
// asks for the three fruits of one line); the gecko eats, walks past its flag and
// celebrates; the level-complete page pays the level's score and bonus;
// "continue" and the chameleon's "OK" bring back the level map at the next
// level, and its way back the world map.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Cascade/BoardTesting.h"
#include "Cascade/CascadeTesting.h"
#include "Marova2/ProgramRunTesting.h"
#include "bang/ScriptManager.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"

namespace {

namespace fs = std::filesystem;
using namespace cascade_testing;
using cascade::Address;
using program_run::clickAt;

// The world map's cascade button, the level map's first level and its way
// back to the islands, the level-complete page's "continue" (and "OK" in its
// place when the character speaks); window pixels, y up.
constexpr const char* WORLD_MAP_CASCADE = "50 560";
constexpr const char* LEVEL_MAP_FIRST = "150 320";
constexpr const char* LEVEL_MAP_BACK = "680 40";
constexpr const char* LEVEL_COMPLETE_CONTINUE = "600 65";

std::string pixelText(const math::Vector2D& at) { return program_run::pointText(at.x, at.y); }

class RunTest : public CascadeFixture {
protected:
    // The game's own cascade data and game data, as the program has them.
    std::string configSource() override { return testing_support::sourcePath("data/Cascade"); }
    void defineGameData() override {
        ASSERT_TRUE(app->scriptManager().loadScriptLibrary(
            string::fromUtf8(testing_support::sourcePath("data/config/scripts.!"))));
        testing_support::CaptureStream quiet;
        app->scriptManager().runProcedure(Symbol(u"loadGameData"));
    }

    void SetUp() override {
        CascadeFixture::SetUp();
        if (HasFatalFailure()) return;
        program.prepare();
    }

    program_run::Program program;
};

TEST_F(RunTest, CascadeIsPlayedFromTheWorldMapToItsLevelCompletePageAndBack) {
    // The coach's board of the first level: its move through (3, 2).
    {
        testing_support::CaptureStream quiet;
        engine->begin();
    }
    ASSERT_NE(engine->level(), nullptr);
    cascade::Level& level = *engine->level();
    ASSERT_TRUE(level.coach().isEnabled());
    const Address from{3, 2};
    const Address to = partnerOf(level.board(), from);
    ASSERT_FALSE(to.isNone());
    const std::string fromPixel = pixelText(pixelOf(from));
    const std::string toPixel = pixelText(pixelOf(to));
    // The board's corners on the screen, for the frame.
    const math::Vector2D low = pixelOf(Address{0, 0});
    const math::Vector2D high = pixelOf(Address{level.board().width() - 1, level.board().height() - 1});

    // The run's one move ends the copy's first level: its goal is the three
    // fruits of one line.
    program.appendToScriptFile("Cascade/config/level01.!", "( goal: 3 ) mergeDictionary");
    // The level starts completing: the score and the best combo as the page
    // opens, 2 s later.
    program.appendToScriptFile("Cascade/config/scripts.!",
                    "( levelCompleting: { { 2.3 wait 'levelComplete' pageState println sandDollarsEarned println "
                    "cascadeBestCombo println } spawn } ) mergeDictionary");
    // The map's buttons take clicks once the new player's minigames are revealed.
    constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;
    constexpr double OK_AFTER = program_run::LEVEL_TEXT_OK_AFTER;
    program.afterPostLoad(
        "( videoCapture: ( folder: \"cascadeCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Fruity\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  sandDollars println\n"
        "  " + std::to_string(4.5 + REVEALED) + " wait screen println gameEngineName println\n"
        "  ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  " + std::to_string(37.0 + OK_AFTER) + " wait screen println gameEngineName println\n"
        "  3 wait screen println gameEngineName println sandDollars println\n"
        "  quit } spawn");
    std::string replay = clickAt(1.6 + REVEALED, WORLD_MAP_CASCADE) + clickAt(4.0 + REVEALED, LEVEL_MAP_FIRST) +
                         clickAt(6.0 + REVEALED, fromPixel) + clickAt(6.6 + REVEALED, toPixel);
    // "continue" once the page shows it, then "OK" in its place once the
    // chameleon has spoken; the level map's way back.
    replay += clickAt(38.0 + REVEALED, LEVEL_COMPLETE_CONTINUE) +
              clickAt(38.0 + REVEALED + OK_AFTER, LEVEL_COMPLETE_CONTINUE) +
              clickAt(42.5 + REVEALED + OK_AFTER, LEVEL_MAP_BACK);
    ASSERT_EQ(program.run({}, replay), 0) << program.log();
    const std::string text = program.log();
    std::istringstream printed(program.output());
    std::vector<std::string> lines;
    for (std::string line; std::getline(printed, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 11u) << program.output() << text;
    const double before = std::stod(lines[0]);
    EXPECT_EQ(lines[1], "game");
    EXPECT_EQ(lines[2], "'cascade'");
    EXPECT_EQ(lines[3], "active") << "the level-complete page opened";
    const double earned = std::stod(lines[4]);
    const double combo = std::stod(lines[5]);
    EXPECT_GE(earned, 3.0) << "a sand dollar a piece of each line";
    EXPECT_EQ(lines[6], "gameMap") << "continue: the level map";
    EXPECT_EQ(lines[7], "'cascade'");
    EXPECT_EQ(lines[8], "map") << "the way back: the world map";
    EXPECT_EQ(lines[9], "'null'");
    EXPECT_DOUBLE_EQ(std::stod(lines[10]) - before, earned + 75.0 * combo);

    const bang::Dictionary record = program_run::savedGameRecord(program.documents(), u"cascade");
    float savedLevel = -1.0f;
    EXPECT_TRUE(bang::lookup(record, Symbol(u"level"), bang::TYPE_NUM, savedLevel)) << text;
    EXPECT_EQ(savedLevel, 1.0f);

    // From the world map on (the loader's own lines before it are not this
    // test's business): nothing is missing, and the only warnings say that
    // the scripts this test added to have no compiled form.
    const std::size_t map = text.find("Enter screen: map");
    ASSERT_NE(map, std::string::npos) << text;
    const std::string onTheWay = text.substr(map);
    for (const char* fault : {"Using placeholder", "not found", "there is no page", "no page named", "has no method",
                              "holds no procedure", "no procedure", "no 2D character", "ASSERT", "stack underflow",
                              "\nError\n"})
        EXPECT_EQ(onTheWay.find(fault), std::string::npos) << fault << "\n" << onTheWay;
    EXPECT_EQ(testing_support::countOf(text, "WARNING"), testing_support::countOf(text, "Failed to find binary file: "))
        << text;

    // The frame shows the board: fruit inside its rectangle, and the ice of its cells.
    std::vector<std::string> frames;
    if (fs::exists(program.data() + "/cascadeCapture"))
        for (const auto& entry : fs::directory_iterator(program.data() + "/cascadeCapture"))
            frames.push_back(entry.path().string());
    ASSERT_FALSE(frames.empty()) << text;
    std::sort(frames.begin(), frames.end());
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames.front()), picture)) << frames.front();
    unsigned fruity = 0, icy = 0, outside = 0;
    for (unsigned y = static_cast<unsigned>(low.y); y <= static_cast<unsigned>(high.y); y += 2)
        for (unsigned x = static_cast<unsigned>(low.x); x <= static_cast<unsigned>(high.x); x += 2) {
            const program_run::Pixel p = program_run::pixelAt(picture, x, y);
            const int most = std::max({p.r, p.g, p.b});
            const int least = std::min({p.r, p.g, p.b});
            if (most - least > 90) ++fruity;   // a strong colour: a fruit
            if (p.b > 200 && p.g > 200 && p.r > 160 && p.b >= p.r) ++icy;   // pale blue-white: the ice
        }
    for (unsigned y = 0; y < static_cast<unsigned>(low.y) - 40; y += 4)
        for (unsigned x = 0; x < 800; x += 4) {
            const program_run::Pixel p = program_run::pixelAt(picture, x, y);
            if (p.b > 200 && p.g > 200 && p.r > 160 && p.b >= p.r) ++outside;
        }
    EXPECT_GT(fruity, 500u);
    EXPECT_GT(icy, 200u);
    EXPECT_LT(outside, icy) << "the ice lies on the board";
}

TEST_F(RunTest, ATowerLevelSetsOffEveryPickupWithNothingMissing) {
    // The copy's fourth level becomes a tower level whose bottom row holds a
    // special piece of every kind; each is clicked in turn, 2.5 s apart.
    const std::string tower =
        "( numColors: 5 goal: 400 gridWidth: 9 gridHeight: 7 includeFruitCatcher: 'false' "
        "pirateTowerNumCannons: 3 grid: [ [ [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] [ 1 0 ] ] "
        "[ ] [ ] [ ] [ ] [ ] [ [ 0 1 ] [ 0 2 ] [ 0 3 ] [ 0 4 ] [ 0 5 ] [ 0 6 ] [ 0 7 ] [ 0 8 ] [ 0 9 ] ] ] )";
    testing_support::writeFile(program.data() + "/Cascade/config/level04.!", tower);
    fs::remove(program.data() + "/Cascade/config/level04.!.bin");
    std::vector<std::string> cells;
    {
        cascade::Level& level = makeLevel(string::fromUtf8(tower).text());
        ASSERT_NE(level.pirateTower(), nullptr);
        for (int x = 0; x < 9; ++x) cells.push_back(pixelText(pixelOf(Address{x, 0})));
    }
    program.afterPostLoad(
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Pirate\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  1 wait 'cascade' registerGameEngine 3 setLevelIndex 'game' screenSwitch levelInit\n"
        "  1 wait screen println loadedLevelFilename println\n"
        "  27 wait sandDollarsEarned println\n"
        "  quit } spawn");
    std::string replay;
    double at = 3.5;
    for (const std::string& cell : cells) {
        replay += clickAt(at, cell);
        at += 2.5;
    }
    ASSERT_EQ(program.run({}, replay), 0) << program.log();
    const std::string text = program.log();
    std::istringstream printed(program.output());
    std::string line;
    ASSERT_TRUE(std::getline(printed, line)) << text;
    EXPECT_EQ(line, "game");
    ASSERT_TRUE(std::getline(printed, line)) << text;
    EXPECT_NE(line.find("level04.!"), std::string::npos) << line;
    // The pickups' strikes score: far more than the nine pieces clicked.
    ASSERT_TRUE(std::getline(printed, line))
        << program.output() << "\n----\n" << text.substr(text.size() > 6000 ? text.size() - 6000 : 0);
    EXPECT_GT(std::stod(line), 100.0) << text;
    const std::size_t game = text.find("Enter screen: game");
    ASSERT_NE(game, std::string::npos) << text;
    const std::string played = text.substr(game);
    for (const char* fault : {"Using placeholder", "not found", "there is no page", "no page named", "has no method",
                              "holds no procedure", "no procedure", "ASSERT", "stack underflow", "\nError\n",
                              "No skeleton exists"})
        EXPECT_EQ(played.find(fault), std::string::npos) << fault << "\n" << played;
    EXPECT_EQ(testing_support::countOf(text, "WARNING"), testing_support::countOf(text, "Failed to find binary file: "))
        << text;
}

}  // namespace
