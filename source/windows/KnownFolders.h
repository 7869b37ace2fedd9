#pragma once
// The per-user folders in which the programs keep their files.

#include "string/XString.h"

namespace windows {

class KnownFolders {
public:
    // The local application-data folder ($XDG_DATA_HOME, else ~/.local/share),
    // without a trailing separator; empty when it is not known.
    static String localAppDataPath();
    // The roaming application-data folder ($XDG_CONFIG_HOME, else ~/.config),
    // without a trailing separator; empty when it is not known.
    static String appDataPath();
    // The documents folder of a product: the local application-data folder (the
    // roaming one when the local one is not known) + "/" + company + "/" +
    // product, without a trailing separator. With create, missing folders are
    // made; a folder that cannot be made is an assertion failure (it ends the
    // program: the programs cannot run without it).
    static String documentsPath(const String& company, const String& product, bool create);
};

}  // namespace windows
