// The binary form of String and Symbol values.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "file/BufferBinary.h"
#include "misc/Symbol.h"
#include "string/StringPrinters.h"
#include "string/StringTesting.h"
#include "string/XString.h"
#include "support/TestSupport.h"

namespace {

using string_testing::text;
using testing_support::CaptureStream;
using testing_support::TempDir;
using testing_support::writtenBytes;
using testing_support::writeFile;

TEST(StringBinaryForm, WidthByteCharactersAndTerminatorRoundTrip) {
    TempDir dir;
    const std::string path = dir.file("s.bin");
    struct Case {
        const char* name;
        String text;
        std::string bytes;
    } cases[] = {
        {"abc", String(u"abc"), std::string("\x01\x61\x62\x63\x00", 5)},
        {"latin-1 stays one byte", String(u"\u00E9"), std::string("\x01\xE9\x00", 3)},
        {"U+0100 makes width 2", String(u"a\u0100"), std::string("\x02\x61\x00\x00\x01\x00\x00", 7)},
        {"empty", String(u""), std::string("\x00", 1)},
        {"unallocated", String(), std::string("\x00", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writtenBytes([&](std::FILE* f) { return c.text.serialize(f); }, path), c.bytes);
        file::BufferBinary buffer(text(path));
        // Starting from other text shows that deserialize replaces the old contents instead of
        // adding to them.
        String read(u"previous");
        ASSERT_TRUE(read.deserialize(buffer));
        EXPECT_EQ(read.numChars(), c.text.numChars());
        EXPECT_EQ(std::u16string(read.text()), std::u16string(c.text.text()));
        EXPECT_TRUE(buffer.atEnd());
    }
}

TEST(StringBinaryForm, ReadsRecordsBackToBack) {
    TempDir dir;
    // These are three records back to back. The first is width 1 "hi". The second is width 2,
    // holding one character 0x263A and a two-byte terminator. The third is a lone zero width byte,
    // which gives an empty string.
    ASSERT_TRUE(writeFile(dir.file("two.bin"), std::string("\x01hi\x00\x02\x3A\x26\x00\x00\x00", 10)));
    file::BufferBinary buffer(text(dir.file("two.bin")));
    String first, second, third;
    ASSERT_TRUE(first.deserialize(buffer));
    ASSERT_TRUE(second.deserialize(buffer));
    ASSERT_TRUE(third.deserialize(buffer));
    EXPECT_EQ(first, String(u"hi"));
    EXPECT_EQ(second, String(u"\u263A"));
    EXPECT_EQ(third.numChars(), 0u);
    EXPECT_TRUE(buffer.atEnd());
}

TEST(StringBinaryForm, TruncatedOrMalformedFormFailsWithALogLine) {
    TempDir dir;
    // Each case pairs bad input with the log text to look for. For width 3, only the function name
    // is checked, not which check failed.
    struct Case {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"no width byte", "", "String::deserialize: check failed: buffer.getByte( bytesPerChar )"},
        {"no terminator", std::string("\x01\x61\x62", 3),
         "String::deserialize: check failed: buffer.readBytes( &character, bytesPerChar )"},
        {"half a wide character", std::string("\x02\x61\x00\x62", 4), "buffer.readBytes( &character, bytesPerChar )"},
        {"width 3", std::string("\x03\x61\x00\x00\x00", 5), "String::deserialize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(dir.file("bad.bin"), c.bytes));
        file::BufferBinary buffer(text(dir.file("bad.bin")));
        String read(u"previous");
        CaptureStream capture;
        EXPECT_FALSE(read.deserialize(buffer));
        EXPECT_NE(capture.text().find(c.logged), std::string::npos);
        // After a failure the String is left empty rather than keeping "previous". A Symbol,
        // tested below, keeps its old value instead.
        EXPECT_EQ(read.numChars(), 0u);
    }
}

TEST(SymbolBinaryForm, RoundTripGivesTheSameInternedSymbol) {
    TempDir dir;
    const std::string path = dir.file("sym.bin");
    // Symbol::empty() is included so the zero-width form also goes through both readers.
    for (Symbol symbol : {Symbol(u"fishSwap"), Symbol(u"\u0100ber"), Symbol::empty()}) {
        SCOPED_TRACE(platform::toUtf8(symbol.text()));
        writtenBytes([&](std::FILE* f) { return symbol.serialize(f); }, path);

        file::BufferBinary buffer(text(path));
        Symbol fromBuffer;
        ASSERT_TRUE(fromBuffer.deserialize(buffer));
        EXPECT_EQ(fromBuffer.text(), symbol.text());   // the same pointer

        // The same bytes are read again through the stdio overload, which must also return the
        // interned pointer.
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        Symbol fromStream;
        EXPECT_TRUE(fromStream.deserialize(file));
        std::fclose(file);
        EXPECT_EQ(fromStream.text(), symbol.text());
    }
    // Symbol::empty() and a default Symbol both write the single zero byte. "ab" writes width 1,
    // its two characters and a one-byte terminator.
    EXPECT_EQ(writtenBytes([](std::FILE* f) { return Symbol::empty().serialize(f); }, path), std::string("\x00", 1));
    EXPECT_EQ(writtenBytes([](std::FILE* f) { return Symbol().serialize(f); }, path), std::string("\x00", 1));
    EXPECT_EQ(writtenBytes([](std::FILE* f) { return Symbol(u"ab").serialize(f); }, path),
              std::string("\x01\x61\x62\x00", 4));
}

TEST(SymbolBinaryForm, TruncatedFormLeavesTheSymbolAndLogs) {
    TempDir dir;
    // The file holds a width byte and two characters but no terminator, so both readers run out of
    // input.
    ASSERT_TRUE(writeFile(dir.file("cut.bin"), std::string("\x01\x61\x62", 3)));
    const Symbol before(u"before");

    file::BufferBinary buffer(text(dir.file("cut.bin")));
    Symbol fromBuffer = before;
    CaptureStream capture;
    EXPECT_FALSE(fromBuffer.deserialize(buffer));

    std::FILE* file = std::fopen(dir.file("cut.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    Symbol fromStream = before;
    EXPECT_FALSE(fromStream.deserialize(file));
    std::fclose(file);
    const std::string log = capture.text();

    EXPECT_EQ(fromBuffer, before);
    EXPECT_EQ(fromStream, before);
    // The two readers fail at different checks: the buffer reader reads bytesPerChar bytes at a
    // time, while the stdio reader calls fread with sizeof( character ).
    EXPECT_NE(log.find("Symbol::deserialize: check failed: buffer.readBytes( &character, bytesPerChar )"),
              std::string::npos);
    EXPECT_NE(log.find("Symbol::deserialize: check failed: fread( &character, sizeof( character ), 1, file ) == 1"),
              std::string::npos);
}

}  // namespace
