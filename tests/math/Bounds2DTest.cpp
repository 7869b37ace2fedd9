/*
 * Tests the 2D bounds shapes: Rectangle's reading from a bang::Dictionary, its dictionary, array
 * and binary forms, its point, circle and rectangle tests, its growth by include, and Circle's own
 * tests and reading. Both shapes are used through the math::Bounds2D base, and makeBounds2D builds
 * one of them from a dictionary's 'type' symbol. Reads apply keys in a fixed order over the
 * current value, so keys that are absent or of the wrong type leave fields as they were. A bad key
 * gives one log line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bang/Token.h"
#include "math/Bounds2D.h"
#include "math/Circle.h"
#include "math/BoundsTestSupport.h"
#include "math/MathTestSupport.h"
#include "math/Point.h"
#include "math/Rectangle.h"

namespace {

using bounds_test::dictionaryOf;
using bounds_test::symbolToken;
using math::Circle;
using math::Rectangle;
using math::Vector2D;
using math_test::countLines;
using math_test::logOf;
using math_test::numbers;

// The cases show the read order: first the 'centered' symbol, which is true unless it is 'false'.
// Then 'size' is read, and centering puts the corner at minus half the size. Then 'position', then
// 'centerPosition', and last 'x', 'y', 'w' and 'h'. For example, centerPosition (10, 10) with the
// old size 3 by 4 gives 10 - 1.5 = 8.5 and 10 - 2 = 8. A later 'x' of 3 replaces only the corner's
// x, and 'w' alone changes the width without centring again.
TEST(RectangleTest, ReadFollowsTheKeyOrder) {
    struct Case {
        const char* name;
        Rectangle before;
        bang::Dictionary data;
        Rectangle after;
    };
    const Rectangle start(1, 2, 3, 4);
    const Case cases[] = {
        {"size alone centres on the origin", start, dictionaryOf({{u"size", numbers({100, 50})}}),
         Rectangle(-50, -25, 100, 50)},
        {"no keys still centres the old size", start, dictionaryOf({}), Rectangle(-1.5f, -2, 3, 4)},
        {"centered false keeps the corner", start,
         dictionaryOf({{u"size", numbers({100, 50})}, {u"centered", symbolToken(u"false")}}),
         Rectangle(1, 2, 100, 50)},
        {"any other symbol counts as true", start,
         dictionaryOf({{u"size", numbers({4, 2})}, {u"centered", symbolToken(u"no")}}), Rectangle(-2, -1, 4, 2)},
        {"position sets the corner", start, dictionaryOf({{u"position", numbers({5, 6})}}), Rectangle(5, 6, 3, 4)},
        {"centerPosition subtracts half the size", start,
         dictionaryOf({{u"centerPosition", numbers({10, 10})}, {u"size", numbers({4, 2})}}), Rectangle(8, 9, 4, 2)},
        {"centerPosition wins over position", start,
         dictionaryOf({{u"position", numbers({50, 50})}, {u"centerPosition", numbers({10, 10})}}),
         Rectangle(8.5f, 8, 3, 4)},
        {"x overrides the corner", start,
         dictionaryOf({{u"centerPosition", numbers({10, 10})}, {u"size", numbers({4, 2})}, {u"x", bang::Token(3.0f)}}),
         Rectangle(3, 9, 4, 2)},
        {"x y w h override everything", start,
         dictionaryOf({{u"size", numbers({100, 50})},
                       {u"x", bang::Token(7.0f)},
                       {u"y", bang::Token(8.0f)},
                       {u"w", bang::Token(9.0f)},
                       {u"h", bang::Token(-10.0f)}}),
         Rectangle(7, 8, 9, -10)},
        {"w alone does not move the centred corner", start, dictionaryOf({{u"w", bang::Token(30.0f)}}),
         Rectangle(-1.5f, -2, 30, 4)},
    };
    for (const Case& c : cases) {
        Rectangle r = c.before;
        const std::string log = logOf([&] { r.read(c.data); });
        EXPECT_EQ(r, c.after) << c.name;
        EXPECT_EQ(log, "") << c.name;
    }
}

// A key of the wrong type logs one line and is then treated as absent. A size array that is too
// short is treated the same way. So a bad 'centered' leaves centering on, and size 4 by 2 goes to
// (-2, -1).
TEST(RectangleTest, ReadTreatsWrongTypesAsAbsent) {
    struct Case {
        const char* name;
        bang::Dictionary data;
        Rectangle after;
        const char* logged;
    };
    const Case cases[] = {
        {"size not an array", dictionaryOf({{u"size", bang::Token(u"big")}}), Rectangle(-1.5f, -2, 3, 4), "'size'"},
        {"size too short", dictionaryOf({{u"size", numbers({100})}}), Rectangle(-1.5f, -2, 3, 4), "key 'size'"},
        {"centered as a number", dictionaryOf({{u"centered", bang::Token(0.0f)}, {u"size", numbers({4, 2})}}),
         Rectangle(-2, -1, 4, 2), "'centered'"},
        {"x as a string", dictionaryOf({{u"position", numbers({5, 6})}, {u"x", bang::Token(u"3")}}),
         Rectangle(5, 6, 3, 4), "'x'"},
        {"position as a symbol", dictionaryOf({{u"position", symbolToken(u"left")}}), Rectangle(-1.5f, -2, 3, 4),
         "'position'"},
    };
    for (const Case& c : cases) {
        Rectangle r(1, 2, 3, 4);
        const std::string log = logOf([&] { r.read(c.data); });
        EXPECT_EQ(r, c.after) << c.name;
        EXPECT_EQ(countLines(log), 1) << c.name << ": " << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ": " << log;
    }
    // The line names the key and both types.
    Rectangle r;
    const std::string log = logOf([&] { r.read(dictionaryOf({{u"h", symbolToken(u"tall")}})); });
    EXPECT_NE(log.find("'h' is type 'symbol', should be type 'number'"), std::string::npos) << log;
}

// Only x, y, w and h are written. Reading them back overrides whatever centering did first, so the
// round trip gives the same rectangle even from a different starting value.
TEST(RectangleTest, WriteGivesAllFourNumbersAndReadsBack) {
    bang::Dictionary data;
    Rectangle(0, -2, 0, 4.5f).write(data);
    for (const char16_t* key : {u"x", u"y", u"w", u"h"}) {
        const bang::Token* value = data.lookup(Symbol(key));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type(), bang::TYPE_NUM);
    }
    EXPECT_EQ(data.lookup(Symbol(u"size")), nullptr);
    Rectangle back(9, 9, 9, 9);
    back.read(data);
    EXPECT_EQ(back, Rectangle(0, -2, 0, 4.5f));
}

// fromArray takes the first four numbers and ignores any after them. A short array, a non-number
// element or a non-array fails, logs one line and leaves the rectangle unchanged.
TEST(RectangleTest, ArrayForm) {
    const bang::Token token = Rectangle(1, -2, 3.5f, 4).toArray();
    EXPECT_EQ(math_test::numbersText(token), "[1 -2 3.5 4]");
    EXPECT_FALSE(token.isExecutable());

    Rectangle r;
    EXPECT_TRUE(r.fromArray(numbers({5, 6, 7, 8, 9})));
    EXPECT_EQ(r, Rectangle(5, 6, 7, 8));

    for (const bang::Token& bad :
         {numbers({1, 2, 3}), math_test::arrayOf({bang::Token(1.0f), bang::Token(2.0f), bang::Token(u"3"),
                                                  bang::Token(4.0f)}),
          bang::Token(1.0f)}) {
        const std::string log = logOf([&] { EXPECT_FALSE(r.fromArray(bad)); });
        EXPECT_EQ(r, Rectangle(5, 6, 7, 8));
        EXPECT_EQ(countLines(log), 1) << log;
    }
}

TEST(RectangleTest, BinaryForm) {
    EXPECT_EQ(bounds_test::written([](std::FILE* f) { return Rectangle(1, 2, -2, 0.5f).serialize(f); }),
              "00 00 80 3F 00 00 00 40 00 00 00 C0 00 00 00 3F");

    // Twenty bytes hold one sixteen-byte rectangle plus four left over, so the second read must
    // fail.
    bounds_test::Bytes bytes(std::string("\x00\x00\x80\x3F\x00\x00\x00\x40\x00\x00\x00\xC0\x00\x00\x00\x3F"
                                           "\x00\x00\x80\x3F",
                                           20));
    Rectangle r;
    EXPECT_TRUE(r.deserialize(bytes.buffer));
    EXPECT_EQ(r, Rectangle(1, 2, -2, 0.5f));
    // Four bytes left: the rectangle stays as it was and the program goes on.
    const std::string log = logOf([&] { EXPECT_FALSE(r.deserialize(bytes.buffer)); });
    EXPECT_EQ(r, Rectangle(1, 2, -2, 0.5f));
    EXPECT_EQ(countLines(log), 1);
    EXPECT_NE(log.find("math::Rectangle::deserialize"), std::string::npos) << log;
}

// Both the Vector2D and Point overloads count points on the edges as inside: (10, 5) is the far
// corner of a 10 by 5 rectangle.
TEST(RectangleTest, PointTestsIncludeTheEdges) {
    const Rectangle r(0, 0, 10, 5);
    struct Case {
        Vector2D point;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true}, {{10, 5}, true}, {{5, 2.5f}, true}, {{10.001f, 5}, false}, {{-0.001f, 1}, false},
        {{3, 5.5f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.contains(c.point), c.inside) << testing::PrintToString(c.point);
    EXPECT_TRUE(r.contains(math::Point(10, 5)));
    EXPECT_FALSE(r.contains(math::Point(11, 5)));

    // A negative size is taken as it stands: nothing lies between x + w and x.
    EXPECT_FALSE(Rectangle(10, 10, -4, -4).contains(Vector2D(8, 8)));
    EXPECT_TRUE(Rectangle(10, 10, -4, -4).boundingRectangle() == Rectangle(10, 10, -4, -4));
}

// Squared distance is zero inside, and it grows only on the axes the point lies outside: (13, 9)
// is 3 past the right edge and 4 below the bottom edge, so 9 + 16 = 25.
TEST(RectangleTest, SquaredDistance) {
    const Rectangle r(0, 0, 10, 5);
    EXPECT_EQ(r.squaredDistanceTo(Vector2D(3, 3)), 0.0f);
    EXPECT_EQ(r.squaredDistanceTo(Vector2D(-3, 2)), 9.0f);
    EXPECT_EQ(r.squaredDistanceTo(Vector2D(13, 9)), 25.0f);
    EXPECT_EQ(r.squaredDistanceTo(Vector2D(5, -2)), 4.0f);
}

TEST(RectangleTest, TouchingRules) {
    const Rectangle r(0, 0, 10, 10);
    // Rectangles: closed on every side.
    EXPECT_TRUE(r.intersects(Rectangle(10, 0, 5, 5)));
    EXPECT_TRUE(r.intersects(Rectangle(-5, 10, 5, 5)));
    EXPECT_TRUE(r.intersects(Rectangle(2, 2, 1, 1)));
    EXPECT_FALSE(r.intersects(Rectangle(10.5f, 0, 5, 5)));
    EXPECT_FALSE(r.intersects(Rectangle(0, -6, 5, 5)));

    // Rectangle and circle: touching does not count, from either side.
    const Circle touching(2, Vector2D(12, 5));
    EXPECT_FALSE(r.intersects(touching));
    EXPECT_FALSE(touching.intersects(r));
    // A circle at (13, 14) is sqrt(3*3 + 4*4) = 5 from the corner (10, 10), so radius 5 only
    // touches it, and 5.01 overlaps.
    const Circle corner(5, Vector2D(13, 14));  // 3-4-5 from the corner (10, 10)
    EXPECT_FALSE(r.intersects(corner));
    EXPECT_TRUE(r.intersects(Circle(5.01f, Vector2D(13, 14))));
    EXPECT_TRUE(Circle(2.01f, Vector2D(12, 5)).intersects(r));
    EXPECT_TRUE(r.intersects(Circle(0.5f, Vector2D(5, 5))));

    // Circles: touching counts.
    EXPECT_TRUE(Circle(1, Vector2D(0, 0)).intersects(Circle(2, Vector2D(3, 0))));
    // The centres are 5 apart and the radii sum to 5, so the circles touch and this counts as
    // intersecting.
    EXPECT_TRUE(Circle(3, Vector2D(0, 0)).intersects(Circle(2, Vector2D(3, 4))));
    EXPECT_FALSE(Circle(1, Vector2D(0, 0)).intersects(Circle(2, Vector2D(3.01f, 0))));

    // Through the base: a circle asked about a rectangle answers like the rectangle.
    const math::Bounds2D& asBounds = touching;
    EXPECT_FALSE(asBounds.intersects(r));
}

// Negative sizes are swapped before the test. Rectangle(10, 0, -10, 10) covers x from 0 to 10, so
// a radius-1 circle at x 9.5 reaches 10.5 and falls outside. A circle that exactly touches the
// edges still counts as inside.
TEST(RectangleTest, ContainsCircleSwapsNegativeEdges) {
    struct Case {
        Rectangle rectangle;
        Circle circle;
        bool inside;
    };
    const Case cases[] = {
        {Rectangle(0, 0, 10, 10), Circle(5, Vector2D(5, 5)), true},       // touches all four edges
        {Rectangle(0, 0, 10, 10), Circle(5.01f, Vector2D(5, 5)), false},
        {Rectangle(10, 10, -10, -10), Circle(5, Vector2D(5, 5)), true},   // the same square, negative size
        {Rectangle(10, 0, -10, 10), Circle(1, Vector2D(9.5f, 5)), false},
        {Rectangle(0, 0, 10, 10), Circle(1, Vector2D(1, 9)), true},
        {Rectangle(0, 0, 10, 10), Circle(1, Vector2D(11.5f, 5)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rectangle.contains(c.circle), c.inside)
            << testing::PrintToString(c.rectangle) << " r " << c.circle.m_radius << " at "
            << testing::PrintToString(c.circle.m_center);
}

// include first normalises a negative size and then grows the rectangle. (10, 10, -4, -4) covers 6
// to 10, so adding (0, 0) gives 0 to 10. Adding (12, -3) then stretches x to 12 and y from -3 to
// 10, a height of 13.
TEST(RectangleTest, IncludeNormalisesAndGrows) {
    Rectangle r(10, 10, -4, -4);
    r.include(Vector2D(0, 0));
    EXPECT_EQ(r, Rectangle(0, 0, 10, 10));
    r.include(Vector2D(5, 5));
    EXPECT_EQ(r, Rectangle(0, 0, 10, 10));
    r.include(Vector2D(12, -3));
    EXPECT_EQ(r, Rectangle(0, -3, 12, 13));

    Rectangle negative(4, 4, -2, 3);  // x from 2 to 4
    negative.include(Vector2D(3, 5));
    EXPECT_EQ(negative, Rectangle(2, 4, 2, 3));

    // The circle's bounds run from (3, -2) to (7, 2), and their union with (0, 0)-(1, 1) gives the
    // corner (0, -2) and the size 7 by 4.
    Rectangle withCircle(0, 0, 1, 1);
    withCircle.include(Circle(2, Vector2D(5, 0)));
    EXPECT_EQ(withCircle, Rectangle(0, -2, 7, 4));

    // The other rectangle is normalised on a copy.
    Rectangle a(0, 0, 1, 1);
    const Rectangle b(5, 5, -7, -2);  // covers x -2..5, y 3..5
    a.include(b);
    EXPECT_EQ(a, Rectangle(-2, 0, 7, 5));
    EXPECT_EQ(b, Rectangle(5, 5, -7, -2));

    // The empty rectangle at the origin keeps the origin.
    Rectangle empty;
    empty.include(Vector2D(3, 4));
    EXPECT_EQ(empty, Rectangle(0, 0, 3, 4));
}

TEST(RectangleTest, ValueOperations) {
    Rectangle r(1, 2, 3, 4);
    EXPECT_EQ(r.right(), 4.0f);
    EXPECT_EQ(r.bottom(), 6.0f);
    r.move(Vector2D(-1, 1));
    EXPECT_EQ(r, Rectangle(0, 3, 3, 4));
    // Scaling multiplies all four fields, the corner as well as the size.
    r *= 2.0f;
    EXPECT_EQ(r, Rectangle(0, 6, 6, 8));
    EXPECT_FALSE(r == Rectangle(0, 6, 6, 8.5f));
    r.set(9, 8, 7, 6);
    EXPECT_EQ(r, Rectangle(9, 8, 7, 6));
}

// The circle's bounding rectangle is the centre minus the radius, with a side of twice the radius.
// contains includes the rim. (2.5, 2.5) lies at a squared distance of 1.5*1.5*2 = 4.5 from the
// centre, past the radius squared of 4.
TEST(CircleTest, ContainsBoundsAndRead) {
    const Circle c(2, Vector2D(1, 1));
    EXPECT_EQ(c.boundingRectangle(), Rectangle(-1, -1, 4, 4));
    EXPECT_TRUE(c.contains(Vector2D(3, 1)));  // on the rim
    EXPECT_TRUE(c.contains(math::Point(1, -1)));
    EXPECT_FALSE(c.contains(Vector2D(2.5f, 2.5f)));
    EXPECT_FALSE(c.contains(math::Point(3, 2)));

    // Each read changes only the keys present: radius alone keeps the centre, and position alone
    // keeps the radius.
    Circle read(1, Vector2D(7, 7));
    read.read(dictionaryOf({{u"radius", bang::Token(3.0f)}}));
    EXPECT_EQ(read.m_radius, 3.0f);
    EXPECT_EQ(read.m_center, Vector2D(7, 7));
    read.read(dictionaryOf({{u"position", numbers({-1, 2})}}));
    EXPECT_EQ(read.m_radius, 3.0f);
    EXPECT_EQ(read.m_center, Vector2D(-1, 2));

    const std::string log = logOf([&] { read.read(dictionaryOf({{u"radius", numbers({4})}})); });
    EXPECT_EQ(read.m_radius, 3.0f);
    EXPECT_EQ(countLines(log), 1);
    EXPECT_NE(log.find("'radius' is type 'array', should be type 'number'"), std::string::npos) << log;
}

// makeBounds2D picks the shape from the 'type' symbol and reads the rest of the dictionary into
// it. The caller owns the result. For the rectangle, the default centering puts the corner at (-2,
// -1).
TEST(Bounds2DTest, FactoryBuildsByType) {
    std::unique_ptr<math::Bounds2D> circle(math::makeBounds2D(dictionaryOf(
        {{u"type", symbolToken(u"circle")}, {u"radius", bang::Token(3.0f)}, {u"position", numbers({5, 6})}})));
    ASSERT_NE(circle, nullptr);
    const auto* asCircle = dynamic_cast<const Circle*>(circle.get());
    ASSERT_NE(asCircle, nullptr);
    EXPECT_EQ(asCircle->m_radius, 3.0f);
    EXPECT_EQ(asCircle->m_center, Vector2D(5, 6));
    EXPECT_TRUE(circle->contains(math::Point(8, 6)));
    EXPECT_EQ(circle->boundingRectangle(), Rectangle(2, 3, 6, 6));

    std::unique_ptr<math::Bounds2D> rectangle(
        math::makeBounds2D(dictionaryOf({{u"type", symbolToken(u"rectangle")}, {u"size", numbers({4, 2})}})));
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->boundingRectangle(), Rectangle(-2, -1, 4, 2));
    EXPECT_TRUE(rectangle->contains(Vector2D(2, 1)));
    EXPECT_TRUE(rectangle->intersects(Circle(1, Vector2D(2.5f, 0))));

    struct Bad {
        const char* name;
        bang::Dictionary data;
    };
    // A missing type, an unknown symbol and a string in place of a symbol each give null and one
    // log line.
    const Bad bad[] = {
        {"no type", dictionaryOf({{u"radius", bang::Token(3.0f)}})},
        {"unknown type", dictionaryOf({{u"type", symbolToken(u"triangle")}})},
        {"type as a string", dictionaryOf({{u"type", bang::Token(u"circle")}})},
    };
    for (const Bad& b : bad) {
        math::Bounds2D* made = nullptr;
        const std::string log = logOf([&] { made = math::makeBounds2D(b.data); });
        EXPECT_EQ(made, nullptr) << b.name;
        EXPECT_EQ(countLines(log), 1) << b.name << ": " << log;
        // Deleting null does nothing, so this only frees a shape made by mistake.
        delete made;
    }
}

}  // namespace
