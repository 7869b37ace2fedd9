// The level-complete display: its sequence driven by time, the dialog's
// animations and the actions, the payment, the splash, the balloon's tail;
// its parts drawn on the data folder's dialog; and its statistics: the rows,
// the counting and the bonus coins.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animation/Skeleton.h"
#include "animation/SkeletonAssets.h"
#include "animation/SkeletonManager.h"
#include "framework/GameEngine.h"
#include "framework/PageServices.h"
#include "gui/Button.h"
#include "gui/PageManager.h"
#include "gui/PageManagerServices.h"
#include "gui/game/GameWidgetTesting.h"
#include "gui/game/LevelComplete.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "user/Profile.h"
#include "minigame/GameData.h"
#include "minigame/MinigameTesting.h"
#include "scene/ComponentServices.h"
#include "sceneItems/Character2D.h"
#include "support/TestSupport.h"

namespace level_complete_testing {

using gui_testing::dictionary;
using gui_testing::takeNotes;

// Every skeleton lasts one second; the ones drawn are noted by name.
class OneSecondSkeletons : public game::SkeletonServices {
public:
    // Hands out a heap string holding the name, cast to a skeleton pointer, so nothing real is
    // ever loaded. One string is made per name, so asking twice for the same name gives the same
    // pointer. Only this class's methods may look through that pointer; `render` casts it back to
    // read the name.
    animation::Skeleton* skeleton(Database*, Symbol name) override {
        auto found = m_names.find(name.toString().toUtf8());
        if (found == m_names.end())
            found = m_names.emplace(name.toString().toUtf8(), std::make_unique<std::string>(name.toString().toUtf8())).first;
        return reinterpret_cast<animation::Skeleton*>(found->second.get());
    }
    // With every skeleton lasting one second, each animated step of the display ends after one
    // second of updates, which is what the step timings in the tests count on.
    float duration(animation::Skeleton&) override { return 1.0f; }
    // Accepts any node, so whatever the display hangs on a skeleton's nodes is taken without a
    // real node behind it.
    bool setNodeOverride(animation::Skeleton&, Symbol, video::Renderable*) override { return true; }
    // Records each draw in order: the name from the string behind the pointer, and where the world
    // matrix puts the origin, which tests compare to measure spacings between drawn skeletons.
    void render(animation::Skeleton& skeleton, float, video::Canvas& canvas) override {
        drawn.push_back(*reinterpret_cast<std::string*>(&skeleton));
        drawnAt.push_back(canvas.topMatrix(video::Canvas::WORLD).transformPoint(math::Vector3D(0.0f, 0.0f, 0.0f)));
    }
    std::vector<std::string> drawn;
    // Where each was drawn: the origin of its frame.
    std::vector<math::Vector3D> drawnAt;

private:
    // Owns the strings whose addresses are handed out as skeletons; they live as long as this
    // services object does.
    std::map<std::string, std::unique_ptr<std::string>> m_names;
};

// Script text that the setup defines as the procedure `defineCharacter2Ds`. Only the parrot names
// skeletons of its own, its `celebrate` and `speak` ones; the dialog names one skeleton per part
// of the sequence, such as `dialogEnter`, which the tests later find by name.
const char16_t* const LEVEL_COMPLETE_CHARACTERS =
    u"( levelComplete: [ ( name: 'parrot' skeletons: ( celebrate: 'parrotCelebrate' speak: 'parrotSpeak' ) ) "
    u"( name: 'chameleon' ) ( name: 'seaTurtle' ) ( name: 'walrus' ) ] "
    u"levelCompleteDialog: [ ( name: 'dialog' skeletons: ( enter: 'dialogEnter' statsEnter: 'dialogStatsEnter' "
    u"statsExit: 'dialogStatsExit' textEnter: 'dialogTextEnter' textDisplay: 'dialogTextDisplay' exit: 'dialogExit' ) ) ] )";

class LevelCompleteTest : public game_widget_testing::GameWidgetFixture {
protected:
    // Order matters here: the fake skeletons, page services and character definitions go in before
    // the engine, the page and the display are built. The profile, the engine's level and the
    // page's widgets are then what every test reads and changes.
    void SetUp() override {
        GameWidgetFixture::SetUp();
        addFont(u"fontBigNoSnap");
        // Ownership moves into the install call, so the raw pointer is kept for the tests to read
        // what was drawn; it stays valid only while these services stay installed.
        auto services = std::make_unique<OneSecondSkeletons>();
        skeletons = services.get();
        game::installSkeletonServices(std::move(services));
        GUI::installPageServices();
        // Defines the procedure first; the next line then runs it to build the character
        // definitions.
        ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(LEVEL_COMPLETE_CHARACTERS),
                                                                 Symbol(u"defineCharacter2Ds")));
        video::Character2D::defineCharacter2Ds(app->scriptManager());
        // Each of these procedures only notes its own name, so `takeNotes` shows which ones the
        // display called and in what order.
        for (const char16_t* procedure : {u"openGameMapNextLevel", u"playLevelCompleteJingle",
                                          u"levelCompleteSandDollarBonus"})
            ASSERT_TRUE(app->scriptManager().defineProcedureFromText(
                String(u"'") + String(procedure) + String(u"' note"), Symbol(procedure)));
        ASSERT_TRUE(user::UserManager::instance().addProfile(String(u"Ann")));
        {
            // The capture lives only for this block, silencing what loading the profile prints.
            testing_support::CaptureStream quiet;
            ASSERT_TRUE(user::UserManager::instance().loadProfile(String(u"Ann")));
        }
        // The starting amount the payment tests count from: score 20 plus bonus 5 takes it to 125.
        profile()->setSandDollars(100);

        // Set before the engine is built, which reads it; TearDown clears it again.
        minigame_testing::TestEngine::characters() = {Symbol(u"parrot")};
        engine = new minigame_testing::TestEngine(Symbol(u"pirates"));
        engine->defineLevelCompleteCharacters();
        engine->giveLevel();
        // The engine is deleted through `deleteCurrentGameEngine` in TearDown, not through this
        // pointer.
        framework::setCurrentGameEngine(engine);

        page = addPage(u"levelComplete");
        interfaceWidget = new GUI::Widget();
        interfaceWidget->read(dictionary(u"( name: 'interface' )"));
        page->addChild(interfaceWidget);
        // One button per action name the tests check; the display finds them on the page by these
        // names.
        for (const char16_t* name : {u"continue", u"chooseAnotherGame", u"shop", u"ok"}) {
            auto* button = new GUI::Button();
            button->read(dictionary((u"( name: '" + std::u16string(name) + u"' )").c_str()));
            page->addChild(button);
        }
        display = new GUI::LevelComplete();
        // Two statistics rows, so every test in this fixture starts with an earnings row and a
        // total row.
        display->read(dictionary(u"( name: 'complete' stats: [ ( stat: 'sandDollarsEarned' label: \"Earned\" ) "
                                 u"( stat: 'sandDollarsCurrent' label: \"Total\" ) ] )"));
        page->addChild(display);
        display->registerWithPage();
        page->open();
        // Added but not opened here; the sequence opens it on reaching step 3 unless the profile's
        // flag says otherwise.
        addPage(u"shopInstructions");
    }
    // Undoes SetUp's global state in turn: the engine, the static character list, pending minigame
    // notes, progression, game data, character definitions and both services, before the base
    // fixture's own cleanup.
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        minigame_testing::TestEngine::characters().clear();
        minigame_testing::takeMinigameNotes();
        metagame::Progression::instance()->clear();
        minigame::clearGameData();
        video::destroyCharacter2DDefinitions();
        framework::installPageServices(nullptr);
        game::installSkeletonServices(nullptr);
        GameWidgetFixture::TearDown();
    }

    static user::Profile* profile() { return user::UserManager::currentProfile(); }
    // Sends the display an action dictionary naming the method, the same way page data would.
    void act(const char16_t* method) {
        display->read(dictionary((u"( action: ( method: '" + std::u16string(method) + u"' ) )").c_str()));
    }
    // Updates of `step` seconds until the step is reached (at most `limit` updates).
    bool runUntil(std::int32_t step, float seconds = 0.05f, int limit = 400) {
        for (int i = 0; i < limit && display->step() != step; ++i) display->update(seconds);
        return display->step() == step;
    }
    // Null when no widget of that name exists or it is not a button.
    GUI::Button* button(const char16_t* name) { return dynamic_cast<GUI::Button*>(page->findWidget(Symbol(name))); }
    static bool shopInstructionsOpen() {
        for (Symbol name : GUI::PageManager::instance()->openPageNames())
            if (name == Symbol(u"shopInstructions")) return true;
        return false;
    }

    OneSecondSkeletons* skeletons = nullptr;
    minigame_testing::TestEngine* engine = nullptr;
    GUI::Page* page = nullptr;
    GUI::Widget* interfaceWidget = nullptr;
    GUI::LevelComplete* display = nullptr;
};

TEST_F(LevelCompleteTest, BeforeTheFirstEnterNothingMovesOrDraws) {
    // Five seconds of updates before any `enter` leave the step, the drawing and the profile's 100
    // unchanged.
    display->update(5.0f);
    EXPECT_EQ(display->step(), GUI::LevelComplete::NOT_ENTERED);
    EXPECT_TRUE(drawnBy(*display).empty());
    EXPECT_TRUE(skeletons->drawn.empty());
    EXPECT_EQ(profile()->sandDollars(), 100u);
}

TEST_F(LevelCompleteTest, TheSequenceRunsByTimeAnimationsAndActions) {
    // Pays 20 + 5 on top of the 100, hence 125 right at `enter`, before any counting.
    engine->setScore(20);
    engine->level()->setBonusSandDollars(5);
    act(u"enter");
    EXPECT_EQ(display->step(), 0);
    EXPECT_EQ(profile()->sandDollars(), 125u);
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"playLevelCompleteJingle"});
    // Step 0 draws the scrim but no dialog and no button.
    skeletons->drawn.clear();
    drawnBy(*display);
    EXPECT_EQ(skeletons->drawn, std::vector<std::string>{"levelCompleteScrimEnter"});
    EXPECT_FALSE(button(u"continue")->isVisible());

    // Step 0 still holds after 3.0 s and ends with 0.01 s more.
    display->update(3.0f);
    EXPECT_EQ(display->step(), 0);
    display->update(0.01f);
    EXPECT_EQ(display->step(), 1);
    EXPECT_EQ(display->dialog().skeletonName(), Symbol(u"dialogEnter"));
    ASSERT_TRUE(runUntil(2));
    EXPECT_TRUE(button(u"continue")->isVisible());
    // At step 3 the total shown has counted up to what the profile holds.
    ASSERT_TRUE(runUntil(3));
    EXPECT_TRUE(shopInstructionsOpen());
    EXPECT_EQ(display->stats().shownSandDollars(), 125u);
    // Waits for an action.
    display->update(10.0f);
    EXPECT_EQ(display->step(), 3);
    // Drains the notes left by the coins so that the next check sees only what `ok` causes.
    takeNotes();   // the coins' arrivals

    // From the waiting step 3, `ok` goes straight to step 7 and opens the map.
    act(u"ok");
    EXPECT_EQ(display->step(), 7);
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"openGameMapNextLevel"});
    // "enter" restarts and pays once more.
    act(u"enter");
    EXPECT_EQ(display->step(), 0);
    EXPECT_EQ(profile()->sandDollars(), 150u);
}

TEST_F(LevelCompleteTest, ContinueWithTheCharactersLineShowsItThenOk) {
    {
        testing_support::CaptureStream quiet;
        // A task whose level gives the parrot a line, and a flag on the profile; with the flag
        // set, reaching step 3 leaves the shop instructions closed.
        metagame::Progression::instance()->read(dictionary(
            u"( tasks: [ ( name: 'a' infinite: 'true' levels: [ ( text: ( parrot: \"Well done\" ) ) ] ) ] )"));
        metagame::Progression::instance()->startTask(Symbol(u"a"));
    }
    profile()->setFlag(Symbol(u"taskIconUnlocked"));
    act(u"enter");
    ASSERT_TRUE(runUntil(3));
    EXPECT_FALSE(shopInstructionsOpen());
    // With a line to say, `continue` moves to step 4; by step 5 the continue button is hidden and
    // by step 6 the ok button shows while the parrot plays its speaking skeleton.
    act(u"continue");
    EXPECT_EQ(display->step(), 4);
    ASSERT_TRUE(runUntil(5));
    EXPECT_FALSE(button(u"continue")->isVisible());
    ASSERT_TRUE(runUntil(6));
    EXPECT_TRUE(button(u"ok")->isVisible());
    EXPECT_EQ(display->character()->skeletonName(), Symbol(u"parrotSpeak"));
    takeNotes();
    act(u"ok");
    EXPECT_EQ(display->step(), 7);
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"openGameMapNextLevel"});
    // Closing with `ok` also advances the task's completion index from 0 to 1.
    EXPECT_EQ(metagame::Progression::instance()->currentTask()->levelCompletionIndex(), 1u);
}

TEST_F(LevelCompleteTest, ContinueWithoutALineEndsAtOnce) {
    act(u"enter");
    ASSERT_TRUE(runUntil(3));
    takeNotes();
    // With no line for the character, `continue` jumps from 3 to 7 as `ok` would.
    act(u"continue");
    EXPECT_EQ(display->step(), 7);
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"openGameMapNextLevel"});
}

// The amount before the payment is what the total counts from, also when the
// payment was capped.
TEST_F(LevelCompleteTest, APaymentPastTheLimitLeavesTheLimitAndCountsFromTheOldAmount) {
    // 999990 + 20 + 30 would be 1000040; the profile holds 999999 instead, while the base the
    // total counts from stays 999990.
    profile()->setSandDollars(999990);
    engine->setScore(20);
    engine->level()->setBonusSandDollars(30);
    act(u"enter");
    EXPECT_EQ(profile()->sandDollars(), 999999u);
    ASSERT_TRUE(runUntil(2));
    EXPECT_EQ(display->stats().baseSandDollars(), 999990u);
    // A limit of 2000 updates gives up to 100 seconds for the long count.
    ASSERT_TRUE(runUntil(3, 0.05f, 2000));
    EXPECT_EQ(display->stats().shownSandDollars(), 999999u);
    EXPECT_EQ(display->stats().shownBonus(), 30u);
}

// A level that goes on earning after the display paid it (its grid still
// matching under the page): the page counts what was paid, no more and no
// less, and the total ends at what the player has.
TEST_F(LevelCompleteTest, ThePageCountsWhatWasPaidNotWhatTheEngineEarnsAfter) {
    engine->setScore(20);
    engine->level()->setBonusSandDollars(30);
    act(u"enter");
    EXPECT_EQ(profile()->sandDollars(), 150u);
    // Raising score and bonus after the payment must not change what the page counts: the earnings
    // shown stay 20 + 30 = 50 and the total stays 150.
    engine->setScore(45);
    engine->level()->setBonusSandDollars(70);
    ASSERT_TRUE(runUntil(3, 0.05f, 2000));
    EXPECT_EQ(display->stats().shownEarned(), 50u);
    EXPECT_EQ(display->stats().shownBonus(), 30u);
    EXPECT_EQ(display->stats().shownSandDollars(), 150u);
    EXPECT_EQ(profile()->sandDollars(), 150u);
}

TEST_F(LevelCompleteTest, SplashGrowsAndFadesAfterTwoSeconds) {
    const struct {
        float time, scale, alpha;
    } cases[] = {{0.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 1.0f}, {2.4f, 1.0f + 2.5f * (1.0f - std::cos(0.25f * M_PI)), 0.5f},
                 {2.8f, 3.5f, 0.0f}, {9.0f, 3.5f, 0.0f}};
    for (const auto& c : cases) {
        float scale = 0.0f;
        float alpha = 0.0f;
        GUI::LevelComplete::splashScaleAndAlpha(c.time, scale, alpha);
        EXPECT_NEAR(scale, c.scale, 1e-4f) << c.time;
        EXPECT_NEAR(alpha, c.alpha, 1e-4f) << c.time;
    }
}

TEST_F(LevelCompleteTest, TheCharacterPlacesTheTailAndTheInterface) {
    const struct {
        const char16_t* character;
        std::int32_t side;
        float position;
        float offset;
    } cases[] = {{u"chameleon", 0, 0.0f, 0.0f},
                 {u"parrot", 2, 0.15f, 0.0f},
                 {u"seaTurtle", 2, 0.0f, 35.0f},
                 {u"walrus", 2, 0.0f, 70.0f}};
    for (const auto& c : cases) {
        engine->level()->nameCharacter(Symbol(c.character));
        // Each case enters again, so tail and interface are placed anew for each named character.
        act(u"enter");
        // Expected values per character: the tail's side and position, and the interface widget's
        // x offset of 0, 35 or 70.
        EXPECT_EQ(display->balloon().m_tailSide, c.side) << String(c.character).toUtf8();
        EXPECT_FLOAT_EQ(display->balloon().m_tailPosition, c.position);
        EXPECT_FLOAT_EQ(interfaceWidget->position().x, c.offset);
    }
}

TEST_F(LevelCompleteTest, TheSubtitleIsAOneLevelStagesLabelOrTheScriptsText) {
    // Lagoon holds level 0 alone; Reef holds levels 1 and 2, so level 2 lies in a stage of two
    // levels.
    minigame::GameData::define(dictionary(
        u"( name: 'pirates' paths: [ ( name: 'easy' stages: [ ( label: \"Lagoon\" levels: [ ( ) ] ) "
        u"( label: \"Reef\" levels: [ ( ) ( ) ] ) ] ) ] )"));
    // Stands in for the title builder: it notes "built", drops two values and leaves "Reef two" as
    // the subtitle.
    ASSERT_TRUE(app->scriptManager().defineProcedureFromText(
        String(u"'built' note pop pop \"Reef two\""), Symbol(u"buildLevelTitleAndSubtitle")));
    profile()->setGamePath(Symbol(u"pirates"), Symbol(u"easy"));
    profile()->setGameLevel(Symbol(u"pirates"), 0);
    // Level 0 is its stage's only level, so the stage label is used and the script is not called.
    act(u"enter");
    EXPECT_EQ(display->title().m_subtitleText.toUtf8(), "Lagoon");
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"playLevelCompleteJingle"});

    profile()->setGameLevel(Symbol(u"pirates"), 2);
    // Level 2 shares its stage, so the script runs and its text becomes the subtitle.
    act(u"enter");
    EXPECT_EQ(display->title().m_subtitleText.toUtf8(), "Reef two");
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"built", "playLevelCompleteJingle"}));
}

// ---- on the data folder's dialog ------------------------------------------------------------------

// The display on the data folder's own scrim and dialog skeletons and their
// definition (data/config), drawn through the real skeletons: the parts it
// hangs on the dialog's nodes must show on its panel.
class LevelCompleteOnTheDataTest : public LevelCompleteTest {
protected:
    // Runs the base setup, then swaps in real skeletons, the data folder's skeleton files and its
    // scripts, so the display draws as it would in the game.
    void SetUp() override {
        LevelCompleteTest::SetUp();
        // Real skeleton services are installed next, so the fake's pointer is cleared and no test
        // here reads its records.
        skeletons = nullptr;
        animation::installSkeletonServices();
        addTexture(u"animalPartBox");
        addTexture(u"characterPicture");
        // Copies each of the seven skeleton files from the source data folder into the test's data
        // folder under the same path.
        for (const char* action : {"ScrimEnter", "DialogEnter", "DialogStatsEnter", "DialogStatsExit",
                                   "DialogTextEnter", "DialogTextDisplay", "DialogExit"}) {
            const std::string file = std::string("config/skeletons/levelComplete") + action + ".bin";
            writeDataFile(file, testing_support::readFile(testing_support::sourcePath("data/" + file)));
        }
        // Silences output for the rest of SetUp, including the script library's loading.
        testing_support::CaptureStream quiet;
        ASSERT_TRUE(app->scriptManager().loadScriptLibrary(
            string::fromUtf8(testing_support::sourcePath("data/config/scripts.!"))));
        video::Character2D::defineCharacter2Ds(app->scriptManager());
        // The level names one of the data's characters, drawn as one picture.
        engine->level()->read(dictionary(u"( levelCompleteCharacter: 'chameleon' )"));
        // Gives the chameleon's celebrate skeleton a single 40×40 billboard, so the character
        // shows up as exactly one `characterPicture` piece.
        database->skeletonManager()->skeleton(Symbol(u"chameleonCelebrate"))->read(
            database, dictionary(u"( root: ( name: 'root' billboardChannel: ( billboard: "
                                 u"( texture: 'characterPicture' size: [ 40 40 ] ) ) ) )"));
        display->read(dictionary(u"( title: \"Done\" )"));
    }
};

TEST_F(LevelCompleteOnTheDataTest, TheTitleTheCharacterAndTheStatisticsShowOnThePanel) {
    engine->setScore(20);
    act(u"enter");
    ASSERT_TRUE(runUntil(3));
    const std::vector<game_widget_testing::Piece>& drawn = drawnBy(*display);

    // The panel: the dialog's widest picture short of the scrim over the window.
    int panel = -1;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].texture == "animalPartBox" && drawn[i].extent().m_w < 700.0f &&
            (panel < 0 || drawn[i].extent().m_w > drawn[static_cast<std::size_t>(panel)].extent().m_w))
            panel = static_cast<int>(i);
    ASSERT_GE(panel, 0);
    const math::Rectangle area = drawn[static_cast<std::size_t>(panel)].extent();
    EXPECT_GT(area.m_w, 400.0f);
    // A piece counts as on the panel only when its centre lies strictly inside the panel's
    // rectangle.
    const auto onThePanel = [&](const game_widget_testing::Piece& piece) {
        const math::Vector2D c = piece.center();
        return c.x > area.m_x && c.x < area.m_x + area.m_w && c.y > area.m_y && c.y < area.m_y + area.m_h;
    };

    // After the panel, on it: the title's letters above the rows' labels, and the character.
    std::string letters;
    float titleBottom = 1e9f, labelsTop = -1e9f;
    unsigned character = 0;
    float characterTop = 1e9f;
    // Only pieces drawn after the panel and centred on it are counted; the first four glyphs are
    // the title "Done", every later one belongs to the labels.
    for (std::size_t i = static_cast<std::size_t>(panel) + 1; i < drawn.size(); ++i) {
        const game_widget_testing::Piece& piece = drawn[i];
        if (!onThePanel(piece)) continue;
        if (piece.texture == "characterPicture") {
            ++character;
            // Keeps the top edge of the last character picture seen; with one picture that is the
            // character's top.
            characterTop = piece.extent().m_y + piece.extent().m_h;
        }
        if (piece.texture != "glyphs") continue;
        letters.push_back(piece.character());
        const bool title = letters.size() <= 4;
        if (title) titleBottom = std::min(titleBottom, piece.extent().m_y);
        else labelsTop = std::max(labelsTop, piece.extent().m_y + piece.extent().m_h);
    }
    EXPECT_EQ(letters.substr(0, 4), "Done") << letters;
    EXPECT_NE(letters.find("Earned"), std::string::npos) << letters;
    EXPECT_NE(letters.find("Total"), std::string::npos) << letters;
    // The title's lowest edge must lie above the highest label's top edge, and the character's top
    // below the title's bottom.
    EXPECT_GT(titleBottom, labelsTop);
    EXPECT_EQ(character, 1u);
    EXPECT_LT(characterTop, titleBottom) << "the character stands clear of the title";
}

// ---- the statistics -------------------------------------------------------------------------------

class LevelCompleteStatsTest : public LevelCompleteTest {
protected:
    // Casts away const so the tests can drive the statistics directly, without the display's
    // sequence.
    GUI::LevelComplete::Stats& stats() { return const_cast<GUI::LevelComplete::Stats&>(display->stats()); }
    void readStats(const char16_t* rows) { stats().read(gui_testing::runScriptText(rows)); }
    // Updates until the phase is reached; the number of updates.
    int updatesUntil(std::int32_t phase, float step, int limit = 5000) {
        int n = 0;
        while (stats().phase() != phase && n < limit) {
            stats().update(step);
            ++n;
        }
        return n;
    }
};

TEST_F(LevelCompleteStatsTest, RowsStackDownFromTenByTheirHeights) {
    // Four rows, the last of a kind the display does not know.
    readStats(u"[ ( stat: 'sandDollarsEarned' ) ( stat: 'biggestSchool' ) ( stat: 'sandDollarsCurrent' ) "
              u"( stat: 'whatever' label: \"Odd\" ) ]");
    ASSERT_EQ(stats().rowCount(), 4u);
    // Row centres 51 apart, starting at −6.
    const float centres[] = {-6.0f, -57.0f, -108.0f, -159.0f};
    for (unsigned i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(stats().row(i)->position().y, centres[i]) << i;
    EXPECT_EQ(stats().row(3)->kind(), GUI::LevelComplete::LabeledStat::NONE);
    // A fourth row never shows.
    stats().start(0);
    // After counting to DONE the third row shows but the fourth does not.
    updatesUntil(GUI::LevelComplete::Stats::DONE, 0.05f);
    EXPECT_TRUE(stats().row(2)->isShown());
    EXPECT_FALSE(stats().row(3)->isShown());
}

TEST_F(LevelCompleteStatsTest, EarningsCountAtLeastOnePerFrameAndAtTheirRate) {
    // A score of 3 at 0.001 s frames takes one frame per sand dollar plus one frame to move on, so
    // at least one is counted each frame.
    engine->setScore(3);
    stats().start(0);
    updatesUntil(4, 0.01f);
    EXPECT_EQ(updatesUntil(5, 0.001f), 4);   // three counting frames and the one that moves on

    // A score of 2000 shows 75 after one 0.1 s update, so there the counting rate governs rather
    // than the one-per-frame floor.
    engine->setScore(2000);
    stats().start(0);
    updatesUntil(4, 0.01f);
    stats().update(0.1f);
    EXPECT_EQ(stats().shownEarned(), 75u);
}

TEST_F(LevelCompleteStatsTest, WithoutBonusPhaseNineEndsAtOnceWithoutCoins) {
    // No bonus: base 100 plus score 10 makes the profile's 110, and phase 9 ends after one update
    // without coins.
    engine->setScore(10);
    profile()->setSandDollars(110);
    stats().start(100);
    updatesUntil(9, 0.05f);
    stats().update(0.05f);
    EXPECT_TRUE(stats().isDone());
    EXPECT_EQ(stats().sparks().sparkCount(), 0u);
    EXPECT_EQ(stats().shownSandDollars(), 110u);
}

TEST_F(LevelCompleteStatsTest, AnEmptyListStillCountsAndPaysTheBonus) {
    // With no rows the stats are done before `start`, but `start` still runs the count: base 100
    // plus bonus 40 reaches 140 with coins.
    readStats(u"[ ]");
    EXPECT_TRUE(stats().isDone());
    engine->level()->setBonusSandDollars(40);
    profile()->setSandDollars(140);
    stats().start(100);
    EXPECT_FALSE(stats().isDone());
    updatesUntil(10, 0.05f);
    EXPECT_EQ(stats().shownBonus(), 40u);
    EXPECT_EQ(stats().shownSandDollars(), 140u);
    EXPECT_GT(stats().sparks().sparkCount(), 0u);
}

// The total rises by the earnings and the bonus: the earnings row takes the
// bonus in as its coins are paid, frame by frame, so that the two rows agree.
TEST_F(LevelCompleteStatsTest, TheEarnedRowTakesInTheBonusAsTheTotalDoes) {
    // 100 + 30 + 640 = 770; on every frame the total minus the base of 100 must equal the earnings
    // shown, which end at 30 + 640 = 670.
    engine->setScore(30);
    engine->level()->setBonusSandDollars(640);
    profile()->setSandDollars(770);
    stats().start(100);
    updatesUntil(9, 0.05f);
    EXPECT_EQ(stats().shownEarned(), 30u);
    for (int frame = 0; frame < 2000 && !stats().isDone(); ++frame) {
        stats().update(0.033f);
        ASSERT_EQ(stats().shownSandDollars() - 100u, stats().shownEarned()) << frame;
    }
    ASSERT_TRUE(stats().isDone());
    EXPECT_EQ(stats().shownEarned(), 670u);
    EXPECT_EQ(stats().shownSandDollars(), 770u);
}

TEST_F(LevelCompleteStatsTest, TheTotalStopsAtTheProfilesAmount) {
    // 999800 + 500 would pass 999999; the bonus row still shows 500 but the total stops at the
    // profile's amount.
    engine->level()->setBonusSandDollars(500);
    profile()->setSandDollars(999999);
    stats().start(999800);
    updatesUntil(10, 0.05f);
    EXPECT_EQ(stats().shownBonus(), 500u);
    EXPECT_EQ(stats().shownSandDollars(), 999999u);
}

TEST_F(LevelCompleteStatsTest, ValuesAreShownByKind) {
    minigame::LevelResults& results = engine->level()->results();
    results.hits = 3;
    results.shots = 4;
    results.biggestSchool = 12;
    results.bestWord = String(u"lagoon");
    engine->level()->setBonusSandDollars(1500);
    readStats(u"[ ( stat: 'sandDollarsEarned' ) ( stat: 'sandDollarsCurrent' ) ( stat: 'firingAccuracy' ) "
              u"( stat: 'biggestSchool' ) ( stat: 'bestWord' ) ( stat: 'laneBonus' ) ( stat: 'nothing' ) ]");
    stats().start(0);
    // Expected texts: nothing earned shows empty, the total counted from a start of 0 shows "0", 3
    // of 4 shots give "75%", and the bonus is signed with thousands separated.
    const char* expected[] = {"", "0", "75%", "12", "lagoon", "+1,500", ""};
    for (unsigned i = 0; i < stats().rowCount(); ++i) EXPECT_EQ(stats().row(i)->valueText().toUtf8(), expected[i]) << i;
    // With no shots the accuracy reads "0%"; the value is read again from the level's results.
    results.shots = 0;
    EXPECT_EQ(stats().row(2)->valueText().toUtf8(), "0%");
}

TEST_F(LevelCompleteStatsTest, TheEarnedRowWithNothingShowsItsLabelButNoDigits) {
    readStats(u"[ ( stat: 'sandDollarsEarned' label: \"Got\" ) ]");
    stats().start(0);
    // The first update starts the row, the second grows it in fully before it is drawn.
    stats().update(0.01f);
    stats().update(1.0f);   // grown in
    drawing.clear();
    stats().render(drawing);
    std::string glyphs;
    for (const game_widget_testing::Piece& piece : drawing.all())
        if (piece.texture == "glyphs") glyphs.push_back(piece.character());
    // Zero earnings draw the label's glyphs and no digits.
    EXPECT_EQ(glyphs, "Got");
}

TEST_F(LevelCompleteStatsTest, ARatingOfTwoAndAHalfIsTwoFullStarsAndAHalfOne32Apart) {
    // Both star pictures are 28 wide, so half a star is 14 wide.
    addPicture(u"starFull", 28.0f, 28.0f);
    addPicture(u"starEmpty", 28.0f, 28.0f);
    engine->level()->results().parlourRating = 2.5f;
    readStats(u"[ ( stat: 'parlourRating' label: \"Rating\" ) ]");
    stats().start(0);
    stats().update(0.01f);
    stats().update(1.0f);   // grown in
    drawing.clear();
    skeletons->drawn.clear();
    skeletons->drawnAt.clear();
    stats().render(drawing);

    // Two full stars, each after its shadow 4 pixels down right.
    std::vector<math::Vector3D> full;
    // Each full star is drawn twice, its shadow and then the star; the star lies 4 to the left of
    // its shadow and the two stars lie 32 apart at the same height.
    for (std::size_t i = 0; i < skeletons->drawn.size(); ++i)
        if (skeletons->drawn[i] == "starAppearFull") full.push_back(skeletons->drawnAt[i]);
    ASSERT_EQ(full.size(), 4u);
    EXPECT_NEAR(full[1].x - full[0].x, -4.0f, 1e-3f);
    EXPECT_NEAR(full[3].x - full[1].x, 32.0f, 1e-3f);
    EXPECT_NEAR(full[3].y, full[1].y, 1e-3f);

    // The third, half filled: its filled and empty halves are 14 wide each,
    // the filled one ending where the star's centre is, 32 on from the second.
    std::vector<math::Rectangle> filled, empty;
    // The second piece of each star texture forms the third star: the filled half ends and the
    // empty half begins at 32 past the second star's origin.
    for (const game_widget_testing::Piece& piece : drawing.all()) {
        if (piece.texture == "starFull") filled.push_back(piece.extent());
        if (piece.texture == "starEmpty") empty.push_back(piece.extent());
    }
    ASSERT_EQ(filled.size(), 2u);
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_NEAR(filled[1].m_w, 14.0f, 1e-3f);
    EXPECT_NEAR(empty[1].m_w, 14.0f, 1e-3f);
    EXPECT_NEAR(filled[1].m_x + filled[1].m_w, full[3].x + 32.0f, 1e-3f);
    EXPECT_NEAR(empty[1].m_x, full[3].x + 32.0f, 1e-3f);
}

}  // namespace level_complete_testing
