/*
 * Tests the screen saver settings under "Control Panel\Desktop" in the user store. setScreenSaver
 * writes the saver's path and switches it on. isScreenSaverSet checks both values, through
 * RegistryKey, against screenSaverPath.
 */
#include "windows/ScreenSaver.h"

#include <gtest/gtest.h>

#include "bang/Token.h"
#include "platform/KnownFolders.h"
#include "platform/Registry.h"
#include "string/StringPrinters.h"
#include "windows/Registry.h"

namespace {

using windows::HKEY_CURRENT_USER;
using windows::RegistryKey;

const char16_t* const DESKTOP = u"Control Panel\\Desktop";

class WindowsScreenSaver : public ::testing::Test {
protected:
    // Deleting "Control Panel" removes both Desktop values, so each test starts with no screen
    // saver set.
    void SetUp() override { platform::registryDeleteKey(platform::RegistryStore::User, u"Control Panel"); }

    static void setValue(const char16_t* name, const bang::Token& token) {
        ASSERT_TRUE(RegistryKey::set(HKEY_CURRENT_USER, String(DESKTOP), String(name), token));
    }
};

TEST_F(WindowsScreenSaver, SetWritesThePathInTheSystemFolderAndSwitchesItOn) {
    EXPECT_FALSE(windows::isScreenSaverSet(String(u"Marova2.scr")));
    windows::setScreenSaver(String(u"Marova2.scr"));

    bang::Token path, active;
    ASSERT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(DESKTOP), String(u"SCRNSAVE.EXE"), path));
    ASSERT_TRUE(RegistryKey::get(HKEY_CURRENT_USER, String(DESKTOP), String(u"ScreenSaveActive"), active));
    // The path is the system folder, a '/', then the file name. The switch is the string "1", not
    // a number.
    EXPECT_EQ(path.string(), string::fromUtf8(platform::systemFolder() + "/Marova2.scr"));
    EXPECT_EQ(active.string(), String(u"1"));
    EXPECT_TRUE(windows::isScreenSaverSet(String(u"Marova2.scr")));
    EXPECT_FALSE(windows::isScreenSaverSet(String(u"Other.scr")));
}

TEST_F(WindowsScreenSaver, IsSetComparesThePathInAnyCaseAndWantsActiveExactlyOne) {
    const String path = windows::screenSaverPath(String(u"Marova2.scr"));
    struct Case {
        const char* name;
        bang::Token saver;
        bang::Token active;
        bool set;
    } cases[] = {
        {"other letter case", bang::Token(path.upperCase()), bang::Token(u"1"), true},
        {"inactive", bang::Token(path), bang::Token(u"0"), false},
        {"active as a number", bang::Token(path), bang::Token(1.0f), false},
        {"active with a blank", bang::Token(path), bang::Token(u"1 "), false},
        {"path as a number", bang::Token(1.0f), bang::Token(u"1"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setValue(u"SCRNSAVE.EXE", c.saver);
        setValue(u"ScreenSaveActive", c.active);
        EXPECT_EQ(windows::isScreenSaverSet(String(u"Marova2.scr")), c.set);
    }
    // Without ScreenSaveActive, a matching path alone is not enough.
    platform::registryDeleteValue(platform::RegistryStore::User, DESKTOP, u"ScreenSaveActive");
    setValue(u"SCRNSAVE.EXE", bang::Token(path));
    EXPECT_FALSE(windows::isScreenSaverSet(String(u"Marova2.scr")));
}

}  // namespace
