// Values nested far deeper than any data needs (a script builds them with "["
// and "]" at run time, out of the parser's reach): freeing them must not take a
// level of the stack per level of the value.

#include <gtest/gtest.h>

#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "ScriptTesting.h"

namespace {

using bang::Array;
using bang::Dictionary;
using bang::Token;

constexpr int DEPTH = 200000;

enum class Kind { Arrays, Dictionaries, Alternating };

// The number 1 inside DEPTH arrays, dictionaries (under the key "a") or both in turn.
Token nested(Kind kind) {
    Token value(1.0f);
    for (int i = 0; i < DEPTH; ++i) {
        const bool array = kind == Kind::Arrays || (kind == Kind::Alternating && i % 2 == 0);
        if (array) {
            Array level;
            level.append(std::move(value));
            value = Token(level);
        } else {
            Dictionary level;
            level.insert(Symbol(u"a"), value);
            value = Token(level);
        }
    }
    return value;
}

TEST(SharedBodyTest, DeeplyNestedValuesAreFreedWithoutRecursion) {
    for (Kind kind : {Kind::Arrays, Kind::Dictionaries, Kind::Alternating}) {
        Token value = nested(kind);
        // A second holder keeps the body alive; the last one frees it all.
        Token copy = value;
        value = Token();
        ASSERT_EQ(copy.type(), kind == Kind::Arrays ? bang::TYPE_ARRAY : bang::TYPE_DICT);
        copy = Token();
    }
    // Freed as the operand stack of a halted process goes.
    bang::ScriptManager manager(nullptr, Symbol(u"m"));
    bang::Interpreter* process = manager.spawn(Symbol(u"p"), bang_test::code(u"1"));
    process->push(nested(Kind::Alternating));
    process->runToCompletion();
    manager.removeHalted();
    EXPECT_EQ(manager.interpreterCount(), 0u);
}

TEST(SharedBodyTest, FreeingInTurnKeepsSharedInnerValues) {
    // The inner array is held from outside: freeing the nest leaves it whole.
    Array inner;
    inner.append(Token(7.0f));
    Token value(inner);
    for (int i = 0; i < 1000; ++i) {
        Array level;
        level.append(std::move(value));
        level.append(Token(inner));
        value = Token(level);
    }
    value = Token();
    EXPECT_EQ(inner.refCount(), 1);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner.get(0).number(), 7.0f);
}

// bind walks every procedure inside the one it binds, replace every array
// inside the one it changes.
TEST(SharedBodyTest, BindAndReplaceWalkDeeplyNestedArrays) {
    Array innermost;
    innermost.append(Token(Symbol(u"x"), true));
    Token procedure(innermost, true);
    for (int i = 0; i < DEPTH; ++i) {
        Array level;
        level.append(std::move(procedure));
        procedure = Token(level, true);
    }
    bang::ScriptManager manager(nullptr, Symbol(u"m"));
    manager.globals().insert(Symbol(u"x"), Token(5.0f));
    manager.globals().insert(Symbol(u"deep"), procedure);
    procedure = Token();
    const Token bound = manager.runToCompletion(manager.spawn(Symbol(u"p"), bang_test::code(u"'deep' load [ 'x' ] bind")));
    ASSERT_EQ(bound.type(), bang::TYPE_ARRAY);
    // The innermost name is now the number.
    EXPECT_EQ(innermost.get(0).type(), bang::TYPE_NUM);
    EXPECT_EQ(innermost.get(0).number(), 5.0f);

    manager.globals().insert(Symbol(u"deep"), bang::Token(bound.array()));
    const Token replaced = manager.runToCompletion(manager.spawn(Symbol(u"p"), bang_test::code(u"deep 5 6 replace")));
    ASSERT_EQ(replaced.type(), bang::TYPE_ARRAY);
    EXPECT_EQ(innermost.get(0).number(), 6.0f);
}

}  // namespace
