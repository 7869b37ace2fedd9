/*
 * Maps a version record to a numeric code by a fixed table, answers a fixed NT-family code for the
 * running system, and builds a readable name from the platform's system name.
 */
#include "windows/WindowsVersion.h"

#include "platform/System.h"

namespace windows {

int versionCode(int platform, unsigned major, unsigned minor, std::uint32_t build) {
    // Only the low 16 bits count: a build of 0x040003B6 is 950, which with version 4.0 gives 1.
    build &= 0xFFFFu;
    switch (platform) {
    case PLATFORM_WINDOWS:
        if (major != 4) return 0;
        if (minor < 10) {
            if (build == 950) return 1;
            if (build >= 951 && build <= 1080) return 2;
            if (build > 1080) return 3;
            return 0;
        }
        if (minor == 10) {
            if (build == 1998) return 4;
            if (build >= 1999 && build <= 2182) return 5;
            if (build >= 2183) return 6;
            return 0;
        }
        // Minor version 90 gives 7 whatever the build.
        if (minor == 90) return 7;
        return 0;
    case PLATFORM_NT:
        if (major == 3 && minor == 51) return 101;
        if (major == 4 && minor == 0) return 102;
        if (major == 5 && minor == 0) return 103;
        if (major == 5 && minor == 1) return 104;
        if (major == 6 && minor == 0) return 105;
        return 0;
    // Any CE version gives 201; PLATFORM_WIN32S falls to the default and gives 0.
    case PLATFORM_CE:
        return 201;
    default:
        return 0;
    }
}

int version() {
    // The version record of the NT release whose code selects the wide calls.
    return versionCode(PLATFORM_NT, 5, 1, 2600);
}

String versionName() {
    platform::SystemName name;
    if (!platform::systemName(name)) return String();
    // The parts are joined with single spaces, and an empty release or machine is left out.
    std::string text = name.sysname;
    if (!name.release.empty()) text += " " + name.release;
    if (!name.machine.empty()) text += " " + name.machine;
    return string::fromUtf8(text);
}

}  // namespace windows
