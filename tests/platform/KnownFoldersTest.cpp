/*
 * Checks that the per-user data folders are derived from XDG_DATA_HOME, XDG_CONFIG_HOME and HOME,
 * and that the system folder is the executable's directory and exists.
 */
#include "platform/KnownFolders.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "support/TestSupport.h"

namespace {

using testing_support::ScopedEnvironment;

TEST(KnownFoldersTest, UserFoldersComeFromTheEnvironment) {
    struct Case {
        const char* xdgData;
        const char* xdgConfig;
        const char* home;
        const char* local;
        const char* roaming;
    };
    // The local folder is XDG_DATA_HOME, or else HOME followed by /.local/share, and the roaming
    // folder is XDG_CONFIG_HOME, or else HOME followed by /.config. A trailing slash on HOME is
    // not doubled, so "/" gives "/.local/share". When neither variable gives a usable value, the
    // folder is empty.
    const Case cases[] = {
        {"/x/data", "/x/config", "/home/u", "/x/data", "/x/config"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share", "/home/u/.config"},
        {"", "", "/home/u/", "/home/u/.local/share", "/home/u/.config"},   // empty counts as unset
        {nullptr, "/x/config", nullptr, "", "/x/config"},
        {nullptr, nullptr, nullptr, "", ""},
        {nullptr, nullptr, "", "", ""},
        {nullptr, nullptr, "/", "/.local/share", "/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("home ") + (c.home ? c.home : "(unset)"));
        // Each case's variables are set through ScopedEnvironment objects, and null stands for an
        // unset variable, as the trace label shows.
        ScopedEnvironment data("XDG_DATA_HOME", c.xdgData);
        ScopedEnvironment config("XDG_CONFIG_HOME", c.xdgConfig);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(platform::localAppDataFolder(), c.local);
        EXPECT_EQ(platform::roamingAppDataFolder(), c.roaming);
    }
}

TEST(KnownFoldersTest, SystemFolderIsTheProgramFolder) {
    EXPECT_EQ(platform::systemFolder(), platform::executableDirectory());
    EXPECT_TRUE(platform::isDirectory(platform::systemFolder()));
}

}  // namespace
