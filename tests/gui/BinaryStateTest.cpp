// The binary state of pages and widgets: the bytes written, reading them back,
// and state that is cut short or malformed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "file/BufferBinary.h"
#include "gui/GuiTesting.h"
#include "gui/Page.h"
#include "support/TestSupport.h"
#include "video/AnimationState.h"

namespace {

using testing_support::TempDir;

class BinaryStateTest : public gui_testing::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // The fixture owns this page and deletes it in TearDown.
        page = newPage(u"menu");
        a = gui_testing::boxWidget(u"a", 10, 10, 10, 20);
        // The fractional y checks that positions are stored as exact floats.
        b = gui_testing::boxWidget(u"b", 10, 10, -5, 7.5f);
        b1 = gui_testing::boxWidget(u"b1", 10, 10, 1, 2);
        page->addChild(a);
        page->addChild(b);
        b->addChild(b1);
        // Hidden, so b's visible byte is written as 0.
        b->setVisible(false);
        b1->read(gui_testing::dictionary(
            u"( animation: ( active: ( channels: ( translationY: ( loop: 'false' frames: [ ( time: 0 value: 0 )"
            u" ( time: 10 value: 10 ) ] ) ) ) ) )"));
        page->setState(GUI::PAGE_ACTIVE);
        page->update(1.25f);
    }
    void TearDown() override {
        delete page;
        GuiFixture::TearDown();
    }

    // Serializes the page into a file and returns the file's bytes.
    std::string written() {
        return testing_support::writtenBytes([this](std::FILE* file) { return page->serialize(file); },
                                             dir.file("state.bin"));
    }
    // Reads the bytes into the page; whether that succeeded.
    bool readBack(const std::string& bytes) {
        const std::string path = dir.file("read.bin");
        EXPECT_TRUE(testing_support::writeFile(path, bytes));
        file::BufferBinary buffer(string::fromUtf8(path));
        // An empty file may give an invalid buffer; the page must still refuse it rather than
        // crash.
        EXPECT_TRUE(buffer.isValid() || bytes.empty());
        return page->deserialize(buffer);
    }

    TempDir dir;
    GUI::Page* page = nullptr;
    GUI::Widget* a = nullptr;
    GUI::Widget* b = nullptr;
    GUI::Widget* b1 = nullptr;
};

// Copies with memcpy, so offsets that are not float-aligned are read without misaligned access, in
// the same byte order the page wrote.
float floatAt(const std::string& bytes, std::size_t offset) {
    float value = 0.0f;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

void putFloat(std::string& bytes, std::size_t offset, float value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The layout is one state byte, a four-byte time, then nine bytes per widget (float x, float y,
// visible byte) for the page, a, b and b1: 1 + 4 + 4 × 9 = 41 bytes.
TEST_F(BinaryStateTest, ThePageStateComesFirstThenEachWidgetInTreeOrder) {
    const std::string bytes = written();
    // State and time, then x, y and visible for the page, a, b and b1.
    ASSERT_EQ(bytes.size(), 1u + 4u + 4 * 9u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(floatAt(bytes, 1), 1.25f);
    const struct {
        float x, y;
        char visible;
    } widgets[] = {{400, 300, 1}, {10, 20, 1}, {-5, 7.5f, 0}, {1, 2, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        // For example, b1 (i = 3) starts at 5 + 27 = 32, with its visible byte at 40.
        const std::size_t at = 5 + 9 * i;
        EXPECT_EQ(floatAt(bytes, at), widgets[i].x) << i;
        EXPECT_EQ(floatAt(bytes, at + 4), widgets[i].y) << i;
        EXPECT_EQ(bytes[at + 8], widgets[i].visible) << i;
    }
}

// Every value is spoiled before the read, so each check proves the read restored it; writing again
// must give the same bytes.
TEST_F(BinaryStateTest, ReadingBackRestoresPositionsVisibilityStateAndAnimation) {
    const std::string bytes = written();
    page->setState(GUI::PAGE_EXIT);
    a->setPosition(math::Vector2D(0, 0));
    b->setVisible(true);
    b1->setPosition(math::Vector2D(9, 9));
    ASSERT_TRUE(readBack(bytes));
    EXPECT_EQ(page->state(), GUI::PAGE_ACTIVE);
    EXPECT_EQ(page->timeInState(), 1.25f);
    EXPECT_EQ(a->position(), math::Vector2D(10, 20));
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b1->position(), math::Vector2D(1, 2));
    // The animation shows the state read, at the time read.
    EXPECT_FLOAT_EQ(b1->animationState().translation.y, 1.25f);
    EXPECT_EQ(written(), bytes);
}

TEST_F(BinaryStateTest, ShortOrMalformedStateIsAnErrorAndNeverACrash) {
    const std::string good = written();
    // Every prefix shorter than the full state fails, down to no bytes at all.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(readBack(good.substr(0, length))) << length;

    const auto changed = [&good](std::size_t offset, char byte) {
        std::string bytes = good;
        bytes[offset] = byte;
        return bytes;
    };
    EXPECT_FALSE(readBack(changed(0, 4)));           // no state 4
    EXPECT_FALSE(readBack(changed(0, '\xff')));
    // Offset 22 is a's visible byte (5 + 9 + 8); only 0 and 1 are accepted there.
    EXPECT_FALSE(readBack(changed(5 + 9 + 8, 2)));   // a's visible flag
    // A negative, NaN or infinite time in state is rejected.
    for (float time : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        std::string bytes = good;
        putFloat(bytes, 1, time);
        EXPECT_FALSE(readBack(bytes)) << time;
    }
    // Whatever was read, every value stays usable and the good state still reads.
    EXPECT_LE(page->state(), GUI::PAGE_INACTIVE);
    EXPECT_TRUE(std::isfinite(page->timeInState()));
    EXPECT_TRUE(readBack(good));
    EXPECT_EQ(a->position(), math::Vector2D(10, 20));
    // Extra bytes after the tree are left for the caller.
    EXPECT_TRUE(readBack(good + "more"));
}

}  // namespace
