/*
 * Tests the UTF-8 and UTF-16 conversions, code-unit length and comparison, and the character
 * classification and case helpers. Parameterised suites run each valid sample through both
 * conversions, and each malformed UTF-8 sample toward UTF-16, where every offending byte becomes
 * one U+FFFD. Other tests pin down embedded NULs, lone surrogates, null pointers and unsigned
 * code-unit ordering. They also check that classification and case mapping cover only the 128
 * basic Latin units, and that the name comparison used for files and registry keys folds ASCII
 * letters only.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/Text.h"

namespace {

using platform::fromUtf8;
using platform::toUtf8;

// One valid sample: a test name, its UTF-8 bytes and the UTF-16 units they must match.
struct RoundTrip {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class Utf8RoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(Utf8RoundTrip, ConvertsBothWays) {
    const RoundTrip& c = GetParam();
    EXPECT_EQ(fromUtf8(c.utf8), c.utf16);
    EXPECT_EQ(toUtf8(c.utf16), c.utf8);
    // The length-carrying and the null-terminated forms of toUtf8 must agree when the text holds
    // no NUL.
    EXPECT_EQ(toUtf8(c.utf16.c_str()), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Text, Utf8RoundTrip,
    ::testing::Values(RoundTrip{"Empty", "", u""},
                      RoundTrip{"Ascii", "Island 42!", u"Island 42!"},
                      RoundTrip{"TwoByte", "caf\xC3\xA9 \xC3\x9F", u"caf\u00E9 \u00DF"},
                      RoundTrip{"ThreeByte", "\xE2\x82\xAC\xEF\xBF\xBF", u"\u20AC\uFFFF"},
                      RoundTrip{"FourByteIsASurrogatePair", "\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}},
                      RoundTrip{"HighestCodePoint", "\xF4\x8F\xBF\xBF", std::u16string{0xDBFF, 0xDFFF}},
                      RoundTrip{"Mixed", "a\xF0\x9F\x8C\xB4" "b\xC3\xA9", std::u16string{u'a', 0xD83C, 0xDF34, u'b', 0xE9}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Invalid {
    const char* name;
    std::string bytes;
    std::u16string expected;
};

class Utf8Invalid : public ::testing::TestWithParam<Invalid> {};

TEST_P(Utf8Invalid, EachOffendingByteBecomesOneReplacement) {
    EXPECT_EQ(fromUtf8(GetParam().bytes), GetParam().expected);
}

// U+FFFD, the replacement character, named R to keep the expected lists short.
constexpr char16_t R = 0xFFFD;

INSTANTIATE_TEST_SUITE_P(
    Text, Utf8Invalid,
    ::testing::Values(Invalid{"StrayContinuation", "\x80", {R}},
                      Invalid{"BadLeadBetweenAscii", "a\xFF" "b", {u'a', R, u'b'}},
                      Invalid{"TruncatedAtEnd", "\xE2\x82", {R, R}},
                      Invalid{"TruncatedBeforeAscii", "\xE2\x82" "A", {R, R, u'A'}},
                      Invalid{"FourByteTruncated", "\xF0\x9F\x98" "z", {R, R, R, u'z'}},
                      Invalid{"Overlong", "\xC0\xAF", {R, R}},
                      Invalid{"OverlongThreeByte", "\xE0\x80\xAF", {R, R, R}},
                      Invalid{"EncodedSurrogate", "\xED\xA0\x80", {R, R, R}},
                      Invalid{"AboveUnicode", "\xF4\x90\x80\x80", {R, R, R, R}},
                      Invalid{"ValidAfterInvalid", "\xFE\xC3\xA9", {R, 0xE9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Text, ViewsKeepEmbeddedNulsWhileTerminatedTextStopsAtTheFirst) {
    const std::u16string withNul(u"a\0b", 3);
    // std::u16string carries its length, so the NUL and the b convert too, while the c_str form
    // stops at the NUL.
    EXPECT_EQ(toUtf8(withNul), std::string("a\0b", 3));
    EXPECT_EQ(toUtf8(withNul.c_str()), "a");
    EXPECT_EQ(fromUtf8(std::string("a\0b", 3)), withNul);
}

TEST(Text, LoneSurrogatesBecomeReplacementInUtf8) {
    const std::string replacement = "\xEF\xBF\xBD";
    // A surrogate without a partner becomes U+FFFD, whose UTF-8 bytes are EF BF BD, and the unit
    // after it still converts.
    EXPECT_EQ(toUtf8(std::u16string{0xD800}), replacement);
    EXPECT_EQ(toUtf8(std::u16string{0xDC00, u'x'}), replacement + "x");
    EXPECT_EQ(toUtf8(std::u16string{0xD83D, u'x'}), replacement + "x");
    // Low before high is not a pair, so each unit becomes its own replacement.
    EXPECT_EQ(toUtf8(std::u16string{0xDE00, 0xD83D}), replacement + replacement);   // reversed pair
    EXPECT_EQ(toUtf8(std::u16string{u'a', 0xD83D}), "a" + replacement);             // high at the end
    // A null pointer converts to the empty string.
    EXPECT_EQ(toUtf8(static_cast<const char16_t*>(nullptr)), "");
}

TEST(Text, LengthAndComparison) {
    EXPECT_EQ(platform::textLength(nullptr), 0u);
    EXPECT_EQ(platform::textLength(u""), 0u);
    EXPECT_EQ(platform::textLength(u"abc"), 3u);
    // U+1F600 counts as 2 because it is stored as a surrogate pair.
    EXPECT_EQ(platform::textLength(u"\U0001F600"), 2u);   // code units, not characters

    EXPECT_EQ(platform::compareText(u"abc", u"abc"), 0);
    EXPECT_LT(platform::compareText(u"ab", u"abc"), 0);
    EXPECT_GT(platform::compareText(u"abc", u"ab"), 0);
    EXPECT_LT(platform::compareText(u"B", u"a"), 0);          // no case folding
    EXPECT_GT(platform::compareText(u"\u00E9", u"z"), 0);     // units compare unsigned
    // Code-unit order puts FFFF above the pair's first unit D83D, even though U+1F600 is the
    // larger code point.
    EXPECT_GT(platform::compareText(u"\uFFFF", u"\U0001F600"), 0);   // code-unit, not code-point order
    // A null pointer compares as the empty string.
    EXPECT_EQ(platform::compareText(nullptr, u""), 0);
    EXPECT_LT(platform::compareText(nullptr, u"a"), 0);
}

// Every basic Latin unit classifies exactly as the C library does in the "C" locale.
TEST(Text, ClassificationMatchesTheCLocaleForBasicLatin) {
    // All 128 basic Latin units are checked, control characters included.
    for (int c = 0; c < 128; ++c) {
        const char16_t u = static_cast<char16_t>(c);
        SCOPED_TRACE(c);
        EXPECT_EQ(platform::isSpace(u), std::isspace(c) != 0);
        EXPECT_EQ(platform::isDigit(u), std::isdigit(c) != 0);
        EXPECT_EQ(platform::isHexDigit(u), std::isxdigit(c) != 0);
        EXPECT_EQ(platform::isAlpha(u), std::isalpha(c) != 0);
        EXPECT_EQ(platform::isAlnum(u), std::isalnum(c) != 0);
        EXPECT_EQ(platform::isUpper(u), std::isupper(c) != 0);
        EXPECT_EQ(platform::isLower(u), std::islower(c) != 0);
        EXPECT_EQ(platform::isPunct(u), std::ispunct(c) != 0);
        // The case helpers must return the C library's codes for every unit, so non-letters map to
        // themselves.
        EXPECT_EQ(platform::toLower(u), std::tolower(c));
        EXPECT_EQ(platform::toUpper(u), std::toupper(c));
    }
}

TEST(Text, UnitsBeyondBasicLatinAreNeitherClassifiedNorCaseMapped) {
    // Units from beyond basic Latin, including the high surrogate from the pair above: every
    // predicate is false and case mapping returns each unit unchanged.
    for (char16_t u : {char16_t(0x85), char16_t(0xA0), char16_t(0xC9), char16_t(0xE9), char16_t(0xFF),
                       char16_t(0x3000), char16_t(0xFF10), char16_t(0xFF21), char16_t(0xD83D)}) {
        SCOPED_TRACE(static_cast<int>(u));
        EXPECT_FALSE(platform::isSpace(u));
        EXPECT_FALSE(platform::isDigit(u));
        EXPECT_FALSE(platform::isHexDigit(u));
        EXPECT_FALSE(platform::isAlpha(u));
        EXPECT_FALSE(platform::isAlnum(u));
        EXPECT_FALSE(platform::isUpper(u));
        EXPECT_FALSE(platform::isLower(u));
        EXPECT_FALSE(platform::isPunct(u));
        EXPECT_EQ(platform::toLower(u), u);
        EXPECT_EQ(platform::toUpper(u), u);
    }
}

// File and registry key names: basic Latin letters match either case, every
// other byte (UTF-8 sequences included) only itself.
TEST(Text, ByteNamesCompareWithOnlyBasicLatinLettersFolded) {
    // The key path matches whatever mix of letter case it is written in.
    EXPECT_TRUE(platform::equalsIgnoringAsciiCase("Software\\NUV\\Marova2", "SOFTWARE\\nuv\\marova2"));
    EXPECT_TRUE(platform::equalsIgnoringAsciiCase("", ""));
    // Strings of different lengths never match, even with a shared prefix.
    EXPECT_FALSE(platform::equalsIgnoringAsciiCase("abc", "abcd"));
    EXPECT_FALSE(platform::equalsIgnoringAsciiCase("a[@", "A{`"));   // one case bit apart, but no letters
    EXPECT_FALSE(platform::equalsIgnoringAsciiCase("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"));   // \u00E9 is not \u00C9
}

}  // namespace
