/*
 * Tests the postcard program's entry point: showing the usage, checking argument counts, stripping
 * quotes, reading flags, and a caller check that compares the command line's last word with a
 * value in the user registry. `run` calls postcardMain with a sender that records its ten values
 * into `sent`, and message boxes go to a sink that records "caption|text" into `boxes`. Each test
 * gets its own registry file through an environment variable set for the fixture's lifetime. The
 * derived fixture starts the built binary and reads its standard error, covering the same paths
 * end to end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PostcardTestSupport.h"
#include "bang/Token.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "postcard/PostcardEntry.h"
#include "windows/Registry.h"

namespace {

using postcard_test::LoopbackServer;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;

// The last argument must match this value exactly as stored.
constexpr const char* entryCheckValue = "Ab3xK9";

// What the sender received, one text per word, the flags as "0" or "1".
struct SentPostcard {
    // The number of times the sender ran. `words` keeps only the values from its last call.
    int calls = 0;
    std::vector<std::string> words;
};

class PostcardEntryTest : public ::testing::Test {
protected:
    // Every box is recorded and answered with OK. The previous sink is saved so that TearDown can
    // restore it.
    void SetUp() override {
        previousSink = platform::setMessageBoxSink(
            [this](std::u16string_view caption, std::u16string_view text, platform::MessageBoxButtons) {
                boxes.push_back(platform::toUtf8(std::u16string(caption)) + "|" + platform::toUtf8(std::u16string(text)));
                return platform::MESSAGE_BOX_OK;
            });
    }
    void TearDown() override { platform::setMessageBoxSink(previousSink); }

    void storeCheckValue(const char16_t* value) {
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_CURRENT_USER, postcardCheckKey, postcardCheckValue,
                                              bang::Token(String(value))));
    }

    // Runs the program's entry on the words (the program's own name first), with
    // a sender that records what it gets and answers `result`.
    int run(const std::vector<std::string>& arguments, bool result = true) {
        // The argument strings outlive the call, so the pointers stored in argv remain valid
        // throughout it.
        std::vector<const char*> argv{"postcard"};
        for (const std::string& argument : arguments) argv.push_back(argument.c_str());
        return postcardMain(static_cast<int>(argv.size()), argv.data(),
                            [&](const String& databasePath, const String& downloadLink, const String& from,
                                const String& to, const String& sender, const String& imagefile1,
                                const String& imagefile2, const String& language, bool enableDownload,
                                bool enableAlternateView) {
                                ++sent.calls;
                                // The ten values follow the sender's parameter order, so indexes 8
                                // and 9 are the two flags.
                                sent.words = {databasePath.toUtf8(), downloadLink.toUtf8(), from.toUtf8(),
                                              to.toUtf8(),           sender.toUtf8(),       imagefile1.toUtf8(),
                                              imagefile2.toUtf8(),   language.toUtf8(),     enableDownload ? "1" : "0",
                                              enableAlternateView ? "1" : "0"};
                                return result;
                            });
    }

    // Positions 8 and 9 are the flags and position 10 is the check value.
    static std::vector<std::string> elevenArguments(const std::string& enableDownload = "1",
                                                    const std::string& enableAlternateView = "1",
                                                    const std::string& check = entryCheckValue) {
        return {"/data/folder",  "http://example.org/get", "ann@example.org", "bob@example.net",
                "Ann",           "/pictures/front.jpg",     "/pictures/back.jpg", "de",
                enableDownload,  enableAlternateView,       check};
    }

    // `folder` is declared before `registry` because members are built in declaration order, and
    // the registry path is taken from `folder.path()`.
    TempDir folder;
    // Each test reads and writes a registry of its own.
    ScopedEnvironment registry{"MAROVA2_USER_REGISTRY", (folder.path() + "/user-registry.txt").c_str()};
    platform::MessageBoxSink previousSink;
    std::vector<std::string> boxes;
    SentPostcard sent;
};

TEST_F(PostcardEntryTest, HelpAndWrongArgumentCountsShowTheUsage) {
    storeCheckValue(u"Ab3xK9");
    const std::string usage = "Postcard Usage|" + platform::toUtf8(postcardUsage);
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    // Only a single "--help", with or without quotes, exits with 0. Any other case of the letters,
    // a single dash, or a wrong count of words exits with 1, and each case still shows the usage
    // once.
    std::vector<Case> cases{{{"--help"}, 0},   {{"\"--help\""}, 0}, {{"--HELP"}, 1}, {{"-help"}, 1},
                            {{}, 1},           {{"a", "b"}, 1}};
    std::vector<std::string> ten = elevenArguments();
    ten.pop_back();
    cases.push_back({ten, 1});
    std::vector<std::string> twelve = elevenArguments();
    twelve.push_back("extra");
    cases.push_back({twelve, 1});
    cases.push_back({{"--help", "--help"}, 1});

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        boxes.clear();
        EXPECT_EQ(run(c.arguments), c.exitCode);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], usage);
    }
    // The sender is never called while the usage is being shown.
    EXPECT_EQ(sent.calls, 0);
    EXPECT_NE(usage.find("USAGE: postcard databasePath downloadLink from(e.g. "), std::string::npos);
    EXPECT_NE(usage.find(") to sender(e.g. Bob) imagefile1 imagefile2 language enableDownload enableAlternateView\n"
                         "     Send a postcard.\n   OR: postcard --help\n     Display this basic help message.\n"),
              std::string::npos);
}

TEST_F(PostcardEntryTest, ElevenArgumentsReachTheSenderInOrderAndItsResultIsTheExitCode) {
    storeCheckValue(u"Ab3xK9");
    EXPECT_EQ(run(elevenArguments(), true), 0);
    ASSERT_EQ(sent.calls, 1);
    EXPECT_EQ(sent.words, (std::vector<std::string>{"/data/folder", "http://example.org/get", "ann@example.org",
                                                    "bob@example.net", "Ann", "/pictures/front.jpg",
                                                    "/pictures/back.jpg", "de", "1", "1"}));
    // The sender's false result becomes exit code 1, and no box is shown in either case.
    EXPECT_EQ(run(elevenArguments(), false), 1);
    EXPECT_EQ(sent.calls, 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PostcardEntryTest, QuotesAreStrippedAndOnlyZeroIsAFalseFlag) {
    storeCheckValue(u"Ab3xK9");
    struct Case {
        const char* word;
        const char* flag;
    };
    // Quotes are stripped only when a word both starts and ends with one. After that, only the
    // exact word "0" is false, so "00", "false" and "" all count as true.
    const Case cases[] = {{"0", "0"},       {"\"0\"", "0"}, {"1", "1"},     {"00", "1"},
                          {"false", "1"},   {"\"\"", "1"},  {"\"00\"", "1"}, {"\"0", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_EQ(run(elevenArguments(c.word, c.word)), 0);
        EXPECT_EQ(sent.words[8], c.flag);
        EXPECT_EQ(sent.words[9], c.flag);
    }

    // Quotes around any word go; two quotes alone stay, as does a lone quote.
    std::vector<std::string> quoted = elevenArguments();
    quoted[0] = "\"/data folder/\"";
    quoted[4] = "\"\"";
    quoted[7] = "\"";
    quoted[10] = "\"Ab3xK9\"";
    ASSERT_EQ(run(quoted), 0);
    EXPECT_EQ(sent.words[0], "/data folder/");
    // Two quotes alone, or one lone quote, are kept as they are.
    EXPECT_EQ(sent.words[4], "\"\"");
    EXPECT_EQ(sent.words[7], "\"");
}

TEST_F(PostcardEntryTest, AFailedCallerCheckEndsTheRunSilently) {
    const std::vector<std::string> arguments = elevenArguments();
    // No value stored at all.
    EXPECT_EQ(run(arguments), 1);

    // The comparison is exact: a different case, a missing character, a trailing space or an empty
    // value all fail.
    for (const char16_t* stored : {u"ab3xk9", u"AB3XK9", u"Ab3xK", u"Ab3xK9 ", u""}) {
        SCOPED_TRACE(platform::toUtf8(stored));
        storeCheckValue(stored);
        EXPECT_EQ(run(arguments), 1);
    }

    // A number and a value of another type are not the check value either.
    ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_CURRENT_USER, postcardCheckKey, postcardCheckValue,
                                          bang::Token(42.0f)));
    // A stored number fails even when the argument is its text.
    EXPECT_EQ(run(elevenArguments("1", "1", "42")), 1);
    platform::RegistryValue binary;
    binary.type = platform::REGISTRY_BINARY;
    binary.data = {'A', 0, 'b', 0, '3', 0, 'x', 0, 'K', 0, '9', 0, 0, 0};
    // The value is written directly through the platform registry as binary data, whose bytes
    // spell the check value in 16-bit characters, and it is still refused.
    ASSERT_TRUE(platform::registrySetValue(platform::RegistryStore::User, u"Software\\NUV\\Marova2", u"pck", binary));
    EXPECT_EQ(run(arguments), 1);

    // A failed check neither sends anything nor shows a box.
    EXPECT_EQ(sent.calls, 0);
    EXPECT_TRUE(boxes.empty());

    // The stored value is only read.
    storeCheckValue(u"Ab3xK9");
    EXPECT_EQ(run(arguments), 0);
    bang::Token after;
    ASSERT_TRUE(windows::RegistryKey::get(windows::HKEY_CURRENT_USER, postcardCheckKey, postcardCheckValue, after));
    // A successful run leaves the stored value unchanged.
    EXPECT_EQ(after.string().toUtf8(), "Ab3xK9");
}

// The program itself, as the game starts it.
class PostcardProgramTest : public PostcardEntryTest {
protected:
    int runProgram(const std::vector<std::string>& arguments, std::string& errorOutput) {
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        testing_support::CaptureStream capture;
        // Standard error is captured while the binary runs, so the usage can be found in its
        // output.
        const int code = platform::spawnAndWait(program, args);
        errorOutput = capture.text();
        return code;
    }

    // The built binary, located through the test support.
    const std::string program = testing_support::binaryPath("bin/postcard");
};

TEST_F(PostcardProgramTest, ShowsItsUsageOnStandardErrorAndChecksItsCaller) {
    std::string errorOutput;
    EXPECT_EQ(runProgram({"--help"}, errorOutput), 0);
    EXPECT_NE(errorOutput.find("Postcard Usage"), std::string::npos) << errorOutput;
    EXPECT_NE(errorOutput.find("USAGE: postcard databasePath downloadLink from(e.g. "), std::string::npos);
    EXPECT_EQ(runProgram({}, errorOutput), 1);
    EXPECT_NE(errorOutput.find("USAGE: postcard"), std::string::npos) << errorOutput;

    // A check value that differs in case: nothing shown, nothing sent.
    storeCheckValue(u"Ab3xK9");
    LoopbackServer listener(LoopbackServer::Behaviour::Answer, "HTTP/1.0 200 OK\r\n\r\n");
    ASSERT_TRUE(listener.ok());
    // Storage is pointed at the loopback listener, so any attempt to send would show up as a
    // connection.
    postcard_test::ScopedStorageSettings storage(listener.host());
    EXPECT_EQ(runProgram(elevenArguments("1", "1", "ab3xk9"), errorOutput), 1);
    EXPECT_EQ(errorOutput.find("USAGE"), std::string::npos) << errorOutput;
    // With the wrong-case check value, the program exits with 1, prints no usage and never
    // connects.
    EXPECT_EQ(listener.connections(), 0);
}

}  // namespace
