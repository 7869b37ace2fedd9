// The game's screen factories: the screen file makes its screens through them.

#include <gtest/gtest.h>

#include "framework/FrameworkTesting.h"
#include "game/BlankScreen.h"
#include "game/GameScreens.h"
#include "screen/ScreenManager.h"
#include "support/TestSupport.h"

namespace {

class GameScreensTest : public framework_testing::FrameworkFixture {
protected:
    void TearDown() override {
        screen::ScreenManager::destroyInstance();
        FrameworkFixture::TearDown();
    }
};

TEST_F(GameScreensTest, TheScreenFileMakesTheBlankScreenFromItsDefinition) {
    game::registerScreenFactories();
    testing_support::TempDir dir;
    ASSERT_TRUE(testing_support::writeFile(dir.file("screens.!"),
                                           "( name: 'blank' openPages: [ 'main' ] allowPages: [ 'fader' ] )\n"));
    screen::ScreenManager* screens = screen::ScreenManager::instance();
    {
        testing_support::CaptureStream quiet;   // the script's loading line
        screens->loadScreens(string::fromUtf8(dir.file("screens.!")));
    }
    screen::Screen* blank = screens->screen(Symbol(u"blank"));
    ASSERT_NE(blank, nullptr);
    EXPECT_NE(dynamic_cast<screen::BlankScreen*>(blank), nullptr);
    EXPECT_TRUE(blank->openPages().containsKey(Symbol(u"main")));
    EXPECT_TRUE(blank->allowedPages().containsKey(Symbol(u"fader")));

    screens->switchTo(Symbol(u"blank"));
    EXPECT_EQ(screens->currentName(), Symbol(u"blank"));
}

}  // namespace
