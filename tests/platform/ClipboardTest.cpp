// The clipboard: the text conversion both ways, a real round trip through SDL's
// clipboard, and the test stand-in's empty and failing states.

#include <gtest/gtest.h>

#include <string>

#include "platform/Clipboard.h"

namespace {

// Only a carriage return directly before a line feed is removed. Lone, trailing and reversed pairs
// stay, multi-byte UTF-8 becomes the matching UTF-16, and empty gives empty.
TEST(Clipboard, ReadsUtf8AsSixteenBitTextWithCarriageReturnLineFeedAsOneLineFeed) {
    const struct {
        const char* utf8;
        std::u16string text;
    } cases[] = {
        {"a\r\nb", u"a\nb"},
        {"\r\n\r\n", u"\n\n"},
        {"a\rb", u"a\rb"},       // a lone carriage return stays
        {"a\r\r\nb", u"a\r\nb"},  // only the one right before the line feed goes
        {"end\r", u"end\r"},
        {"a\n\rb", u"a\n\rb"},
        {"caf\xc3\xa9 \xe2\x82\xac", u"caf\u00e9 \u20ac"},
        {"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::clipboardTextFromUtf8(c.utf8), c.text) << c.utf8;
}

TEST(Clipboard, TextGoesThroughTheSystemClipboardAndBack) {
    ASSERT_TRUE(platform::writeClipboardText(u"Line 1\r\nLine 2 caf\u00e9 \u20ac")) << platform::lastClipboardError();
    // The read appends to what the string already holds, so the prefix must survive.
    std::u16string read = u"before: ";
    ASSERT_EQ(platform::readClipboardText(read), platform::ClipboardRead::TEXT) << platform::lastClipboardError();
    EXPECT_EQ(read, u"before: Line 1\nLine 2 caf\u00e9 \u20ac");

    // After an empty text is written, the next read reports EMPTY rather than TEXT.
    ASSERT_TRUE(platform::writeClipboardText(u""));
    read.clear();
    EXPECT_EQ(platform::readClipboardText(read), platform::ClipboardRead::EMPTY);
    EXPECT_EQ(read, u"");
}

TEST(Clipboard, AStandInHoldsUtf8AndCanFail) {
    platform::TestClipboard clipboard;
    platform::TestClipboard* previous = platform::setTestClipboard(&clipboard);
    std::u16string read;
    EXPECT_EQ(platform::readClipboardText(read), platform::ClipboardRead::EMPTY);
    EXPECT_TRUE(platform::writeClipboardText(u"x \u00e9"));
    EXPECT_EQ(clipboard.utf8, "x \xc3\xa9");

    clipboard.failing = true;
    EXPECT_FALSE(platform::writeClipboardText(u"lost"));
    EXPECT_EQ(clipboard.utf8, "x \xc3\xa9");
    EXPECT_EQ(platform::readClipboardText(read), platform::ClipboardRead::FAILED);
    EXPECT_EQ(read, u"");
    EXPECT_FALSE(platform::lastClipboardError().empty());
    EXPECT_EQ(platform::setTestClipboard(previous), &clipboard);
}

}  // namespace
