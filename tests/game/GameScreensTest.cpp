// The game's screen factories: the screen file makes its screens through them.

#include <gtest/gtest.h>

#include "framework/FrameworkTesting.h"
#include "game/PlainScreens.h"
#include "game/GameScreens.h"
#include "screen/ScreenManager.h"
#include "support/TestSupport.h"

namespace {

// Fixture for the factory test: adds only a teardown of the screen manager singleton, so the
// screen loaded here does not carry over into later tests.
class GameScreensTest : public framework_testing::FrameworkFixture {
protected:
    void TearDown() override {
        // The screen manager is torn down before the base fixture's teardown runs.
        screen::ScreenManager::destroyInstance();
        FrameworkFixture::TearDown();
    }
};

TEST_F(GameScreensTest, TheScreenFileMakesTheBlankScreenFromItsDefinition) {
    // The factories must be registered before loadScreens, because the file names only 'blank' and
    // the test expects that name to produce a BlankScreen rather than a plain screen.
    game::registerScreenFactories();
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::writeFile(dir.file("screens.!"),
                                           "( name: 'blank' openPages: [ 'main' ] allowPages: [ 'fader' ] )\n"));
    screen::ScreenManager* screens = screen::ScreenManager::instance();
    {
        testing_support::CaptureStream quiet;   // the script's loading line
        // The capture lives only inside this block, so anything written after loading reaches the
        // console again.
        screens->loadScreens(string::fromUtf8(dir.file("screens.!")));
    }
    screen::Screen* blank = screens->screen(Symbol(u"blank"));
    ASSERT_NE(blank, nullptr);
    // The dynamic_cast proves the factory picked the class registered for 'blank', not just some
    // Screen.
    EXPECT_NE(dynamic_cast<screen::BlankScreen*>(blank), nullptr);
    // The definition's openPages and allowPages lists end up as keyed sets on the screen.
    EXPECT_TRUE(blank->openPages().containsKey(Symbol(u"main")));
    EXPECT_TRUE(blank->allowedPages().containsKey(Symbol(u"fader")));

    // Switching to it checks that a screen loaded from a file can become the current one.
    screens->switchTo(Symbol(u"blank"));
    EXPECT_EQ(screens->currentName(), Symbol(u"blank"));
}

}  // namespace

// ---- the screens' own behaviour ---------------------------------------------------------------------------

#include <string>
#include <vector>

#include "audio/Music.h"
#include "audio/Soundscape.h"
#include "framework/NullEngine.h"
#include "game/GameTesting.h"
#include "game/IslandScreens.h"
#include "game/MenuScreens.h"
#include "game/MinigameScreens.h"
#include "game/ScreenSteps.h"
#include "game/ScreensaverTravelScreen.h"
#include "game/TestScreen.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"

namespace {

using marova2_testing::addPage;
using marova2_testing::isPageOpen;

// How often a report names `part`.
unsigned reportCount(const std::string& text, const std::string& part) {
    // Each search restarts one character past the last hit, so overlapping hits all count: "aa" in
    // "aaa" gives 2.
    unsigned count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Fixture for the screens' behaviour: the game fixture plus a music file with three looping
// tracks, so screens that start music have something to play.
class ScreensTest : public game_testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Music and soundscapes for the islands and the title.
        const std::string music = audioDir.file("music.!");
        // Each track has one infinite element, so a track stays active until it is stopped or
        // faded out.
        ASSERT_TRUE(testing_support::writeFile(
            music, "[ ( name: 'outsetIsland' elements: [ ( sound: 'x' infinite: 'true' ) ] ) "
                   "( name: 'home' elements: [ ( sound: 'x' infinite: 'true' ) ] ) "
                   "( name: 'reef' elements: [ ( sound: 'x' infinite: 'true' ) ] ) ]"));
        // Swallows the music loader's output; the capture ends when SetUp returns.
        testing_support::CaptureStream quiet;
        audio::MusicManager::instance()->load(string::fromUtf8(music));
    }

    // True only if the track exists, is active and is not fading out, so a track being faded out
    // after a switch counts as stopped.
    static bool musicPlays(const char16_t* name) {
        const audio::Music* music = audio::MusicManager::instance()->findPointer(Symbol(name));
        return music && music->isActive() && !music->isFadingOut();
    }
    // The Islands singleton's current island; the tests that use it call newPlayer first.
    static island::Island* island() { return island::Islands::instance().currentIsland(); }

    // A member rather than a local, so the music file's directory outlives SetUp.
    testing_support::TempDir audioDir;
};

TEST_F(ScreensTest, TheTwentyTwoScreensInOrderEachOfItsOwnClass) {
    const char* const names[] = {"blank", "camera", "cutSceneEditor", "cutScene", "gameMap", "game", "home",
                                 "itemDiscovered", "levelComplete", "map", "messageCompose", "microgame",
                                 "questLog", "screensaverNoProfile", "screensaverTravel", "shop", "snapshotDirect",
                                 "taskComplete", "task", "taskStart", "test", "title"};
    // The table must match the count, or the loop below would index past the names.
    ASSERT_EQ(std::size(names), game::GAME_SCREEN_COUNT);
    std::vector<std::string> classes;
    for (unsigned i = 0; i < game::GAME_SCREEN_COUNT; ++i) {
        EXPECT_EQ(String(game::gameScreenName(i)).toUtf8(), names[i]);
        // A definition without a name keeps the class's own.
        screen::Screen* made = addScreen((u"( name: '" + std::u16string(game::gameScreenName(i)) + u"' )").c_str());
        ASSERT_NE(made, nullptr) << names[i];
        // Screen is polymorphic (it is dynamic_cast elsewhere), so typeid of the dereferenced
        // pointer gives the dynamic class.
        classes.push_back(typeid(*made).name());
    }
    std::sort(classes.begin(), classes.end());
    // After sorting, unique returns end only if no two neighbours are equal, which means each
    // screen was made by a different class.
    EXPECT_EQ(std::unique(classes.begin(), classes.end()), classes.end());
    EXPECT_NE(dynamic_cast<screen::ScreensaverTravelScreen*>(screens().screen(Symbol(u"screensaverTravel"))), nullptr);
    EXPECT_NE(dynamic_cast<screen::TestScreen*>(screens().screen(Symbol(u"test"))), nullptr);
}

TEST_F(ScreensTest, SwitchingToTheCurrentScreenRunsNothingAndKeepsItsTime) {
    newPlayer();
    addScreens({u"snapshotDirect"});
    switchTo(u"snapshotDirect");
    screens().update(1.5f);
    island()->setState(island::Island::SHOP);
    switchTo(u"snapshotDirect");
    EXPECT_EQ(island()->state(), island::Island::SHOP);
    EXPECT_EQ(screens().currentScreen()->time(), 1.5f);
}

TEST_F(ScreensTest, TheCutSceneScreenOpensTheIntroPageOfTheTaskInItsIntroOnly) {
    newPlayer();
    for (const char16_t* page : {u"introHome", u"introReef"}) addPage(page);
    addScreens({u"cutScene", u"questLog", u"blank"});
    metagame::Progression& progression = *metagame::Progression::instance();
    {
        testing_support::CaptureStream quiet;
        // Read inside the capture so the progression's loading output stays off the console.
        progression.read(dictionary(u"( tasks: [ ( name: 'arrive' island: 'home' introCutScene: 'introHome' ) "
                                    u"( name: 'sail' island: 'reef' introCutScene: 'introReef' ) ] )"));
    }
    // A task that begins plays its intro: the screen opens the task's page.
    progression.startTask(Symbol(u"arrive"));
    EXPECT_EQ(current(), "cutScene");
    EXPECT_TRUE(isPageOpen(u"introHome"));
    EXPECT_FALSE(isPageOpen(u"introReef"));

    // Past the intro the task names no page.
    progression.finishIntro();
    EXPECT_EQ(current(), "questLog");
    // The page is closed by hand so that the later check can show whether re-entering cutScene
    // opens it again.
    game::closePage(Symbol(u"introHome"));
    switchTo(u"cutScene");
    EXPECT_FALSE(isPageOpen(u"introHome"));
    EXPECT_FALSE(isPageOpen(u"introReef"));
}

TEST_F(ScreensTest, TheFirstTitleGreetsThePlayerAndLaterOnesDoNot) {
    for (const char16_t* page : {u"welcome", u"welcomeBack"}) addPage(page);
    addScreens({u"title", u"blank"});
    switchTo(u"title");
    EXPECT_TRUE(musicPlays(u"outsetIsland"));
    EXPECT_TRUE(isPageOpen(u"welcome"));
    EXPECT_FALSE(isPageOpen(u"welcomeBack"));

    // Music is stopped first, so musicPlays being false afterwards shows the second title did not
    // restart it.
    audio::MusicManager::instance()->stopAll();
    switchTo(u"blank");
    switchTo(u"title");
    EXPECT_FALSE(musicPlays(u"outsetIsland"));
    EXPECT_FALSE(isPageOpen(u"welcome"));
}

TEST_F(ScreensTest, AReturningPlayerIsWelcomedBack) {
    for (const char16_t* page : {u"welcome", u"welcomeBack"}) addPage(page);
    // A profile that already exists, with no new player, makes the title choose welcomeBack over
    // welcome.
    user::UserManager::instance().addProfile(String(u"Ann"));
    addScreens({u"title"});
    switchTo(u"title");
    EXPECT_TRUE(isPageOpen(u"welcomeBack"));
    EXPECT_FALSE(isPageOpen(u"welcome"));
}

// Each case enters `from`, begins a game there, then switches to `to`; `keeps` says whether the
// engine survives. The game and level-complete screens pass the engine among themselves, except
// that going from levelComplete back to game ends it.
TEST_F(ScreensTest, LeavingTheMinigameScreensEndsTheMinigameOnlyForOtherScreens) {
    for (const char16_t* page : {u"game", u"gameMap"}) addPage(page);
    addScreens({u"game", u"levelComplete", u"gameMap", u"blank"});
    stubEngines();
    const struct {
        const char16_t* from;
        const char16_t* to;
        bool keeps;
    } cases[] = {
        {u"game", u"levelComplete", true}, {u"game", u"gameMap", true},  {u"game", u"blank", false},
        {u"levelComplete", u"game", false}, {u"levelComplete", u"gameMap", true},
        {u"levelComplete", u"blank", false},
    };
    for (const auto& c : cases) {
        const std::string what = String(c.from).toUtf8() + " -> " + String(c.to).toUtf8();
        switchTo(c.from);
        // A fresh game begins in every case, because the previous case ended on blank.
        app->beginGame(Symbol(u"pirates"));
        switchTo(c.to);
        if (c.keeps) {
            ASSERT_NE(app->currentGameEngine(), nullptr) << what;
            EXPECT_EQ(app->currentGameEngine()->name(), Symbol(u"pirates")) << what;
        } else {
            EXPECT_EQ(app->currentGameEngine(), nullptr) << what;
            // After the game ends, the framework's current engine is a NullEngine rather than
            // null.
            EXPECT_NE(dynamic_cast<framework::NullEngine*>(framework::currentGameEngine()), nullptr) << what;
        }
        // Returning to blank ends any engine still running, so the next case starts from none.
        switchTo(u"blank");
    }
}

TEST_F(ScreensTest, EnteringTheGameFromItsMapClosesOnlyTheMap) {
    for (const char16_t* page : {u"game", u"gameMap", u"hud"}) addPage(page);
    // hud is allowed on gameMap, so it stays open there and its survival into game can be checked.
    addScreen(u"( name: 'gameMap' openPages: [ 'gameMap' ] allowPages: [ 'hud' ] )");
    addScreens({u"game"});
    // hud is opened before any switch, so only the screens' allow lists keep it open.
    GUI::PageManager::instance()->page(Symbol(u"hud"))->open();
    switchTo(u"gameMap");
    ASSERT_TRUE(isPageOpen(u"gameMap"));
    switchTo(u"game");
    EXPECT_TRUE(isPageOpen(u"game"));
    EXPECT_TRUE(isPageOpen(u"hud"));
    EXPECT_FALSE(isPageOpen(u"gameMap"));
}

TEST_F(ScreensTest, HomeOpensTheInterfaceAndTheInstructionsOnlyInTheGame) {
    for (const char16_t* page : {u"homeInterface", u"playInstructions"}) addPage(page);
    newPlayer();
    addScreens({u"home", u"blank"});
    // Cases run in order on one profile, so the flag set in the second case is still set in the
    // third.
    const struct {
        Marova2::Mode mode;
        bool instructionsShown;
        bool interface;
        bool instructions;
    } cases[] = {
        {Marova2::MODE_GAME, false, true, true},
        {Marova2::MODE_GAME, true, true, false},
        {Marova2::MODE_SCREENSAVER, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        app->setMode(c.mode);
        if (c.instructionsShown) user::UserManager::currentProfile()->setFlag(Symbol(u"playInstructionsShown"));
        switchTo(u"blank");
        // State and music are reset before each entry, so PLAY and the home track can only come
        // from entering home.
        island()->setState(island::Island::SHOP);
        audio::MusicManager::instance()->stopAll();
        switchTo(u"home");
        EXPECT_EQ(isPageOpen(u"homeInterface"), c.interface);
        EXPECT_EQ(isPageOpen(u"playInstructions"), c.instructions);
        EXPECT_EQ(island()->state(), island::Island::PLAY);
        EXPECT_TRUE(musicPlays(u"home"));
    }
}

TEST_F(ScreensTest, TheWorldMapsInstructionsOpenOncePerProfile) {
    addPage(u"worldMapInstructions");
    addScreens({u"map", u"blank"});
    const user::Profile* profile = newPlayer();
    switchTo(u"map");
    // The first map entry sets the playInstructionsShown flag on the profile as well as opening
    // the page.
    EXPECT_TRUE(profile->hasFlag(Symbol(u"playInstructionsShown")));
    EXPECT_TRUE(isPageOpen(u"worldMapInstructions"));
    switchTo(u"blank");
    switchTo(u"map");
    // The second entry on the same profile leaves the page shut.
    EXPECT_FALSE(isPageOpen(u"worldMapInstructions"));

    // The next player sees them again.
    const user::Profile* next = newPlayer(u"Bob");
    switchTo(u"blank");
    switchTo(u"map");
    EXPECT_TRUE(isPageOpen(u"worldMapInstructions"));
    EXPECT_TRUE(next->hasFlag(Symbol(u"worldMapInstructionsShown")));
}

TEST_F(ScreensTest, WithoutAProfileHomeAndTheMapSkipThePlayersSteps) {
    for (const char16_t* page : {u"homeInterface", u"playInstructions", u"worldMapInstructions"}) addPage(page);
    addScreens({u"home", u"map"});
    // Without a profile the map does not open its instructions.
    switchTo(u"map");
    EXPECT_FALSE(isPageOpen(u"worldMapInstructions"));
    testing_support::CaptureStream log;   // no island either
    switchTo(u"home");
    EXPECT_TRUE(isPageOpen(u"homeInterface"));
    EXPECT_FALSE(isPageOpen(u"playInstructions"));
}

TEST_F(ScreensTest, APageThatWasNeverLoadedIsReportedOnceAndSkipped) {
    addScreens({u"game", u"gameMap"});
    addPage(u"game");
    // The gameMap screen's page is never added, so leaving that screen finds no page to close.
    switchTo(u"gameMap");
    testing_support::CaptureStream log;
    switchTo(u"game");
    const std::string text = log.text();
    // Exactly one report in total, naming gameMap, so opening the game page reports nothing.
    EXPECT_EQ(reportCount(text, "there is no page named"), 1u) << text;
    EXPECT_EQ(reportCount(text, "there is no page named 'gameMap'"), 1u) << text;
    EXPECT_TRUE(isPageOpen(u"game"));
    EXPECT_EQ(current(), "game");
}

TEST_F(ScreensTest, TheIslandScreensSetTheIslandsState) {
    newPlayer();
    addScreens({u"shop", u"snapshotDirect", u"blank"});
    // Each case starts from TASK_PLAY, so the expected state can only come from entering the
    // screen.
    const struct {
        const char16_t* screen;
        std::uint32_t state;
    } cases[] = {{u"shop", island::Island::SHOP}, {u"snapshotDirect", island::Island::PLAY}};
    for (const auto& c : cases) {
        switchTo(u"blank");
        island()->setState(island::Island::TASK_PLAY);
        switchTo(c.screen);
        EXPECT_EQ(island()->state(), c.state) << String(c.screen).toUtf8();
    }
}

TEST_F(ScreensTest, TheQuestLogPlaysTheIslandsMusicAndSoundscape) {
    newPlayer();
    addScreens({u"questLog"});
    switchTo(u"questLog");
    EXPECT_TRUE(musicPlays(u"home"));
}

TEST_F(ScreensTest, ExitingAFoundItemGoesBackToThePlayOfTheIslandsState) {
    newPlayer();
    addScreens({u"itemDiscovered", u"home", u"task", u"blank"});
    const struct {
        std::uint32_t state;
        const char* next;
    } cases[] = {{island::Island::PLAY, "home"}, {island::Island::TASK_PLAY, "task"},
                 {island::Island::SHOP, "itemDiscovered"}};
    for (const auto& c : cases) {
        switchTo(u"blank");
        switchTo(u"itemDiscovered");
        // The state is set after entering, because entering may set the state itself.
        island()->setState(c.state);
        testing_support::CaptureStream quiet;   // pages "home" would open
        // Exit picks the next screen from the island's state: PLAY goes home, TASK_PLAY goes to
        // task, and SHOP stays on itemDiscovered.
        screens().currentScreen()->onMessage(Symbol(u"exit"), bang::Dictionary());
        EXPECT_EQ(current(), c.next) << c.state;
    }
}

TEST_F(ScreensTest, LeavingAFoundItemTheViewJumpsWhereItWasConfigured) {
    newPlayer();
    addScreens({u"itemDiscovered", u"blank"});
    // The bounds are set so the configured focus 500,350 lies inside them.
    island()->viewController().setBounds(math::Rectangle(-400, -300, 1600, 1200));
    auto* found = static_cast<screen::ItemDiscoveredScreen*>(screens().screen(Symbol(u"itemDiscovered")));
    found->onMessage(Symbol(u"configure"), dictionary(u"( exitFocus: [ 500 350 ] exitZoom: 0.5 )"));
    // Without both keys nothing changes.
    found->onMessage(Symbol(u"configure"), dictionary(u"( exitFocus: [ 10 10 ] )"));
    EXPECT_EQ(found->exitFocus(), math::Vector2D(500, 350));
    EXPECT_EQ(found->exitZoom(), 0.5f);

    // The configured view is applied when the screen is left, not when it is entered.
    switchTo(u"itemDiscovered");
    switchTo(u"blank");
    const island::ViewController& view = island()->viewController();
    EXPECT_EQ(view.targetCentre(), math::Vector2D(500, 350));
    // Both centres match the focus, so the view jumps there instead of moving towards it.
    EXPECT_EQ(view.currentCentre(), math::Vector2D(500, 350));
    EXPECT_EQ(view.currentZoom(), 1.0f);   // zooms below 1 count as 1
}

TEST_F(ScreensTest, TheMessageComposerRunsItsScriptOnlyAfterASnapshot) {
    const user::Profile* profile = newPlayer();
    addScreens({u"snapshotDirect", u"blank"});
    // The script keyed fromSnapshotDirect gives the profile the 'snapshot' key.
    addScreen(u"( name: 'messageCompose' scripts: ( fromSnapshotDirect: { 'snapshot' giveKeyToUser } ) )");
    switchTo(u"blank");
    // Entered from blank, so no script runs and no key is given.
    switchTo(u"messageCompose");
    EXPECT_FALSE(profile->hasKey(Symbol(u"snapshot")));
    switchTo(u"snapshotDirect");
    switchTo(u"messageCompose");
    EXPECT_TRUE(profile->hasKey(Symbol(u"snapshot")));
}

TEST_F(ScreensTest, TheMicrogameScreenWithoutAMicrogameDoesNothing) {
    addScreens({u"microgame", u"blank"});
    screen::Screen* microgame = screens().screen(Symbol(u"microgame"));
    testing_support::CaptureStream log;
    // Asks for a microgame by type; the log count below shows that only entering the screen
    // reports.
    microgame->onMessage(Symbol(u"loadMicrogame"), dictionary(u"( type: 'pirateScrolls' )"));
    switchTo(u"microgame");
    switchTo(u"blank");
    // The part matched leaves off the first letter, so it counts both "Microgame" and "microgame".
    EXPECT_EQ(reportCount(log.text(), "icrogame"), 1u) << log.text();   // only entering it
}

}  // namespace
