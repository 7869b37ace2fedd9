// What the golden scripts cannot show of the dictionary builtins: the lines ")"
// writes to standard error, a mark a script cannot write, protected
// dictionaries, the flags of the answers, and key lists longer than one key
// (whose order follows addresses).

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "ScriptTesting.h"

namespace {

using bang::Array;
using bang::Dictionary;
using bang::Interpreter;
using bang::Token;
using bang_test::stackText;

// Same set-up as the control tests: manager m, interpreter p and one failure flag shared by all of
// a test's calls.
class BuiltinsDictionaryTest : public testing::Test {
protected:
    // Pushes a symbol, literal unless asked otherwise; the mark "(" is pushed this way too.
    void pushSymbol(const char16_t* text, bool executable = false) {
        m_interpreter.push(Token(Symbol(text), executable));
    }

    bang::ScriptManager m_manager{nullptr, Symbol(u"m")};
    Interpreter m_interpreter{Symbol(u"p"), &m_manager};
    std::int32_t m_failed = 0;
};

// Above the mark sit three items, an odd count, so makedict fails: the expected listing has lines
// for '(', 'a' and "one" numbered 3 down to 1, shows neither the 9 below the mark nor the top 'b',
// and the stack is left exactly as it was.
TEST_F(BuiltinsDictionaryTest, OddItemsAreListedOnStandardErrorAndLeftInPlace) {
    // The error output stays off: the listing is written all the same.
    m_interpreter.push(Token(9.0f));
    pushSymbol(u"(");
    pushSymbol(u"a");
    m_interpreter.push(Token(u"one"));
    pushSymbol(u"b");
    std::string listing;
    {
        // The capture holds standard error only inside this block, so its text is read before the
        // block closes.
        testing_support::CaptureStream capture(testing_support::CaptureStream::Error);
        bang::builtin_makedict(m_interpreter, m_failed);
        listing = capture.text();
    }
    EXPECT_EQ(listing, "arg   3: '('\narg   2: 'a'\narg   1: \"one\"\n");
    EXPECT_EQ(m_failed, 1);
    EXPECT_EQ(stackText(m_interpreter), "9 '(' 'a' \"one\" 'b'");
}

// One key and one value pair up, so the mark and both items become the single dictionary (a: 1).
TEST_F(BuiltinsDictionaryTest, EvenItemsWriteNothingToStandardError) {
    pushSymbol(u"(");
    pushSymbol(u"a");
    m_interpreter.push(Token(1.0f));
    std::string listing;
    {
        testing_support::CaptureStream capture(testing_support::CaptureStream::Error);
        bang::builtin_makedict(m_interpreter, m_failed);
        listing = capture.text();
    }
    EXPECT_EQ(listing, "");
    EXPECT_EQ(m_failed, 0);
    EXPECT_EQ(stackText(m_interpreter), "(a: 1)");
}

// The mark and the key are executable symbols here, which a script cannot write; makedict still
// pairs them and answers a literal dictionary.
TEST_F(BuiltinsDictionaryTest, AnExecutableMarkAndExecutableKeysAreTaken) {
    pushSymbol(u"(", true);
    pushSymbol(u"k", true);
    m_interpreter.push(Token(2.0f));
    bang::builtin_makedict(m_interpreter, m_failed);
    ASSERT_EQ(m_interpreter.stackSize(), 1u);
    const Token& result = *m_interpreter.operandAt(0);
    ASSERT_EQ(result.type(), bang::TYPE_DICT);
    EXPECT_FALSE(result.isExecutable());
    ASSERT_NE(result.dictionary().lookup(Symbol(u"k")), nullptr);
    EXPECT_EQ(result.dictionary().lookup(Symbol(u"k"))->number(), 2.0f);
}

// The checks read the local dictionary after inserting through tokens made from it, so those
// tokens and the local share one table.
TEST_F(BuiltinsDictionaryTest, ProtectedDictionaryKeepsItsKeySet) {
    Dictionary dictionary;
    dictionary.insert(Symbol(u"held"), Token(1.0f));
    dictionary.setProtected(true);

    m_interpreter.push(Token(dictionary));
    pushSymbol(u"held");
    m_interpreter.push(Token(2.0f));
    // An existing key takes a new value even though the dictionary is protected.
    bang::builtin_insert(m_interpreter, m_failed);
    m_interpreter.push(Token(dictionary));
    pushSymbol(u"fresh");
    m_interpreter.push(Token(3.0f));
    // A new key is dropped without raising the flag; each insert takes its three operands and
    // pushes nothing.
    bang::builtin_insert(m_interpreter, m_failed);

    EXPECT_EQ(m_failed, 0);
    EXPECT_EQ(m_interpreter.stackSize(), 0u);
    EXPECT_EQ(dictionary.lookup(Symbol(u"held"))->number(), 2.0f);
    EXPECT_EQ(dictionary.lookup(Symbol(u"fresh")), nullptr);

    // Removing works as on any other dictionary.
    m_interpreter.push(Token(dictionary));
    pushSymbol(u"held");
    bang::builtin_removeKey(m_interpreter, m_failed);
    EXPECT_TRUE(dictionary.isEmpty());
}

// hasKey answers with literal true or false symbols, removeKey with executable ones.
TEST_F(BuiltinsDictionaryTest, TruthAnswersCarryTheirFlags) {
    Dictionary dictionary;
    dictionary.insert(Symbol(u"a"), Token(1.0f));
    struct Case {
        bang::BuiltinFunction builtin;
        const char16_t* key;
        bool answer;
        bool executable;
    };
    // The order matters: removing b first answers false and leaves a, which the last case then
    // removes, answering true and emptying the dictionary.
    const Case cases[] = {
        {bang::builtin_hasKey, u"a", true, false},
        {bang::builtin_hasKey, u"b", false, false},
        {bang::builtin_removeKey, u"b", false, true},
        {bang::builtin_removeKey, u"a", true, true},
    };
    for (const Case& c : cases) {
        m_interpreter.push(Token(dictionary));
        pushSymbol(c.key);
        c.builtin(m_interpreter, m_failed);
        ASSERT_EQ(m_interpreter.stackSize(), 1u);
        Token answer;
        // Popping the answer leaves the stack empty for the next case.
        m_interpreter.pop(answer);
        EXPECT_EQ(answer.symbol(), c.answer ? bang::trueSymbol() : bang::falseSymbol());
        EXPECT_EQ(answer.isExecutable(), c.executable);
    }
    EXPECT_EQ(m_failed, 0);
}

// keys and sortedKeys run on the same 40 keys; each list must be a literal array holding every key
// exactly once, as executable symbols from keys and literal ones from sortedKeys.
TEST_F(BuiltinsDictionaryTest, KeyListsHoldEveryKeyOnce) {
    // Enough keys for the table to grow.
    Dictionary dictionary;
    std::set<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "key" + std::to_string(i);
        dictionary.insert(Symbol(string::fromASCII(name.c_str()).text()), Token(static_cast<float>(i)));
        expected.insert(name);
    }

    m_interpreter.push(Token(dictionary));
    bang::builtin_keys(m_interpreter, m_failed);
    m_interpreter.push(Token(dictionary));
    bang::builtin_sortedKeys(m_interpreter, m_failed);
    ASSERT_EQ(m_interpreter.stackSize(), 2u);
    // operandAt(0) is the top, so sorted is the result of sortedKeys, which was pushed last.
    const Token sorted = *m_interpreter.operandAt(0);
    const Token unsorted = *m_interpreter.operandAt(1);

    for (const Token* list : {&unsorted, &sorted}) {
        ASSERT_EQ(list->type(), bang::TYPE_ARRAY);
        EXPECT_FALSE(list->isExecutable());
        const Array& keys = list->array();
        std::set<std::string> seen;
        for (unsigned i = 0; i < keys.size(); ++i) {
            ASSERT_EQ(keys.get(i).type(), bang::TYPE_SYMBOL);
            EXPECT_EQ(keys.get(i).isExecutable(), list == &unsorted);
            seen.insert(String(keys.get(i).symbol().text()).toUtf8());
        }
        // Comparing sizes as well as sets catches a key listed twice, which the set alone would
        // hide.
        EXPECT_EQ(keys.size(), expected.size());
        EXPECT_EQ(seen, expected);
    }
    const Array& keys = sorted.array();
    for (unsigned i = 1; i < keys.size(); ++i)
        EXPECT_EQ(string::compareText(keys.get(i - 1).symbol().text(), keys.get(i).symbol().text()), 0);
}

// Binds each name in the array to its value from the dictionary, in the top dictionary only: below
// keeps its own a as 0.
TEST_F(BuiltinsDictionaryTest, DefDictArgsBindsInTheTopDictionaryOnly) {
    auto* below = new Dictionary();
    auto* top = new Dictionary();
    below->insert(Symbol(u"a"), Token(0.0f));
    m_interpreter.pushDictionary(below);
    m_interpreter.pushDictionary(top);

    Dictionary values;
    values.insert(Symbol(u"a"), Token(u"text"));
    Array names;
    names.append(Token(Symbol(u"a")));
    m_interpreter.push(Token(values));
    m_interpreter.push(Token(names));
    bang::builtin_defDictArgs(m_interpreter, m_failed);

    EXPECT_EQ(m_failed, 0);
    EXPECT_EQ(m_interpreter.stackSize(), 0u);
    ASSERT_NE(top->lookup(Symbol(u"a")), nullptr);
    EXPECT_EQ(top->lookup(Symbol(u"a"))->string(), String(u"text"));
    EXPECT_EQ(below->lookup(Symbol(u"a"))->number(), 0.0f);

    // The bound string is a copy of the dictionary's.
    top->lookup(Symbol(u"a"))->string().concat(u"!");
    EXPECT_EQ(values.lookup(Symbol(u"a"))->string(), String(u"text"));
}

}  // namespace
