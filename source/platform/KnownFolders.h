#pragma once
// The per-user folders that stand in for the shell's known folders.

#include <string>

namespace platform {

// Local application data: $XDG_DATA_HOME, else $HOME/.local/share; "" when neither is known.
std::string localAppDataFolder();
// Roaming application data: $XDG_CONFIG_HOME, else $HOME/.config; "" when neither is known.
std::string roamingAppDataFolder();
// The fixed folder that stands in for the system folder (where a screen saver is installed).
std::string systemFolder();

}  // namespace platform
