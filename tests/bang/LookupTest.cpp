// Typed look-up of dictionary keys into native values, and the conversions
// between tokens and native values: what is read, what a wrong type or a
// malformed array form leaves behind, and the one log line it writes.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/Conversion.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "math/Color.h"
#include "math/GridAddress.h"
#include "math/MathTestSupport.h"
#include "math/Point.h"
#include "math/Range.h"
#include "math/Size.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "support/TestSupport.h"

namespace {

using bang::Token;
using math_test::arrayOf;
using math_test::numbers;

// ---- describing native values -------------------------------------------------

std::string describe(bool v) { return v ? "true" : "false"; }
// Each describe overload renders a native value as space-separated text, so a read's outcome can
// be compared as one string.
std::string describe(int v) { return std::to_string(v); }
std::string describe(unsigned v) { return std::to_string(v); }
std::string describe(std::uint16_t v) { return std::to_string(v); }
// Floats go through the gtest printer, which gives 2.5 as "2.5" and 0 as "0".
std::string describe(float v) { return testing::PrintToString(v); }
std::string describe(const String& v) { return "\"" + v.toUtf8() + "\""; }
std::string describe(Symbol v) { return v.toString().toUtf8(); }
std::string describe(const Color& v) {
    return describe(v.m_r) + " " + describe(v.m_g) + " " + describe(v.m_b) + " " + describe(v.m_a);
}
std::string describe(const math::Vector2D& v) { return describe(v.x) + " " + describe(v.y); }
std::string describe(const math::Vector3D& v) { return describe(v.x) + " " + describe(v.y) + " " + describe(v.z); }
std::string describe(const math::Point& v) { return std::to_string(v.x) + " " + std::to_string(v.y); }
std::string describe(const math::FloatRange& v) { return describe(v.m_first) + " " + describe(v.m_second); }
std::string describe(const math::UIntRange& v) { return describe(v.m_first) + " " + describe(v.m_second); }
std::string describe(const math::GridAddress& v) { return describe(v.x) + " " + describe(v.y); }
std::string describe(const Size2D& v) { return describe(v.w) + " " + describe(v.h); }
// Arrays and dictionaries use the display form, in which an empty array shows as "[]" and an empty
// dictionary as "()".
std::string describe(const bang::Array& v) { return Token(v).toDisplayString().toUtf8(); }
std::string describe(const bang::Dictionary& v) { return Token(v).toDisplayString().toUtf8(); }

// ---- building tokens ------------------------------------------------------------

Token symbol(const char16_t* name, bool executable = false) { return Token(Symbol(name), executable); }

// ---- the outcome of one read ----------------------------------------------------

struct Outcome {
    // The prefix comes from the read's return value, and the value is the out-parameter
    // afterwards, whether or not it changed.
    std::string result;  // "read <value>" or "kept <value>"
    std::string log;
};

template <class Read>
Outcome outcomeOf(Read read) {
    Outcome outcome;
    // The capture exists only around the single read, so the log holds nothing but what that read
    // wrote.
    testing_support::CaptureStream capture;
    outcome.result = read();
    outcome.log = capture.text();
    return outcome;
}

// Looks the key "k" of a dictionary holding `stored` up as a T starting from `initial`.
template <class T>
std::function<std::string(const Token&)> lookupAs(bang::TokenType type, T initial, const char16_t* reader = nullptr) {
    // Every call builds a fresh dictionary with the one key k; reader, when given, replaces the
    // "bang::lookup" prefix of the logged line, as the "island::Plant::read" case shows.
    return [type, initial, reader](const Token& stored) {
        bang::Dictionary dictionary;
        dictionary.insert(Symbol(u"k"), stored);
        T out = initial;
        const bool read = bang::lookup(dictionary, Symbol(u"k"), type, out, reader);
        return (read ? "read " : "kept ") + describe(out);
    };
}

// Converts `stored` with the conversion into a T starting from `initial`.
template <class T>
std::function<std::string(const Token&)> convertAs(bool (*convert)(const Token&, T&, const char16_t*), T initial) {
    // The reader name is always null here, so each conversion's log line carries its own function
    // name.
    return [convert, initial](const Token& stored) {
        T out = initial;
        const bool read = convert(stored, out, nullptr);
        return (read ? "read " : "kept ") + describe(out);
    };
}

struct Case {
    const char* name;
    Token stored;
    std::function<std::string(const Token&)> read;
    std::string result;
    // Empty: nothing may be logged. Otherwise exactly one line containing it.
    std::string logged;
};

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Outcome outcome = outcomeOf([&] { return c.read(c.stored); });
        EXPECT_EQ(outcome.result, c.result) << c.name;
        if (c.logged.empty()) {
            EXPECT_EQ(outcome.log, "") << c.name;
        } else {
            // Counting newlines gives the number of log lines, which is expected to be 1.
            EXPECT_EQ(std::count(outcome.log.begin(), outcome.log.end(), '\n'), 1) << c.name << ": " << outcome.log;
            EXPECT_NE(outcome.log.find(c.logged), std::string::npos) << c.name << ": " << outcome.log;
        }
    }
}

// ---- bang::lookup ---------------------------------------------------------------

TEST(LookupTest, AbsentKeyLeavesEveryKindOfValue) {
    // Every native type is looked up in an empty dictionary; each call must return false and leave
    // its out-parameter exactly as it started.
    bang::Dictionary empty;
    const Symbol key(u"missing");
    bool b = true;
    float f = 2.5f;
    unsigned u = 7;
    String s(u"kept");
    Symbol y(u"kept");
    math::Vector2D v2(1, 2);
    math::Vector3D v3(1, 2, 3);
    Color color(0.5f, 0.5f, 0.5f, 1);
    bang::Dictionary d;
    d.insert(Symbol(u"x"), Token(1.0f));
    // Any output is swallowed and not checked, unlike the checked cases.
    const testing_support::CaptureStream quiet;
    // Booleans are asked for as symbols.
    EXPECT_FALSE(bang::lookup(empty, key, bang::TYPE_SYMBOL, b));
    EXPECT_FALSE(bang::lookup(empty, key, bang::TYPE_NUM, f));
    EXPECT_FALSE(bang::lookup(empty, key, bang::TYPE_NUM, u));
    EXPECT_FALSE(bang::lookup(empty, key, bang::TYPE_STRING, s));
    EXPECT_FALSE(bang::lookup(empty, key, bang::TYPE_SYMBOL, y));
    EXPECT_FALSE(bang::lookup(empty, key, bang::TYPE_ARRAY, v2));
    EXPECT_FALSE(bang::lookup(empty, key, bang::TYPE_ARRAY, v3));
    EXPECT_FALSE(bang::lookup(empty, key, bang::TYPE_ARRAY, color));
    EXPECT_FALSE(bang::lookup(empty, key, bang::TYPE_DICT, d));
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(s, String(u"kept"));
    EXPECT_EQ(y, Symbol(u"kept"));
    EXPECT_EQ(v2, math::Vector2D(1, 2));
    EXPECT_EQ(v3, math::Vector3D(1, 2, 3));
    EXPECT_EQ(color, Color(0.5f, 0.5f, 0.5f, 1));
    // The dictionary out-parameter is not cleared on a miss: its key x survives.
    EXPECT_NE(d.lookup(Symbol(u"x")), nullptr);
}

TEST(LookupTest, ReadsEachNativeType) {
    // Worked numbers: -2.9 truncates toward zero to -2; -1 as unsigned wraps to 4294967295, that
    // is 2^32 - 1; 70000 in 16 bits keeps 70000 - 65536 = 4464. Fixed-size array forms read their
    // leading elements and ignore extras, as the 2D vector from [1 2 3] shows.
    check({
        {"float", Token(2.5f), lookupAs(bang::TYPE_NUM, 0.0f), "read 2.5", ""},
        {"int truncates toward zero", Token(-2.9f), lookupAs(bang::TYPE_NUM, 0), "read -2", ""},
        {"unsigned truncates", Token(3.7f), lookupAs(bang::TYPE_NUM, 0u), "read 3", ""},
        {"unsigned wraps negatives", Token(-1.0f), lookupAs(bang::TYPE_NUM, 0u), "read 4294967295", ""},
        {"16 bits keep the low bits", Token(70000.0f), lookupAs(bang::TYPE_NUM, std::uint16_t(0)), "read 4464", ""},
        {"string", Token(u"text"), lookupAs(bang::TYPE_STRING, String()), "read \"text\"", ""},
        {"symbol", symbol(u"name"), lookupAs(bang::TYPE_SYMBOL, Symbol()), "read name", ""},
        {"vector 2D, extra elements ignored", numbers({1, 2, 3}), lookupAs(bang::TYPE_ARRAY, math::Vector2D()),
         "read 1 2", ""},
        {"vector 3D", numbers({1, 2, 3}), lookupAs(bang::TYPE_ARRAY, math::Vector3D()), "read 1 2 3", ""},
        {"colour", numbers({0.25f, 0.5f, 0.75f, 1}), lookupAs(bang::TYPE_ARRAY, Color()), "read 0.25 0.5 0.75 1",
         ""},
        {"point truncates", numbers({1.9f, -1.9f}), lookupAs(bang::TYPE_ARRAY, math::Point()), "read 1 -1", ""},
        {"float range", numbers({0.5f, 2}), lookupAs(bang::TYPE_ARRAY, math::FloatRange()), "read 0.5 2", ""},
        {"unsigned range", numbers({3, -1}), lookupAs(bang::TYPE_ARRAY, math::UIntRange()), "read 3 4294967295", ""},
        {"grid address", numbers({4, 5}), lookupAs(bang::TYPE_ARRAY, math::GridAddress()), "read 4 5", ""},
        {"size", numbers({640, 480}), lookupAs(bang::TYPE_ARRAY, Size2D()), "read 640 480", ""},
        {"array", numbers({1}), lookupAs(bang::TYPE_ARRAY, bang::Array()), "read [1]", ""},
    });
}

// A stored value of the wrong type counts as absent: the out-parameter keeps its initial value and
// one line names both the stored and the wanted type.
TEST(LookupTest, AnotherTypeIsTreatedAsAbsentAndLogged) {
    check({
        {"float from a string", Token(u"3"), lookupAs(bang::TYPE_NUM, 1.5f), "kept 1.5",
         "bang::lookup: key 'k' is type 'string', should be type 'number'"},
        {"unsigned from an array", numbers({1}), lookupAs(bang::TYPE_NUM, 9u), "kept 9",
         "key 'k' is type 'array', should be type 'number'"},
        {"string from a symbol", symbol(u"s"), lookupAs(bang::TYPE_STRING, String(u"old")), "kept \"old\"",
         "key 'k' is type 'symbol', should be type 'string'"},
        {"symbol from a string", Token(u"s"), lookupAs(bang::TYPE_SYMBOL, Symbol(u"old")), "kept old",
         "key 'k' is type 'string', should be type 'symbol'"},
        {"vector from a number", Token(1.0f), lookupAs(bang::TYPE_ARRAY, math::Vector2D(7, 8)), "kept 7 8",
         "key 'k' is type 'number', should be type 'array'"},
        {"dictionary from an error token", Token(), lookupAs(bang::TYPE_DICT, bang::Dictionary()), "kept ()",
         "key 'k' is type 'error', should be type 'dictionary'"},
        {"the reader names the line", Token(u"x"), lookupAs(bang::TYPE_NUM, 0.0f, u"island::Plant::read"), "kept 0",
         "island::Plant::read: key 'k' is type 'string', should be type 'number'"},
        // The type asked for and the type the native value needs must both hold.
        {"float asked as a string", Token(u"x"), lookupAs(bang::TYPE_STRING, 4.0f), "kept 4",
         "key 'k' is type 'string', should be type 'number'"},
    });
}

// Array forms check the element count first and then each element's type; element indices count
// from 0, so "element 1" is the second element. These lines use the prefix "bang::lookup key
// 'k':".
TEST(LookupTest, ArrayFormsCheckLengthAndElements) {
    check({
        {"vector 2D too short", numbers({1}), lookupAs(bang::TYPE_ARRAY, math::Vector2D(7, 8)), "kept 7 8",
         "bang::lookup key 'k': value is type 'array' of 1 elements, should be type 'array' of 2 numbers"},
        {"vector 3D with a string", arrayOf({Token(1.0f), Token(u"2"), Token(3.0f)}), lookupAs(bang::TYPE_ARRAY, math::Vector3D()),
         "kept 0 0 0", "key 'k': array element 1 is type 'string', should be type 'number'"},
        {"colour of three", numbers({1, 1, 1}), lookupAs(bang::TYPE_ARRAY, Color(0, 0, 0, 0)), "kept 0 0 0 0",
         "should be type 'array' of 4 numbers"},
        {"point of symbols", arrayOf({symbol(u"a"), symbol(u"b")}), lookupAs(bang::TYPE_ARRAY, math::Point(3, 4)), "kept 3 4",
         "array element 0 is type 'symbol'"},
        {"float range of one", numbers({0.5f}), lookupAs(bang::TYPE_ARRAY, math::FloatRange(1, 2)), "kept 1 2",
         "of 1 elements, should be type 'array' of 2 numbers"},
        {"unsigned range with an error token", arrayOf({Token(1.0f), Token()}),
         lookupAs(bang::TYPE_ARRAY, math::UIntRange(1, 2)), "kept 1 2", "array element 1 is type 'error'"},
        {"size of nothing", numbers({}), lookupAs(bang::TYPE_ARRAY, Size2D(5, 6)), "kept 5 6", "of 0 elements"},
        {"grid address with an array", arrayOf({Token(1.0f), numbers({2})}), lookupAs(bang::TYPE_ARRAY, math::GridAddress(5, 6)),
         "kept 5 6", "array element 1 is type 'array', should be type 'number'"},
    });
}

// Only the symbol false, literal or executable, reads as false; every other token reads as true,
// and the read still returns true even when a non-symbol is logged as the wrong type.
TEST(LookupTest, BooleansFollowTheRuleOfTruth) {
    check({
        {"literal false", symbol(u"false"), lookupAs(bang::TYPE_SYMBOL, true), "read false", ""},
        {"executable false", symbol(u"false", true), lookupAs(bang::TYPE_SYMBOL, true), "read false", ""},
        {"literal true", symbol(u"true"), lookupAs(bang::TYPE_SYMBOL, false), "read true", ""},
        {"executable true", symbol(u"true", true), lookupAs(bang::TYPE_SYMBOL, false), "read true", ""},
        {"another symbol", symbol(u"no"), lookupAs(bang::TYPE_SYMBOL, false), "read true", ""},
        // Not a symbol: still true, and the data error is logged.
        {"the number 0", Token(0.0f), lookupAs(bang::TYPE_SYMBOL, false), "read true",
         "key 'k' is type 'number', should be type 'symbol'"},
        {"a string", Token(u"false"), lookupAs(bang::TYPE_SYMBOL, false), "read true",
         "key 'k' is type 'string', should be type 'symbol'"},
    });
}

// Reading a dictionary or array gives a handle on the stored body itself: changes made through the
// read value show up in the dictionary it came from.
TEST(LookupTest, DictionaryAndArrayShareTheStoredBody) {
    bang::Dictionary inner;
    bang::Dictionary data;
    data.insert(Symbol(u"inner"), Token(inner));
    data.insert(Symbol(u"list"), numbers({1}));

    bang::Dictionary read;
    ASSERT_TRUE(bang::lookup(data, Symbol(u"inner"), bang::TYPE_DICT, read));
    read.insert(Symbol(u"added"), Token(1.0f));
    EXPECT_NE(data.lookup(Symbol(u"inner"))->dictionary().lookup(Symbol(u"added")), nullptr);

    bang::Array list;
    ASSERT_TRUE(bang::lookup(data, Symbol(u"list"), bang::TYPE_ARRAY, list));
    list.append(Token(2.0f));
    // The list began with one element, so a size of 2 proves the append reached the stored array.
    EXPECT_EQ(data.lookup(Symbol(u"list"))->array().size(), 2u);
}

// ---- conversions ------------------------------------------------------------------

TEST(ConversionTest, FromTokensOfAnotherTypeKeepTheValue) {
    // A conversion from the wrong type returns false, keeps the out-parameter and logs one line
    // under its own name; the 2D vector conversion logs under math::Vector2D::fromArray.
    check({
        {"float", Token(u"1"), convertAs(bang::tokenToFloat, 1.5f), "kept 1.5",
         "bang::tokenToFloat: value is type 'string', should be type 'number'"},
        {"int", symbol(u"one"), convertAs(bang::tokenToInt, 3), "kept 3",
         "bang::tokenToInt: value is type 'symbol', should be type 'number'"},
        {"unsigned", Token(), convertAs(bang::tokenToUnsigned, 3u), "kept 3", "bang::tokenToUnsigned: value is type 'error'"},
        {"short", Token(u"1"), convertAs(bang::tokenToShort, std::uint16_t(3)), "kept 3", "bang::tokenToShort"},
        {"string", Token(1.0f), convertAs(bang::tokenToString, String(u"old")), "kept \"old\"",
         "should be type 'string'"},
        {"symbol", Token(1.0f), convertAs(bang::tokenToSymbol, Symbol(u"old")), "kept old", "should be type 'symbol'"},
        {"dictionary", numbers({}), convertAs(bang::tokenToDictionary, bang::Dictionary()), "kept ()",
         "bang::tokenToDictionary: value is type 'array', should be type 'dictionary'"},
        {"array", Token(1.0f), convertAs(bang::tokenToArray, bang::Array()), "kept []", "should be type 'array'"},
        {"vector 2D", Token(1.0f), convertAs(bang::tokenToVector2D, math::Vector2D(1, 2)), "kept 1 2",
         "math::Vector2D::fromArray: value is type 'number', should be type 'array' of 2 numbers"},
        {"vector 3D", numbers({1, 2}), convertAs(bang::tokenToVector3D, math::Vector3D(1, 2, 3)), "kept 1 2 3",
         "of 2 elements, should be type 'array' of 3 numbers"},
        {"colour", arrayOf({Token(1.0f), Token(1.0f), Token(1.0f), symbol(u"a")}), convertAs(bang::tokenToColor, Color(0, 0, 0, 0)), "kept 0 0 0 0",
         "array element 3 is type 'symbol'"},
        {"point", Token(u"1 2"), convertAs(bang::tokenToPoint, math::Point(1, 2)), "kept 1 2", "of 2 numbers"},
        {"float pair", numbers({1}), convertAs(bang::tokenToFloatPair, math::FloatRange(3, 4)), "kept 3 4",
         "bang::tokenToFloatPair: value is type 'array' of 1 elements"},
        {"unsigned pair", arrayOf({Token(1.0f), symbol(u"x")}), convertAs(bang::tokenToUnsignedPair, math::UIntRange(3, 4)),
         "kept 3 4", "bang::tokenToUnsignedPair: array element 1 is type 'symbol'"},
        {"grid address", Token(), convertAs(bang::tokenToGridAddress, math::GridAddress(3, 4)), "kept 3 4",
         "value is type 'error'"},
        {"size", numbers({1}), convertAs(bang::tokenToSize2D, Size2D(3, 4)), "kept 3 4", "of 1 elements"},
    });
}

// tokenToBool returns true for every token; out starts as the opposite of the expected value, so a
// conversion that did not write would fail the check.
TEST(ConversionTest, BooleansNeverFail) {
    const testing_support::CaptureStream quiet;
    const Token tokens[] = {symbol(u"false"), symbol(u"false", true), symbol(u"true"), Token(0.0f), Token(u""),
                            numbers({}), Token()};
    const bool expected[] = {false, false, true, true, true, true, true};
    // Seven matches the length of both arrays.
    for (unsigned i = 0; i < 7; ++i) {
        bool out = !expected[i];
        EXPECT_TRUE(bang::tokenToBool(tokens[i], out)) << i;
        EXPECT_EQ(out, expected[i]) << i;
    }
}

TEST(ConversionTest, ToTokensGiveTheDocumentedForms) {
    struct Made {
        const char* name;
        std::function<Token()> make;
        const char* text;
    };
    // Each thunk starts from a string token, so the expected text also proves the conversion
    // overwrote it.
    const auto made = [](auto convert, auto value) {
        return [convert, value] {
            Token out(u"overwritten");
            convert(value, out);
            return out;
        };
    };
    const std::vector<Made> cases = {
        {"true", made(bang::boolToToken, true), "'true'"},
        {"false", made(bang::boolToToken, false), "'false'"},
        {"int", made(bang::intToToken, -3), "-3"},
        {"large int takes the nearest float", made(bang::intToToken, 16777217), "16777216"},
        {"unsigned", made(bang::unsignedToToken, 4000000000u), "4000000000"},
        {"unsigned short", made(bang::unsignedShortToToken, std::uint16_t(65535)), "65535"},
        {"float", made(bang::floatToToken, 0.5f), "0.5"},
        {"string", made(bang::stringToToken, String(u"a b")), "\"a b\""},
        {"symbol is literal", made(bang::symbolToToken, Symbol(u"name")), "'name'"},
        {"colour", made(bang::colorToToken, Color(1, 0, 0.5f, 1)), "[1 0 0.5 1]"},
        {"vector 2D", made(bang::vector2DToToken, math::Vector2D(1, 2)), "[1 2]"},
        {"vector 3D", made(bang::vector3DToToken, math::Vector3D(1, 2, 3)), "[1 2 3]"},
        {"point", made(bang::pointToToken, math::Point(-1, 2)), "[-1 2]"},
        {"float pair", made(bang::floatPairToToken, math::FloatRange(0.5f, 2)), "[0.5 2]"},
        {"unsigned pair", made(bang::unsignedPairToToken, math::UIntRange(3, 4)), "[3 4]"},
        {"grid address", made(bang::gridAddressToToken, math::GridAddress(3, 4)), "[3 4]"},
        {"size", made(bang::size2DToToken, Size2D(640, 480)), "[640 480]"},
        {"boolean maker", [] { return bang::makeBooleanToken(true); }, "'true'"},
        {"number maker", [] { return bang::makeNumberToken(2.5f); }, "2.5"},
    };
    for (const Made& c : cases) EXPECT_EQ(c.make().toDisplayString().toUtf8(), c.text) << c.name;

    // Converting a dictionary must give a dictionary token that compares equal to the source.
    bang::Dictionary dictionary;
    Token shared;
    bang::dictionaryToToken(dictionary, shared);
    ASSERT_EQ(shared.type(), bang::TYPE_DICT);
    EXPECT_TRUE(shared.dictionary() == dictionary);
}

TEST(ConversionTest, ReadVector2DTakesTheFirstTwoNumbers) {
    // readVector2D returns the value and takes the first two numbers, ignoring the 5.
    EXPECT_EQ(bang::readVector2D(numbers({3, 4, 5})), math::Vector2D(3, 4));
    const testing_support::CaptureStream quiet;
    // A non-array gives a default Vector2D; the log it writes is swallowed.
    EXPECT_EQ(bang::readVector2D(Token(u"3 4")), math::Vector2D());
}

// ---- a dictionary computed by a procedure ------------------------------------------

TEST(DictionaryVariableTest, TakesTheDictionaryTheProcedureLeaves) {
    // Globals are visible to procedures defined from text, so "made" can be pushed by name.
    bang::ScriptManager manager(nullptr, Symbol(u"m"));
    // A procedure that builds its dictionary with the core builtins only.
    bang::Dictionary made;
    made.insert(Symbol(u"size"), Token(3.0f));
    manager.globals().insert(Symbol(u"made"), Token(made));
    // Pushes 1, pops it, then pushes the global dictionary, which is what the procedure leaves.
    manager.defineProcedureFromText(String(u"1 pop made"), Symbol(u"settings"));
    // This procedure leaves a number, not a dictionary, for the failure case below.
    manager.defineProcedureFromText(String(u"42"), Symbol(u"number"));

    bang::Dictionary out;
    out.insert(Symbol(u"old"), Token(1.0f));
    // The result replaces what out held, so the key old is gone and out equals made.
    ASSERT_TRUE(bang::ScriptManager::dictionaryVariable(out, manager, Symbol(u"settings")));
    EXPECT_TRUE(out == made);
    // The halted process stays until the manager removes halted processes.
    EXPECT_EQ(manager.interpreterCount(), 1u);
    manager.removeHalted();
    EXPECT_EQ(manager.interpreterCount(), 0u);

    // A copy taken before the failing calls, to check that clearing out does not reach it.
    bang::Dictionary kept = out;
    std::string log;
    {
        testing_support::CaptureStream capture;
        // Both failures return false; the undefined procedure's name still appears in the log.
        EXPECT_FALSE(bang::ScriptManager::dictionaryVariable(out, manager, Symbol(u"number")));
        EXPECT_FALSE(bang::ScriptManager::dictionaryVariable(out, manager, Symbol(u"nowhere")));
        log = capture.text();
    }
    // Cleared first, so the earlier result is untouched and the output empty.
    EXPECT_TRUE(out.isEmpty());
    EXPECT_NE(kept.lookup(Symbol(u"size")), nullptr);
    EXPECT_NE(log.find("number left no dictionary"), std::string::npos) << log;
    EXPECT_NE(log.find("nowhere"), std::string::npos) << log;
}

}  // namespace
