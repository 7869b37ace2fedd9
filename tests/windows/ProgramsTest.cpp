/*
 * These tests start real processes through /bin/sh and executable scripts written into a TempDir.
 * spawnAndWait returns the exit code, or -1 when the program cannot be run. startProgram returns
 * without waiting, so its output is polled for. Windows-style program paths still find the file.
 * runCommand appends the command's output and returns its status, and createProcessAndWait splits
 * a Windows command line, reporting failure in a message box. openWithShell hands its target to
 * the desktop opener, which a test can replace.
 */
#include "windows/Programs.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "string/StringPrinters.h"
#include "string/StringTesting.h"
#include "support/TestSupport.h"

namespace {

using string_testing::text;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Builds the argument vector from literals; the first element serves as the program's argument
// zero.
container::Vector<String> arguments(std::initializer_list<const char16_t*> texts) {
    container::Vector<String> result;
    for (const char16_t* text : texts) result.put(String(text));
    return result;
}

// Records the message boxes shown while it lives.
class RecordedBoxes {
public:
    RecordedBoxes() {
        // Each box is recorded as "caption|text" and answered with OK; the destructor removes the
        // sink again.
        platform::setMessageBoxSink([this](std::u16string_view caption, std::u16string_view text,
                                           platform::MessageBoxButtons) {
            shown.push_back(std::u16string(caption) + u"|" + std::u16string(text));
            return int(platform::MESSAGE_BOX_OK);
        });
    }
    ~RecordedBoxes() { platform::setMessageBoxSink(nullptr); }
    std::vector<std::u16string> shown;
};

// Waits (briefly) for a detached program to write its file.
std::string waitForFile(const std::string& path) {
    // This polls up to 200 times at 10 ms, about two seconds. A file counts as done only when it
    // is not empty and ends in a newline, since the detached program may still be writing;
    // otherwise whatever is there after the last try is returned.
    for (int i = 0; i < 200; ++i) {
        std::string text = readFile(path);
        if (!text.empty() && text.back() == '\n') return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return readFile(path);
}

TEST(WindowsPrograms, SpawnAndWaitReturnsTheExitCode) {
    EXPECT_EQ(windows::spawnAndWait(String(u"/bin/sh"), arguments({u"sh", u"-c", u"exit 3"})), 3);
    EXPECT_EQ(windows::spawnAndWait(String(u"/bin/sh"), arguments({u"sh", u"-c", u"exit 0"})), 0);
    // A program that cannot be started gives -1, which is kept apart from a real exit code.
    EXPECT_EQ(windows::spawnAndWait(String(u"/no/such/program"), arguments({u"program"})), -1);
}

TEST(WindowsPrograms, EachArgumentArrivesAsTypedWithoutEnclosingQuotes) {
    TempDir dir;
    const std::string out = dir.file("args.txt");
    const std::u16string script = u"printf '%s\\n' \"$@\" > '" + platform::fromUtf8(out) + u"'";
    const int code = windows::spawnAndWait(
        String(u"/bin/sh"), arguments({u"sh", u"-c", script.c_str(), u"sh", u"\"Anne Marie\"", u"O'Brien; rm -rf x",
                                       u"$HOME `id`", u"say \"hi\"", u"\u00E9\u263A", u"\""}));
    ASSERT_EQ(code, 0);
    EXPECT_EQ(readFile(out), "Anne Marie\nO'Brien; rm -rf x\n$HOME `id`\nsay \"hi\"\n\u00E9\u263A\n\"\n");
}

TEST(WindowsPrograms, StartProgramPassesThePathAsArgumentZeroAndDoesNotWait) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("show"), "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"$0.txt\"\n"));
    // owner_all gives the script the execute permission it needs to be started.
    std::filesystem::permissions(dir.file("show"), std::filesystem::perms::owner_all);
    ASSERT_TRUE(windows::startProgram(text(dir.file("show")), arguments({u"\"a b\"", u"c"})));
    // The script's $0 is the full path given, and "\"a b\"" arrives as a b.
    EXPECT_EQ(waitForFile(dir.file("show.txt")), dir.file("show") + "\na b\nc\n");
    EXPECT_FALSE(windows::startProgram(text(dir.file("missing")), arguments({})));
}

TEST(WindowsPrograms, ProgramPathsWrittenForWindowsFindTheProgram) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("bin/postcard"), "#!/bin/sh\nexit 7\n"));
    std::filesystem::permissions(dir.file("bin/postcard"), std::filesystem::perms::owner_all);
    // Backslashes, different letter case and the ".exe" suffix still lead to bin/postcard, which
    // exits with 7.
    const std::string windowsStyle = dir.path() + "\\Bin\\Postcard.exe";
    EXPECT_EQ(windows::spawnAndWait(text(windowsStyle), arguments({u"Postcard.exe"})), 7);
}

TEST(WindowsPrograms, RunCommandAppendsTheOutputAndReturnsTheStatus) {
    String output(u"before:");
    // The output is added after "before:", the octal bytes decode as UTF-8 é, and the status 4 is
    // returned. A shell killed by a signal gives -1.
    EXPECT_EQ(windows::runCommand(String(u"printf 'caf\\303\\251\\n'; echo two; exit 4"), &output), 4);
    EXPECT_EQ(output, String(u"before:caf\u00E9\ntwo\n"));
    EXPECT_EQ(windows::runCommand(String(u"true")), 0);
    EXPECT_EQ(windows::runCommand(String(u"kill -9 $$")), -1);
}

TEST(WindowsPrograms, CreateProcessAndWaitSplitsTheCommandLineTheWindowsWay) {
    TempDir dir;
    const std::string out = dir.file("args.txt");
    ASSERT_TRUE(writeFile(dir.file("show"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n"));
    std::filesystem::permissions(dir.file("show"), std::filesystem::perms::owner_all);
    const String commandLine = text("\"" + dir.file("show") + "\" \"a b\"  c\\\"d \"e\\\\\" f\\\\g");
    RecordedBoxes boxes;
    ASSERT_TRUE(windows::createProcessAndWait(commandLine));
    EXPECT_EQ(readFile(out), "a b\nc\"d\ne\\\nf\\\\g\n");
    EXPECT_TRUE(boxes.shown.empty());

    // A missing program fails and shows exactly one box, with caption Error, whose text starts
    // with "Unable to create process (".
    EXPECT_FALSE(windows::createProcessAndWait(text(dir.file("missing") + " x")));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].rfind(u"Error|Unable to create process (", 0), 0u);
}

TEST(WindowsPrograms, OpenWithShellHandsTheTargetToTheDesktopOpener) {
    std::vector<std::string> opened;
    // The replacement opener records each target and reports failure. The target arrives as UTF-8,
    // unchanged with its query characters.
    platform::setDesktopOpener([&](const std::string& target) {
        opened.push_back(target);
        return false;
    });
    windows::openWithShell(String(u"https://example.com/bye?x=1&y=\u00E9"));
    platform::setDesktopOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/bye?x=1&y=\u00E9"});
}

}  // namespace
