// The stone stacker played as a person would, headless, on a copy of the data
// folder: a new player made by the name page's own procedure opens the world
// map; the stone stacker's button leads to its level map, the first level's
// button into the first stacking level with its hints. Clicks on the stones,
// from the one lying on top down, send them all up the tower; the tower
// leaves, the level-complete display pays, "Continue" and the tortoise's
// "OK" lead to the level map and its "Islands" back to the world map. The stones' window points come
// from the level file's camera and layout through the camera's projection,
// as the level's own picking sees them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "video/Camera.h"
#include "video/SizedWindow.h"

namespace stone_stacker_run {

namespace fs = std::filesystem;
using testing_support::countOf;

// The world map's stone stacker button and the level map's first level
// (data/config/pages.!, data/StoneStacker/config/pages.!); the level-complete
// display's "Continue" (its character's "OK" comes in its place) and the
// level map's "Islands" (the minigames' shared pages): window points, y up.
constexpr const char* STACKER_BUTTON = "45 290";
constexpr const char* FIRST_LEVEL = "150 300";
constexpr const char* CONTINUE_BUTTON = "600 65";
constexpr const char* ISLANDS_BUTTON = "680 40";
// Open sky over the beach, clear of the stones, the tower and the tortoise:
// a click there closes the first hint.
constexpr const char* OPEN_SKY = "400 520";
// Half the height of a stone (64 by 64, its position the middle of its
// bottom edge).
constexpr float STONE_HALF_HEIGHT = 32.0f;

// Times of the run (game seconds): the map's buttons take clicks once the
// new player's minigames are revealed; the level map; the level with its
// first hint; a stone clicked every few seconds, each once the monkey has
// surely put the last one on the tower; the level-complete display; its
// "Continue" and "OK"; the level map's "Islands"; the end.
constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;
constexpr double STACKER_BUTTON_AT = 1.3 + REVEALED;
constexpr double LEVEL_BUTTON_AT = 4.7 + REVEALED;
constexpr double HINT_CLOSED_AT = 7.5 + REVEALED;
constexpr double FRAME_AT = 7.2 + REVEALED;
constexpr double STONES_FROM = 8.5 + REVEALED, STONE_INTERVAL = 3.5;
constexpr double CONTINUE_AT = 40.0 + REVEALED, OK_AT = CONTINUE_AT + program_run::LEVEL_TEXT_OK_AFTER;
constexpr double ISLANDS_AT = OK_AT + 6.0, QUIT_AT = OK_AT + 9.0;

// The first level as its file gives it: the camera's position and every
// stone's place in the tableau, in the file's order (a later stone lies over
// the earlier ones it overlaps).
struct StackingLevel {
    math::Vector3D camera;
    std::vector<math::Vector3D> stones;
    bool read = false;
};

math::Vector3D pointOf(const bang::Token& token) {
    if (token.type() != bang::TYPE_ARRAY || token.array().size() != 3) return math::Vector3D();
    const bang::Array& xyz = token.array();
    return math::Vector3D(xyz.get(0).number(), xyz.get(1).number(), xyz.get(2).number());
}

StackingLevel readStackingLevel(const std::string& path) {
    StackingLevel level;
    bang::ScriptManager reader(nullptr, Symbol(u"stoneStackerRunLevel"));
    const bang::Token file = reader.runFile(string::fromUtf8(path));
    if (file.type() != bang::TYPE_DICT) return level;
    const bang::Token* camera = file.dictionary().lookup(Symbol(u"cameraPosition"));
    const bang::Token* sections = file.dictionary().lookup(Symbol(u"tableauSections"));
    if (!camera || !sections || sections->type() != bang::TYPE_ARRAY) return level;
    level.camera = pointOf(*camera);
    for (unsigned i = 0; i < sections->array().size(); ++i) {
        const bang::Token& section = sections->array().get(i);
        if (section.type() != bang::TYPE_DICT) continue;
        const bang::Token* layout = section.dictionary().lookup(Symbol(u"layout"));
        if (!layout || layout->type() != bang::TYPE_ARRAY) continue;
        for (unsigned k = 0; k < layout->array().size(); ++k) level.stones.push_back(pointOf(layout->array().get(k)));
    }
    level.read = !level.stones.empty();
    return level;
}

// The window point (y up) of the middle of each stone, under the level's
// camera in the 800 by 600 window.
std::vector<math::Vector2D> stoneMiddles(const StackingLevel& level) {
    video_testing::SizedWindow::install(800, 600);
    video::Camera camera;
    camera.setClipFar(5000.0f);
    camera.setPosition(level.camera);
    std::vector<math::Vector2D> middles;
    for (math::Vector3D at : level.stones) {
        at.y += STONE_HALF_HEIGHT;
        middles.push_back(camera.project(at));
    }
    video::Window::destroyInstance();
    return middles;
}

std::string windowPoint(const math::Vector2D& at) {
    return std::to_string(static_cast<int>(at.x + 0.5f)) + " " + std::to_string(static_cast<int>(at.y + 0.5f));
}

using StoneStackerRunTest = program_run::ProgramRun;

TEST_F(StoneStackerRunTest, ANewPlayerStacksTheFirstLevelFromTheWorldMapAndIsPaidForIt) {
    const StackingLevel level = readStackingLevel(data() + "/StoneStacker/config/level0.!");
    ASSERT_TRUE(level.read);
    const std::vector<math::Vector2D> middles = stoneMiddles(level);

    afterPostLoad(
        "( videoCapture: ( folder: \"stackerCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Stacker\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  \"start\" println sandDollars println\n"
        "  " + std::to_string(FRAME_AT - 0.7) + " wait gameEngineName println 'game' pageState println\n"
        "  'stoneStackerInterface' pageState println 'stoneStackerBeach' pageState println\n"
        "  ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  stoneStackerRunAwaitComplete } spawn\n"
        "{ " + std::to_string(OK_AT + 3.0) + " wait \"levelMap\" println screen println\n"
        "  'stoneStackerMap' pageState println gameEngineName println levelIndex println\n"
        "  " + std::to_string(QUIT_AT - OK_AT - 3.0) + " wait\n"
        "  \"end\" println screen println gameEngineName println sandDollars println quit } spawn\n");
    addAwaitPage("stoneStackerRunAwaitComplete", 0.25);

    std::string replay = program_run::clickAt(STACKER_BUTTON_AT, STACKER_BUTTON) +
                         program_run::clickAt(LEVEL_BUTTON_AT, FIRST_LEVEL) +
                         program_run::clickAt(HINT_CLOSED_AT, OPEN_SKY);
    // From the topmost stone down: the file's last stone lies over the others.
    double at = STONES_FROM;
    for (auto stone = middles.rbegin(); stone != middles.rend(); ++stone, at += STONE_INTERVAL)
        replay += program_run::clickAt(at, windowPoint(*stone));
    ASSERT_LT(at, CONTINUE_AT - 8.0);
    replay += program_run::clickAt(CONTINUE_AT, CONTINUE_BUTTON) + program_run::clickAt(OK_AT, CONTINUE_BUTTON) +
              program_run::clickAt(ISLANDS_AT, ISLANDS_BUTTON);
    ASSERT_EQ(run({}, replay), 0) << log();

    const std::string text = log();
    const std::string printed = output();
    // The first level on the page "game" with its interface and its beach.
    EXPECT_NE(printed.find("'stoneStacker'\nactive\nactive\nactive\n"), std::string::npos) << printed << text;
    // Paid: the engine's score (every stone stacked and the tower scored) and
    // ten sand dollars a stone of the tallest tower: the one tower took all
    // the stones of the one connection type, on the half stone every tower
    // stands on.
    const std::vector<long> start = program_run::numbersAfter(printed, "\"start\""), complete = program_run::numbersAfter(printed, "\"complete\"");
    ASSERT_EQ(start.size(), 1u) << printed << text;
    ASSERT_EQ(complete.size(), 2u) << printed << text;
    const long earned = complete[0];
    EXPECT_GE(earned, 5 * static_cast<long>(level.stones.size())) << "five a stone stacked\n" << printed;
    const long tallest = static_cast<long>(level.stones.size()) + 1;
    EXPECT_NE(printed.find("\"end\"\nmap\n'null'\n" + std::to_string(start[0] + earned + 10 * tallest) + "\n"),
              std::string::npos)
        << printed << text;
    // "Continue" and "OK": the level map at the next level, which the saved player
    // stands at.
    EXPECT_NE(printed.find("\"levelMap\"\ngameMap\nactive\n'stoneStacker'\n1\n"), std::string::npos) << printed << text;
    const bang::Dictionary record = program_run::savedGameRecord(documents(), u"stoneStacker");
    const bang::Token* saved = record.lookup(Symbol(u"level"));
    ASSERT_NE(saved, nullptr) << text;
    EXPECT_EQ(saved->number(), 1.0f);

    // From the map on: the only warnings say that the script libraries this
    // test added to have no compiled form.
    const std::size_t map = text.find("Enter screen: map");
    ASSERT_NE(map, std::string::npos) << text;
    const std::string onTheWay = text.substr(map);
    for (const char* fault : {"ASSERT", "Using placeholder", "no procedure", "not found", "\nError\n", "GUI::",
                              "there is no page", "no 2D character"})
        EXPECT_EQ(countOf(onTheWay, fault), 0u) << fault << "\n" << onTheWay;
    EXPECT_EQ(countOf(onTheWay, "WARNING"), countOf(onTheWay, "Failed to find binary file: " + data() + "/config/"))
        << onTheWay;

    // The frame of play, before the first stone is taken: the terracotta of
    // the free stones at their middles (the top stone and the stone at the
    // right end; the two under the top stone lie buried in sand), and the
    // beach's sand beside them, below the tableau's floor.
    const std::string frame = program_run::lastCapturedFrame(data() + "/stackerCapture");
    ASSERT_FALSE(frame.empty()) << text;
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frame), picture)) << frame;
    const auto isStone = [](program_run::Pixel p) { return p.r > p.g + 50 && p.r > p.b + 80 && p.r > 150; };
    const auto isSand = [](program_run::Pixel p) { return p.r > 200 && p.g > 180 && p.b > 120 && p.b < p.g - 30; };
    for (const math::Vector2D& middle : {middles.back(), middles[3]}) {
        const auto x = static_cast<unsigned>(middle.x), y = static_cast<unsigned>(middle.y);
        EXPECT_TRUE(isStone(program_run::pixelAt(picture, x, y))) << x << " " << y << " " << frame;
        EXPECT_TRUE(isSand(program_run::pixelAt(picture, x, y - 75))) << x << " " << y - 75 << " " << frame;
    }
}

}  // namespace stone_stacker_run

namespace stone_stacker_run {

// The later levels of the path, each opened from the level map as the road
// opens it and played a while: on the pyramid, clicks on every stone's place
// again and again (stones of four connection types, wilds, hammer marbles);
// on the river, the crab steered and swung across the water. Neither shows
// the player a missing picture, skeleton, procedure or page.
struct LaterLevel {
    unsigned index;
    const char* file;
};

class StoneStackerLaterLevelTest : public StoneStackerRunTest, public ::testing::WithParamInterface<LaterLevel> {};

TEST_P(StoneStackerLaterLevelTest, PlaysAWhileWithoutAWarning) {
    const LaterLevel later = GetParam();
    std::vector<std::string> points;
    const StackingLevel level = readStackingLevel(data() + "/StoneStacker/config/" + later.file);
    if (level.read) {
        for (const math::Vector2D& middle : stoneMiddles(level)) points.push_back(windowPoint(middle));
    } else {
        points = {"400 200", "300 260", "500 240", "400 320", "250 180", "550 180"};
    }
    afterPostLoad(
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Stacker\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  " + std::to_string(LEVEL_BUTTON_AT - 0.7) + " wait " + std::to_string(later.index) +
        " setLevelIndex playMinigameLevel\n"
        "  3.0 wait screen println gameEngineName println levelIndex println\n"
        "  20.0 wait \"end\" println quit } spawn\n");
    std::string replay = program_run::clickAt(STACKER_BUTTON_AT, STACKER_BUTTON);
    double at = LEVEL_BUTTON_AT + 3.0;
    for (unsigned k = 0; at < LEVEL_BUTTON_AT + 22.0; ++k, at += 0.7)
        replay += program_run::clickAt(at, points[(k * 7) % points.size()]);
    ASSERT_EQ(run({}, replay), 0) << log();

    const std::string text = log();
    EXPECT_EQ(output(), "game\n'stoneStacker'\n" + std::to_string(later.index) + "\n\"end\"\n") << text;
    const std::size_t game = text.find("Enter screen: game\n");
    ASSERT_NE(game, std::string::npos) << text;
    const std::string played = text.substr(game);
    for (const char* fault : {"ASSERT", "Using placeholder", "no procedure", "not found", "\nError\n", "GUI::",
                              "there is no page", "WARNING", "lacks", "is not square"})
        EXPECT_EQ(countOf(played, fault), 0u) << fault << "\n" << played;
}

INSTANTIATE_TEST_SUITE_P(PyramidAndRiver, StoneStackerLaterLevelTest,
                         ::testing::Values(LaterLevel{1, "level1.!"}, LaterLevel{2, "level2.!"}));

}  // namespace stone_stacker_run
