// The file and system builtins on folders the test makes (their contents would
// differ from machine to machine in a golden script), relative paths, and
// databases other than the runner's.

#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "bang/Builtins.h"
#include "bang/Database.h"
#include "bang/DatabaseRegistry.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/Interpreter.h"
#include "bang/ScriptManager.h"
#include "platform/Text.h"
#include "ScriptTesting.h"

namespace {

using bang::Interpreter;
using bang::Token;
using testing_support::TempDir;

class BuiltinsFileTest : public testing::Test {
protected:
    // Runs the handler on the given operands (bottom first) and returns the
    // stack it leaves, as display text; the stack is emptied afterwards.
    std::string call(bang::BuiltinFunction handler, std::initializer_list<Token> operands) {
        for (const Token& operand : operands) m_interpreter.push(operand);
        handler(m_interpreter, m_failed);
        const std::string text = bang_test::stackText(m_interpreter);
        while (m_interpreter.stackSize() > 0) {
            Token dropped;
            m_interpreter.pop(dropped);
        }
        return text;
    }
    std::string listFiles(const std::string& path, const char16_t* filter) {
        return call(bang::builtin_listFiles, {Token(string::fromUtf8(path)), Token(filter)});
    }

    bang::ScriptManager m_manager{nullptr, Symbol(u"m")};
    Interpreter m_interpreter{Symbol(u"p"), &m_manager};
    std::int32_t m_failed = 0;
};

// A folder with files of mixed case and a subfolder whose name looks like a file.
struct Folder {
    TempDir dir;
    Folder() {
        for (const char* name : {"b.txt", "B.txt", "a.txt", "c.png", "noext", "notes.txt.bak"})
            EXPECT_TRUE(testing_support::writeFile(dir.file(name), "x"));
        std::filesystem::create_directory(dir.file("d.txt"));
        std::filesystem::create_directory(dir.file("sub"));
    }
};

TEST_F(BuiltinsFileTest, ListFilesMatchesEachPatternAndSortsByCharacterCode) {
    Folder folder;
    const struct {
        const char16_t* filter;
        const char* expected;
    } cases[] = {
        // Names alone, executable, upper case first; the folder d.txt is left out.
        {u"*.txt", "[B.txt a.txt b.txt]"},
        {u"*.txt,*.png", "[B.txt a.txt b.txt c.png]"},
        // Patterns ignore case, and a name that two patterns match is listed twice.
        {u"*.txt,*.TXT", "[B.txt B.txt a.txt a.txt b.txt b.txt]"},
        // A blank after a comma stays in the next pattern; empty pieces are dropped.
        {u"*.png, *.txt", "[c.png]"},
        {u",*.png,,", "[c.png]"},
        // "*.*" also matches names without a dot.
        {u"*.*", "[B.txt a.txt b.txt c.png noext notes.txt.bak]"},
        {u"?.txt", "[B.txt a.txt b.txt]"},
        {u"", "[]"},
        {u"*.jpg", "[]"},
    };
    for (const auto& c : cases) {
        // A separator at the end of the path, either kind, changes nothing.
        for (const char* end : {"", "/", "\\"})
            EXPECT_EQ(listFiles(folder.dir.path() + end, c.filter), c.expected)
                << platform::toUtf8(c.filter) << " path end '" << end << "'";
    }
    EXPECT_EQ(m_failed, 0);

    m_interpreter.push(Token(string::fromUtf8(folder.dir.path())));
    m_interpreter.push(Token(u"*.png"));
    bang::builtin_listFiles(m_interpreter, m_failed);
    const Token& list = *m_interpreter.operandAt(0);
    ASSERT_EQ(list.type(), bang::TYPE_ARRAY);
    EXPECT_FALSE(list.isExecutable());
    ASSERT_EQ(list.array().size(), 1u);
    EXPECT_EQ(list.array().get(0).type(), bang::TYPE_SYMBOL);
    EXPECT_TRUE(list.array().get(0).isExecutable());
}

TEST_F(BuiltinsFileTest, ListSubdirectoriesGivesFoldersWithTheDotEntries) {
    Folder folder;
    EXPECT_EQ(call(bang::builtin_listSubdirectories, {Token(string::fromUtf8(folder.dir.path()))}),
              "[. .. d.txt sub]");
    EXPECT_EQ(call(bang::builtin_listSubdirectories, {Token(string::fromUtf8(folder.dir.file("sub")))}),
              "[. ..]");
    EXPECT_EQ(m_failed, 0);
}

TEST_F(BuiltinsFileTest, RelativePathsStartAtTheCurrentFolder) {
    Folder folder;
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder.dir.path());
    const std::string here = std::filesystem::current_path().string();

    EXPECT_EQ(listFiles("", u"*.png"), "[c.png]");
    EXPECT_EQ(call(bang::builtin_listSubdirectories, {Token(u"")}), "[. .. d.txt sub]");
    EXPECT_EQ(call(bang::builtin_absolutePath, {Token(u"x/../y\\z")}), "\"" + here + "/y/z\"");
    EXPECT_EQ(call(bang::builtin_absolutePath, {Token(u"")}), "\"" + here + "\"");
    for (const char16_t* path : {u"sub", u"", u"/", u"../..", u"C:\\data"})
        EXPECT_EQ(call(bang::builtin_driveFromPath, {Token(path)}), "\"/\"") << platform::toUtf8(path);
    // The drive of a path is a root that listDrives lists.
    EXPECT_EQ(call(bang::builtin_listDrives, {}), "[/]");

    std::filesystem::current_path(saved);
    EXPECT_EQ(m_failed, 0);
}

TEST_F(BuiltinsFileTest, DatabasePathFollowsTheRegisteredDatabases) {
    bang::FrameworkStartUp startUp(false);
    // The framework's set-up points the default database at the data folder.
    startUp.database().setPath(String(u"/games/data"));
    m_interpreter.push(Token());   // below the operands, untouched
    bang::builtin_defaultDatabase(m_interpreter, m_failed);
    EXPECT_EQ(bang_test::stackText(m_interpreter), "<<ERROR>> 'framework'");
    bang::builtin_databasePath(m_interpreter, m_failed);
    EXPECT_EQ(bang_test::stackText(m_interpreter), "<<ERROR>> \"/games/data\"");
    // The path pushed is a string of its own.
    m_interpreter.operandAt(0)->string().concat(u"!");
    EXPECT_EQ(startUp.database().path(), String(u"/games/data"));
    EXPECT_EQ(m_failed, 0);
    call(bang::builtin_break, {});   // empties the stack

    auto* other = new Database(Symbol(u"other"), String(u"/other"));
    DatabaseRegistry::instance().add(other);
    EXPECT_EQ(call(bang::builtin_databasePath, {Token(Symbol(u"other"))}), "\"/other\"");
    DatabaseRegistry::instance().remove(other);
    delete other;

    {
        bang_test::ErrorOutput errors;
        EXPECT_EQ(call(bang::builtin_databasePath, {Token(1.0f), Token(Symbol(u"other"))}), "1");
        EXPECT_EQ(errors.text(), bang_test::report("m", "p", "builtin_databasePath: no database named 'other'"));
    }
    EXPECT_EQ(m_failed, 1);
}

TEST_F(BuiltinsFileTest, BuildDateTextsHaveTheCompilerForm) {
    bang::builtin_compileDate(m_interpreter, m_failed);
    bang::builtin_compileDateAndTime(m_interpreter, m_failed);
    ASSERT_EQ(m_interpreter.stackSize(), 2u);
    const std::string date = m_interpreter.operandAt(1)->string().toUtf8();
    const std::string dateAndTime = m_interpreter.operandAt(0)->string().toUtf8();
    EXPECT_TRUE(std::regex_match(date, std::regex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\\d \\d{4}")))
        << date;
    EXPECT_EQ(date.size(), 11u);
    EXPECT_EQ(dateAndTime.size(), 20u);
    EXPECT_EQ(dateAndTime.substr(0, 12), date + " ");
    EXPECT_TRUE(std::regex_match(dateAndTime.substr(12), std::regex("\\d\\d:\\d\\d:\\d\\d"))) << dateAndTime;
}

TEST_F(BuiltinsFileTest, SystemAnswersAreLiteralSymbols) {
    EXPECT_EQ(call(bang::builtin_operatingSystem, {}), "'Windows'");
    EXPECT_EQ(call(bang::builtin_isShippingBuild, {}), "'true'");
    EXPECT_EQ(m_failed, 0);
}

}  // namespace
