/*
 * Pins down String and the string:: helpers: how storage is allocated and grown, deep copies and
 * edits whose source lies in the String's own buffer, three-way compare and search results, case
 * and character changes, number and boolean text, 8-bit and UTF-8 conversion, and the splitting of
 * text, paths and digit groups. The helpers below read a String unit by unit into std::u16string,
 * so that comparisons see embedded zeros. Many cases rest on the difference between an unallocated
 * String (capacity 0) and an allocated empty one, which compare, startsWith and the copy
 * operations treat differently.
 */
#include "string/XString.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "container/Vector.h"
#include "platform/RuntimeRandom.h"
#include "string/StringPrinters.h"

namespace {

// Reads numChars units through charAt, so embedded zeros are kept instead of ending the copy.
std::u16string chars(const String& s) {
    std::u16string result;
    for (unsigned i = 0; i < s.numChars(); ++i) result.push_back(s.charAt(i));
    return result;
}

std::vector<std::u16string> pieces(const container::Vector<String>& v) {
    std::vector<std::u16string> result;
    for (const String& s : v) result.push_back(chars(s));
    return result;
}

// An empty String that owns a buffer, unlike String(), whose capacity stays 0.
String allocatedEmpty() {
    String s(u"");
    return s;
}

// ---- storage -------------------------------------------------------------

TEST(StringStorage, DefaultOwnsNothingAndTextGivesOneCell) {
    // text() on an unallocated String allocates a single cell holding the zero, so the pointer is
    // not null and the capacity goes from 0 to 1.
    String s;
    EXPECT_EQ(s.numChars(), 0u);
    EXPECT_EQ(s.capacity(), 0u);
    const char16_t* text = s.text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(s.capacity(), 1u);
}

// A one-character append doubles the capacity when the characters plus the ending zero no longer
// fit. The first append gives 2; the fourth needs 5 cells and turns 4 into 8; the eighth needs 9
// and gives 16.
TEST(StringStorage, SingleCharacterAppendsDoubleTheCapacity) {
    String s;
    std::vector<unsigned> capacities;
    for (int i = 0; i < 9; ++i) {
        s.concat(static_cast<char16_t>(u'a' + i));
        capacities.push_back(s.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<unsigned>{2, 4, 4, 8, 8, 8, 8, 16, 16}));
    EXPECT_EQ(chars(s), u"abcdefghi");
    EXPECT_EQ(s.text()[9], 0);
}

// Appending text reserves exactly the old length plus the new length plus one: "abc" takes 4
// cells, and adding "de" takes 6. compare returns 1 for equal.
TEST(StringStorage, TextAppendsReserveExactly) {
    String s;
    s.concat(u"abc");
    EXPECT_EQ(s.capacity(), 4u);
    s.concat(u"de");
    EXPECT_EQ(s.capacity(), 6u);
    EXPECT_EQ(s.compare(u"abcde"), 1);
    // A one-cell buffer from text() still doubles on a character append.
    String t;
    t.text();
    t.concat(u'x');
    EXPECT_EQ(t.capacity(), 2u);
}

TEST(StringStorage, ReserveNeverShrinksAndKeepsCharacters) {
    String s(u"hello");
    s.reserve(20);
    EXPECT_EQ(s.capacity(), 20u);
    s.reserve(3);
    EXPECT_EQ(s.capacity(), 20u);
    EXPECT_EQ(s.compare(u"hello"), 1);
}

// setNumChars(0) on an unallocated String allocates nothing. Shrinking keeps the 7-cell buffer of
// "abcdef"; growing past it reallocates and puts a zero at the new end, while the added units 3 to
// 9 are not checked.
TEST(StringStorage, SetNumChars) {
    String unallocated;
    unallocated.setNumChars(0);
    EXPECT_EQ(unallocated.capacity(), 0u);

    String s(u"abcdef");
    s.setNumChars(3);
    EXPECT_EQ(s.compare(u"abc"), 1);
    EXPECT_EQ(s.capacity(), 7u);
    s.setNumChars(10);
    EXPECT_EQ(s.numChars(), 10u);
    EXPECT_GE(s.capacity(), 11u);
    EXPECT_EQ(s.text()[10], 0);
}

// charAt gives 0 for any index at or past the end, also on an unallocated String. substring
// returns a pointer into the String's own buffer rather than a copy.
TEST(StringStorage, CharAtSubstringAndDuplicate) {
    String s(u"abc");
    EXPECT_EQ(s.charAt(0), u'a');
    EXPECT_EQ(s.charAt(2), u'c');
    EXPECT_EQ(s.charAt(3), 0);
    EXPECT_EQ(s.charAt(100), 0);
    EXPECT_EQ(String().charAt(0), 0);

    EXPECT_EQ(s.substring(1), s.text() + 1);
    EXPECT_EQ(std::u16string(s.substring(1)), u"bc");

    // duplicateText returns a new[] array that the caller frees with delete[]; from an unallocated
    // String it is a single cell holding the zero.
    char16_t* copy = s.duplicateText();
    EXPECT_NE(copy, s.text());
    EXPECT_EQ(std::u16string(copy), u"abc");
    delete[] copy;
    char16_t* none = String().duplicateText();
    EXPECT_EQ(none[0], 0);
    delete[] none;

    s.setCharAt(1, u'X');
    EXPECT_EQ(chars(s), u"aXc");
}

// ---- copying --------------------------------------------------------------

TEST(StringCopy, CopiesAreDeep) {
    String a(u"abc");
    String b(a);
    String c;
    c = a;
    a.setCharAt(0, u'z');
    EXPECT_EQ(chars(b), u"abc");
    EXPECT_EQ(chars(c), u"abc");
    EXPECT_NE(b.text(), a.text());
}

// Copying an unallocated String allocates a one-cell buffer, so the copy compares equal to ""
// while its source, as the compare tests show, does not.
TEST(StringCopy, CopyOfUnallocatedHasStorage) {
    String none;
    String copy(none);
    EXPECT_EQ(copy.numChars(), 0u);
    EXPECT_EQ(copy.capacity(), 1u);
    EXPECT_EQ(copy.compare(u""), 1);
}

// Assigning an empty String to an already empty one keeps the existing 7-cell buffer instead of
// replacing it.
TEST(StringCopy, AssigningEmptyToEmptyKeepsTheBuffer) {
    String s(u"abcdef");
    s.setNumChars(0);
    const char16_t* buffer = s.text();
    s = String();
    EXPECT_EQ(s.text(), buffer);
    EXPECT_EQ(s.capacity(), 7u);
}

// The counted constructor copies exactly count units, zeros included, into count + 1 cells; a
// count of 0 allocates nothing.
TEST(StringCopy, CountedCopyKeepsZeros) {
    const char16_t raw[] = {u'a', 0, u'b'};
    String s(raw, 3);
    EXPECT_EQ(s.numChars(), 3u);
    EXPECT_EQ(s.charAt(1), 0);
    EXPECT_EQ(s.charAt(2), u'b');
    EXPECT_EQ(s.capacity(), 4u);
    String empty(raw, 0);
    EXPECT_EQ(empty.capacity(), 0u);
}

TEST(StringCopy, SelfAndOverlappingSources) {
    String s(u"abc");
    s = s;
    EXPECT_EQ(chars(s), u"abc");

    // Appending a String to itself reads the old buffer after reserve replaced it.
    s += s;
    EXPECT_EQ(chars(s), u"abcabc");
    // s.text() + 4 points into s's own buffer at "bc", and concat must still read those units
    // while it grows that buffer.
    s.concat(s.text() + 4);
    EXPECT_EQ(chars(s), u"abcabcbc");

    String t(u"hello world");
    // copy from a pointer inside the same buffer, with and without a count: t keeps "world", u the
    // first 3 units of it, and v the 2 units that start at index 1.
    t.copy(t.text() + 6);
    EXPECT_EQ(chars(t), u"world");
    String u(u"hello world");
    u.copy(u.text() + 6, 3);
    EXPECT_EQ(chars(u), u"wor");
    String v(u"abcdef");
    v.copy(v.text() + 1, 2);
    EXPECT_EQ(chars(v), u"bc");
}

// Each + form builds a new String and leaves its operands as they were, as the last check on ab
// shows.
TEST(StringCopy, OperatorPlusForms) {
    String ab(u"ab");
    EXPECT_EQ(chars(u"x" + ab), u"xab");
    EXPECT_EQ(chars(ab + u"yz"), u"abyz");
    EXPECT_EQ(chars(ab + ab), u"abab");
    EXPECT_EQ(chars(ab + u'!'), u"ab!");
    EXPECT_EQ(chars(u'>' + ab), u">ab");
    EXPECT_EQ(chars(String() + String()), u"");
    EXPECT_EQ(chars(ab), u"ab");
}

// insert moves the tail right by one and remove at the same index moves it back; both keep a zero
// after the last character. Insert accepts any index from 0 to numChars.
TEST(StringEdit, InsertAndRemove) {
    struct Case {
        const char16_t* start;
        unsigned index;
        char16_t c;
        const char16_t* inserted;
    } cases[] = {
        {u"", 0, u'x', u"x"},       {u"abc", 0, u'x', u"xabc"}, {u"abc", 1, u'x', u"axbc"},
        {u"abc", 2, u'x', u"abxc"}, {u"abc", 3, u'x', u"abcx"}, {u"a", 0, u'x', u"xa"},
    };
    for (const Case& c : cases) {
        String s(c.start);
        s.insert(c.index, c.c);
        EXPECT_EQ(chars(s), c.inserted) << "insert at " << c.index;
        EXPECT_EQ(s.text()[s.numChars()], 0);
        s.remove(c.index);
        EXPECT_EQ(chars(s), c.start) << "remove at " << c.index;
        EXPECT_EQ(s.text()[s.numChars()], 0);
    }
}

// ---- comparing and searching ------------------------------------------------

TEST(StringCompare, UnallocatedAndEmptyDiffer) {
    // compare returns 0 for less, 1 for equal and 2 for greater. An unallocated String is == to an
    // allocated empty one, and compare between them gives 1, yet comparing the unallocated one
    // with the text "" or "a" gives 0, while the allocated empty one equals "".
    String none;
    String empty = allocatedEmpty();
    EXPECT_TRUE(none == empty);
    EXPECT_EQ(none.compare(empty), 1);
    EXPECT_EQ(none.compare(u""), 0);
    EXPECT_EQ(empty.compare(u""), 1);
    EXPECT_EQ(none.compare(u"a"), 0);
}

// Order is by code-unit value, so "B" (0x42) sorts before "a" (0x61) and é after z; a proper
// prefix sorts first. == and != agree with a compare result of 1.
TEST(StringCompare, ThreeWayResults) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"a", u"b", 0},   {u"b", u"a", 2},   {u"abc", u"abc", 1},     {u"ab", u"abc", 0},
        {u"abc", u"ab", 2}, {u"", u"a", 0},    {u"a", u"", 2},          {u"B", u"a", 0},
        {u"\u00e9", u"z", 2}, {u"\uffff", u"a", 2},
    };
    for (const Case& c : cases) {
        String a(c.a), b(c.b);
        EXPECT_EQ(a.compare(c.b), c.expected) << "text form";
        EXPECT_EQ(a.compare(b), c.expected) << "String form";
        EXPECT_EQ(string::compareText(c.a, c.b), c.expected);
        EXPECT_EQ(a == b, c.expected == 1);
        EXPECT_EQ(a != b, c.expected != 1);
    }
    // Against an empty String (allocated or not).
    EXPECT_EQ(String(u"a").compare(String()), 2);
    EXPECT_EQ(String().compare(String(u"a")), 0);
}

// An unallocated String does not start with even the empty text; every allocated String in these
// cases does.
TEST(StringSearch, StartsWith) {
    EXPECT_FALSE(String().startsWith(u""));
    EXPECT_TRUE(allocatedEmpty().startsWith(u""));
    EXPECT_TRUE(String(u"abc").startsWith(u""));
    EXPECT_TRUE(String(u"abc").startsWith(u"ab"));
    EXPECT_TRUE(String(u"abc").startsWith(u"abc"));
    EXPECT_FALSE(String(u"abc").startsWith(u"abcd"));
    EXPECT_FALSE(String(u"abc").startsWith(u"b"));
}

TEST(StringSearch, IndexOf) {
    String s(u"abcabc");
    EXPECT_EQ(s.indexOf(u'b'), 1);
    EXPECT_EQ(s.lastIndexOf(u'b'), 4);
    EXPECT_EQ(s.lastIndexOf(u'a'), 3);
    EXPECT_EQ(s.indexOf(u'z'), -1);
    EXPECT_EQ(s.lastIndexOf(u'z'), -1);
    EXPECT_EQ(String().indexOf(u'a'), -1);
    EXPECT_EQ(String().lastIndexOf(u'a'), -1);

    struct Case {
        const char16_t* text;
        int expected;
    } cases[] = {{u"abc", 0}, {u"ca", 2}, {u"bcab", 1}, {u"c", 2}, {u"abcabc", 0}, {u"abcabca", -1},
                 {u"cb", -1}, {u"", -1}};
    // indexOf(text) gives the first position of a full match; a needle longer than the string, or
    // the empty needle, gives -1.
    for (const Case& c : cases) EXPECT_EQ(s.indexOf(c.text), c.expected) << platform::toUtf8(c.text);
    EXPECT_EQ(String().indexOf(u"a"), -1);
}

// count counts every occurrence, neighbours included: "a,b,,c" has 3 commas. Only tab, LF, CR and
// space are whitespace; vertical tab, form feed, the zero unit and the no-break space are not.
TEST(StringSearch, CountAndWhitespace) {
    EXPECT_EQ(string::count(String(u"a,b,,c"), u','), 3u);
    EXPECT_EQ(string::count(String(), u','), 0u);
    for (char16_t c : {u'\t', u'\n', u'\r', u' '}) EXPECT_TRUE(string::isWhitespace(c)) << int(c);
    for (char16_t c : {u'\v', u'\f', u'a', u'\0', u'\u00a0'}) EXPECT_FALSE(string::isWhitespace(c)) << int(c);
}

// ---- changing characters ------------------------------------------------------

TEST(StringChange, CaseMappingChangesOnlyBasicLatin) {
    // Only a to z and A to Z change case, so é and É stay as they are. upperCase and lowerCase
    // return new Strings, while toUpper and toLower change s itself.
    String s(u"aZ\u00e9\u00c9 1");
    EXPECT_EQ(chars(s.upperCase()), u"AZ\u00e9\u00c9 1");
    EXPECT_EQ(chars(s.lowerCase()), u"az\u00e9\u00c9 1");
    EXPECT_EQ(chars(s), u"aZ\u00e9\u00c9 1");
    string::toUpper(s);
    EXPECT_EQ(chars(s), u"AZ\u00e9\u00c9 1");
    string::toLower(s);
    EXPECT_EQ(chars(s), u"az\u00e9\u00c9 1");
}

TEST(StringChange, ReplaceIncrementDecrementBackslashes) {
    String s(u"a/b/c");
    string::replace(s, u'/', u'.');
    EXPECT_EQ(chars(s), u"a.b.c");
    string::replace(s, u'.', u'.');
    EXPECT_EQ(chars(s), u"a.b.c");

    String t(u"az\uffff");
    string::incrementCharacters(t);
    EXPECT_EQ(chars(t), std::u16string(u"b{") + char16_t(0));
    string::decrementCharacters(t);
    EXPECT_EQ(chars(t), u"az\uffff");

    String path(u"/data/pic.png");
    // pathToBackslashes returns a copy with each '/' replaced and leaves its argument unchanged.
    EXPECT_EQ(chars(bang::pathToBackslashes(path)), u"\\data\\pic.png");
    EXPECT_EQ(chars(path), u"/data/pic.png");
}

// escape puts a backslash before a backslash, a single quote or a double quote, and writes newline
// and tab as \n and \t; an unallocated String stays unallocated.
TEST(StringChange, Escape) {
    struct Case {
        const char16_t* text;
        const char16_t* escaped;
    } cases[] = {
        {u"plain", u"plain"},
        {u"a\nb\tc\"d", u"a\\nb\\tc\\\"d"},
        {u"\\'", u"\\\\\\'"},
        {u"\n", u"\\n"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        String s(c.text);
        s.escape();
        EXPECT_EQ(chars(s), c.escaped);
        EXPECT_EQ(s.text()[s.numChars()], 0);
    }
    String none;
    none.escape();
    EXPECT_EQ(none.capacity(), 0u);
}

// ---- numbers and booleans --------------------------------------------------------

TEST(StringNumbers, FromFloat) {
    // fromFloat drops a fraction of zero and prints at most six decimals, trailing zeros removed.
    // 1234.5678f is stored as about 1234.567749, so all six decimals stay; 0.0000001f rounds to
    // "0"; 1e30f prints every integer digit of its stored value.
    struct Case {
        float value;
        const char16_t* text;
    } cases[] = {
        {0.0f, u"0"},     {10.0f, u"10"},      {0.5f, u"0.5"},     {-0.25f, u"-0.25"}, {1.5f, u"1.5"},
        {2.0f, u"2"},     {100.0f, u"100"},    {0.1f, u"0.1"},     {-3.0f, u"-3"},     {1000000.0f, u"1000000"},
        {0.0000001f, u"0"}, {1234.5678f, u"1234.567749"}, {1e30f, u"1000000015047466219876688855040"},
    };
    for (const Case& c : cases) EXPECT_EQ(chars(string::fromFloat(c.value)), c.text) << c.value;
}

// INT32_MIN and the largest 32-bit unsigned value print every digit.
TEST(StringNumbers, IntegersAndBooleans) {
    EXPECT_EQ(chars(string::fromInt(0)), u"0");
    EXPECT_EQ(chars(string::fromInt(-42)), u"-42");
    EXPECT_EQ(chars(string::fromInt(INT32_MIN)), u"-2147483648");
    EXPECT_EQ(chars(string::fromUInt(4294967295u)), u"4294967295");
    EXPECT_EQ(chars(string::fromBool(true)), u"true");
    EXPECT_EQ(chars(string::fromBool(false)), u"false");
}

// Parsing skips leading spaces and stops at the first character that cannot continue the number;
// text without a number gives 0. toInt and toUInt stop at the '.', so "-2.5e1" reads as -2, and
// toUInt wraps that to 4294967294 and "-1" to 4294967295.
TEST(StringNumbers, Parsers) {
    struct Case {
        const char16_t* text;
        float asFloat;
        int asInt;
        unsigned asUInt;
    } cases[] = {
        {u"0", 0, 0, 0},
        {u"12", 12, 12, 12},
        {u"-1", -1, -1, 4294967295u},
        {u"  7", 7, 7, 7},
        {u"3.75", 3.75f, 3, 3},
        {u"12abc", 12, 12, 12},
        {u"abc", 0, 0, 0},
        {u"", 0, 0, 0},
        {u"-2.5e1", -25, -2, 4294967294u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.text));
        String s(c.text);
        EXPECT_FLOAT_EQ(string::toFloat(c.text), c.asFloat);
        EXPECT_FLOAT_EQ(string::toFloat(s), c.asFloat);
        EXPECT_EQ(string::toInt(c.text), c.asInt);
        EXPECT_EQ(string::toInt(s), c.asInt);
        EXPECT_EQ(string::toUInt(c.text), c.asUInt);
        EXPECT_EQ(string::toUInt(s), c.asUInt);
    }
    EXPECT_EQ(string::toInt(String()), 0);
    EXPECT_FLOAT_EQ(string::toFloat(String()), 0);
}

// toBool is false only for exactly "false" in lower case. Any other text, the empty text and an
// unallocated String give true.
TEST(StringNumbers, ToBoolIsFalseOnlyForExactFalse) {
    struct Case {
        const char16_t* text;
        bool value;
    } cases[] = {{u"false", false}, {u"False", true}, {u"FALSE", true}, {u"", true},
                 {u"0", true},      {u"true", true},  {u"false ", true}, {u"no", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(string::toBool(c.text), c.value) << platform::toUtf8(c.text);
        EXPECT_EQ(string::toBool(String(c.text)), c.value) << platform::toUtf8(c.text);
    }
    EXPECT_TRUE(string::toBool(String()));
}

// ---- 8-bit and UTF-8 text -------------------------------------------------------

TEST(StringAscii, FromAsciiWidensSigned) {
    // Each char is widened as a signed value, so 0x80 becomes 0xFF80 and 0xFF becomes 0xFFFF. The
    // Vector form reads its whole size and keeps the zero in the middle; "" gives an unallocated
    // String, and convertFromASCII replaces longer content.
    const char bytes[] = {'A', '\x7f', '\x80', '\xff', 0};
    String s = string::fromASCII(bytes);
    EXPECT_EQ(chars(s), (std::u16string{u'A', 0x7F, 0xFF80, 0xFFFF}));

    container::Vector<char> v;
    for (char c : {'a', '\0', 'b', '\xe9'}) v.put(c);
    String t = string::fromASCII(v);
    EXPECT_EQ(chars(t), (std::u16string{u'a', 0, u'b', 0xFFE9}));

    String none = string::fromASCII("");
    EXPECT_EQ(none.capacity(), 0u);
    String shortened(u"longer text");
    shortened.convertFromASCII("ab");
    EXPECT_EQ(chars(shortened), u"ab");
}

// convertToASCII returns a new[] array ending in a zero. The round trip builds each unit from a
// signed byte 1 to 255 widened to 16 bits, so narrowing to the low byte and widening again gives
// the same String: 255 characters and a zero at index 255.
TEST(StringAscii, ToAsciiKeepsLowBytes) {
    String s(u"Hi!");
    char* ascii = s.convertToASCII();
    EXPECT_EQ(std::string(ascii), "Hi!");
    delete[] ascii;

    char* empty = String().convertToASCII();
    EXPECT_EQ(empty[0], 0);
    delete[] empty;

    // Round trip of every signed byte.
    String all;
    for (int b = 1; b < 256; ++b) all.concat(static_cast<char16_t>(static_cast<std::int16_t>(static_cast<signed char>(b))));
    container::Vector<char> buffer;
    all.convertToASCIIBuffer(buffer);
    ASSERT_EQ(buffer.size(), 256u);
    EXPECT_EQ(buffer.get(255), 0);
    EXPECT_EQ(string::fromASCII(buffer.dataConst()), all);
}

// convertToASCIIBuffer sets the size to the length plus one and keeps a larger existing capacity
// (16 here). An allocated empty String leaves the vector with no storage at all: size 0, capacity
// 0 and a null data pointer. A fresh vector gets exactly length + 1 cells.
TEST(StringAscii, BufferConversion) {
    container::Vector<char> out;
    for (int i = 0; i < 10; ++i) out.put('x');
    String(u"ab").convertToASCIIBuffer(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out.get(0), 'a');
    EXPECT_EQ(out.get(1), 'b');
    EXPECT_EQ(out.get(2), 0);
    EXPECT_EQ(out.capacity(), 16u);

    allocatedEmpty().convertToASCIIBuffer(out);
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(out.capacity(), 0u);
    EXPECT_EQ(out.data(), nullptr);

    container::Vector<char> fresh;
    String(u"abc").convertToASCIIBuffer(fresh);
    EXPECT_EQ(fresh.capacity(), 4u);
}

// toUtf8 encodes ü and ß in two bytes each and the CJK character in three. fromUtf8 of "" gives an
// allocated empty String, which equals "".
TEST(StringUtf8, RoundTrip) {
    String s(u"Gr\u00fc\u00dfe/\u6c34.txt");
    std::string utf8 = s.toUtf8();
    EXPECT_EQ(utf8, "Gr\xc3\xbc\xc3\x9f" "e/\xe6\xb0\xb4.txt");
    EXPECT_EQ(string::fromUtf8(utf8), s);
    EXPECT_EQ(String().toUtf8(), "");
    String fromEmpty = string::fromUtf8("");
    EXPECT_EQ(fromEmpty.compare(u""), 1);
}

// ---- splitting -----------------------------------------------------------------

TEST(StringSplit, PiecesAndQuotes) {
    // Runs of separators count as one and produce no empty pieces. A double-quoted run keeps its
    // separators and its quotes, also in mid-word, and an unclosed quote runs to the end. An empty
    // separator set returns the whole text as one piece.
    struct Case {
        const char16_t* text;
        const char16_t* separators;
        std::vector<std::u16string> expected;
    } cases[] = {
        {u"a \"b c\"  d", u" ", {u"a", u"\"b c\"", u"d"}},
        {u"", u" ", {}},
        {u"   ", u" ", {}},
        {u"word", u" ", {u"word"}},
        {u" lead trail ", u" ", {u"lead", u"trail"}},
        {u"*.png,*.jpg", u",", {u"*.png", u"*.jpg"}},
        {u"a, b", u",", {u"a", u" b"}},
        {u"x\r\n\ny\r", u"\n\r", {u"x", u"y"}},
        {u"a \"b c", u" ", {u"a", u"\"b c"}},
        {u"\"\" x", u" ", {u"\"\"", u"x"}},
        {u"a\"b c\"d e", u" ", {u"a\"b c\"d", u"e"}},
        {u"a\tb c", u" \t", {u"a", u"b", u"c"}},
        {u"a b", u"", {u"a b"}},
    };
    for (const Case& c : cases) {
        container::Vector<String> output;
        string::split(String(c.text), String(c.separators), output);
        EXPECT_EQ(pieces(output), c.expected) << platform::toUtf8(c.text);
    }
    container::Vector<String> output;
    string::split(String(), String(u" "), output);
    EXPECT_TRUE(output.isEmpty());
}

// splitPath splits at the last '/' and at the last '.' after it; a '.' before the '/' is ignored.
// No '/' gives directory ".", a leading '/' gives an empty directory, and a backslash is no
// separator. extension is set only when a '.' has text after it; otherwise it keeps its old value,
// which is why every case starts it as "(kept)".
TEST(StringSplit, SplitPath) {
    struct Case {
        const char16_t* path;
        const char16_t* directory;
        const char16_t* name;
        const char16_t* extension;
    } cases[] = {
        {u"file", u".", u"file", u"(kept)"},
        {u"/x/y.tar.gz", u"/x", u"y.tar", u"gz"},
        {u"dir/name.", u"dir", u"name", u"(kept)"},
        {u"/file.txt", u"", u"file", u"txt"},
        {u"a\\b.txt", u".", u"a\\b", u"txt"},
        {u"dir/.hidden", u"dir", u"", u"hidden"},
        {u"dir/", u"dir", u"", u"(kept)"},
        {u"a.b/c", u"a.b", u"c", u"(kept)"},
        {u"", u".", u"", u"(kept)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.path));
        String directory(u"old directory"), name(u"old name"), extension(u"(kept)");
        string::splitPath(String(c.path), directory, name, extension);
        EXPECT_EQ(chars(directory), c.directory);
        EXPECT_EQ(chars(name), c.name);
        EXPECT_EQ(chars(extension), c.extension);
    }
}

// Separators go in every three characters counted from the end of the whole text, with no regard
// to a sign or a decimal point: "-123456" becomes "-,123,456" and "1234.5" becomes "123,4.5".
TEST(StringSplit, ThousandSeparators) {
    struct Case {
        const char16_t* text;
        const char16_t* separated;
    } cases[] = {
        {u"", u""},           {u"1", u"1"},           {u"123", u"123"},         {u"1234", u"1,234"},
        {u"123456", u"123,456"}, {u"1234567", u"1,234,567"}, {u"-123456", u"-,123,456"}, {u"1234.5", u"123,4.5"},
    };
    for (const Case& c : cases) {
        String s(c.text);
        string::insertThousandSeparators(s);
        EXPECT_EQ(chars(s), c.separated) << platform::toUtf8(c.text);
    }
    EXPECT_EQ(string::thousandSeparator, u',');
    // thousandSeparator is a global that insertThousandSeparators reads. It is put back to ','
    // before the check, so later tests see the default even if the check fails.
    string::thousandSeparator = u'.';
    String s(u"9876543");
    string::insertThousandSeparators(s);
    string::thousandSeparator = u',';
    EXPECT_EQ(chars(s), u"9.876.543");
}

}  // namespace
