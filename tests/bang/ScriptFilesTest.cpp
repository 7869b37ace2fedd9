// The scripts of the data folder and of the fixtures, their token files as the
// build made them with bangc, and the compiler itself.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/Parser.h"
#include "bang/SameTree.h"
#include "bang/Serializer.h"
#include "file/Buffer.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using bang::Array;
using bang::Token;
using testing_support::CaptureStream;
using testing_support::TempDir;

// Collects the regular files ending in ".!" at any depth below folder. A folder that is missing or
// is not a directory gives an empty list, and iteration errors go into ec instead of throwing.
std::vector<std::string> scriptsUnder(const std::string& folder) {
    std::vector<std::string> result;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return result;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        const std::string path = entry.path().string();
        // The length test keeps compare in range, so a path too short to hold the suffix plus a
        // name is skipped.
        if (entry.is_regular_file() && path.size() > 2 && path.compare(path.size() - 2, 2, ".!") == 0)
            result.push_back(path);
    }
    // Sorted, so scripts run and failures are reported in the same order whatever order the file
    // system lists them in.
    std::sort(result.begin(), result.end());
    return result;
}

// Reads the script through file::Buffer and parses its text, using the path as the source name. A
// file that fails to open is recorded as a test failure naming the path, but the translation still
// runs.
Array translateFile(const std::string& path) {
    const String name = string::fromUtf8(path);
    file::Buffer buffer;
    EXPECT_TRUE(buffer.open(name)) << path;
    return bang::Parser::translate(buffer.toString(), name);
}

// For each script, three checks. It must parse without a parse error. The ".bin" beside it must
// hold the same tree as an executable array. bang::load must pick that binary and give the same
// tree.
TEST(ScriptFilesTest, EveryScriptCompilesAndItsBinaryEqualsItsSource) {
    std::vector<std::string> scripts = scriptsUnder(testing_support::sourcePath("data"));
    const std::vector<std::string> fixtures = scriptsUnder(testing_support::fixturePath(""));
    scripts.insert(scripts.end(), fixtures.begin(), fixtures.end());
    // At least four fixture scripts must be found, so a wrong fixture path cannot pass by looping
    // over nothing.
    ASSERT_GE(fixtures.size(), 4u);
    for (const std::string& script : scripts) {
        // Parse errors are printed to standard output, so capturing it lets the test fail on the
        // message even when translate still returns tokens.
        CaptureStream output(CaptureStream::Output);
        const Array source = translateFile(script);
        EXPECT_EQ(output.text().find("parse error"), std::string::npos) << script;
        // An empty file may fairly parse to nothing. Any other file must yield at least one token.
        if (fs::file_size(script) > 0) {
            EXPECT_GT(source.size(), 0u) << script;
        }

        const Token binary = bang::deserializeFile(string::fromUtf8(script + ".bin"));
        ASSERT_EQ(binary.type(), bang::TYPE_ARRAY) << script << ": built by the script_binaries target?";
        EXPECT_TRUE(binary.isExecutable()) << script;
        // sameTree compares the content. Token's own == compares arrays by shared body, which two
        // trees built apart do not share.
        EXPECT_TRUE(bang_test::sameTree(binary.array(), source)) << script;

        // load writes "loading binary: " to the error stream when it takes the binary. If the line
        // is missing, the binary was passed over, which the message calls stale.
        CaptureStream log(CaptureStream::Error);
        const Array loaded = bang::load(string::fromUtf8(script));
        EXPECT_NE(log.text().find("loading binary: "), std::string::npos) << script << " has a stale binary";
        EXPECT_TRUE(bang_test::sameTree(loaded, source)) << script;
    }
}

// Checks the settings fixture through the toString form of what it parsed: quoted symbols,
// fractional and negative numbers, and the escapes of a string written back as it was read.
TEST(ScriptFilesTest, FixtureContent) {
    const Array settings = translateFile(testing_support::fixturePath("bang/settings.!"));
    ASSERT_GT(settings.size(), 10u);
    EXPECT_EQ(settings.get(0).symbol(), Symbol(u"("));
    const std::string text = Token(settings).toString().toUtf8();
    EXPECT_NE(text.find("'top speed' 2.25"), std::string::npos) << text;
    EXPECT_NE(text.find("\"She said \\\"hi\\\"\\tthen left\\n\""), std::string::npos) << text;
    EXPECT_NE(text.find("'offset' '[' -0.5 0.25 3 0 ]"), std::string::npos) << text;

    // The UTF-16 fixture must keep its non-ASCII text whole, both in a string token and in a
    // symbol token.
    const Array wide = translateFile(testing_support::fixturePath("bang/utf16.!"));
    ASSERT_EQ(wide.size(), 6u);
    EXPECT_EQ(wide.get(2).string(), String(u"caf\u00e9 \u4e2d\u6587"));
    EXPECT_EQ(wide.get(3).symbol(), Symbol(u"na\u00efve"));
}

std::string compilerPath() { return testing_support::binaryPath("bin/bangc"); }

// Runs bangc on a fresh script. It must exit with 0, print nothing, and leave only the script and
// its ".bin" in the folder.
TEST(ScriptFilesTest, CompilerWritesTheTokenFileBesideTheScript) {
    TempDir dir;
    const std::string good = dir.file("good.!");
    ASSERT_TRUE(testing_support::writeFile(good, "( a: 1 b: [ 'x' \"y\" ] ) { 2 } % end\n"));
    std::string output;
    int status = -1;
    ASSERT_TRUE(platform::runCommand(compilerPath(), {"bangc", good}, output, status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output, "");
    const Token binary = bang::deserializeFile(string::fromUtf8(good + ".bin"));
    ASSERT_EQ(binary.type(), bang::TYPE_ARRAY);
    // The top level comes back as one executable array, printed in braces, and the trailing "%
    // end" leaves no token.
    EXPECT_EQ(binary.toString().toUtf8(), "{'(' 'a' 1 'b' '[' 'x' \"y\" ] ) {2}}");
    // Nothing else is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"good.!", "good.!.bin"}));
}

// Passes bangc a bad, a good and a missing file. It goes on past each failure and ends with status
// 1. Parse errors go to its output, and each failed file is named on the error stream in argument
// order. A ".bin" is written only for the file it compiled.
TEST(ScriptFilesTest, CompilerNamesTheFileItCouldNotCompile) {
    TempDir dir;
    const std::string good = dir.file("good.!");
    const std::string bad = dir.file("bad.!");
    const std::string missing = dir.file("missing.!");
    ASSERT_TRUE(testing_support::writeFile(good, "1"));
    ASSERT_TRUE(testing_support::writeFile(bad, "1 }"));
    std::string output;
    int status = -1;
    // The error stream is captured around the whole run, so the compiler's "could not compile"
    // lines end up in messages.
    CaptureStream errors(CaptureStream::Error);
    ASSERT_TRUE(platform::runCommand(compilerPath(), {"bangc", bad, good, missing}, output, status));
    const std::string messages = errors.text();
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("parse error: mismatched '}'"), std::string::npos) << output;
    EXPECT_EQ(messages, "could not compile " + bad + "\ncould not compile " + missing + "\n");
    EXPECT_FALSE(platform::fileExists(bad + ".bin"));
    EXPECT_TRUE(platform::fileExists(good + ".bin"));
}

}  // namespace
