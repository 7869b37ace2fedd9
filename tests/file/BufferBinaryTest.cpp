/*
 * Checks file::BufferBinary, which loads a whole file as bytes and reads it through one position.
 * getByte moves the position and peekByte does not. readBytes copies either every byte asked for
 * or none, and does not move on failure. rewind goes back to the first byte. close and a failed
 * open both leave the buffer invalid, and then every read fails. Path lookup tolerates letter case
 * and backslash separators.
 */
#include "file/BufferBinary.h"

#include <string>

#include <gtest/gtest.h>

#include "string/StringTesting.h"
#include "support/TestSupport.h"

namespace {

using string_testing::text;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(FileBufferBinary, HoldsTheWholeFileAndReadsStopAtTheEnd) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("data.bin"), std::string("\x0A\x0B\x0C", 3)));
    file::BufferBinary buffer(text(dir.file("data.bin")));
    ASSERT_TRUE(buffer.isValid());
    ASSERT_EQ(buffer.numBytes(), 3u);
    EXPECT_EQ(*buffer.firstByte(), 0x0A);
    EXPECT_EQ(*buffer.byteAt(2), 0x0C);

    unsigned char bytes[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_FALSE(buffer.readBytes(bytes, 4));   // 3 left: nothing copied, no move
    EXPECT_EQ(bytes[0], 0xEE);
    EXPECT_FALSE(buffer.atEnd());

    unsigned char byte = 0;
    ASSERT_TRUE(buffer.peekByte(byte));
    EXPECT_EQ(byte, 0x0A);
    ASSERT_TRUE(buffer.getByte(byte));
    EXPECT_EQ(byte, 0x0A);
    ASSERT_TRUE(buffer.readBytes(bytes, 2));
    EXPECT_EQ(bytes[0], 0x0B);
    EXPECT_EQ(bytes[1], 0x0C);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_FALSE(buffer.getByte(byte));
    EXPECT_FALSE(buffer.peekByte(byte));
    // A zero-byte read at the end of a valid buffer still succeeds.
    EXPECT_TRUE(buffer.readBytes(bytes, 0));

    ASSERT_TRUE(buffer.rewind());
    ASSERT_TRUE(buffer.getByte(byte));
    EXPECT_EQ(byte, 0x0A);

    buffer.close();
    EXPECT_FALSE(buffer.isValid());
    EXPECT_FALSE(buffer.getByte(byte));
    EXPECT_FALSE(buffer.rewind());
    // A closed buffer counts as being at its end.
    EXPECT_TRUE(buffer.atEnd());
}

TEST(FileBufferBinary, EmptyFileIsValidAndAtItsEnd) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("empty.bin"), ""));
    file::BufferBinary buffer(text(dir.file("empty.bin")));
    EXPECT_TRUE(buffer.isValid());
    EXPECT_EQ(buffer.numBytes(), 0u);
    EXPECT_TRUE(buffer.atEnd());
}

TEST(FileBufferBinary, MissingFileOrFolderGivesAnInvalidEmptyBuffer) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("data.bin"), "xyz"));
    file::BufferBinary buffer(text(dir.file("data.bin")));
    ASSERT_TRUE(buffer.isValid());
    // Opening the folder itself fails just as a missing file does. Once the buffer is invalid,
    // even a zero-byte read fails, unlike at the end of a valid buffer.
    for (const std::string& path : {dir.file("missing.bin"), dir.path()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(buffer.open(text(path)));
        EXPECT_FALSE(buffer.isValid());
        unsigned char bytes[1] = {};
        EXPECT_FALSE(buffer.readBytes(bytes, 0));
        EXPECT_FALSE(buffer.readBytes(bytes, 1));
    }
}

// The file was written as "Cache/Textures.DAT" and is found through "\cache\textures.dat" under
// the same folder.
TEST(FileBufferBinary, FindsAFileNamedInAnotherCaseOrWithBackslashes) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("Cache/Textures.DAT"), "ab"));
    const std::string windowsStyle = dir.path() + "\\cache\\textures.dat";
    file::BufferBinary buffer(text(windowsStyle));
    ASSERT_TRUE(buffer.isValid());
    EXPECT_EQ(buffer.numBytes(), 2u);
}

}  // namespace
