// The parlour's tutorial boxes on the game's own data and fonts: every
// display of its scripts lays its text out to the box's width less 40, and
// the text, its 20-pixel lift and, for a display closed by a click, the
// prompt under it fit inside the box's height.

#include <gtest/gtest.h>

#include <string>

#include "IceCreamParlour/source/IceCreamParlour.h"
#include "game/GameEngines.h"
#include "math/Rectangle.h"
#include "minigame/RoadFixture.h"
#include "minigame/Tutorial.h"
#include "support/TestSupport.h"
#include "user/UserManager.h"

namespace {

class ParlourTutorialBoxesTest : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        iceCreamParlour::registerEngine();
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        {
            testing_support::CaptureStream quiet;
            user::UserManager::instance().addProfile(String(u"Ann"));
            user::UserManager::instance().loadProfile(String(u"Ann"));
        }
        testing_support::CaptureStream errors;
        app->beginGame(Symbol(u"iceCreamParlour"));
        initLog = errors.text();
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        game::unregisterGameEngine(Symbol(u"iceCreamParlour"));
        RoadFixture::TearDown();
    }
    std::string initLog;
};

TEST_F(ParlourTutorialBoxesTest, EveryDisplayHoldsItsTextLiftAndPrompt) {
    iceCreamParlour::IceCreamParlour* engine = iceCreamParlour::currentEngine();
    ASSERT_NE(engine, nullptr) << initLog;
    minigame::Tutorial* tutorial = engine->tutorial();
    ASSERT_NE(tutorial, nullptr);
    const std::string scripts =
        testing_support::readFile(testing_support::sourcePath("data/IceCreamParlour/config/scripts.!"));
    unsigned checked = 0;
    for (std::size_t at = scripts.find("( name: '"); at != std::string::npos; at = scripts.find("( name: '", at + 1)) {
        const std::size_t start = at + 9;
        const std::string name = scripts.substr(start, scripts.find('\'', start) - start);
        minigame::TutorialDisplay* display = tutorial->display(Symbol(string::fromUtf8(name).text()));
        if (!display) continue;
        SCOPED_TRACE(name);
        ++checked;
        const math::Rectangle laidOut = display->text().bounds();
        EXPECT_GT(laidOut.m_h, 0.0f);
        EXPECT_LE(laidOut.m_w, display->size().x - 40.0f);
        EXPECT_LE(laidOut.m_h + (display->clickToContinue() ? 60.0f : 20.0f), display->size().y);
    }
    EXPECT_GE(checked, 22u) << "the tutorial's steps and the events' displays";
}

}  // namespace
