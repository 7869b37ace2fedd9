#pragma once
// The engine builtins' fixture: the framework's test application made with the
// bindings' registration installed (so its script manager "framework" holds the
// engine builtins, as the program's does), and ways to call one builtin or run a
// script there.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "audio/Music.h"
#include "audio/Player.h"
#include "audio/Soundscape.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/Lookup.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptTesting.h"
#include "bindings/EngineBuiltins.h"
#include "framework/EngineBuiltins.h"
#include "framework/FrameworkTesting.h"
#include "framework/GameEngine.h"
#include "gui/PageManager.h"
#include "screen/ScreenManager.h"

namespace bindings_testing {

// What one call of a builtin left: the operand stack (bottom first, as display
// text and as tokens), what its error report printed and the failure flag.
struct Outcome {
    std::string stack;
    bang::Array values;
    std::string report;
    std::int32_t failed = 0;
};

// The report the framework's unnamed test process prints for `message`.
inline std::string reported(const std::string& message) { return bang_test::report("framework", "", message); }

// The type-check text for an argument: its name, the value as the script
// wrote it, its type and the type expected.
inline std::string typeCheck(const std::string& argument, const std::string& value, const std::string& type,
                             const std::string& expected) {
    return "Type-check failed.  Argument '" + argument + "'\n(" + value + ")\nis type '" + type +
           "', should be type '" + expected + "'.";
}

// A builtin called on what `pushes` leaves, expected to fail: the stack it
// leaves and its message (the handler name, ": " and the reason).
struct FailureCase {
    const char16_t* pushes;
    const char16_t* name;
    std::string stack;
    std::string message;
};

class BindingsFixture : public framework_testing::FrameworkFixture {
protected:
    void SetUp() override {
        bindings::installEngineBuiltins();
        FrameworkFixture::SetUp();
    }
    void TearDown() override {
        framework::deleteCurrentGameEngine();
        // What the page and screen builtins reach is made on first use.
        GUI::PageManager::destroyInstance();
        screen::ScreenManager::destroyInstance();
        // What the sound builtins reach is made on first use.
        audio::SoundscapeManager::destroyInstance();
        audio::MusicManager::destroyInstance();
        audio::Player::destroyInstance();
        FrameworkFixture::TearDown();
        framework::installEngineBuiltins(nullptr);
    }

    // Runs `pushes` (script text that leaves the arguments), then calls the
    // builtin registered under `name` directly, as the interpreter would.
    Outcome call(const char16_t* pushes, const char16_t* name) {
        return invoke(bang_test::code(pushes), {}, name);
    }
    // The same with numbers pushed from C++ (values a script cannot write).
    Outcome callOnNumbers(const char16_t* name, std::initializer_list<float> numbers) {
        return invoke(bang::Array(), numbers, name);
    }

    // Calls each builtin and expects its report, the stack it leaves and the
    // failure flag.
    void expectFailures(std::initializer_list<FailureCase> cases) {
        for (const FailureCase& c : cases) {
            const Outcome outcome = call(c.pushes, c.name);
            const std::string where = String(c.pushes).toUtf8() + " " + String(c.name).toUtf8();
            EXPECT_EQ(outcome.report, reported(c.message)) << where;
            EXPECT_EQ(outcome.stack, c.stack) << where;
            EXPECT_EQ(outcome.failed, 1) << where;
        }
    }

    // Runs a whole script in the framework's script manager; the operand stack
    // it leaves (display text), or the tokens themselves.
    std::string run(const char16_t* script) { return invoke(bang_test::code(script), {}, nullptr).stack; }
    bang::Array values(const char16_t* script) { return invoke(bang_test::code(script), {}, nullptr).values; }

private:
    Outcome invoke(const bang::Array& code, std::initializer_list<float> numbers, const char16_t* name) {
        bang::ScriptManager& manager = app->scriptManager();
        bang::Interpreter* process = manager.spawnUnnamed(code);
        process->runToCompletion();
        for (float number : numbers) process->push(bang::Token(number));
        Outcome outcome;
        if (name) {
            const bang::Token* builtin = manager.system().lookup(Symbol(name));
            if (builtin && builtin->type() == bang::TYPE_BUILTIN) {
                bang_test::ErrorOutput errors;
                builtin->builtin()(*process, outcome.failed);
                outcome.report = errors.text();
            } else {
                ADD_FAILURE() << "no engine builtin is registered under that name";
            }
        }
        outcome.stack = bang_test::stackText(*process);
        outcome.values.appendArray(process->operands());
        process->halt();
        manager.removeHalted();
        return outcome;
    }
};

// An engine kept in `folder` with one option, "speed", that counts the level
// hooks it is asked for.
class RecordingEngine : public framework::GameEngine {
public:
    RecordingEngine(const char16_t* name, std::string folder)
        : GameEngine(Symbol(name)), m_folder(std::move(folder)) {}

    String configPath() override { return string::fromUtf8(m_folder); }
    void optionsToDictionary(bang::Dictionary& options) override {
        options.insert(Symbol(u"speed"), bang::Token(speed));
    }
    void optionsFromDictionary(const bang::Dictionary& options) override {
        bang::lookup(options, Symbol(u"speed"), bang::TYPE_NUM, speed);
    }
    void begin() override { hooks += "begin "; }
    void beginLevel() override { hooks += "beginLevel "; }
    void play() override { hooks += "play "; }

    float speed = 2.0f;
    std::string hooks;

private:
    std::string m_folder;
};

}  // namespace bindings_testing
