/*
 * Maps a program path to the file to start by trying three candidates in order: the resolved path,
 * the resolved path without a trailing ".exe", and that bare name in the running program's folder.
 * The first that exists wins; otherwise the resolved path is returned.
 */
#include "platform/ProgramFile.h"

#include "platform/FileSystem.h"

namespace platform {

namespace {

bool endsWithExe(std::string_view path) {
    if (path.size() < 4) return false;
    std::string_view suffix = path.substr(path.size() - 4);
    const char* exe = ".exe";
    for (std::size_t i = 0; i < 4; ++i) {
        char c = suffix[i];
        // Only ASCII letters are folded, so ".EXE" and ".Exe" both match.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != exe[i]) return false;
    }
    return true;
}

}  // namespace

std::string programFile(std::string_view path) {
    if (path.find_first_of("/\\") == std::string_view::npos) return std::string(path);
    std::string resolved = resolvePath(path);
    if (fileExists(resolved) || !endsWithExe(resolved)) return resolved;
    std::string withoutSuffix = resolvePath(resolved.substr(0, resolved.size() - 4));
    if (fileExists(withoutSuffix)) return withoutSuffix;
    // The build and an install put the game's programs side by side.
    const std::size_t slash = withoutSuffix.find_last_of('/');
    std::string besideGame = resolvePath(executableDirectory() + "/" + withoutSuffix.substr(slash + 1));
    return fileExists(besideGame) ? besideGame : resolved;
}

}  // namespace platform
