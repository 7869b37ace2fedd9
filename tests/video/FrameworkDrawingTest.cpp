// What the framework draws through the renderer on the OpenGL device of an
// offscreen window, read back while the frame is drawn: a frame cleared to the
// current game engine's colour, the two forms of the loading screen, the
// full screen that shows the picture scaled on the display's own mode, and the
// window that a full screen the display cannot give falls back to. Without any
// drawing device the program says so once and exits non-zero.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bang/Database.h"
#include "framework/DirectXShell.h"
#include "framework/Framework.h"
#include "framework/Input.h"
#include "framework/ProgramEntry.h"
#include "framework/VideoServices.h"
#include "math/Rectangle.h"
#include "platform/GLPicture.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "support/TestSupport.h"
#include "surface/JPEGLoader.h"
#include "surface/PNGLoader.h"
#include "surface/Surface.h"
#include "video/LayerManager.h"
#include "video/RenderGroupTable.h"
#include "video/SplitImage.h"
#include "video/VideoTesting.h"

namespace {

using video_testing::Rgb;

// The pixel (x, y) of an 800 by 600 window, y counted from the top edge.
Rgb pixelFromTop(video::Canvas* canvas, int x, int y) {
    surface::Surface picture;
    if (!canvas || !canvas->screenshot(math::Rectangle(static_cast<float>(x), static_cast<float>(599 - y), 1, 1),
                                       picture))
        return {};
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    picture.pixelRGBA(0, 0, r, g, b, a);
    return {r, g, b};
}

// An engine that reads the middle of the window when a layer draws, after the
// frame was cleared and before the buffers are swapped.
class WatchingEngine : public video_testing::TestEngine {
public:
    WatchingEngine(const char16_t* name, const Color& clear) : TestEngine(name, clear) {}
    void renderLayer(video::Canvas* canvas, Symbol) override { seen = pixelFromTop(canvas, 400, 300); }
    Rgb seen;
};

// Reads the loading picture at a few places when its overlay is drawn.
class DrawingApplication : public Framework {
public:
    String applicationName() override { return String(u"FrameworkDrawingTest"); }
    bool usesLoadingTexture() override { return loadingTexture; }
    void drawLoadingOverlay(video::Canvas* canvas) override {
        for (int i = 0; i < 3; ++i) seen[i] = pixelFromTop(canvas, places[i][0], places[i][1]);
    }

    bool loadingTexture = false;
    int places[3][2] = {{450, 350}, {700, 100}, {700, 500}};
    Rgb seen[3];
};

class FrameworkDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(video_testing::installGLRenderer());
        app = new DrawingApplication();
        Framework::setInstance(app);
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        Framework::destroyInstance();
        video_testing::removeRenderer();
        framework::Input::destroyInstance();
        video::LayerManager::destroyInstance();
        video::RenderGroupTable::destroyInstance();
    }

    // The game's own shell in place of the test's, which opens windows as the
    // game does.
    static framework::DirectXShell& gameShell() {
        framework::Shell::destroyInstance();
        auto* shell = new framework::DirectXShell();
        framework::Shell::setInstance(shell);
        return *shell;
    }
    // The window object and its canvas, made by the renderer's video services.
    void openWindow() {
        framework::videoServices().openWindow(video_testing::sharedWindow(), Size2D(800, 600), false, true, false);
        ASSERT_TRUE(framework::videoServices().deviceReady());
    }
    // A picture file of the data folder.
    void writePicture(const std::string& name, const surface::Surface& picture) {
        const std::string path = dir.file(name);
        testing_support::writeFile(path, "");
        const String file = string::fromUtf8(path);
        ASSERT_TRUE(name.ends_with(".png") ? surface::PNGLoader::savePNG(file, picture, 1)
                                           : surface::JPEGLoader::saveJPEG(file, picture, 95, false));
    }

    DrawingApplication* app = nullptr;
    testing_support::TempDir dir;
};

TEST_F(FrameworkDrawingTest, AFrameClearsToTheCurrentEnginesColour) {
    // Made current before the window and its canvas exist: the canvas made then
    // clears to the engine's colour.
    auto* islands = new WatchingEngine(u"islands", Color(0.0f, 0.0f, 1.0f, 1.0f));
    framework::setCurrentGameEngine(islands);
    openWindow();
    framework::videoServices().addLayer(Symbol(u"scene"));
    app->render();
    EXPECT_TRUE(near(islands->seen, {0, 0, 255}));

    // The application's switch to an engine of another colour.
    framework::deleteCurrentGameEngine();
    auto* pirates = new WatchingEngine(u"pirates", Color(1.0f, 0.0f, 0.0f, 1.0f));
    framework::setCurrentGameEngine(pirates);
    app->render();
    EXPECT_TRUE(near(pirates->seen, {255, 0, 0}));
}

// The texture form shows the picture at its own scale from its top-left corner,
// cut to the window; the picture's left part is red and its right part blue
// above row 400, green below.
TEST_F(FrameworkDrawingTest, TheLoadingTextureCoversTheWindowFromItsTopLeftCorner) {
    Database::defaultDatabase()->setPath(string::fromUtf8(dir.path()));
    surface::Surface picture;
    picture.allocate(1024, 1024, surface::RGB888);
    for (std::uint32_t y = 0; y < 1024; ++y)
        for (std::uint32_t x = 0; x < 1024; ++x) {
            if (y >= 400)
                picture.setPixel(x, y, 0, 255, 0, 255);
            else if (x < 512)
                picture.setPixel(x, y, 255, 0, 0, 255);
            else
                picture.setPixel(x, y, 0, 0, 255, 255);
        }
    writePicture("media/loadingScreenTexture.jpg", picture);
    openWindow();
    app->loadingTexture = true;
    app->showLoadingScreen();
    EXPECT_EQ(app->loadingScreenImage(), nullptr);

    ASSERT_TRUE(app->drawLoadingScreen(0.0f, 0.0f));
    // Stretched over the window these would be blue, green and green.
    EXPECT_TRUE(near(app->seen[0], {255, 0, 0}, 12)) << "at 450, 350";
    EXPECT_TRUE(near(app->seen[1], {0, 0, 255}, 12)) << "at 700, 100";
    EXPECT_TRUE(near(app->seen[2], {0, 255, 0}, 12)) << "at 700, 500";

    // Half way through its fade: half as bright.
    ASSERT_TRUE(app->drawLoadingScreen(0.5f, 1.0f));
    EXPECT_TRUE(near(app->seen[0], {128, 0, 0}, 12));
    app->releaseLoadingScreen();
}

TEST_F(FrameworkDrawingTest, TheSplitLoadingPictureIsTheFrameworksLoadingScreenImage) {
    Database::defaultDatabase()->setPath(string::fromUtf8(dir.path()));
    surface::Surface picture;
    picture.allocate(400, 300, surface::RGB888);
    picture.fill(250, 200, 0, 255);
    writePicture("load/loadingScreen.png", picture);
    openWindow();
    app->showLoadingScreen();
    ASSERT_NE(app->loadingScreenImage(), nullptr);
    EXPECT_EQ(app->loadingScreenImage()->tileCount(), 4u);
    ASSERT_TRUE(app->drawLoadingScreen(0.0f, 0.0f));
    for (const Rgb& seen : app->seen) EXPECT_TRUE(near(seen, {250, 200, 0}, 6));   // scaled to cover the window
    app->releaseLoadingScreen();
    EXPECT_EQ(app->loadingScreenImage(), nullptr);
}

// The offscreen display gives no full screen: the shell's window opens at the
// same size, windowed, with one log line, and frames draw in it.
TEST_F(FrameworkDrawingTest, AFullScreenTheDisplayCannotGiveBecomesAWindowOfTheSameSize) {
    // A picture larger than the headless display (1024 by 768).
    framework::DirectXShell& shell = gameShell();
    testing_support::CaptureStream log(testing_support::CaptureStream::Error);
    ASSERT_TRUE(shell.openWindow(Size2D(1280, 1024), 0, true, true, false, String(), String(u"full screen")));
    const std::string text = log.text();
    EXPECT_EQ(text.find("Direct3D Error"), std::string::npos) << text;
    const std::size_t line = text.find("Full screen is not available");
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_EQ(text.find("Full screen is not available", line + 1), std::string::npos) << text;
    EXPECT_TRUE(framework::videoServices().deviceReady());
    EXPECT_FALSE(framework::videoServices().isFullScreen());
    EXPECT_EQ(framework::videoServices().windowSize().w, 1280u);
    EXPECT_EQ(framework::videoServices().windowSize().h, 1024u);

    auto* engine = new WatchingEngine(u"islands", Color(0.0f, 1.0f, 0.0f, 1.0f));
    framework::setCurrentGameEngine(engine);
    framework::videoServices().addLayer(Symbol(u"scene"));
    app->render();
    EXPECT_TRUE(near(engine->seen, {0, 255, 0}));
}

TEST_F(FrameworkDrawingTest, FullScreenKeepsTheDisplaysModeAndShowsThePictureScaledToFillIt) {
    // The game's 800 by 600 on the headless display of 1024 by 768: 1.28 times
    // as large, no bars.
    framework::DirectXShell& shell = gameShell();
    {
        testing_support::CaptureStream quiet(testing_support::CaptureStream::Error);
        ASSERT_TRUE(shell.openWindow(Size2D(800, 600), 0, true, true, false, String(), String(u"full screen")));
    }
    EXPECT_TRUE(framework::videoServices().deviceReady());
    EXPECT_TRUE(framework::videoServices().isFullScreen());
    EXPECT_EQ(framework::videoServices().windowSize().w, 800u);
    EXPECT_EQ(framework::videoServices().windowSize().h, 600u);
    platform::Window& window = *shell.windowHandle();
    ASSERT_TRUE(window.showsScaledPicture());
    const platform::PictureFit fit = window.pictureFit();
    EXPECT_FLOAT_EQ(fit.scale, 1.28f);
    EXPECT_EQ(fit.x, 0);
    EXPECT_EQ(fit.y, 0);
    // The pointer at a point of the display is at that point of the picture.
    int x = 640;
    int y = 384;
    window.toPicture(x, y);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, 300);

    // A frame of the engine's green: the whole display shows it.
    auto* engine = new WatchingEngine(u"islands", Color(0.0f, 1.0f, 0.0f, 1.0f));
    framework::setCurrentGameEngine(engine);
    framework::videoServices().addLayer(Symbol(u"scene"));
    app->render();
    EXPECT_TRUE(near(engine->seen, {0, 255, 0}));
    std::vector<std::uint32_t> shown;
    ASSERT_TRUE(platform::readWindowPixels(window, 0, 0, 1024, 768, shown));
    for (const auto& [px, py] : {std::pair{0, 0}, {1023, 0}, {512, 384}, {0, 767}, {1023, 767}})
        EXPECT_EQ(shown[static_cast<std::size_t>(py) * 1024 + px] & 0xFFFFFFu, 0x00FF00u) << px << "," << py;
}

// Opens a full-screen window in begin, as the game does; its streams stay
// where they are.
class WindowApplication : public Framework {
public:
    String applicationName() override { return String(u"FrameworkDrawingTest"); }
    bool redirectsStdout() override { return false; }
    bool redirectsStderr() override { return false; }
    void begin(const container::Vector<String>&) override {
        framework::Shell::instance()->openWindow(Size2D(800, 600), 0, true, true, false, String(), String(u"game"));
    }
};

// A video driver without any drawing (SDL's dummy driver): one report, in a
// box, and the program ends with exit code 1 instead of running frames that
// never come.
TEST(DisplayStartTest, WithoutADrawingDeviceTheProgramSaysSoOnceAndEnds) {
    EXPECT_EXIT(
        {
            platform::setEnvironmentVariable("SDL_VIDEODRIVER", "dummy");
            int boxes = 0;
            platform::setMessageBoxSink(
                [&boxes](std::u16string_view, std::u16string_view text, platform::MessageBoxButtons) {
                    ++boxes;
                    std::fprintf(stderr, "box: %s\n",
                                 String(text.data(), static_cast<unsigned>(text.size())).toUtf8().c_str());
                    return platform::MESSAGE_BOX_OK;
                });
            framework::installVideoServices(std::make_unique<video::RendererServices>());
            Framework::setInstance(new WindowApplication());
            const char* arguments[] = {"game"};
            const int code = framework::programMain(1, arguments);
            // The program has closed its standard streams: the exit code tells
            // both its own code and the number of boxes.
            std::_Exit(code * 10 + boxes);
        },
        ::testing::ExitedWithCode(framework::DirectXShell::EXIT_NO_DISPLAY * 10 + 1),
        "box: Could not open the display: no drawing device could be made");
}

}  // namespace
