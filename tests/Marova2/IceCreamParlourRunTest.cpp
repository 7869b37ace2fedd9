// The ice-cream parlour played as a person would, headless, on a copy of the
// data folder: a new player made by the name page's own procedure, given the
// parlour's key as the story's second task gives it, opens the world map,
// which reveals the parlour's button among the player's games; the button leads to its level map, the first level's button into
// the tutorial at the cart. Replayed clicks follow the tutorial: the stations
// a step may ask for are clicked in turn, over and over (the tutorial lets
// only the step's own station react), until both customers have paid and
// their cash is collected. The level-complete display pays the score and the
// bonus; "Continue" and the character's "OK" lead to the level map,
// "Islands" back to the world map.
// A frame of play is kept and shows the cart and its counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/ProgramRunTesting.h"
#include "support/TestSupport.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"

namespace parlour_run {

using testing_support::countOf;

// Times of the run (game seconds): the map opens at 0.7 and reveals the new
// player's minigames; then the parlour's button (data/config/pages.!), its
// zoom and the level map; the first level's button (the start of the level
// map's path, data/IceCreamParlour/config/pages.!); the tutorial's clicks; a
// frame of play; the level-complete display's "Continue", its character's
// "OK" and the level map's "Islands". The tutorial takes some 35 s of clicks; they go on for
// 55 s.
constexpr double REVEALED = program_run::NEW_PLAYER_REVEALS;
constexpr double PARLOUR_BUTTON_AT = 1.3 + REVEALED;
constexpr double LEVEL_BUTTON_AT = 4.7 + REVEALED;
constexpr double CLICKS_FROM = 7.0 + REVEALED, CLICKS_UNTIL = 62.0 + REVEALED;
constexpr double FRAME_AT = 8.5 + REVEALED;
constexpr double CONTINUE_AT = 70.0 + REVEALED, OK_AT = CONTINUE_AT + program_run::LEVEL_TEXT_OK_AFTER;
constexpr double ISLANDS_AT = OK_AT + 6.0;

// The window points (y up) of the cart's stations the tutorial asks for: the
// small cones, the bowls, the vanilla and the chocolate tub, the first and
// the second customer's places at the counter (where their cash is left)
// and the iguana that eats what nobody wants.
const char* const STATIONS[] = {"603 300", "655 250", "392 145", "287 145", "509 365", "434 365", "760 110"};

class IceCreamParlourRunTest : public program_run::ProgramRun {};

TEST_F(IceCreamParlourRunTest, ANewPlayerPlaysTheTutorialAtTheCartIsPaidAndGoesBackToTheWorldMap) {
    addAwaitPage("parlourRunAwaitComplete", 0.5);
    afterPostLoad(
        "( videoCapture: ( folder: \"playCapture\" base: \"frame\" format: 'png' skip: 1000 enabled: 'false' ) )\n"
        "frameworkRead\n"
        "{ 0.5 wait [ 'newProfile' 'typedName' ] ( text: \"Scoops\" ) readDictPathed startNewProfile\n"
        "  'iceCreamParlour' giveKeyToUser\n"
        "  0.2 wait 'map' screenSwitch\n"
        "  'iceCreamParlour' userHasKey println \"start\" println sandDollars println\n"
        "  " + std::to_string(CLICKS_FROM - 0.7) + " wait gameEngineName println screen println\n"
        "  'iceCreamParlourInterface' pageState println 'backgroundIceCreamCart' pageState println\n"
        "  " + std::to_string(FRAME_AT - CLICKS_FROM) + " wait\n"
        "  ( videoCapture: ( enabled: 'true' ) ) frameworkRead 0.05 wait\n"
        "  ( videoCapture: ( enabled: 'false' ) ) frameworkRead\n"
        "  \n"
        "  parlourRunAwaitComplete } spawn\n"
        "{ " + std::to_string(OK_AT + 3.0) + " wait \"levelMap\" println screen println\n"
        "  'iceCreamParlourMap' pageState println gameEngineName println levelIndex println\n"
        "  " + std::to_string(ISLANDS_AT + 2.0 - OK_AT - 3.0) + " wait\n"
        "  \"end\" println screen println gameEngineName println quit } spawn");

    std::string replay = program_run::clickAt(PARLOUR_BUTTON_AT, "70 120") +
                         program_run::clickAt(LEVEL_BUTTON_AT, "150 300");
    unsigned next = 0;
    for (double at = CLICKS_FROM; at < CLICKS_UNTIL; at += 0.3)
        replay += program_run::clickAt(at, STATIONS[next++ % std::size(STATIONS)]);
    replay += program_run::continueThenOk(CONTINUE_AT) + program_run::clickAt(ISLANDS_AT, "680 40");
    ASSERT_EQ(run({}, replay), 0) << log();

    const std::string text = log();
    const std::string printed = output();
    // The key came with the new player; the tutorial plays on the screen
    // "game" with the interface and the cart's background.
    EXPECT_EQ(printed.rfind("'true'\n\"start\"\n", 0), 0u) << printed << text;
    EXPECT_NE(printed.find("'iceCreamParlour'\ngame\nactive\nactive\n"), std::string::npos) << printed << text;
    // Paid as the display opened: the score of two one-scoop orders (10
    // each) and the bonus for their four stars (the score three times again).
    const std::vector<long> start = program_run::numbersAfter(printed, "\"start\""), complete = program_run::numbersAfter(printed, "\"complete\"");
    ASSERT_EQ(start.size(), 1u) << printed << text;
    ASSERT_EQ(complete.size(), 2u) << printed << text;
    EXPECT_EQ(complete[0], 20) << printed;
    EXPECT_EQ(complete[1] - start[0], 20 + 60) << printed;
    // "Continue" and "OK": the level map at the next level; "Islands": the world map
    // with the islands' engine.
    EXPECT_NE(printed.find("\"levelMap\"\ngameMap\nactive\n'iceCreamParlour'\n1\n"), std::string::npos) << printed << text;
    EXPECT_NE(printed.find("\"end\"\nmap\n'null'\n"), std::string::npos) << printed << text;

    std::size_t where = 0;
    for (const char* step : {"Enter screen: map", "Enter screen: gameMap", "Enter screen: game", "Enter screen: gameMap",
                             "Enter screen: map"}) {
        where = text.find(step, where);
        ASSERT_NE(where, std::string::npos) << step << "\n" << text;
        ++where;
    }
    // From the map on: the only warnings say that the script libraries this
    // test added to have no compiled form.
    const std::string onTheWay = text.substr(text.find("Enter screen: map"));
    for (const char* fault : {"ASSERT", "Using placeholder", "no procedure", "not found", "Error", "GUI::", "WARNING",
                              "iceCreamParlour::", "no 2D character", "there is no page"})
        EXPECT_EQ(countOf(onTheWay, fault), fault == std::string("WARNING")
                                                ? countOf(onTheWay, "Failed to find binary file: " + data() + "/config/")
                                                : 0u)
            << fault << "\n" << onTheWay;

    // The frame of play: the cart's pink body in the lower middle of the
    // window, between its tubs and its cones, and its brown counter below the
    // customers
    // (tools/make-data-parlour), counted with tolerance.
    const std::string frame = program_run::lastCapturedFrame(data() + "/playCapture");
    ASSERT_FALSE(frame.empty()) << text;
    surface::Surface picture;
    ASSERT_TRUE(surface::PNGLoader::loadPNG(string::fromUtf8(frame), picture)) << frame;
    unsigned cart = 0, cartSeen = 0, counter = 0, counterSeen = 0;
    for (unsigned y = 50; y < 120; y += 2)
        for (unsigned x = 440; x < 560; x += 2) {
            const program_run::Pixel p = program_run::pixelAt(picture, x, y);
            ++cartSeen;
            if (p.r > 200 && p.g > 100 && p.g < 170 && p.b > 140 && p.b < 210) ++cart;
        }
    for (unsigned y = 300; y < 326; y += 2)
        for (unsigned x = 290; x < 450; x += 2) {
            const program_run::Pixel p = program_run::pixelAt(picture, x, y);
            ++counterSeen;
            if (p.r > 110 && p.r < 170 && p.g > 60 && p.g < 110 && p.b < 60) ++counter;
        }
    EXPECT_GE(cart, cartSeen * 3 / 4) << frame;
    EXPECT_GE(counter, counterSeen / 2) << frame;
}

}  // namespace parlour_run
