#pragma once
// Files and folders. Paths are UTF-8; "/" and "\" are both accepted as separators.
// Data made on Windows may name files in another case than they have on disk:
// every operation that reads an existing file resolves its path first.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The path to hand to the operating system: separators become "/"; when the
// path does not exist as written, each component that does not exist exactly is
// matched case-insensitively (ASCII letters) against its folder's entries, the
// exact name winning over a case variant. Components after the first one that
// matches nothing are kept as written, so the result also serves to create files.
std::string resolvePath(std::string_view path);

// Windows wildcard matching of a file name: "*" any run, "?" one character,
// case-insensitive; "*.*" also matches names without a dot, a pattern ending
// in "." matches names without an extension.
bool wildcardMatch(std::u16string_view pattern, std::u16string_view name);

struct DirectoryEntry {
    std::string name;       // UTF-8, no folder part
    bool isDirectory = false;
};

// The entries of a folder, "." and ".." included, in the order the system gives
// them. False when the folder cannot be read.
bool listDirectory(std::string_view path, std::vector<DirectoryEntry>& entries);

struct FileInfo {
    bool isDirectory = false;
    bool isReadOnly = false;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;      // seconds since 1970, UTC
    std::int64_t modifiedNanoseconds = 0;  // within that second
    std::int64_t createdSeconds = 0;       // the status-change time stands in for creation
};

bool fileInfo(std::string_view path, FileInfo& info);   // false when it does not exist
bool fileExists(std::string_view path);                  // a file or a folder
bool isDirectory(std::string_view path);

bool makeDirectory(std::string_view path);               // one level; true when it exists afterwards
bool makeDirectories(std::string_view path);             // every missing level
bool removeFile(std::string_view path);
bool removeDirectory(std::string_view path);             // empty folders only
bool renameFile(std::string_view from, std::string_view to);   // replaces an existing target
bool setModifiedTime(std::string_view path, std::int64_t seconds, std::int64_t nanoseconds = 0);
bool setReadOnly(std::string_view path, bool readOnly);

// fopen on the resolved path.
std::FILE* openFile(std::string_view path, const char* mode);

// Writes a whole file atomically: a temporary file in the same folder, flushed,
// then renamed over the target. A reader sees the old or the new content, never a part.
// Temporary files of the same target that earlier writes left behind (their
// process no longer runs, or they are over an hour old) are removed first.
bool writeFileAtomically(std::string_view path, std::string_view bytes);

// The same in steps, for writers that stream into a FILE: openTemporaryBeside
// makes the temporary file (its name goes to `temporary`) and opens it "wb";
// commitTemporary flushes it to disk, closes it and renames it over the target;
// discardTemporary closes and removes it. The target is untouched until the
// rename: a failed commit removes the temporary and leaves the old file.
std::FILE* openTemporaryBeside(std::string_view path, std::string& temporary);
bool commitTemporary(std::FILE* file, const std::string& temporary, std::string_view path);
void discardTemporary(std::FILE* file, const std::string& temporary);
bool readWholeFile(std::string_view path, std::string& bytes);

// Takes an exclusive advisory lock on an open file without waiting; false when
// another process holds it. Released when the file is closed.
bool lockFileExclusive(std::FILE* file);

std::string currentDirectory();
bool setCurrentDirectory(std::string_view path);
std::string executableDirectory();   // folder of the running program, no trailing "/"
std::string temporaryDirectory();    // $TMPDIR or /tmp

}  // namespace platform
