/*
 * Exercises the process helpers: spawnAndWait reports a child's exit code or -1, runCommand
 * captures standard output together with the status, startDetached runs a program in a given
 * folder without waiting for it, and the desktop opener can be swapped for a callback. The final
 * test checks that callStack yields one line per frame, leaves out the walker's own frame, and
 * that its argument skips further frames. The tests share no state, except that the replaced
 * desktop opener is cleared again before its test ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/CallStack.h"
#include "platform/Process.h"
#include "support/TestSupport.h"

namespace {

TEST(Process, SpawnAndWaitReturnsTheExitCode) {
    // The argument list includes argv[0] ("sh") separately from the program path, so the script
    // text is the third entry.
    EXPECT_EQ(platform::spawnAndWait("/bin/sh", {"sh", "-c", "exit 3"}), 3);
    EXPECT_EQ(platform::spawnAndWait("sh", {"sh", "-c", "exit 0"}), 0);   // found on PATH
    // Both a program that cannot start and one ended by a signal give -1, which no normal exit
    // status can equal.
    EXPECT_EQ(platform::spawnAndWait("/no/such/program", {"program"}), -1);
    EXPECT_EQ(platform::spawnAndWait("/bin/sh", {"sh", "-c", "kill -9 $$"}), -1);
}

TEST(Process, ArgumentsArriveWholeWithoutShellSplitting) {
    std::string output;
    int status = 0;
    // A shell would act on the quotes, the semicolon, the command substitution and the wildcard.
    // The expected output proves each argument reaches printf as one untouched string, and that
    // the trailing empty argument still counts, leaving the second brackets empty.
    const std::string tricky = "Ann \"the pen\" O'Neil; rm -rf / $(date) *";
    ASSERT_TRUE(platform::runCommand("/usr/bin/printf", {"printf", "[%s][%s]", tricky, ""}, output, status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output, "[" + tricky + "][]");
}

TEST(Process, RunCommandGivesOutputAndStatus) {
    std::string output;
    int status = 0;
    ASSERT_TRUE(platform::runCommand("/bin/sh", {"sh", "-c", "echo hello; exit 4"}, output, status));
    EXPECT_EQ(output, "hello\n");
    EXPECT_EQ(status, 4);
    // A program that never starts makes runCommand return false instead of giving a status.
    EXPECT_FALSE(platform::runCommand("/no/such/program", {"x"}, output, status));
}

TEST(Process, StartDetachedRunsInTheGivenFolderAndReportsAFailedStart) {
    testing_support::TempDir dir;
    ASSERT_TRUE(platform::startDetached("/bin/sh", {"sh", "-c", "echo started > marker"}, dir.path()));
    const std::string marker = dir.file("marker");
    // The child runs detached, so the test polls for the marker up to 200 times at 10 ms each,
    // about two seconds. The relative name marker lands in dir only if the child's working folder
    // is dir.
    for (int i = 0; i < 200 && testing_support::readFile(marker).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testing_support::readFile(marker), "started\n");
    // With no folder argument, a missing program is still reported as a failed start straight
    // away.
    EXPECT_FALSE(platform::startDetached("/no/such/program", {"program"}));
}

TEST(Process, DesktopOpenerCanBeReplaced) {
    std::string opened;
    platform::setDesktopOpener([&](const std::string& target) {
        opened = target;
        return true;
    });
    // openWithDesktop hands the target to the installed opener and returns that opener's result.
    EXPECT_TRUE(platform::openWithDesktop("https://example.invalid/page"));
    EXPECT_EQ(opened, "https://example.invalid/page");
    // Clearing the opener matters: the lambda holds a reference to the local opened, which would
    // dangle for any later caller.
    platform::setDesktopOpener(nullptr);
}

}  // namespace

// Outside the anonymous namespace: the frame's name must be visible to the stack walker.
TEST(CallStack, HasOneLinePerFrameNamingTheCaller) {
    const std::vector<std::string> lines = platform::callStack();
    ASSERT_GE(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_EQ(line.find("callStack"), std::string::npos) << line;   // the walker's own frame is left out
    }
    // The innermost frame is the caller's, in every build (with or without an
    // interposed walker of a run-time library); skipping one leaves it out.
    EXPECT_NE(lines[0].find("CallStack_HasOneLinePerFrame"), std::string::npos) << lines[0];
    // callStack(1) drops one more frame, the innermost, so the outer list is one line shorter and
    // no longer starts with the test's own frame.
    const std::vector<std::string> outer = platform::callStack(1);
    ASSERT_EQ(outer.size(), lines.size() - 1);
    EXPECT_EQ(outer[0].find("CallStack_HasOneLinePerFrame"), std::string::npos) << outer[0];
}
