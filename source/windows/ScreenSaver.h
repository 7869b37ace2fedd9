#pragma once
// Installing the program as the user's screen saver. The settings are the
// per-user registry values "SCRNSAVE.EXE" (the screen saver's path in the
// system folder) and "ScreenSaveActive" ("1") under "Control Panel\Desktop".

#include "string/XString.h"

namespace windows {

// The screen saver file's path: the system folder (platform/KnownFolders.h) + "/" + name.
String screenSaverPath(const String& fileName);

// Writes both values (the results are ignored).
void setScreenSaver(const String& fileName);

// True when "SCRNSAVE.EXE" holds the file's path (in any letter case) and
// "ScreenSaveActive" is the string "1".
bool isScreenSaverSet(const String& fileName);

}  // namespace windows
