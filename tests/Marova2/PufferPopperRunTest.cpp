// The bubble-chain minigame played as a person would, headless, on a copy of
// the data folder: a new player made by the name page's own procedure, given
// the game's key as the story's cave task gives it, opens the world map,
// which reveals the game's button among the player's games; the button
// leads to its level map, the first level's button into the first level. Clicks close the hints and then shoot straight up the
// middle of the screen at the chain coming down it, until the chain is gone
// and the level completes; the level-complete page pays, "Continue" and the
// puffer's "OK" lead back to the level map and "Islands" to the world map. A frame of the play
// and one of the level-complete page are kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"

namespace pufferPopper_run {

using program_run::clickAt;
using program_run::numbersAfter;
using testing_support::countOf;

// The world map's bubble-chain button (data/config/pages.!), the first
// level's button (the start of the level map's path, data/PufferPopper/
// config/pages.!), the level-complete page's "Continue" and the level map's
// "Islands"; the point the shots aim at, straight up the screen from the
// launcher at (400, 48).
constexpr const char* MAP_PUFFER_POPPER = "745 380";
constexpr const char* LEVEL_ZERO = "150 300";
constexpr const char* COMPLETE_CONTINUE = "600 65";
constexpr const char* LEVEL_MAP_ISLANDS = "680 40";
constexpr const char* STRAIGHT_UP = "400 420";

// Times of the run (game seconds): the map opens at 0.7 and reveals the new
// player's minigames; then the game's button, its zoom and the level map;
// the first level's button; clicks every 0.7 s, which close the hints as
// they show (each holds the game still until its click) and then shoot,
// until the level has completed and before its page's buttons show; the
// frame, once the chain is out and between two hints; "Continue"; its
// character's "OK"; "Islands"; the end.
constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;
constexpr double PUFFER_POPPER_BUTTON_AT = 1.3 + REVEALED;
constexpr double LEVEL_BUTTON_AT = 4.7 + REVEALED;
constexpr double CLICKS_FROM = 7.0 + REVEALED, CLICKS_UNTIL = 18.6 + REVEALED, CLICK_GAP = 0.7;
constexpr double FRAME_AT = 12.9 + REVEALED;
constexpr double CONTINUE_AT = 31.0 + REVEALED;
constexpr double OK_AT = CONTINUE_AT + program_run::LEVEL_TEXT_OK_AFTER;
constexpr double ISLANDS_AT = OK_AT + 6.0;
constexpr double QUIT_AT = OK_AT + 10.0;

class PufferPopperRunTest : public program_run::ProgramRun {
protected:
    // The last frame the capture kept in the data copy's "playCapture".
    std::string lastCapturedFrame() const { return program_run::lastCapturedFrame(data() + "/playCapture"); }
};

TEST_F(PufferPopperRunTest, ANewPlayerShootsTheFirstLevelsChainFromTheWorldMapToTheLevelCompletePageAndBack) {
    // Once the level-complete page opens: the engine's score, the profile's
    // sand dollars and the level's bonus (the page pays the score and the bonus).
    addAwaitPage("pufferPopperRunAwaitComplete", 0.5, "pufferPopperComplete",
                 "5.5 wait ( videoCapture: ( folder: \"completeCapture\" enabled: 'true' ) ) frameworkRead 0.05 wait\n"
                 "( videoCapture: ( enabled: 'false' ) ) frameworkRead");
    afterPostLoad(
        "( videoCapture: ( folder: \"playCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Popper\" ) readDictPathed startNewProfile\n"
        "  'pufferPopper' giveKeyToUser\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  \"start\" println sandDollars println 'pufferPopper' userHasKey println\n"
        "  " + std::to_string(LEVEL_BUTTON_AT - 0.7 - 0.5) + " wait gameEngineName println 'pufferPopperMap' pageState println\n"
        "  " + std::to_string(FRAME_AT - LEVEL_BUTTON_AT + 0.5) + " wait 'game' pageState println\n"
        "  ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  pufferPopperRunAwaitComplete } spawn\n"
        "{ " + std::to_string(OK_AT + 3.0) + " wait \"levelMap\" println screen println\n"
        "  'pufferPopperMap' pageState println gameEngineName println levelIndex println\n"
        "  " + std::to_string(QUIT_AT - OK_AT - 3.0) + " wait \"end\" println screen println gameEngineName println\n"
        "  sandDollars println quit } spawn");

    std::string replay = clickAt(PUFFER_POPPER_BUTTON_AT, MAP_PUFFER_POPPER) + clickAt(LEVEL_BUTTON_AT, LEVEL_ZERO);
    for (double at = CLICKS_FROM; at < CLICKS_UNTIL; at += CLICK_GAP) replay += clickAt(at, STRAIGHT_UP);
    replay += clickAt(CONTINUE_AT, COMPLETE_CONTINUE) + clickAt(OK_AT, COMPLETE_CONTINUE) +
              clickAt(ISLANDS_AT, LEVEL_MAP_ISLANDS);
    ASSERT_EQ(run({}, replay), 0) << log();

    const std::string text = log();
    const std::string printed = output();
    // The new player's sand dollars and the game's key given; its level map; the
    // level on the page "game".
    const std::vector<long> start = numbersAfter(printed, "\"start\"");
    ASSERT_EQ(start.size(), 1u) << printed << text;
    EXPECT_NE(printed.find("'true'\n'pufferPopper'\nactive\nactive\n"), std::string::npos) << printed << text;
    // Paid: the engine's score (the popped bubbles and the chain's points)
    // and the level's bonus, 50 for each bubble of the biggest combo.
    const std::vector<long> complete = numbersAfter(printed, "\"complete\"");
    ASSERT_EQ(complete.size(), 2u) << printed << text;
    const std::vector<long> end = numbersAfter(printed, "\"end\"\nmap\n'null'");
    ASSERT_EQ(end.size(), 1u) << printed << text;
    const long earned = complete[0], bonus = end[0] - start[0] - earned;
    EXPECT_GE(earned, 6 + 100) << "six bubbles and the chain's points\n" << printed;
    EXPECT_GE(bonus, 0) << printed;
    EXPECT_EQ(bonus % 50, 0) << printed;
    // "Continue" and "OK": the level map at the next level; "Islands": the
    // world map with the islands' engine. The saved player stands at the next level.
    EXPECT_NE(printed.find("\"levelMap\"\ngameMap\nactive\n'pufferPopper'\n1\n"), std::string::npos) << printed << text;
    EXPECT_EQ(savedGameLevel(u"pufferPopper"), 1);

    // The way: the map, the level map, the game, the level map, the map.
    std::size_t where = 0;
    for (const char* step : {"Enter screen: map", "Enter screen: gameMap", "Enter screen: game\n",
                             "Enter screen: gameMap", "Enter screen: map"}) {
        where = text.find(step, where);
        ASSERT_NE(where, std::string::npos) << step << "\n" << text;
        ++where;
    }
    // From the map on: the only warnings say that the script libraries this
    // test added to have no compiled form.
    const std::string onTheWay = text.substr(text.find("Enter screen: map"));
    for (const char* fault : {"ASSERT", "Using placeholder", "placeholder", "no procedure", "not found", "Error",
                              "there is no page", "no 2D character", "WARNING"})
        EXPECT_EQ(countOf(onTheWay, fault), fault == std::string("WARNING")
                                                ? countOf(onTheWay, "Failed to find binary file: " + data() + "/config/")
                                                : 0u)
            << fault << "\n" << onTheWay;

    // The frame of play, as the chain has come out of the puffer at the far
    // edge: the water's blue over most of the window, and the chain's red
    // bubbles down the middle of its upper part, where the track starts (the
    // castle's flag and the launcher lie lower; the thin aim beam alone
    // gives a few dozen of these points).
    const std::string frame = lastCapturedFrame();
    ASSERT_FALSE(frame.empty()) << text;
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frame), picture)) << frame;
    unsigned water = 0, seen = 0, bubbles = 0;
    for (unsigned y = 150; y < 590; y += 2) {
        for (unsigned x = 0; x < 800; x += 2) {
            const program_run::Pixel p = program_run::pixelAt(picture, x, y);
            if (y < 500) {
                ++seen;
                if (p.b > p.r + 30 && p.b > 90) ++water;
            }
            if (y >= 400 && x >= 360 && x < 440 && p.r > p.g + 60 && p.r > p.b + 60) ++bubbles;
        }
    }
    EXPECT_GE(water, seen * 3 / 4) << frame;
    EXPECT_GE(bubbles, 300u) << frame;

    // The level-complete page five and a half seconds after it opened: on the
    // dialog's dark blue panel (the window's middle, 560 by 380), the title's
    // white letters along its top, the statistics' pale labels and yellow
    // figures on its right, and the yellow puffer standing in its lower left.
    const std::string shown = program_run::lastCapturedFrame(data() + "/completeCapture");
    ASSERT_FALSE(shown.empty()) << text;
    surface::Surface page;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(shown), page)) << shown;
    const auto count = [&page](unsigned left, unsigned bottom, unsigned right, unsigned top, auto&& is) {
        unsigned found = 0;
        for (unsigned y = bottom; y < top; ++y)
            for (unsigned x = left; x < right; ++x) found += is(program_run::pixelAt(page, x, y)) ? 1u : 0u;
        return found;
    };
    const auto isLetter = [](program_run::Pixel p) { return p.r > 190 && p.g > 190 && p.b > 150; };
    const auto isPuffer = [](program_run::Pixel p) { return p.r > 190 && p.g > 150 && p.b < 130 && p.r > p.b + 90; };
    const auto isPanel = [](program_run::Pixel p) { return p.b > p.r + 50 && p.b < 150; };
    EXPECT_GE(count(280, 120, 680, 140, isPanel), 400u * 20u * 3u / 4u) << "the panel's lower part\n" << shown;
    EXPECT_GE(count(250, 415, 550, 465, isLetter), 400u) << "the title\n" << shown;
    EXPECT_GE(count(330, 160, 680, 330, isLetter), 300u) << "the statistics\n" << shown;
    EXPECT_GE(count(120, 110, 320, 360, isPuffer), 3000u) << "the character\n" << shown;
}

}  // namespace pufferPopper_run
