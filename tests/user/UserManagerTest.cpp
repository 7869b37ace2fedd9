// The user manager: the first run, adding, listing, loading and removing
// profiles with their files, its own file written and read back, files that
// cannot be used kept aside, and a save cut short.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "island/Island.h"
#include "metagame/Progression.h"
#include "user/UserTesting.h"

namespace {

using user::Profile;
using user::UserManager;

class UserManagerTest : public user_testing::UserFixture {
protected:
    void SetUp() override {
        UserFixture::SetUp();
        defineGame(u"( name: 'cocoBowl' paths: [ ( name: 'dock' stages: [ ( levels: [ ( ) ( ) ( ) ] ) ] ) "
                   u"( name: 'lava' stages: [ ( levels: [ ( ) ] ) ] ) ] )");
    }

    static UserManager& users() { return UserManager::instance(); }
    static std::string listed() {
        container::Vector<String> names;
        users().listProfiles(names);
        std::string text;
        for (const String& name : names) text += name.toUtf8() + " ";
        return text;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(documents.userFile(name)); }
    // The files of the user folder, sorted.
    std::string folder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(documents.user()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string text;
        for (const std::string& name : names) text += name + " ";
        return text;
    }
    // The manager as a later run of the program finds it.
    static void nextRun() {
        UserManager::destroyInstance();
        island::Islands::instance().read(bang::Array());
        metagame::Progression::instance()->clear();
        users().load();
    }
};

TEST_F(UserManagerTest, TheFirstRun) {
    users().load();
    EXPECT_EQ(users().profileCount(), 0u);
    EXPECT_FALSE(users().profileExists(String(u"Ann")));
    EXPECT_FALSE(users().profileExists(String()));

    ASSERT_TRUE(users().addProfile(String(u"Ann")));
    EXPECT_EQ(listed(), "Ann ");
    EXPECT_EQ(users().profileAt(0).fileIndex, 0u);
    EXPECT_EQ(users().selectedProfile().toUtf8(), "Ann");
    EXPECT_EQ(UserManager::currentProfile(), nullptr);
    EXPECT_TRUE(users().profileExists(String(u"aNN")));

    // Loading finds no file: a new game, on the default islands, the bowling
    // courses open.
    ASSERT_TRUE(users().loadProfile(String(u"Ann")));
    Profile* ann = UserManager::currentProfile();
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->name().toUtf8(), "Ann");
    EXPECT_EQ(ann->fileIndex(), 0u);
    island::Islands& islands = island::Islands::instance();
    ASSERT_EQ(islands.islandCount(), 2u);
    EXPECT_EQ(islands.currentIndex(), 0u);
    EXPECT_EQ(islands.currentIsland()->state(), static_cast<std::uint32_t>(island::Island::PLAY));
    EXPECT_EQ(ann->levelsAvailable(Symbol(u"cocoBowl"), Symbol(u"dock")), 3u);
    EXPECT_EQ(ann->levelsAvailable(Symbol(u"cocoBowl"), Symbol(u"lava")), 1u);
    EXPECT_FALSE(exists("0.!.bin"));   // nothing is saved until the manager saves

    ASSERT_TRUE(users().save());
    EXPECT_EQ(folder(), "0.!.bin userManager.!.bin ");
    const bang::Dictionary saved = documents.saved("userManager.!.bin");
    EXPECT_EQ(bang::Token(saved).toDisplayString().toUtf8(),
              "(demoVersion: 'true' dxdiagRun: 'false' profileFileIndex: 1 profiles: [\"Ann\" 0] "
              "selectedProfile: \"Ann\" sentFeedback: 'false' session: 0 totalTime: 0)");
}

TEST_F(UserManagerTest, NamesAreListedWithoutRegardToLetterCase) {
    for (const char16_t* name : {u"bob", u"Ann", u"carl"}) ASSERT_TRUE(users().addProfile(String(name)));
    EXPECT_EQ(listed(), "Ann bob carl ");
    EXPECT_EQ(users().selectedProfile().toUtf8(), "carl");

    // A name that is there in any letter case is not added again.
    testing_support::CaptureStream log;
    EXPECT_FALSE(users().addProfile(String(u"ANN")));
    EXPECT_NE(log.text().find("user::UserManager::addProfile: there is a profile named ANN already"),
              std::string::npos);
    EXPECT_EQ(users().profileCount(), 3u);
    EXPECT_EQ(users().nextFileIndex(), 3u);
    EXPECT_EQ(users().selectedProfile().toUtf8(), "carl");

    // Names equal but for their case (from a file) keep the list's order.
    writeUserFile("userManager.!", "( profiles: [ \"bob\" 0 \"ann\" 1 \"Zed\" 2 \"Ann\" 3 ] profileFileIndex: 4 )");
    UserManager::destroyInstance();
    users().load();
    EXPECT_EQ(listed(), "ann Ann bob Zed ");
}

TEST_F(UserManagerTest, LoadingTheCurrentProfileAgainOnlyResumes) {
    users().addProfile(String(u"Ann"));
    users().loadProfile(String(u"Ann"));
    Profile* ann = UserManager::currentProfile();
    ann->setSandDollars(40);
    ASSERT_TRUE(users().loadProfile(String(u"ANN")));
    EXPECT_EQ(UserManager::currentProfile(), ann);
    EXPECT_EQ(ann->sandDollars(), 40u);
    EXPECT_EQ(users().selectedProfile().toUtf8(), "Ann");
    EXPECT_FALSE(exists("0.!.bin"));

    // A name without a profile changes nothing.
    testing_support::CaptureStream log;
    EXPECT_FALSE(users().loadProfile(String(u"Zed")));
    EXPECT_NE(log.text().find("there is no profile named Zed"), std::string::npos);
    EXPECT_EQ(UserManager::currentProfile(), ann);
    EXPECT_EQ(users().selectedProfile().toUtf8(), "Ann");
}

// Another profile takes over: the old one is saved and its world goes; going
// back finds it as it was.
TEST_F(UserManagerTest, SwitchingProfilesSavesTheOldOne) {
    users().addProfile(String(u"Ann"));
    users().addProfile(String(u"bob"));
    users().loadProfile(String(u"Ann"));
    UserManager::currentProfile()->setSandDollars(40);
    island::Islands::instance().setCurrent(1);

    ASSERT_TRUE(users().loadProfile(String(u"BOB")));
    EXPECT_EQ(UserManager::currentProfile()->name().toUtf8(), "bob");   // the entry's letter case
    EXPECT_EQ(users().selectedProfile().toUtf8(), "BOB");               // the one asked for
    EXPECT_EQ(UserManager::currentProfile()->sandDollars(), 0u);
    EXPECT_EQ(island::Islands::instance().currentIndex(), 0u);
    EXPECT_EQ(documents.saved("0.!.bin").lookup(Symbol(u"sandDollars"))->number(), 40.0f);

    ASSERT_TRUE(users().loadProfile(String(u"Ann")));
    EXPECT_EQ(UserManager::currentProfile()->sandDollars(), 40u);
    EXPECT_EQ(island::Islands::instance().islandCount(), 2u);
    EXPECT_EQ(island::Islands::instance().currentIndex(), 1u);
    EXPECT_TRUE(exists("1.!.bin"));
}

TEST_F(UserManagerTest, RemovingAProfileDeletesItsFiles) {
    for (const char16_t* name : {u"Ann", u"bob", u"carl"}) users().addProfile(String(name));
    for (const char* name : {"2.!", "2.!.bin", "2_0.png", "2_1.png", "12_0.png", "20.!.bin", "2.png", "1.!.bin"})
        writeUserFile(name, "bytes");
    testing_support::CaptureStream log;
    users().removeProfile(String(u"CARL"));
    EXPECT_EQ(folder(), "1.!.bin 12_0.png 2.png 20.!.bin ");
    const std::string text = log.text();
    EXPECT_NE(text.find("Removing user profile file: " + documents.userFile("2_0.png") + "\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Removing user profile file: " + documents.userFile("2_1.png") + "\n"), std::string::npos);
    EXPECT_EQ(listed(), "Ann bob ");
    // The selected name gives way to the first entry left.
    EXPECT_EQ(users().selectedProfile().toUtf8(), "Ann");
    // The name given may be the entry's own.
    users().removeProfile(users().profileAt(1).name);
    EXPECT_EQ(listed(), "Ann ");
    // The numbers are not given again.
    users().addProfile(String(u"dora"));
    EXPECT_EQ(users().profileAt(1).fileIndex, 3u);
}

TEST_F(UserManagerTest, RemovingTheCurrentProfileDropsItUnsaved) {
    users().addProfile(String(u"Ann"));
    users().loadProfile(String(u"Ann"));
    users().save();
    UserManager::currentProfile()->setSandDollars(70);
    users().removeProfile(String(u"ann"));
    EXPECT_EQ(UserManager::currentProfile(), nullptr);
    EXPECT_EQ(island::Islands::instance().islandCount(), 0u);
    EXPECT_FALSE(exists("0.!.bin"));
    EXPECT_EQ(users().selectedProfile().toUtf8(), "");

    // With every profile gone, the list and the selected name are not
    // written; the next file index stays.
    ASSERT_TRUE(users().save());
    const bang::Dictionary saved = documents.saved("userManager.!.bin");
    EXPECT_EQ(saved.lookup(Symbol(u"profiles")), nullptr);
    EXPECT_EQ(saved.lookup(Symbol(u"selectedProfile")), nullptr);
    EXPECT_EQ(saved.lookup(Symbol(u"profileFileIndex"))->number(), 1.0f);
}

// The current profile goes only with its own name: removing the selected
// name of a new entry leaves the profile being played.
TEST_F(UserManagerTest, RemovingAnotherProfileKeepsTheCurrentOne) {
    users().addProfile(String(u"Ann"));
    users().loadProfile(String(u"Ann"));
    Profile* ann = UserManager::currentProfile();
    ann->setSandDollars(70);
    users().addProfile(String(u"bob"));
    EXPECT_EQ(users().selectedProfile().toUtf8(), "bob");
    users().removeProfile(String(u"bob"));
    EXPECT_EQ(UserManager::currentProfile(), ann);
    EXPECT_EQ(island::Islands::instance().islandCount(), 2u);
    EXPECT_EQ(users().selectedProfile().toUtf8(), "Ann");
    users().save();
    EXPECT_EQ(documents.saved("0.!.bin").lookup(Symbol(u"sandDollars"))->number(), 70.0f);
}

TEST_F(UserManagerTest, TheManagersFileReadsBack) {
    users().addProfile(String(u"Ann"));
    users().addProfile(String(u"bob"));
    users().loadProfile(String(u"bob"));
    users().update(2.5f);
    users().countSession();
    users().setSentFeedback(true);
    ASSERT_TRUE(users().save());

    nextRun();
    EXPECT_EQ(UserManager::currentProfile(), nullptr);
    EXPECT_EQ(listed(), "Ann bob ");
    EXPECT_EQ(users().profileAt(1).fileIndex, 1u);
    EXPECT_EQ(users().selectedProfile().toUtf8(), "bob");
    EXPECT_EQ(users().nextFileIndex(), 2u);
    EXPECT_EQ(users().totalPlayTime(), 2.5f);
    EXPECT_EQ(users().sessionCount(), 1u);
    EXPECT_TRUE(users().sentFeedback());
    EXPECT_FALSE(users().diagnosticsRun());
    EXPECT_TRUE(users().isDemoVersion());
    users().loadProfile(String(u"bob"));
    EXPECT_EQ(UserManager::currentProfile()->playTime(), 2.5f);
    EXPECT_EQ(UserManager::currentProfile()->sessionCount(), 1u);
}

// The list holds only name and number pairs, and no number in use is given
// to a new profile.
TEST_F(UserManagerTest, TheListTakesOnlyWholeEntries) {
    writeUserFile("userManager.!",
                  "( profiles: [ \"Ann\" 4 7 \"bob\" \"carl\" 2 \"dora\" ] profileFileIndex: 3 "
                  "selectedProfile: \"carl\" dxdiagRun: 'true' demoVersion: 'false' )");
    testing_support::CaptureStream log;
    users().load();
    const std::string text = log.text();
    EXPECT_NE(text.find("2 entries of \"profiles\" are not a name followed by a file index; skipped"),
              std::string::npos)
        << text;
    EXPECT_EQ(listed(), "Ann carl ");
    EXPECT_EQ(users().nextFileIndex(), 5u);
    EXPECT_EQ(users().selectedProfile().toUtf8(), "carl");
    EXPECT_TRUE(users().diagnosticsRun());
    EXPECT_FALSE(users().isDemoVersion());
    users().addProfile(String(u"eve"));
    EXPECT_EQ(users().profileAt(2).fileIndex, 5u);
}

// A manager's file that leaves no dictionary, or whose list of profiles is
// no list, is kept aside; the list starts empty and the next save writes a
// new file (it would otherwise save over the player's list as an empty one).
TEST_F(UserManagerTest, AManagersFileThatCannotBeUsedIsKeptAside) {
    platform::setCalendarSource([] { return std::int64_t{1700000000}; });
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        {"( profiles: [ \"Ann\" 0 ] ) 5", "leaves no dictionary; it is kept aside"},
        {"( profiles: \"Ann\" selectedProfile: \"Ann\" profileFileIndex: 1 )", "are no array; the file is kept aside"},
        {"( profiles: ( Ann: 0 ) )", "are no array; the file is kept aside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove_all(documents.user());
        writeUserFile("userManager.!", c.text);
        UserManager::destroyInstance();
        testing_support::CaptureStream log;
        users().load();
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        EXPECT_EQ(users().profileCount(), 0u);
        EXPECT_EQ(folder(), "userManager.!.rejected-1700000000 ");
        EXPECT_EQ(testing_support::readFile(documents.userFile("userManager.!.rejected-1700000000")), c.text);
        ASSERT_TRUE(users().save());
        EXPECT_EQ(folder(), "userManager.!.bin userManager.!.rejected-1700000000 ");
    }
}

// A profile file of another version, or of another name, is kept aside
// before the new game takes its place.
TEST_F(UserManagerTest, AProfileFileThatCannotBeUsedIsKeptAside) {
    platform::setCalendarSource([] { return std::int64_t{1700000000}; });
    users().addProfile(String(u"Ann"));
    users().addProfile(String(u"bob"));
    writeSavedFile("0.!.bin", u"( version: 1 name: \"Ann\" sandDollars: 55 )");
    writeSavedFile("1.!.bin", u"( name: \"Robert\" sandDollars: 66 )");
    const std::string ann = testing_support::readFile(documents.userFile("0.!.bin"));

    testing_support::CaptureStream log;
    ASSERT_TRUE(users().loadProfile(String(u"Ann")));
    EXPECT_NE(log.text().find("Ignoring user profile file.  Our SAVED_GAME_VERSION is 0, file version is 1"),
              std::string::npos);
    EXPECT_EQ(UserManager::currentProfile()->sandDollars(), 0u);
    EXPECT_EQ(island::Islands::instance().islandCount(), 2u);   // a new game
    ASSERT_TRUE(users().loadProfile(String(u"bob")));
    EXPECT_EQ(UserManager::currentProfile()->sandDollars(), 0u);
    users().save();
    EXPECT_EQ(folder(), "0.!.bin 0.!.bin.rejected-1700000000 1.!.bin 1.!.bin.rejected-1700000000 userManager.!.bin ");
    EXPECT_EQ(testing_support::readFile(documents.userFile("0.!.bin.rejected-1700000000")), ann);

    // Twice in one second: the second keeps its own name.
    writeSavedFile("2.!.bin", u"( version: 2 )");
    users().addProfile(String(u"carl"));
    writeSavedFile("2.!.bin", u"( version: 2 )");
    users().loadProfile(String(u"carl"));
    users().loadProfile(String(u"bob"));
    writeSavedFile("2.!.bin", u"( version: 3 )");
    users().loadProfile(String(u"carl"));
    EXPECT_TRUE(exists("2.!.bin.rejected-1700000000"));
    EXPECT_TRUE(exists("2.!.bin.rejected-1700000000-2"));
}

// A save that dies before its temporary file replaces the old one leaves the
// old file whole (and its temporary file behind); the next run reads it.
TEST_F(UserManagerTest, ASaveKilledHalfWayLeavesTheOldFile) {
    users().addProfile(String(u"Ann"));
    ASSERT_TRUE(users().save());
    const std::string before = testing_support::readFile(documents.userFile("userManager.!.bin"));
    for (const char16_t* name : {u"bob", u"carl", u"dora", u"eve"}) users().addProfile(String(name));
    // The dying save runs in a copy of this process, on this test's files.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            const testing_support::ScopedFileSizeLimit limit(before.size(),
                                                             testing_support::ScopedFileSizeLimit::KILL);
            users().save();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    GTEST_FLAG_SET(death_test_style, style);
    EXPECT_EQ(testing_support::readFile(documents.userFile("userManager.!.bin")), before);
    EXPECT_NE(folder().find(".userManager.!.bin.tmp"), std::string::npos) << folder();
    nextRun();
    EXPECT_EQ(listed(), "Ann ");
}

}  // namespace
