#include "platform/KnownFolders.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/FileSystem.h"

namespace {

// Sets (or, given null, removes) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(KnownFoldersTest, UserFoldersComeFromTheEnvironment) {
    struct Case {
        const char* xdgData;
        const char* xdgConfig;
        const char* home;
        const char* local;
        const char* roaming;
    };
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
        ScopedEnv data("XDG_DATA_HOME", c.xdgData);
        ScopedEnv config("XDG_CONFIG_HOME", c.xdgConfig);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::localAppDataFolder(), c.local);
        EXPECT_EQ(platform::roamingAppDataFolder(), c.roaming);
    }
}

TEST(KnownFoldersTest, SystemFolderIsTheProgramFolder) {
    EXPECT_EQ(platform::systemFolder(), platform::executableDirectory());
    EXPECT_TRUE(platform::isDirectory(platform::systemFolder()));
}

}  // namespace
