// bangrun, the script runner, as a program: a script that holds its own
// values, runs itself to the end without end or eats the memory there is ends
// the program cleanly, with its own report.

#include <gtest/gtest.h>

#include <string>

#include "platform/Process.h"
#include "support/TestSupport.h"

namespace testing_support {
// The suppressions the test programs use (support/TestPaths.cpp).
const char* leakSanitizerOptions();
}  // namespace testing_support

namespace {

using testing_support::countOf;

struct ToolRun {
    int status = -1;
    // Standard output and standard error together.
    std::string output;
};

// Runs bangrun on the script text under a memory limit, so that a script that
// takes all the memory there is cannot take the machine's: the sanitizers'
// allocator refuses blocks of more than 32 MB, a build without them gets 256 MB
// of address space.
ToolRun runBangRun(const std::string& script) {
    testing_support::TempDir dir;
    const std::string path = dir.file("script.!");
    EXPECT_TRUE(testing_support::writeFile(path, script));
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1:max_allocation_size_mb=32\"; "
        "export ASAN_OPTIONS; ";
#else
    const std::string limit = "ulimit -v 262144; ";
#endif
    testing_support::ScopedEnvironment leaks("LSAN_OPTIONS", testing_support::leakSanitizerOptions());
    ToolRun run;
    EXPECT_TRUE(platform::runCommand("/bin/sh",
                                     {"sh", "-c", limit + "exec \"$0\" \"$1\" 2>&1",
                                      testing_support::binaryPath("bin/bangrun"), path},
                                     run.output, run.status));
    return run;
}

// Values that hold themselves are never freed (reference counting); that is
// no fault of the program, whose exit the leak check leaves alone.
TEST(BangRunToolTest, ValuesThatHoldThemselvesEndWithoutALeakReport) {
    for (const char* script : {"'a' 1 array def a 0 a put\n", "'d' ( ) def d 'me' d insert\n"}) {
        const ToolRun run = runBangRun(script);
        EXPECT_EQ(run.status, 0) << script << run.output;
        EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << script << run.output;
    }
}

// A procedure that runs itself to its end from inside its own run would go
// as deep as the machine's stack: it stops 64 runs deep with one log line,
// and the script ends.
TEST(BangRunToolTest, RunsToTheEndInsideEachOtherStopWithOneLine) {
    const ToolRun run = runBangRun("end 'r' { { r } spawnToCompletion } def r\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(countOf(run.output, "process '' would run to its end inside 64 others; halted\n"), 1u) << run.output;
    EXPECT_EQ(countOf(run.output, "\n"), 1u) << run.output;
}

// An array that doubles until memory runs out ends the program with the one
// "out of memory" line (exit code -1), not with an abort: the array's own
// (under the sanitizers, whose allocator refuses its block) or that of the
// allocation that finds no room left.
TEST(BangRunToolTest, AScriptThatEatsTheMemoryEndsWithTheOutOfMemoryLine) {
    const ToolRun run = runBangRun("'a' [ 1 ] def 'grow' { a a appendArray grow } def grow\n");
    EXPECT_EQ(run.status, 255) << run.output;
#if defined(__SANITIZE_ADDRESS__)
    const std::size_t line = run.output.rfind("out of memory: bang::Array needed ");
#else
    const std::size_t line = run.output.rfind("out of memory: ");
#endif
    ASSERT_NE(line, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\n', line), run.output.size() - 1) << run.output;   // the last line
    EXPECT_EQ(countOf(run.output, "out of memory"), 1u) << run.output;
}

}  // namespace
