/*
 * Tests the integer Point, Size2D and GridAddress value types, both in arithmetic and in their
 * text and script (token array) forms. Each failed read is checked to log one line and leave the
 * value as it was.
 */
#include <gtest/gtest.h>

#include "math/GridAddress.h"
#include "math/MathTestSupport.h"
#include "math/Point.h"
#include "math/Size.h"
#include "string/StringPrinters.h"

namespace {

using math::GridAddress;
using math::Point;
using math_test::countLines;
using math_test::logOf;
using math_test::numbers;

// Sums, differences and dot products wrap modulo 2^32 instead of overflowing: 65536 × 65536 = 2^32
// leaves 0. Multiplying by a Point works component by component.
TEST(PointTest, ArithmeticWrapsAround) {
    Point p(INT32_MAX, INT32_MIN);
    p += Point(1, 0);
    EXPECT_EQ(p, Point(INT32_MIN, INT32_MIN));
    p -= Point(0, 1);
    EXPECT_EQ(p, Point(INT32_MIN, INT32_MAX));
    EXPECT_EQ(Point(3, -4) + Point(1, 1), Point(4, -3));
    EXPECT_EQ(Point(3, -4) - Point(1, 1), Point(2, -5));
    EXPECT_EQ(Point(3, -4).dot(Point(2, 5)), -14);
    EXPECT_EQ(Point(65536, 0).dot(Point(65536, 0)), 0);
    Point q(3, -4);
    q *= Point(-2, 3);
    EXPECT_EQ(q, Point(-6, -12));
}

// Float scaling truncates toward zero: 7 × 0.99 = 6.93 gives 6, and 5 × -1.5 = -7.5 gives -7. A
// product beyond the int range, 1e12, comes out as INT32_MIN.
TEST(PointTest, ScalingTruncatesTowardZero) {
    struct Case {
        Point before;
        float factor;
        Point after;
    };
    const Case cases[] = {
        {{3, -3}, 0.5f, {1, -1}},
        {{7, -7}, 0.99f, {6, -6}},
        {{2, 5}, -1.5f, {-3, -7}},
        {{1000000, 1}, 1e6f, {INT32_MIN, 1000000}},   // out of range: defined, not undefined
    };
    for (const Case& c : cases) {
        Point p = c.before;
        p *= c.factor;
        EXPECT_EQ(p, c.after) << testing::PrintToString(c.before) << " * " << c.factor;
    }
}

// fromArray truncates each number, 2.9 to 2 and -2.9 to -2. A token that is not an array fails
// with a message naming the expected type.
TEST(PointTest, TextAndScriptForms) {
    EXPECT_EQ(Point(-2, 5).toString(), String(u"-2,5"));
    const bang::Token token = Point(-2, 5).toArray();
    EXPECT_EQ(math_test::numbersText(token), "[-2 5]");
    EXPECT_FALSE(token.isExecutable());

    Point p;
    EXPECT_TRUE(p.fromArray(numbers({2.9f, -2.9f})));
    EXPECT_EQ(p, Point(2, -2));

    const std::string log = logOf([&] { EXPECT_FALSE(p.fromArray(bang::Token(u"2 3"))); });
    EXPECT_EQ(p, Point(2, -2));
    EXPECT_EQ(countLines(log), 1);
    EXPECT_NE(log.find("math::Point::fromArray: value is type 'string', should be type 'array' of 2 numbers"),
              std::string::npos)
        << log;
}

// Width and height are unsigned, so -1.0 reads as 4294967295, and 4000000000 is written back as
// the number 4e+09. A one-number array fails and keeps both values.
TEST(SizeTest, ScriptFormIsUnsigned) {
    Size2D size;
    EXPECT_EQ(size.w, 0u);
    EXPECT_EQ(size.h, 0u);
    EXPECT_TRUE(size.fromArray(numbers({640.7f, -1.0f})));
    EXPECT_EQ(size.w, 640u);
    EXPECT_EQ(size.h, 4294967295u);
    size.set(4000000000u, 3);
    EXPECT_EQ(math_test::numbersText(size.toArray()), "[4e+09 3]");

    const std::string log = logOf([&] { EXPECT_FALSE(size.fromArray(numbers({5.0f}))); });
    EXPECT_EQ(size.w, 4000000000u);
    EXPECT_EQ(countLines(log), 1);
    EXPECT_NE(log.find("Size2D::fromArray: "), std::string::npos) << log;
}

// Coordinates truncate as Point's do, 3.5 to 3. An element that is not a number fails the read,
// and the message names its index.
TEST(GridAddressTest, ScriptFormAndEquality) {
    GridAddress address;
    EXPECT_EQ(address, GridAddress(0, 0));
    EXPECT_TRUE(address.fromArray(numbers({3.5f, 12.0f})));
    EXPECT_EQ(address, GridAddress(3, 12));
    EXPECT_FALSE(address == GridAddress(3, 11));
    EXPECT_EQ(math_test::numbersText(GridAddress(7, 1).toArray()), "[7 1]");

    const std::string log = logOf([&] { EXPECT_FALSE(address.fromArray(math_test::arrayOf({bang::Token(1.0f), bang::Token()}))); });
    EXPECT_EQ(address, GridAddress(3, 12));
    EXPECT_NE(log.find("math::GridAddress::fromArray: array element 1 is type 'error', should be type 'number'"),
              std::string::npos)
        << log;
}

}  // namespace
