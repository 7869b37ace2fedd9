/*
 * Tests that bang::load chooses between a script's source and its ".bin" sibling by last-write
 * time, and what it logs and returns when either file is missing, damaged or unparsable. Each test
 * builds a Script in its own temporary directory, writes only the files the case needs with chosen
 * modification times, then loads while capturing standard error. The loaded code is rendered back
 * to source text so it compares as a string, and the captured log is searched for the expected
 * lines and for the absence of a warning. The last test runs loadReportingFailures, which logs a
 * missing file instead of printing the warning box.
 */
#include <string>

#include <gtest/gtest.h>

#include "bang/Serializer.h"
#include "platform/FileSystem.h"
#include "support/TestSupport.h"

namespace {

using bang::Array;
using bang::Token;
using testing_support::CaptureStream;
using testing_support::TempDir;

// A script "x.!" that leaves 1 2, and a binary "x.!.bin" holding {7}; either may
// be left out, and each gets its own last-write time.
struct Script {
    // Declared before source and binary because members are initialised in declaration order and
    // both paths are built from dir.
    TempDir dir;
    std::string source = dir.file("x.!");
    std::string binary = dir.file("x.!.bin");

    // The time is set after writing, since the write itself would stamp the file with the current
    // time and spoil the comparison.
    void writeSource(std::int64_t seconds, std::int64_t nanoseconds = 0) {
        // The text after % is dropped when parsed, so this source loads as [1 2].
        ASSERT_TRUE(testing_support::writeFile(source, "1 2 % the source\n"));
        ASSERT_TRUE(platform::setModifiedTime(source, seconds, nanoseconds));
    }
    void writeBinary(std::int64_t seconds, std::int64_t nanoseconds = 0) {
        // The binary is one serialized array token holding 7, which loads as [7] and so is told
        // apart from the source's [1 2].
        Array code;
        code.append(Token(7.0f));
        bang::Serializer serializer(string::fromUtf8(binary));
        ASSERT_TRUE(serializer.serialize(Token(code, true)));
        ASSERT_TRUE(platform::setModifiedTime(binary, seconds, nanoseconds));
    }
    // The loaded code in source form, and what went to standard error.
    std::string load(std::string& log) const {
        // Capture is opened before load runs and read before it closes, so the log holds exactly
        // what load wrote to standard error.
        CaptureStream capture(CaptureStream::Error);
        const Array code = bang::load(string::fromUtf8(source));
        log = capture.text();
        return Token(code).toString().toUtf8();
    }
};

const char* const WARNING_TEXT = "Failed to find binary file: ";

TEST(LoadTest, ChoosesByFileTimes) {
    const struct {
        const char* name;
        std::int64_t sourceTime;
        std::int64_t sourceNanoseconds;
        std::int64_t binaryTime;
        bool binaryChosen;
    } cases[] = {
        {"source older", 1000000000, 0, 1000000100, true},
        {"same second, source later within it", 1000000100, 900000000, 1000000100, true},
        {"source newer", 1000000200, 0, 1000000100, false},
    };
    for (const auto& c : cases) {
        Script script;
        script.writeSource(c.sourceTime, c.sourceNanoseconds);
        script.writeBinary(c.binaryTime);
        std::string log;
        const std::string code = script.load(log);
        if (c.binaryChosen) {
            EXPECT_EQ(code, "[7]") << c.name;
            EXPECT_NE(log.find("loading binary: " + script.binary + "\n"), std::string::npos) << c.name << log;
        } else {
            EXPECT_EQ(code, "[1 2]") << c.name;
            EXPECT_NE(log.find("loading source: " + script.source + "\n"), std::string::npos) << c.name << log;
        }
        // Whichever file is chosen, a present binary means no missing-binary warning.
        EXPECT_EQ(log.find("WARNING"), std::string::npos) << c.name;
    }
}

TEST(LoadTest, OnlyTheBinary) {
    Script script;
    script.writeBinary(1000000000);
    std::string log;
    EXPECT_EQ(script.load(log), "[7]");
    EXPECT_EQ(log.find("WARNING"), std::string::npos);
}

// The warning box must come before the "loading source" line, so positions in the log are
// compared, not just presence.
TEST(LoadTest, OnlyTheSourceWarnsThenLoadsIt) {
    Script script;
    script.writeSource(1000000000);
    std::string log;
    EXPECT_EQ(script.load(log), "[1 2]");
    const std::string box = std::string("WARNING\n") + WARNING_TEXT + script.binary +
                            "\nRun 'bc.pl --localize' to compile all bang script files\n";
    const std::size_t warned = log.find(box);
    const std::size_t loaded = log.find("loading source: " + script.source);
    ASSERT_NE(warned, std::string::npos) << log;
    ASSERT_NE(loaded, std::string::npos) << log;
    EXPECT_LT(warned, loaded);
}

// With neither file, the warning is still printed and a source load is still attempted, which
// yields the empty array.
TEST(LoadTest, NeitherFileWarnsAndGivesAnEmptyArray) {
    Script script;
    std::string log;
    EXPECT_EQ(script.load(log), "[]");
    EXPECT_NE(log.find(std::string("WARNING\n") + WARNING_TEXT + script.binary), std::string::npos) << log;
    EXPECT_NE(log.find("loading source: " + script.source), std::string::npos) << log;
}

TEST(LoadTest, BadBinariesGiveAnEmptyArray) {
    {
        // Damaged: the reader reports it; no fall-back to the source.
        Script script;
        // The source is older than the damaged binary, so the binary is chosen; its failure gives
        // an empty array instead of falling back to the source's [1 2].
        script.writeSource(1000000000);
        ASSERT_TRUE(testing_support::writeFile(script.binary, std::string("!\x01\x02\x00\x05", 5)));
        ASSERT_TRUE(platform::setModifiedTime(script.binary, 1000000100));
        std::string log;
        EXPECT_EQ(script.load(log), "[]");
        EXPECT_NE(log.find("Damaged token file " + script.binary), std::string::npos) << log;
    }
    {
        // A whole file whose token is no array.
        Script script;
        bang::Serializer serializer(string::fromUtf8(script.binary));
        ASSERT_TRUE(serializer.serialize(Token(5.0f)));
        std::string log;
        EXPECT_EQ(script.load(log), "[]");
        EXPECT_NE(log.find("Invalid script file: " + script.binary), std::string::npos) << log;
    }
}

TEST(LoadTest, SourceThatDoesNotParseGivesAnEmptyArray) {
    Script script;
    ASSERT_TRUE(testing_support::writeFile(script.source, "1 }"));
    // Parse errors go to standard output, so a second capture watches that stream while load
    // captures standard error.
    CaptureStream output(CaptureStream::Output);
    std::string log;
    EXPECT_EQ(script.load(log), "[]");
    EXPECT_NE(output.text().find("parse error: translation failed"), std::string::npos);
}

// loadReportingFailures logs a missing pair of files by name but never prints the WARNING box,
// even when only the source exists.
TEST(LoadTest, TheReportingFormWarnsNobodyAndLogsWhatItMisses) {
    const auto loadReporting = [](const Script& script, std::string& log) {
        CaptureStream capture(CaptureStream::Error);
        const Array code = bang::loadReportingFailures(string::fromUtf8(script.source));
        log = capture.text();
        return Token(code).toString().toUtf8();
    };
    {
        Script script;
        std::string log;
        EXPECT_EQ(loadReporting(script, log), "[]");
        EXPECT_NE(log.find("Failed to find source or binary for file: " + script.source), std::string::npos) << log;
        EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    }
    {
        Script script;
        script.writeSource(1000000000);
        std::string log;
        EXPECT_EQ(loadReporting(script, log), "[1 2]");
        EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    }
    {
        Script script;
        script.writeBinary(1000000000);
        std::string log;
        EXPECT_EQ(loadReporting(script, log), "[7]");
    }
}

}  // namespace
