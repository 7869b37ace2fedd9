/*
 * These tests cover how KnownFolders finds folders from environment variables, each set for one
 * test by ScopedEnvironment inside a TempDir. The local app-data folder comes from XDG_DATA_HOME
 * and the roaming one from XDG_CONFIG_HOME, each without a trailing separator. documentsPath joins
 * the two names under the local folder, falling back to the roaming one when the local path is
 * empty. When asked, it creates the folder with any missing parents, and it ends the program with
 * code 255 when it cannot.
 */
#include "windows/KnownFolders.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "string/StringPrinters.h"
#include "string/StringTesting.h"
#include "support/TestSupport.h"

namespace {

using string_testing::text;
using testing_support::ScopedEnvironment;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(KnownFolders, AppDataFoldersComeWithoutATrailingSeparator) {
    TempDir dir;
    // The local value ends in "/" and the roaming one does not, so both forms are checked to come
    // back without the separator.
    ScopedEnvironment local("XDG_DATA_HOME", (dir.file("local") + "/").c_str());
    ScopedEnvironment roaming("XDG_CONFIG_HOME", dir.file("roaming").c_str());
    EXPECT_EQ(windows::KnownFolders::localAppDataPath(), text(dir.file("local")));
    EXPECT_EQ(windows::KnownFolders::appDataPath(), text(dir.file("roaming")));
}

TEST(KnownFolders, DocumentsPathIsMadeUnderTheLocalFolder) {
    TempDir dir;
    // A fresh account: the local folder itself does not exist yet.
    ScopedEnvironment local("XDG_DATA_HOME", dir.file("share").c_str());
    // With the last argument false the path is only computed; nothing is created, not even the
    // base folder.
    EXPECT_EQ(windows::KnownFolders::documentsPath(String(u"NUV"), String(u"Marova2"), false),
              text(dir.file("share/NUV/Marova2")));
    EXPECT_FALSE(platform::fileExists(dir.file("share")));

    EXPECT_EQ(windows::KnownFolders::documentsPath(String(u"NUV"), String(u"Marova2"), true),
              text(dir.file("share/NUV/Marova2")));
    EXPECT_TRUE(platform::isDirectory(dir.file("share/NUV/Marova2")));
    // Asking again finds it there.
    EXPECT_EQ(windows::KnownFolders::documentsPath(String(u"NUV"), String(u"Marova2"), true),
              text(dir.file("share/NUV/Marova2")));
}

TEST(KnownFolders, DocumentsPathFallsBackToTheRoamingFolder) {
    TempDir dir;
    // With XDG_DATA_HOME and HOME both unset, the local path is empty, as asserted below.
    ScopedEnvironment local("XDG_DATA_HOME", nullptr);
    ScopedEnvironment home("HOME", nullptr);
    ScopedEnvironment roaming("XDG_CONFIG_HOME", dir.file("config").c_str());
    ASSERT_EQ(windows::KnownFolders::localAppDataPath().numChars(), 0u);
    EXPECT_EQ(windows::KnownFolders::documentsPath(String(u"NUV"), String(u"Marova2"), true),
              text(dir.file("config/NUV/Marova2")));
    EXPECT_TRUE(platform::isDirectory(dir.file("config/NUV/Marova2")));
}

TEST(KnownFoldersDeathTest, AFolderThatCannotBeMadeEndsTheProgram) {
    TempDir dir;
    // A plain file where the NUV folder should go makes creation impossible.
    ASSERT_TRUE(writeFile(dir.file("share/NUV"), "a file where the folder belongs"));
    ScopedEnvironment local("XDG_DATA_HOME", dir.file("share").c_str());
    EXPECT_EXIT(windows::KnownFolders::documentsPath(String(u"NUV"), String(u"Marova2"), true),
                ::testing::ExitedWithCode(255), "file::Directory::createDirectory\\( path \\)");
}

}  // namespace
