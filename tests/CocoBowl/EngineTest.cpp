// The bowling engine: its options, the coconut kinds its scripts define, the
// level it makes for a level entry and the hints of a player's first game,
// the page and hint when play begins, the cursor, and the score sheet's
// builtin and widget.

#include <gtest/gtest.h>

#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/ScoreboardWidget.h"
#include "CocoBowlTesting.h"
#include "bang/Array.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/WidgetTable.h"
#include "minigame/Tutorial.h"
#include "Marova2/Marova2Testing.h"
#include "user/Profile.h"

namespace cocoBowl_testing {

class EngineTest : public CocoBowlFixture {};

// Two coconut kinds remain after loading, and where two definitions share a name, the values
// checked here are the later one's.
TEST_F(EngineTest, StartsWithItsCoconutsTheLaterOfOneNameWinning) {
    ASSERT_EQ(engine->coconutDefinitionCount(), 2u);
    const cocoBowl::CoconutDefinition* heavy = engine->coconutDefinition(Symbol(u"heavy"));
    ASSERT_NE(heavy, nullptr);
    EXPECT_FLOAT_EQ(heavy->m_radius, 16.0f);
    EXPECT_FLOAT_EQ(heavy->m_mass, 6.0f);
    EXPECT_FLOAT_EQ(heavy->m_angleNormalizationFactor, 2.0f);
    const cocoBowl::CoconutDefinition* plain = engine->coconutDefinition(Symbol(u"default"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->m_maxSpeed, 40.0f);
    EXPECT_EQ(plain->m_skin, Symbol(u"coconutSkin"));
    // An unknown name gives null rather than a fallback kind.
    EXPECT_EQ(engine->coconutDefinition(Symbol(u"none")), nullptr);
}

TEST_F(EngineTest, MakesALevelOfTheNormalModeOnly) {
    cocoBowl::Level& first = makeLevel();
    EXPECT_EQ(engine->currentLevel(), &first);
    EXPECT_TRUE(engine->showsCursor());
    // Only the normal mode makes a level: asking for the challenge mode clears both the level and
    // the current level, and the cursor stays shown.
    engine->createLevel(Symbol(u"challenge"));
    EXPECT_EQ(engine->level(), nullptr);
    EXPECT_EQ(engine->currentLevel(), nullptr);
    EXPECT_TRUE(engine->showsCursor());
}

}  // namespace cocoBowl_testing

namespace cocoBowl_testing {

namespace {

// The hints' displays as they are shown and hidden.
class RecordedDisplays : public cocoBowl::HintDisplays {
public:
    // Each display is recorded as its name, then the position, then the focus, each cut to whole
    // numbers. So "windUp 400,50 400,300" is a position of 400,50 and a focus of 400,300.
    void showTutorialDisplay(Symbol name, const math::Vector2D& focus, const math::Vector2D& position) override {
        shown.push_back(name.toNonNullString().toUtf8() + " " + std::to_string(int(position.x)) + "," +
                        std::to_string(int(position.y)) + " " + std::to_string(int(focus.x)) + "," +
                        std::to_string(int(focus.y)));
    }
    void hideTutorialDisplay() override { shown.push_back("hide"); }
    std::vector<std::string> shown;
};

}  // namespace

TEST(ThrowHintsTest, WindUpLaunchAndSpinShowOnlyWhenEnabledAndAtTheirMoments) {
    RecordedDisplays displays;
    cocoBowl::ThrowHints hints(displays);
    // Before enable(), the show, count and hide calls record nothing.
    hints.showWindUp();
    hints.countWindup();
    hints.hide();
    EXPECT_TRUE(displays.shown.empty()) << "disabled";

    hints.enable();
    hints.showWindUp();
    // The first counted wind-up brings the launch hint in place of the wind-up one.
    hints.countWindup();
    hints.hide();
    // The loop counts wind-ups two to seven. showSpin records nothing through them, and only the
    // call after the seventh shows the spin hint.
    for (int windup = 2; windup <= 7; ++windup) {
        hints.showSpin();
        hints.countWindup();
    }
    hints.showSpin();
    EXPECT_EQ(displays.shown, (std::vector<std::string>{"windUp 400,50 400,300", "launch 400,500 400,500", "hide",
                                                         "spin 400,250 400,250"}));
}

TEST_F(EngineTest, ThePlayersFirstLevelHasTheHintsAndNoLaterOneAlsoInANewEngine) {
    // The game's help flag starts cleared, and making the first level both enables the hints and
    // sets it.
    EXPECT_FALSE(player->isHelpDisplayed(Symbol(u"cocoBowl")));
    makeLevel();
    EXPECT_TRUE(level().hints().isEnabled());
    EXPECT_TRUE(player->isHelpDisplayed(Symbol(u"cocoBowl")));
    makeLevel();
    // With the flag set, later levels start with the hints off.
    EXPECT_FALSE(level().hints().isEnabled());
    {
        testing_support::CaptureStream quiet;
        // beginGame makes a new engine, so the pointer is fetched again, and the player's flag
        // carries over to it.
        app->beginGame(Symbol(u"cocoBowl"));
    }
    engine = cocoBowl::currentEngine();
    ASSERT_NE(engine, nullptr);
    makeLevel();
    EXPECT_FALSE(level().hints().isEnabled());
    // The throw counts its wind-ups in the hints.
    player->setHelpDisplayed(Symbol(u"cocoBowl"), false);
    makeLevel();
    throwCoconut();
    EXPECT_EQ(level().hints().windups(), 1);
}

// The hints through the engine's tutorial, the throw's events through the
// engine as the game gives them.
TEST_F(EngineTest, AFirstGamesHintsShowInTheEnginesTutorial) {
    testing_support::CaptureStream errors;
    // begin() makes a level for the player's first game, so its hints are on and the tutorial
    // starts on the wind-up hint.
    engine->begin();
    ASSERT_NE(engine->level(), nullptr);
    ASSERT_TRUE(level().hints().isEnabled());
    const minigame::Tutorial* tutorial = engine->tutorial();
    ASSERT_NE(tutorial, nullptr);
    const auto shown = [tutorial] {
        return tutorial->current() ? tutorial->current()->name().toNonNullString().toUtf8() : std::string();
    };
    EXPECT_EQ(shown(), "windUp");

    // The press lands at x = 400 and at the screen height of the lane point at z = 20.
    math::Vector2D at(400.0f, screenOf(math::Vector3D(0.0f, 0.0f, 20.0f)).y);
    engine->handleEvent(motion(at, math::Vector2D(0.0f, 0.0f)));
    EXPECT_TRUE(engine->handleEvent(press(at))) << "the hint leaves the press to the level";
    EXPECT_EQ(level().throwState(), cocoBowl::Level::WINDUP);
    EXPECT_EQ(shown(), "launch");
    // Six moves of 10 pixels up the screen make the backswing. The forward moves of 20 pixels then
    // run until the level releases, with 100 steps as a bound.
    for (int back = 0; back < 6; ++back) {
        at.y -= 10.0f;
        engine->handleEvent(motion(at, math::Vector2D(0.0f, -10.0f)));
    }
    for (int step = 0; step < 100 && level().throwState() == cocoBowl::Level::WINDUP; ++step) {
        at.y += 20.0f;
        engine->handleEvent(motion(at, math::Vector2D(0.0f, 20.0f)));
    }
    EXPECT_EQ(level().throwState(), cocoBowl::Level::RELEASED);
    // After the release no hint is current, and no hint name was missing from the tutorial.
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(errors.text().find("the tutorial has no"), std::string::npos) << errors.text();
}

TEST_F(EngineTest, PlayOpensTheInstructionsUnlessTheOptionsSayNo) {
    // Each pass sets the option, begins, and checks the instruction page after one page-manager
    // update lets it open.
    for (const bool show : {true, false}) {
        cocoBowl::engineOptions().showInstructions = show;
        {
            testing_support::CaptureStream quiet;
            engine->begin();
        }
        ASSERT_NE(engine->level(), nullptr);
        EXPECT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY);
        GUI::PageManager::instance()->update(0.033f);
        EXPECT_EQ(marova2_testing::isPageOpen(u"instructionBox"), show) << show;
        EXPECT_EQ(countNotes("showGameInterface"), 1u);
        // Ending, closing any instruction page and clearing the notes keeps the next pass from
        // seeing this pass's page or its showGameInterface note.
        engine->end();
        if (GUI::Page* page = GUI::PageManager::instance()->page(Symbol(u"instructionBox"))) page->close();
        GUI::PageManager::instance()->update(1.0f);
        scriptNotes().clear();
    }
}

TEST_F(EngineTest, AnEndedLevelIsGoneAndAShutDownForgetsTheCoconuts) {
    {
        testing_support::CaptureStream quiet;
        engine->begin();
    }
    ASSERT_NE(engine->level(), nullptr);
    engine->end();
    EXPECT_EQ(engine->level(), nullptr);
    EXPECT_EQ(engine->currentLevel(), nullptr);
    // An update with no level still runs.
    engine->update(0.033f);
    engine->engineShutdown();
    // Shutting down drops every coconut definition.
    EXPECT_EQ(engine->coconutDefinitionCount(), 0u);
}

TEST_F(EngineTest, TheOptionsAreReadInTheirTypesWrittenInFullAndOutliveTheEngine) {
    // topView is given a number and pinHeight a word, neither of the type their options take.
    engine->optionsFromDictionary(dictionary(
        u"( debug3D: 'true' topView: 3 velocityScale: 0.5 mouseSamples: 7 slideFalling: 0.8 pinHeight: 'tall' )"));
    const cocoBowl::EngineOptions& options = cocoBowl::engineOptions();
    EXPECT_TRUE(options.debug3D);
    EXPECT_FALSE(options.topView) << "a flag of another type is ignored";
    EXPECT_FLOAT_EQ(options.velocityScale, 0.5f);
    EXPECT_EQ(options.mouseSamples, 7u);
    EXPECT_FLOAT_EQ(options.slide(cocoBowl::EngineOptions::FALLING), 0.8f);
    // The word 'tall' leaves pinHeight at 17.5.
    EXPECT_FLOAT_EQ(options.pinHeight, 17.5f);

    bang::Dictionary written;
    // Writing gives every option, 18 keys, the unset ones too: showInstructions as 'true' and
    // slideStanding as 0.5.
    engine->optionsToDictionary(written);
    EXPECT_EQ(written.lookup(Symbol(u"debug3D"))->symbol(), Symbol(u"true"));
    EXPECT_EQ(written.lookup(Symbol(u"showInstructions"))->symbol(), Symbol(u"true"));
    EXPECT_FLOAT_EQ(written.lookup(Symbol(u"mouseSamples"))->number(), 7.0f);
    EXPECT_FLOAT_EQ(written.lookup(Symbol(u"slideStanding"))->number(), 0.5f);
    EXPECT_EQ(written.keys().size(), 18u);

    {
        testing_support::CaptureStream quiet;
        // Beginning the game reads the fixture's options file again, overwriting velocityScale
        // with 0.075, and points the config path into the data directory.
        app->beginGame(Symbol(u"cocoBowl"));
    }
    EXPECT_FLOAT_EQ(cocoBowl::engineOptions().velocityScale, 0.075f) << "the options file of the fixture";
    EXPECT_EQ(cocoBowl::currentEngine()->configPath(), string::fromUtf8(data.path()) + u"/CocoBowl/config");
}

}  // namespace cocoBowl_testing
