// The program as a whole, headless, on a copy of the data folder with a test
// script added: it loads, switches to its first screen, whose page answers the
// clicks played in through the event replay, and ends through the page "quit";
// as the screen saver it ends on a click. Each run has its own machine store
// naming the copy, its own user store and its own documents folder (the frame
// capture writes under the data folder, so the source tree's data/ is never
// used).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "bang/Serializer.h"
#include "bang/Token.h"
#include "game/GameBuiltins.h"
#include "minigame/GameData.h"
#include "support/LogProblems.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "windows/Registry.h"

namespace {

namespace fs = std::filesystem;
using testing_support::countOf;
using testing_support::ScopedEnvironment;

// The program as a whole on a copy of the data folder (Marova2/ProgramRunTesting.h).
class BootTest : public program_run::ProgramRun {};

// The title page's buttons and the name page's (window coordinates of their
// middles), the home island's quit button, and a point on the "New game"
// button's face beside its text.
constexpr const char* NEW_GAME = "300 110";
constexpr const char* QUIT = "500 110";
constexpr const char* CONFIRM_QUIT = "300 260";
constexpr const char* BACK = "200 110";
constexpr const char* START = "600 110";
constexpr const char* HOME_QUIT = "700 40";
constexpr const char* QUEST_LOG_CLOSE = "400 60";
constexpr const char* PLAY = "200 110";
// The home island's instructions' "OK", and a point on its grass.
constexpr const char* INSTRUCTIONS_OK = "660 540";
constexpr const char* MONKEY_WALKS_TO = "480 200";
// The home page's way into the shop, the toucan's first words' "OK", and the
// shop's "Done" beside the toucan.
constexpr const char* HOME_SHOP = "540 40";
constexpr const char* SHOP_INTRO_OK = "700 400";
constexpr const char* SHOP_DONE = "60 400";
// The shop's "Fun" tab, the first item of its dock (the beach ball, at the
// left of a dock longer than the window), and the
// point on the grass where the player puts it down (left of where the monkey
// stands); the quit button while the task plays out, where the home page has it.
constexpr const char* SHOP_FUN_TAB = "150 157";
constexpr const char* FUN_DOCK_BEACH_BALL = "85 70";
constexpr const char* BALL_PUT_DOWN_AT = "400 410";
constexpr const char* TASK_QUIT = HOME_QUIT;
// The middle of the ball put down there, its radius above the point, where the
// player clicks on it while the task plays.
constexpr const char* BOUGHT_BALL = "400 417";
// Where the ball put down there stands on the island (x and z).
constexpr float BALL_PUT_DOWN_X = 0.0f, BALL_PUT_DOWN_Z = -235.1f;
constexpr double MONKEY_WALKS_TO_X = 480.0, MONKEY_WALKS_TO_Y = 200.0;
constexpr unsigned NEW_GAME_FACE_X = 225, NEW_GAME_FACE_Y = 110;

using program_run::clickAt;
using program_run::tapAt;

// The name page's letter keys (three rows of 64 pixels from A at 144 380, J at
// 144 316 and S at 176 252): the clicks that type the word from `at` on, a
// key each 0.3 seconds.
std::string typeOnLetterKeys(double at, const std::string& word) {
    std::string events;
    for (char letter : word) {
        const int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
        const int row = index < 9 ? 0 : index < 18 ? 1 : 2;
        const int column = index - row * 9;
        const int x = (row == 2 ? 176 : 144) + 64 * column;
        const int y = 380 - 64 * row;
        const std::string point = std::to_string(x) + " " + std::to_string(y);
        events += clickAt(at, point);
        at += 0.3;
    }
    return events;
}

TEST_F(BootTest, TheGameLoadsShowsItsTitlePageAnswersClicksAndQuitsThroughTheQuitPage) {
    // Once running: capture frames, measure text in the fonts of the generated
    // glyph picture, and report the title pages' states as "New game" opens
    // the name page and "Back" leaves it, and the quit page's after the quit
    // button's click; the quit page's own button then ends the program.
    afterPostLoad(
        "( videoCapture: ( folder: \"capture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'true' ) )\n"
        "frameworkRead\n"
        "{ 0.1 wait\n"
        "  \"Marova\" 'font' stringWidth println\n"
        "  \"Marova\" 'fontBig' stringWidth println\n"
        "  'welcome' pageState println\n"
        "  0.6 wait 'newProfile' pageState println 'welcome' pageState println\n"
        "  0.7 wait 'newProfile' pageState println 'welcome' pageState println\n"
        "  0.6 wait 'quit' pageState println\n"
        "  frameworkMode println\n"
        "  'TEST_OK' println\n"
        "  3 wait 'NOT_QUIT' println quit } spawn");
    ASSERT_EQ(run({}, clickAt(0.2, NEW_GAME) + clickAt(0.9, BACK) + clickAt(1.6, QUIT) + clickAt(2.3, CONFIRM_QUIT)), 0)
        << log();

    const std::string text = log();
    EXPECT_NE(text.find("Framework mode: game\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Build: tester"), std::string::npos) << text;
    EXPECT_NE(text.find("Loading database..."), std::string::npos) << text;
    EXPECT_NE(text.find("Loaded audio and texture monoliths."), std::string::npos) << text;
    EXPECT_NE(text.find("Loaded binary: " + data() + "/config/sounds.bin"), std::string::npos) << text;
    EXPECT_EQ(countOf(text, "Loaded pages: "), 5u) << text;
    EXPECT_NE(text.find("Enter screen: title"), std::string::npos) << text;
    EXPECT_EQ(text.find("Finished load"), std::string::npos) << text;
    EXPECT_EQ(text.find("no procedure to start"), std::string::npos) << text;
    // Every texture, font, page and layer the pages name is there.
    for (const char* missing :
         {"Using placeholder", "there is no font", "does not exist", "there is no page", "no music named"})
        EXPECT_EQ(text.find(missing), std::string::npos) << missing << "\n" << text;

    // 6 glyphs of 12 pixels and 5 gaps of 1; half as wide again in the big font.
    // "New game" put the name page in the title page's place, "Back" the title
    // page in its place; the quit button opened the quit page. The game's
    // builtins are there from the start.
    EXPECT_EQ(output(), "77\n113\nactive\nactive\ninactive\ninactive\nactive\nactive\n'game'\n'TEST_OK'\n");

    ScopedEnvironment user("MAROVA2_USER_REGISTRY", userStore().c_str());
    bang::Token pck;
    ASSERT_TRUE(windows::RegistryKey::get(windows::HKEY_CURRENT_USER, String(u"Software\\NUV\\Marova2"),
                                          String(u"pck"), pck));
    ASSERT_EQ(pck.type(), bang::TYPE_STRING);
    EXPECT_TRUE(std::regex_match(pck.string().toUtf8(), std::regex("[0-9a-f]{3,12}"))) << pck.string().toUtf8();

    // The user manager was saved at the end, the run counted.
    const bang::Token manager = bang::deserializeFile(string::fromUtf8(documents() + "/user/userManager.!.bin"));
    ASSERT_EQ(manager.type(), bang::TYPE_ARRAY) << text;
    ASSERT_EQ(manager.array().size(), 1u);
    ASSERT_EQ(manager.array().get(0).type(), bang::TYPE_DICT);
    const bang::Token* sessions = manager.array().get(0).dictionary().lookup(Symbol(u"session"));
    ASSERT_NE(sessions, nullptr);
    EXPECT_EQ(sessions->number(), 1.0f);

    // The first frame of the running game shows the title page: the "New
    // game" button's face in its own orange (245, 158, 41).
    const std::string frame = data() + "/capture/frame0000.png";
    ASSERT_TRUE(fs::exists(frame)) << text;
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frame), picture));
    EXPECT_EQ(picture.width(), 800u);
    EXPECT_EQ(picture.height(), 600u);
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.pixelRGBA(NEW_GAME_FACE_X, 600 - NEW_GAME_FACE_Y, r, g, b, a);
    EXPECT_NEAR(r, 245, 8);
    EXPECT_NEAR(g, 158, 8);
    EXPECT_NEAR(b, 41, 8);
}

// A player list that keeps making 256 MB arrays is stopped at the memory
// bound of its run with one log line and kept aside; the game goes on to its
// title and saves a new list for the next start.
TEST_F(BootTest, APlayerListThatEatsMemoryIsKeptAsideAndTheGameReachesItsTitle) {
    const std::string users = documents() + "/user";
    ASSERT_TRUE(testing_support::writeFile(users + "/userManager.!", "'more' { 16777216 array more } def more\n"));
    ASSERT_EQ(run({}, clickAt(0.2, QUIT) + clickAt(0.9, CONFIRM_QUIT)), 0) << log();
    const std::string text = log();
    EXPECT_NE(text.find("Enter screen: title"), std::string::npos) << text;
    EXPECT_EQ(countOf(text, "built more than 67108864 bytes of values"), 1u) << text;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(users)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u) << text;
    EXPECT_EQ(files[0], "userManager.!.bin");
    EXPECT_EQ(files[1].rfind("userManager.!.rejected-", 0), 0u) << files[1];
    const bang::Token saved = bang::deserializeFile(string::fromUtf8(users + "/userManager.!.bin"));
    ASSERT_EQ(saved.type(), bang::TYPE_ARRAY);
    ASSERT_EQ(saved.array().size(), 1u);
    EXPECT_EQ(saved.array().get(0).type(), bang::TYPE_DICT);
}

// The colour of the frame's pixel (window coordinates, y up).
struct FramePixel {
    int r, g, b;
};
FramePixel framePixel(const surface::Surface& picture, unsigned x, unsigned y) {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.pixelRGBA(x, picture.height() - 1 - y, r, g, b, a);
    return {r, g, b};
}

// Where the frame shows a colour: the number of its pixels within 16 of the
// colour in each channel, and their middle (window coordinates, y up).
struct FrameColorSpread {
    unsigned count = 0;
    double x = 0.0, y = 0.0;
};
// Only the pixels from (left, bottom) up to but not including (right, top) count.
struct FrameRegion {
    unsigned left = 0, bottom = 0, right = 800, top = 600;
};
FrameColorSpread colorSpread(const surface::Surface& picture, FramePixel color, FrameRegion region = {}) {
    FrameColorSpread spread;
    for (unsigned y = region.bottom; y < std::min(region.top, picture.height()); ++y) {
        for (unsigned x = region.left; x < std::min(region.right, picture.width()); ++x) {
            const FramePixel at = framePixel(picture, x, y);
            if (std::abs(at.r - color.r) > 16 || std::abs(at.g - color.g) > 16 || std::abs(at.b - color.b) > 16)
                continue;
            ++spread.count;
            spread.x += x;
            spread.y += y;
        }
    }
    if (spread.count > 0) {
        spread.x /= spread.count;
        spread.y /= spread.count;
    }
    return spread;
}

// Puts every file and folder name under the folder in mixed case (a fixed
// pseudo-random choice per letter; each name changes), as a copy made on a
// system that ignores case may have them.
void mixNameCases(const std::string& folder) {
    std::minstd_rand choice(20261213);
    std::vector<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) paths.push_back(entry.path());
    // The deepest first, so that a folder's renaming leaves its entries' paths valid until then.
    std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
        return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
    });
    for (const fs::path& path : paths) {
        const std::string name = path.filename().string();
        std::string mixed = name;
        for (char& c : mixed)
            c = static_cast<char>((choice() & 1) ? std::toupper(static_cast<unsigned char>(c))
                                                 : std::tolower(static_cast<unsigned char>(c)));
        if (mixed == name)
            for (char& c : mixed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (mixed != name) fs::rename(path, path.parent_path() / mixed);
    }
}

// The new player's way from the title to the home island: "New game", the
// name typed on the letter keys, "Start": the profile is made and loaded, and
// its story begins: the first task's intro film plays, the quest log presents
// the task and its "Close" leaves it for the home screen, which shows the
// island with the monkey and the crab. The player closes the instructions and
// clicks on the grass: the monkey walks there. In the shop the player buys the
// beach ball from the "Fun" dock and puts it down on the grass: its price
// leaves the sand dollars and fills the first task's chest, and the toucan
// says so. "Done" then opens the chest, which brings the task's own ball onto
// the island, and the task plays out. A click on the bought ball kicks it and
// sends the monkey after it to pick it up; the task's quit button and the quit
// page end the run. Frames of the film, of the home island once the monkey has
// arrived, of the shop, of the task's play and of the monkey with the ball in
// its hand are kept.
TEST_F(BootTest, APressAndItsReleaseInOneFrameClickTheButtonUnderThem) {
    // A tap on the title page's "New game" opens the name page; a new player
    // made by the name page's own procedure then goes shopping, where a tap
    // on the toucan's "OK" closes its words and a tap on the tab "Fun" shows
    // that dock in place of the first.
    afterPostLoad(
        "{ 0.6 wait 'newProfile' pageState println 'welcome' pageState println\n"
        "  [ 'newProfile' 'typedName' ] ( text: \"Tapper\" ) readDictPathed startNewProfile\n"
        "  6 wait 'home' screenSwitch 1 wait 'shop' screenSwitch 1.5 wait\n"
        "  'shopToucanDialogIntro' pageState println\n"
        "  [ 'shopItemDock' 'dockFood' ] writeDictPathed 'visible' lookup println\n"
        "  1.5 wait 'shopToucanDialogIntro' pageState println\n"
        "  [ 'shopItemDock' 'dockFood' ] writeDictPathed 'visible' lookup println\n"
        "  [ 'shopItemDock' 'dockFun' ] writeDictPathed 'visible' lookup println\n"
        "  quit } spawn");
    ASSERT_EQ(run({}, tapAt(0.2, NEW_GAME) + tapAt(9.6, SHOP_INTRO_OK) + tapAt(10.0, SHOP_FUN_TAB)), 0) << log();
    EXPECT_EQ(output(), "active\ninactive\nactive\n'true'\ninactive\n'false'\n'true'\n") << log();
}

// A point on the home island's own beach ball, where a new game puts it.
constexpr const char* ISLAND_BALL = "424 300";

TEST_F(BootTest, TheQuestLogAndAMinuteWithTheMonkeyAndItsBallShowNoWarning) {
    // A new player closes the quest log once its book is open, closes the
    // island's instructions and clicks on the ball, which sends the monkey to
    // it; then the animals play for a minute (the monkey wishes for
    // something, in its thought balloon, ten seconds into a new game), and
    // the player quits.
    afterPostLoad("{ 12.5 wait screen println 60 wait quit } spawn");
    const std::string playing = clickAt(0.2, NEW_GAME) + typeOnLetterKeys(0.7, "tester") + clickAt(2.6, START) +
                                clickAt(9.0, QUEST_LOG_CLOSE) + clickAt(10.6, INSTRUCTIONS_OK) +
                                clickAt(11.4, ISLAND_BALL);
    ASSERT_EQ(run({}, playing), 0) << log();
    EXPECT_EQ(output(), "home\n") << log();
    const std::string text = log();
    const std::size_t questLog = text.find("Enter screen: questLog");
    ASSERT_NE(questLog, std::string::npos) << text;
    EXPECT_NE(text.find("Enter screen: home", questLog), std::string::npos) << text;
    // The only warnings say that the script library the test added to has no
    // compiled form; no box, no placeholder, nothing else missing (the splash
    // pictures neither).
    EXPECT_EQ(countOf(text, "WARNING\nFailed to find binary file: "), countOf(text, "WARNING")) << text;
    EXPECT_EQ(countOf(text, "not found"), 0u) << text;
    for (const char* fault : {"\nError\n", "ASSERT", "Using placeholder", "Using default", "has no default action"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

class NewPlayerTest : public BootTest {
protected:
    void playToTheHomeIsland(bool mixedCase) {
        afterPostLoad(
            "( videoCapture: ( folder: \"capture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
            "frameworkRead\n"
            "{ 3.2 wait listTasks println 'introOutsetIsland' pageState println\n"
            "  ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
            "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
            "  2.0 wait 'introOutsetIsland' pageState println 'questLog' pageState println\n"
            "  0.8 wait 'questLog' pageState println\n"
            "  listAllProfiles println selectedProfileName println islandName println\n"
            "  3.8 wait ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
            "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
            "  2.6 wait 'shopItemDock' pageState println 'shopToucanDialogIntro' pageState println sandDollars println\n"
            "  ( videoCapture: ( folder: \"shopCapture\" enabled: 'true' ) ) frameworkRead 0.05 wait\n"
            "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
            "  1.6 wait sandDollars println 'shopToucanDialogTaskReady' pageState println\n"
            "  [ 'shopToucanDialogTaskReady' 'text' ] writeDictPathed 'text' lookup println\n"
            "  begin 20 \"Beach ball\" [ 'shopToucanDialogSell' 'show' ] writeDictPathed 'value' lookup eval end\n"
            "  [ 'shopToucanDialogSell' 'text' ] writeDictPathed 'text' lookup println 'shopToucanDialogSell' pageState println\n"
            "  [ 'shopToucanDialogSell' 'price' ] writeDictPathed 'value' lookup println 'shopToucanDialogSell' pageExit\n"
            "  0.8 wait screen println\n"
            "  2.9 wait screen println ( videoCapture: ( folder: \"taskCapture\" enabled: 'true' ) ) frameworkRead 0.05 wait\n"
            "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
            "  1.6 wait ( videoCapture: ( folder: \"playCapture\" enabled: 'true' ) ) frameworkRead 0.05 wait\n"
            "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
            "  3 wait 'NOT_QUIT' println quit } spawn");
        if (mixedCase) mixNameCases(data());
        const std::string playing = clickAt(0.2, NEW_GAME) + typeOnLetterKeys(0.7, "tester") + clickAt(2.6, START) +
                                    clickAt(5.4, QUEST_LOG_CLOSE) + clickAt(6.4, INSTRUCTIONS_OK) +
                                    clickAt(6.8, MONKEY_WALKS_TO) + clickAt(10.4, HOME_SHOP) +
                                    clickAt(11.6, SHOP_INTRO_OK) + clickAt(12.2, SHOP_FUN_TAB) +
                                    clickAt(12.8, FUN_DOCK_BEACH_BALL) + clickAt(13.5, BALL_PUT_DOWN_AT) +
                                    clickAt(14.4, SHOP_DONE) + clickAt(18.6, BOUGHT_BALL) + clickAt(20.4, TASK_QUIT) +
                                    clickAt(21.0, CONFIRM_QUIT);
        ASSERT_EQ(run({}, playing), 0) << log();
        const std::string text = log();
        // The film, then the quest log, then the island.
        const std::size_t cutScene = text.find("Enter screen: cutScene");
        const std::size_t questLog = text.find("Enter screen: questLog");
        const std::size_t home = text.find("Enter screen: home");
        ASSERT_NE(cutScene, std::string::npos) << text;
        EXPECT_LT(cutScene, questLog) << text;
        EXPECT_LT(questLog, home) << text;
        EXPECT_NE(home, std::string::npos) << text;
        const std::size_t shop = text.find("Enter screen: shop");
        EXPECT_LT(home, shop) << text;
        // The story's tasks: the home island's three first, island life last.
        const std::string printed = output();
        const std::size_t listed = printed.find('\n');
        ASSERT_NE(listed, std::string::npos) << printed;
        const std::string tasks = printed.substr(0, listed);
        EXPECT_EQ(tasks.rfind("[settleOutsetIsland forgetMeNot digCannon ", 0), 0u) << tasks;
        const std::string last = " enjoyOutsetIsland]";
        EXPECT_TRUE(tasks.size() > last.size() && tasks.compare(tasks.size() - last.size(), last.size(), last) == 0) << tasks;
        EXPECT_EQ(printed.substr(listed + 1), "active\ninactive\nactive\ninactive\n"
                            "[\"Tester\"]\n\"Tester\"\n\"Outset Island\"\n"
                            "active\ninactive\n200\n180\nactive\n\"The chest is full: go back to your island!\"\n"
                            "\"Sell the Beach ball for 20 sand dollars?\"\nactive\n20\ntaskStart\ntask\n");
        // The island's definition reads whole: its backdrop, its ground and its
        // scene need no defaults; every picture is found.
        // Its items and plants read whole and stay in their region; the monkey
        // and the crab are defined, with every action and head pose their
        // interactions ask for.
        for (const char* fault : {"parseBackground", "island::IslandDefinition::read", "island::LandMass::read",
                                  "video::createScene3DItem", "Using placeholder", "there is no page", "no island",
                                  "cannot be loaded", "item::", "plant::", "Billboard::read", "has no regions",
                                  "no music named", "metagame::", "cutScene::", "CutScene", "Sound file", "audio::",
                                  "There is no animal definition", "Pose not found", "Using default.",
                                  "has no default action", "Node not found", "GUI::", "Stored path invalid",
                                  "Stored level index invalid", "has no game data"})
            EXPECT_EQ(text.substr(0, shop).find(fault), std::string::npos) << fault << "\n" << text;
        // The purchase, the toucan's words, the task's chest and its play ask
        // for no page, script or director that is not there.
        for (const char* fault : {"parseBackground", "island::", "item::", "plant::", "metagame::", "cutScene::",
                                  "CutScene", "Sound file", "audio::", "Pose not found", "Node not found", "GUI::",
                                  "there is no page", "has no method", "holds no procedure", "no procedure to start",
                                  "There is no director", "Completion interaction not found", "interaction::"})
            EXPECT_EQ(text.find(fault, shop), std::string::npos) << fault << "\n" << text.substr(shop);
        // Over the whole run the only warnings are the test's own: the script
        // library it appends to has no compiled binary. No error, no assertion.
        EXPECT_EQ(countOf(text, "WARNING\nFailed to find binary file: "), countOf(text, "WARNING")) << text;
        EXPECT_EQ(text.find("\nError\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("ASSERT"), std::string::npos) << text;
        // The shop's own pictures (its dock caps, coins and mode tabs), the
        // toucan and its chirp are all found.
        EXPECT_EQ(text.find("Using placeholder", shop), std::string::npos) << text;
        EXPECT_EQ(text.find("Sound not found: bird4"), std::string::npos) << text;
        {
            // In the shop's frame the toucan sits at the upper left, its orange
            // bill before its black body; the sand-dollar display at the upper
            // right shows its gold coin on its cream panel, the buy tab yellow
            // and the other two blue.
            std::vector<std::string> shots;
            for (const auto& entry : fs::directory_iterator(data() + "/shopCapture")) shots.push_back(entry.path().string());
            ASSERT_FALSE(shots.empty());
            std::sort(shots.begin(), shots.end());
            surface::Surface shot;
            ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(shots.back()), shot)) << shots.back();
            const FrameColorSpread bill = colorSpread(shot, {255, 140, 26}, {20, 440, 180, 600});
            const FrameColorSpread body = colorSpread(shot, {18, 18, 23}, {20, 440, 180, 600});
            EXPECT_GE(bill.count, 100u);
            EXPECT_GE(body.count, 300u);
            EXPECT_GT(bill.x, body.x + 15.0);
            EXPECT_GE(colorSpread(shot, {245, 195, 55}, {600, 520, 660, 580}).count, 50u);
            EXPECT_GE(colorSpread(shot, {250, 240, 209}, {590, 530, 780, 590}).count, 3000u);
            EXPECT_GE(colorSpread(shot, {250, 200, 60}, {595, 495, 655, 525}).count, 300u);
            EXPECT_GE(colorSpread(shot, {70, 130, 210}, {655, 495, 780, 525}).count, 600u);
        }
        EXPECT_TRUE(fs::exists(documents() + "/user/userManager.!.bin"));

        std::vector<std::string> frames;
        for (const auto& entry : fs::directory_iterator(data() + "/capture")) frames.push_back(entry.path().string());
        ASSERT_GE(frames.size(), 2u);
        std::sort(frames.begin(), frames.end());

        // The film: the island in the middle between the letterbox's black bars,
        // 115 pixels below and 85 above.
        surface::Surface film;
        ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames.front()), film)) << frames.front();
        for (const auto& [x, y] : {std::pair{20u, 10u}, std::pair{400u, 110u}, std::pair{780u, 520u}, std::pair{400u, 590u}}) {
            const FramePixel bar = framePixel(film, x, y);
            EXPECT_LT(bar.r + bar.g + bar.b, 30) << x << " " << y;
        }
        const FramePixel middle = framePixel(film, 400, 300);
        EXPECT_GT(middle.g, middle.r + 30);
        EXPECT_GT(middle.g, 100);

        // The home island fills the window: sea at the corners, the island's sand
        // ring, and its green middle.
        const std::string frame = frames.back();
        surface::Surface picture;
        ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frame), picture)) << frame;
        for (const auto& [x, y] : {std::pair{20u, 20u}, std::pair{780u, 300u}, std::pair{20u, 580u}}) {
            const FramePixel sea = framePixel(picture, x, y);
            EXPECT_GT(sea.b, sea.r + 40) << x << " " << y;
            EXPECT_GT(sea.b, 90) << x << " " << y;
        }
        // Grass and sand each at two of three points far apart (a wandering
        // animal may stand on one).
        const auto isGrass = [](FramePixel at) { return at.g > at.r + 50 && at.g > at.b + 50; };
        const auto isSand = [](FramePixel at) { return at.r > 200 && at.g > 170 && at.b < 170; };
        unsigned grass = 0, sand = 0;
        for (const auto& [x, y] : {std::pair{320u, 330u}, std::pair{330u, 230u}, std::pair{470u, 380u}})
            grass += isGrass(framePixel(picture, x, y)) ? 1 : 0;
        for (const auto& [x, y] : {std::pair{210u, 300u}, std::pair{590u, 300u}, std::pair{400u, 490u}})
            sand += isSand(framePixel(picture, x, y)) ? 1 : 0;
        EXPECT_GE(grass, 2u);
        EXPECT_GE(sand, 2u);
        // The crab's red shell stands on the island, wherever its walks have
        // taken it; the monkey's brown fur stands where the click sent it (its
        // feet at the point, 115 pixels below where it started), awaiting the
        // player (looked for beside the point: the palm tree's trunk is brown
        // too).
        EXPECT_GE(colorSpread(picture, {217, 56, 31}).count, 30u);
        const FrameColorSpread monkey = colorSpread(picture, {140, 84, 41}, {380, 150, 580, 330});
        EXPECT_GE(monkey.count, 30u);
        EXPECT_NEAR(monkey.x, MONKEY_WALKS_TO_X, 40.0);
        EXPECT_GT(monkey.y, MONKEY_WALKS_TO_Y - 10.0);
        EXPECT_LT(monkey.y, MONKEY_WALKS_TO_Y + 80.0);

        // The items of a new game's home island stand where it puts them: the
        // palm tree's trunk, the hammock's red stripes, the sand castle on the
        // grass, the grown flower's purple petal. (The ball goes where the
        // animals send it; the saved profile below still holds it.)
        const auto showsNear = [&](unsigned x, unsigned y, auto isPart) {
            for (unsigned dy = 0; dy <= 6; ++dy)
                for (unsigned dx = 0; dx <= 6; ++dx)
                    if (isPart(framePixel(picture, x + dx - 3, y + dy - 3))) return true;
            return false;
        };
        EXPECT_TRUE(showsNear(319, 360, [](FramePixel p) { return p.r > 120 && p.r < 190 && p.g < p.r - 30 && p.b < 90; }));
        EXPECT_TRUE(showsNear(455, 358, [](FramePixel p) { return p.r > 180 && p.g < 120 && p.b < 110; }));
        EXPECT_TRUE(showsNear(486, 305, [](FramePixel p) { return p.r > 200 && p.g > 170 && p.b < 150; }));
        EXPECT_TRUE(showsNear(350, 319, [](FramePixel p) { return p.b > 180 && p.r > 140 && p.g < 130; }));

        // The shop: the island beneath, the docks on their planks along the
        // bottom, the first (food) in front; the home page's buttons are gone.
        surface::Surface shopFrame;
        ASSERT_TRUE(loadLastFrame("shopCapture", shopFrame));
        const auto isPlank = [](FramePixel p) { return p.r > 120 && p.r < 220 && p.g > 60 && p.g < 150 && p.b < 100; };
        unsigned planks = 0;
        for (const auto& [x, y] : {std::pair{30u, 20u}, std::pair{400u, 20u}, std::pair{770u, 20u}, std::pair{200u, 100u}})
            planks += isPlank(framePixel(shopFrame, x, y)) ? 1 : 0;
        EXPECT_GE(planks, 3u);
        // Neither the orange "Shop" button nor the red "Quit" button is drawn.
        EXPECT_EQ(colorSpread(shopFrame, {245, 158, 41}, {500, 25, 580, 55}).count, 0u);
        EXPECT_EQ(colorSpread(shopFrame, {204, 77, 66}, {660, 25, 740, 55}).count, 0u);
        const FramePixel shopGrass = framePixel(shopFrame, 400, 330);
        EXPECT_GT(shopGrass.g, shopGrass.r + 50);

        // The task's play: the island beneath its quit button, the bought
        // ball (white among its coloured stripes) on the grass where the
        // player put it down.
        surface::Surface taskFrame;
        ASSERT_TRUE(loadLastFrame("taskCapture", taskFrame));
        EXPECT_GE(colorSpread(taskFrame, {204, 77, 66}, {660, 25, 740, 55}).count, 500u);
        EXPECT_GE(colorSpread(taskFrame, {255, 255, 255}, {385, 395, 415, 425}).count, 10u);
        const FramePixel taskGrass = framePixel(taskFrame, 400, 370);
        EXPECT_GT(taskGrass.g, taskGrass.r + 50);

        // After the click on it the ball has left that spot: the monkey holds
        // it in its hand, wherever the kick and the monkey's own wandering
        // took them.
        surface::Surface playFrame;
        ASSERT_TRUE(loadLastFrame("playCapture", playFrame));
        EXPECT_EQ(colorSpread(playFrame, {255, 255, 255}, {385, 395, 415, 425}).count, 0u);
        EXPECT_TRUE(showsBallInHand(playFrame));

        // The saved profile holds them, each where it stands.
        const bang::Dictionary island = savedHomeIsland();
        std::vector<std::string> kinds;
        if (const bang::Token* objects = island.lookup(Symbol(u"objects"))) {
            ASSERT_EQ(objects->type(), bang::TYPE_ARRAY);
            for (unsigned i = 0; i < objects->array().size(); ++i) {
                const bang::Dictionary& object = objects->array().get(i).dictionary();
                const Symbol kind = object.lookup(Symbol(u"definition"))->symbol();
                kinds.push_back(kind.toString().toUtf8());
                if (kind == Symbol(u"palmTree")) {
                    const bang::Array& at = object.lookup(Symbol(u"translation"))->array();
                    EXPECT_NEAR(at.get(0).number(), -110.0f, 0.1f);
                    EXPECT_NEAR(at.get(2).number(), -70.0f, 0.1f);
                }
            }
        }
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, (std::vector<std::string>{"beachBall", "beachBall", "coconut", "driftwoodLog", "hammock",
                                                   "islandFlowerGrown", "palmTree", "sandCastle"}));
        // The bought ball is saved where the monkey put it down before the
        // save, no longer where the player put it; the chest's own ball is
        // not saved (the chest brings it again on the next start).
        EXPECT_EQ(ballsNear(island, BALL_PUT_DOWN_X, BALL_PUT_DOWN_Z), 0u);
    }

    // Whether a square of 32 pixels on the island (its grass or its sand: the
    // monkey may carry the ball anywhere) shows a ball's white (at least 10
    // pixels) among the monkey's brown fur (at least 40): the ball in the
    // monkey's hand (a ball lying on the ground shows no fur).
    static bool showsBallInHand(const surface::Surface& frame) {
        for (unsigned bottom = 70; bottom + 32 <= 530; bottom += 4) {
            for (unsigned left = 160; left + 32 <= 640; left += 4) {
                const FrameRegion square{left, bottom, left + 32, bottom + 32};
                const FrameColorSpread ball = colorSpread(frame, {255, 255, 255}, square);
                const FrameColorSpread fur = colorSpread(frame, {140, 84, 41}, square);
                if (ball.count >= 10 && fur.count >= 40) return true;
            }
        }
        return false;
    }

    // The last frame captured into the data folder's folder of that name;
    // false when there is none or it does not load.
    bool loadLastFrame(const std::string& folder, surface::Surface& frame) const {
        std::vector<std::string> frames;
        for (const auto& entry : fs::directory_iterator(data() + "/" + folder)) frames.push_back(entry.path().string());
        if (frames.empty()) return false;
        std::sort(frames.begin(), frames.end());
        return surface::PNGLoader::loadPNG(string::fromUtf8(frames.back()), frame);
    }

    // Where the beach balls of the saved island stand across the ground (x, z).
    static std::vector<std::pair<float, float>> ballPlaces(const bang::Dictionary& island) {
        std::vector<std::pair<float, float>> places;
        const bang::Token* objects = island.lookup(Symbol(u"objects"));
        for (unsigned i = 0; objects && objects->type() == bang::TYPE_ARRAY && i < objects->array().size(); ++i) {
            const bang::Dictionary& object = objects->array().get(i).dictionary();
            const bang::Token* kind = object.lookup(Symbol(u"definition"));
            const bang::Token* at = object.lookup(Symbol(u"translation"));
            if (!kind || kind->symbol() != Symbol(u"beachBall") || !at || at->array().size() != 3) continue;
            places.emplace_back(at->array().get(0).number(), at->array().get(2).number());
        }
        return places;
    }

    // The number of beach balls of the saved island within ten units of the
    // point (x, z) across the ground.
    static unsigned ballsNear(const bang::Dictionary& island, float x, float z) {
        unsigned count = 0;
        for (const auto& [ballX, ballZ] : ballPlaces(island)) {
            const float dx = ballX - x, dz = ballZ - z;
            if (dx * dx + dz * dz < 100.0f) ++count;
        }
        return count;
    }

    // The first island of the profile saved in the documents folder; empty
    // when there is none.
    bang::Dictionary savedHomeIsland() const {
        const bang::Dictionary profile = program_run::savedProfile(documents());
        const bang::Token* islands = profile.lookup(Symbol(u"islands"));
        if (islands && islands->type() == bang::TYPE_ARRAY && islands->array().size() > 0 &&
            islands->array().get(0).type() == bang::TYPE_DICT)
            return islands->array().get(0).dictionary();
        return bang::Dictionary();
    }
};

TEST_F(NewPlayerTest, ReachesTheHomeIslandAndIsListedOnTheNextStart) {
    playToTheHomeIsland(false);
    if (HasFatalFailure()) return;

    // The next start on the same documents folder: the title page for a
    // returning player lists the profile, which is the selected one; "Play"
    // goes on with the story where it was, with the sand dollars as they were
    // left: the task's chest opens again, its intro does not play again.
    const std::vector<std::pair<float, float>> leftBalls = ballPlaces(savedHomeIsland());
    ASSERT_EQ(leftBalls.size(), 2u);
    fs::remove(documents() + "/stdout.txt");
    afterPostLoad("{ 0.2 wait 'welcomeBack' pageState println 'welcome' pageState println\n"
                  "  listAllProfiles println selectedProfileName println\n"
                  "  1.0 wait islandName println sandDollars println screen println quit } spawn");
    ASSERT_EQ(run({}, clickAt(0.4, PLAY)), 0) << log();
    // The island came back with both balls where they were left (the
    // bought one where the monkey put it down): the second run saved them
    // there again.
    const bang::Dictionary again = savedHomeIsland();
    for (const auto& [x, z] : leftBalls) EXPECT_EQ(ballsNear(again, x, z), 1u) << x << " " << z;
    EXPECT_EQ(output(), "active\ninactive\n[\"Tester\"]\n\"Tester\"\n\"Outset Island\"\n180\ntaskStart\n") << log();
    const std::string text = log();
    const std::string second = text.substr(text.rfind("Marova2::begin()"));
    EXPECT_NE(second.find("Enter screen: taskStart"), std::string::npos) << second;
    EXPECT_EQ(second.find("Enter screen: cutScene"), std::string::npos) << second;
    EXPECT_EQ(second.find("Enter screen: questLog"), std::string::npos) << second;
}

TEST_F(NewPlayerTest, TakesTheSameWayOnACopyOfTheDataFolderWithNamesInMixedCase) {
    playToTheHomeIsland(true);
}

// The number of levels of each minigame's paths together, by its name, from
// the game data that the data folder's "loadGameData" defines.
std::map<std::string, unsigned> levelCountsOfGameData(const std::string& dataFolder) {
    bang::ScriptManager scripts(nullptr, Symbol(u"gameData"));
    game::registerGameBuiltins(scripts.system(), false);
    EXPECT_TRUE(scripts.loadScriptLibrary(string::fromUtf8(dataFolder + "/config/scripts.!")));
    scripts.runProcedure(Symbol(u"loadGameData"));
    std::map<std::string, unsigned> counts;
    for (const auto& entry : minigame::gameDataTable()) {
        unsigned count = 0;
        for (Symbol path : entry.m_value->pathNames()) count += entry.m_value->path(path)->levelCount();
        counts[entry.m_key.toNonNullString().toUtf8()] = count;
    }
    minigame::clearGameData();
    return counts;
}

// The world map's home island's button (window coordinates of its middle).
constexpr const char* MAP_HOME_ISLAND = "120 450";

TEST_F(BootTest, TheContentCheckPassesOnTheDataFolderWithoutAWarning) {
    // The screen "test" checks the content, with a player to try the
    // minigames' levels with, in its first update, then goes home. A new
    // player made by the name page's own procedure then opens the world map:
    // its instructions show once, the word game, the fish swap, the raft game
    // and the bubble-chain game (their keys come with a new player) are
    // revealed one after the other, and a frame is kept half a
    // second after. A click on the home island travels there.
    afterPostLoad(
        "( videoCapture: ( folder: \"mapCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "\"Checker\" addProfile \"Checker\" loadProfile\n"
        "'test' screenSwitch\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Mapper\" ) readDictPathed startNewProfile\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  0.5 wait 'map' pageState println 'worldMapInstructions' pageState println\n"
        "  'outsetIsland' userHasAccessToIsland println\n"
        "  " + std::to_string(0.6 + program_run::NEW_PLAYER_REVEALS) + " wait ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  1.85 wait 'map' pageState println\n"
        "  1.7 wait 'map' pageState println 'homeInterface' pageState println islandName println\n"
        "  quit } spawn");
    ASSERT_EQ(run({}, clickAt(3.9 + program_run::NEW_PLAYER_REVEALS, MAP_HOME_ISLAND)), 0) << log();
    const std::string text = log();
    const std::size_t begin = text.find("Validating content ...");
    ASSERT_NE(begin, std::string::npos) << text;
    const std::size_t end = text.find("Enter screen: home", begin);
    ASSERT_NE(end, std::string::npos) << text;
    const std::string report = text.substr(begin, end - begin);
    EXPECT_EQ(countOf(report, "Validating minigame: "), 8u) << report;
    EXPECT_NE(report.find("Validating microgame: pirateScrolls.!"), std::string::npos) << report;
    // Every film of config/cutScenes.
    unsigned films = 0;
    for (const auto& entry : fs::directory_iterator(data() + "/config/cutScenes"))
        films += entry.path().extension() == ".!";
    EXPECT_GE(films, 4u);
    EXPECT_EQ(countOf(report, "Validating cut scene: "), films) << report;
    // Every level of every path of each game's data is tried, under its game.
    const std::map<std::string, unsigned> levels = levelCountsOfGameData(data());
    ASSERT_EQ(levels.size(), 8u);
    for (const auto& [game, count] : levels) {
        const std::size_t header = report.find("Validating minigame: " + game + "\n");
        ASSERT_NE(header, std::string::npos) << game << "\n" << report;
        const std::size_t next = report.find("Validating ", header + 1);
        EXPECT_EQ(countOf(report.substr(header, next - header), "\n  level: "), count) << game << "\n" << report;
    }
    // The minigames' levels give no warning, placeholder or miss.
    EXPECT_EQ(testing_support::problemLines(report), std::vector<std::string>()) << report;
    for (const char* fault : {"ASSERT", "cannot", "Failed"})
        EXPECT_EQ(report.find(fault), std::string::npos) << fault << "\n" << report;

    // The map opened over the new player's start, its instructions with it;
    // the map stayed until the home island's button took the player home.
    EXPECT_EQ(output(), "active\nactive\n'true'\nactive\ninactive\nactive\n\"Outset Island\"\n")
        << text;
    const std::size_t map = text.find("Enter screen: map", end);
    ASSERT_NE(map, std::string::npos) << text;
    EXPECT_NE(text.find("Enter screen: home", map), std::string::npos) << text;
    // The only warnings say that the script library this test added to has
    // no compiled form.
    const std::string onTheWay = text.substr(end);
    EXPECT_EQ(countOf(onTheWay, "WARNING"), countOf(onTheWay, "Failed to find binary file: " + data() + "/config/scripts.!.bin"))
        << onTheWay;
    for (const char* fault : {"ASSERT", "Error", "Using placeholder", "not found", "GUI::", "no procedure"})
        EXPECT_EQ(onTheWay.find(fault), std::string::npos) << fault << "\n" << onTheWay;

    // The frame: the home island's colour region where the map puts it (its
    // green middle, its sand ring), open sea elsewhere.
    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(data() + "/mapCapture")) frames.push_back(entry.path().string());
    ASSERT_FALSE(frames.empty());
    std::sort(frames.begin(), frames.end());
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames.back()), picture)) << frames.back();
    const auto isGrass = [](FramePixel p) { return p.g > p.r + 50 && p.g > p.b + 50; };
    const auto isSand = [](FramePixel p) { return p.r > 200 && p.g > 170 && p.b < 170; };
    const auto isSea = [](FramePixel p) { return p.b > p.r + 80 && p.b > 130 && p.g < p.b; };
    // The grass over the middle of the island, counted with room for the
    // island's marker and its flag, which the wind blows across it.
    unsigned grass = 0, looked = 0;
    for (unsigned y = 420; y < 480; y += 2)
        for (unsigned x = 85; x < 155; x += 2, ++looked) grass += isGrass(framePixel(picture, x, y)) ? 1 : 0;
    EXPECT_GE(grass * 2, looked) << grass << " of " << looked;
    EXPECT_TRUE(isSand(framePixel(picture, 55, 450)));
    for (const auto& [x, y] : {std::pair{400u, 300u}, std::pair{330u, 460u}, std::pair{500u, 220u}, std::pair{250u, 380u}})
        EXPECT_TRUE(isSea(framePixel(picture, x, y))) << x << " " << y;
}

// The scrolls of the quest's level (tools/make-data-microgame) where the
// microgame's camera shows them (window coordinates), and where the turtle
// starts.
constexpr const char* SCROLL_POINTS[] = {"175 463", "573 481", "296 191", "642 173", "435 354"};
constexpr unsigned TURTLE_START_X = 50, TURTLE_START_Y = 450;

TEST_F(BootTest, ThePirateScrollsMicrogameIsPlayedToItsEndOnTheQuestsLevel) {
    // The screen "microgame" is told to load the quest's level and becomes
    // the screen; a frame is kept before the first click. A click on each
    // scroll, two seconds apart, sends the turtle to collect it; the level
    // is complete four seconds after the last, and a frame is kept again.
    afterPostLoad(
        "( videoCapture: ( folder: \"microgameCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "'microgame' 'loadMicrogame' ( type: 'pirateScrolls' levelFilename: \"pirateScrolls.!\" ) screenCallMethod\n"
        "'microgame' screenSwitch\n"
        "{ 0.5 wait screen println 'microgame' pageState println\n"
        "  ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  8.5 wait 'levelComplete' pageState println\n"
        "  7 wait 'levelComplete' pageState println\n"
        "  quit } spawn");
    std::string clicks;
    double at = 1.0;
    for (const char* scroll : SCROLL_POINTS) {
        clicks += clickAt(at, scroll);
        at += 2.0;
    }
    ASSERT_EQ(run({}, clicks), 0) << log();
    const std::string text = log();
    // Not complete while the last scroll may still be on its way, complete
    // after.
    EXPECT_EQ(output(), "microgame\nactive\ninactive\nactive\n") << text;
    // Every picture, skeleton, particle system and procedure is there; the
    // only warnings are the test's own.
    for (const char* fault : {"Using placeholder", "Node not found", "there is no page", "has no method",
                              "holds no procedure", "no procedure", "Microgame method not handled", "ASSERT",
                              "\nError\n", "misses the plane"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
    EXPECT_EQ(countOf(text, "WARNING"), countOf(text, "Failed to find binary file: ")) << text;

    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(data() + "/microgameCapture")) frames.push_back(entry.path().string());
    ASSERT_FALSE(frames.empty()) << text;
    std::sort(frames.begin(), frames.end());
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames.front()), picture)) << frames.front();
    // The sea floor: deep water above, sand along the bottom.
    for (const auto& [x, y] : {std::pair{400u, 560u}, std::pair{760u, 400u}, std::pair{40u, 250u}}) {
        const FramePixel water = framePixel(picture, x, y);
        EXPECT_GT(water.b, water.r + 40) << x << " " << y;
    }
    const FramePixel sand = framePixel(picture, 760, 20);
    EXPECT_GT(sand.r, sand.b + 30);
    // Each scroll's parchment where it lies.
    for (const char* scroll : SCROLL_POINTS) {
        unsigned x = 0, y = 0;
        ASSERT_EQ(std::sscanf(scroll, "%u %u", &x, &y), 2);
        EXPECT_GE(colorSpread(picture, {240, 219, 163}, {x - 30, y - 30, x + 30, y + 30}).count, 100u) << scroll;
    }
    // The turtle's green shell at its start, the monkey's fur above it.
    const FrameRegion turtle{0, TURTLE_START_Y - 60, TURTLE_START_X + 100, TURTLE_START_Y + 100};
    const FrameColorSpread shell = colorSpread(picture, {51, 133, 66}, turtle);
    const FrameColorSpread fur = colorSpread(picture, {140, 84, 41}, turtle);
    EXPECT_GE(shell.count, 500u);
    EXPECT_GE(fur.count, 100u);
    EXPECT_NEAR(shell.x, TURTLE_START_X, 30.0);
    EXPECT_NEAR(shell.y, TURTLE_START_Y, 30.0);
    EXPECT_GT(fur.y, shell.y);
}

TEST_F(BootTest, TheScreenSaverEndsOnAReplayedClick) {
    // Motion at the window's centre does not count; the press ends the program.
    ASSERT_EQ(run({"C:\\WINDOWS\\system32\\Marova2.scr", "/s"},
                  "% after loading\n0.1 move 400 300\n0.2 move 400 300\n0.4 down 20 20\n"),
              0)
        << log();
    const std::string text = log();
    EXPECT_NE(text.find("Framework mode: screensaver\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Loaded pages: "), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(documents() + "/stdout.txt"));
}

// The screen saver shows the selected player's islands: a player whose
// profile (a text file of the player's documents folder) gives access to
// three islands of the chain sees the home island, and on the screen
// "screensaverTravel" the island fades out and the raft sails the open sea;
// a key ends the program. The island switches to the travel screen after 30
// seconds of its own; a script switches at once here.
TEST_F(BootTest, TheScreenSaverTravelsBetweenThePlayersIslandsAndEndsOnAKey) {
    ASSERT_TRUE(testing_support::writeFile(documents() + "/user/userManager.!",
                                           "( profiles: [ \"Sam\" 0 ] selectedProfile: \"Sam\" profileFileIndex: 1 )"));
    ASSERT_TRUE(testing_support::writeFile(
        documents() + "/user/0.!",
        "( name: \"Sam\" islands: [ ( name: \"Outset Island\" definition: 'outsetIsland' ) "
        "( name: \"Shipwreck Shoal\" definition: 'shipwreckShoal' ) ( name: \"Coral Castle\" definition: 'coralCastle' ) "
        "( name: \"Glowworm Cave\" definition: 'glowwormCave' ) ( name: \"Danger Island\" definition: 'dangerIsland' ) ] "
        "islandIndex: 0 accessibleIslands: [ 'outsetIsland' 'shipwreckShoal' 'dangerIsland' ] "
        "task: ( name: 'enjoyOutsetIsland' ) )"));
    // Frames: the island, the island fading out, the journey twice.
    const auto capture = [](const char* folder) {
        return std::string("( videoCapture: ( folder: \"") + folder + "\" enabled: 'true' ) ) frameworkRead 0.05 wait "
               "( videoCapture: ( enabled: 'false' ) ) frameworkRead\n";
    };
    afterPostLoad(
        "( videoCapture: ( folder: \"island\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.4 wait screen println islandName println\n" +
        capture("island") +
        "  'screensaverTravel' screenSwitch 0.7 wait screen println\n" +
        capture("fading") +
        "  2.5 wait\n" +
        capture("journey") +
        "  1.5 wait screen println\n" +
        capture("journeyLater") +
        "  3 wait 'NOT_QUIT' println quit } spawn");
    ASSERT_EQ(run({"C:\\WINDOWS\\system32\\Marova2.scr", "/s"}, "% after loading\n6.5 keydown Escape\n"), 0) << log();

    const std::string text = log();
    EXPECT_NE(text.find("Framework mode: screensaver\n"), std::string::npos) << text;
    const std::size_t home = text.find("Enter screen: home");
    const std::size_t travel = text.find("Enter screen: screensaverTravel");
    ASSERT_NE(home, std::string::npos) << text;
    ASSERT_NE(travel, std::string::npos) << text;
    EXPECT_LT(home, travel);
    EXPECT_EQ(text.find("Enter screen: title"), std::string::npos) << text;
    EXPECT_EQ(text.find("is missing; the screen saver goes home"), std::string::npos) << text;
    // The key ended it: the script's own end never came.
    EXPECT_EQ(output(), "home\n\"Outset Island\"\nscreensaverTravel\nscreensaverTravel\n");
    for (const char* fault : {"Using placeholder", "there is no page", "GUI::", "parseBackground", "island::"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
    // The only warnings are of the test's own text files (no compiled binary).
    EXPECT_EQ(countOf(text, "WARNING\nFailed to find binary file: "), countOf(text, "WARNING")) << text;
    EXPECT_EQ(text.find("\nError\n"), std::string::npos) << text;

    const auto shot = [this](const char* folder) {
        surface::Surface picture;
        std::vector<std::string> frames;
        if (fs::exists(data() + "/" + folder))
            for (const auto& entry : fs::directory_iterator(data() + "/" + folder))
                frames.push_back(entry.path().string());
        EXPECT_FALSE(frames.empty()) << folder;
        if (frames.empty()) return picture;
        std::sort(frames.begin(), frames.end());
        EXPECT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frames.back()), picture)) << frames.back();
        return picture;
    };
    const auto brightness = [](const surface::Surface& picture) {
        double sum = 0.0;
        for (unsigned y = 0; y < picture.height(); y += 4)
            for (unsigned x = 0; x < picture.width(); x += 4) {
                const FramePixel p = framePixel(picture, x, y);
                sum += p.r + p.g + p.b;
            }
        return sum;
    };
    const surface::Surface island = shot("island");
    const surface::Surface fading = shot("fading");
    const surface::Surface journey = shot("journey");
    const surface::Surface later = shot("journeyLater");
    // Full screen: at least the game's 800 by 600 (the pages lie in the lower
    // left corner of a larger window; the travel pictures reach beyond).
    ASSERT_GE(journey.width(), 800u);
    ASSERT_GE(journey.height(), 600u);
    const unsigned width = journey.width(), height = journey.height();
    // Half way through the fade the island is darker, all over the window.
    EXPECT_LT(brightness(fading), 0.75 * brightness(island));
    EXPECT_GT(brightness(fading), 0.25 * brightness(island));
    // The journey: the sky above the open sea over the whole window, and in
    // the middle the raft's logs and sail (or, once it is repaired, the
    // banana boat's yellow hull).
    for (const surface::Surface* frame : {&journey, &later}) {
        EXPECT_GE(colorSpread(*frame, {158, 217, 245}, {0, 420, width, height}).count, 90 * width) << width;
        EXPECT_GE(colorSpread(*frame, {23, 115, 173}, {0, 0, width, 320}).count, 200 * width) << width;
        const FrameRegion middle{200, 130, 600, 420};
        unsigned vessel = 0;
        for (FramePixel color : {FramePixel{140, 89, 41}, FramePixel{107, 64, 28}, FramePixel{247, 237, 204},
                                 FramePixel{255, 219, 51}})
            vessel += colorSpread(*frame, color, middle).count;
        EXPECT_GE(vessel, 5000u);
    }
    // It moves: the swell drifts and the vessel rocks.
    unsigned changed = 0;
    for (unsigned y = 0; y < 600; y += 2)
        for (unsigned x = 0; x < 800; x += 2) {
            const FramePixel a = framePixel(journey, x, y);
            const FramePixel b = framePixel(later, x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40 ? 1 : 0;
        }
    EXPECT_GE(changed, 500u);
}

}  // namespace
