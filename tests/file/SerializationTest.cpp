/*
 * Checks the fixed-width binary writers and readers in file. Each serializeX writes a value's
 * bytes little-endian to a stdio stream. Each deserializeX reads those bytes back from either a
 * stdio stream or a file::BufferBinary loaded from a file. A failed read or write returns false
 * and logs a line quoting the failed check. The target value keeps its old contents, except that a
 * failed bool read sets it to false. A failed BufferBinary read also leaves the position where it
 * was.
 */
#include "file/Serialization.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "file/BufferBinary.h"
#include "string/StringTesting.h"
#include "support/TestSupport.h"

namespace {

using string_testing::text;
using testing_support::CaptureStream;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writtenBytes;
using testing_support::writeFile;

TEST(Serialization, WritersWriteLittleEndianBytesAndReadersReadThemBack) {
    TempDir dir;
    const std::string path = dir.file("value.bin");
    struct Case {
        const char* name;
        std::function<bool(std::FILE*)> write;
        std::string bytes;
        std::function<bool(file::BufferBinary&)> readBack;   // true when the value read equals the one written
    } cases[] = {
        {"bool true", [](std::FILE* f) { return file::serializeBool(true, f); }, std::string("\x01", 1),
         [](file::BufferBinary& b) { bool v = false; return file::deserializeBool(v, b) && v; }},
        {"bool false", [](std::FILE* f) { return file::serializeBool(false, f); }, std::string("\x00", 1),
         [](file::BufferBinary& b) { bool v = true; return file::deserializeBool(v, b) && !v; }},
        {"char -1", [](std::FILE* f) { return file::serializeChar(-1, f); }, std::string("\xFF", 1),
         [](file::BufferBinary& b) { char v = 0; return file::deserializeChar(v, b) && v == -1; }},
        {"uchar 200", [](std::FILE* f) { return file::serializeUChar(200, f); }, std::string("\xC8", 1),
         [](file::BufferBinary& b) { unsigned char v = 0; return file::deserializeUChar(v, b) && v == 200; }},
        {"short -2", [](std::FILE* f) { return file::serializeShort(-2, f); }, std::string("\xFE\xFF", 2),
         [](file::BufferBinary& b) { short v = 0; return file::deserializeShort(v, b) && v == -2; }},
        {"ushort 0x1234", [](std::FILE* f) { return file::serializeUShort(0x1234, f); }, std::string("\x34\x12", 2),
         [](file::BufferBinary& b) { unsigned short v = 0; return file::deserializeUShort(v, b) && v == 0x1234; }},
        {"int -2", [](std::FILE* f) { return file::serializeInt(-2, f); }, std::string("\xFE\xFF\xFF\xFF", 4),
         [](file::BufferBinary& b) { int v = 0; return file::deserializeInt(v, b) && v == -2; }},
        {"uint 0x01020304", [](std::FILE* f) { return file::serializeUInt(0x01020304u, f); },
         std::string("\x04\x03\x02\x01", 4),
         [](file::BufferBinary& b) { unsigned v = 0; return file::deserializeUInt(v, b) && v == 0x01020304u; }},
        {"float 1.0", [](std::FILE* f) { return file::serializeFloat(1.0f, f); }, std::string("\x00\x00\x80\x3F", 4),
         [](file::BufferBinary& b) { float v = 0; return file::deserializeFloat(v, b) && v == 1.0f; }},
        {"float -infinity",
         [](std::FILE* f) { return file::serializeFloat(-std::numeric_limits<float>::infinity(), f); },
         std::string("\x00\x00\x80\xFF", 4),
         [](file::BufferBinary& b) { float v = 0; return file::deserializeFloat(v, b) && std::isinf(v) && v < 0; }},
    };
    // Every case overwrites the same path, so each BufferBinary sees only that case's bytes. atEnd
    // then shows the reader used exactly the bytes written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The low byte comes first, so 0x01020304 is written as 04 03 02 01. Float 1.0 has the bit
        // pattern 0x3F800000, which is written as 00 00 80 3F.
        EXPECT_EQ(writtenBytes(c.write, path), c.bytes);
        file::BufferBinary buffer(text(path));
        ASSERT_TRUE(buffer.isValid());
        EXPECT_TRUE(c.readBack(buffer));
        EXPECT_TRUE(buffer.atEnd());
    }
}

TEST(Serialization, NaNBitsPassUnchanged) {
    TempDir dir;
    // The bits are copied into a float with memcpy, and later compared as raw 32-bit patterns,
    // because a NaN never compares equal with ==.
    const std::uint32_t bits = 0x7FC01234u;
    float nan;
    std::memcpy(&nan, &bits, 4);
    EXPECT_EQ(writtenBytes([&](std::FILE* f) { return file::serializeFloat(nan, f); }, dir.file("nan.bin")),
              std::string("\x34\x12\xC0\x7F", 4));
    file::BufferBinary buffer(text(dir.file("nan.bin")));
    float read = 0;
    ASSERT_TRUE(file::deserializeFloat(read, buffer));
    std::uint32_t readBits = 0;
    std::memcpy(&readBits, &read, 4);
    EXPECT_EQ(readBits, bits);
}

TEST(Serialization, AnyNonZeroByteReadsTrue) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("b.bin"), std::string("\x02\x80\x00", 3)));
    file::BufferBinary buffer(text(dir.file("b.bin")));
    // c starts true, so the zero byte must actively set it false; 0x02 and 0x80 both read as true.
    bool a = false, b = false, c = true;
    EXPECT_TRUE(file::deserializeBool(a, buffer));
    EXPECT_TRUE(file::deserializeBool(b, buffer));
    EXPECT_TRUE(file::deserializeBool(c, buffer));
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_FALSE(c);
}

TEST(Serialization, StreamReadersReadARecordInWriterOrder) {
    TempDir dir;
    const std::string path = dir.file("record.bin");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // A uint of 4 bytes, a float of 4, a bool of 1 and a short of 2 give the 11 bytes checked
    // below.
    file::serializeUInt(3, out);
    file::serializeFloat(-0.5f, out);
    file::serializeBool(true, out);
    file::serializeShort(-300, out);
    std::fclose(out);
    EXPECT_EQ(readFile(path).size(), 11u);   // no headers or padding

    // The file holds no tags, so the stdio readers must be called in the order the values were
    // written.
    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    unsigned count = 0;
    float x = 0;
    bool flag = false;
    short s = 0;
    EXPECT_TRUE(file::deserializeUInt(count, in));
    EXPECT_TRUE(file::deserializeFloat(x, in));
    EXPECT_TRUE(file::deserializeBool(flag, in));
    EXPECT_TRUE(file::deserializeShort(s, in));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(x, -0.5f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(s, -300);

    // Past the end: failure, a log line, the value unchanged (a bool reads false).
    int unchanged = 77;
    // flag is set back to true so the check below can see that the failed read changed it.
    flag = true;
    CaptureStream capture;
    EXPECT_FALSE(file::deserializeInt(unchanged, in));
    EXPECT_FALSE(file::deserializeBool(flag, in));
    const std::string log = capture.text();
    std::fclose(in);
    EXPECT_EQ(unchanged, 77);
    EXPECT_FALSE(flag);
    // The log quotes each check exactly as written in the reader, so these searches depend on its
    // spelling and spacing.
    EXPECT_NE(log.find("file::deserializeInt: check failed: fread( (void*) &value, sizeof( value ), 1, file ) == 1"),
              std::string::npos);
    EXPECT_NE(log.find("file::deserializeBool: check failed: fread( (void*) &byte, sizeof( byte ), 1, file ) == 1"),
              std::string::npos);
}

TEST(Serialization, TruncatedFileGivesFailureAndALogLineAndTheProgramGoesOn) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("short.bin"), std::string("\x01\x02\x03", 3)));
    file::BufferBinary buffer(text(dir.file("short.bin")));
    ASSERT_TRUE(buffer.isValid());

    int value = 42;
    float x = 1.5f;
    bool flag = true;
    CaptureStream capture;
    // Three bytes cannot fill a 4-byte int or float, so both reads fail.
    EXPECT_FALSE(file::deserializeInt(value, buffer));
    EXPECT_FALSE(file::deserializeFloat(x, buffer));
    const std::string log = capture.text();
    EXPECT_EQ(value, 42);
    EXPECT_EQ(x, 1.5f);
    EXPECT_NE(log.find("file::deserializeInt: check failed: buffer.readBytes( &value, sizeof( value ) )"),
              std::string::npos);
    EXPECT_NE(log.find("file::deserializeFloat"), std::string::npos);

    // The position did not move: the three bytes are still there.
    EXPECT_FALSE(buffer.atEnd());
    unsigned short first = 0;
    EXPECT_TRUE(file::deserializeUShort(first, buffer));
    // Bytes 01 02 read little-endian give 0x0201, which shows the failed reads consumed nothing.
    EXPECT_EQ(first, 0x0201);
    unsigned char last = 0;
    EXPECT_TRUE(file::deserializeUChar(last, buffer));
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(buffer.atEnd());

    CaptureStream again;
    // With the buffer used up, the bool read fails and sets flag to false, just as the stdio
    // reader did.
    EXPECT_FALSE(file::deserializeBool(flag, buffer));
    EXPECT_NE(again.text().find("file::deserializeBool: check failed: buffer.getByte( byte )"), std::string::npos);
    EXPECT_FALSE(flag);
}

TEST(Serialization, WritingToAFullDeviceOrNoStreamFailsWithALogLine) {
    // /dev/full opens but rejects writes. With buffering turned off, fwrite itself reports the
    // failure rather than leaving it to fclose.
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full) std::setvbuf(full, nullptr, _IONBF, 0);
    CaptureStream capture;
    // Where the device cannot be opened, only the null-stream checks run.
    if (full) {
        EXPECT_FALSE(file::serializeInt(1, full));
    }
    EXPECT_FALSE(file::serializeBool(true, nullptr));
    int value = 5;
    // The static_cast picks the stdio overload. The failed read leaves value at 5.
    EXPECT_FALSE(file::deserializeInt(value, static_cast<std::FILE*>(nullptr)));
    const std::string log = capture.text();
    if (full) {
        std::fclose(full);
        EXPECT_NE(log.find("file::serializeInt: check failed: fwrite( &value, sizeof( value ), 1, file ) == 1"),
                  std::string::npos);
    }
    EXPECT_NE(log.find("file::serializeBool: check failed: fwrite( &byte, sizeof( byte ), 1, file ) == 1"),
              std::string::npos);
    EXPECT_EQ(value, 5);
}

}  // namespace
