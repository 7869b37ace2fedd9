/*
 * Tests the raw binary form of the small math value types: each type's serialize writes its fields
 * to a stdio stream and the test compares the hex bytes, and each deserialize reads from a
 * file::BufferBinary, so several values can be read from one buffer in sequence. The helpers from
 * MathTestSupport capture written bytes and log output. Short reads and null streams must fail,
 * with one logged check line for those calls whose log is captured.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "file/BufferBinary.h"
#include "math/Color.h"
#include "math/MathTestSupport.h"
#include "math/Point.h"
#include "math/Size.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "support/TestSupport.h"

namespace {

using math_test::Bytes;
using math_test::countLines;
using math_test::logOf;
using math_test::written;

TEST(BinaryFormTest, ValuesAreWrittenRawLittleEndian) {
    // Each case pairs a writer with the expected bytes, written as space-separated hex, so one
    // loop checks every type.
    struct Case {
        const char* name;
        std::function<bool(std::FILE*)> write;
        const char* bytes;
    };
    const Case cases[] = {
        {"Vector2D", [](std::FILE* f) { return math::Vector2D(1, 2).serialize(f); }, "00 00 80 3F 00 00 00 40"},
        {"Vector3D", [](std::FILE* f) { return math::Vector3D(1, -2, 0.5f).serialize(f); },
         "00 00 80 3F 00 00 00 C0 00 00 00 3F"},
        {"Point", [](std::FILE* f) { return math::Point(-2, 258).serialize(f); }, "FE FF FF FF 02 01 00 00"},
        {"Size2D", [](std::FILE* f) { return Size2D(0xFFFFFFFFu, 16).serialize(f); }, "FF FF FF FF 10 00 00 00"},
        {"Color", [](std::FILE* f) { return Color(1, 0, 0.5f, 2).serialize(f); },
         "00 00 80 3F 00 00 00 00 00 00 00 3F 00 00 00 40"},
        {"ColorUB", [](std::FILE* f) { return ColorUB(1, 2, 254, 255).serialize(f); }, "01 02 FE FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(written(c.write), c.bytes) << c.name;
}

TEST(BinaryFormTest, ValuesReadBackFromABuffer) {
    // The explicit length of 32 keeps the embedded zero bytes, which a plain C string would cut
    // short.
    Bytes bytes(std::string("\x00\x00\x80\x3F\x00\x00\x00\x40"
                            "\xFE\xFF\xFF\xFF\x02\x01\x00\x00"
                            "\x00\x00\x80\x3F\x00\x00\x00\xC0\x00\x00\x00\x3F"
                            "\x01\x02\xFE\xFF",
                            32));
    math::Vector2D v;
    EXPECT_TRUE(v.deserialize(bytes.buffer));
    EXPECT_EQ(v, math::Vector2D(1, 2));
    // The Size2D reads the same eight bytes that Point(-2, 258) writes above, and gets 0xFFFFFFFE
    // and 258, so a signed and an unsigned pair share one raw layout.
    Size2D size;
    EXPECT_TRUE(size.deserialize(bytes.buffer));
    EXPECT_EQ(size.w, 0xFFFFFFFEu);
    EXPECT_EQ(size.h, 258u);
    math::Vector3D v3;
    EXPECT_TRUE(v3.deserialize(bytes.buffer));
    EXPECT_EQ(v3, math::Vector3D(1, -2, 0.5f));
    ColorUB ub(0, 0, 0, 0);
    EXPECT_TRUE(ub.deserialize(bytes.buffer));
    EXPECT_TRUE(ub == ColorUB(1, 2, 254, 255));
    // The four reads consume all 32 bytes in order, which shows that each read advances the
    // position by exactly its own size.
    EXPECT_TRUE(bytes.buffer.atEnd());

    // After the rewind, the first eight bytes, written for Vector2D(1, 2), are read as two
    // integers. The values checked next show that Point copies the raw float bits with no
    // conversion.
    bytes.buffer.rewind();
    math::Point p;
    EXPECT_TRUE(p.deserialize(bytes.buffer));
    EXPECT_EQ(p, math::Point(1065353216, 1073741824));
    EXPECT_TRUE(p.deserialize(bytes.buffer));
    EXPECT_EQ(p, math::Point(-2, 258));

    // Color needs sixteen bytes, so it reads from a buffer of its own instead of the shared one.
    Bytes colorBytes(std::string("\x00\x00\x80\x3F\x00\x00\x00\x00\x00\x00\x00\x3F\x00\x00\x00\x40", 16));
    Color c;
    EXPECT_TRUE(c.deserialize(colorBytes.buffer));
    EXPECT_EQ(c, Color(1, 0, 0.5f, 2));
}

TEST(BinaryFormTest, ShortReadsLeaveTheValueAndLogTheCheck) {
    struct Case {
        const char* name;
        std::function<bool(file::BufferBinary&)> read;
        std::function<bool()> unchanged;
        const char* logged;
    };
    // Every value starts out distinct from anything the three bytes could produce, so a partial
    // write into it would show up in the unchanged check.
    math::Vector2D v(5, 6);
    math::Vector3D v3(5, 6, 7);
    math::Point p(5, 6);
    Size2D size(5, 6);
    Color c(0.1f, 0.2f, 0.3f, 0.4f);
    ColorUB ub(5, 6, 7, 8);
    const Case cases[] = {
        {"Vector2D", [&](file::BufferBinary& b) { return v.deserialize(b); }, [&] { return v == math::Vector2D(5, 6); },
         "math::Vector2D::deserialize: check failed: buffer.readBytes( &x, sizeof( float ) * 2 )"},
        {"Vector3D", [&](file::BufferBinary& b) { return v3.deserialize(b); },
         [&] { return v3 == math::Vector3D(5, 6, 7); },
         "math::Vector3D::deserialize: check failed: buffer.readBytes( &x, sizeof( float ) * 3 )"},
        {"Point", [&](file::BufferBinary& b) { return p.deserialize(b); }, [&] { return p == math::Point(5, 6); },
         "math::Point::deserialize: check failed: buffer.readBytes( &x, sizeof( x ) * 2 )"},
        {"Size2D", [&](file::BufferBinary& b) { return size.deserialize(b); },
         [&] { return size.w == 5 && size.h == 6; },
         "Size2D::deserialize: check failed: buffer.readBytes( &w, sizeof( w ) * 2 )"},
        {"Color", [&](file::BufferBinary& b) { return c.deserialize(b); },
         [&] { return c == Color(0.1f, 0.2f, 0.3f, 0.4f); },
         "Color::deserialize: check failed: buffer.readBytes( &m_r, sizeof( float ) * 4 )"},
        {"ColorUB", [&](file::BufferBinary& b) { return ub.deserialize(b); }, [&] { return ub == ColorUB(5, 6, 7, 8); },
         "ColorUB::deserialize: check failed: buffer.readBytes( &r, sizeof( unsigned char ) * 4 )"},
    };
    for (const Case& ca : cases) {
        // Three bytes is short of even ColorUB's four, so every case must fail. A fresh buffer per
        // case keeps one case's reads from moving the next case's start.
        Bytes bytes(std::string("\x01\x02\x03", 3));   // one byte short of every form
        bool read = true;
        const std::string log = logOf([&] { read = ca.read(bytes.buffer); });
        EXPECT_FALSE(read) << ca.name;
        EXPECT_TRUE(ca.unchanged()) << ca.name;
        EXPECT_EQ(countLines(log), 1) << log;
        EXPECT_NE(log.find(ca.logged), std::string::npos) << log;
        // A failed read must leave the position untouched: the first byte is still there to be
        // read.
        unsigned char first = 0;
        EXPECT_TRUE(bytes.buffer.getByte(first));   // the position did not move
        EXPECT_EQ(first, 1);
    }
}

TEST(BinaryFormTest, WritingToNoStreamFails) {
    // These three calls run outside logOf, so the count of three lines below covers only the calls
    // inside the lambda.
    EXPECT_FALSE(math::Vector2D().serialize(nullptr));
    EXPECT_FALSE(math::Point().serialize(nullptr));
    EXPECT_FALSE(Size2D().serialize(nullptr));
    const std::string log = logOf([] {
        EXPECT_FALSE(math::Vector3D().serialize(nullptr));
        EXPECT_FALSE(Color().serialize(nullptr));
        EXPECT_FALSE(ColorUB(0, 0, 0, 0).serialize(nullptr));
    });
    EXPECT_EQ(countLines(log), 3) << log;
    EXPECT_NE(log.find("math::Vector3D::serialize: check failed: fwrite( &x, sizeof( float ), 3, file ) == 3"),
              std::string::npos);
    EXPECT_NE(log.find("Color::serialize: check failed: fwrite( &m_r, sizeof( float ), 4, file ) == 4"),
              std::string::npos);
    EXPECT_NE(log.find("ColorUB::serialize: check failed: fwrite( &r, sizeof( unsigned char ), 4, file ) == 4"),
              std::string::npos);
}

}  // namespace
