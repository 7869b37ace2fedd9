/*
 * Tests the platform's 16-bit printf-style format, the bounded formatInto and the scanf-style
 * scan, checking each against what the C library gives for the same directives. Number formatting
 * runs through parameterized suites of format, value and expected-text triples. Results go through
 * show to UTF-8 so that failures print readably. formatInto tests fill buffers with sentinel units
 * to prove nothing lands past the given capacity. Scan tests preload their targets with sentinel
 * values, so an untouched target can be told from an assigned one, and they check the returned
 * count of assignments, which is -1 when input ends before anything is assigned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Format.h"
#include "platform/Text.h"

namespace {

using platform::format;
using platform::formatInto;
using platform::scan;

// Readable failure messages for 16-bit text.
std::string show(const std::u16string& text) { return platform::toUtf8(text); }

// ---------------------------------------------------------------------------
// Formatting numbers: the text must be exactly what the C library prints.
// ---------------------------------------------------------------------------

struct IntCase {
    // One row of the integer suite: the format, the int passed as its only argument, and the exact
    // text the C library prints for it.
    const char16_t* fmt;
    int value;
    const char16_t* expected;
};

class FormatInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(FormatInt, PrintsLikeTheCLibrary) {
    const IntCase& c = GetParam();
    // The format is streamed after the comparison, so a failing row names its directive in the
    // message.
    EXPECT_EQ(show(format(c.fmt, c.value)), show(c.expected)) << show(c.fmt);
}

// Length modifiers narrow the int before printing. %hd of 70000 keeps the low 16 bits, 70000 -
// 65536 = 4464. %hhd of 300 gives 300 - 256 = 44. %x and %u of -1 show the full 32-bit pattern.
// %.0d of 0 prints no digits at all.
INSTANTIATE_TEST_SUITE_P(
    Format, FormatInt,
    ::testing::Values(IntCase{u"%d", 0, u"0"}, IntCase{u"%d", -42, u"-42"}, IntCase{u"%i", 42, u"42"},
                      IntCase{u"%d", INT_MAX, u"2147483647"}, IntCase{u"%d", INT_MIN, u"-2147483648"},
                      IntCase{u"%3d", 5, u"  5"}, IntCase{u"%3d", -5, u" -5"}, IntCase{u"%3d", 12345, u"12345"},
                      IntCase{u"%02d", 7, u"07"}, IntCase{u"%02d", 0, u"00"}, IntCase{u"%02d", -7, u"-7"},
                      IntCase{u"%02d", 123, u"123"}, IntCase{u"%03d", -5, u"-05"},
                      IntCase{u"[%-4d]", 5, u"[5   ]"}, IntCase{u"[%-4d]", -12, u"[-12 ]"},
                      IntCase{u"[%-4d]", 123456, u"[123456]"}, IntCase{u"[%-04d]", 5, u"[5   ]"},
                      IntCase{u"%+d", 0, u"+0"}, IntCase{u"%+d", 5, u"+5"}, IntCase{u"%+d", -5, u"-5"},
                      IntCase{u"% d", 42, u" 42"}, IntCase{u"%5.3d", 7, u"  007"}, IntCase{u"%.0d", 0, u""},
                      IntCase{u"%05.2d", 7, u"   07"},   // a precision cancels the 0 flag
                      IntCase{u"%x", 255, u"ff"}, IntCase{u"%x", -1, u"ffffffff"}, IntCase{u"%x", 0, u"0"},
                      IntCase{u"%#x", 255, u"0xff"}, IntCase{u"%08X", 0xBEEF, u"0000BEEF"},
                      IntCase{u"%08X", -1, u"FFFFFFFF"}, IntCase{u"%o", 8, u"10"}, IntCase{u"%#o", 8, u"010"},
                      IntCase{u"%u", -1, u"4294967295"}, IntCase{u"%hd", 70000, u"4464"},
                      IntCase{u"%hhd", 300, u"44"}, IntCase{u"%hhx", -1, u"ff"}, IntCase{u"%hu", -1, u"65535"}));

// One row of the floating-point suite; the value is passed as a double.
struct DoubleCase {
    const char16_t* fmt;
    double value;
    const char16_t* expected;
};

class FormatDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(FormatDouble, PrintsLikeTheCLibrary) {
    const DoubleCase& c = GetParam();
    EXPECT_EQ(show(format(c.fmt, c.value)), show(c.expected)) << show(c.fmt);
}

// %g picks exponent style when the exponent is below -4 or at least the precision, 6 by default.
// 100000 (exponent 5) stays fixed, while 1e6 becomes 1e+06. 0.0001 (exponent -4) stays fixed,
// while 0.00001 becomes 1e-05. %.30f of 0.1 exposes the digits of the nearest binary double. In
// %+08.2f the width of 8 counts the sign.
INSTANTIATE_TEST_SUITE_P(
    Format, FormatDouble,
    ::testing::Values(DoubleCase{u"%.2f", 3.14159, u"3.14"}, DoubleCase{u"%.2f", -3.14159, u"-3.14"},
                      DoubleCase{u"%.2f", 0.0, u"0.00"}, DoubleCase{u"%.2f", -0.0, u"-0.00"},
                      DoubleCase{u"%.2f", 2.675, u"2.67"},   // 2.675 is really 2.67499999...
                      DoubleCase{u"%.2f", 0.125, u"0.12"},   // ties go to even
                      DoubleCase{u"%.0f", 2.5, u"2"}, DoubleCase{u"%f", 0.0, u"0.000000"},
                      DoubleCase{u"%f", -1.5, u"-1.500000"}, DoubleCase{u"%f", 1e10, u"10000000000.000000"},
                      DoubleCase{u"%f", 1e20, u"100000000000000000000.000000"},
                      DoubleCase{u"%F", 0.5, u"0.500000"}, DoubleCase{u"%e", 12345.678, u"1.234568e+04"},
                      DoubleCase{u"%e", 0.0, u"0.000000e+00"}, DoubleCase{u"%e", -1e-10, u"-1.000000e-10"},
                      DoubleCase{u"%E", 1e300, u"1.000000E+300"}, DoubleCase{u"%.1e", 0.25, u"2.5e-01"},
                      DoubleCase{u"%g", 0.0, u"0"}, DoubleCase{u"%g", 100000.0, u"100000"},
                      DoubleCase{u"%g", 1000000.0, u"1e+06"}, DoubleCase{u"%g", 0.0001, u"0.0001"},
                      DoubleCase{u"%g", 0.00001, u"1e-05"}, DoubleCase{u"%g", -2.5, u"-2.5"},
                      DoubleCase{u"%G", 1.5e-7, u"1.5E-07"}, DoubleCase{u"%#g", 1.0, u"1.00000"},
                      DoubleCase{u"%5.1f", 3.14159, u"  3.1"}, DoubleCase{u"%5.1f", -3.14159, u" -3.1"},
                      DoubleCase{u"%5.1f", 12345.67, u"12345.7"}, DoubleCase{u"%5.1f", 0.0, u"  0.0"},
                      DoubleCase{u"%-8.3f|", 1.0, u"1.000   |"}, DoubleCase{u"%+08.2f", 3.5, u"+0003.50"},
                      DoubleCase{u"%.30f", 0.1, u"0.100000000000000005551115123126"},
                      DoubleCase{u"%f", INFINITY, u"inf"}, DoubleCase{u"%5.1f", -INFINITY, u" -inf"},
                      DoubleCase{u"%e", NAN, u"nan"}));

// Each modifier must pull an argument of its own size from the variadic list, or every later
// argument would be read from the wrong place.
TEST(Format, LengthModifiersTakeTheirFullWidthArgument) {
    EXPECT_EQ(show(format(u"%ld", 1234567890123L)), "1234567890123");
    EXPECT_EQ(show(format(u"%lld", LLONG_MIN)), "-9223372036854775808");
    EXPECT_EQ(show(format(u"%llu", ULLONG_MAX)), "18446744073709551615");
    EXPECT_EQ(show(format(u"%llx", 0x123456789ABCDEFULL)), "123456789abcdef");
    EXPECT_EQ(show(format(u"%zu", SIZE_MAX)), "18446744073709551615");
    // %zd consumes a whole size_t, so the following %d still finds 8.
    EXPECT_EQ(show(format(u"%zd|%d", std::size_t(7), 8)), "7|8");   // arguments stay in step
    // For printing, l on f changes nothing: a double is read as for %f.
    EXPECT_EQ(show(format(u"%lf %d", 0.5, 3)), "0.500000 3");
}

// A star reads an int argument before the value it applies to.
TEST(Format, StarTakesWidthAndPrecisionFromTheArguments) {
    EXPECT_EQ(show(format(u"[%*d]", 5, 42)), "[   42]");
    EXPECT_EQ(show(format(u"[%*d]", -5, 42)), "[42   ]");   // negative width: left-aligned
    EXPECT_EQ(show(format(u"[%.*f]", 2, 3.14159)), "[3.14]");
    EXPECT_EQ(show(format(u"[%.*f]", -1, 0.5)), "[0.500000]");   // negative precision: none
    // Width 7 and precision 1 come first, then 2.25. That value is exact in binary, so the tie
    // rounds to even and gives 2.2, padded to seven columns.
    EXPECT_EQ(show(format(u"[%*.*f]", 7, 1, 2.25)), "[    2.2]");
    EXPECT_EQ(show(format(u"[%-*s]", 4, u"ab")), "[ab  ]");
    EXPECT_EQ(show(format(u"[%.*s]", 3, u"abcdef")), "[abc]");
}

// %p text is implementation-defined, so the expected string comes from snprintf at run time rather
// than a fixed literal.
TEST(Format, PointerPrintsLikeTheCLibrary) {
    char expected[64];
    void* p = &expected;
    std::snprintf(expected, sizeof expected, "%p", p);
    EXPECT_EQ(show(format(u"%p", p)), expected);
    std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(nullptr));
    EXPECT_EQ(show(format(u"%p", static_cast<void*>(nullptr))), expected);
}

// ---------------------------------------------------------------------------
// Text conversions
// ---------------------------------------------------------------------------

TEST(Format, WideTextWithWidthPrecisionAndAlignment) {
    // Plain %s takes a char16_t pointer and copies its units unchanged.
    EXPECT_EQ(show(format(u"%s", u"Marova")), "Marova");
    EXPECT_EQ(show(format(u"[%5s]", u"ab")), "[   ab]");
    EXPECT_EQ(show(format(u"[%-5s]", u"ab")), "[ab   ]");
    EXPECT_EQ(show(format(u"[%1s]", u"abc")), "[abc]");
    EXPECT_EQ(show(format(u"[%.2s]", u"abc")), "[ab]");
    // Precision cuts the text to "ab" first; width then pads that result to six columns.
    EXPECT_EQ(show(format(u"[%6.2s]", u"abc")), "[    ab]");
    EXPECT_EQ(show(format(u"[%05s]", u"ab")), "[   ab]");   // the 0 flag pads text with blanks, as the C library does
    EXPECT_EQ(show(format(u"%ls", u"wide")), "wide");
    EXPECT_EQ(format(u"%s", u"\u00E9\u4E2D"), u"\u00E9\u4E2D");
    // A null text pointer prints as "(null)", and width applies to that replacement, giving two
    // blanks before its six units.
    EXPECT_EQ(show(format(u"[%s]", static_cast<const char16_t*>(nullptr))), "[(null)]");
    EXPECT_EQ(show(format(u"[%8s]", static_cast<const char16_t*>(nullptr))), "[  (null)]");
    // Width counts 16-bit units: a surrogate pair fills two columns.
    EXPECT_EQ(format(u"[%3s]", u"\U0001F600"), u"[ \U0001F600]");
}

TEST(Format, PrecisionStopsReadingTextWithoutTerminator) {
    const char16_t wide[3] = {u'a', u'b', u'c'};   // no terminator
    const char narrow[3] = {'x', 'y', 'z'};
    // Precision is a hard limit on reads, so neither array needs a terminator. %.3s stops after
    // three wide units and %.2hs after two narrow bytes; h selects char text.
    EXPECT_EQ(show(format(u"%.3s|%.2hs", wide, narrow)), "abc|xy");
}

TEST(Format, Characters) {
    EXPECT_EQ(show(format(u"%c%c", u'o', u'k')), "ok");
    EXPECT_EQ(show(format(u"[%3c]", u'x')), "[  x]");
    EXPECT_EQ(show(format(u"[%-3c]", u'x')), "[x  ]");
    // %c takes an int argument and emits it as one 16-bit unit.
    EXPECT_EQ(format(u"%c", 0x4E2D), u"\u4E2D");
    EXPECT_EQ(format(u"%lc", 0x00E9), u"\u00E9");
    EXPECT_EQ(show(format(u"%hc", 'A')), "A");
    EXPECT_EQ(format(u"%hc", '\xE9'), u"\u00E9");   // a byte widens as Latin-1
}

TEST(Format, NarrowTextWidensAsLatin1) {
    // Each byte becomes the code unit of equal value, so 0xE9 turns into U+00E9 with no UTF-8
    // decoding.
    EXPECT_EQ(format(u"%hs", "caf\xE9"), u"caf\u00E9");
    EXPECT_EQ(format(u"%hs", "\xFF\x80"), u"\u00FF\u0080");
    EXPECT_EQ(show(format(u"[%6hs]", "abc")), "[   abc]");
    EXPECT_EQ(show(format(u"[%-6hs]", "abc")), "[abc   ]");
    EXPECT_EQ(show(format(u"[%.1hs]", "abc")), "[a]");
    EXPECT_EQ(show(format(u"[%hs]", static_cast<const char*>(nullptr))), "[(null)]");
    // Wide, narrow and int arguments mixed in one call must each be read at their own type.
    EXPECT_EQ(show(format(u"%s() %hs() %d", u"wide", "narrow", 3)), "wide() narrow() 3");
}

TEST(Format, PercentAndUnknownDirectives) {
    EXPECT_EQ(show(format(u"100%%")), "100%");
    EXPECT_EQ(show(format(u"%% Game options for %s", u"cascade")), "% Game options for cascade");
    // An unknown directive consumes no argument, so the following %d still receives 5.
    EXPECT_EQ(show(format(u"%y|%d", 5)), "%y|5");   // copied as written, takes no argument
    // A lone % at the end of the format is copied as is.
    EXPECT_EQ(show(format(u"50%")), "50%");
    // A null format yields an empty result rather than failing.
    EXPECT_EQ(show(format(nullptr)), "");
}

TEST(Format, LongResultsAreNotCut) {
    const std::u16string wide(5000, u'w');
    // The output grows as needed with no fixed cap: 5000 units plus two brackets gives 5002.
    EXPECT_EQ(format(u"<%s>", wide.c_str()).size(), 5002u);
    EXPECT_EQ(format(u"%400d", 1).size(), 400u);
    // %.300f of 1.0 is "1." followed by 300 zeros, 302 units in all.
    EXPECT_EQ(format(u"%.300f", 1.0).size(), 302u);
}

// ---------------------------------------------------------------------------
// Bounded formatting
// ---------------------------------------------------------------------------

TEST(FormatInto, WritesTheTextAndItsLengthWhenItFits) {
    char16_t buffer[8];
    // The return value counts the units written, not counting the terminator: "12-ab" is 5.
    EXPECT_EQ(formatInto(buffer, 8, u"%d-%s", 12, u"ab"), 5);
    EXPECT_EQ(std::u16string(buffer), u"12-ab");
    EXPECT_EQ(formatInto(buffer, 8, u"%s", u"1234567"), 7);   // exactly capacity - 1
    EXPECT_EQ(std::u16string(buffer), u"1234567");
    // An empty format still writes the terminator and returns 0.
    EXPECT_EQ(formatInto(buffer, 8, u""), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST(FormatInto, TruncatesTerminatesAndFailsWhenTooLong) {
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Capacity 4 holds three units plus the terminator, so "abc" is kept and the call reports
    // failure with -1.
    EXPECT_EQ(formatInto(buffer, 4, u"%s", u"abcd"), -1);   // needs 5 with its terminator
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(buffer[4], u'#');   // nothing written past the capacity

    // With capacity 1 only the terminator fits. buffer[1] still holds the 'b' left by the earlier
    // call, which shows the write stopped at one unit.
    EXPECT_EQ(formatInto(buffer, 1, u"x"), -1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[1], u'b');
}

TEST(FormatInto, ZeroCapacityWritesNothing) {
    char16_t buffer[2] = {u'#', u'#'};
    // Zero capacity returns -1 even for an empty format, since not even the terminator fits.
    EXPECT_EQ(formatInto(buffer, 0, u"abc"), -1);
    EXPECT_EQ(formatInto(buffer, 0, u""), -1);
    EXPECT_EQ(buffer[0], u'#');
    // A null buffer is accepted when the capacity is zero.
    EXPECT_EQ(formatInto(nullptr, 0, u"abc"), -1);
}

// ---------------------------------------------------------------------------
// Scanning
// ---------------------------------------------------------------------------

struct FloatScan {
    // One float-scan row. An assigned count of -1 means input ended before any conversion, and 0
    // means the first conversion failed to match.
    const char16_t* text;
    const char16_t* fmt;
    int assigned;
    float value;   // checked when assigned is 1
};

class ScanFloat : public ::testing::TestWithParam<FloatScan> {};

TEST_P(ScanFloat, ReadsPlainDecimalNumbersOnly) {
    const FloatScan& c = GetParam();
    // -99 is a sentinel that no row expects, so an unassigned float stays visibly unchanged.
    float value = -99.0f;
    EXPECT_EQ(scan(c.text, c.fmt, &value), c.assigned) << show(c.text);
    if (c.assigned == 1) {
        EXPECT_EQ(value, c.value) << show(c.text);
    } else {
        EXPECT_EQ(value, -99.0f) << show(c.text);   // untouched
    }
}

// A width caps the units read: %4f over "123.456" takes "123." and yields 123. "1e" stops before
// the e, which has no digit after it. inf, nan and a bare sign or point match nothing and return
// 0. Empty or blank-only text returns -1.
INSTANTIATE_TEST_SUITE_P(
    Scan, ScanFloat,
    ::testing::Values(FloatScan{u"3.5kg", u"%f", 1, 3.5f}, FloatScan{u" 1e3", u"%f", 1, 1000.0f},
                      FloatScan{u"0x10", u"%f", 1, 0.0f},   // only the 0 before the x
                      FloatScan{u"-.5e1x", u"%e", 1, -5.0f}, FloatScan{u"+2.", u"%g", 1, 2.0f},
                      FloatScan{u"1e", u"%f", 1, 1.0f},      // an exponent needs a digit
                      FloatScan{u"1.5e-3", u"%f", 1, 1.5e-3f}, FloatScan{u"0.1", u"%f", 1, 0.1f},
                      FloatScan{u"\t\n 7", u"%f", 1, 7.0f}, FloatScan{u"123.456", u"%4f", 1, 123.0f},
                      FloatScan{u"inf", u"%f", 0, 0.0f}, FloatScan{u"nan", u"%f", 0, 0.0f},
                      FloatScan{u"-inf", u"%f", 0, 0.0f}, FloatScan{u".", u"%f", 0, 0.0f},
                      FloatScan{u"-", u"%f", 0, 0.0f}, FloatScan{u"kg", u"%f", 0, 0.0f},
                      FloatScan{u"", u"%f", -1, 0.0f}, FloatScan{u"   ", u"%f", -1, 0.0f}));

TEST(Scan, DoubleTakesTheCLibraryValue) {
    double d = 0;
    EXPECT_EQ(scan(u"0.1", u"%lf", &d), 1);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(scan(u"-2.5e-300", u"%lf", &d), 1);
    EXPECT_EQ(d, -2.5e-300);
    float f = 0;
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, so the tie goes to
    // the even one.
    EXPECT_EQ(scan(u"16777217", u"%f", &f), 1);   // rounded once, straight to float
    EXPECT_EQ(f, 16777216.0f);
}

struct IntScan {
    const char16_t* text;
    const char16_t* fmt;
    int assigned;
    // Every conversion in this suite writes through a uint32_t pointer, so results are compared as
    // raw 32-bit patterns.
    std::uint32_t bits;   // the stored 32 bits, checked when assigned is 1
};

class ScanInt : public ::testing::TestWithParam<IntScan> {};

TEST_P(ScanInt, ReadsAndWrapsLikeTheCRuntime) {
    const IntScan& c = GetParam();
    // 0xDEADBEEF marks "not assigned"; a failed row must leave it in place.
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(scan(c.text, c.fmt, &value), c.assigned) << show(c.text) << " " << show(c.fmt);
    EXPECT_EQ(value, c.assigned == 1 ? c.bits : 0xDEADBEEF) << show(c.text) << " " << show(c.fmt);
}

// Out-of-range input wraps to its low 32 bits. 99999999999 - 23 * 4294967296 = 1215752191, and
// 4294967296 wraps to 0. Here %i reads "010" as decimal 10 and stops at the x of "0x10". %o over
// "0778" takes "077" = 63. A sign followed by a blank matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Scan, ScanInt,
    ::testing::Values(IntScan{u"42", u"%d", 1, 42}, IntScan{u"  -17xyz", u"%d", 1, std::uint32_t(-17)},
                      IntScan{u"+8", u"%i", 1, 8}, IntScan{u"-1", u"%d", 1, 4294967295u},
                      IntScan{u"-1", u"%u", 1, 4294967295u}, IntScan{u"4294967296", u"%d", 1, 0},
                      IntScan{u"99999999999", u"%d", 1, 1215752191u}, IntScan{u"010", u"%i", 1, 10},
                      IntScan{u"0x10", u"%d", 1, 0}, IntScan{u"0x10", u"%i", 1, 0},
                      IntScan{u"12345", u"%3d", 1, 123}, IntScan{u"-12345", u"%3d", 1, std::uint32_t(-12)},
                      IntScan{u"ff", u"%x", 1, 255}, IntScan{u"0x1F", u"%x", 1, 31},
                      IntScan{u"0xg", u"%x", 1, 0}, IntScan{u"DEADbeef", u"%X", 1, 0xDEADBEEF},
                      IntScan{u"-1", u"%x", 1, 0xFFFFFFFF}, IntScan{u"0778", u"%o", 1, 63},
                      IntScan{u"abc", u"%d", 0, 0}, IntScan{u"-", u"%d", 0, 0}, IntScan{u"+ 5", u"%d", 0, 0},
                      IntScan{u"9", u"%o", 0, 0}, IntScan{u"", u"%d", -1, 0}, IntScan{u" \t", u"%u", -1, 0}));

TEST(Scan, LengthModifiersStoreTheirOwnSizes) {
    short s = 0;
    signed char c = 0;
    long l = 0;
    long long ll = 0;
    int canary = 77;
    // Each modifier stores only its own width: 70000 as a short is 4464 and 300 as a signed char
    // is 44. The test then checks that canary keeps its value.
    EXPECT_EQ(scan(u"70000 300 1234567890123 -9000000000000000000", u"%hd %hhd %ld %lld", &s, &c, &l, &ll), 4);
    EXPECT_EQ(s, 4464);
    EXPECT_EQ(c, 44);
    EXPECT_EQ(l, 1234567890123L);
    EXPECT_EQ(ll, -9000000000000000000LL);
    EXPECT_EQ(canary, 77);
}

TEST(Scan, SeveralConversionsAndLiterals) {
    int a = 0, b = 0;
    EXPECT_EQ(scan(u"12 34", u"%d %d", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);
    EXPECT_EQ(scan(u"12,34", u"%d,%d", &a, &b), 2);
    EXPECT_EQ(scan(u"7 x", u"%d,%d", &a, &b), 1);   // matching failure at the comma
    EXPECT_EQ(a, 7);
    EXPECT_EQ(scan(u"5", u"%d %d", &a, &b), 1);     // input ends after the first
    EXPECT_EQ(scan(u"size: 9", u"size:%d", &a), 1);
    EXPECT_EQ(a, 9);
    // The literal fails at the blank while input remains, so the result is 0 rather than -1.
    EXPECT_EQ(scan(u"size 9", u"size:%d", &a), 0);
    EXPECT_EQ(scan(u"siz", u"size:%d", &a), -1);    // input ended inside the literal
    EXPECT_EQ(scan(u"50 %", u"%d%%", &a), 1);       // %% skips blanks first
    EXPECT_EQ(scan(u"1\t\n2", u"%d%d", &a, &b), 2);  // conversions skip whitespace themselves
    EXPECT_EQ(b, 2);
}

TEST(Scan, SuppressionReadsWithoutAssigning) {
    int a = 0;
    // %*d reads 11 but assigns nothing, so only one pointer is passed and a receives 22.
    EXPECT_EQ(scan(u"11 22", u"%*d %d", &a), 1);
    EXPECT_EQ(a, 22);
    EXPECT_EQ(scan(u"11", u"%*d %d", &a), -1);   // nothing assigned before the input ended
    EXPECT_EQ(scan(u"x 3", u"%*s %d", &a), 1);
    EXPECT_EQ(a, 3);
    // Suppression works on float and scan-set conversions as well.
    EXPECT_EQ(scan(u"1.5 abc 4", u"%*f %*[a-z] %d", &a), 1);
    EXPECT_EQ(a, 4);
}

TEST(Scan, StringStopsAtWhitespaceAndHonoursWidth) {
    char16_t word[16];
    int line = 0;
    // %s stops at the blank after "intro.!", and the literal " line " then matches the blanks and
    // the word that follow.
    EXPECT_EQ(scan(u"  intro.! line 12", u"%s line %d", word, &line), 2);
    EXPECT_EQ(std::u16string(word), u"intro.!");
    EXPECT_EQ(line, 12);
    EXPECT_EQ(scan(u"abcdef", u"%3s", word), 1);
    EXPECT_EQ(std::u16string(word), u"abc");
    EXPECT_EQ(scan(u"caf\u00E9\u3000x", u"%s", word), 1);   // only the C whitespace ends a word
    EXPECT_EQ(std::u16string(word), u"caf\u00E9\u3000x");
    // %s skips leading whitespace, reaches the end of input and returns -1.
    EXPECT_EQ(scan(u"   ", u"%s", word), -1);
    char narrow[8];
    // %hs stores the word as narrow chars with a terminator.
    EXPECT_EQ(scan(u"abc def", u"%hs", narrow), 1);
    EXPECT_EQ(std::string(narrow), "abc");
}

TEST(Scan, CharactersAreReadAsIsWithoutTerminator) {
    char16_t units[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(scan(u" xy", u"%c", units), 1);
    EXPECT_EQ(units[0], u' ');   // %c does not skip whitespace
    EXPECT_EQ(units[1], u'#');
    // A width on %c reads exactly that many units and adds no terminator, so units[3] keeps '#'.
    EXPECT_EQ(scan(u"abcd", u"%3c", units), 1);
    EXPECT_EQ(std::u16string(units, 4), u"abc#");
    EXPECT_EQ(scan(u"  q", u" %c", units), 1);   // a blank in the format skips them
    EXPECT_EQ(units[0], u'q');
    EXPECT_EQ(scan(u"", u"%c", units), -1);
}

TEST(Scan, ScanSets) {
    char16_t text[16];
    // A range set stops at the first unit outside it; the blank before "World" ends the read.
    EXPECT_EQ(scan(u"hello World", u"%[a-z]", text), 1);
    EXPECT_EQ(std::u16string(text), u"hello");
    EXPECT_EQ(scan(u"key=value", u"%[^=]", text), 1);
    EXPECT_EQ(std::u16string(text), u"key");
    EXPECT_EQ(scan(u"]]a", u"%[]]", text), 1);   // ] first belongs to the set
    EXPECT_EQ(std::u16string(text), u"]]");
    EXPECT_EQ(scan(u"a-b-c!", u"%[a-]", text), 1);   // a trailing - is literal
    EXPECT_EQ(std::u16string(text), u"a-");
    // A width limits how many units a set may take.
    EXPECT_EQ(scan(u"abcdef", u"%2[a-z]", text), 1);
    EXPECT_EQ(std::u16string(text), u"ab");
    EXPECT_EQ(scan(u" abc", u"%[a-z]", text), 0);   // no whitespace skipping
    EXPECT_EQ(scan(u"", u"%[a-z]", text), -1);
    EXPECT_EQ(scan(u"abc", u"%[a-z", text), 0);      // unterminated set
}

TEST(Scan, CountOfUnitsConsumed) {
    int a = 0, n = -1, m = -1;
    // n is 4: the two leading blanks plus the digits 4 and 2.
    EXPECT_EQ(scan(u"  42abc", u"%d%n", &a, &n), 1);   // %n is not counted
    EXPECT_EQ(n, 4);
    // %n needs no input, so on empty text it stores 0 and the call returns 0, not -1.
    EXPECT_EQ(scan(u"", u"%n", &n), 0);
    EXPECT_EQ(n, 0);
    // Both %n directives record positions, 2 after "ab" and 5 after "ab cd", while the suppressed
    // %s reads assign nothing.
    EXPECT_EQ(scan(u"ab cd", u"%*s%n %*s%n", &n, &m), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m, 5);
}

TEST(Scan, EmptyOrMissingInput) {
    int a = 0;
    EXPECT_EQ(scan(u"", u"%d", &a), -1);
    // With nothing to convert, an empty or blank-only format returns 0 on empty input.
    EXPECT_EQ(scan(u"", u""), 0);
    EXPECT_EQ(scan(u"", u" "), 0);
    // A null text or a null format returns -1.
    EXPECT_EQ(scan(nullptr, u"%d", &a), -1);
    EXPECT_EQ(scan(u"1", nullptr), -1);
    EXPECT_EQ(scan(u"1", u"%q", &a), 0);   // an unknown conversion fails to match
}

}  // namespace
