// The progress bar: its width, the pieces of its frame and fill, the sliding
// value and the partial cap of a short fill.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "sceneItems/ProgressBar.h"
#include "sceneItems/SceneItemsTesting.h"

namespace {

using namespace sceneitems_testing;

class ProgressBarTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        // Each style gets its own four 12-by-20 edge pieces and a 64-by-20 middle, with no suffix
        // for the plain style. The gel and glow pictures are shared by all styles.
        for (const char* style : {"", "Blue", "Teal"}) {
            for (const char* piece : {"LeftBorder", "LeftCanvas", "RightBorder", "RightCanvas"})
                add(std::string("progressBar") + piece + style, 12.0f, 20.0f);
            add(std::string("progressBarMiddle") + style, 64.0f, 20.0f);
        }
        add("progressBarGelCap", 10.0f, 16.0f);
        add("progressBarGelMiddle", 64.0f, 16.0f);
        add("progressBarGlow", 12.0f, 12.0f);
    }
    void add(const std::string& name, float width, float height) {
        addPicture(string::fromUtf8(name).text(), width, height);
    }
    // The vertices drawn with each picture.
    std::map<std::string, std::vector<video::ColoredTexturedVertex>> drawn() {
        std::map<std::string, std::vector<video::ColoredTexturedVertex>> pieces;
        for (const DrawingCanvas::Batch& batch : canvas.drawnBatches()) {
            auto& vertices = pieces[batch.texture->name().toString().toUtf8()];
            vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
        }
        canvas.batches.clear();
        return pieces;
    }
};

TEST_F(ProgressBarTest, ANewBarIsAnEmptyPlainFrameWithTheGlowAtItsLeftEnd) {
    video::ProgressBar bar(3);
    bar.setPosition(400.0f, 300.0f);
    // With 3 middle repeats the bar is 218 wide and 20 high, centred on its position. At (400,300)
    // the box starts at 400 - 109 = 291 and 300 - 10 = 290.
    EXPECT_EQ(bar.width(), 218.0f);
    const math::Rectangle box = bar.bounds();
    EXPECT_EQ(box.m_w, 218.0f);
    EXPECT_EQ(box.m_h, 20.0f);
    EXPECT_EQ(box.m_x, 291.0f);
    EXPECT_EQ(box.m_y, 290.0f);
    bar.render(canvas);
    auto pieces = drawn();
    // At value 0 no gel is drawn, and the glow sits at the left edge of the box, x 291.
    EXPECT_EQ(pieces.count("progressBarGelCap"), 0u);
    EXPECT_EQ(pieces.count("progressBarGelMiddle"), 0u);
    for (const char* piece : {"progressBarLeftBorder", "progressBarLeftCanvas", "progressBarMiddle",
                              "progressBarRightBorder", "progressBarRightCanvas"})
        EXPECT_EQ(pieces.count(piece), 1u) << piece;
    const Extent glow = extentOf(pieces.at("progressBarGlow"));
    EXPECT_FLOAT_EQ((glow.left + glow.right) / 2, 291.0f);
    const Extent middle = extentOf(pieces.at("progressBarMiddle"));
    // The middle covers 3 × 64 = 192 units and its u reaches 3, so the picture repeats rather than
    // stretches.
    EXPECT_FLOAT_EQ(middle.right - middle.left, 192.0f);
    float most = 0.0f;
    for (const auto& v : pieces.at("progressBarMiddle")) most = std::max(most, v.u);
    EXPECT_FLOAT_EQ(most, 3.0f) << "the middle picture repeats once per 64 units";
}

TEST_F(ProgressBarTest, TheValueSlidesAtTheRateWithoutOvershooting) {
    video::ProgressBar bar(3);
    bar.setTarget(1.0f);
    float previous = 0.0f;
    // Reaching 1.0 exactly at the tenth second, and staying below it before, fits a rate of 0.1
    // per second. The last step stops at the target instead of passing it.
    for (int second = 1; second <= 10; ++second) {
        bar.update(1.0f);
        EXPECT_GT(bar.value(), previous);
        EXPECT_LE(bar.value(), 1.0f);
        if (second < 10) {
            EXPECT_LT(bar.value(), 1.0f) << second;
        }
        previous = bar.value();
    }
    EXPECT_EQ(bar.value(), 1.0f);
    bar.update(1.0f);
    EXPECT_EQ(bar.value(), 1.0f);

    // A negative target is clamped to 0. Sliding down for 2.5 s at the same rate takes 1.0 to
    // 0.75.
    bar.setTarget(-3.0f);
    EXPECT_EQ(bar.target(), 0.0f);
    bar.update(2.5f);
    EXPECT_FLOAT_EQ(bar.value(), 0.75f);
    // setValue clamps to 1. reset sets both the value and the target to 0.
    bar.setValue(7.0f);
    EXPECT_EQ(bar.value(), 1.0f);
    bar.reset();
    EXPECT_EQ(bar.value(), 0.0f);
    EXPECT_EQ(bar.target(), 0.0f);
}

TEST_F(ProgressBarTest, AShortFillShowsPartOfTheCapAndALongOneTheGel) {
    video::ProgressBar bar(3);
    // 4/218 of the bar's width is 4 units of fill, less than the 10-wide cap picture. So only the
    // cap is drawn, 4 wide, with its u cut at 4/10 = 0.4.
    bar.setValue(4.0f / 218.0f);
    bar.render(canvas);
    auto pieces = drawn();
    ASSERT_EQ(pieces.count("progressBarGelCap"), 1u);
    EXPECT_EQ(pieces.count("progressBarGelMiddle"), 0u);
    const Extent cap = extentOf(pieces.at("progressBarGelCap"));
    EXPECT_NEAR(cap.right - cap.left, 4.0f, 1e-4f);
    float most = 0.0f;
    for (const auto& v : pieces.at("progressBarGelCap")) most = std::max(most, v.u);
    EXPECT_NEAR(most, 0.4f, 1e-5f) << "40 % of the cap picture";

    bar.setValue(0.5f);
    bar.render(canvas);
    pieces = drawn();
    const Extent gel = extentOf(pieces.at("progressBarGelMiddle"));
    // Half of 218 is 109 units of fill, and the gel middle covers 99 of them.
    EXPECT_FLOAT_EQ(gel.right - gel.left, 99.0f);
    const Extent glow = extentOf(pieces.at("progressBarGlow"));
    // The bar is at its default position, so its 218 units run from -109 to 109, and the fill's
    // end at value 0.5 is x 0.
    EXPECT_FLOAT_EQ((glow.left + glow.right) / 2, 0.0f) << "half of the bar centred on the origin";
    EXPECT_FLOAT_EQ(bar.fillEnd().x, 0.0f);
}

TEST_F(ProgressBarTest, StylesSwapTheFramePicturesAndAnUnknownOneKeepsThem) {
    video::ProgressBar bar(2);
    EXPECT_EQ(bar.style(), 0);
    bar.setStyle(1);
    bar.render(canvas);
    EXPECT_EQ(drawn().count("progressBarLeftBorderBlue"), 1u);
    // A style number with no pictures of its own is still stored, but the Blue pictures from style
    // 1 stay in use.
    bar.setStyle(5);
    EXPECT_EQ(bar.style(), 5);
    bar.render(canvas);
    auto pieces = drawn();
    EXPECT_EQ(pieces.count("progressBarLeftBorderBlue"), 1u);
    const Extent middle = extentOf(pieces.at("progressBarMiddleBlue"));
    // Two repeats of the 64-wide middle make 128.
    EXPECT_FLOAT_EQ(middle.right - middle.left, 128.0f);
}

TEST_F(ProgressBarTest, AScaledBarStaysCentredOnItsPosition) {
    video::ProgressBar bar(3);
    bar.setPosition(100.0f, 50.0f);
    bar.setScale(math::Vector2D(2.0f, 2.0f));
    const math::Rectangle box = bar.bounds();
    // A scale of 2 doubles both sides, 218 to 436 and 20 to 40, about the position rather than the
    // corner.
    EXPECT_EQ(box.m_w, 436.0f);
    EXPECT_EQ(box.m_h, 40.0f);
    EXPECT_EQ(box.m_x + box.m_w / 2, 100.0f);
    EXPECT_EQ(box.m_y + box.m_h / 2, 50.0f);
    bar.setValue(1.0f);
    // At full value the fill ends at the right edge, 100 + 436 / 2 = 318.
    EXPECT_EQ(bar.fillEnd().x, 318.0f);
}

}  // namespace
