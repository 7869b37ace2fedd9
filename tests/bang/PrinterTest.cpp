#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "bang/Token.h"

namespace {

using bang::Array;
using bang::Dictionary;
using bang::Token;

void dummyBuiltin(bang::Interpreter&, std::int32_t&) {}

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
    for (const char16_t* key : {u"zeta", u"Alpha", u"beta", u"a_1", u"B"}) inner.insert(Symbol(key), Token(0.0f));
    Array list;
    list.append(Token(inner));
    Dictionary outer;
    outer.insert(Symbol(u"z"), Token(list));
    outer.insert(Symbol(u"m"), Token(inner));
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
    EXPECT_EQ(Token(numbers, true).toPrettyString(1).toUtf8(), "    {\n        1\n        2\n    }");
    EXPECT_EQ(Token(Symbol(u"q")).toPrettyString(2).toUtf8(), "        'q'");
}

TEST(PrinterTest, Identifiers) {
    const struct {
        const char16_t* text;
        bool identifier;
    } cases[] = {{u"a", true},       {u"Z9_x", true},  {u"", false},   {u"9a", false},
                 {u"_a", false},     {u"top speed", false}, {u"a-b", false}, {u"\u00e9t\u00e9", false}};
    for (const auto& c : cases) EXPECT_EQ(bang::isIdentifier(String(c.text)), c.identifier) << String(c.text).toUtf8();
    String text(u"x");
    bang::indentString(text, 2);
    EXPECT_EQ(text, String(u"x        "));
}

}  // namespace
