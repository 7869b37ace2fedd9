// The dictionary and binary forms of the 3D shapes.

#include <gtest/gtest.h>

#include <functional>

#include "bang/Token.h"
#include "math/Box.h"
#include "math/Capsule.h"
#include "math/GeometryTestSupport.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "math/Sphere.h"
#include "math/Triangle.h"

namespace {

using geometry_test::BytesBuffer;
using geometry_test::bytesWritten;
using geometry_test::floatBytes;
using geometry_test::valueOf;
using math::Box;
using math::Capsule;
using math::Plane;
using math::Segment;
using math::Sphere;
using math::Triangle;
using math::Vector3D;
using math_test::numbers;
using math_test::numbersText;

// Read copies only keys that are present and of the expected type; absent keys keep the current
// value. A mistyped key leaves its field alone and logs a line naming the shape, key, actual type
// and expected type. Here two wrong keys give two lines.
TEST(ShapeFormsTest, ReadTakesPresentKeysAndSkipsWrongTypes) {
    bang::Dictionary d;
    d.insert(Symbol(u"center"), numbers({1, 2, 3}));
    d.insert(Symbol(u"radius"), bang::Token(4.0f));
    d.insert(Symbol(u"start"), numbers({-1, 0, 0}));
    d.insert(Symbol(u"extents"), numbers({0.5f, 0.5f, 2, 99}));   // extra elements are ignored

    Sphere sphere;
    // One dictionary feeds three shapes, and each picks only the keys it uses, so radius serves
    // both sphere and capsule.
    sphere.read(d);
    EXPECT_EQ(sphere.center, Vector3D(1, 2, 3));
    EXPECT_EQ(sphere.radius, 4.0f);

    Capsule capsule(Vector3D(9, 9, 9), Vector3D(7, 7, 7), 1);
    capsule.read(d);
    EXPECT_EQ(capsule.start, Vector3D(-1, 0, 0));
    EXPECT_EQ(capsule.end, Vector3D(7, 7, 7));   // absent: unchanged
    EXPECT_EQ(capsule.radius, 4.0f);

    // Box uses only center and extents, and extents takes the first three of four numbers.
    Box box(Vector3D(5, 5, 5), Vector3D(1, 1, 1));
    box.read(d);
    EXPECT_EQ(box.center, Vector3D(1, 2, 3));
    EXPECT_EQ(box.extents, Vector3D(0.5f, 0.5f, 2));

    bang::Dictionary wrong;
    wrong.insert(Symbol(u"radius"), numbers({1}));
    wrong.insert(Symbol(u"center"), bang::Token(u"middle"));
    Sphere kept(Vector3D(1, 1, 1), 2);
    // logOf captures what is logged while the lambda runs, so the line count and messages can be
    // checked.
    const std::string log = math_test::logOf([&] { kept.read(wrong); });
    EXPECT_EQ(kept.center, Vector3D(1, 1, 1));
    EXPECT_EQ(kept.radius, 2.0f);
    EXPECT_EQ(math_test::countLines(log), 2) << log;
    EXPECT_NE(log.find("math::Sphere::read: key 'radius' is type 'array', should be type 'number'"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("key 'center' is type 'string', should be type 'array'"), std::string::npos) << log;
}

TEST(ShapeFormsTest, PlaneNormalIsNormalisedOnlyWhenRead) {
    Plane plane(Vector3D(0, 0, 0), Vector3D(0, 3, 0));
    bang::Dictionary pointOnly;
    pointOnly.insert(Symbol(u"point"), numbers({1, 2, 3}));
    // Reading without a normal keeps the constructed (0, 3, 0) as it was, since the constructor
    // does not normalise.
    plane.read(pointOnly);
    EXPECT_EQ(plane.point, Vector3D(1, 2, 3));
    EXPECT_EQ(plane.normal, Vector3D(0, 3, 0));

    bang::Dictionary withNormal;
    withNormal.insert(Symbol(u"normal"), numbers({0, 2, 0}));
    // A read normal of (0, 2, 0) becomes the unit (0, 1, 0), and the point read earlier stays.
    plane.read(withNormal);
    EXPECT_EQ(plane.normal, Vector3D(0, 1, 0));
    EXPECT_EQ(plane.point, Vector3D(1, 2, 3));
}

TEST(ShapeFormsTest, WriteLeavesOutZeroMembersExceptForPlanes) {
    bang::Dictionary empty;
    // Every member of a default shape is zero, so nothing is written.
    Sphere().write(empty);
    Capsule().write(empty);
    Box().write(empty);
    EXPECT_TRUE(empty.isEmpty());

    bang::Dictionary plane;
    // Plane writes point and normal even when both are zero.
    Plane(Vector3D(0, 0, 0), Vector3D(0, 0, 0)).write(plane);
    EXPECT_EQ(plane.keys().size(), 2u);
    EXPECT_EQ(numbersText(*valueOf(plane, u"point")), "[0 0 0]");
    EXPECT_EQ(numbersText(*valueOf(plane, u"normal")), "[0 0 0]");

    bang::Dictionary d;
    // An existing key of another type is overwritten by the written number.
    d.insert(Symbol(u"radius"), bang::Token(u"replaced"));
    Sphere(Vector3D(0, 1, 0), 0.5f).write(d);
    EXPECT_EQ(valueOf(d, u"radius")->number(), 0.5f);
    EXPECT_EQ(numbersText(*valueOf(d, u"center")), "[0 1 0]");

    bang::Dictionary capsule;
    // The zero start is left out, so only end and radius appear.
    Capsule(Vector3D(0, 0, 0), Vector3D(0, 2, 0), 1).write(capsule);
    EXPECT_EQ(capsule.keys().size(), 2u);
    EXPECT_EQ(valueOf(capsule, u"start"), nullptr);
    EXPECT_EQ(numbersText(*valueOf(capsule, u"end")), "[0 2 0]");

    bang::Dictionary box;
    // The zero center is left out, leaving extents as the only key.
    Box(Vector3D(0, 0, 0), Vector3D(1, 2, 3)).write(box);
    EXPECT_EQ(box.keys().size(), 1u);
    EXPECT_EQ(numbersText(*valueOf(box, u"extents")), "[1 2 3]");

    // What is written reads back as the same shape.
    Capsule back;
    // start is absent from the dictionary, so back keeps its default origin, which matches the
    // written shape.
    back.read(capsule);
    EXPECT_EQ(back.end, Vector3D(0, 2, 0));
    EXPECT_EQ(back.radius, 1.0f);
}

TEST(ShapeFormsTest, BinaryFormsAreTheFieldsInOrder) {
    // Each index gets distinct values: grid point (i, -i), corner (i, 1, 2) and edge normal (0,
    // i).
    Triangle triangle;
    for (int i = 0; i < 3; ++i) {
        triangle.gridPoint[i] = math::Point(i, -i);
        triangle.corner[i] = Vector3D(float(i), 1, 2);
        triangle.edgeNormal[i] = math::Vector2D(0, float(i));
    }
    triangle.faceNormal = Vector3D(0, 1, 0);

    // Each case writes a shape and checks its exact bytes and size at 4 bytes per float: the
    // sphere's 4 floats make 16, the capsule's 7 make 28, and segment, plane and box make 24 each.
    // It then reads the shape back from the full buffer and again from a buffer one byte short.
    struct Case {
        const char* name;
        std::function<bool(std::FILE*)> write;
        std::string expected;   // empty: only the size is checked
        std::size_t size;
        std::function<bool(file::BufferBinary&)> readBack;   // true when the value read equals the one written
        std::function<bool(file::BufferBinary&)> readIntoDefault;   // false and still default on a short buffer
    } cases[] = {
        {"sphere", [](std::FILE* f) { return Sphere(Vector3D(1, 2, 3), 4).serialize(f); },
         floatBytes({1, 2, 3, 4}), 16,
         [](file::BufferBinary& b) {
             Sphere s;
             return s.deserialize(b) && s.center == Vector3D(1, 2, 3) && s.radius == 4;
         },
         [](file::BufferBinary& b) {
             Sphere s;
             return !s.deserialize(b) && s.center == Vector3D() && s.radius == 0;
         }},
        {"capsule", [](std::FILE* f) { return Capsule(Vector3D(1, 2, 3), Vector3D(4, 5, 6), 7).serialize(f); },
         floatBytes({1, 2, 3, 4, 5, 6, 7}), 28,
         [](file::BufferBinary& b) {
             Capsule c;
             return c.deserialize(b) && c.start == Vector3D(1, 2, 3) && c.end == Vector3D(4, 5, 6) && c.radius == 7;
         },
         [](file::BufferBinary& b) {
             Capsule c;
             return !c.deserialize(b) && c.end == Vector3D() && c.radius == 0;
         }},
        {"segment", [](std::FILE* f) { return Segment(Vector3D(1, 2, 3), Vector3D(4, 5, 6)).serialize(f); },
         floatBytes({1, 2, 3, 4, 5, 6}), 24,
         [](file::BufferBinary& b) {
             Segment s;
             return s.deserialize(b) && s.start == Vector3D(1, 2, 3) && s.end == Vector3D(4, 5, 6);
         },
         [](file::BufferBinary& b) {
             Segment s;
             return !s.deserialize(b) && s.start == Vector3D();
         }},
        {"plane", [](std::FILE* f) { return Plane(Vector3D(1, 2, 3), Vector3D(0, 2, 0)).serialize(f); },
         floatBytes({1, 2, 3, 0, 2, 0}), 24,
         [](file::BufferBinary& b) {
             Plane p;
             // The binary read keeps the normal as stored, (0, 2, 0), unlike the dictionary read.
             return p.deserialize(b) && p.point == Vector3D(1, 2, 3) && p.normal == Vector3D(0, 2, 0);
         },
         [](file::BufferBinary& b) {
             Plane p;
             // A default Plane has normal (0, 1, 0), and a failed read leaves it unchanged.
             return !p.deserialize(b) && p.normal == Vector3D(0, 1, 0);
         }},
        {"box", [](std::FILE* f) { return Box(Vector3D(1, 2, 3), Vector3D(4, 5, 6)).serialize(f); },
         floatBytes({1, 2, 3, 4, 5, 6}), 24,
         [](file::BufferBinary& b) {
             Box x;
             return x.deserialize(b) && x.center == Vector3D(1, 2, 3) && x.extents == Vector3D(4, 5, 6);
         },
         [](file::BufferBinary& b) {
             Box x;
             return !x.deserialize(b) && x.extents == Vector3D();
         }},
        {"triangle", [&](std::FILE* f) { return triangle.serialize(f); },
         std::string("\0\0\0\0\0\0\0\0\1\0\0\0\xFF\xFF\xFF\xFF\2\0\0\0\xFE\xFF\xFF\xFF", 24) +
             floatBytes({0, 1, 2, 1, 1, 2, 2, 1, 2, 0, 0, 0, 1, 0, 2, 0, 1, 0}),
         96,
         [&](file::BufferBinary& b) {
             // The expected triangle bytes are a 24-byte block followed by floatBytes of the three
             // corners, three 2D edge normals and the face normal, in that order: 24 + 18 * 4 =
             // 96.
             Triangle t;
             if (!t.deserialize(b)) return false;
             for (int i = 0; i < 3; ++i)
                 if (t.gridPoint[i] != triangle.gridPoint[i] || t.corner[i] != triangle.corner[i] ||
                     t.edgeNormal[i] != triangle.edgeNormal[i])
                     return false;
             return t.faceNormal == triangle.faceNormal;
         },
         [](file::BufferBinary& b) {
             Triangle t;
             return !t.deserialize(b) && t.gridPoint[0] == math::Point() && t.faceNormal == Vector3D();
         }},
    };
    for (const Case& c : cases) {
        const std::string bytes = bytesWritten(c.write);
        EXPECT_EQ(bytes.size(), c.size) << c.name;
        EXPECT_EQ(bytes, c.expected) << c.name;
        BytesBuffer whole(bytes);
        EXPECT_TRUE(c.readBack(whole.buffer())) << c.name;
        // The read must consume exactly the record, leaving nothing behind.
        EXPECT_TRUE(whole.buffer().atEnd()) << c.name;

        // Dropping the last byte makes every record incomplete.
        BytesBuffer shortBuffer(bytes.substr(0, bytes.size() - 1));
        const std::string log = math_test::logOf([&] { EXPECT_TRUE(c.readIntoDefault(shortBuffer.buffer())) << c.name; });
        // A short read logs exactly one line.
        EXPECT_EQ(math_test::countLines(log), 1) << c.name << ": " << log;
        // Nothing was consumed: the whole short record is still there.
        std::string left(bytes.size() - 1, '\0');
        // Reading every remaining byte succeeds only if the failed deserialize left the read
        // position where it began.
        EXPECT_TRUE(shortBuffer.buffer().readBytes(left.data(), static_cast<unsigned>(left.size()))) << c.name;
    }
}

}  // namespace
