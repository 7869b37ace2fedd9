// Token files in the postcard program's build: the plain reader and writer end
// the process on a file they cannot use, the reporting forms log one line and
// go on (the postcard's host cache is read and written through them).

#include <gtest/gtest.h>

#include <string>

#include "bang/Serializer.h"
#include "bang/Token.h"
#include "support/TestSupport.h"

namespace {

using testing_support::TempDir;

// Files a cache may turn out to be.
struct UnusableFile {
    const char* name;
    const char* bytes;   // null: no file at all
    // The size is given separately because the bytes can hold zeros.
    unsigned size;
};
// Each entry is a file the token reader cannot use.
const UnusableFile unusableFiles[] = {
    {"missing", nullptr, 0},
    {"empty", "", 0},
    {"no magic cookie", "PK\x03\x04", 4},
    {"another version", "!\x02\x00\x00\x00\x00\x00\x00", 8},
    {"cut in its header", "!\x01", 2},
};

// Writes the bytes to hosts.!.bin unless there are none. The path is returned either way, so the
// missing case reads a file that does not exist.
std::string place(const TempDir& folder, const UnusableFile& file) {
    const std::string path = folder.file("hosts.!.bin");
    if (file.bytes) {
        EXPECT_TRUE(testing_support::writeFile(path, std::string(file.bytes, file.size)));
    }
    return path;
}

TEST(TokenFileReporting, UnusableFilesAreLoggedAndReadAsNothing) {
    for (const UnusableFile& file : unusableFiles) {
        SCOPED_TRACE(file.name);
        TempDir folder;
        const String path = string::fromUtf8(place(folder, file));

        bang::Serializer reader(path);
        // reportFailuresOnly makes the reader log and go on, so an unusable file gives a
        // TYPE_ERROR token.
        reader.reportFailuresOnly();
        EXPECT_EQ(reader.deserialize().type(), bang::TYPE_ERROR);
        // loadReportingFailures is given the name without .bin and still reaches the binary beside
        // it. Every unusable case reads as an empty array.
        EXPECT_EQ(bang::loadReportingFailures(string::fromUtf8(folder.file("hosts.!"))).size(), 0u);
    }
}

TEST(TokenFileReporting, TextsThatGiveNothingAreReadAsNothing) {
    TempDir folder;
    const String name = string::fromUtf8(folder.file("hosts.!"));
    // Empty text, a text holding only a comment and an unclosed list all read as an empty array.
    for (const char* text : {"", "% only a comment\n", "{ \"unclosed\""}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(testing_support::writeFile(folder.file("hosts.!"), text));
        EXPECT_EQ(bang::loadReportingFailures(name).size(), 0u);
    }
    // One list of two texts reads as one element whose second entry is /p.
    ASSERT_TRUE(testing_support::writeFile(folder.file("hosts.!"), "{ \"h\" \"/p\" }"));
    const bang::Array read = bang::loadReportingFailures(name);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.get(0).array().get(1).string().toUtf8(), "/p");
}

TEST(TokenFileReporting, AWriteThatCannotOpenItsFileFailsAndLeavesNothing) {
    TempDir folder;
    const std::string path = folder.file("no such folder/hosts.!.bin");
    bang::Serializer writer(string::fromUtf8(path));
    writer.reportFailuresOnly();
    bang::Array hosts;
    hosts.append(bang::Token(u"h"));
    // The folder does not exist, so the reporting writer returns false.
    EXPECT_FALSE(writer.serialize(bang::Token(hosts)));

    // Written where it can be, it reads back.
    bang::Serializer good(string::fromUtf8(folder.file("hosts.!.bin")));
    good.reportFailuresOnly();
    ASSERT_TRUE(good.serialize(bang::Token(hosts)));
    // Loaded by the name without .bin, the written binary reads back as one h.
    const bang::Array read = bang::loadReportingFailures(string::fromUtf8(folder.file("hosts.!")));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.get(0).string().toUtf8(), "h");
}

TEST(TokenFileReportingDeathTest, ThePlainFormsStillEndTheProcess) {
    TempDir folder;
    // Without reportFailuresOnly, a missing file, a file without the magic cookie, an unfound
    // source and an unopenable write each exit with 255.
    EXPECT_EXIT(bang::deserializeFile(string::fromUtf8(place(folder, unusableFiles[0]))),
                ::testing::ExitedWithCode(255), "Serializer failed to open file for read");
    EXPECT_EXIT(bang::deserializeFile(string::fromUtf8(place(folder, unusableFiles[2]))),
                ::testing::ExitedWithCode(255), "Magic cookie not found");
    EXPECT_EXIT(bang::load(string::fromUtf8(folder.file("nothing.!"))), ::testing::ExitedWithCode(255),
                "Failed to find source or binary for file");
    EXPECT_EXIT(
        {
            bang::Serializer writer(string::fromUtf8(folder.file("no such folder/x.bin")));
            writer.serialize(bang::Token(1.0f));
        },
        ::testing::ExitedWithCode(255), "m_fp");
}

}  // namespace
