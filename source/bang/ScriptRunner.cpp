/*
 * Runs a bang script the way the game runs its processes, and adds four test instruments to the
 * manager's system dictionary. runScript first merges the script's own "% runner:" lines into a
 * copy of the options. It then parses the text, starts the framework, spawns the code as process
 * "main" and calls update once per frame until no interpreters remain or the frame limit is
 * reached. Two things are global for the run: s_frame, which test.frame reads, and the
 * interpreter's error-output flag. Both are set for the run and restored afterwards.
 */
#include "bang/ScriptRunner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bang/BuiltinArguments.h"
#include "bang/BuiltinRegistration.h"
#include "bang/FrameworkStartUp.h"
#include "bang/Interpreter.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "file/Buffer.h"
#include "math/Random.h"
#include "platform/Text.h"

namespace bang {

namespace {

// The frame being run, for test.frame.
unsigned s_frame = 0;

// Converts to UTF-8 for printf, so each instrument's output reaches standard output in the same
// order as the runner's own messages.
void printText(const String& text) { std::printf("%s", platform::toUtf8(text.text()).c_str()); }

// Pops one value and prints its display text on its own line; if nothing can be popped it prints
// nothing.
void instrument_show(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "test.show");
    Token value;
    if (!arguments.pop(value)) return;
    printText(value.toDisplayString());
    std::printf("\n");
}

// Only reads the operands and never pops, so the stack is the same after the call; items are
// joined by single spaces, starting from get(0).
void instrument_stack(Interpreter& interpreter, std::int32_t&) {
    const Array& operands = interpreter.operands();
    String line;
    for (unsigned i = 0; i < operands.size(); ++i) {
        if (i > 0) line.concat(u" ");
        line.concat(operands.get(i).toDisplayString());
    }
    printText(line);
    std::printf("\n");
}

// Example: the array [/a 1 /b 2] becomes a dictionary with a -> 1 and b -> 2. An array with an odd
// count, or a key that is not a symbol, fails the builtin and pushes nothing.
void instrument_dictionary(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "test.dictionary");
    Array pairs;
    if (!arguments.popArray(u"pairs", pairs)) return;
    if (pairs.size() % 2 != 0) {
        arguments.fail(u"odd number of elements");
        return;
    }
    Dictionary dictionary;
    for (unsigned i = 0; i < pairs.size(); i += 2) {
        const Token& key = pairs.get(i);
        if (key.type() != TYPE_SYMBOL) {
            String message;
            typeCheckFailed(u"key", key, TYPE_SYMBOL, message);
            arguments.fail(message);
            return;
        }
        dictionary.insert(key.symbol(), pairs.get(i + 1));
    }
    interpreter.push(Token(dictionary));
}

void instrument_frame(Interpreter& interpreter, std::int32_t&) {
    // Pushed as a number, like every other count in the script.
    interpreter.push(Token(static_cast<float>(s_frame)));
}

void defineInstruments(Dictionary& system) {
    defineBuiltin(system, u"test.show", instrument_show);
    defineBuiltin(system, u"test.stack", instrument_stack);
    defineBuiltin(system, u"test.dictionary", instrument_dictionary);
    defineBuiltin(system, u"test.frame", instrument_frame);
}

// Splits the word at its first '='; a word with no '=' has an empty value. Example: "errors" and
// "errors=x" both turn error output on, while "budget" with no value falls through to the
// unknown-option message. A non-numeric value such as "budget=abc" makes strtoul give 0.
void applyOption(const std::string& word, ScriptRunOptions& options) {
    const std::size_t equals = word.find('=');
    const std::string key = word.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
    if (key == "errors") {
        options.errorOutput = true;
    } else if (key == "budget" && !value.empty()) {
        options.budget = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (key == "seconds" && !value.empty()) {
        options.seconds = std::strtof(value.c_str(), nullptr);
    } else if (key == "frames" && !value.empty()) {
        options.maxFrames = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (key == "seed" && !value.empty()) {
        options.seeded = true;
        options.seed = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else {
        std::printf("runner: unknown option %s\n", word.c_str());
    }
}

// Example: "tests/loop.bang" becomes "loop.bang"; a path with no '/' is returned whole.
String fileName(const String& path) {
    const int slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : String(path.substring(static_cast<unsigned>(slash + 1)));
}

}  // namespace

// Scans from the top of the text and stops at the first line that is empty or does not start with
// '%'. Other '%' lines are skipped, and "% runner:" lines are split into words on space, tab and
// CR. Options later on the page override earlier ones.
void readRunnerOptions(const String& text, ScriptRunOptions& options) {
    const std::string utf8 = platform::toUtf8(text.text());
    static const std::string prefix = "% runner:";
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t end = utf8.find('\n', at);
        if (end == std::string::npos) end = utf8.size();
        const std::string line = utf8.substr(at, end - at);
        at = end + 1;
        // Example: a blank line after the header comments ends the scan, so a "% runner:" line
        // placed below it is never read.
        if (line.empty() || line[0] != '%') break;
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        std::size_t i = prefix.size();
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
            if (j > i) applyOption(line.substr(i, j - i), options);
            i = j;
        }
    }
}

ScriptRunResult runScript(const String& text, const String& sourceName, const ScriptRunOptions& given) {
    // The script's own options are applied to a copy, after the caller's, so the script's values
    // win.
    ScriptRunOptions options = given;
    readRunnerOptions(text, options);
    ScriptRunResult result;

    const Array code = Parser::translate(text, sourceName);
    // Parse messages have already been printed; the result stays not loaded and no framework is
    // started.
    if (code.size() == 0) {
        std::fflush(stdout);
        return result;
    }
    result.loaded = true;

    if (options.seeded) math::seedRandom(options.seed);
    // The flag is global, so it is saved here and put back after the run.
    const bool savedErrorOutput = Interpreter::errorOutputEnabled;
    Interpreter::errorOutputEnabled = options.errorOutput;
    {
        FrameworkStartUp startUp(false);
        ScriptManager& manager = startUp.scriptManager();
        defineInstruments(manager.system());
        manager.spawn(Symbol(u"main"), code);
        // s_frame is raised before update, so test.frame reads 1 in the first frame. Example: with
        // frames=50 and a process that never ends, update runs 50 times and then the stop message
        // is printed.
        while (manager.interpreterCount() > 0 && result.frames < options.maxFrames) {
            s_frame = ++result.frames;
            manager.update(options.budget, options.seconds);
        }
        // With maxFrames 0 no update runs, so finished is true only if no process remains after
        // spawn.
        result.finished = manager.interpreterCount() == 0;
        if (!result.finished)
            std::printf("runner: stopped after %u frames with %u processes left\n", result.frames,
                        manager.interpreterCount());
    }
    Interpreter::errorOutputEnabled = savedErrorOutput;
    s_frame = 0;
    std::fflush(stdout);
    return result;
}

// An unreadable file gives a default result with loaded false, and no framework is started.
ScriptRunResult runScriptFile(const String& path, const ScriptRunOptions& options) {
    file::Buffer buffer;
    if (!buffer.open(path)) {
        std::printf("runner: cannot read %s\n", platform::toUtf8(path.text()).c_str());
        std::fflush(stdout);
        return ScriptRunResult();
    }
    return runScript(buffer.toString(), fileName(path), options);
}

}  // namespace bang
