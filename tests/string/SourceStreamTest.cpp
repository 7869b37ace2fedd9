/*
 * Tests SourceStream, which reads a String from a start offset while counting lines and columns.
 * next advances and returns the character, or 0 at the end, and peek looks ahead without moving.
 * positionText names the source, the line and the column plus one. printSourceInfo prints the
 * current line with a caret under the position. Also tests copyLine, caretLine and
 * isIdentifierChar.
 */
#include <gtest/gtest.h>

#include <string>

#include "string/SourceStream.h"
#include "support/TestSupport.h"

namespace {

using string::SourceStream;

// Turns positionText into UTF-8 for comparison with literals.
std::string position(const SourceStream& s) { return s.positionText().toUtf8(); }

TEST(SourceStream, ColumnsRestartAtZeroAfterEachLineFeed) {
    const String text(u"ab\ncd");
    SourceStream s(text, String(u"test.!"), 0);
    EXPECT_EQ(s.line(), 1);
    EXPECT_EQ(s.column(), 1);
    EXPECT_EQ(position(s), "test.! line 1 character 2");

    EXPECT_EQ(s.next(), u'a');
    EXPECT_EQ(s.column(), 2);
    EXPECT_EQ(position(s), "test.! line 1 character 3");

    EXPECT_EQ(s.next(), u'b');
    EXPECT_EQ(s.next(), u'\n');
    EXPECT_EQ(s.line(), 2);
    EXPECT_EQ(s.column(), 0);

    EXPECT_EQ(s.next(), u'c');
    EXPECT_EQ(s.column(), 1);
    EXPECT_EQ(position(s), "test.! line 2 character 2");
}

// A tab adds 8 and does not round to a tab stop: from column 1 it gives 9, and from 0 after the
// line feed it gives 8.
TEST(SourceStream, TabAdvancesTheColumnByEight) {
    const String text(u"\tx\n\t");
    SourceStream s(text, String(u"n"), 0);
    s.next();
    EXPECT_EQ(s.column(), 9);
    s.next();
    s.next();
    s.next();
    EXPECT_EQ(s.column(), 8);
}

// peek returns 0 at and beyond the end, however far ahead. At the end, next returns 0 and leaves
// the offset and the reported position unchanged.
TEST(SourceStream, EndOfTextGivesZeroWithoutMoving) {
    const String text(u"xy");
    SourceStream s(text, String(u"n"), 0);
    EXPECT_EQ(s.peek(0), u'x');
    EXPECT_EQ(s.peek(1), u'y');
    EXPECT_EQ(s.peek(2), 0);
    EXPECT_EQ(s.peek(100), 0);
    EXPECT_EQ(s.offset(), 0);
    EXPECT_FALSE(s.atEnd());

    s.next();
    s.next();
    EXPECT_TRUE(s.atEnd());
    const std::string before = position(s);
    EXPECT_EQ(s.next(), 0);
    EXPECT_EQ(s.next(), 0);
    EXPECT_EQ(s.peek(0), 0);
    EXPECT_EQ(s.offset(), 2);
    EXPECT_EQ(position(s), before);

    // An empty text is at its end from the start.
    const String empty;
    SourceStream none(empty, String(u"empty"), 0);
    EXPECT_TRUE(none.atEnd());
    EXPECT_EQ(none.next(), 0);
    EXPECT_EQ(none.peek(0), 0);
}

// Offset 4 skips "one\n" without counting it, so the line and column restart at 1 and 1 on "two".
TEST(SourceStream, StartsAtTheOffsetOnLineOneColumnOne) {
    const String text(u"one\ntwo");
    SourceStream s(text, String(u"n"), 4);
    EXPECT_EQ(s.line(), 1);
    EXPECT_EQ(s.column(), 1);
    EXPECT_EQ(s.peek(0), u't');
    EXPECT_EQ(s.next(), u't');
    EXPECT_EQ(s.column(), 2);
}

// copyLine copies up to the line feed or the end, so starting on the line feed gives an empty
// line. caretLine(n) puts n - 1 blanks before the caret, with 0 and 1 both giving a bare caret.
TEST(SourceStream, LineCopiesAndCaretLines) {
    const String text(u"first line\nsecond");
    EXPECT_EQ(SourceStream::copyLine(text.text()).toUtf8(), "first line");
    EXPECT_EQ(SourceStream::copyLine(text.text() + 11).toUtf8(), "second");
    EXPECT_EQ(SourceStream::copyLine(text.text() + 10).numChars(), 0u);

    struct Case {
        int n;
        const char* caret;
    };
    for (const Case& c : {Case{0, "^"}, Case{1, "^"}, Case{2, " ^"}, Case{5, "    ^"}}) {
        EXPECT_EQ(SourceStream::caretLine(c.n).toUtf8(), c.caret) << c.n;
    }
}

TEST(SourceStream, SourceInfoPutsTheCaretUnderTheColumn) {
    const String text(u"first\nabcdef\nlast");
    SourceStream s(text, String(u"n"), 0);
    for (int i = 0; i < 9; ++i) s.next();   // "first\n" and "abc"
    ASSERT_EQ(s.line(), 2);
    ASSERT_EQ(s.column(), 3);

    testing_support::CaptureStream capture(testing_support::CaptureStream::Output);
    s.printSourceInfo();
    const std::string printed = capture.text();
    // Four blanks and a caret: the caret stands under the c.
    EXPECT_EQ(printed, "line 2\n> abcdef\n    ^\n");
}

// At the start the column is 1 and the caret falls under 'a'. After "cd" the column is 2, and the
// caret falls one place past 'd'.
TEST(SourceStream, SourceInfoOnTheFirstAndLastLines) {
    const String text(u"ab\ncd");
    SourceStream s(text, String(u"n"), 0);
    {
        testing_support::CaptureStream capture(testing_support::CaptureStream::Output);
        s.printSourceInfo();
        EXPECT_EQ(capture.text(), "line 1\n> ab\n  ^\n");
    }
    while (!s.atEnd()) s.next();
    testing_support::CaptureStream capture(testing_support::CaptureStream::Output);
    s.printSourceInfo();
    EXPECT_EQ(capture.text(), "line 2\n> cd\n   ^\n");
}

// A long line is quoted by 160 characters around the column, "..." marking
// what is left out; a line of 160 characters is still quoted whole.
TEST(SourceStream, SourceInfoOfALongLine) {
    // Each case reads `read` characters of a line of a's then b's. At 500 of 1000, the quote is
    // the 160 characters from 420 to 579 with "..." on both sides, and the caret gets 83 blanks: 3
    // for "..." and 80 for the a's shown. At 995, the window stops at the line's end, so no
    // closing "..." is added.
    const struct {
        unsigned length;
        unsigned read;
        std::string quote;
        unsigned caret;   // blanks before the caret
    } cases[] = {
        {160, 150, std::string(150, 'a') + std::string(10, 'b'), 150},
        {1000, 10, std::string(10, 'a') + std::string(150, 'b') + "...", 10},
        {1000, 500, "..." + std::string(80, 'a') + std::string(80, 'b') + "...", 83},
        {1000, 995, "..." + std::string(80, 'a') + std::string(5, 'b'), 83},
    };
    for (const auto& c : cases) {
        std::u16string line(c.read, u'a');
        line.append(c.length - c.read, u'b');
        const String text(line.c_str());
        SourceStream s(text, String(u"n"), 0);
        for (unsigned i = 0; i < c.read; ++i) s.next();
        testing_support::CaptureStream capture(testing_support::CaptureStream::Output);
        s.printSourceInfo();
        EXPECT_EQ(capture.text(), "line 1\n> " + c.quote + "\n  " + std::string(c.caret, ' ') + "^\n")
            << c.length << " " << c.read;
    }
}

// Only ASCII digits, letters and underscore count. The characters just outside each range ('/',
// '@', '[', '`', '{'), non-ASCII letters and 0 are refused.
TEST(SourceStream, IdentifierCharacters) {
    for (char16_t c : std::u16string(u"09AZaz_mQ5")) EXPECT_TRUE(xstring::isIdentifierChar(c)) << int(c);
    for (char16_t c : std::u16string(u"-. \t/@[`{\u00e9\u00c4\u0416\u00aa")) {
        EXPECT_FALSE(xstring::isIdentifierChar(c)) << int(c);
    }
    EXPECT_FALSE(xstring::isIdentifierChar(0));
}

}  // namespace
