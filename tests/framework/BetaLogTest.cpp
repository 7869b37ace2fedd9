/*
 * Checks BetaLog, a singleton that writes beta.txt in the app's documents folder. logEvent writes
 * a line to the captured log output whether or not the log is enabled. While enabled, logEvent and
 * addEvent also append each event to the file in display form, with the app's current time. Events
 * added after upload keep appending to the same file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bang/Token.h"
#include "framework/BetaLog.h"
#include "FrameworkTesting.h"
#include "support/TestSupport.h"

namespace {

using testing_support::CaptureStream;
using testing_support::readFile;

class BetaLogTest : public framework_testing::FrameworkFixture {
protected:
    // Deleting the file before each test and destroying the instance after it gives every test a
    // fresh, switched-off log and no file.
    void SetUp() override {
        FrameworkFixture::SetUp();
        path = BetaLog::filePath().toUtf8();
        std::filesystem::remove(path);
    }
    void TearDown() override {
        BetaLog::destroyInstance();
        std::filesystem::remove(path);
        FrameworkFixture::TearDown();
    }

    std::string path;
};

TEST_F(BetaLogTest, TheFileLivesInTheDocumentsFolder) {
    const std::string folder = app->documentsPath().toUtf8();
    EXPECT_EQ(path, folder + "/beta.txt");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(BetaLogTest, SwitchedOffItOnlyWritesTheLogLine) {
    BetaLog* log = BetaLog::instance();
    EXPECT_FALSE(log->isEnabled());
    CaptureStream captured;
    log->logEvent(String(u"Enter screen"), String(u"title"));
    log->addEvent(Symbol(u"crash"), bang::Token(String(u"access violation")));
    log->upload();
    const std::string text = captured.text();
    EXPECT_NE(text.find("): Enter screen: title\n"), std::string::npos) << text;
    // While switched off, addEvent writes nothing and upload creates no file.
    EXPECT_EQ(text.find("crash"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(BetaLogTest, SwitchedOnEventsGoToTheFileInDisplayForm) {
    BetaLog* log = BetaLog::instance();
    log->setEnabled(true);
    log->addEvent(Symbol(u"started"), bang::Token(Symbol::empty()));
    // Times come from the app's clock, so frameRate records 1.5 after the update. Empty Symbol
    // data leaves out the data entry.
    app->update(1.5f);
    log->addEvent(Symbol(u"frameRate"), bang::Token(30.0f));
    EXPECT_EQ(readFile(path), "(event: 'started' time: 0)(data: 30 event: 'frameRate' time: 1.5)");
}

TEST_F(BetaLogTest, LogEventRecordsTheDataAsAString) {
    BetaLog* log = BetaLog::instance();
    log->setEnabled(true);
    CaptureStream captured;
    log->logEvent(String(u"Enter screen"), String(u"title"));
    EXPECT_NE(captured.text().find("Enter screen: title"), std::string::npos);
    // The data is written quoted, as a String, and the event name appears in single quotes.
    EXPECT_EQ(readFile(path), "(data: \"title\" event: 'Enter screen' time: 0)");
}

TEST_F(BetaLogTest, AfterAnUploadTheNextEventIsAppended) {
    BetaLog* log = BetaLog::instance();
    log->setEnabled(true);
    log->addEvent(Symbol(u"one"), bang::Token(Symbol::empty()));
    log->upload();   // the uploader is missing here; nothing changes for the game
    log->addEvent(Symbol(u"two"), bang::Token(Symbol::empty()));
    EXPECT_EQ(readFile(path), "(event: 'one' time: 0)(event: 'two' time: 0)");
}

}  // namespace
