#pragma once
// What the data compilers (particlec, listc) share: where the data folder of a
// list file is, and writing an output whole or not at all.

#include <cstdio>
#include <functional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace tools {

// The folder above the one holding the file, as <data> of <data>/config/x.!
// ("." or ".." when the path names too few folders).
inline std::string dataFolderOf(const std::string& path) {
    std::string folder = path;
    for (int level = 0; level < 2; ++level) {
        const std::size_t cut = folder.find_last_of('/');
        if (cut == std::string::npos) return level == 0 ? ".." : ".";
        folder.erase(cut);
        if (folder.empty()) return "/";
    }
    return folder;
}

// Lets `write` fill a temporary file beside `path` and renames it into place,
// so that a reader (or a second build running at the same time) never sees
// half a file. False, with the old file kept, when a write fails.
inline bool writeWhole(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    const std::string temporary = path + "." + std::to_string(platform::processId()) + ".tmp";
    std::FILE* file = platform::openFile(temporary, "wb");
    if (!file) return false;
    bool written = write(file);
    written = std::fclose(file) == 0 && written;
    if (!written || !platform::renameFile(temporary, path)) {
        platform::removeFile(temporary);
        return false;
    }
    return true;
}

}  // namespace tools
