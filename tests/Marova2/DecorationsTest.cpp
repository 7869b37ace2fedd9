// The pages' decorations on the game's data, drawn as the player sees them:
// the title pages' backdrop with its drifting clouds and rippling sea, the
// instructions spoken from balloons, the home island's sand dollars, and the
// day backdrop behind a level. Every picture they name is there (the fixture
// fails on any miss).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "framework/GameEngine.h"
#include "gui/game/SkyStrip.h"
#include "minigame/MinigameTesting.h"

namespace {

class DecorationsTest : public marova2_testing::GameFixture {};

TEST_F(DecorationsTest, TheTitlePagesDrawTheirBackdropAndTheCloudsDrift) {
    for (const char16_t* page : {u"welcome", u"welcomeBack", u"newProfile"}) {
        SCOPED_TRACE(String(page).toUtf8());
        runScript(u"'welcome' pageExit 'welcomeBack' pageExit 'newProfile' pageExit '" + std::u16string(page) + u"' pageEnter");
        auto* clouds = dynamic_cast<GUI::SkyStrip*>(widget(page, u"clouds"));
        ASSERT_NE(clouds, nullptr);
        const float before = clouds->offset();
        play(1.0f);
        draw();
        EXPECT_NE(clouds->offset(), before);
        EXPECT_FALSE(canvas->batches.empty());
    }
}

TEST_F(DecorationsTest, TheInstructionsDrawFromTheirBalloons) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    for (const char16_t* page : {u"playInstructions", u"shopInstructions"}) {
        runScript(u"'" + std::u16string(page) + u"' pageEnter");
        draw();
        EXPECT_TRUE(marova2_testing::isPageOpen(page)) << String(page).toUtf8();
        runScript(u"'" + std::u16string(page) + u"' pageExit");
    }
    draw();   // the sand dollars on the home island's page
    runScript(u"'map' screenSwitch 'worldMapInstructions' pageEnter");
    draw();
    EXPECT_TRUE(marova2_testing::isPageOpen(u"worldMapInstructions"));
}

// A level that names the day backdrop as its background opens it from its
// script; the minigame's end closes it again.
TEST_F(DecorationsTest, ALevelOpensTheDayBackdropAndTheGamesEndClosesIt) {
    auto* engine = new minigame_testing::TestEngine();
    framework::deleteCurrentGameEngine();   // the null engine of the load
    framework::setCurrentGameEngine(engine);
    auto level = std::make_unique<minigame_testing::TestLevel>(*engine, Symbol::empty());
    level->pages().insert(Symbol(u"background"), bang::Token(Symbol(u"backgroundDay")));
    engine->giveLevel(std::move(level));
    EXPECT_NE(runScript(u"listBackgroundPages").toString().toUtf8().find("backgroundDay"), std::string::npos);

    runScript(u"'background' levelPage pageEnter");
    EXPECT_TRUE(marova2_testing::isPageOpen(u"backgroundDay"));
    draw();
    engine->end();
    EXPECT_FALSE(marova2_testing::isPageOpen(u"backgroundDay"));
    // The fixture's engine has no scripts, so the end's "hideGameInterface" is
    // all it misses.
    const std::vector<std::string> problems = logProblems();
    ASSERT_EQ(problems.size(), 1u) << testing_support::joinedProblems(problems);
    EXPECT_NE(problems[0].find("hideGameInterface"), std::string::npos) << problems[0];
    forgetLog();
}

}  // namespace
