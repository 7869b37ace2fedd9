#pragma once
// bang::runScript: runs a script the way the game runs its processes, for
// development and for golden-text tests.
//
// The script system is started as the framework starts it (the database and
// script manager "framework" with the core builtins), the script runs as one
// process named "main", and the manager gets one slice per frame (by default 20
// counted steps per process and 0.033 seconds) until every process has
// finished or the frame limit is reached. What the script prints goes to
// standard output; so do parse messages and, with error output on, the error
// reports. The script system is shut down again afterwards.
//
// Runner instruments, bound in the manager's system dictionary beside the core
// builtins (they exist only here):
//   test.show        value --          prints the value's display text and a line feed
//   test.stack       --                prints the operand stack, bottom first, on one line
//   test.dictionary  array -- dict     a new dictionary from the array's elements taken
//                                      as key, value, key, value ... (keys are symbols)
//   test.frame       -- number         the number of the frame being run, from 1
//
// Options may also be given in the script itself, on comment lines at its top:
//   % runner: errors budget=1 seconds=0.2 frames=50 seed=7

#include <cstdint>

#include "string/XString.h"

namespace bang {

struct ScriptRunOptions {
    // Counted steps per process per frame.
    unsigned budget = 20;
    // Elapsed seconds per frame.
    float seconds = 0.033f;
    // Frames before the runner gives up on processes that have not finished.
    unsigned maxFrames = 10000;
    // Turns the interpreter's error output on for the run.
    bool errorOutput = false;
    // Seeds the run-time random generator before the run (seed=N), so that
    // scripts that draw random numbers print the same on every run.
    bool seeded = false;
    std::uint32_t seed = 0;
};

struct ScriptRunResult {
    // The script parsed into code.
    bool loaded = false;
    // Every process finished within the frame limit.
    bool finished = false;
    unsigned frames = 0;
};

// Applies the "% runner:" lines at the top of the text to the options.
void readRunnerOptions(const String& text, ScriptRunOptions& options);

// Runs the text (parsed under the source name) with the options after its own
// "% runner:" lines are applied.
ScriptRunResult runScript(const String& text, const String& sourceName, const ScriptRunOptions& options);
// Reads the file and runs it, named by its file name. Not loaded when the file
// cannot be read.
ScriptRunResult runScriptFile(const String& path, const ScriptRunOptions& options);

}  // namespace bang
