/*
 * Checks the token printers: toString gives the source-like form, toDisplayString the same form
 * with dictionary keys sorted, toPrettyString one element per line indented four spaces a level,
 * and shortText a cut-down form for reports. The cases cover number formatting, quoting of
 * symbols, keys and strings, and the limits that keep printing finite: 256 levels of depth and 16M
 * characters for values whose parts are shared.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "bang/ScriptTesting.h"
#include "bang/ShortText.h"
#include "bang/Token.h"

namespace {

using bang::Array;
using bang::Dictionary;
using bang::Token;
using bang_test::dummyBuiltin;

// Numbers keep at most four decimals with rounding (1.23456 gives 1.2346), smaller fractions print
// as 0, -0 prints as 0, whole values beyond 32-bit range print every digit, and infinity prints
// "inf".
TEST(PrinterTest, Numbers) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {12.0f, "12"},
        {-3.0f, "-3"},
        {2.5f, "2.5"},
        {-0.5f, "-0.5"},
        {0.125f, "0.125"},
        {1.23456f, "1.2346"},
        {0.001f, "0.001"},
        {0.0000001f, "0"},
        {100.00001f, "100"},
        {1e10f, "10000000000"},
        {-1e10f, "-10000000000"},
        {2147483648.0f, "2147483648"},
        {-2147483648.0f, "-2147483648"},
        {4294967296.0f, "4294967296"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(Token(c.value).toString().toUtf8(), c.text) << c.value;
}

// Executable symbols print bare and literal ones quoted; an identifier key prints as "a:", any
// other key as a quoted symbol with no colon. A literal symbol's quote is not escaped, while a
// string's quotes and newline are.
TEST(PrinterTest, SourceForms) {
    Array literal;
    literal.append(Token(1.0f));
    literal.append(Token(Symbol(u"k"), true));
    literal.append(Token(Symbol(u"q")));
    Array nested;
    nested.append(Token(literal));
    nested.append(Token(Array(), true));
    Dictionary one;
    one.insert(Symbol(u"a"), Token(1.0f));
    Dictionary odd;
    odd.insert(Symbol(u"it's"), Token(u"x"));

    const struct {
        const char* name;
        Token token;
        const char* text;
    } cases[] = {
        {"literal array", Token(literal), "[1 k 'q']"},
        {"executable array", Token(literal, true), "{1 k 'q'}"},
        {"nested", Token(nested), "[[1 k 'q'] {}]"},
        {"empty array", Token(Array()), "[]"},
        {"empty dictionary", Token(Dictionary()), "()"},
        {"one pair", Token(one), "(a: 1)"},
        {"key that is no identifier", Token(odd), "('it\\'s' \"x\")"},
        {"string with a quote", Token(u"say \"hi\"\n"), "\"say \\\"hi\\\"\\n\""},
        {"literal symbol, not escaped", Token(Symbol(u"a'b")), "'a'b'"},
        {"executable symbol", Token(Symbol(u"add"), true), "add"},
        {"builtin", Token(&dummyBuiltin), "<<BUILTIN>>"},
        {"error", Token(), "<<ERROR>>"},
    };
    // With at most one key there is nothing to sort, so both forms agree.
    for (const auto& c : cases) {
        EXPECT_EQ(c.token.toString().toUtf8(), c.text) << c.name;
        EXPECT_EQ(c.token.toDisplayString().toUtf8(), c.text) << c.name;
    }
}

TEST(PrinterTest, DisplayFormSortsKeysAtEveryLevel) {
    Dictionary settings;
    settings.insert(Symbol(u"top speed"), Token(2.0f));
    settings.insert(Symbol(u"speed"), Token(1.5f));
    EXPECT_EQ(Token(settings).toDisplayString().toUtf8(), "(speed: 1.5 'top speed' 2)");

    Dictionary inner;
    // The expected order Alpha, B, a_1, beta, zeta puts capitals before lower case, which is the
    // order of character codes.
    for (const char16_t* key : {u"zeta", u"Alpha", u"beta", u"a_1", u"B"}) inner.insert(Symbol(key), Token(0.0f));
    Array list;
    list.append(Token(inner));
    Dictionary outer;
    outer.insert(Symbol(u"z"), Token(list));
    outer.insert(Symbol(u"m"), Token(inner));
    // Keys are sorted at every level, including dictionaries reached through an array.
    EXPECT_EQ(Token(outer).toDisplayString().toUtf8(),
              "(m: (Alpha: 0 B: 0 a_1: 0 beta: 0 zeta: 0) z: [(Alpha: 0 B: 0 a_1: 0 beta: 0 zeta: 0)])");
}

TEST(PrinterTest, PrettyForm) {
    Array numbers;
    numbers.append(Token(1.0f));
    numbers.append(Token(2.0f));
    Dictionary inner;
    inner.insert(Symbol(u"x"), Token(u"s"));
    Dictionary top;
    top.insert(Symbol(u"b"), Token(numbers));
    top.insert(Symbol(u"a"), Token(3.0f));
    top.insert(Symbol(u"c d"), Token(inner));
    // Keys come out sorted; a scalar value shares its key's line, a compound value starts on the
    // next line, and the non-identifier key 'c d' has no colon.
    EXPECT_EQ(Token(top).toPrettyString().toUtf8(),
              "(\n"
              "    a: 3\n"
              "    b:\n"
              "    [\n"
              "        1\n"
              "        2\n"
              "    ]\n"
              "    'c d'\n"
              "    (\n"
              "        x: \"s\"\n"
              "    )\n"
              ")");
    // The argument is the starting level: 1 puts four spaces before the opening brace and eight
    // before each element.
    EXPECT_EQ(Token(numbers, true).toPrettyString(1).toUtf8(), "    {\n        1\n        2\n    }");
    EXPECT_EQ(Token(Symbol(u"q")).toPrettyString(2).toUtf8(), "        'q'");
}

TEST(PrinterTest, Identifiers) {
    const struct {
        const char16_t* text;
        bool identifier;
    } cases[] = {{u"a", true},       {u"Z9_x", true},  {u"", false},   {u"9a", false},
                 {u"_a", false},     {u"top speed", false}, {u"a-b", false}, {u"\u00e9t\u00e9", false}};
    // An identifier starts with an ASCII letter and goes on with letters, digits or "_"; "_a",
    // "a-b" and accented letters fail.
    for (const auto& c : cases) EXPECT_EQ(bang::isIdentifier(String(c.text)), c.identifier) << String(c.text).toUtf8();
    String text(u"x");
    // Appends four spaces per level after the text: level 2 gives 8.
    bang::indentString(text, 2);
    EXPECT_EQ(text, String(u"x        "));
}

// Printing is bounded however a value is built: levels deeper than 256 print as
// their brackets around "...", and a value whose parts are shared (so that its
// text is far larger than the value) stops at 16M characters with "...".
TEST(PrinterTest, DeepValuesPrintTheirFirst256Levels) {
    Token arrays(1.0f);
    Token dictionaries(1.0f);
    // Each pass wraps the previous value one level deeper, giving 200,000 levels of arrays and of
    // dictionaries.
    for (int i = 0; i < 200000; ++i) {
        Array array;
        array.append(std::move(arrays));
        arrays = Token(array);
        Dictionary dictionary;
        dictionary.insert(Symbol(u"a"), dictionaries);
        dictionaries = Token(dictionary);
    }
    const auto repeated = [](const char* piece, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += piece;
        return text;
    };
    // Levels 1 to 256 print in full and the 257th prints as "[...]".
    const std::string arrayText = repeated("[", 256) + "[...]" + repeated("]", 256);
    EXPECT_EQ(arrays.toString().toUtf8(), arrayText);
    EXPECT_EQ(arrays.toDisplayString().toUtf8(), arrayText);
    const std::string dictionaryText = repeated("(a: ", 256) + "(...)" + repeated(")", 256);
    EXPECT_EQ(dictionaries.toString().toUtf8(), dictionaryText);
    EXPECT_EQ(dictionaries.toDisplayString().toUtf8(), dictionaryText);

    // The pretty form: a line per bracket, the deepest level as "[...]".
    const std::string pretty = arrays.toPrettyString().toUtf8();
    // 256 opening lines, one "[...]" line and 256 closing lines make 513 lines, so 512 newlines
    // with none after the last.
    EXPECT_EQ(std::count(pretty.begin(), pretty.end(), '\n'), 512);
    EXPECT_NE(pretty.find(std::string(4 * 256, ' ') + "[...]\n"), std::string::npos);
    const std::string prettyDictionary = dictionaries.toPrettyString().toUtf8();
    EXPECT_NE(prettyDictionary.find("(...)"), std::string::npos);
    EXPECT_LT(prettyDictionary.size(), 1000000u);
}

TEST(PrinterTest, ValuesSharingTheirPartsPrintAtMost16MCharacters) {
    Array level;
    // Ten numbers; each of the 40 passes below doubles the count in text, giving 10 * 2^40
    // numbers.
    for (int i = 0; i < 10; ++i) level.append(Token(12345.0f));
    // 2^40 copies of the ten numbers in text, in 40 small arrays.
    for (int i = 0; i < 40; ++i) {
        Array twice;
        twice.append(Token(level));
        twice.append(Token(level));
        // The new level holds the previous one twice, so the value stays 40 small arrays while its
        // text doubles.
        level = twice;
    }
    const Token value(level);
    // (The display form prints through the plain form's code.)
    for (const String& text : {value.toString(), value.toPrettyString()}) {
        // The cut is at 2^24 = 16,777,216 characters, with under 1,000 more for the closing "...".
        EXPECT_GE(text.numChars(), 1u << 24);
        EXPECT_LT(text.numChars(), (1u << 24) + 1000);
        const std::string tail = String(text.text() + text.numChars() - 3).toUtf8();
        EXPECT_EQ(tail, "...");
    }
}

// Reports print a value's first 1,000 characters: a value that shares its
// parts would otherwise put millions of characters into every report of it.
TEST(PrinterTest, TheShortFormStopsAt1000Characters) {
    Array level;
    level.append(Token(12345.0f));
    for (int i = 0; i < 40; ++i) {
        Array twice;
        twice.append(Token(level));
        twice.append(Token(level));
        level = twice;
    }
    const String text = bang::shortText(Token(level));
    // The cut leaves at least SHORT_TEXT_CHARS characters and fewer than 20 beyond them, ending in
    // "...".
    EXPECT_GE(text.numChars(), bang::SHORT_TEXT_CHARS);
    EXPECT_LT(text.numChars(), bang::SHORT_TEXT_CHARS + 20);
    EXPECT_EQ(String(text.text() + text.numChars() - 3).toUtf8(), "...");
    // The 41 nested levels open with brackets, so the kept head is all "[".
    EXPECT_EQ(text.toUtf8().substr(0, 12), "[[[[[[[[[[[[");
    // A shorter value prints whole.
    const Token small(bang_test::code(u"1 k 'q' ( a: [ 2 ] )"), false);
    // A value shorter than the limit prints exactly as toString does.
    EXPECT_EQ(bang::shortText(small), small.toString());
}

TEST(PrinterTest, DictionariesOfManyKeysPrintSorted) {
    Dictionary dictionary;
    char16_t name[8] = u"k";
    // Keys are inserted in descending order so the output's ascending order must come from
    // sorting.
    for (int i = 199999; i >= 0; --i) {
        int n = i;
        // Writes six zero-padded digits into name[1] to name[6], for example 42 gives "k000042";
        // name[7] stays the terminator from the initialization.
        for (int at = 6; at >= 1; --at, n /= 10) name[at] = static_cast<char16_t>(u'0' + n % 10);
        dictionary.insert(Symbol(name), Token(1.0f));
    }
    const std::string text = Token(dictionary).toDisplayString().toUtf8();
    EXPECT_EQ(text.substr(0, 23), "(k000000: 1 k000001: 1 ");
    EXPECT_EQ(text.substr(text.size() - 11), "k199999: 1)");
}

}  // namespace
