// The label of a hovered marble: the kind's name from the engine's strings,
// in the font "fontBig", kept 10 pixels inside the window.

#include <gtest/gtest.h>

#include <string>

#include "StoneStacker/source/Special.h"
#include "StoneStacker/source/StoneStacker.h"
#include "bang/ScriptManager.h"
#include "framework/GameEngine.h"
#include "framework/Shell.h"
#include "text/TextTesting.h"
#include "video/SizedWindow.h"
#include "video/VideoTesting.h"

namespace {

// Fixture giving each test an 800 by 600 window, the "fontBig" font and a current engine, with
// TearDown undoing each step in reverse order.
class SpecialLabelTest : public text_testing::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
        addFont(u"fontBig");
        engine = new stoneStacker::StoneStacker();
        framework::setCurrentGameEngine(engine);
        // The procedure defineStrings is defined from script text before engine->defineStrings()
        // runs it, so it supplies the names "Hammer" and "Mermaid"; the assert stops setup if
        // defining fails.
        ASSERT_TRUE(engine->scriptManager().defineProcedureFromText(
            String(u"( specialHammer: \"Hammer\" specialMermaid: \"Mermaid\" )"), Symbol(u"defineStrings")));
        testing_support::CaptureStream quiet;
        engine->defineStrings();
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        video::Window::destroyInstance();
        TextFixture::TearDown();
    }

    stoneStacker::StoneStacker* engine = nullptr;
};

TEST_F(SpecialLabelTest, TheLabelStaysTenPixelsInsideTheWindow) {
    struct Case {
        int kind;
        math::Vector2D at;
        const char* text;
    };
    // One label at the centre, one near the bottom-right corner at (795, 590), one near the
    // top-left at (2, 2), so the label must be pushed back inside from both sides.
    for (const Case& c : {Case{0, math::Vector2D(400, 300), "Hammer"}, Case{4, math::Vector2D(795, 590), "Mermaid"},
                          Case{0, math::Vector2D(2, 2), "Hammer"}}) {
        SCOPED_TRACE(c.at.x);
        stoneStacker::Special marble(c.kind);
        marble.setPosition(c.at);
        marble.setHovered(true);
        // forget clears glyphs from the earlier case, so the bounds below cover only this label.
        canvas.forget();
        marble.renderLabel(canvas);
        EXPECT_EQ(canvas.glyphText(), c.text);
        // The bounds start at opposite extremes, so the first glyph sets all four.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const text_testing::Drawn& glyph : canvas.glyphs()) {
            left = std::min(left, glyph.x);
            right = std::max(right, glyph.x + glyph.w);
            bottom = std::min(bottom, glyph.y);
            top = std::max(top, glyph.y + glyph.h);
        }
        EXPECT_GE(left, 10.0f - 0.01f);
        EXPECT_LE(right, 790.0f + 0.01f);
        EXPECT_GE(bottom, 10.0f - 0.01f);
        // The text's box is its line height; the test font's glyphs reach 4 above it.
        EXPECT_LE(top, 590.0f + 4.0f + 0.01f);
        // At the centre, bottom must reach 300 + 50 - 20 = 330, at least 30 above the marble's y,
        // since y grows upward here.
        if (c.at.x == 400) { EXPECT_GE(bottom, 300.0f + 50.0f - 20.0f) << "above the marble"; }
    }
}

}  // namespace
