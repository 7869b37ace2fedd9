#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Window.h"
#include "support/TestSupport.h"

namespace {

std::string le(std::uint32_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A Windows icon file with one uncompressed image of `bits` bits per pixel.
std::string iconFile(int size, int bits) {
    const int stride = ((size * bits + 31) / 32) * 4;
    const int maskStride = ((size + 31) / 32) * 4;
    std::string image = le(40, 4) + le(size, 4) + le(size * 2, 4) + le(1, 2) + le(bits, 2) + le(0, 4) +
                        le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4);
    image += std::string(static_cast<std::size_t>(stride) * size, '\x7f');
    image += std::string(static_cast<std::size_t>(maskStride) * size, '\0');
    std::string file = le(0, 2) + le(1, 2) + le(1, 2);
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
    EXPECT_FALSE(window->swapBuffers());   // no context yet
    ASSERT_TRUE(window->createGLContext()) << platform::lastWindowError();
    EXPECT_TRUE(window->hasGLContext());
    EXPECT_TRUE(window->swapBuffers());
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
