/*
 * Reopens standard output and standard error onto files and keeps each file's path at file level,
 * so that closeStandardStreams can delete those left empty. Redirection has to come before closing
 * for the deletion to find the paths; a stream that was never redirected keeps an empty path and
 * is skipped.
 */
#include "misc/StandardStreams.h"

#include <cstdio>
#include <string>

#include "platform/FileSystem.h"

namespace {

// The files the streams were redirected to; empty when not redirected.
std::string s_stdoutPath;
std::string s_stderrPath;

std::string folderPath(const String* folder) {
    // UTF-8 keeps every character of the folder's name, so a documents folder
    // with letters beyond basic Latin works.
    if (folder) return folder->toUtf8();
    return platform::currentDirectory();
}

std::string joinPath(const std::string& folder, const char* name) {
    // An empty folder gives the bare name, which then opens relative to the working directory; a
    // trailing slash is not doubled: "docs/" and "docs" both give "docs/stdout.txt".
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

void deleteIfEmpty(const std::string& path) {
    if (path.empty()) return;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    // A file whose first read hits end of file is empty; a file that cannot be opened is left
    // alone.
    const bool empty = std::fgetc(file) == EOF;
    std::fclose(file);
    if (empty) std::remove(path.c_str());
}

}  // namespace

bool redirectStandardStreams(bool redirectStderr, const char* stderrName, bool redirectStdout,
                             const char* stdoutName, const String* folder) {
    if (redirectStdout) {
        if (!stdoutName) return false;
        const std::string path = joinPath(folderPath(folder), stdoutName);
        if (!std::freopen(path.c_str(), "w", stdout)) return false;
        std::setvbuf(stdout, nullptr, _IOFBF, 512);
        s_stdoutPath = path;
    }
    if (redirectStderr) {
        const std::string path = stderrName ? joinPath(folderPath(folder), stderrName) : std::string();
        if (path.empty() || !std::freopen(path.c_str(), "w", stderr)) {
            std::fclose(stdout);
            return false;
        }
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        s_stderrPath = path;
    }
    return true;
}

void closeStandardStreams(bool deleteEmptyStdout, bool deleteEmptyStderr) {
    std::fclose(stdout);
    std::fclose(stderr);
    if (deleteEmptyStdout) deleteIfEmpty(s_stdoutPath);
    if (deleteEmptyStderr) deleteIfEmpty(s_stderrPath);
}
