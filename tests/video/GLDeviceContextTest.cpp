// The device context on the OpenGL device of an offscreen window (Mesa's
// software renderer when no display is there).

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "math/Rectangle.h"
#include "video/VideoTesting.h"

namespace {

namespace g = platform::graphics;

// Each test installs the GL renderer in SetUp and removes it in TearDown; because the install is
// asserted inside SetUp, a failed install stops that test before its body runs.
class GLDeviceContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(video_testing::installGLRenderer());
    }
    void TearDown() override { video_testing::removeRenderer(); }

    // The back buffer's pixels, top row first, as bytes blue, green, red, x.
    std::vector<std::uint8_t> readBack(platform::GraphicsDevice& device, int width, int height) {
        platform::PixelFormat format;
        // The back buffer's format is queried first so readPixels is asked for the buffer's own
        // layout; the 32-bit check backs the four bytes per pixel used for the buffer size and for
        // the row pitch of width * 4.
        device.backBufferFormat(format);
        EXPECT_EQ(format.bitCount, 32u);
        // The cast comes before the multiply, so width * height * 4 is computed in size_t rather
        // than int.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        EXPECT_EQ(device.readPixels({0, 0, width, height}, format, pixels.data(), width * 4), g::OK);
        return pixels;
    }
    // Packs pixel (x, y), counted from the top row, as 0xRRGGBB: byte 2 is red, byte 1 green, byte
    // 0 blue, and byte 3 is dropped; for example, bytes 0x99, 0x66, 0x33 give 0x336699.
    static std::uint32_t rgbAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
        const std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        return (static_cast<std::uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
    }
};

TEST_F(GLDeviceContextTest, AnOpenedWindowIsReadyAndClearsToTheClearColour) {
    video::DirectXWindow* window = new video::DirectXWindow();
    video::Window::setInstance(window);
    window->open(Size2D(800, 600), false, true, false);
    // The context is reached through its singleton only after the window has been opened.
    video::KorveldD3DX& context = video::KorveldD3DX::instance();
    ASSERT_TRUE(context.ready());
    EXPECT_TRUE(context.isReady());
    EXPECT_TRUE(framework::videoServices().deviceReady());
    EXPECT_TRUE(context.hasZBuffer());
    ASSERT_NE(context.chosenDevice(), nullptr);
    EXPECT_TRUE(context.chosenDevice()->hardware);
    EXPECT_GE(context.maxActiveLights(), 8u);
    EXPECT_GE(context.maxClipPlanes(), 6u);

    platform::GraphicsDevice& device = *context.device();
    // The alpha byte of 0xFF336699 is not read back, so every sampled pixel should be 0x336699.
    ASSERT_EQ(device.clear(g::CLEAR_TARGET | g::CLEAR_ZBUFFER, 0xFF336699, 1.0f, 0), g::OK);
    std::vector<std::uint8_t> pixels = readBack(device, 800, 600);
    // The four corners and the centre are checked so that a clear covering only part of the buffer
    // would show.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {799, 0}, {400, 300}, {0, 599}, {799, 599}})
        EXPECT_EQ(rgbAt(pixels, 800, x, y), 0x336699u) << x << "," << y;

    // A viewport measured from the bottom-left corner limits the next clear.
    window->pushViewport(math::Rectangle(10, 20, 100, 50));
    // Only the viewport's 100 by 50 pixels turn red, and popping the viewport afterwards does not
    // undo that clear.
    ASSERT_EQ(device.clear(g::CLEAR_TARGET, 0xFFFF0000, 1.0f, 0), g::OK);
    window->popViewport();
    pixels = readBack(device, 800, 600);
    // Rectangle(10, 20, 100, 50) covers columns 10 to 109 and rows 20 to 69 from the bottom; row r
    // from the bottom is top-first row 599 - r, so row 20 is 579 (600 - 21) and row 69 is 530 (600
    // - 70).
    EXPECT_EQ(rgbAt(pixels, 800, 10, 600 - 21), 0xFF0000u);    // the viewport's lower-left pixel
    EXPECT_EQ(rgbAt(pixels, 800, 109, 600 - 70), 0xFF0000u);   // its upper-right pixel
    // These four pixels lie one step outside the left, right, bottom and top edges, so they keep
    // the first clear colour.
    EXPECT_EQ(rgbAt(pixels, 800, 9, 600 - 21), 0x336699u);
    EXPECT_EQ(rgbAt(pixels, 800, 110, 600 - 21), 0x336699u);
    EXPECT_EQ(rgbAt(pixels, 800, 10, 600 - 20), 0x336699u);
    EXPECT_EQ(rgbAt(pixels, 800, 10, 600 - 71), 0x336699u);

    EXPECT_EQ(context.present(), g::OK);
    EXPECT_TRUE(framework::videoServices().swapBackBuffer());
}

// No window is opened here; the modes are listed straight from the context singleton.
TEST_F(GLDeviceContextTest, TheDisplayModesComeFromTheScreen) {
    container::Vector<Size2D> modes;
    EXPECT_EQ(video::KorveldD3DX::instance().listDisplayModes(modes, true, false), g::OK);
    EXPECT_GT(modes.size(), 0u);
}

}  // namespace
