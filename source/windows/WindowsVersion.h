#pragma once
// The code and readable name of the operating system's version.
//
// Version codes: 0 for a version the table does not list; 1 to 7 the Windows 95
// family; 101 to 105 the NT family; 201 Windows CE. Codes of 100 and above select
// the wide-character (16-bit) file calls.

#include <cstdint>

#include "string/XString.h"

namespace windows {

enum VersionPlatform { PLATFORM_WIN32S = 0, PLATFORM_WINDOWS = 1, PLATFORM_NT = 2, PLATFORM_CE = 3 };

// The version code of a version record: its platform, major and minor version
// and build number (only the low 16 bits of the build count).
int versionCode(int platform, unsigned major, unsigned minor, std::uint32_t build);

// The code of the running system. This system always takes the wide-character
// path, so it answers the code of an NT-family version (104).
int version();

// A readable name of the running system: its name, release and machine, for
// example "Linux 6.1.0 x86_64"; empty when the system does not say.
String versionName();

}  // namespace windows
