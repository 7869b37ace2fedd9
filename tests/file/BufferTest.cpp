/*
 * Checks file::Buffer, which loads a text file as UTF-16 characters. A UTF-16 byte-order mark
 * chooses the byte order and is dropped. Without one, each byte becomes one Latin-1 character.
 * Reads share one position: getChar, peekChar relative to the last character read, readChars,
 * readLine and matches. back and rewind move the position. open replaces the contents, and a
 * failed open leaves the buffer empty and invalid, so every read fails.
 */
#include "file/Buffer.h"

#include <string>

#include <gtest/gtest.h>

#include "string/StringPrinters.h"
#include "support/TestSupport.h"

namespace {

using testing_support::fixturePath;
using testing_support::TempDir;
using testing_support::writeFile;

String fixture(const char* name) { return string::fromUtf8(fixturePath(std::string("file/") + name)); }

// firstChar may be null for an empty buffer, so an empty literal stands in for it.
std::u16string contents(const file::Buffer& buffer) {
    return std::u16string(buffer.firstChar() ? buffer.firstChar() : u"", buffer.numChars());
}

// A file holding only a byte-order mark gives no characters and is at its end at once. Latin-1
// bytes keep their line ends as they are.
TEST(FileBuffer, DetectsTheByteOrderMarkOrReadsBytesAsLatin1) {
    struct Case {
        const char* file;
        std::u16string characters;
    } cases[] = {
        {"utf16le-mark-only.txt", u""},
        {"utf16be-AB.txt", u"AB"},
        {"one-byte.txt", u"A"},
        // UTF-8 is not decoded: its mark stays as three characters.
        {"utf8-mark.txt", u"\u00EF\u00BB\u00BFabc"},
        {"utf16le-odd.txt", u"AB"},
        {"latin1.txt", u"caf\u00E9\r\nna\u00EFve\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        file::Buffer buffer(fixture(c.file));
        ASSERT_TRUE(buffer.isValid());
        EXPECT_EQ(contents(buffer), c.characters);
        EXPECT_EQ(buffer.atEnd(), c.characters.empty());
    }
}

TEST(FileBuffer, LittleEndianTextKeepsCharactersBeyondLatin1) {
    TempDir dir;
    // FF FE is the little-endian mark. Then 00 01 gives U+0100 and 3A 26 gives U+263A, both beyond
    // Latin-1.
    ASSERT_TRUE(writeFile(dir.file("le.txt"), std::string("\xFF\xFE\x00\x01\x3A\x26", 6)));
    file::Buffer buffer(string::fromUtf8(dir.file("le.txt")));
    ASSERT_TRUE(buffer.isValid());
    EXPECT_EQ(contents(buffer), u"\u0100\u263A");
}

TEST(FileBuffer, MissingFileOrFolderLeavesItInvalidAndEveryReadFails) {
    TempDir dir;
    for (const std::string& path : {dir.file("missing.txt"), dir.path()}) {
        SCOPED_TRACE(path);
        file::Buffer buffer;
        EXPECT_FALSE(buffer.open(string::fromUtf8(path)));
        EXPECT_FALSE(buffer.isValid());
        EXPECT_EQ(buffer.numChars(), 0u);
        char16_t c = 0;
        String line;
        EXPECT_FALSE(buffer.getChar(c));
        EXPECT_FALSE(buffer.peekChar(c, 1));
        EXPECT_FALSE(buffer.readLine(line));
        EXPECT_FALSE(buffer.rewind());
        // Even matching the empty string fails on an invalid buffer.
        EXPECT_FALSE(buffer.matches(u""));
        EXPECT_EQ(buffer.toString().numChars(), 0u);
    }
}

TEST(FileBuffer, ReopeningReplacesTheContents) {
    file::Buffer buffer(fixture("utf16be-AB.txt"));
    char16_t c = 0;
    ASSERT_TRUE(buffer.getChar(c));
    ASSERT_TRUE(buffer.open(fixture("one-byte.txt")));
    EXPECT_EQ(contents(buffer), u"A");
    ASSERT_TRUE(buffer.getChar(c));
    EXPECT_EQ(c, u'A');
    // A failed reopen leaves no characters from the earlier file.
    EXPECT_FALSE(buffer.open(fixture("no-such-file.txt")));
    EXPECT_EQ(buffer.numChars(), 0u);
}

// Empty lines are skipped and CR LF counts as one line end. At the end readLine returns false and
// leaves the line empty. rewind makes the lines readable again.
TEST(FileBuffer, ReadLineSkipsEmptyLinesAndTakesCrLfAsOneEnd) {
    file::Buffer buffer(fixture("lines-crlf.txt"));
    String line;
    ASSERT_TRUE(buffer.readLine(line));
    EXPECT_EQ(line, String(u"a"));
    ASSERT_TRUE(buffer.readLine(line));
    EXPECT_EQ(line, String(u"b"));
    EXPECT_FALSE(buffer.readLine(line));
    EXPECT_EQ(line.numChars(), 0u);
    EXPECT_TRUE(buffer.atEnd());

    ASSERT_TRUE(buffer.rewind());
    ASSERT_TRUE(buffer.readLine(line));
    EXPECT_EQ(line, String(u"a"));
}

// Offset 0 is the character last read and offset 1 the one after it. Before the first read there
// is no character at offset 0.
TEST(FileBuffer, PeekLooksAroundThePositionWithoutMoving) {
    file::Buffer buffer(fixture("utf16be-AB.txt"));
    char16_t c = 0;
    EXPECT_FALSE(buffer.peekChar(c, 0));   // before the first character
    ASSERT_TRUE(buffer.getChar(c));
    ASSERT_TRUE(buffer.peekChar(c, 0));
    EXPECT_EQ(c, u'A');
    ASSERT_TRUE(buffer.peekChar(c, 1));
    EXPECT_EQ(c, u'B');
    EXPECT_FALSE(buffer.peekChar(c, 2));   // past the last character
    ASSERT_TRUE(buffer.getChar(c));
    EXPECT_EQ(c, u'B');
    EXPECT_FALSE(buffer.getChar(c));
    EXPECT_TRUE(buffer.atEnd());
}

TEST(FileBuffer, ReadCharsMatchesAndBack) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("t.txt"), "<?xml?>"));
    file::Buffer buffer(string::fromUtf8(dir.file("t.txt")));
    // matches compares from the position without moving it, so all three checks start at "<".
    EXPECT_TRUE(buffer.matches(u""));
    EXPECT_TRUE(buffer.matches(u"<?xml"));
    EXPECT_FALSE(buffer.matches(u"<?xml?>!"));   // runs past the end

    char16_t four[4] = {};
    ASSERT_TRUE(buffer.readChars(four, 4));
    EXPECT_EQ(std::u16string(four, 4), u"<?xm");
    char16_t many[8] = {};
    EXPECT_FALSE(buffer.readChars(many, 4));   // only 3 left: nothing copied, no move
    EXPECT_EQ(many[0], 0);
    // After four characters are read, "l?>" is what remains.
    EXPECT_TRUE(buffer.matches(u"l?>"));
    // Moving back four characters returns to the start of the text.
    buffer.back(4);
    EXPECT_TRUE(buffer.matches(u"<?xml?>"));

    // Moving back past the start makes reads fail instead of reading outside the text.
    buffer.back(2);
    char16_t c = 0;
    EXPECT_FALSE(buffer.getChar(c));
    EXPECT_FALSE(buffer.matches(u"<"));
    // toString gives the whole text whatever the position.
    EXPECT_EQ(buffer.toString(), String(u"<?xml?>"));
}

}  // namespace
