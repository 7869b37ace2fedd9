// What the golden scripts cannot show of the reading builtins: scripts and
// token files that the test writes itself, names taken from the current folder,
// and values a script cannot make.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptRunner.h"
#include "bang/Serializer.h"
#include "ScriptTesting.h"

namespace {

using bang::Array;
using bang::Dictionary;
using bang::Token;
using testing_support::CaptureStream;
using testing_support::TempDir;

// A temporary folder that is the current folder for the test's lifetime.
class InFolder {
public:
    InFolder() : m_saved(std::filesystem::current_path()) { std::filesystem::current_path(m_dir.path()); }
    ~InFolder() { std::filesystem::current_path(m_saved); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

    std::string file(const char* name) const { return m_dir.file(name); }
    void write(const char* name, const char* text) const { ASSERT_TRUE(testing_support::writeFile(file(name), text)); }
    // Writes the token file of a procedure holding the numbers.
    void writeBinary(const char* name, std::initializer_list<float> numbers) const {
        Array code;
        for (float n : numbers) code.append(Token(n));
        bang::Serializer serializer(string::fromUtf8(file(name)));
        ASSERT_TRUE(serializer.serialize(Token(code, true)));
    }

private:
    std::filesystem::path m_saved;
    TempDir m_dir;
};

// Runs the script text as the game runs a process, with error output on; what
// it printed. Standard error (loading warnings, the log) goes to `log`.
std::string run(const char16_t* text, std::string* log = nullptr) {
    bang::ScriptRunOptions options;
    options.errorOutput = true;
    CaptureStream error(CaptureStream::Error);
    std::string output;
    {
        CaptureStream capture(CaptureStream::Output);
        bang::runScript(String(text), String(u"test.!"), options);
        output = capture.text();
    }
    const std::string logged = error.text();
    if (log) *log = logged;
    return output;
}

std::string mainReport(const std::string& message) { return bang_test::report("framework", "main", message); }

TEST(BuiltinsReadTest, ReadRunsTheScriptNextInTheSameProcess) {
    InFolder folder;
    // The script's tokens run before the token after `read`, and its
    // definitions land in the caller's dictionaries.
    folder.write("lib.!", "2 libValue: 42 def\n");
    EXPECT_EQ(run(u"1 \"lib.!\" read 3 test.stack libValue test.show"), "1 2 3\n42\n");
}

TEST(BuiltinsReadTest, ReadTakesATokenFileWithoutItsSource) {
    InFolder folder;
    folder.writeBinary("only.!.bin", {7, 8});
    std::string log;
    EXPECT_EQ(run(u"\"only.!\" read test.stack", &log), "7 8\n");
    EXPECT_EQ(log.find("Failed to find binary file"), std::string::npos) << log;
}

TEST(BuiltinsReadTest, ReadReportsAScriptWithoutCode) {
    InFolder folder;
    folder.write("broken.!", "{ 1 2\n");
    folder.write("empty.!", "% nothing but a comment\n");
    const struct {
        const char16_t* script;
        const char* name;
    } cases[] = {{u"1 \"broken.!\" read test.stack", "broken.!"},
                 {u"1 \"empty.!\" read test.stack", "empty.!"},
                 {u"1 \"missing.!\" read test.stack", "missing.!"}};
    for (const auto& c : cases) {
        std::string log;
        const std::string output = run(c.script, &log);
        const std::string expected = mainReport(std::string("builtin_read: Unable to parse script: ") + c.name) + "1\n";
        ASSERT_GE(output.size(), expected.size()) << output;
        // A source that does not parse has the parser's messages first.
        EXPECT_EQ(output.substr(output.size() - expected.size()), expected) << c.name;
        // Without a token file, loading warns first.
        EXPECT_NE(log.find("Failed to find binary file: " + std::string(c.name) + ".bin"), std::string::npos)
            << log;
    }
}

TEST(BuiltinsReadTest, ExistenceTestsTakeNamesFromTheCurrentFolder) {
    InFolder folder;
    folder.write("source.!", "1");
    folder.write("compiled.!.bin", "");
    std::filesystem::create_directory(folder.file("sub"));
    // fileExists: the name itself; bangFileExists: the name or the name with ".bin".
    EXPECT_EQ(run(u"\"source.!\" fileExists test.show \"source.!\" bangFileExists test.show"), "'true'\n'true'\n");
    EXPECT_EQ(run(u"\"compiled.!\" fileExists test.show \"compiled.!\" bangFileExists test.show"),
              "'false'\n'true'\n");
    EXPECT_EQ(run(u"\"sub\" fileExists test.show \"sub\" bangFileExists test.show"), "'true'\n'true'\n");
    EXPECT_EQ(run(u"\"none.!\" fileExists test.show \"none.!\" bangFileExists test.show"), "'false'\n'false'\n");
}

TEST(BuiltinsReadTest, DeserializeReadsATokenFileOrGivesAnErrorToken) {
    InFolder folder;
    {
        Dictionary record;
        record.insert(Symbol(u"name"), Token(u"Kai"));
        Array values;
        values.append(Token(1.5f));
        values.append(Token(Symbol(u"k"), true));
        record.insert(Symbol(u"values"), Token(values));
        bang::Serializer serializer(string::fromUtf8(folder.file("record.bin")));
        ASSERT_TRUE(serializer.serialize(Token(record)));
    }
    folder.write("text.bin", "not a token file at all");
    EXPECT_EQ(run(u"\"record.bin\" deserialize test.show"), "(name: \"Kai\" values: [1.5 k])\n");
    EXPECT_EQ(run(u"\"text.bin\" deserialize test.show \"missing.bin\" deserialize test.show"),
              "<<ERROR>>\n<<ERROR>>\n");
}

class BuiltinsReadHandlerTest : public testing::Test {
protected:
    bang::ScriptManager m_manager{nullptr, Symbol(u"m")};
    bang::Interpreter m_interpreter{Symbol(u"p"), &m_manager};
    std::int32_t m_failed = 0;
};

TEST_F(BuiltinsReadHandlerTest, ModesAndToStringShareArraysAndCopyStrings) {
    // The array that literalMode pushes shares the original's body.
    Array procedure = bang_test::code(u"1 2");
    m_interpreter.push(Token(procedure, true));
    bang::builtin_literalMode(m_interpreter, m_failed);
    EXPECT_FALSE(m_interpreter.operandAt(0)->isExecutable());
    EXPECT_TRUE(m_interpreter.operandAt(0)->array() == procedure);

    // toString of a string pushes a string of its own.
    m_interpreter.push(Token(u"text"));
    bang::builtin_toString(m_interpreter, m_failed);
    m_interpreter.operandAt(0)->string().concat(u"!");
    EXPECT_EQ(m_interpreter.operandAt(0)->string(), String(u"text!"));

    // Builtins and error tokens, which scripts cannot write, print as markers.
    m_interpreter.push(Token(bang::builtin_dump));
    bang::builtin_toString(m_interpreter, m_failed);
    m_interpreter.push(Token());
    bang::builtin_toString(m_interpreter, m_failed);
    EXPECT_EQ(m_interpreter.operandAt(1)->string(), String(u"<<BUILTIN>>"));
    EXPECT_EQ(m_interpreter.operandAt(0)->string(), String(u"<<ERROR>>"));
    EXPECT_EQ(m_failed, 0);
}

TEST_F(BuiltinsReadHandlerTest, FailuresSetTheFlag) {
    const bang::BuiltinFunction handlers[] = {
        bang::builtin_fileExists, bang::builtin_bangFileExists, bang::builtin_read,
        bang::builtin_parse, bang::builtin_deserialize, bang::builtin_print,
        bang::builtin_println, bang::builtin_toString, bang::builtin_symbolToString,
        bang::builtin_stringToSymbol, bang::builtin_toNumber, bang::builtin_literalMode,
        bang::builtin_executableMode,
    };
    for (bang::BuiltinFunction handler : handlers) {
        std::int32_t failed = 0;
        handler(m_interpreter, failed);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(m_interpreter.stackSize(), 0u);
    }
    // dump and break never report.
    std::int32_t failed = 0;
    bang::builtin_dump(m_interpreter, failed);
    bang::builtin_break(m_interpreter, failed);
    EXPECT_EQ(failed, 0);
}

}  // namespace
