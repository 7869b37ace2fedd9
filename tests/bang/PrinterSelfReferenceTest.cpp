// Values that hold themselves: a script can put an array into itself, or a
// dictionary under one of its own keys. Every printer must end, printing the
// repeated value as its brackets around "...".

#include <string>

#include <gtest/gtest.h>

#include "bang/Token.h"

namespace {

using bang::Array;
using bang::Dictionary;
using bang::Token;

struct Texts {
    std::string plain, display, pretty;
};

Texts print(const Token& token) {
    return {token.toString().toUtf8(), token.toDisplayString().toUtf8(), token.toPrettyString().toUtf8()};
}

TEST(PrinterSelfReferenceTest, ArrayInsideItself) {
    Array array;
    array.append(Token(1.0f));
    array.append(Token(array));
    Array procedure;
    procedure.append(Token(procedure, true));

    const Texts literal = print(Token(array));
    EXPECT_EQ(literal.plain, "[1 [...]]");
    EXPECT_EQ(literal.display, "[1 [...]]");
    EXPECT_EQ(literal.pretty, "[\n    1\n    [...]\n]");
    // The marker takes the repeated token's own brackets.
    const Texts executable = print(Token(procedure, true));
    EXPECT_EQ(executable.plain, "{{...}}");
    EXPECT_EQ(executable.pretty, "{\n    {...}\n}");

    // Break the cycles so the bodies are freed.
    array.put(Token(), 1);
    procedure.put(Token(), 0);
}

TEST(PrinterSelfReferenceTest, DictionaryUnderItsOwnKey) {
    Dictionary dictionary;
    dictionary.insert(Symbol(u"n"), Token(1.0f));
    dictionary.insert(Symbol(u"self"), Token(dictionary));

    const Texts texts = print(Token(dictionary));
    EXPECT_EQ(texts.display, "(n: 1 self: (...))");
    EXPECT_TRUE(texts.plain == "(n: 1 self: (...))" || texts.plain == "(self: (...) n: 1)") << texts.plain;
    EXPECT_EQ(texts.pretty, "(\n    n: 1\n    self:\n    (...)\n)");

    dictionary.remove(Symbol(u"self"));
}

TEST(PrinterSelfReferenceTest, CyclesThroughOtherValues) {
    // An array inside a dictionary inside the array, and two arrays holding
    // each other: the marker stands where the walk comes back round.
    Array outer;
    Dictionary middle;
    middle.insert(Symbol(u"back"), Token(outer));
    outer.append(Token(middle));
    EXPECT_EQ(print(Token(outer)).display, "[(back: [...])]");
    EXPECT_EQ(print(Token(middle)).display, "(back: [(...)])");
    EXPECT_EQ(print(Token(outer)).pretty, "[\n    (\n        back:\n        [...]\n    )\n]");

    Array first;
    Array second;
    first.append(Token(second));
    second.append(Token(first));
    EXPECT_EQ(print(Token(first)).plain, "[[[...]]]");

    middle.remove(Symbol(u"back"));
    first.put(Token(), 0);
}

TEST(PrinterSelfReferenceTest, SharedValuesThatAreNoCyclePrintInFull) {
    Array shared;
    shared.append(Token(2.0f));
    Array twice;
    twice.append(Token(shared));
    twice.append(Token(shared));
    Array nested;
    nested.append(Token(twice));
    nested.append(Token(shared));
    const Texts texts = print(Token(nested));
    EXPECT_EQ(texts.plain, "[[[2] [2]] [2]]");
    EXPECT_EQ(texts.display, texts.plain);
    EXPECT_EQ(texts.pretty, "[\n    [\n        [\n            2\n        ]\n        [\n            2\n        ]\n    ]\n    [\n"
                            "        2\n    ]\n]");

    Dictionary leaf;
    leaf.insert(Symbol(u"v"), Token(3.0f));
    Dictionary pair;
    pair.insert(Symbol(u"a"), Token(leaf));
    pair.insert(Symbol(u"b"), Token(leaf));
    EXPECT_EQ(print(Token(pair)).display, "(a: (v: 3) b: (v: 3))");
}

}  // namespace
