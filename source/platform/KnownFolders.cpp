#include "platform/KnownFolders.h"

#include <cstdlib>

#include "platform/FileSystem.h"

namespace platform {

namespace {

// The folder an XDG variable names, else the folder under $HOME; "" when neither is set.
std::string userFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return std::string();
    std::string folder = home;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder != "/") folder += '/';
    return folder + underHome;
}

}  // namespace

std::string localAppDataFolder() { return userFolder("XDG_DATA_HOME", ".local/share"); }

std::string roamingAppDataFolder() { return userFolder("XDG_CONFIG_HOME", ".config"); }

std::string systemFolder() { return executableDirectory(); }

}  // namespace platform
