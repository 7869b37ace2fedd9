// What the golden scripts cannot show of the control builtins: sharing and
// copying of operands, protected dictionaries, the failure flag, and bind on
// values a script cannot write.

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
using bang_test::code;
using bang_test::stackText;

// Each test gets a manager named m, an interpreter named p under it and one failure flag; m and p
// are the names bang_test::report is given for error lines.
class BuiltinsControlTest : public testing::Test {
protected:
    bang::ScriptManager m_manager{nullptr, Symbol(u"m")};
    Interpreter m_interpreter{Symbol(u"p"), &m_manager};
    // Shared by every builtin call in a test and never cleared here, so a 0 read at the end means
    // no call in that test set it.
    std::int32_t m_failed = 0;
};

TEST_F(BuiltinsControlTest, DupCopiesStringsAndSharesArrays) {
    m_interpreter.push(Token(u"text"));
    bang::builtin_dup(m_interpreter, m_failed);
    // operandAt(0) is the top, the copy dup pushed; appending to it must leave the original at
    // operandAt(1) still reading "text".
    m_interpreter.operandAt(0)->string().concat(u"!");
    EXPECT_EQ(m_interpreter.operandAt(1)->string(), String(u"text"));

    m_interpreter.push(Token(code(u"1"), false));
    bang::builtin_dup(m_interpreter, m_failed);
    EXPECT_TRUE(*m_interpreter.operandAt(0) == *m_interpreter.operandAt(1));
    EXPECT_EQ(m_failed, 0);
}

TEST_F(BuiltinsControlTest, DefSkipsProtectedDictionariesWithoutTheName) {
    auto* bottom = new Dictionary();
    auto* middle = new Dictionary();
    auto* top = new Dictionary();
    top->insert(Symbol(u"held"), Token(1.0f));
    middle->setProtected(true);
    top->setProtected(true);
    m_interpreter.pushDictionary(new Dictionary(m_manager.system()));
    m_interpreter.pushDictionary(bottom);
    m_interpreter.pushDictionary(middle);
    m_interpreter.pushDictionary(top);

    // Steps the loaded script until its procedure returns, so both defs have run before the
    // checks.
    bang_test::load(m_interpreter, u"held: 2 def fresh: 3 def");
    while (m_interpreter.procedureDepth() > 0) m_interpreter.step();
    // held already lives in the protected top, which still accepts a new value for it.
    EXPECT_EQ(top->lookup(Symbol(u"held"))->number(), 2.0f);
    // fresh is in none of them: def passes the protected top and middle and stores it in bottom,
    // the first unprotected dictionary counting from the top.
    EXPECT_EQ(middle->lookup(Symbol(u"fresh")), nullptr);
    ASSERT_NE(bottom->lookup(Symbol(u"fresh")), nullptr);
    EXPECT_EQ(bottom->lookup(Symbol(u"fresh"))->number(), 3.0f);
    EXPECT_EQ(m_interpreter.stackSize(), 0u);
}

// With no unprotected dictionary to fall back on, def stores nothing and still does not raise the
// flag.
TEST_F(BuiltinsControlTest, DefIntoAllProtectedDictionariesDoesNothing) {
    auto* only = new Dictionary();
    only->setProtected(true);
    m_interpreter.pushDictionary(only);
    m_interpreter.push(Token(Symbol(u"fresh")));
    m_interpreter.push(Token(3.0f));
    bang::builtin_def(m_interpreter, m_failed);
    EXPECT_EQ(m_failed, 0);
    EXPECT_TRUE(m_interpreter.currentDictionary()->isEmpty());
}

// With two dictionaries pushed, end leaves the depth at 2 without failing; only an interpreter
// with no dictionary pushed, as bare below, makes it set the flag.
TEST_F(BuiltinsControlTest, EndRefusedByTheInterpreterLeavesTheFlagClear) {
    m_interpreter.pushDictionary(new Dictionary());
    m_interpreter.pushDictionary(new Dictionary());
    bang::builtin_end(m_interpreter, m_failed);
    EXPECT_EQ(m_failed, 0);
    EXPECT_EQ(m_interpreter.dictionaryDepth(), 2u);

    Interpreter bare(Symbol(u"q"), &m_manager);
    bang::builtin_end(bare, m_failed);
    EXPECT_EQ(m_failed, 1);
}

// bind is refused because an array it is handed is literal: both pushed operands are gone
// afterwards, the literal's symbol a stays unbound and one error line names the cause.
TEST_F(BuiltinsControlTest, BindRefusesLiteralArrays) {
    bang_test::ErrorOutput output;
    const Array literal = code(u"a");
    m_interpreter.push(Token(literal, false));
    m_interpreter.push(Token(code(u"a"), true));
    bang::builtin_bind(m_interpreter, m_failed);
    EXPECT_EQ(m_failed, 1);
    EXPECT_EQ(m_interpreter.stackSize(), 0u);
    EXPECT_EQ(literal.get(0).type(), bang::TYPE_SYMBOL);
    EXPECT_EQ(output.text(), bang_test::report("m", "p", "builtin_bind: cannot bind a non-executable array"));
}

// f's body names f and g, and g's body names f, so bind meets a cycle; the test finishing shows it
// stops, and the checks show f's and g's first elements holding f's own body.
TEST_F(BuiltinsControlTest, BindOfAProcedureThatHoldsItselfEnds) {
    m_interpreter.pushDictionary(new Dictionary());
    const Array f = code(u"f g");
    m_interpreter.currentDictionary()->insert(Symbol(u"f"), Token(f, true));
    m_interpreter.currentDictionary()->insert(Symbol(u"g"), Token(Array(code(u"f")), true));
    m_interpreter.push(Token(f, true));
    m_interpreter.push(Token(code(u"f g"), true));
    bang::builtin_bind(m_interpreter, m_failed);
    ASSERT_EQ(m_interpreter.stackSize(), 1u);
    EXPECT_TRUE(f.get(0).array() == f);
    const Array g = f.get(1).array();
    EXPECT_TRUE(g.get(0).array() == f);
    // Break the cycles so the bodies can be freed.
    Array(f).put(Token(0.0f), 0);
    // g's first element also points back at f, so that loop is cut too.
    Array(g).put(Token(0.0f), 0);
}

TEST_F(BuiltinsControlTest, EvalRunsArraysOfEitherFlag) {
    m_interpreter.push(Token(code(u"1 2"), false));
    bang::builtin_eval(m_interpreter, m_failed);
    m_interpreter.run(0, 0.0f);
    EXPECT_EQ(stackText(m_interpreter), "1 2");
}

// stackText lists the stack bottom first, so "two" now sits below 1.
TEST_F(BuiltinsControlTest, SwapExchangesInPlace) {
    m_interpreter.push(Token(1.0f));
    m_interpreter.push(Token(u"two"));
    bang::builtin_swap(m_interpreter, m_failed);
    EXPECT_EQ(stackText(m_interpreter), "\"two\" 1");
    EXPECT_EQ(m_failed, 0);
}

}  // namespace
