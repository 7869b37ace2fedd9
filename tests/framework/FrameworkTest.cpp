/*
 * Checks the Framework application object and the process-wide services its construction creates.
 * These are the instance, the assert handler, the default database named "framework", the script
 * manager and the timer. It also covers frame recording and the frame-rate histogram, the database
 * path from the registry or the program folder, settings strings made by a script procedure,
 * reading settings, and the running time. The streams tests run setUp in death-test children,
 * which write stdout.txt and stderr.txt into a documents folder. DocumentsFolder passes that
 * folder to the child through an environment variable, so the parent can read what the child left.
 * Failures that end the program exit with status 255.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bang/Database.h"
#include "bang/DatabaseRegistry.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "error/XAssert.h"
#include "FrameworkTesting.h"
#include "misc/Timer.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "support/TestSupport.h"
#include "windows/Registry.h"

namespace {

using framework_testing::FrameworkFixture;
using framework_testing::TestApplication;

class FrameworkTest : public FrameworkFixture {};

// These are the defaults of a new application built by the fixture.
TEST_F(FrameworkTest, ConstructionMakesTheProcessWideServices) {
    EXPECT_TRUE(Framework::exists());
    // instance() gives back the pointer the fixture passed to setInstance.
    EXPECT_EQ(Framework::instance(), app);
    EXPECT_TRUE(dynamic_cast<error::KorveldAssertHandler*>(error::assertHandler()) != nullptr);

    Database* database = Database::defaultDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->name(), Symbol(u"framework"));
    EXPECT_EQ(std::u16string(database->path().text()), u".");
    EXPECT_NE(database->asKorveldDatabase(), nullptr);
    // The script manager takes the database's name, "framework".
    EXPECT_EQ(app->scriptManager().name(), Symbol(u"framework"));
    // The core builtins are in the manager's system dictionary.
    EXPECT_NE(app->scriptManager().system().lookup(Symbol(u"dup")), nullptr);

    EXPECT_FALSE(app->isQuitRequested());
    EXPECT_FALSE(app->frameStatisticsOn());
    EXPECT_TRUE(app->isFramerateCapped());
    // The default frame step is 0.033 seconds, and the frame rate starts capped.
    EXPECT_FLOAT_EQ(app->frameStep(), 0.033f);
    EXPECT_FLOAT_EQ(app->time(), 0.0f);
    EXPECT_EQ(app->frameCount(), 0u);
    EXPECT_EQ(std::u16string(app->companyName().text()), u"NUV");
    EXPECT_EQ(std::u16string(app->windowClassName().text()), u"FrameworkTest");
    EXPECT_EQ(app->minimumWindowSize().w, 100u);
    EXPECT_STREQ(app->stdoutFileName(), "stdout.txt");
    EXPECT_STREQ(app->stderrFileName(), "stderr.txt");

    // The timer counts from the framework's construction.
    clock->advance(250);
    // The fixture's clock starts at 1000, but the timer counts from construction, so only the 250
    // advanced here shows.
    EXPECT_EQ(misc::Timer::instance()->elapsed(), 250);
}

// destroyInstance deletes the application, so app is set to null at once to keep the pointer from
// dangling. The database's entry in the registry goes with it.
TEST_F(FrameworkTest, DestroyingTheInstanceReleasesTheDatabaseAndClearsIt) {
    Framework::destroyInstance();
    app = nullptr;
    EXPECT_FALSE(Framework::exists());
    EXPECT_EQ(DatabaseRegistry::instance().find(Symbol(u"framework")), nullptr);

    // A second application starts the services again.
    app = new TestApplication();
    // Installing a new application makes a default database again.
    Framework::setInstance(app);
    EXPECT_NE(Database::defaultDatabase(), nullptr);
}

// recordFrame takes milliseconds. The total is 16 + 16 + 33 = 65. framesTaking counts frames of
// exactly that length, so 17 finds none.
TEST_F(FrameworkTest, RecordedFramesMakeTheStatistics) {
    app->recordFrame(16);
    app->recordFrame(16);
    app->recordFrame(33);
    EXPECT_EQ(app->frameCount(), 3u);
    EXPECT_EQ(app->totalFrameMilliseconds(), 65u);
    EXPECT_EQ(app->framesTaking(16), 2u);
    EXPECT_EQ(app->framesTaking(33), 1u);
    EXPECT_EQ(app->framesTaking(17), 0u);
}

// With no frames the rate is 0.00, and the histogram has only the header and closing rules. Three
// frames of 65 ms in all make 0.065 s, printed as 0.07, and 3 / 0.065 = 46.15 frames per second.
// The largest bucket gets 40 stars and the others get a share of that: 1 of 2 frames gives 20.
// Buckets are listed in rising order of ticks, each padded to five characters before ") ".
TEST_F(FrameworkTest, FrameRateReportText) {
    const std::string rule(84, '-');
    const std::string head = rule + "\nFrame rate histogram (number of ticks, number of frames, percentage of total frames)\n";

    EXPECT_EQ(app->frameRateReport(),
              "FrameRate: 0.00 frames per second (0 frames in 0.00 seconds)\n" + head + rule + "\n");

    app->recordFrame(33);
    app->recordFrame(16);
    app->recordFrame(16);
    EXPECT_EQ(app->frameRateReport(), "FrameRate: 46.15 frames per second (3 frames in 0.07 seconds)\n" + head +
                                          "16  ) " + std::string(40, '*') + " (2 frames, 66.67%)\n" +
                                          "33  ) " + std::string(20, '*') + " (1 frames, 33.33%)\n" + rule + "\n");

    // Bars are rounded to the nearest star, halves down: 40 / 16 = 2.5 gives 2.
    Framework::destroyInstance();
    // A new application is used so the frame counts start at zero.
    app = new TestApplication();
    Framework::setInstance(app);
    // Sixteen frames of 30 ms and one of 12345 ms total 12825 ms, printed as 12.83 s. 17 / 12.825
    // gives 1.33 frames per second. The shares are 16/17 = 94.12% and 1/17 = 5.88%.
    for (int i = 0; i < 16; ++i) app->recordFrame(30);
    app->recordFrame(12345);
    const std::string report = app->frameRateReport();
    EXPECT_NE(report.find("\n30  ) " + std::string(40, '*') + " (16 frames, 94.12%)\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\n12345) ** (1 frames, 5.88%)\n"), std::string::npos) << report;
    // Sixty-four characters cover the first line and the first dash of the rule that follows it.
    EXPECT_EQ(report.substr(0, 64), "FrameRate: 1.33 frames per second (17 frames in 12.83 seconds)\n-");

    testing_support::CaptureStream capture;
    // printFrameHistogram writes the same text as frameRateReport to standard output.
    app->printFrameHistogram();
    EXPECT_EQ(capture.text(), report);
}

// This application reads its database path from the "database" value under the machine key named
// after the company and the application. A trailing backslash or slash is dropped, and a path
// without one is unchanged. With no value, or a value that is not a string, the path is empty.
TEST_F(FrameworkTest, DatabasePathComesFromTheRegistryWithoutATrailingBackslash) {
    struct RegistryApplication : TestApplication {
        bool readsDatabasePathFromRegistry() override { return true; }
    };
    Framework::destroyInstance();
    auto* registryApp = new RegistryApplication();
    app = registryApp;
    Framework::setInstance(app);

    const String key(u"Software\\NUV\\FrameworkTest");
    // No value has been stored yet, so the path is empty.
    EXPECT_EQ(app->databasePath().numChars(), 0u);   // no value: empty

    struct Case {
        const char16_t* stored;
        const char16_t* path;
    };
    const Case cases[] = {{u"C:\\Games\\Marova2\\", u"C:\\Games\\Marova2"},
                          {u"/opt/marova2/data", u"/opt/marova2/data"},
                          {u"/opt/marova2/data/", u"/opt/marova2/data"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_LOCAL_MACHINE, key, String(u"database"),
                                              bang::Token(c.stored)));
        EXPECT_EQ(std::u16string(app->databasePath().text()), c.path);
    }
    // A number instead of a string also gives an empty path. The report it makes is captured so it
    // stays out of the test output.
    ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_LOCAL_MACHINE, key, String(u"database"), bang::Token(3.0f)));
    testing_support::CaptureStream quiet;
    EXPECT_EQ(app->databasePath().numChars(), 0u);
}

TEST_F(FrameworkTest, DatabasePathWithoutTheRegistryIsTheProgramsFolder) {
    // When the registry is not read, the path is the folder of the running program.
    EXPECT_EQ(app->databasePath().toUtf8(), platform::executableDirectory());
}

// The procedure text "made" just pushes the global dictionary. defineStrings runs that procedure
// and takes the dictionary it leaves as the settings.
TEST_F(FrameworkTest, DefineStringsReplacesTheSettings) {
    bang::Dictionary made;
    made.insert(Symbol(u"title"), bang::Token(u"Island"));
    made.insert(Symbol(u"count"), bang::Token(2.0f));
    app->scriptManager().globals().insert(Symbol(u"made"), bang::Token(made));
    ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(u"made"), Symbol(u"defineStrings")));
    app->defineStrings();

    EXPECT_EQ(std::u16string(app->settingString(Symbol(u"title")).text()), u"Island");
    {
        // A key that gives no string is a miss, reported once per key with
        // whoever asked.
        testing_support::CaptureStream log;
        // A key whose value is not a string counts as a miss, just like a missing key. Both give
        // an empty string.
        EXPECT_EQ(app->settingString(Symbol(u"count"), u"the score").numChars(), 0u);   // not a string
        EXPECT_EQ(app->settingString(Symbol(u"missing"), u"the porthole").numChars(), 0u);
        // The second ask for the same missing key writes nothing more, so only two lines appear in
        // all.
        EXPECT_EQ(app->settingString(Symbol(u"missing"), u"the porthole").numChars(), 0u);
        const std::string text = log.text();
        EXPECT_EQ(testing_support::countOf(text, "the score: setting string 'count' not found"), 1u) << text;
        EXPECT_EQ(testing_support::countOf(text, "the porthole: setting string 'missing' not found"), 1u) << text;
        EXPECT_EQ(testing_support::countOf(text, "\n"), 2u) << text;
    }

    // A procedure that leaves no dictionary keeps the settings.
    ASSERT_TRUE(app->scriptManager().defineProcedureFromText(String(u"42"), Symbol(u"defineStrings")));
    testing_support::CaptureStream quiet;
    // The procedure now leaves 42, which is not a dictionary. The settings stay as they were, and
    // the report is captured.
    app->defineStrings();
    EXPECT_EQ(std::u16string(app->settingString(Symbol(u"title")).text()), u"Island");
}

TEST_F(FrameworkTest, ReadSettingsSwitchesFullScreenAndSkipsAbsentKeys) {
    standInWindow();
    bang::Dictionary settings;
    app->readSettings(settings);
    EXPECT_FALSE(window().isFullScreen());

    settings.insert(Symbol(u"fullScreen"), bang::Token(bang::trueSymbol()));
    app->readSettings(settings);
    EXPECT_TRUE(window().isFullScreen());
    settings.insert(Symbol(u"fullScreen"), bang::Token(bang::falseSymbol()));
    app->readSettings(settings);
    EXPECT_FALSE(window().isFullScreen());
}

TEST_F(FrameworkTest, UpdateAddsTheStepToTheRunningTime) {
    // The qualified call skips TestApplication's override, which would also record steps. Only the
    // base adds to the time: 0.5 + 0.25 = 0.75.
    app->Framework::update(0.5f);
    app->Framework::update(0.25f);
    EXPECT_FLOAT_EQ(app->time(), 0.75f);
}

// A failed XCHECK_MESSAGE prints "ASSERTION FAILED", then the file and line, then the function,
// then the expression and message. It then ends the process with status 255.
TEST_F(FrameworkTest, FailedCheckEndsTheProcessWithTheAssertionReport) {
    EXPECT_EXIT(
        {
            TestApplication application;
            XCHECK_MESSAGE(application.frameCount() == 1, u"no frames yet");
        },
        ::testing::ExitedWithCode(255), "ASSERTION FAILED\n[^\n]*FrameworkTest.cpp\\([0-9]+\\)\n\n[^\n]*\\(\\)\n\n"
                                        "application.frameCount\\(\\) == 1: no frames yet\n");
}

// ---- the standard streams ---------------------------------------------------------------

// Keeps its documents in the folder the test names in the environment.
struct StreamsApplication : TestApplication {
    // The folder comes from the environment, so a death-test child uses the same folder its parent
    // made.
    String documentsPath() override {
        return string::fromUtf8(platform::environmentVariable("MAROVA2_TEST_DOCUMENTS"));
    }
};

// The documents folder of a streams test. A death test's child runs the test
// body again: it finds the folder its parent made in the environment and uses
// that one, so that the parent sees what the child left there.
class DocumentsFolder {
public:
    // If the variable is already set, this is a child, which only reuses the folder. Otherwise a
    // new folder is made, named in the environment, and owned by this object.
    DocumentsFolder() {
        m_path = platform::environmentVariable("MAROVA2_TEST_DOCUMENTS");
        if (!m_path.empty()) return;
        m_path = testing_support::testHome() + "/documents";
        // Leftovers from an earlier run are removed, so only what this test writes is found.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        platform::setEnvironmentVariable("MAROVA2_TEST_DOCUMENTS", m_path);
        m_owner = true;
    }
    // Only the owner clears the variable and deletes the folder. The next test then makes its own,
    // and a child never removes what its parent still has to read.
    ~DocumentsFolder() {
        if (!m_owner) return;
        platform::setEnvironmentVariable("MAROVA2_TEST_DOCUMENTS", "");
        std::filesystem::remove_all(m_path);
    }
    std::string file(const char* name) const { return m_path + "/" + name; }
    const std::string& path() const { return m_path; }
    // False in the death test's child.
    bool isParent() const { return m_owner; }

private:
    std::string m_path;
    bool m_owner = false;
};

// Runs set-up and the end of the streams in a child process, which writes to
// standard output when asked; checks what it leaves in the documents folder.
void runStreams(bool writeOutput) {
    // The parent makes the folder. The child must find both stream files after setUp, or it exits
    // with 3 and fails the status check.
    DocumentsFolder documents;
    const std::string out = documents.file("stdout.txt");
    const std::string err = documents.file("stderr.txt");
    // The empty pattern means nothing is required on the child's standard error.
    EXPECT_EXIT(
        {
            StreamsApplication application;
            application.setUp();
            if (!platform::fileExists(out) || !platform::fileExists(err)) std::exit(3);
            if (writeOutput) std::printf("hello\n");
            application.closeStreams();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // closeStreams keeps standard output's file only if something was written to it.
    EXPECT_EQ(platform::fileExists(out), writeOutput);
    if (writeOutput) {
        EXPECT_EQ(testing_support::readFile(out), "hello\n");
    }
    // setUp logs both paths to the standard error file. The documents path is the folder the
    // environment named.
    const std::string log = testing_support::readFile(err);
    EXPECT_NE(log.find("Database path: "), std::string::npos) << log;
    EXPECT_NE(log.find("Documents path: " + documents.path() + "\n"), std::string::npos) << log;
}

TEST(StreamsTest, EmptyStandardOutputFileIsDeletedAtTheEnd) { runStreams(false); }

TEST(StreamsTest, WrittenStandardOutputFileIsKept) { runStreams(true); }

// The parent plays the running instance. It writes stdout.txt and holds an exclusive lock on it.
// In the child the variable is already set, so this block is skipped and the file is not written
// again.
TEST(StreamsTest, SecondInstanceCannotTakeTheStreamsAndExitsWithMinusOne) {
    DocumentsFolder documents;
    // This process plays the running instance: it holds its stream file.
    std::FILE* held = nullptr;
    if (documents.isParent()) {
        ASSERT_TRUE(testing_support::writeFile(documents.file("stdout.txt"), "running\n"));
        held = platform::openFile(documents.file("stdout.txt"), "a");
        ASSERT_NE(held, nullptr);
        ASSERT_TRUE(platform::lockFileExclusive(held));
    }

    // The child's setUp cannot take the locked stream file. It says the program is already running
    // and exits with −1, which the parent sees as status 255.
    EXPECT_EXIT(
        {
            StreamsApplication application;
            application.setUp();
            std::exit(0);
        },
        ::testing::ExitedWithCode(255), "FrameworkTest is already running\\.\n");
    // The running instance's output is untouched.
    EXPECT_EQ(testing_support::readFile(documents.file("stdout.txt")), "running\n");
    // held is null in the child. In the parent, closing it releases the lock.
    if (held) std::fclose(held);
}

// The machine registry is redirected to a file in a temporary folder for this test. The cases run
// in order and write the same value, so "no value" must come first, before anything is stored.
TEST(StreamsTest, AnApplicationWithoutItsDataFolderSaysSoAndEnds) {
    // Reading from the root of the file system instead would find nothing of
    // the game's.
    struct DataApplication : StreamsApplication {
        bool readsDatabasePathFromRegistry() override { return true; }
    };
    DocumentsFolder documents;
    testing_support::TempDir stores;
    const std::string store = stores.file("machine-registry.txt");
    testing_support::ScopedEnvironment machine("MAROVA2_MACHINE_REGISTRY", store.c_str());
    const String key(u"Software\\NUV\\FrameworkTest");
    const std::string where =
        "FrameworkTest cannot find its data folder: the registry value \"database\" of "
        "HKEY_LOCAL_MACHINE\\Software\\NUV\\FrameworkTest names ";
    // "/" is reported as "none" just like a missing value. A path that does not exist is named in
    // the message.
    const struct {
        const char* what;
        const char16_t* value;   // null: no value
        std::string message;
    } cases[] = {
        {"no value", nullptr, where + "none."},
        {"the root", u"/", where + "none."},
        {"no such folder", u"/no/such/folder", where + "/no/such/folder, which is no folder."},
    };
    for (const auto& c : cases) {
        if (c.value) {
            ASSERT_TRUE(windows::RegistryKey::set(windows::HKEY_LOCAL_MACHINE, key, String(u"database"),
                                                  bang::Token(c.value)));
        }
        EXPECT_EXIT(
            {
                DataApplication application;
                application.setUp();
                std::exit(0);
            },
            ::testing::ExitedWithCode(255), "")
            << c.what;
        // The message goes to the stream file in the documents folder, not to the child's standard
        // error.
        const std::string log = testing_support::readFile(documents.file("stderr.txt"));
        EXPECT_NE(log.find(c.message + "\n"), std::string::npos) << c.what << "\n" << log;
        // The log is removed after each case, so the next child's message is read on its own.
        std::filesystem::remove(documents.file("stderr.txt"));
    }
}

// The data folder is pointed at a folder where a plain file takes the company folder's place.
// Making the documents folder below it then fails. The variable is set inside the child, so the
// parent's environment is unchanged.
TEST(StreamsTest, ADocumentsFolderThatCannotBeMadeIsNamedAndEndsTheProgram) {
    // A file stands where the company's folder would be made.
    const std::string blocked = testing_support::testHome() + "/blocked";
    ASSERT_TRUE(testing_support::writeFile(blocked + "/NUV", "not a folder\n"));
    EXPECT_EXIT(
        {
            platform::setEnvironmentVariable("XDG_DATA_HOME", blocked);
            TestApplication application;
            application.setUp();
            std::exit(0);
        },
        ::testing::ExitedWithCode(255),
        "FrameworkTest cannot make its documents folder [^\n]*/blocked/NUV/FrameworkTest\\.\n");
    // The file in the way is left as it was.
    EXPECT_EQ(testing_support::readFile(blocked + "/NUV"), "not a folder\n");
}

}  // namespace
