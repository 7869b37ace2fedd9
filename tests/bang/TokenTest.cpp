/*
 * Pins down the behaviour of bang::Token: which type and executable flag each constructor gives,
 * and how copies share state. Strings are copied, while arrays and dictionaries share one
 * reference-counted body, as the refCount checks show. The tests also cover releasing, moving and
 * swapping, assignment from a token's own element, equality by kind, the falseness rule, the
 * integer views of numbers, and the empty fall-backs returned by accessors of the wrong kind.
 */
#include <cmath>
#include <limits>
#include <utility>

#include <gtest/gtest.h>

#include "bang/ScriptTesting.h"
#include "bang/Token.h"

namespace {

using bang::Token;
using bang_test::dummyBuiltin;

// A second function with the same signature, so builtin equality can be seen to compare the
// function pointers.
void otherBuiltin(bang::Interpreter&, std::int32_t&) {}

TEST(TokenTest, ConstructorsSetTypeAndFlag) {
    struct Case {
        const char* name;
        Token token;
        bang::TokenType type;
        bool executable;
    };
    // A default token is an error, and only executable symbols, procedures and builtins have the
    // flag set.
    const Case cases[] = {
        {"default", Token(), bang::TYPE_ERROR, false},
        {"number", Token(1.5f), bang::TYPE_NUM, false},
        {"wide text", Token(u"abc"), bang::TYPE_STRING, false},
        {"String", Token(String(u"abc")), bang::TYPE_STRING, false},
        {"literal symbol", Token(Symbol(u"x")), bang::TYPE_SYMBOL, false},
        {"executable symbol", Token(Symbol(u"x"), true), bang::TYPE_SYMBOL, true},
        {"literal array", Token(bang::Array()), bang::TYPE_ARRAY, false},
        {"procedure", Token(bang::Array(), true), bang::TYPE_ARRAY, true},
        {"dictionary", Token(bang::Dictionary()), bang::TYPE_DICT, false},
        {"builtin", Token(&dummyBuiltin), bang::TYPE_BUILTIN, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.token.type(), c.type) << c.name;
        EXPECT_EQ(c.token.isExecutable(), c.executable) << c.name;
    }
}

TEST(TokenTest, TypeNames) {
    const struct {
        int code;
        const char16_t* name;
    } cases[] = {{0, u"error"},   {1, u"number"},     {2, u"string"},  {3, u"symbol"},
                 {4, u"array"},   {5, u"dictionary"}, {6, u"builtin"}, {7, u"unknown"},
                 {255, u"unknown"}, {-1, u"unknown"}};
    // Only codes 0 to 6 have names; any other value, negative or large, gives "unknown".
    for (const auto& c : cases) EXPECT_EQ(bang::typeName(c.code), String(c.name)) << c.code;
}

TEST(TokenTest, StringsAreCopiedArraysAndDictionariesShared) {
    Token text(u"abc");
    Token textCopy(text);
    // Appending to the copy leaves the original string untouched.
    textCopy.string().concat(u"def");
    EXPECT_EQ(text.string(), String(u"abc"));
    EXPECT_EQ(textCopy.string(), String(u"abcdef"));

    Token array(bang::Array(2));
    Token arrayCopy;
    arrayCopy = array;
    EXPECT_EQ(array, arrayCopy);
    // The temporary Array passed to the constructor is gone, so the two tokens hold the only
    // handles.
    EXPECT_EQ(array.array().refCount(), 2);   // one handle per token
    arrayCopy.array().put(Token(7.0f), 1);
    EXPECT_EQ(array.array().get(1).number(), 7.0f);

    bang::Dictionary dictionary;
    Token dictToken(dictionary);
    Token dictCopy = dictToken;
    dictCopy.dictionary().insert(Symbol(u"k"), Token(1.0f));
    ASSERT_NE(dictionary.lookup(Symbol(u"k")), nullptr);
    // Three handles: the local dictionary and the two tokens, all sharing the body that the insert
    // changed.
    EXPECT_EQ(dictionary.refCount(), 3);
}

TEST(TokenTest, ReleasingTheLastTokenFreesTheBody) {
    bang::Array array(1);
    {
        Token a(array);
        Token b(a);
        // The local array plus the two tokens.
        EXPECT_EQ(array.refCount(), 3);
        b.release();
        EXPECT_EQ(array.refCount(), 2);
        EXPECT_EQ(b.type(), bang::TYPE_ARRAY);   // the code stays, the value is gone
    }
    // Leaving the scope drops both tokens' handles, leaving only the local one.
    EXPECT_EQ(array.refCount(), 1);
}

TEST(TokenTest, AssignmentFromOwnElementAndSelf) {
    // A token assigned from an element of the array it holds keeps a valid value.
    bang::Array inner(1);
    inner.put(Token(u"inside"), 0);
    Token holder(inner);
    inner = bang::Array();   // the holder now has the only handle
    // The holder has the only handle, so releasing its old body could free the element being
    // assigned; the value must be taken before the release.
    holder = holder.array().get(0);
    EXPECT_EQ(holder.type(), bang::TYPE_STRING);
    EXPECT_EQ(holder.string(), String(u"inside"));

    Token self(u"same");
    Token& alias = self;
    // Self-assignment through a reference must not release the value before copying it.
    self = alias;
    EXPECT_EQ(self.string(), String(u"same"));
}

TEST(TokenTest, MovingTakesTheValueOver) {
    bang::Array array;
    Token source(array, true);
    Token moved(std::move(source));
    // A moved-from token becomes an error token and keeps no handle.
    EXPECT_EQ(source.type(), bang::TYPE_ERROR);
    EXPECT_EQ(moved.type(), bang::TYPE_ARRAY);
    // The move passed the handle over without adding one: only the local array and `moved` hold
    // the body.
    EXPECT_EQ(array.refCount(), 2);

    Token text(u"abc");
    moved = std::move(text);   // the array handle is released
    EXPECT_EQ(array.refCount(), 1);
    EXPECT_EQ(moved.string(), String(u"abc"));
    EXPECT_EQ(text.type(), bang::TYPE_ERROR);

    // Moving from an element of the array the target holds.
    bang::Array inner(1);
    inner.put(Token(u"inside"), 0);
    Token holder(inner);
    inner = bang::Array();
    // Moving out of an element of the body that the target is about to release.
    holder = std::move(holder.array().get(0));
    EXPECT_EQ(holder.string(), String(u"inside"));
}

TEST(TokenTest, SwapExchangesWithoutCopying) {
    bang::Array array;
    Token a(array, true);
    Token b(Symbol(u"s"));
    // The count is recorded so the swap can be shown to add or drop no handles.
    const int before = array.refCount();
    a.swap(b);
    EXPECT_EQ(a.type(), bang::TYPE_SYMBOL);
    EXPECT_FALSE(a.isExecutable());
    EXPECT_EQ(b.type(), bang::TYPE_ARRAY);
    EXPECT_TRUE(b.isExecutable());
    EXPECT_EQ(array.refCount(), before);
}

TEST(TokenTest, Equality) {
    bang::Array array;
    bang::Dictionary dictionary;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Token a;
        Token b;
        bool equal;
    };
    // Two error tokens are never equal. Numbers compare by float equality, so 0 equals -0 and NaN
    // equals nothing. Symbols ignore the executable flag. Arrays and dictionaries are equal only
    // when they share a body.
    const Case cases[] = {
        {"two error tokens", Token(), Token(), false},
        {"equal numbers", Token(2.5f), Token(2.5f), true},
        {"zero and minus zero", Token(0.0f), Token(-0.0f), true},
        {"NaN", Token(nan), Token(nan), false},
        {"equal texts", Token(u"a"), Token(String(u"a")), true},
        {"different texts", Token(u"a"), Token(u"b"), false},
        {"symbol flags do not count", Token(Symbol(u"x"), false), Token(Symbol(u"x"), true), true},
        {"different symbols", Token(Symbol(u"x")), Token(Symbol(u"y")), false},
        {"string and symbol", Token(u"x"), Token(Symbol(u"x")), false},
        {"shared array", Token(array), Token(array, true), true},
        {"arrays with the same elements", Token(bang::Array(1)), Token(bang::Array(1)), false},
        {"shared dictionary", Token(dictionary), Token(dictionary), true},
        {"different dictionaries", Token(bang::Dictionary()), Token(bang::Dictionary()), false},
        {"same builtin", Token(&dummyBuiltin), Token(&dummyBuiltin), true},
        {"different builtins", Token(&dummyBuiltin), Token(&otherBuiltin), false},
        {"number and string", Token(1.0f), Token(u"1"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // The two operators must always disagree, including for NaN and error tokens.
        EXPECT_EQ(c.a != c.b, !c.equal) << c.name;
    }
}

TEST(TokenTest, OnlyTheSymbolFalseIsFalse) {
    const struct {
        const char* name;
        Token token;
        bool isFalse;
    } cases[] = {
        {"literal false", Token(Symbol(u"false")), true},
        {"executable false", Token(Symbol(u"false"), true), true},
        {"fromBool(false)", Token::fromBool(false), true},
        {"string false", Token(u"false"), false},
        {"zero", Token(0.0f), false},
        {"empty string", Token(u""), false},
        {"empty array", Token(bang::Array()), false},
        {"error token", Token(), false},
        {"true", Token::fromBool(true), false},
    };
    // Only the symbol false counts as false, whatever its flag; zero, empty values and error
    // tokens all count as true.
    for (const auto& c : cases) {
        EXPECT_EQ(c.token.isFalse(), c.isFalse) << c.name;
        EXPECT_EQ(c.token.asBool(), !c.isFalse) << c.name;
    }
    EXPECT_EQ(Token::fromBool(true).symbol(), bang::trueSymbol());
    // fromBool(true) gives the literal true symbol.
    EXPECT_FALSE(Token::fromBool(true).isExecutable());
}

TEST(TokenTest, NumericViewsTruncateTowardZero) {
    const struct {
        float value;
        int asInt;
        unsigned asUnsigned;
    } cases[] = {
        {2.9f, 2, 2u},  {-2.9f, -2, 4294967294u}, {-1.5f, -1, 4294967295u}, {-1.0f, -1, 4294967295u},
        {0.0f, 0, 0u},  {3.7f, 3, 3u},            {4294967296.0f, 2147483647, 0u},
    };
    // Negative values truncate first and then wrap: -2.9 becomes -2, and as unsigned that is 2^32
    // - 2 = 4294967294. 4294967296.0 gives 2147483647 as an int and 0 as unsigned.
    for (const auto& c : cases) {
        EXPECT_EQ(Token(c.value).asInt(), c.asInt) << c.value;
        EXPECT_EQ(Token(c.value).asUnsigned(), c.asUnsigned) << c.value;
    }
}

TEST(TokenTest, AccessorsOfAnotherKindGiveEmptyValues) {
    // Accessors for another kind return empty values instead of failing.
    Token number(3.0f);
    EXPECT_EQ(number.string().numChars(), 0u);
    EXPECT_EQ(number.array().size(), 0u);
    EXPECT_TRUE(number.dictionary().isEmpty());
    EXPECT_EQ(number.builtin(), nullptr);
    EXPECT_EQ(Token(u"x").number(), 0.0f);
    // A change through a fall-back does not stick.
    number.array().append(Token(1.0f));
    EXPECT_EQ(number.array().size(), 0u);
    number.string().concat(u"abc");
    EXPECT_EQ(number.string().numChars(), 0u);
}

}  // namespace
