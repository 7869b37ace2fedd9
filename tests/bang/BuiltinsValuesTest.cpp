// What the golden scripts cannot show of the arithmetic, stack, number and
// array builtins: the failure flag that goes with each report, and replace on
// an array that holds itself.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "error/OutOfMemory.h"
#include "ScriptTesting.h"

namespace {

using bang::Interpreter;
using bang::Token;

// Every call builds its own interpreter on the shared manager, so the cases of one test never see
// each other's operands; m_stack holds the stack text the last call left.
class BuiltinsValuesTest : public testing::Test {
protected:
    // Runs the script, then calls the builtin directly; returns the failure flag.
    std::int32_t call(const char16_t* script, bang::BuiltinFunction builtin) {
        Interpreter interpreter(Symbol(u"p"), &m_manager);
        // The bottom dictionary is a handle on the manager's system dictionary, so the script can
        // reach builtins such as def; an empty dictionary is pushed above it.
        interpreter.pushDictionary(new bang::Dictionary(m_manager.system()));
        interpreter.pushDictionary(new bang::Dictionary());
        // The script is stepped until no procedure remains, so it only builds operands; the
        // builtin under test then runs once, directly, on what the script left.
        bang_test::load(interpreter, script);
        while (interpreter.procedureDepth() > 0) interpreter.step();
        // failed starts at 0, so a nonzero result shows that the builtin itself set it.
        std::int32_t failed = 0;
        builtin(interpreter, failed);
        m_stack = bang_test::stackText(interpreter);
        return failed;
    }

    // The manager has no table and is named m.
    bang::ScriptManager m_manager{nullptr, Symbol(u"m")};
    std::string m_stack;
};

TEST_F(BuiltinsValuesTest, ReportsSetTheFlagAndLeaveTheRestOfTheStack) {
    // failed is the flag the builtin must leave, and stack is the stack text expected after it
    // ran.
    struct Case {
        const char* name;
        const char16_t* script;
        bang::BuiltinFunction builtin;
        std::int32_t failed;
        const char* stack;
    };
    // Most scripts push 'k' first, below the operands: a stack of just 'k' shows that the failing
    // builtin took all its operands and pushed nothing. "] without [" keeps both numbers, "+ on
    // one number" leaves nothing, and "index" and "putIndex" keep their own 'a'.
    const std::vector<Case> cases = {
        {"+ with a string on top", u"1 \"s\"", bang::builtin_add, 1, "1"},
        {"+ on one number", u"1", bang::builtin_add, 1, ""},
        {"+ succeeds", u"1 2", bang::builtin_add, 0, "3"},
        {"== never checks types", u"1 \"1\"", bang::builtin_eq, 0, "false"},
        {"modulus by a divisor truncating to 0", u"'k' 5 0.5", bang::builtin_modulus, 1, "'k'"},
        {"vectorAdd with a shorter rhs", u"'k' [ 1 2 ] [ 1 ]", bang::builtin_vectorAdd, 1, "'k'"},
        {"vectorScale of a string element", u"'k' [ \"1\" ] 2", bang::builtin_vectorScale, 1, "'k'"},
        {"+= on an unbound name", u"'k' 'unbound' 1", bang::builtin_plusEquals, 1, "'k'"},
        {"+= on a string binding", u"s: \"t\" def 'k' 's' 1", bang::builtin_plusEquals, 1, "'k'"},
        {"index out of range", u"'a' 1", bang::builtin_index, 1, "'a'"},
        {"putIndex out of range", u"'a' -2 'x'", bang::builtin_putIndex, 1, "'a'"},
        {"replace with an array as the old value", u"'k' [ 1 ] [ ] 2", bang::builtin_replace, 1, "'k'"},
        {"rotate2D of a short vector", u"'k' [ 1 ] 90", bang::builtin_rotate2D, 1, "'k'"},
        {"count cannot fail", u"", bang::builtin_count, 0, "0"},
        {"] without [", u"1 2", bang::builtin_makearray, 1, "1 2"},
        {"array of a negative size", u"'k' -3", bang::builtin_array, 1, "'k'"},
        {"array of four thousand million elements", u"'k' 4000000000", bang::builtin_array, 1, "'k'"},
        {"array past the largest size", u"'k' 16777218", bang::builtin_array, 1, "'k'"},
        {"at out of range", u"'k' [ 1 ] 1", bang::builtin_at, 1, "'k'"},
        {"atRandom of an empty array", u"'k' [ ]", bang::builtin_atRandom, 1, "'k'"},
        {"removeByIndex out of range", u"'k' [ 1 ] -1", bang::builtin_removeByIndex, 1, "'k'"},
        {"size of a string", u"'k' \"abc\"", bang::builtin_size, 1, "'k'"},
    };
    for (const Case& c : cases) {
        // The case name is attached to each failure, so a failure points to its row.
        EXPECT_EQ(call(c.script, c.builtin), c.failed) << c.name;
        EXPECT_EQ(m_stack, c.stack) << c.name;
    }
}

// Sizes up to 16,777,216 are allowed, that one included.
TEST_F(BuiltinsValuesTest, ArrayOfTheLargestSize) {
    // With no script, no dictionaries are needed: the size is pushed straight onto the stack.
    Interpreter interpreter(Symbol(u"p"), &m_manager);
    interpreter.push(Token(16777216.0f));
    std::int32_t failed = 0;
    bang::builtin_array(interpreter, failed);
    EXPECT_EQ(failed, 0);
    ASSERT_EQ(interpreter.stackSize(), 1u);
    // operandAt(0) is the top of the stack, here the new array.
    EXPECT_EQ(interpreter.operandAt(0)->array().size(), 16777216u);
}

// An array that cannot get its elements' memory ends the program with one
// "out of memory" line, as a text that cannot grow does, however the builtins
// ask for it. The failure is made by refusing allocations from 1 MB on.
TEST(BuiltinsArrayDeathTest, ArraysThatRunOutOfMemoryEndTheProgramWithOneLine) {
    // Each case runs in a child process that must exit with code 255 and write exactly the one
    // anchored line. In the array case, 100,000 elements need 1,600,000 bytes (16 each), which is
    // refused at once; append and appendArray grow until they ask for exactly 1,048,576 bytes, the
    // first size refused.
    const struct {
        const char* name;
        const char16_t* script;
        const char* line;
    } cases[] = {
        {"array", u"100000 array", "^out of memory: bang::Array needed 1600000 bytes\n$"},
        {"append", u"'a' [ ] def 'grow' { a 1 append grow } def grow",
         "^out of memory: bang::Array needed 1048576 bytes\n$"},
        {"appendArray", u"'a' [ 1 ] def 'grow' { a a appendArray grow } def grow",
         "^out of memory: bang::Array needed 1048576 bytes\n$"},
    };
    for (const auto& c : cases) {
        // Refusal is switched on only after the manager and process are made, so their setup is
        // not refused; the million steps only bound the loop in the child.
        EXPECT_EXIT(
            {
                bang::ScriptManager manager(nullptr, Symbol(u"m"));
                Interpreter* process = manager.spawn(Symbol(u"p"), bang_test::code(c.script));
                error::refuseAllocationsFrom(1u << 20);
                for (int step = 0; step < 1000000; ++step) process->step();
            },
            testing::ExitedWithCode(255), c.line)
            << c.name;
    }
}

// A "[" mark that is executable still opens the array: makearray gathers the 2 above it, leaves
// the 1 below it, and the array it makes is not executable.
TEST_F(BuiltinsValuesTest, AnExecutableOpeningBracketServesToo) {
    Interpreter interpreter(Symbol(u"p"), &m_manager);
    interpreter.push(Token(1.0f));
    interpreter.push(Token(Symbol(u"["), true));
    interpreter.push(Token(2.0f));
    std::int32_t failed = 0;
    bang::builtin_makearray(interpreter, failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(bang_test::stackText(interpreter), "1 [2]");
    EXPECT_FALSE(interpreter.operandAt(0)->isExecutable());
}

// outer holds inner and inner holds outer, so a walk into every nested array would never end;
// replace must still put 2 in place of 1 in both.
TEST_F(BuiltinsValuesTest, ReplaceEndsOnAnArrayThatHoldsItself) {
    bang::Array outer;
    bang::Array inner;
    outer.append(Token(1.0f));
    outer.append(Token(inner));
    inner.append(Token(1.0f));
    // inner's value was stored in outer before inner got its elements, yet the replace reaches
    // them through outer, so the two share inner's body.
    inner.append(Token(outer));  // outer -> inner -> outer

    Interpreter interpreter(Symbol(u"p"), &m_manager);
    interpreter.push(Token(outer));
    interpreter.push(Token(1.0f));
    // The operands are the array, the old value 1 and the new value 2, with the new value on top.
    interpreter.push(Token(2.0f));
    std::int32_t failed = 0;
    bang::builtin_replace(interpreter, failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(outer.get(0).number(), 2.0f);
    EXPECT_EQ(inner.get(0).number(), 2.0f);
    ASSERT_EQ(interpreter.stackSize(), 1u);
    // The array left on the stack compares equal to outer itself, so the replace changed outer in
    // place.
    EXPECT_TRUE(*interpreter.operandAt(0) == Token(outer));

    // Break the cycle so that both arrays are freed.
    inner.put(Token(), 1);
}

}  // namespace
