// bangrun [--errors] [--budget N] [--seconds S] [--frames N] SCRIPT.!
// Runs a script in a script manager with the core builtins, one slice per frame
// (20 counted steps per process and 0.033 seconds unless told otherwise), until
// every process has finished or the frame limit is reached, and prints what the
// script prints. "% runner:" lines at the top of the script set the same options.
// Exit status: 0 finished, 1 the script could not be loaded, 3 stopped at the
// frame limit, 2 wrong usage; when memory runs out, -1 (255) after one "out of
// memory" line on standard error.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bang/ScriptRunner.h"
#include "error/OutOfMemory.h"
#include "string/XString.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

int usage() {
    std::fprintf(stderr, "usage: bangrun [--errors] [--budget N] [--seconds S] [--frames N] SCRIPT.!\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    error::installOutOfMemoryHandler();
    bang::ScriptRunOptions options;
    const char* script = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--errors") {
            options.errorOutput = true;
        } else if (argument == "--budget" && hasValue) {
            options.budget = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (argument == "--seconds" && hasValue) {
            options.seconds = std::strtof(argv[++i], nullptr);
        } else if (argument == "--frames" && hasValue) {
            options.maxFrames = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (!script && !argument.empty() && argument[0] != '-') {
            script = argv[i];
        } else {
            return usage();
        }
    }
    if (!script) return usage();

#if defined(__SANITIZE_ADDRESS__)
    // Script values are reference counted, so a value that a script made hold
    // itself (a 0 a put) is never freed. That is the language's own rule, not a
    // fault of this program: what the script makes is left out of the leak
    // check at exit (the test programs, which run scripts in process, still
    // check the interpreter's own memory).
    __lsan_disable();
#endif
    const bang::ScriptRunResult result = bang::runScriptFile(string::fromUtf8(script), options);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (!result.loaded) return 1;
    return result.finished ? 0 : 3;
}
