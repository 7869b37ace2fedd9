// The program file for a program path written for Windows: the file itself,
// the file without ".exe", and else the program of that name beside the
// running program.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FileSystem.h"
#include "platform/ProgramFile.h"
#include "support/TestSupport.h"

namespace program_file_test {

namespace fs = std::filesystem;

TEST(ProgramFile, TheDataFolderFirstThenBesideTheRunningProgram) {
    testing_support::TempDir data;
    ASSERT_TRUE(testing_support::writeFile(data.file("postcard"), "#!/bin/sh\n"));
    // Backslashes, the suffix and the letter case as a Windows path gives them.
    EXPECT_EQ(platform::programFile(data.path() + "\\Postcard.exe"), data.file("postcard"));

    // This test program's own name, absent from the data folder.
    const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(platform::programFile(data.path() + "\\" + self + ".exe"), platform::executableDirectory() + "/" + self);

    // Nowhere: the path as given, which then fails to start.
    EXPECT_EQ(platform::programFile(data.path() + "\\NoSuchProgram.exe"), data.file("NoSuchProgram.exe"));
    // A bare name is for the search along PATH.
    EXPECT_EQ(platform::programFile("sh"), "sh");
}

}  // namespace program_file_test
