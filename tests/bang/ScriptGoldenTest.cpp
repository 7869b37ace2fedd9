// Golden-text scripts: every "<name>.!" in tests/fixtures/scripts runs through the
// script runner, and what it prints must equal "<name>.expected" beside it
// exactly. Adding a case is dropping those two files into the folder.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bang/ScriptRunner.h"
#include "string/XString.h"
#include "support/TestSupport.h"

namespace {

// Lists the names, not the paths, of the ".!" files directly in the scripts fixture folder.
// Subfolders are not searched, and a folder error yields no names. The sort keeps the test
// instances in a stable order.
std::vector<std::string> goldenScripts() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::fixturePath("scripts"), error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ".!") == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes a test name from the script name. The ".!" is dropped and every character that is not a
// letter or digit becomes '_', so "a-b.!" gives "a_b".
std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param.substr(0, info.param.size() - 2);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class ScriptGoldenTest : public testing::TestWithParam<std::string> {};

TEST_P(ScriptGoldenTest, PrintsWhatIsExpected) {
    const std::string script = testing_support::fixturePath("scripts/" + GetParam());
    // The expected text sits beside the script, with ".expected" in place of ".!".
    const std::string expectedPath = script.substr(0, script.size() - 2) + ".expected";
    ASSERT_TRUE(std::filesystem::exists(expectedPath)) << "missing " << expectedPath;

    bang::ScriptRunResult result;
    std::string output;
    {
        testing_support::CaptureStream capture(testing_support::CaptureStream::Output);
        result = bang::runScriptFile(string::fromUtf8(script), bang::ScriptRunOptions());
        output = capture.text();
    }
    EXPECT_TRUE(result.loaded) << output;
    EXPECT_EQ(output, testing_support::readFile(expectedPath)) << "script " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptGoldenTest, testing::ValuesIn(goldenScripts()), testName);

// Fails if the folder holds no scripts; otherwise the parameterized suite would quietly run no
// tests at all.
TEST(ScriptGoldenFolderTest, HoldsScripts) { EXPECT_FALSE(goldenScripts().empty()); }

}  // namespace
