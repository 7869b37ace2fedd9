// The world map: its parts read from the widget table, the first minigames
// revealed by every start of the normal mode, the reveals of newly earned
// minigames one after another, the zoom towards a destination and what
// follows it, the regions and name plates drawn by the profile's progress,
// and no input outside the normal mode, but for the clicks of a reveal, kept
// for its end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/InputEvent.h"
#include "gui/game/GameButton.h"
#include "gui/game/HomeIslandButton.h"
#include "gui/game/Porthole.h"
#include "gui/game/WorldMap.h"
#include "gui/game/WorldMapTesting.h"
#include "gui/PageManager.h"
#include "gui/WidgetTable.h"
#include "island/Islands.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"

namespace {

using gui_testing::dictionary;
using gui_testing::mouseEvent;
using worldmap_testing::Marker;

// Used both as a key of the map's parts and as a profile key; reading a part under it fills
// gameButton(4), so its button draws marks[4], 'p'.
const Symbol PIRATES_GAME(u"pirates");
const Symbol WATER_WORDS_GAME(u"waterWords");

// A minigame button that notes its end.
class NotedGameButton : public GUI::GameButton {
public:
    // Holds a reference to the test's log, so the log must outlive the button; the name shows in
    // the log which button the map deleted.
    NotedGameButton(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    // Writes on destruction, so the read test sees exactly when the map drops a replaced or
    // removed button.
    ~NotedGameButton() override { m_log.push_back(m_name + " deleted"); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// The map page sits around the middle of the 800 by 600 window with the map at the window's
// origin, so the positions set here are window coordinates: button i at (100 + 50 i, 100), cascade
// at (100, 100), cocoBowl at (150, 100).
class WorldMapTest : public worldmap_testing::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        map = addMapPage();
        // Each minigame's button shows its game's marker in every state, the
        // buttons 50 apart from (100, 100) of the window on.
        const char marks[] = "csxipfwu";
        // One skeleton per minigame, shared by all three button states, so a drawn marker names
        // the button whatever its state; marks must hold at least MINIGAME_COUNT characters.
        for (unsigned i = 0; i < GUI::WorldMap::MINIGAME_COUNT; ++i) {
            // The game's symbol is both the part key and the start of the skeleton name, e.g.
            // 'pirates' and 'piratesOff'.
            const std::string game = GUI::WorldMap::minigame(i).toString().toUtf8();
            const std::string skeleton = game + "Off";
            defineSkeleton(string::fromUtf8(skeleton).text(), Marker{marks[i]});
            const std::string looks = "'" + skeleton + "' ";
            // For i = 0 the position reads [ 100 100 ], for i = 1 [ 150 100 ].
            const std::string source = "( game: '" + game + "' skeletonOff: " + looks + "skeletonOn: " + looks +
                                       "skeletonLocked: " + looks + "position: [ " + std::to_string(100 + 50 * i) +
                                       " 100 ] )";
            // The button is read from its source first and only then given to the map, which takes
            // it from the widget table under the game's key.
            auto* button = new GUI::GameButton();
            button->read(dictionary(string::fromUtf8(source).text()));
            give(*map, GUI::WorldMap::minigame(i).text(), button);
        }
        porthole = give(*map, u"porthole", new GUI::Porthole());
        bang::ScriptManager& scripts = app->scriptManager();
        // Both procedures note each call, the reveal a fixed 'revealed' and the game map what it
        // is given, so the tests read from gui_testing's notes which scripts ran.
        ASSERT_TRUE(scripts.defineProcedureFromText(String(u"'revealed' note"), Symbol(u"newGameRevealed")));
        ASSERT_TRUE(scripts.defineProcedureFromText(String(u"note"), Symbol(u"openGameMap")));
    }
    // Goes through read with an action, the way a page script would, while the last test calls
    // beginNormalMode directly.
    void beginNormalMode() { map->read(dictionary(u"( action: ( method: 'beginNormalMode' ) )")); }
    // Searches the minigames in the map's order; a symbol outside them gives null.
    GUI::GameButton* button(Symbol game) {
        for (unsigned i = 0; i < GUI::WorldMap::MINIGAME_COUNT; ++i)
            if (GUI::WorldMap::minigame(i) == game) return map->gameButton(i);
        return nullptr;
    }
    // The map's page updated for the seconds, step by step.
    void play(float seconds, float step = 0.5f) {
        // The 1e-4 margin keeps rounding in t from adding one more step: play(2.5f) runs exactly
        // five updates of 0.5, and play(0) runs none.
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) mapPage->update(step);
    }
    // Runs the framework's script processes for one frame.
    void runScripts() { app->scriptManager().update(1000, 0.033f); }

    // Set in SetUp; it is a child of mapPage.
    GUI::WorldMap* map = nullptr;
    GUI::Porthole* porthole = nullptr;
};

TEST_F(WorldMapTest, ReadingTakesThePartsFromTheTableAndReplacesOnlyThePartsNamed) {
    std::vector<std::string> log;
    GUI::Page* other = addPage(u"other");
    other->open();
    // A second map on a page of its own, so its parts never touch the fixture's map.
    auto* freshMap = new GUI::WorldMap();
    other->addChild(freshMap);
    GUI::WorldMap& fresh = *freshMap;
    auto* first = new NotedGameButton(log, "first");
    // file puts the button in the widget table under a new id, the token the map reads next.
    const Symbol id = file(first);
    bang::Dictionary parts;
    parts.insert(PIRATES_GAME, bang::Token(id));
    fresh.read(parts);
    // Reading takes the widget out of the table as the map adopts it.
    EXPECT_FALSE(GUI::WidgetTable::instance().contains(id));
    // The pirates key fills the part of index 4, the index button() finds for PIRATES_GAME.
    EXPECT_EQ(fresh.gameButton(4), first);
    EXPECT_EQ(fresh.childCount(), 1u);
    EXPECT_EQ(first->parent(), &fresh);

    // Other keys keep the part.
    fresh.read(dictionary(u"( position: [ 10 10 ] )"));
    EXPECT_EQ(fresh.gameButton(4), first);
    EXPECT_EQ(fresh.childCount(), 1u);

    // The key again: the old button goes.
    auto* second = give(fresh, u"pirates", new NotedGameButton(log, "second"));
    EXPECT_EQ(log, std::vector<std::string>{"first deleted"});
    EXPECT_EQ(fresh.gameButton(4), second);
    EXPECT_EQ(fresh.childCount(), 1u);

    // A widget of the wrong kind is dropped, reported; the part stays.
    {
        testing_support::CaptureStream capture;
        // A porthole is not a game button, so the map reports it and keeps its pirates part.
        give(fresh, u"pirates", new GUI::Porthole());
        EXPECT_NE(capture.text().find("wrong kind"), std::string::npos);
    }
    EXPECT_EQ(fresh.gameButton(4), second);

    // New children in place of the old ones leave no part behind.
    fresh.read(dictionary(u"( children: [ ] )"));
    EXPECT_EQ(log, (std::vector<std::string>{"first deleted", "second deleted"}));
    EXPECT_EQ(fresh.gameButton(4), nullptr);
    // The map reports its missing porthole on update; update and render must still run with no
    // parts at all.
    testing_support::CaptureStream quiet;   // it has no porthole
    other->update(0.5f);
    other->render(canvas);
}

// Cascade is among the three first games, so even with its key earned it begins no reveal;
// iceCreamParlour, with no key, stays hidden.
TEST_F(WorldMapTest, EveryNormalModeRevealsTheFirstThreeGamesWithoutAReveal) {
    profile->giveKey(Symbol(u"cascade"));
    beginNormalMode();
    for (const char16_t* game : {u"cascade", u"cocoBowl", u"stoneStacker"})
        EXPECT_TRUE(profile->isGameRevealed(Symbol(game))) << String(game).toUtf8();
    EXPECT_FALSE(profile->isGameRevealed(Symbol(u"iceCreamParlour")));
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_NORMAL);
    EXPECT_TRUE(homeButton->isVisible());
    runScripts();
    // The newGameRevealed procedure never ran, so the map went straight to its normal mode.
    EXPECT_TRUE(gui_testing::takeNotes().empty()) << "no reveal began";
}

TEST_F(WorldMapTest, NewlyEarnedGamesAreRevealedOneAfterAnotherAndThenTheHomeButtonShows) {
    profile->giveKey(WATER_WORDS_GAME);
    profile->giveKey(PIRATES_GAME);
    beginNormalMode();
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_REVEALING);
    // Pirates is revealed first although its key was given second.
    EXPECT_EQ(map->revealedGame(), PIRATES_GAME);
    EXPECT_FALSE(homeButton->isVisible());
    EXPECT_FALSE(button(PIRATES_GAME)->isVisible());
    EXPECT_TRUE(gui_testing::takeNotes().empty()) << "the reveal's script runs in the next frames";
    runScripts();
    EXPECT_EQ(gui_testing::takeNotes(), std::vector<std::string>{"revealed"});

    // The porthole shows the new game, its pointer on the game's button.
    play(0.5f);
    EXPECT_EQ(porthole->preview(), Symbol(u"newGame"));
    // The pointer aims at the button's origin in screen coordinates.
    EXPECT_EQ(porthole->pointerTarget(), button(PIRATES_GAME)->toScreen(math::Vector2D(0, 0)));

    // 0.5 + 1.5 = 2 seconds in, the game is still hidden; the next 0.5 ends the reveal at 2.5.
    play(1.5f);
    EXPECT_FALSE(profile->isGameRevealed(PIRATES_GAME)) << "2 seconds in";
    play(0.5f);
    EXPECT_TRUE(profile->isGameRevealed(PIRATES_GAME));
    EXPECT_TRUE(button(PIRATES_GAME)->isVisible());
    // The second reveal follows at once, and the home button stays hidden until the last one ends.
    EXPECT_EQ(map->revealedGame(), WATER_WORDS_GAME);
    EXPECT_FALSE(button(WATER_WORDS_GAME)->isVisible());
    EXPECT_FALSE(homeButton->isVisible());

    // The second reveal also lasts 2.5 seconds: still revealing after 2.0, normal after 0.5 more.
    play(2.0f);
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_REVEALING);
    play(0.5f);
    EXPECT_TRUE(profile->isGameRevealed(WATER_WORDS_GAME));
    EXPECT_TRUE(button(WATER_WORDS_GAME)->isVisible());
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_NORMAL);
    EXPECT_TRUE(homeButton->isVisible());
}

TEST_F(WorldMapTest, TheMapDrawsWhatTheProfileHasReachedAndTheRevealOverTheMap) {
    defineSkeleton(u"worldMap", Marker{'W'});
    const struct {
        const char16_t* skeleton;
        char mark;
    } pictures[] = {
        {u"worldMapColorRegionOutsetAligned", '1'},   {u"worldMapColorRegionShoalAligned", '2'},
        {u"worldMapColorRegionIceCreamAligned", '3'}, {u"worldMapColorRegionPiratesAligned", '4'},
        {u"worldMapColorRegionMermaidAligned", '5'},  {u"worldMapColorRegionFishSwapAligned", '6'},
        {u"worldMapColorRegionCavernsAligned", '7'},  {u"worldMapColorRegionWaterWordsAligned", '8'},
        {u"worldMapColorRegionDangerAligned", '9'},   {u"worldMapColorRegionPufferPopperAligned", '0'},
        {u"worldMapTextOutset", 'O'},                 {u"worldMapTextMermaid", 'M'},
        {u"worldMapTextDanger", 'D'},                 {u"worldMapPiratesRevealPinOverlay", 'R'},
    };
    // Each picture draws its own marker, so the drawn string shows which regions and plates the
    // profile's progress chose.
    for (const auto& p : pictures) defineSkeleton(p.skeleton, Marker{p.mark});

    // A game revealed without its key keeps its region and its button.
    for (const char16_t* island : {u"dangerIsland", u"outsetIsland", u"coralCastle"})
        profile->giveAccessToIsland(Symbol(island));
    // Both games are revealed with no key given.
    profile->setGameRevealed(Symbol(u"pufferPopper"), true);
    profile->setGameRevealed(Symbol(u"fishSwap"), true);
    beginNormalMode();
    mapPage->update(0.033f);
    mapPage->render(canvas);
    // The map, the regions in their order, the plates in the islands' order,
    // then the buttons.
    EXPECT_EQ(drawnMarkers(), "W15690OMDcsxipfwu");

    // During a reveal, its overlay over the plates; the game's button waits
    // for the reveal's end.
    profile->giveKey(PIRATES_GAME);
    beginNormalMode();
    mapPage->render(canvas);
    // The second beginNormalMode starts the pirates reveal: its overlay R follows the plates, and
    // the pirates button's 'p' is left out until the reveal ends.
    EXPECT_EQ(drawnMarkers(), "W15690OMDRcsxifwu");
}

TEST_F(WorldMapTest, ClicksReachTheButtonsOnlyInTheNormalMode) {
    profile->giveKey(PIRATES_GAME);
    beginNormalMode();
    ASSERT_EQ(map->mode(), GUI::WorldMap::MODE_REVEALING);
    // The cascade button's marker is at (100, 100) of the window.
    GUI::GameButton* cascade = button(Symbol(u"cascade"));
    // During the reveal a press is not taken and the cascade button stays normal.
    EXPECT_FALSE(mapPage->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 100, 100)));
    EXPECT_EQ(cascade->visualState(), GUI::Button::STATE_NORMAL);

    // The single pirates reveal ends after 2.5 seconds.
    play(2.5f);
    ASSERT_EQ(map->mode(), GUI::WorldMap::MODE_NORMAL);
    EXPECT_TRUE(mapPage->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 100, 100)));
    EXPECT_EQ(cascade->visualState(), GUI::Button::STATE_PRESSED);
    EXPECT_TRUE(mapPage->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_UP, 100, 100)));
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_ZOOMING) << "the click zooms towards cascade";
    // While zooming, a press on cocoBowl at (150, 100) is neither taken nor shown on its button.
    EXPECT_FALSE(mapPage->handleEvent(mouseEvent(framework::Event::MOUSE_BUTTON_DOWN, 150, 100)));
    EXPECT_EQ(button(Symbol(u"cocoBowl"))->visualState(), GUI::Button::STATE_NORMAL);
}

// Clicks during the reveals are not taken at once; they are kept and reach the buttons when both
// reveals end, unless the page was left.
TEST_F(WorldMapTest, AClickMadeDuringTheRevealsReachesTheButtonsWhenTheyAreOver) {
    // The cascade button's marker is at (100, 100) of the window, the
    // cocoBowl's at (150, 100); nothing is at (100, 400).
    using framework::Event;
    const struct Case {
        const char* what;
        std::vector<Event> duringTheReveals;
        std::vector<Event> after;
        // When true, the page is closed and reopened after the clicks, which must drop them.
        bool leaveThePage;
        Symbol destination;   // empty: no zoom
    } cases[] = {
        {"a click on cascade",
         {mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100), mouseEvent(Event::MOUSE_BUTTON_UP, 100, 100)}, {}, false,
         Symbol(u"cascade")},
        {"a press on cascade let go after",
         {mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100)}, {mouseEvent(Event::MOUSE_BUTTON_UP, 100, 100)}, false,
         Symbol(u"cascade")},
        {"two clicks: the first zooms",
         {mouseEvent(Event::MOUSE_BUTTON_DOWN, 150, 100), mouseEvent(Event::MOUSE_BUTTON_UP, 150, 100),
          mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100), mouseEvent(Event::MOUSE_BUTTON_UP, 100, 100)},
         {}, false, Symbol(u"cocoBowl")},
        {"a press let go off the button",
         {mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100), mouseEvent(Event::MOUSE_BUTTON_UP, 100, 400)}, {}, false,
         Symbol::empty()},
        {"a click on nothing",
         {mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 400), mouseEvent(Event::MOUSE_BUTTON_UP, 100, 400)}, {}, false,
         Symbol::empty()},
        {"a click, then the page left",
         {mouseEvent(Event::MOUSE_BUTTON_DOWN, 100, 100), mouseEvent(Event::MOUSE_BUTTON_UP, 100, 100)}, {}, true,
         Symbol::empty()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case resets both games to hidden with their keys, so every case begins the same two
        // reveals.
        for (const Symbol game : {PIRATES_GAME, WATER_WORDS_GAME}) {
            profile->setGameRevealed(game, false);
            profile->giveKey(game);
        }
        mapPage->open();
        beginNormalMode();
        ASSERT_EQ(map->mode(), GUI::WorldMap::MODE_REVEALING);
        // One second in, the events fall inside the first reveal.
        play(1.0f);
        for (const Event& event : c.duringTheReveals) EXPECT_FALSE(mapPage->handleEvent(event)) << "not taken yet";
        EXPECT_EQ(button(Symbol(u"cascade"))->visualState(), GUI::Button::STATE_NORMAL);
        if (c.leaveThePage) {
            mapPage->close();
            mapPage->open();
        }
        // Both reveals play whole.
        play(3.5f);
        // 1 + 3.5 = 4.5 seconds: pirates ended at 2.5, but waterWords, begun then, ends only at
        // 5.0, so one more second is played.
        EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_REVEALING);
        EXPECT_TRUE(profile->isGameRevealed(PIRATES_GAME));
        play(1.0f);
        EXPECT_TRUE(profile->isGameRevealed(WATER_WORDS_GAME));
        for (const Event& event : c.after) mapPage->handleEvent(event);
        if (c.destination == Symbol::empty()) {
            EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_NORMAL);
        } else {
            EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_ZOOMING);
            EXPECT_EQ(map->destination(), c.destination);
        }
        // Whatever the case, no button is left pressed once the kept events are given.
        for (unsigned i = 0; i < GUI::WorldMap::MINIGAME_COUNT; ++i)
            EXPECT_NE(map->gameButton(i)->visualState(), GUI::Button::STATE_PRESSED) << i;
        // Ends any zoom before the next case, since only a new normal mode ends it.
        beginNormalMode();
    }
}

TEST_F(WorldMapTest, AHoveredButtonPreviewsItsGameInThePorthole) {
    beginNormalMode();
    button(Symbol(u"fishSwap"))->setButtonState(GUI::Button::STATE_HOVER);
    button(Symbol(u"pirates"))->setButtonState(GUI::Button::STATE_PRESSED);
    mapPage->update(0.1f);
    // Hover and press both preview; with two such buttons, the one later in the minigames' order
    // wins.
    EXPECT_EQ(porthole->preview(), Symbol(u"portholePreviewFishSwap")) << "the last in the games' order";
    EXPECT_FALSE(porthole->isEnding());
    button(Symbol(u"fishSwap"))->setButtonState(GUI::Button::STATE_NORMAL);
    mapPage->update(0.1f);
    EXPECT_EQ(porthole->preview(), Symbol(u"portholePreviewPirates"));
    button(Symbol(u"pirates"))->setButtonState(GUI::Button::STATE_NORMAL);
    mapPage->update(0.1f);
    // With no button hovered or pressed, the porthole begins to end its preview.
    EXPECT_TRUE(porthole->isEnding());
}

TEST_F(WorldMapTest, AZoomToAMinigameOpensItsMapOneSecondAfterItBeganAndOnEveryUpdateAfter) {
    // zoomTo is called directly, with no normal mode begun first.
    map->zoomTo(PIRATES_GAME);
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_ZOOMING);
    EXPECT_FALSE(homeButton->isVisible());
    // The instructions page is leaving or already gone once the zoom begins.
    EXPECT_TRUE(instructions->state() == GUI::PAGE_EXIT || instructions->state() == GUI::PAGE_INACTIVE);
    // 0.75 seconds in steps of 0.25: openGameMap is not yet called; the update that reaches 1.0
    // calls it with the game's name.
    play(0.75f, 0.25f);
    EXPECT_TRUE(gui_testing::notes().empty());
    play(0.25f, 0.25f);
    // The name, a literal symbol.
    EXPECT_EQ(gui_testing::notes(), std::vector<std::string>{"'pirates'"});
    // The updates at 1.25 and 1.5 each call it again, three calls in all, and the map stays
    // zooming.
    play(0.5f, 0.25f);
    EXPECT_EQ(gui_testing::notes().size(), 3u);
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_ZOOMING);

    // Only a new normal mode ends it, unzoomed.
    beginNormalMode();
    EXPECT_EQ(map->mode(), GUI::WorldMap::MODE_NORMAL);
    EXPECT_EQ(map->zoom().scale(), 1.0f);
    EXPECT_TRUE(homeButton->isVisible());
}

TEST_F(WorldMapTest, AZoomToAnIslandTravelsThereAndShowsHome) {
    // defineIslands returns the definitions in this order, so coralCastle is the second island,
    // index 1.
    ASSERT_TRUE(app->scriptManager().defineProcedureFromText(
        String(u"[ ( name: 'outsetIsland' ) ( name: 'coralCastle' ) ]"), Symbol(u"defineIslands")));
    island::Islands& islands = island::Islands::instance();
    {
        testing_support::CaptureStream quiet;
        islands.defineIslands();
        islands.addIsland(dictionary(u"( name: \"Outset\" definition: 'outsetIsland' )"));
        islands.addIsland(dictionary(u"( name: \"Castle\" definition: 'coralCastle' )"));
    }
    // A zoom to an island switches to this home screen instead of a minigame map.
    screen::ScreenManager::instance()->addScreen(new screen::Screen(Symbol(u"home")));
    map->zoomTo(Symbol(u"coralCastle"));
    // Like the minigame zoom, the island step waits one second: at 0.5 the screen is not yet home,
    // at 1.0 it is.
    play(0.5f);
    EXPECT_NE(screen::ScreenManager::instance()->currentName(), Symbol(u"home"));
    play(0.5f);
    EXPECT_EQ(screen::ScreenManager::instance()->currentName(), Symbol(u"home"));
    EXPECT_EQ(islands.currentIndex(), 1u);
    EXPECT_TRUE(gui_testing::notes().empty()) << "no minigame map";
}

TEST_F(WorldMapTest, TheZoomGrowsThePictureToTwiceItsSizeAboutTheDestinationsPoint) {
    // The map's picture: a square on waterWords' point (800, 200) and one at
    // the middle of the window.
    defineSkeleton(u"worldMap", {Marker{'T', 400, -100}, Marker{'C', 0, 0}});
    // Clears the canvas before each render, so the quad found comes from the frame just drawn.
    const auto seen = [&](char mark) {
        canvas.forget();
        mapPage->render(canvas);
        return markerQuad(mark);
    };
    map->zoomTo(WATER_WORDS_GAME);
    const struct {
        float seconds;   // since the zoom began
        float scale;
    } steps[] = {{0, 1}, {0.5f, 1.5f}, {1, 2}, {2, 2}};
    float played = 0;
    for (const auto& s : steps) {
        // Plays only the time since the last step: 0, then 0.5, 0.5 and 1.
        play(s.seconds - played);
        played = s.seconds;
        SCOPED_TRACE(s.seconds);
        EXPECT_NEAR(map->zoom().scale(), s.scale, 1e-4);
        const text_testing::Drawn target = seen('T');
        // The destination point stays at (800, 200) at every scale, while C, the window's middle
        // (400, 300) at scale 1, moves away from it: at scale 2 it is at (0, 400).
        EXPECT_NEAR(target.x + target.w / 2, 800, 1e-3);
        EXPECT_NEAR(target.y + target.h / 2, 200, 1e-3);
        EXPECT_NEAR(target.w, 10 * s.scale, 1e-3);
        const text_testing::Drawn middle = seen('C');
        EXPECT_NEAR(middle.x + middle.w / 2, 800 - 400 * s.scale, 1e-3);
        EXPECT_NEAR(middle.y + middle.h / 2, 200 + 100 * s.scale, 1e-3);
    }
    // The buttons grow with the picture: cascade's (100, 100) moves too.
    const text_testing::Drawn cascade = seen('c');
    // Cascade's (100, 100) scales about (800, 200) too, to x = 800 + 2 × (100 − 800) = −600.
    EXPECT_NEAR(cascade.x + cascade.w / 2, 800 + 2 * (100 - 800), 1e-3);
}

TEST_F(WorldMapTest, MissingPartsOfThePageAreReportedAndTheirStepsLeftOut) {
    // Removes the instructions page, so the zoom finds none to close.
    GUI::PageManager::instance()->removePage(instructions);
    // The map page is built with neither a home button nor an instructions page.
    GUI::WorldMap& bare = *addMapPage(false, false);
    // Counts the lines written to the log while the run executes.
    const auto logLines = [&](auto run) {
        const std::string log = logOf(run);
        return lineCount(log);
    };
    EXPECT_EQ(logLines([&] { bare.beginNormalMode(); }), 1) << "no home button";
    EXPECT_EQ(logLines([&] { bare.zoomTo(PIRATES_GAME); }), 2) << "no home button, no instructions";
    EXPECT_EQ(bare.mode(), GUI::WorldMap::MODE_ZOOMING);
    // Three updates with no porthole report it only once.
    EXPECT_EQ(logLines([&] {
                  for (int i = 0; i < 3; ++i) bare.update(0.033f);
              }),
              1)
        << "no porthole, once";
}

}  // namespace
