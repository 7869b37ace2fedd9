// The raft and cannon minigame's first level played whole in the real
// program, headless, on a copy of the data folder (the way the real-program
// runs of tests/Marova2 go: its own machine and user stores and documents
// folder, mouse events played in through the event replay). A new player
// opens the world map, the minigame's button, the level map's first level;
// clicks close the hints; the left button held while the pointer sweeps the
// ships' water fires bananas until the three ships have sunk; after the dive
// the three tutorial pieces are dragged from the tray onto the three holes
// the pirates' volleys cut. The points on the screen are worked out here with
// this library on the same level file: the battle camera's view of the
// ships' water, the build camera's view of the tray and the holes. The raft
// is counted, the level-complete page pays, "continue" and the character's
// "OK" lead to the level map at the next level and its way back to the world
// map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "Pirates/source/LevelDefinition.h"
#include "Pirates/source/Piece.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/TileFloor.h"
#include "PiratesBattleTesting.h"
#include "bang/Serializer.h"
#include "framework/InputEvent.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"

namespace {

namespace fs = std::filesystem;
using pirates::Level;
using pirates_testing::BattleTest;
using pirates_testing::STEP;

std::string pixelText(const math::Vector2D& at) { return program_run::pointText(at.x, at.y); }
using program_run::eventAt;

// The cells the first battle's three volleys break: the holes of the three
// tutorial pieces in their first orientations.
constexpr int HOLE_CELLS[][2] = {{10, 3}, {10, 4}, {10, 5}, {10, 6}, {5, 5}, {5, 6},
                                 {6, 4},  {6, 5},  {7, 8},  {8, 8},  {9, 8},  {8, 7}};

// Where the pointer goes in the real run, worked out on the level file.
struct RunPoints {
    std::string chick, leftShip;             // the first and the second ship, where they stop
    std::vector<std::string> sweeps[2];      // across the two far ships' water, left to right
    std::string trayPiece[3], hole[3];       // the first tray piece, then the hole it fills
};

bool isWood(const program_run::Pixel& p) { return p.r > p.b + 40 && p.g > p.b + 10 && p.r > 90 && !(p.r > 200 && p.g > 200); }

// The wood coloured pixels of the frame within `radius` of the point "x y".
unsigned woodAround(const surface::Surface& picture, const std::string& point, int radius) {
    int x = 0, y = 0;
    if (std::sscanf(point.c_str(), "%d %d", &x, &y) != 2) return 0;
    unsigned wood = 0;
    for (int v = std::max(0, y - radius); v < std::min(600, y + radius); ++v)
        for (int u = std::max(0, x - radius); u < std::min(800, x + radius); ++u)
            wood += isWood(program_run::pixelAt(picture, static_cast<unsigned>(u), static_cast<unsigned>(v))) ? 1u : 0u;
    return wood;
}

// What a frame of the battle shows: blue sea pixels among those seen across
// the middle of the window, sky pixels (light blue, far lighter in red than
// the sea, never the black of an empty window) in a band above the horizon
// left of the clock, the deck's wood in the lower middle, and the white of
// sails in the 60 pixels above and below where the left ship stops.
struct BattleView {
    unsigned sea = 0, seaSeen = 0, sky = 0, skySeen = 0, deck = 0, sailsAbove = 0, sailsBelow = 0;
};

bool isSky(const program_run::Pixel& p) { return p.b > 180 && p.g > 140 && p.r > 90 && p.b >= p.r; }

// Light and whitish blue, far paler than the water seen from below (a glint
// at its brightest included), short of the white of a display.
bool isPale(const program_run::Pixel& p) {
    return p.r >= 100 && p.g >= 150 && p.b >= 180 && !(p.r > 200 && p.g > 200 && p.b > 200);
}

BattleView battleView(const surface::Surface& picture, const RunPoints& points) {
    BattleView seen;
    for (unsigned y = 200; y < 440; y += 2)
        for (unsigned x = 0; x < 800; x += 2) {
            const program_run::Pixel p = program_run::pixelAt(picture, x, y);
            ++seen.seaSeen;
            seen.sea += p.b > p.r + 40 && p.b > 100 ? 1u : 0u;
        }
    for (unsigned y = 462; y < 500; y += 2)
        for (unsigned x = 0; x < 660; x += 2) {
            ++seen.skySeen;
            seen.sky += isSky(program_run::pixelAt(picture, x, y)) ? 1u : 0u;
        }
    for (unsigned y = 120; y < 220; ++y)
        for (unsigned x = 280; x < 520; ++x) seen.deck += isWood(program_run::pixelAt(picture, x, y)) ? 1u : 0u;
    int shipX = 0, shipY = 0;
    std::sscanf(points.leftShip.c_str(), "%d %d", &shipX, &shipY);
    for (int y = std::max(0, shipY - 60); y < std::min(600, shipY + 60); ++y)
        for (int x = std::max(0, shipX - 60); x < std::min(800, shipX + 60); ++x) {
            const program_run::Pixel p = program_run::pixelAt(picture, static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (p.r > 200 && p.g > 200 && p.b > 180) (y >= shipY ? seen.sailsAbove : seen.sailsBelow) += 1;
        }
    return seen;
}

class ProgramRunTest : public BattleTest {
protected:
    // The engine on the game's own data/Pirates and the level of the file.
    Level& realLevel(const char* file) {
        fs::remove_all(data.file("Pirates"));
        fs::copy(testing_support::sourcePath("data/Pirates"), data.file("Pirates"), fs::copy_options::recursive);
        engine = &startEngine();
        const std::string text =
            testing_support::readFile(testing_support::sourcePath(std::string("data/Pirates/config/") + file));
        level = &readLevel(*engine, string::fromUtf8(text).text());
        raft = level->raft();
        return *level;
    }

    void mouseEvent(std::int32_t kind, std::int32_t button) {
        framework::Event event(kind, math::Point(0, 0), button);
        event.setButton(button);
        level->handleEvent(event);
    }

    // The first level of the path on the game's data, its points worked out:
    // the battle camera's view of the ships' water; then, with the volleys'
    // holes cut, the dive and the build phase, each tutorial piece taken from
    // the tray through the build camera and moved over the cells until the
    // raft takes it there.
    RunPoints workOutPoints() {
        RunPoints points;
        playPath(3, 0, u"level0.!");
        realLevel("level0.!");
        EXPECT_TRUE(level->showsTutorialHints());
        level->update(STEP);
        video::Camera& battle = level->battleCamera();
        points.chick = pixelText(battle.project(math::Vector3D(0.0f, 0.0f, -200.0f)));
        points.leftShip = pixelText(battle.project(math::Vector3D(-200.0f, 0.0f, -300.0f)));
        const float depths[2] = {-300.0f, -350.0f};
        for (int row = 0; row < 2; ++row)
            for (float x = -240.0f; x <= 240.0f; x += 40.0f) {
                const math::Vector2D at = battle.project(math::Vector3D(x, 0.0f, depths[row]));
                if (at.x >= 5.0f && at.x <= 795.0f) points.sweeps[row].push_back(pixelText(at));
            }

        // The battle as the tutorial's ships play it: the intro closed, they
        // sail in and fire their volley; the chick is hit, and the right
        // ship fires the third; then all three sink.
        level->onTutorialDisplayClosed(Symbol(u"introRaft"));
        runFor(8.0f);
        EXPECT_EQ(level->shipSetCount(), 1u);
        if (level->shipSetCount() != 1) return points;
        pirates::ShipSet& ships = *level->shipSet(0);
        EXPECT_EQ(ships.shipCount(), 3u);
        // Each has stopped where it was sent, out on the water in reach of
        // the raft's bananas (not pulled in onto the raft).
        const math::Vector3D stops[] = {{0.0f, 0.0f, -200.0f}, {-200.0f, 0.0f, -300.0f}, {100.0f, 0.0f, -350.0f}};
        for (unsigned i = 0; i < ships.shipCount() && i < 3; ++i) {
            const math::Vector3D at = ships.ship(i)->worldPosition();
            EXPECT_NEAR(at.x, stops[i].x, 0.5f) << i;
            EXPECT_NEAR(at.z, stops[i].z, 0.5f) << i;
        }
        ships.onShipHit(ships.ship(0));
        runFor(4.0f);
        sinkAll(ships);
        runFor(8.0f);
        EXPECT_EQ(level->phase(), Level::PHASE_BUILD);
        // The volleys cut the three holes and nothing more.
        unsigned holes = 0;
        for (std::uint32_t c = 0; c < 16; ++c)
            for (std::uint32_t r = 0; r < 12; ++r)
                holes += level->levelDefinition().isBuildCellAt(c, r) && !raft->hasTile(c, r) ? 1u : 0u;
        EXPECT_EQ(holes, std::size(HOLE_CELLS));
        for (const auto& cell : HOLE_CELLS) EXPECT_FALSE(raft->hasTile(cell[0], cell[1])) << cell[0] << " " << cell[1];
        pirates::RaftBuilder& builder = *level->raftBuilder();
        EXPECT_EQ(builder.trayPieceCount(), 3u);
        for (int k = 0; k < 3 && builder.trayPieceCount() > 0; ++k) {
            runFor(1.5f);
            const math::Vector3D tray = builder.trayPiece(0)->tile(0)->worldPosition();
            points.trayPiece[k] = pixelText(level->camera()->project(tray));
            mouseOver(tray);
            mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, framework::MOUSE_BUTTON_LEFT);
            EXPECT_NE(builder.heldPiece(), nullptr) << k;
            if (!builder.heldPiece()) break;
            runFor(0.5f);
            // Over the build area in steps of half a cell (a piece's middle
            // may lie between cells).
            const math::GridAddress size = level->levelDefinition().gridSize();
            const float half = pirates::LevelDefinition::CELL_SIZE / 2.0f;
            for (std::uint32_t c = 0; c < 2 * size.x && points.hole[k].empty(); ++c)
                for (std::uint32_t r = 0; r < 2 * size.y && points.hole[k].empty(); ++r) {
                    const math::Vector3D over =
                        level->levelDefinition().positionOf(c / 2, r / 2) + math::Vector3D(half * (c % 2), 0.0f, -half * (r % 2));
                    mouseOver(over);
                    mouseEvent(framework::Event::MOUSE_MOTION, 0);
                    if (raft->canPlacePiece(*builder.heldPiece()))
                        points.hole[k] = pixelText(level->camera()->project(over));
                }
            EXPECT_FALSE(points.hole[k].empty()) << k;
            mouseEvent(framework::Event::MOUSE_BUTTON_UP, framework::MOUSE_BUTTON_LEFT);
            EXPECT_EQ(builder.heldPiece(), nullptr) << k;
        }
        return points;
    }
};

const bang::Token* lookupPath(const bang::Dictionary& from, std::initializer_list<const char16_t*> keys) {
    const bang::Dictionary* at = &from;
    const bang::Token* found = nullptr;
    for (const char16_t* key : keys) {
        if (!at) return nullptr;
        found = at->lookup(Symbol(key));
        if (!found) return nullptr;
        at = found->type() == bang::TYPE_DICT ? &found->dictionary() : nullptr;
    }
    return found;
}

// Times of the run (game seconds). The map's buttons take clicks once the new
// player's minigames are revealed; then the minigame's button, the level
// map's first level, clicks on the open sea that close the hints while the
// ships sail in and fire their volley. The button is held from FIRE_FROM:
// on the first ship, where it stops, then sweeping the far ships' water
// until BATTLE_UNTIL (the battle of the earlier runs ended some 14 s before);
// the dive takes 3.5 s and the tray's pieces come in at 150 units a second.
// The pieces are dragged from BUILD_FROM, one every PIECE_TIME; the count of
// the barrels takes 0.2 s a barrel and the builder rests a second after it;
// the level-complete page's "continue", its character's "OK" and the level
// map's way back follow with margins.
constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;
constexpr double PIRATES_BUTTON_AT = 1.3 + REVEALED, LEVEL_BUTTON_AT = 4.7 + REVEALED;
constexpr double HINTS_FROM = 6.5 + REVEALED, FIRE_FROM = 9.5 + REVEALED, SWEEP_FROM = 13.5 + REVEALED;
constexpr double BATTLE_UNTIL = 34.0 + REVEALED, BATTLE_FRAME_AT = 11.0 + REVEALED;
constexpr double BUILD_FROM = 42.0 + REVEALED, PIECE_TIME = 3.5;
constexpr double CONTINUE_AT = 62.0 + REVEALED, OK_AT = CONTINUE_AT + program_run::LEVEL_TEXT_OK_AFTER;
constexpr double BACK_AT = OK_AT + 6.0, QUIT_AT = OK_AT + 10.0;

// The window's bottom right corner in the build view: water and light shafts.
constexpr const char* BUILD_IDLE_POINT = "700 60";
constexpr const char* LEVEL_COMPLETE_CONTINUE = "600 65";
constexpr const char* LEVEL_MAP_BACK = "680 40";

TEST_F(ProgramRunTest, ANewPlayerSinksTheTutorialShipsMendsTheRaftAndIsPaidForTheLevel) {
    const RunPoints points = workOutPoints();
    ASSERT_FALSE(HasFailure());

    program_run::Program program;
    program.prepare();
    ASSERT_FALSE(HasFatalFailure());
    // The raft's perfect build announces itself; so does every sunk ship.
    const std::string scriptsPath = program.data() + "/Pirates/config/scripts.!";
    std::string scripts = testing_support::readFile(scriptsPath);
    for (const auto& [procedure, printed] :
         {std::pair<std::string, std::string>{"raftBuiltPerfect: { ", "\"raftBuiltPerfect\" println "},
          std::pair<std::string, std::string>{"piratesScoreSplat: { ", "\"sunk\" println "}}) {
        const std::size_t at = scripts.find(procedure);
        ASSERT_NE(at, std::string::npos) << procedure;
        scripts.insert(at + procedure.size(), printed);
    }
    testing_support::writeFile(scriptsPath, scripts);
    fs::remove(scriptsPath + ".bin");
    program.afterPostLoad(
        "( videoCapture: ( folder: \"playCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Captain\" ) readDictPathed startNewProfile\n"
        "  'pirates' giveKeyToUser\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  \"start\" println sandDollars println\n"
        "  " + std::to_string(BATTLE_FRAME_AT - 0.7) + " wait piratesRunFrame\n"
        "  " + std::to_string(BUILD_FROM - 1.0 - BATTLE_FRAME_AT) + " wait piratesRunFrame\n"
        "  piratesRunAwaitComplete } spawn\n"
        "{ " + std::to_string(OK_AT + 3.0) + " wait \"levelMap\" println screen println\n"
        "  'piratesMap' pageState println gameEngineName println levelIndex println\n"
        "  " + std::to_string(QUIT_AT - OK_AT - 3.0) + " wait \"end\" println screen println gameEngineName println\n"
        "  quit } spawn");
    program.addScripts(
        "( piratesRunFrame: { ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "                     ( videoCapture: ( enabled: 'false' ) ) frameworkRead } )");
    // Once the level-complete page is open: the engine's score and the
    // profile's sand dollars, which the page pays on its way.
    program.addAwaitPage("piratesRunAwaitComplete", 0.25);

    std::string replay = program_run::clickAt(PIRATES_BUTTON_AT, "220 60") + program_run::clickAt(LEVEL_BUTTON_AT, "150 300");
    // Each hint closes on a click; the clicks land on open sea.
    for (double at = HINTS_FROM; at < FIRE_FROM - 0.3; at += 0.5) replay += program_run::clickAt(at, "400 420");
    // The button held: on the first ship, then back and forth across the
    // water of the two far ships, a row at a time.
    replay += eventAt(FIRE_FROM, "move", points.chick) + eventAt(FIRE_FROM + 0.1, "down", points.chick);
    double at = SWEEP_FROM;
    for (int pass = 0; at < BATTLE_UNTIL; ++pass) {
        const std::vector<std::string>& sweep = points.sweeps[pass % 2];
        for (std::size_t i = 0; i < sweep.size() && at < BATTLE_UNTIL; ++i, at += 0.25)
            replay += eventAt(at, "move", sweep[pass % 4 < 2 ? i : sweep.size() - 1 - i]);
    }
    replay += eventAt(BATTLE_UNTIL, "up", points.chick);
    // Each piece: a click where nothing lies closes the hint shown; the first
    // tray piece dragged onto its hole and let go; two clicks there place it
    // should a hint have taken the release.
    for (int k = 0; k < 3; ++k) {
        const double from = BUILD_FROM + PIECE_TIME * k;
        const std::string& tray = points.trayPiece[k];
        const std::string& hole = points.hole[k];
        replay += program_run::clickAt(from, BUILD_IDLE_POINT) + eventAt(from + 0.6, "move", tray) +
                  eventAt(from + 0.7, "down", tray) + eventAt(from + 1.0, "move", hole) +
                  eventAt(from + 1.3, "move", hole) + eventAt(from + 1.6, "move", hole) +
                  eventAt(from + 1.8, "up", hole) + program_run::clickAt(from + 2.1, hole) +
                  program_run::clickAt(from + 2.7, hole);
    }
    replay += program_run::clickAt(CONTINUE_AT, LEVEL_COMPLETE_CONTINUE) + program_run::clickAt(OK_AT, LEVEL_COMPLETE_CONTINUE) +
              program_run::clickAt(BACK_AT, LEVEL_MAP_BACK);
    ASSERT_EQ(program.run({}, replay), 0) << program.log();

    const std::string text = program.log();
    const std::string printed = program.output();
    // Three ships sunk, the raft built perfect before the level-complete page.
    EXPECT_EQ(testing_support::countOf(printed, "\"sunk\"\n"), 3u) << printed << text;
    const std::size_t perfect = printed.find("\"raftBuiltPerfect\"\n");
    ASSERT_NE(perfect, std::string::npos) << printed << text;
    EXPECT_LT(perfect, printed.find("\"complete\"\n")) << printed;
    // Paid: the engine's score and one step of the accuracy bonus.
    const std::vector<long> start = program_run::numbersAfter(printed, "\"start\""), complete = program_run::numbersAfter(printed, "\"complete\"");
    ASSERT_EQ(start.size(), 1u) << printed << text;
    ASSERT_EQ(complete.size(), 2u) << printed << text;
    const long earned = complete[0], now = complete[1], bonus = now - start[0] - earned;
    EXPECT_GT(earned, 0) << printed;
    EXPECT_TRUE(bonus == 0 || bonus == 50 || bonus == 100 || bonus == 200 || bonus == 500) << bonus << "\n" << printed;
    // "continue" and "OK": the level map at the next level; its way back: the world
    // map with the null engine.
    EXPECT_NE(printed.find("\"levelMap\"\ngameMap\nactive\n'pirates'\n1\n"), std::string::npos) << printed << text;
    EXPECT_NE(printed.find("\"end\"\nmap\n'null'\n"), std::string::npos) << printed << text;

    // The saved player: the amount paid and the first level's raft.
    const bang::Dictionary saved = program_run::savedProfile(program.documents());
    const bang::Token* dollars = saved.lookup(Symbol(u"sandDollars"));
    ASSERT_NE(dollars, nullptr) << text;
    EXPECT_EQ(static_cast<long>(dollars->number()), now);
    const bang::Token* raft = lookupPath(saved, {u"gameData", u"pirates", u"savedRafts", u"0"});
    ASSERT_NE(raft, nullptr) << text;
    EXPECT_EQ(raft->type(), bang::TYPE_DICT);

    // From the map on: no fault, and warnings only for the script libraries
    // this test changed, which have no compiled form. The one miss allowed is
    // the raft builder's "+25" drop, which data/ has no drop list for yet.
    const std::string onTheWay = text.substr(text.find("Enter screen: map"));
    const unsigned scoreDropMissing = testing_support::countOf(onTheWay, "drop definition 'score' not found");
    EXPECT_LE(scoreDropMissing, 1u) << onTheWay;
    for (const char* fault : {"ASSERT", "Using placeholder", "no procedure", "\nError\n", "GUI::", "has no event",
                              "no 2D character"})
        EXPECT_EQ(testing_support::countOf(onTheWay, fault), 0u) << fault << "\n" << onTheWay;
    EXPECT_EQ(testing_support::countOf(onTheWay, "not found"), scoreDropMissing) << onTheWay;
    EXPECT_EQ(testing_support::countOf(onTheWay, "WARNING"), testing_support::countOf(onTheWay, "Failed to find binary file"))
        << onTheWay;

    // The two frames: the battle once the ships have come in, the build view
    // before the first drag.
    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(program.data() + "/playCapture")) frames.push_back(entry.path().string());
    std::sort(frames.begin(), frames.end());
    ASSERT_EQ(frames.size(), 2u) << text;
    surface::Surface battle, build;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames[0]), battle)) << frames[0];
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames[1]), build)) << frames[1];
    const BattleView seen = battleView(battle, points);
    // The sea's blues across the middle of the window (below the horizon),
    // the sky above it.
    EXPECT_GE(seen.sea, seen.seaSeen * 3 / 4) << frames[0];
    EXPECT_GE(seen.sky, seen.skySeen * 9 / 10) << frames[0];
    // The deck's wood browns where the raft lies in the lower middle.
    EXPECT_GE(seen.deck, 3000u) << frames[0];
    // The left ship's white sails stand above the water where it stopped,
    // a picture the size of a ship out there (not one drawn over the raft,
    // and not upside down).
    EXPECT_GE(seen.sailsAbove, 40u) << frames[0];
    EXPECT_LT(seen.sailsAbove, 1500u) << frames[0];
    EXPECT_GT(seen.sailsAbove, 4 * seen.sailsBelow) << frames[0];
    // The build view: the water seen from below across the bottom of the
    // window, where nothing else lies; the first tray piece's planks at its
    // place.
    unsigned underwater = 0, underwaterSeen = 0;
    for (unsigned y = 0; y < 140; y += 2)
        for (unsigned x = 0; x < 800; x += 2) {
            const program_run::Pixel p = program_run::pixelAt(build, x, y);
            ++underwaterSeen;
            underwater += p.b > p.r + 40 && p.b > 90 ? 1u : 0u;
        }
    EXPECT_GE(underwater, underwaterSeen * 3 / 4) << frames[1];
    // The glints on the surface stay small: no pale bars stretched across
    // the view; what is pale is the light shafts' brightest.
    unsigned pale = 0, paleSeen = 0;
    for (unsigned y = 0; y < 600; y += 2)
        for (unsigned x = 0; x < 800; x += 2) {
            ++paleSeen;
            pale += isPale(program_run::pixelAt(build, x, y)) ? 1u : 0u;
        }
    EXPECT_LT(pale, paleSeen / 25) << frames[1];
    EXPECT_GE(woodAround(build, points.trayPiece[0], 16), 150u) << frames[1];
}

}  // namespace
