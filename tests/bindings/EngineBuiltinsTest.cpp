// The table of engine builtins, their registration and the report form every
// handler shares.

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "bang/BuiltinRegistration.h"
#include "bang/Dictionary.h"
#include "BindingsTesting.h"
#include "bindings/EngineBuiltins.h"
#include "framework/EngineBuiltins.h"
#include "platform/Text.h"

namespace {

using bindings::ENGINE_BUILTIN_COUNT;
using bindings::engineBuiltin;
using bindings_testing::reported;

// The UTF-8 form of the name at that index, used both for comparisons and in failure messages.
std::string nameOf(unsigned index) { return platform::toUtf8(engineBuiltin(index).name); }

// Counts the dictionary's keys, which is how registration and removal are measured below.
unsigned entryCount(const bang::Dictionary& dictionary) { return dictionary.keyVector().size(); }

TEST(EngineBuiltinTable, HoldsEveryNameOnceInRegistrationOrderWithItsHandlerName) {
    // Spot checks along the table, case kept as scripts write the names.
    const std::map<unsigned, std::string> rows = {
        {1, "documentsPath"}, {14, "localTime"},   {25, "quit"},        {26, "screenPositionToPan"},
        {45, "fullScreenEnabled"}, {65, "gameCenter"}, {68, "page"},     {70, "spline2DWidget"},
        {99, "toWorld"},      {101, "isOnScreen"}, {121, "flipBillboard2D"}, {122, "flipBillboard3D"},
        {148, "lineto"},      {149, "rlineto"},    {153, "refreshScreen"}};
    // Rows are numbered from 1, so row 1 is index 0, "documentsPath".
    for (const auto& [number, name] : rows) EXPECT_EQ(nameOf(number - 1), name) << "row " << number;

    // The widget makers whose handler is not "builtin_" and the script name.
    const std::map<std::string, std::string> makers = {
        {"page", "builtin_pageWidget"},           {"pushButton", "builtin_pushButtonWidget"},
        {"box", "builtin_boxWidget"},             {"scaler", "builtin_scalerWidget"},
        {"drawArea", "builtin_drawWidget"},       {"label", "builtin_labelWidget"},
        {"textEntry", "builtin_textEntryWidget"}, {"textBox", "builtin_textBoxWidget"},
        {"image", "builtin_imageWidget"},         {"line", "builtin_lineWidget"}};
    // insert reports false for a name already seen, which flags a duplicate.
    std::set<std::string> names;
    for (unsigned i = 0; i < ENGINE_BUILTIN_COUNT; ++i) {
        const std::string name = nameOf(i);
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        const auto maker = makers.find(name);
        // A name's handler is "builtin_" followed by the name unless the name is a maker; for
        // example, "quit" expects "builtin_quit" and "drawArea" expects "builtin_drawWidget".
        EXPECT_EQ(engineBuiltin(i).handlerName, maker != makers.end() ? maker->second : "builtin_" + name);
    }
    // Because every insert is expected to succeed, 153 distinct names means the table holds 153
    // entries.
    EXPECT_EQ(names.size(), 153u);
}

TEST(EngineBuiltinTable, NoNameIsACoreBuiltin) {
    // So registering beside the core builtins replaces none of them.
    bang::Dictionary core;
    // With false, the core builtins are added; the engine registration below uses true to remove.
    bang::registerBuiltins(core, false);
    for (unsigned i = 0; i < ENGINE_BUILTIN_COUNT; ++i)
        EXPECT_EQ(core.lookup(Symbol(engineBuiltin(i).name)), nullptr) << nameOf(i);
}

TEST(EngineBuiltinRegistration, IsIdempotentAndRemovalTakesOutOnlyItsNames) {
    bang::Dictionary system;
    bang::registerBuiltins(system, false);
    const unsigned core = entryCount(system);

    // The count grows by the full table size only because no engine name overlaps a core name, as
    // the previous test checks.
    bindings::registerEngineBuiltins(system, false);
    EXPECT_EQ(entryCount(system), core + ENGINE_BUILTIN_COUNT);
    // A name that held something else is taken over.
    system.insert(Symbol(u"quit"), bang::Token(1.0f));
    bindings::registerEngineBuiltins(system, false);
    EXPECT_EQ(entryCount(system), core + ENGINE_BUILTIN_COUNT);
    for (unsigned i = 0; i < ENGINE_BUILTIN_COUNT; ++i) {
        const bang::Token* entry = system.lookup(Symbol(engineBuiltin(i).name));
        ASSERT_NE(entry, nullptr) << nameOf(i);
        EXPECT_EQ(entry->type(), bang::TYPE_BUILTIN) << nameOf(i);
        EXPECT_TRUE(entry->isExecutable()) << nameOf(i);
        // Each entry must hold the very handler the table builds for its row.
        EXPECT_EQ(entry->builtin(), bindings::builtHandler(i)) << nameOf(i);
    }

    // Removing twice leaves the core count, and a core name such as "dup" survives both removals.
    bindings::registerEngineBuiltins(system, true);
    EXPECT_EQ(entryCount(system), core);
    bindings::registerEngineBuiltins(system, true);
    EXPECT_EQ(entryCount(system), core);
    EXPECT_NE(system.lookup(Symbol(u"dup")), nullptr);
}

TEST(EngineBuiltinRegistration, WithoutTheHookTheFrameworkRegistersNone) {
    bang::Dictionary system;
    // With the hook cleared, registering through the framework adds nothing; once the hook is
    // installed, 0 adds every name and 1 removes them again.
    framework::installEngineBuiltins(nullptr);
    framework::registerEngineBuiltins(system, 0);
    EXPECT_EQ(entryCount(system), 0u);
    bindings::installEngineBuiltins();
    framework::registerEngineBuiltins(system, 0);
    EXPECT_EQ(entryCount(system), ENGINE_BUILTIN_COUNT);
    framework::registerEngineBuiltins(system, 1);
    EXPECT_EQ(entryCount(system), 0u);
    // The test ends with the hook cleared once more.
    framework::installEngineBuiltins(nullptr);
}

TEST(EngineBuiltinRegistration, EveryNameHasItsHandler) {
    // A maker row whose handler name the maker table lacks would register nothing callable.
    for (unsigned i = 0; i < ENGINE_BUILTIN_COUNT; ++i) EXPECT_NE(bindings::builtHandler(i), nullptr) << nameOf(i);
}

class EngineBuiltinFrame : public bindings_testing::BindingsFixture {};

TEST_F(EngineBuiltinFrame, TheFrameworkRegistersEveryNameAtConstruction) {
    bang::Dictionary& system = app->scriptManager().system();
    for (unsigned i = 0; i < ENGINE_BUILTIN_COUNT; ++i) {
        const bang::Token* entry = system.lookup(Symbol(engineBuiltin(i).name));
        ASSERT_NE(entry, nullptr) << nameOf(i);
        EXPECT_EQ(entry->builtin(), bindings::builtHandler(i)) << nameOf(i);
    }
    // Scripts find them by name.
    standInWindow(640, 480);
    EXPECT_EQ(run(u"resolutionX resolutionY"), "640 480");
}

TEST_F(EngineBuiltinFrame, EveryReportBeginsWithTheHandlerName) {
    // Called on an empty stack with no game engine, a builtin either does its
    // work or reports; every report names its handler.
    standInWindow(800, 600);
    for (unsigned i = 0; i < ENGINE_BUILTIN_COUNT; ++i) {
        // Each builtin is called with nothing pushed, so any builtin that needs an argument must
        // report.
        const bindings_testing::Outcome outcome = call(u"", engineBuiltin(i).name);
        // An empty report counts as success, and then no failure may be recorded.
        if (outcome.report.empty()) {
            EXPECT_EQ(outcome.failed, 0) << nameOf(i);
            continue;
        }
        std::string opening = reported(engineBuiltin(i).handlerName + std::string(": "));
        // reported appends a line break; removing it leaves just the "handler: " prefix for the
        // comparison.
        opening.pop_back();   // the line break after the message
        // rfind at position 0 checks that the report starts with the prefix.
        EXPECT_EQ(outcome.report.rfind(opening, 0), 0u) << nameOf(i) << ": " << outcome.report;
        EXPECT_EQ(outcome.failed, 1) << nameOf(i);
        EXPECT_EQ(outcome.stack, "") << nameOf(i);
    }
}

TEST_F(EngineBuiltinFrame, FailuresTakeArgumentsOneByOneAndLeaveTheRestBelow) {
    struct Case {
        const char16_t* pushes;
        const char16_t* name;
        std::string stack;
        std::string message;
    };
    // This is a local text prefix for the expected reports: the argument name, then the value in
    // parentheses on its own line, then the actual and expected types.
    const std::string typeCheck = "Type-check failed.  Argument '";
    // The top argument is checked first; for "'w' 1 \"p\" isValidDatabase", "p" passes as path, 1
    // fails as name, and 'w' stays below.
    const Case cases[] = {
        {u"", u"capFramerate", "", "builtin_capFramerate: stack underflow"},
        {u"7 0", u"capFramerate", "7",
         "builtin_capFramerate: " + typeCheck + "enable'\n(0)\nis type 'number', should be type 'symbol'."},
        // The path is tested first; the name below it stays.
        {u"'island.xdb' 5", u"isValidDatabase", "'island.xdb'",
         "builtin_isValidDatabase: " + typeCheck + "path'\n(5)\nis type 'number', should be type 'string'."},
        {u"\"p\"", u"isValidDatabase", "", "builtin_isValidDatabase: stack underflow"},
        {u"'w' 1 \"p\"", u"isValidDatabase", "'w'",
         "builtin_isValidDatabase: " + typeCheck + "name'\n(1)\nis type 'number', should be type 'symbol'."},
        {u"[1 2]", u"frameworkRead", "",
         "builtin_frameworkRead: " + typeCheck + "config'\n([1 2])\nis type 'array', should be type 'dictionary'."},
        {u"'a' 'b'", u"setLoadedLevelFilename", "'a'",
         "builtin_setLoadedLevelFilename: " + typeCheck + "filename'\n('b')\nis type 'symbol', should be type 'string'."},
    };
    for (const Case& c : cases) {
        const bindings_testing::Outcome outcome = call(c.pushes, c.name);
        EXPECT_EQ(outcome.report, reported(c.message)) << platform::toUtf8(c.name);
        EXPECT_EQ(outcome.stack, c.stack) << platform::toUtf8(c.name);
        EXPECT_EQ(outcome.failed, 1);
    }
    // The script goes on after a failure.
    EXPECT_EQ(run(u"0 capFramerate 3"), "3");
    // After the failed call, the framerate cap still reads as on.
    EXPECT_TRUE(app->isFramerateCapped());
}

}  // namespace
