// The screen flash: the colour it fills the window with as its time passes.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sceneItems/Flash.h"
#include "sceneItems/SceneItemsTesting.h"

namespace {

using namespace sceneitems_testing;

class FlashTest : public SceneItemsTest {
protected:
    // The alpha byte the flash fills the window with, or -1 when it draws nothing.
    int drawnAlpha(video::Flash& flash) {
        // Clearing first means a frame that draws nothing leaves no strip, so the -1 below tells a
        // flash that drew nothing apart from the strips of an earlier call.
        canvas.strips.clear();
        flash.render(canvas);
        if (canvas.strips.empty()) return -1;
        // A flash draws at most one strip. Its extent must span the whole 800 by 600 window, so
        // only the alpha of the first vertex is left to compare.
        EXPECT_EQ(canvas.strips.size(), 1u);
        const std::vector<video::ColoredTexturedVertex>& rectangle = canvas.strips.back();
        const Extent e = extentOf(rectangle);
        EXPECT_EQ(e.left, 0.0f);
        EXPECT_EQ(e.bottom, 0.0f);
        EXPECT_EQ(e.right, 800.0f);
        EXPECT_EQ(e.top, 600.0f);
        return static_cast<int>(alphaOf(rectangle.front().color));
    }
};

// The colour is interpolated from the elapsed time and is not held at the end. In a fade in from
// alpha 0 to 0.5 over 1 s, 1.5 s gives 0.75, which is 191 of 255, and 4 s gives 2.0, which is
// drawn as 255. A fade out that reaches or passes alpha 0 draws nothing.
TEST_F(FlashTest, TheColourBlendsOverTheDurationAndKeepsMovingAfterIt) {
    const Color white(1, 1, 1, 1), clear(1, 1, 1, 0);
    struct Case {
        const char* what;
        Color from, to;
        float duration;
        std::vector<float> steps;
        int alpha;   // -1: nothing drawn
    };
    // At halfway, alpha goes from 1 to 0.5, which is 127.5, and the case expects 127. A flash
    // whose alpha is 0, or that has no duration, draws nothing.
    const Case cases[] = {
        {"halfway through a fade out", white, clear, 0.5f, {0.25f}, 127},
        {"at the end of a fade out", white, clear, 0.5f, {0.25f, 0.25f}, -1},
        {"long after a fade out", white, clear, 0.5f, {0.25f, 0.25f, 3.0f}, -1},
        {"at the start", white, clear, 0.5f, {}, 255},
        {"a fade in past its end", clear, Color(1, 1, 1, 0.5f), 1.0f, {1.5f}, 191},
        {"a fade in far past its end", clear, Color(1, 1, 1, 0.5f), 1.0f, {4.0f}, 255},
        {"alpha exactly 0 throughout", clear, clear, 1.0f, {0.5f}, -1},
        {"no duration", white, white, 0.0f, {0.1f}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new flash so no elapsed time carries over between rows.
        video::Flash flash;
        flash.start(c.duration, c.from, c.to);
        for (float step : c.steps) flash.update(step);
        EXPECT_EQ(drawnAlpha(flash), c.alpha);
    }
}

TEST_F(FlashTest, ANeverStartedFlashDrawsNothingAndARestartBeginsAgain) {
    video::Flash flash;
    // Updating a flash that was never started must not make it draw.
    flash.update(1.0f);
    EXPECT_EQ(drawnAlpha(flash), -1);

    flash.start(1.0f, Color(1, 0, 0, 1), Color(1, 0, 0, 0));
    flash.update(2.0f);
    EXPECT_EQ(drawnAlpha(flash), -1);
    // Starting again after a flash has run out sets the elapsed time back to 0. The next frame is
    // full alpha in the new colour, red 255.
    flash.start(1.0f, Color(1, 0, 0, 1), Color(1, 0, 0, 0));
    EXPECT_EQ(flash.elapsed(), 0.0f);
    EXPECT_EQ(drawnAlpha(flash), 255);
    EXPECT_EQ(redOf(canvas.strips.back().front().color), 255u);
}

}  // namespace
