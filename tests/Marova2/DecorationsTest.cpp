// The pages' decorations on the game's data, drawn as the player sees them:
// the title pages' backdrop with its drifting clouds and rippling sea, the
// instructions spoken from balloons, and the home island's sand dollars.
// Every picture they name is there (the fixture fails on any miss).

#include <gtest/gtest.h>

#include "Marova2/GameFixture.h"
#include "gui/game/SkyStrip.h"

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

}  // namespace
