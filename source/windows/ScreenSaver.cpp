/*
 * Points the per-user screen saver settings at a file in the system folder through RegistryKey,
 * and checks whether they still do.
 */
#include "windows/ScreenSaver.h"

#include "bang/Token.h"
#include "platform/KnownFolders.h"
#include "windows/Registry.h"

namespace windows {

namespace {

const char16_t* const DESKTOP_KEY = u"Control Panel\\Desktop";

}  // namespace

String screenSaverPath(const String& fileName) {
    return string::fromUtf8(platform::systemFolder()) + u"/" + fileName;
}

void setScreenSaver(const String& fileName) {
    const String path = screenSaverPath(fileName);
    RegistryKey::set(HKEY_CURRENT_USER, String(DESKTOP_KEY), String(u"SCRNSAVE.EXE"), bang::Token(path));
    // The flag is written as the string "1", the form isScreenSaverSet accepts; a number 1 stored
    // there would not count.
    RegistryKey::set(HKEY_CURRENT_USER, String(DESKTOP_KEY), String(u"ScreenSaveActive"), bang::Token(u"1"));
}

bool isScreenSaverSet(const String& fileName) {
    const String path = screenSaverPath(fileName);
    bang::Token value;
    if (!RegistryKey::get(HKEY_CURRENT_USER, String(DESKTOP_KEY), String(u"SCRNSAVE.EXE"), value)) return false;
    if (value.type() != bang::TYPE_STRING) return false;
    // Both paths are lower-cased, so letter case does not matter.
    if (value.string().lowerCase() != path.lowerCase()) return false;

    bang::Token active;
    if (!RegistryKey::get(HKEY_CURRENT_USER, String(DESKTOP_KEY), String(u"ScreenSaveActive"), active)) return false;
    return active.type() == bang::TYPE_STRING && active.string() == String(u"1");
}

}  // namespace windows
