/*
 * Checks how versionCode maps a platform, a major.minor version and a build to a number, and what
 * version and versionName report for the running system.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/System.h"
#include "windows/WindowsVersion.h"

namespace {

TEST(WindowsVersion, CodeTable) {
    using windows::PLATFORM_CE;
    using windows::PLATFORM_NT;
    using windows::PLATFORM_WIN32S;
    using windows::PLATFORM_WINDOWS;
    struct Case {
        int platform;
        unsigned major, minor;
        std::uint32_t build;
        int code;
    };
    // For the Windows 95 family, only the low 16 bits of the build count. 4.0 needs build 950 or
    // more (1, then 2 from 951 and 3 from 1081), 4.10 needs 1998 or more (4, then 5 and 6), and
    // 4.90 gives 7. NT maps each listed version to 101 to 105, and 5.2 and 6.1 give 0, as does any
    // unlisted platform.
    const Case cases[] = {
        // Windows 95 family
        {PLATFORM_WINDOWS, 4, 0, 950, 1},
        {PLATFORM_WINDOWS, 4, 0, 949, 0},
        {PLATFORM_WINDOWS, 4, 0, 951, 2},
        {PLATFORM_WINDOWS, 4, 3, 1080, 2},
        {PLATFORM_WINDOWS, 4, 0, 1081, 3},
        {PLATFORM_WINDOWS, 4, 0, 0x04000000u | 950, 1},   // only the low 16 bits of the build count
        {PLATFORM_WINDOWS, 4, 10, 1998, 4},
        {PLATFORM_WINDOWS, 4, 10, 1997, 0},
        {PLATFORM_WINDOWS, 4, 10, 1999, 5},
        {PLATFORM_WINDOWS, 4, 10, 2182, 5},
        {PLATFORM_WINDOWS, 4, 10, 2183, 6},
        {PLATFORM_WINDOWS, 4, 10, 0x0A000000u | 2222, 6},
        {PLATFORM_WINDOWS, 4, 90, 3000, 7},
        {PLATFORM_WINDOWS, 4, 50, 3000, 0},
        {PLATFORM_WINDOWS, 5, 0, 950, 0},
        // NT family
        {PLATFORM_NT, 3, 51, 1057, 101},
        {PLATFORM_NT, 4, 0, 1381, 102},
        {PLATFORM_NT, 5, 0, 2195, 103},
        {PLATFORM_NT, 5, 1, 2600, 104},
        {PLATFORM_NT, 5, 2, 3790, 0},
        {PLATFORM_NT, 6, 0, 6000, 105},
        {PLATFORM_NT, 6, 1, 7600, 0},
        {PLATFORM_NT, 10, 0, 19045, 0},
        // the rest
        {PLATFORM_CE, 4, 2, 0, 201},
        {PLATFORM_WIN32S, 3, 10, 0, 0},
        {7, 5, 1, 2600, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windows::versionCode(c.platform, c.major, c.minor, c.build), c.code)
            << "platform " << c.platform << " " << c.major << "." << c.minor << " build " << c.build;
    }
}

TEST(WindowsVersion, RunningSystemTakesTheWideCharacterPath) {
    // The running system reports 104, the code the table gives NT 5.1.
    EXPECT_EQ(windows::version(), 104);
    EXPECT_GE(windows::version(), 100);
}

TEST(WindowsVersion, NameComesFromTheSystem) {
    platform::SystemName system;
    ASSERT_TRUE(platform::systemName(system));
    const std::string name = windows::versionName().toUtf8();
    // The name joins the system name, release and machine with single spaces.
    EXPECT_EQ(name, system.sysname + " " + system.release + " " + system.machine);
    EXPECT_EQ(name.rfind("Linux ", 0), 0u);
}

}  // namespace
