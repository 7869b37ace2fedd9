/*
 * Exercises the windowing layer: opening a window and its drawing context, the order of posted
 * events, fitting a picture into an area, mapping pointer positions between window and picture,
 * and reading icon files. The fixture empties the posted-event queue before and after each test,
 * so events left by one test never reach another. `le` and `iconFile` build the bytes of an icon
 * file in memory, and the icon test writes them to temporary files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "platform/Window.h"
#include "support/TestSupport.h"

namespace {

// Appends the `size` lowest bytes of `value`, least significant first. For example, le(40, 4)
// gives 0x28 0 0 0.
std::string le(std::uint32_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A Windows icon file with one uncompressed image of `bits` bits per pixel.
std::string iconFile(int size, int bits) {
    // Each pixel row is padded to a multiple of four bytes. For 16 pixels of 24 bits this is (384
    // + 31) / 32 * 4 = 48 bytes, and for 32 bits it is 64.
    const int stride = ((size * bits + 31) / 32) * 4;
    // The one-bit mask rows are padded the same way, so 16 pixels take 4 bytes.
    const int maskStride = ((size + 31) / 32) * 4;
    // The 40-byte image header gives twice the height because the pixel rows and the mask rows are
    // stacked one after the other. The compression field is zero, meaning uncompressed.
    std::string image = le(40, 4) + le(size, 4) + le(size * 2, 4) + le(1, 2) + le(bits, 2) + le(0, 4) +
                        le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4);
    image += std::string(static_cast<std::size_t>(stride) * size, '\x7f');
    image += std::string(static_cast<std::size_t>(maskStride) * size, '\0');
    // The six-byte file header holds a reserved zero, type 1 and an image count of 1. The single
    // 16-byte directory entry follows, and that is why the image offset written below is 22.
    std::string file = le(0, 2) + le(1, 2) + le(1, 2);
    // Width and height are stored as single bytes in the directory, so `size` must fit in a byte.
    // For a 16-pixel, 32-bit icon the image is 40 + 1024 + 64 = 1128 bytes.
    file += std::string(1, static_cast<char>(size)) + std::string(1, static_cast<char>(size)) + le(0, 2) + le(1, 2) +
            le(bits, 2) + le(static_cast<std::uint32_t>(image.size()), 4) + le(22, 4);
    return file + image;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { platform::clearPostedWindowEvents(); }
    void TearDown() override { platform::clearPostedWindowEvents(); }
};

TEST_F(WindowTest, OpensWithTheClientSizeAndADrawingContext) {
    platform::WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.title = "Test";
    settings.minimumWidth = 100;
    settings.minimumHeight = 100;
    std::unique_ptr<platform::Window> window = platform::Window::open(settings);
    ASSERT_NE(window, nullptr) << platform::lastWindowError();
    int width = 0;
    int height = 0;
    window->clientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    // Swapping buffers needs a context, so it must fail until createGLContext succeeds.
    EXPECT_FALSE(window->swapBuffers());   // no context yet
    ASSERT_TRUE(window->createGLContext()) << platform::lastWindowError();
    EXPECT_TRUE(window->hasGLContext());
    EXPECT_TRUE(window->swapBuffers());
    // The same two variables are reused here to hold the desktop size.
    EXPECT_TRUE(platform::desktopSize(width, height));
    EXPECT_GT(width, 0);
}

TEST_F(WindowTest, PostedEventsComeFirstInTheirOrder) {
    const platform::WindowEvent::Kind kinds[] = {platform::WindowEvent::CLOSE, platform::WindowEvent::MINIMIZED,
                                                 platform::WindowEvent::RESTORED, platform::WindowEvent::QUIT};
    for (auto kind : kinds) {
        platform::WindowEvent event;
        event.kind = kind;
        platform::postWindowEvent(event);
    }
    platform::WindowEvent event;
    for (auto kind : kinds) {
        ASSERT_TRUE(platform::waitWindowEvent(event));
        EXPECT_EQ(event.kind, kind);
    }
}

TEST(PictureFitTest, APictureFitsWholeScaledAndCentredBetweenBars) {
    struct Case {
        int pictureWidth, pictureHeight, areaWidth, areaHeight;
        float scale;
        int x, y, width, height;
    };
    // The scale is the smaller of the two area-to-picture ratios. For 1280 by 1024 the ratios are
    // 1.6 and about 1.71, so the scale is 1.6, the picture becomes 1280 by 960, and y = (1024 -
    // 960) / 2 = 32. An empty area or an empty picture keeps a scale of 1.
    const Case cases[] = {
        {800, 600, 1280, 1024, 1.6f, 0, 32, 1280, 960},      // bars above and below
        {800, 600, 1920, 1080, 1.8f, 240, 0, 1440, 1080},    // bars left and right
        {800, 600, 1024, 768, 1.28f, 0, 0, 1024, 768},       // no bars
        {800, 600, 800, 600, 1.0f, 0, 0, 800, 600},
        {800, 600, 640, 480, 0.8f, 0, 0, 640, 480},          // smaller
        {800, 600, 0, 0, 1.0f, 0, 0, 800, 600},              // no area: as it is
        {0, 600, 1280, 1024, 1.0f, 0, 0, 0, 600},            // no picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.areaWidth) + " by " + std::to_string(c.areaHeight));
        const platform::PictureFit fit = platform::fitPicture(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_EQ(fit.x, c.x);
        EXPECT_EQ(fit.y, c.y);
        EXPECT_EQ(fit.width, c.width);
        EXPECT_EQ(fit.height, c.height);
    }
}

TEST_F(WindowTest, PointerPositionsOfAScaledPictureAreThePicturesPixels) {
    platform::WindowSettings settings;
    settings.width = 1280;
    settings.height = 1024;
    settings.title = "scaled";
    std::unique_ptr<platform::Window> window = platform::Window::open(settings);
    ASSERT_NE(window, nullptr) << platform::lastWindowError();
    EXPECT_FALSE(window->showsScaledPicture());
    window->setPictureSize(800, 600);
    ASSERT_TRUE(window->showsScaledPicture());
    // A click in the window's middle, and on the bar above the picture.
    for (const auto& [clientX, clientY, pictureX, pictureY] :
         {std::tuple{640, 512, 400, 300}, std::tuple{0, 32, 0, 0}, std::tuple{1279, 991, 799, 599},
          std::tuple{640, 10, 400, -14}}) {
        // With a scale of 1.6 and a 32-pixel bar on top, (1279, 991) maps to 799.375 and 599.375,
        // which become 799 and 599. On the bar, (10 - 32) / 1.6 = -13.75 becomes -14, so the
        // result is rounded down, not toward zero.
        ASSERT_TRUE(window->sendPointerEvent(platform::WindowEvent::MOUSE_BUTTON_DOWN, clientX, clientY, 1));
        platform::WindowEvent event;
        // (The system's queue may hand a new event out at the next poll.)
        bool taken = false;
        // The event may only show up on a later poll, so up to four polls are tried.
        for (int poll = 0; poll < 4 && !taken; ++poll) taken = platform::pollWindowEvent(event);
        ASSERT_TRUE(taken);
        EXPECT_EQ(event.kind, platform::WindowEvent::MOUSE_BUTTON_DOWN);
        EXPECT_EQ(event.x, pictureX) << clientX << "," << clientY;
        EXPECT_EQ(event.y, pictureY) << clientX << "," << clientY;
    }
    // Every pixel of the picture, taken to the window and back, is itself.
    for (int x = 0; x < 800; ++x) {
        int clientX = x;
        // Taking y from x % 600 covers every row as x runs through the 800 columns.
        int clientY = x % 600;
        window->fromPicture(clientX, clientY);
        window->toPicture(clientX, clientY);
        ASSERT_EQ(clientX, x);
        ASSERT_EQ(clientY, x % 600);
    }
    // Movements smaller than a pixel of the picture add up.
    int total = 0;
    for (int i = 0; i < 8; ++i) {
        int dx = 1;
        int dy = 0;
        // One window pixel is 0.625 of a picture pixel. The remainder is carried between calls, so
        // eight moves add up to exactly 5, whereas each call rounded on its own would yield 0.
        window->movementToPicture(dx, dy);
        total += dx;
    }
    EXPECT_EQ(total, 5) << "8 / 1.6";
    // Unscaled again: the window's own points.
    window->setPictureSize(0, 0);
    int x = 640;
    int y = 10;
    window->toPicture(x, y);
    EXPECT_EQ(x, 640);
    EXPECT_EQ(y, 10);
}

// The 32-bit and 24-bit icons are read and the 8-bit one is refused. "cut short" removes the last
// 100 of the 1150 bytes. "directory past the end" keeps the 6-byte header and only 4 bytes of the
// entry.
TEST_F(WindowTest, IconIsReadWhenTheFileHoldsAnImageItCanRead) {
    platform::WindowSettings settings;
    settings.width = 64;
    settings.height = 64;
    std::unique_ptr<platform::Window> window = platform::Window::open(settings);
    ASSERT_NE(window, nullptr) << platform::lastWindowError();

    testing_support::TempDir folder;
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
    };
    const std::string good = iconFile(16, 32);
    const Case cases[] = {
        {"32-bit", good, true},
        {"24-bit with mask", iconFile(16, 24), true},
        {"8-bit palette", iconFile(16, 8), false},
        {"cut short", good.substr(0, good.size() - 100), false},
        {"directory past the end", good.substr(0, 10), false},
        {"not an icon", "GIF89a", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(std::string(c.name) + ".ico");
        ASSERT_TRUE(testing_support::writeFile(path, c.bytes));
        EXPECT_EQ(window->setIconFromFile(path), c.read);
    }
    EXPECT_FALSE(window->setIconFromFile(folder.file("missing.ico")));
}

}  // namespace
