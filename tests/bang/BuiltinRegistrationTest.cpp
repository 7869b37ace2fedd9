/*
 * Tests the built-in table of the bang interpreter and the helpers around it. It checks the order
 * and names of the core builtins and that registering binds exactly those names and unregistering
 * removes them. It also checks replacing and removing single bindings and the wording of
 * type-check failures, and that a value with shared parts is shortened in error reports.
 * BuiltinArguments is tested through a sample two-number builtin, and every unwritten core handler
 * must report in the standard failure form.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "ScriptTesting.h"

namespace {

using bang::Dictionary;
using bang::Token;

// Index i must name coreBuiltin(i). The 125 names match the binding count that registerBuiltins
// produces, so registration binds exactly these.
const std::vector<std::u16string> kCoreNames = {
    u"pop", u"dup", u"swap", u"==", u"!=", u"ifelse", u"if", u"switch", u"neg", u"+", u"-", u"*", u"/",
    u"+=", u"-=", u"*=", u"/=", u"max", u"min", u"vectorAdd", u"vectorScale", u"vectorDivide", u"modulus",
    u"<", u">", u"<=", u">=", u"not", u"and", u"or", u"def", u"begin", u"end", u"load", u"bind", u"replace",
    u"count", u"clearstack", u"index", u"putIndex", u"round", u"floor", u"ceil", u"abs", u"random",
    u"rotate2D", u"constructRandomVector2D", u"distance2D", u"distance3D", u"]", u"array", u"unpack",
    u"fill", u"size", u"at", u"atRandom", u"put", u"append", u"appendArray", u"firstIndexOf",
    u"removeByIndex", u")", u"hasKey", u"lookup", u"lookupRequired", u"lookupElse", u"insert",
    u"removeKey", u"keys", u"sortedKeys", u"mergeDictionary", u"defDictArgs", u"type", u"eval", u"return",
    u"fileExists", u"bangFileExists", u"read", u"parse", u"deserialize", u"spawn", u"spawnToCompletion",
    u"spawnNamed", u"spawnRemote", u"spawnRemoteNamed", u"wait", u"select", u"sendMessage",
    u"sendRemoteMessage", u"halt", u"haltAll", u"beginAtomic", u"endAtomic", u"currentScriptManager",
    u"print", u"println", u"dump", u"break", u"toString", u"symbolToString", u"stringToSymbol",
    u"toNumber", u"literalMode", u"executableMode", u"concat", u"stringLength", u"capitalize",
    u"humanize", u"substring", u"split", u"sprintf", u"commaString", u"isEmpty", u"empty", u"listDrives",
    u"listFiles", u"listSubdirectories", u"absolutePath", u"driveFromPath", u"defaultDatabase",
    u"databasePath", u"operatingSystem", u"isShippingBuild", u"compileDate", u"compileDateAndTime",
};

unsigned bindingCount(const Dictionary& dictionary) { return dictionary.keyVector().size(); }

TEST(BuiltinRegistrationTest, RegistersTheCoreNamesInOrder) {
    ASSERT_EQ(kCoreNames.size(), bang::CORE_BUILTIN_COUNT);
    for (unsigned i = 0; i < bang::CORE_BUILTIN_COUNT; ++i)
        EXPECT_EQ(std::u16string(bang::coreBuiltin(i).name), kCoreNames[i]) << "at " << i;

    Dictionary system;
    bang::registerBuiltins(system, false);
    // The core names are all present and there are 125 bindings, so registering adds nothing else.
    EXPECT_EQ(bindingCount(system), 125u);
    for (const std::u16string& name : kCoreNames) {
        const Token* bound = bang::lookupBuiltin(system, name.c_str());
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->type(), bang::TYPE_BUILTIN);
        EXPECT_TRUE(bound->isExecutable());
    }
    // Handlers are distinct: each name has its own.
    for (unsigned i = 0; i < bang::CORE_BUILTIN_COUNT; ++i)
        for (unsigned j = i + 1; j < bang::CORE_BUILTIN_COUNT; ++j)
            EXPECT_NE(bang::coreBuiltin(i).function, bang::coreBuiltin(j).function) << i << " " << j;

    // Registering twice replaces the bindings instead of adding more, and passing true removes
    // them all.
    bang::registerBuiltins(system, false);
    EXPECT_EQ(bindingCount(system), 125u);
    bang::registerBuiltins(system, true);
    EXPECT_TRUE(system.isEmpty());
}

TEST(BuiltinRegistrationTest, DefineReplacesAndUndefineIgnoresAbsentNames) {
    Dictionary dictionary;
    // A second definition of the same name replaces the handler, and undefining an absent name
    // does nothing.
    bang::defineBuiltin(dictionary, u"x", bang::builtin_pop);
    bang::defineBuiltin(dictionary, u"x", bang::builtin_dup);
    EXPECT_EQ(bang::lookupBuiltin(dictionary, u"x")->builtin(), &bang::builtin_dup);
    bang::undefineBuiltin(dictionary, u"y");
    bang::undefineBuiltin(dictionary, u"x");
    EXPECT_EQ(bang::lookupBuiltin(dictionary, u"x"), nullptr);
}

TEST(BuiltinRegistrationTest, TypeCheckMessage) {
    const struct {
        Token value;
        const char* expected;
    } cases[] = {
        {Token(u"abc"), "Type-check failed.  Argument 'lhs'\n(\"abc\")\nis type 'string', should be type 'number'."},
        {Token(bang_test::code(u"1 k 'q'"), false),
         "Type-check failed.  Argument 'lhs'\n([1 k 'q'])\nis type 'array', should be type 'number'."},
        {Token(), "Type-check failed.  Argument 'lhs'\n(<<ERROR>>)\nis type 'error', should be type 'number'."},
    };
    // The output starts as "old text" to show that the message replaces it rather than being added
    // to it. Strings appear in double quotes, arrays in brackets, and the error token as
    // <<ERROR>>.
    for (const auto& c : cases) {
        String out(u"old text");
        bang::typeCheckFailed(u"lhs", c.value, bang::TYPE_NUM, out);
        EXPECT_EQ(out.toUtf8(), c.expected);
    }
}

// A value whose parts are shared appears in a report by its first 1,000
// characters, however long its whole text: a world file whose dictionary
// keys were such values spent minutes composing reports of 16M characters.
TEST(BuiltinRegistrationTest, ReportsShowTheStartOfAValueThatSharesItsParts) {
    bang::ScriptManager manager(nullptr, Symbol(u"m"));
    // 2^40 ones in text, in 40 small arrays.
    std::u16string shared = u"'l' [ 1 ] def";
    // Each redefinition builds [l l] from the previous l, so the text doubles 40 times while only
    // 41 arrays exist.
    for (int i = 0; i < 40; ++i) shared += u" 'l' [ l l ] def";
    // Each use fails on a different error path, and each path prints the shared value in its
    // report.
    const char16_t* const uses[] = {
        u" ( l 1 )",   // a key that is no name
        u" ( l 1 2 )", // an odd number of items
        u" l 1 +",     // an operand of the wrong type
    };
    for (const char16_t* use : uses) {
        const std::u16string script = shared + use;
        bang_test::ErrorOutput output;
        testing_support::CaptureStream errors;
        bang::Interpreter* process = manager.spawn(Symbol(u"p"), bang_test::code(script.c_str()));
        process->runToCompletion();
        const std::string reported = output.text() + errors.text();
        EXPECT_NE(reported.find("[[[[[[[[[["), std::string::npos) << String(use).toUtf8() << reported;
        EXPECT_NE(reported.find("..."), std::string::npos) << String(use).toUtf8() << reported;
        // Only the first 1,000 characters of the value are printed, followed by "...", so the
        // whole report stays under 3,000 characters.
        EXPECT_LT(reported.size(), 3000u) << String(use).toUtf8() << reported;
        // Removes the halted process so that the next loop spawns a new one under the same name.
        manager.removeHalted();
    }
}

// Pops rhs (the top) first; if that fails, lhs is never popped. An operand that fails is still
// consumed, and nothing is pushed unless both are numbers.
void twoNumbers(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_twoNumbers");
    float rhs = 0;
    float lhs = 0;
    if (!arguments.popNumber(u"rhs", rhs) || !arguments.popNumber(u"lhs", lhs)) return;
    interpreter.push(Token(lhs + rhs));
}

TEST(BuiltinRegistrationTest, ArgumentHelpersKeepTheFailureForm) {
    bang::ScriptManager manager(nullptr, Symbol(u"m"));
    bang::defineBuiltin(manager.system(), u"twoNumbers", twoNumbers);
    bang_test::ErrorOutput output;
    // "s" fails as rhs and leaves 9. In 'x' 1, the 1 is popped as rhs and 'x' then fails as lhs,
    // so both are gone. Finally 1 + 2 pushes 3, so the stack ends as 9 3.
    bang::Interpreter* process = manager.spawn(Symbol(u"p"), bang_test::code(u"9 \"s\" twoNumbers 'x' 1 twoNumbers 1 2 twoNumbers"));
    process->run(0, 0.0f);
    // The failing operand and the ones popped before it are gone; the rest stays.
    EXPECT_EQ(bang_test::stackText(*process), "9 3");
    EXPECT_EQ(output.text(),
              bang_test::report("m", "p",
                                "builtin_twoNumbers: Type-check failed.  Argument 'rhs'\n(\"s\")\n"
                                "is type 'string', should be type 'number'.") +
                  bang_test::report("m", "p",
                                    "builtin_twoNumbers: Type-check failed.  Argument 'lhs'\n('x')\n"
                                    "is type 'symbol', should be type 'number'."));
}

TEST(BuiltinRegistrationTest, ArgumentHelpersSetTheFailureFlag) {
    bang::Interpreter interpreter(Symbol(u"q"), nullptr);
    std::int32_t failed = 0;
    // On an empty stack the first pop fails and sets the flag.
    twoNumbers(interpreter, failed);
    EXPECT_EQ(failed, 1);
    // The right operand is there, the left is missing: the right stays consumed.
    failed = 0;
    interpreter.push(Token(5.0f));
    twoNumbers(interpreter, failed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(bang_test::stackText(interpreter), "");
    failed = 0;
    interpreter.push(Token(1.0f));
    interpreter.push(Token(2.0f));
    twoNumbers(interpreter, failed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(interpreter.top()->number(), 3.0f);
}

TEST(BuiltinRegistrationTest, UnwrittenBuiltinsReportInTheFailureForm) {
    // Each core handler still to be written answers "<namestring>: not implemented"
    // and leaves the stacks alone; the written ones answer otherwise.
    bang::ScriptManager manager(nullptr, Symbol(u"m"));
    // Each handler runs on a new process with empty stacks, so a stub that touched no operand must
    // leave the stack at size 0.
    for (unsigned i = 0; i < bang::CORE_BUILTIN_COUNT; ++i) {
        bang::Interpreter process(Symbol(u"p"), &manager);
        std::int32_t failed = 0;
        std::string text;
        {
            bang_test::ErrorOutput output;
            bang::coreBuiltin(i).function(process, failed);
            text = output.text();
        }
        if (text.find("not implemented") == std::string::npos) continue;
        // The report starts with two blank lines and the manager and process names, then the
        // handler's name, which begins with "builtin_".
        const std::string prefix = "\n\nScriptManager: m\nInterpreter: p\n\nbuiltin_";
        EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
        // 18 is the length of ": not implemented\n".
        EXPECT_EQ(text.substr(text.size() - 18), ": not implemented\n") << text;
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(process.stackSize(), 0u);
    }
}

}  // namespace
