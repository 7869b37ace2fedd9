/*
 * Checks redirectStandardStreams and closeStandardStreams. Redirecting sends standard error and/or
 * standard output into named files, in a given folder or in the working directory, and reports
 * whether it worked. Closing closes the redirected streams and deletes the files whose flag is set
 * if they stayed empty. Redirecting changes the process's own descriptors, so every scenario runs
 * in a child process. runInChild reports a failure on a copy of the original standard error taken
 * beforehand, so the report does not vanish into a redirected file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "misc/StandardStreams.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;

// Runs `scenario` in a child process, whose own standard streams it may
// redirect and close; the test process's streams are never touched. The
// scenario returns "" when all went as expected, otherwise what went wrong,
// which reaches the child's original standard error.
void runInChild(const std::function<std::string()>& scenario) {
    // The empty pattern accepts any output, so only the exit code decides. Exit 1 or 2 fails the
    // test, and gtest shows the child's standard error, which holds the failure text.
    EXPECT_EXIT(
        {
            const int originalError = testing_support::duplicateDescriptor(2);
            const std::string failure = scenario();
            if (!failure.empty()) {
                const std::string text = failure + "\n";
                // Exit code 2 marks that even the failure report could not be written.
                if (!testing_support::writeDescriptor(originalError, text)) std::exit(2);
                std::exit(1);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Returns "" when the file holds exactly `content`, otherwise a message naming the path. Callers
// chain the checks with `if (failure.empty())`, so the first failing check is the one reported.
std::string expectFile(const std::string& path, const std::string& content) {
    if (!fs::exists(path)) return path + " is missing";
    const std::string actual = readFile(path);
    if (actual != content) return path + " holds \"" + actual + "\", expected \"" + content + "\"";
    return "";
}

TEST(StandardStreams, RedirectedStreamsWriteIntoTheFolder) {
    runInChild([] {
        testing_support::TempDir dir;
        const String folder = string::fromUtf8(dir.path());
        // The first flag and file name are for standard error, the second pair for standard
        // output.
        if (!redirectStandardStreams(true, "stderr.txt", true, "stdout.txt", &folder)) return std::string("failed");

        std::printf("out %d\n", 1);
        std::fprintf(stderr, "err %d\n", 2);
        // Standard error is unbuffered; standard output keeps a buffer.
        std::string failure = expectFile(dir.file("stderr.txt"), "err 2\n");
        // stdout.txt already exists, though it is still empty, so the file is made when
        // redirecting, not at the first flush.
        if (failure.empty()) failure = expectFile(dir.file("stdout.txt"), "");
        if (!failure.empty()) return failure;

        std::fflush(stdout);
        failure = expectFile(dir.file("stdout.txt"), "out 1\n");
        closeStandardStreams(true, true);
        // Both files hold text, so the delete flags leave both in place after closing.
        if (failure.empty()) failure = expectFile(dir.file("stdout.txt"), "out 1\n");
        if (failure.empty()) failure = expectFile(dir.file("stderr.txt"), "err 2\n");
        return failure;
    });
}

TEST(StandardStreams, ClosingDeletesEmptyFilesWhoseFlagIsSet) {
    struct Case {
        bool deleteStdout, deleteStderr;
        bool stdoutKept, stderrKept;
    };
    // Each flag alone, so that a flag acting on the other stream shows.
    for (const Case& c : {Case{true, false, false, true}, Case{false, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "flags " << c.deleteStdout << " " << c.deleteStderr);
        runInChild([c] {
            testing_support::TempDir dir;
            const String folder = string::fromUtf8(dir.path());
            if (!redirectStandardStreams(true, "stderr.txt", true, "stdout.txt", &folder)) return std::string("failed");
            closeStandardStreams(c.deleteStdout, c.deleteStderr);
            if (fs::exists(dir.file("stdout.txt")) != c.stdoutKept) return std::string("stdout.txt wrong");
            if (fs::exists(dir.file("stderr.txt")) != c.stderrKept) return std::string("stderr.txt wrong");
            return std::string();
        });
    }
}

TEST(StandardStreams, OnlyEmptyFilesAreDeleted) {
    runInChild([] {
        testing_support::TempDir dir;
        const String folder = string::fromUtf8(dir.path());
        if (!redirectStandardStreams(true, "e.txt", true, "o.txt", &folder)) return std::string("failed");
        // Only standard output gets a byte. Closing must flush it, because no fflush comes before
        // the file is checked.
        std::fputs("x", stdout);
        closeStandardStreams(true, true);
        if (fs::exists(dir.file("e.txt"))) return std::string("empty e.txt kept");
        return expectFile(dir.file("o.txt"), "x");
    });
}

TEST(StandardStreams, WithoutFolderTheFilesGoToTheWorkingDirectory) {
    runInChild([] {
        testing_support::TempDir dir;
        // The working directory changes only in the child, so the test process keeps its own.
        fs::current_path(dir.path());
        if (!redirectStandardStreams(true, "stderr.txt", true, "stdout.txt")) return std::string("failed");
        std::fputs("to the console? no", stdout);
        std::fputs("error", stderr);
        closeStandardStreams(true, true);
        const std::string failure = expectFile(dir.file("stdout.txt"), "to the console? no");
        return failure.empty() ? expectFile(dir.file("stderr.txt"), "error") : failure;
    });
}

TEST(StandardStreams, FolderWithLettersBeyondBasicLatin) {
    runInChild([] {
        testing_support::TempDir dir;
        // The folder name is built from UTF-8 bytes and handed over as a String, so redirecting
        // must turn it into a path the system opens.
        const std::string documents = dir.path() + "/Dokumente \xc3\x9c\xc3\xa9 \xe2\x98\x80";
        fs::create_directories(documents);
        const String folder = string::fromUtf8(documents);
        if (!redirectStandardStreams(true, "stderr.txt", true, "stdout.txt", &folder)) return std::string("failed");
        std::fputs("written", stderr);
        closeStandardStreams(true, true);
        if (fs::exists(documents + "/stdout.txt")) return std::string("empty stdout.txt kept");
        return expectFile(documents + "/stderr.txt", "written");
    });
}

// This child exits without closing, and its standard error is what the pattern sees. The line gets
// there only if standard error was left on the console, and the file check shows no stderr.txt was
// made.
TEST(StandardStreams, OnlyTheAskedStreamIsRedirected) {
    // Standard output alone: standard error stays on the console.
    EXPECT_EXIT(
        {
            testing_support::TempDir dir;
            const String folder = string::fromUtf8(dir.path());
            const bool redirected = redirectStandardStreams(false, "stderr.txt", true, "stdout.txt", &folder);
            std::fprintf(stderr, "redirected %d, stderr.txt %d\n", redirected, int(fs::exists(dir.file("stderr.txt"))));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^redirected 1, stderr.txt 0\n$");
}

// The folder does not exist, so the call reports failure. The message still reaching the pattern
// shows standard error was not left pointing into a file.
TEST(StandardStreams, FailingStandardOutputLeavesStandardErrorAlone) {
    EXPECT_EXIT(
        {
            testing_support::TempDir dir;
            const String folder = string::fromUtf8(dir.path() + "/missing");
            const bool redirected = redirectStandardStreams(true, "stderr.txt", true, "stdout.txt", &folder);
            std::fprintf(stderr, "redirected %d, still on the console\n", redirected);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^redirected 0, still on the console\n$");
}

// A directory takes the file's name, so opening it fails. The result goes to the saved descriptor
// because it cannot rely on descriptor 2.
TEST(StandardStreams, FailingStandardErrorFails) {
    EXPECT_EXIT(
        {
            testing_support::TempDir dir;
            const int originalError = testing_support::duplicateDescriptor(2);
            const String folder = string::fromUtf8(dir.path());
            // A folder in the way of the standard-error file.
            fs::create_directories(dir.file("stderr.txt"));
            const bool redirected = redirectStandardStreams(true, "stderr.txt", true, "stdout.txt", &folder);
            const std::string report = "redirected " + std::to_string(redirected) + "\n";
            if (!testing_support::writeDescriptor(originalError, report)) std::exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^redirected 0\n$");
}

}  // namespace
