// A level's begin passes `preload` down through the backdrop page it names,
// so that a label nested in the page starts its text animation over: the
// stacking level's beach and the river's bank alike.

#include <gtest/gtest.h>

#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerLevel.h"
#include "container/Vector.h"
#include "framework/GameEngine.h"
#include "gui/Label.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "text/TextTesting.h"
#include "video/TextAnimation.h"

namespace {

class LevelBeginTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        addDefaultFont();
        engine = new stoneStacker::StoneStacker();
        framework::setCurrentGameEngine(engine);
        // The backdrop: a label one widget down, spelling its text out.
        GUI::Page* backdrop = addPage(u"backdrop");
        auto* holder = new GUI::Widget();
        label = new GUI::Label();
        label->read(gui_testing::dictionary(u"( text: \"Beach\" layout: ( characterDelay: 0.1 ) )"));
        holder->addChild(label);
        backdrop->addChild(holder);
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        TextFixture::TearDown();
    }
    float labelTime() const { return label->text().style().animation()->animationTime; }
    static bool isOpen(const char16_t* name) {
        const container::Vector<Symbol> open = GUI::PageManager::instance()->openPageNames();
        for (unsigned i = 0; i < open.size(); ++i)
            if (open.get(i) == Symbol(name)) return true;
        return false;
    }

    stoneStacker::StoneStacker* engine = nullptr;
    GUI::Label* label = nullptr;
};

TEST_F(LevelBeginTest, BeginStartsTheTextOfTheNestedLabelOfTheBackdropOver) {
    for (const char16_t* mode : {u"", u"challenge"}) {
        SCOPED_TRACE(String(mode).toUtf8());
        minigame::MinigameLevel* level = nullptr;
        {
            // Without characters or a climb structure the level says so.
            testing_support::CaptureStream quiet;
            engine->createLevel(Symbol(mode));
            level = *mode ? static_cast<minigame::MinigameLevel*>(engine->challengeLevel()) : engine->stackingLevel();
            ASSERT_NE(level, nullptr);
            level->read(gui_testing::dictionary(u"( background: 'backdrop' )"));
        }
        ASSERT_TRUE(isOpen(u"backdrop"));
        ASSERT_NE(label->text().style().animation(), nullptr);
        GUI::PageManager::instance()->update(0.75f);
        ASSERT_GT(labelTime(), 0.0f);

        level->begin();
        EXPECT_FLOAT_EQ(labelTime(), 0.0f);
        GUI::PageManager::instance()->update(0.25f);
        EXPECT_FLOAT_EQ(labelTime(), 0.25f);
        GUI::findPage(Symbol(u"backdrop"))->close();
    }
}

}  // namespace
