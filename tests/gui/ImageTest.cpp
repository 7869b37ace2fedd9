// The image, line and scrim widgets: their bounds, the image's billboard
// replacement and binary form, and the scrim's fill.

#include <gtest/gtest.h>

#include <string>

#include "file/BufferBinary.h"
#include "gui/GuiTesting.h"
#include "gui/Image.h"
#include "gui/Page.h"
#include "support/TestSupport.h"
#include "text/TextTesting.h"
#include "video/Billboard2D.h"
#include "video/SizedWindow.h"
#include "video/VideoTesting.h"

namespace {

// Adds destruction of the window singleton after the base TearDown, since the scrim test installs
// its own sized window.
class ImageTest : public gui_testing::GuiFixture {
protected:
    void TearDown() override {
        GuiFixture::TearDown();
        video::Window::destroyInstance();
    }
};

TEST_F(ImageTest, LineAndImageBounds) {
    struct Case {
        const char16_t* source;
        math::Rectangle bounds;
    };
    // First case: x runs 10 to 30 and y 0 to 10, grown by 2 on each side, giving (8, -2, 24, 14).
    // Swapping the ends gives the same box.
    const Case lines[] = {
        {u"( start: [ 10 10 ] end: [ 30 0 ] width: 2 )", {8, -2, 24, 14}},
        {u"( start: [ 30 0 ] end: [ 10 10 ] width: 2 )", {8, -2, 24, 14}},
        {u"( end: [ 0 5 ] )", {-1, -1, 2, 7}},
    };
    for (const Case& c : lines) {
        GUI::Line line;
        line.read(gui_testing::dictionary(c.source));
        EXPECT_EQ(line.localBounds(), c.bounds);
    }
    // An image's bounds are its billboard size centred on the origin: 64 by 32 gives (-32, -16,
    // 64, 32).
    const Case images[] = {
        {u"( billboard: ( size: [ 64 32 ] ) )", {-32, -16, 64, 32}},
        {u"( )", {0, 0, 0, 0}},   // no billboard: nothing to measure
    };
    for (const Case& c : images) {
        GUI::Image image;
        image.read(gui_testing::dictionary(c.source));
        EXPECT_EQ(image.localBounds(), c.bounds);
    }
}

TEST_F(ImageTest, ASecondBillboardReplacesTheFirst) {
    GUI::Image image;
    image.read(gui_testing::dictionary(u"( billboard: ( size: [ 64 32 ] ) )"));
    // The second read replaces the billboard, and the bounds follow the new 8 by 4 size: (-4, -2,
    // 8, 4).
    image.read(gui_testing::dictionary(u"( billboard: ( size: [ 8 4 ] ) color: [ 1 0 0 0.5 ] )"));
    ASSERT_NE(image.billboard(), nullptr);
    EXPECT_EQ(image.billboard()->size(), math::Vector2D(8, 4));
    EXPECT_EQ(image.localBounds(), math::Rectangle(-4, -2, 8, 4));
    // Drawing an image without a billboard does nothing and does not fail.
    GUI::Page* page = addPage(u"menu");
    page->addChild(new GUI::Image());
    page->open();
    video_testing::RecordingCanvas canvas;
    // No expectations on the canvas; the test only requires that rendering returns.
    page->render(canvas);
}

TEST_F(ImageTest, TheImageBinaryFormKeepsSizeSnapAndColour) {
    testing_support::TempDir dir;
    GUI::Image image;
    image.read(gui_testing::dictionary(
        u"( billboard: ( size: [ 64 32 ] ) snapTranslation: 'true' color: [ 1 0 0 0.5 ] )"));
    // The serialized bytes pass through a temporary file and are read back as a string.
    const std::string bytes =
        testing_support::writtenBytes([&](std::FILE* file) { return image.serialize(file); }, dir.file("i.bin"));

    GUI::Image copy;
    ASSERT_TRUE(testing_support::writeFile(dir.file("in.bin"), bytes));
    {
        file::BufferBinary buffer(string::fromUtf8(dir.file("in.bin")));
        EXPECT_TRUE(copy.deserialize(buffer));
    }
    ASSERT_NE(copy.billboard(), nullptr);
    EXPECT_EQ(copy.billboard()->size(), math::Vector2D(64, 32));
    EXPECT_TRUE(copy.snapsTranslation());
    EXPECT_EQ(copy.color(), Color(1, 0, 0, 0.5f));

    // Every cut gives an error, never a crash.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // Every prefix from empty up to one byte short is written out, and each must make
        // deserialize return false.
        ASSERT_TRUE(testing_support::writeFile(dir.file("short.bin"), bytes.substr(0, length)));
        GUI::Image reader;
        file::BufferBinary buffer(string::fromUtf8(dir.file("short.bin")));
        EXPECT_FALSE(reader.deserialize(buffer)) << length;
    }
}

TEST_F(ImageTest, AScrimFillsTheWindowFromItsOrigin) {
    video_testing::SizedWindow::install(640, 480);
    GUI::Page* page = addPage(u"menu");
    auto* scrim = new GUI::ScrimWidget();
    scrim->read(gui_testing::dictionary(u"( color: [ 0 0 0 0.5 ] position: [ 10 20 ] )"));
    page->addChild(scrim);
    page->open();
    text_testing::TextCanvas canvas;
    page->render(canvas);
    // One quad of the window's size in the widget's own coordinates, so that
    // on the screen it is shifted by the widget's position.
    const std::vector<text_testing::Drawn> strips = canvas.strips();
    ASSERT_EQ(strips.size(), 1u);
    // The quad spans (0, 0) to the window size (640, 480), not offset by the position (10, 20),
    // with the corners in strip order.
    EXPECT_EQ(strips[0].corners, (std::vector<math::Vector2D>{{0, 480}, {0, 0}, {640, 480}, {640, 0}}));
    EXPECT_EQ(strips[0].color, text_testing::packed(0, 0, 0, 0.5f));
}

}  // namespace
