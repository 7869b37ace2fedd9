// The splash sequence: pictures of the data folder shown one after another for
// 3.5 seconds each, faded in and out, scaled to cover the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SizedWindow.h"
#include "texture/TextureTesting.h"
#include "video/Billboard2D.h"
#include "video/SplashScreens.h"
#include "video/SplitImage.h"
#include "video/VideoTesting.h"

namespace {

using namespace texture_testing;

// A recording canvas that also keeps every vertex batch it is asked to draw, and
// whose scene begin and buffer swap can be made to fail.
class FrameCanvas : public video_testing::RecordingCanvas {
public:
    // The call is logged before the result is known, so a failed begin still shows up in the log,
    // and nothing after it runs.
    bool beginScene() override {
        log.push_back("beginScene");
        return Canvas::beginScene() && beginSucceeds;
    }
    // The base records the swap, then the test's chosen value is returned. A nonzero value makes
    // render report failure.
    std::int32_t swapBackBuffer() override {
        RecordingCanvas::swapBackBuffer();
        return swapResult;
    }
    // Each batch's vertices are copied when it is drawn, so tests can inspect them after render
    // has returned.
    void renderVertexBatch(video::VertexBatch& batch) override {
        std::vector<video::ColoredTexturedVertex> vertices;
        for (const video::ColoredTexturedVertex& vertex : batch.vertices()) vertices.push_back(vertex);
        batches.push_back(vertices);
        RecordingCanvas::renderVertexBatch(batch);
    }

    // Joins the batches in the order they were drawn.
    std::vector<video::ColoredTexturedVertex> allVertices() const {
        std::vector<video::ColoredTexturedVertex> all;
        for (const auto& batch : batches) all.insert(all.end(), batch.begin(), batch.end());
        return all;
    }

    bool beginSucceeds = true;
    std::int32_t swapResult = 0;
    std::vector<std::vector<video::ColoredTexturedVertex>> batches;
};

// These helpers unpack a colour packed as ARGB, alpha in the top byte: 0xFF000000 is opaque black.
std::uint32_t red(std::uint32_t argb) { return (argb >> 16) & 0xFF; }
std::uint32_t green(std::uint32_t argb) { return (argb >> 8) & 0xFF; }
std::uint32_t blue(std::uint32_t argb) { return argb & 0xFF; }
std::uint32_t alpha(std::uint32_t argb) { return argb >> 24; }

class SplashScreensTest : public TextureFixture {
public:
    void SetUp() override {
        TextureFixture::SetUp();
        // Cover scaling is worked out against this 800 by 600 window.
        video_testing::SizedWindow::install(800, 600);
    }
    void TearDown() override {
        video::Window::destroyInstance();
        TextureFixture::TearDown();
    }

    // A white picture of the size in the data folder ("load/<name>.png" or ".jpg").
    void writeSplash(const std::string& file, std::uint32_t width, std::uint32_t height) {
        // The picture is white, so the vertex colour alone carries the fade level.
        writePicture(file, plain(width, height, 255, 255, 255));
    }
    // Names are given without an extension; load looks for the file itself.
    static container::Vector<String> names(std::initializer_list<const char16_t*> list) {
        container::Vector<String> result;
        for (const char16_t* name : list) result.put(String(name));
        return result;
    }
};

// Each picture lasts 3.5 s: one second fading in, a hold, and one second fading out. The level is
// 255 times the fade, truncated: 0.25 s gives 63.75, so 63, and 3.25 s is 0.25 s from the end, so
// 63 again.
TEST_F(SplashScreensTest, APictureFadesInHoldsAndFadesOut) {
    writeSplash("load/logo.png", 16, 12);
    const struct {
        float time;
        std::uint32_t level;   // the vertex colour's red, green and blue
    } cases[] = {
        {0.0f, 0}, {0.25f, 63}, {0.5f, 127}, {1.0f, 255}, {2.0f, 255},
        {2.5f, 255}, {3.0f, 127}, {3.25f, 63}, {3.5f, 0},
    };
    for (const auto& c : cases) {
        // Each case gets its own sequence, so a single update lands exactly on the case's time.
        SplashScreens splash;
        splash.load(names({u"load/logo"}));
        ASSERT_EQ(splash.pictureCount(), 1u);
        splash.update(c.time);
        // Even at exactly 3.5 s the only picture is still current, so the end of a picture's time
        // belongs to it.
        ASSERT_FALSE(splash.isFinished()) << c.time;
        FrameCanvas canvas;
        EXPECT_TRUE(splash.render(canvas)) << c.time;
        const auto vertices = canvas.allVertices();
        ASSERT_EQ(vertices.size(), 4u) << c.time;
        for (const video::ColoredTexturedVertex& vertex : vertices) {
            EXPECT_EQ(red(vertex.color), c.level) << c.time;
            EXPECT_EQ(green(vertex.color), c.level) << c.time;
            EXPECT_EQ(blue(vertex.color), c.level) << c.time;
            EXPECT_EQ(alpha(vertex.color), 255u) << c.time;   // fades from and to black, not to clear
        }
    }
}

// 3.0 s then 4.5 s make 7.5 s. Picture 0 ends at 3.5 s, so picture 1 becomes current with the
// whole 4.0 s surplus, past its own 3.5 s. The test checks that brightness is clamped to 0, giving
// opaque black 0xFF000000, rather than wrapping.
TEST_F(SplashScreensTest, OneStepLongerThanAPictureNeverGivesANegativeBrightness) {
    writeSplash("load/a.png", 16, 12);
    writeSplash("load/b.png", 16, 12);
    SplashScreens splash;
    splash.load(names({u"load/a", u"load/b"}));
    splash.update(3.0f);
    // This single update moves on by only one picture: the surplus stays with picture 1 instead of
    // finishing it.
    splash.update(4.5f);   // 7.5 s: the next picture, 0.5 s past its end
    EXPECT_EQ(splash.current(), 1);
    EXPECT_FLOAT_EQ(splash.time(), 4.0f);
    FrameCanvas canvas;
    EXPECT_TRUE(splash.render(canvas));
    for (const video::ColoredTexturedVertex& vertex : canvas.allVertices()) EXPECT_EQ(vertex.color, 0xFF000000u);
}

// A frame must begin, clear, draw the 16 by 12 picture's one tile and swap. Afterwards projection,
// view, world and colour stacks must be as a plain 2D setup of the window would leave them, so
// render pushes and pops in pairs.
TEST_F(SplashScreensTest, AFrameIsClearedAndShownWithItsStacksLeftAsTheyWere) {
    writeSplash("load/logo.png", 16, 12);
    SplashScreens splash;
    splash.load(names({u"load/logo"}));
    splash.update(2.0f);
    FrameCanvas canvas;
    ASSERT_TRUE(splash.render(canvas));
    ASSERT_GE(canvas.log.size(), 4u);
    EXPECT_EQ(canvas.log.front(), "beginScene");
    EXPECT_EQ(canvas.log[1], "clearBuffers 7");
    EXPECT_EQ(canvas.log.back(), "swapBackBuffer");
    EXPECT_EQ(canvas.countLog("renderVertexBatch 4"), 1u);
    // The window's 2D projection, the tint and the picture's matrix undone.
    FrameCanvas reference;
    reference.setupProjection2D(800, 600);
    EXPECT_EQ(canvas.topMatrix(video::Canvas::PROJECTION), reference.topMatrix(video::Canvas::PROJECTION));
    EXPECT_EQ(canvas.topMatrix(video::Canvas::VIEW), reference.topMatrix(video::Canvas::VIEW));
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD), math::Matrix());
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
}

// Both failures give false. A failed begin stops before clearing, while a failed swap comes after
// the picture has already been drawn.
TEST_F(SplashScreensTest, AFailedBeginOrSwapIsAnsweredFalse) {
    writeSplash("load/logo.png", 16, 12);
    SplashScreens splash;
    splash.load(names({u"load/logo"}));
    splash.update(2.0f);

    FrameCanvas notBegun;
    notBegun.beginSucceeds = false;
    EXPECT_FALSE(splash.render(notBegun));
    EXPECT_EQ(notBegun.log, std::vector<std::string>{"beginScene"});   // nothing cleared, drawn or swapped

    FrameCanvas notShown;
    notShown.swapResult = -1;
    EXPECT_FALSE(splash.render(notShown));
    EXPECT_EQ(notShown.countLog("renderVertexBatch 4"), 1u);
}

// The scale is the larger of 800/width and 600/height, so the picture covers the window. For 1024
// by 512 that is max(0.78125, 1.171875), and for 16 by 12 both ratios are 50.
TEST_F(SplashScreensTest, ThePictureCoversTheWindowAboutItsCentre) {
    const struct {
        std::uint32_t width, height;
        float scale;
    } cases[] = {
        {1024, 512, 1.171875f},   // 600 / 512: cut at the sides
        {400, 600, 2.0f},         // 800 / 400: cut at the top and bottom
        {16, 12, 50.0f},
    };
    std::vector<video::ColoredTexturedVertex> wide;   // the first case's vertices
    for (const auto& c : cases) {
        const std::string file = "load/cover" + std::to_string(c.width) + "x" + std::to_string(c.height);
        writeSplash(file + ".png", c.width, c.height);
        SplashScreens splash;
        splash.load(names({string::fromUtf8(file).text()}));
        ASSERT_EQ(splash.pictureCount(), 1u);
        splash.update(2.0f);
        FrameCanvas canvas;
        ASSERT_TRUE(splash.render(canvas));
        ASSERT_FALSE(canvas.batches.empty());
        // The first tile: its top-left corner is the picture's, its side 256 pixels.
        const auto& tile = canvas.batches.front();
        ASSERT_EQ(tile.size(), 4u);
        // The picture is centred on (400,300) with y growing upward, so its top-left corner is
        // half the scaled width left and half the scaled height up.
        EXPECT_FLOAT_EQ(tile[0].x, 400.0f - c.scale * c.width / 2.0f) << c.width;
        EXPECT_FLOAT_EQ(tile[0].y, 300.0f + c.scale * c.height / 2.0f) << c.width;
        // A tile's quad is 256 picture pixels on each side before scaling, even when the picture
        // is smaller than one tile.
        EXPECT_FLOAT_EQ(tile[2].x - tile[0].x, 256.0f * c.scale) << c.width;
        EXPECT_FLOAT_EQ(tile[0].y - tile[1].y, 256.0f * c.scale) << c.width;
        // Only the first case, 1024 by 512, is kept: 4 by 2 tiles of 256 make 8 batches and 32
        // vertices.
        if (wide.empty()) {
            EXPECT_EQ(canvas.batches.size(), 8u);
            wide = canvas.allVertices();
        }
    }

    // The 1024 by 512 picture's tiles fill it exactly: it reaches 200 pixels past
    // each side and exactly from the bottom to the top.
    ASSERT_EQ(wide.size(), 32u);
    // 1024 · 1.171875 = 1200, so x runs 400 ± 600, from -200 to 1000. 512 · 1.171875 = 600, so y
    // runs exactly 0 to 600.
    const auto [left, right] =
        std::minmax_element(wide.begin(), wide.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [bottom, top] =
        std::minmax_element(wide.begin(), wide.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    EXPECT_FLOAT_EQ(left->x, -200.0f);
    EXPECT_FLOAT_EQ(right->x, 1000.0f);
    EXPECT_FLOAT_EQ(bottom->y, 0.0f);
    EXPECT_FLOAT_EQ(top->y, 600.0f);
}

// "second" exists as both a 32-wide JPEG and a 16-wide PNG, and the JPEG is the one loaded.
// "first" is missing and reported once. Texture names take the name's position in the list, not in
// the picture list, so picture 0 owns splashScreen_01_00.
TEST_F(SplashScreensTest, JpegComesFirstAndMissingNamesAreSkippedKeepingTheirPositions) {
    writeSplash("load/second.jpg", 32, 16);
    writeSplash("load/second.png", 16, 16);
    writeSplash("load/third.png", 8, 8);
    SplashScreens splash;
    testing_support::CaptureStream log;
    splash.load(names({u"load/first", u"load/second", u"load/third"}));
    const std::string logged = log.text();
    EXPECT_EQ(countOf(logged, "Splash screen not found: "), 1u);
    EXPECT_TRUE(contains(logged, "Splash screen not found: 'load/first'"));

    ASSERT_EQ(splash.pictureCount(), 2u);
    EXPECT_EQ(splash.picture(0).width(), 32.0f);   // the JPEG, not the PNG
    EXPECT_EQ(splash.picture(1).width(), 8.0f);
    EXPECT_FALSE(manager()->exists(Symbol(u"splashScreen_00_00")));
    EXPECT_TRUE(manager()->exists(Symbol(u"splashScreen_01_00")));
    EXPECT_TRUE(manager()->exists(Symbol(u"splashScreen_02_00")));
    EXPECT_EQ(splash.picture(0).tile(0).texture()->name(), Symbol(u"splashScreen_01_00"));

    // Loading again starts from an empty list.
    splash.load(names({u"load/third"}));
    ASSERT_EQ(splash.pictureCount(), 1u);
    EXPECT_TRUE(manager()->exists(Symbol(u"splashScreen_00_00")));
    EXPECT_FALSE(manager()->exists(Symbol(u"splashScreen_01_00")));
    EXPECT_FALSE(manager()->exists(Symbol(u"splashScreen_02_00")));

    // Clearing frees the pictures and their tile textures.
    splash.clear();
    EXPECT_EQ(splash.pictureCount(), 0u);
    EXPECT_EQ(manager()->textureCount(), 0u);
    EXPECT_TRUE(splash.isFinished());
}

// Three pictures of 3.5 s each are finished after 10.5 s. Fixed steps show exactly where each
// boundary falls.
TEST_F(SplashScreensTest, ThreePicturesAreFinishedAfterTenAndAHalfSeconds) {
    for (const char* name : {"load/a.png", "load/b.png", "load/c.png"}) writeSplash(name, 16, 12);
    SplashScreens splash;
    splash.load(names({u"load/a", u"load/b", u"load/c"}));
    ASSERT_EQ(splash.pictureCount(), 3u);

    // Fixed frame steps of 0.033 s: 106 steps are 3.498 s, 107 are 3.531 s.
    const float step = 0.033f;
    int steps = 0;
    auto advanceTo = [&](int count) {
        for (; steps < count; ++steps) splash.update(step);
    };
    advanceTo(106);
    EXPECT_EQ(splash.current(), 0);
    advanceTo(107);
    EXPECT_EQ(splash.current(), 1);
    // 3.531 - 3.5 leaves 0.031 s on picture 1, so the step that crosses a boundary is not lost.
    EXPECT_NEAR(splash.time(), 0.031f, 1e-4f);   // the surplus is carried over
    advanceTo(318);                               // 10.494 s
    EXPECT_EQ(splash.current(), 2);
    EXPECT_FALSE(splash.isFinished());
    advanceTo(319);                               // 10.527 s
    EXPECT_TRUE(splash.isFinished());

    // Finished: time stands still and nothing is drawn.
    const float time = splash.time();
    splash.update(1.0f);
    // Once finished, current equals the picture count, 3, and further updates leave the time
    // unchanged.
    EXPECT_EQ(splash.current(), 3);
    EXPECT_EQ(splash.time(), time);
    FrameCanvas canvas;
    EXPECT_TRUE(splash.render(canvas));
    // A finished sequence still answers true, but it does not begin a scene, so no frame is
    // cleared or swapped.
    EXPECT_TRUE(canvas.log.empty());
}

// With no pictures, before or after a load, the sequence is finished at once and render does
// nothing but return true.
TEST_F(SplashScreensTest, WithoutPicturesTheSequenceIsFinishedAtOnce) {
    SplashScreens splash;
    EXPECT_TRUE(splash.isFinished());
    testing_support::CaptureStream log;
    splash.load(names({u"load/none"}));
    EXPECT_TRUE(contains(log.text(), "Splash screen not found: 'load/none'"));
    EXPECT_TRUE(splash.isFinished());
    FrameCanvas canvas;
    EXPECT_TRUE(splash.render(canvas));
    EXPECT_TRUE(canvas.log.empty());
}

TEST_F(SplashScreensTest, APictureWithoutPixelsIsNotDrawnButTakesItsTurn) {
    // A file that cannot be decoded still becomes a picture, with width 0, so later pictures keep
    // their time slots.
    dataFile("load/broken.png", "not a picture at all");
    writeSplash("load/good.png", 16, 12);
    SplashScreens splash;
    testing_support::CaptureStream log;
    splash.load(names({u"load/broken", u"load/good"}));
    log.text();
    ASSERT_EQ(splash.pictureCount(), 2u);
    EXPECT_EQ(splash.picture(0).width(), 0.0f);

    splash.update(2.0f);
    FrameCanvas empty;
    EXPECT_TRUE(splash.render(empty));
    EXPECT_EQ(empty.log.front(), "beginScene");
    EXPECT_EQ(empty.countLog("clearBuffers 7"), 1u);
    // At 2 s into the broken picture the frame is begun, cleared and swapped, but no batch is
    // drawn.
    EXPECT_TRUE(empty.batches.empty());
    EXPECT_EQ(empty.log.back(), "swapBackBuffer");

    // 2 s plus 2 s is 4 s, which is 0.5 s into the good picture, so its level is 255 · 0.5 =
    // 127.5, truncated to 127.
    splash.update(2.0f);   // 4 s: the good picture, 0.5 s in
    EXPECT_EQ(splash.current(), 1);
    FrameCanvas drawn;
    EXPECT_TRUE(splash.render(drawn));
    ASSERT_EQ(drawn.batches.size(), 1u);
    EXPECT_EQ(red(drawn.batches.front().front().color), 127u);
}

// The game's own three cards in the data folder (tools/make-data-pictures),
// found without a miss and shown one after the other, a card a picture.
TEST_F(SplashScreensTest, TheGamesCardsLoadFromTheDataFolderAndShowInTheirOrder) {
    // The shipped data folder's cards are 800 by 600, so each is scaled by 1 and its first tile is
    // named after its position.
    database->setPath(text(testing_support::sourcePath("data")));
    SplashScreens splash;
    testing_support::CaptureStream log;
    splash.load(names({u"load/splashDistributor", u"load/splashKX", u"load/splashNUV"}));
    const std::string logged = log.text();
    EXPECT_FALSE(contains(logged, "not found")) << logged;
    ASSERT_EQ(splash.pictureCount(), 3u);
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(splash.picture(k).width(), 800.0f);
        EXPECT_EQ(splash.picture(k).height(), 600.0f);
        const std::string tile = "splashScreen_0" + std::to_string(k) + "_00";
        EXPECT_EQ(splash.picture(k).tile(0).texture()->name(), Symbol(string::fromUtf8(tile).text()));
    }
    // In the middle of each card's time that card is the one drawn, whole.
    for (int k = 0; k < 3; ++k) {
        // 1.75 s is the middle of the first card. Each later 3.5 s step lands in the middle of the
        // next card, at 5.25 s and 8.75 s.
        splash.update(k == 0 ? 1.75f : 3.5f);
        EXPECT_EQ(splash.current(), k);
        FrameCanvas canvas;
        EXPECT_TRUE(splash.render(canvas));
        EXPECT_FALSE(canvas.batches.empty());
    }
    // 8.75 s plus 1.8 s is 10.55 s, past the 10.5 s that three cards take.
    splash.update(1.8f);
    EXPECT_TRUE(splash.isFinished());
}

}  // namespace
