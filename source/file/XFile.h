#pragma once
// Files and folders: the one layer through which both programs touch the file
// system.
//
// Paths are String values. Every operation accepts "/" and "\" as separators and
// hands the path to the system as UTF-8; a path that does not exist as written is
// matched component by component without regard to ASCII case (data made on
// Windows may name files in another case than they have on disk).
//
// Failures come back as a null stream, false or an empty text; nothing here
// reports by itself.

#include <cstdint>
#include <cstdio>

#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace file {

// ---- single files -----------------------------------------------------------

// Opens a file with a C library mode ("rb", "wb", "wb+"); null on failure and for
// a folder. The caller closes the stream with file::close.
std::FILE* open(const String& path, const String& mode);
// fclose's result; a null stream gives EOF (the postcard build asserts "file").
int close(std::FILE* file);

// A file written in full or not at all. openReplacement opens a new temporary
// file beside `path` for writing ("wb") and names it in `temporary`;
// commitReplacement flushes and closes it and renames it over `path`;
// discardReplacement closes and removes it. Until the rename the old file is
// untouched: a failed commit removes the temporary file and gives false.
std::FILE* openReplacement(const String& path, String& temporary);
bool commitReplacement(std::FILE* file, const String& temporary, const String& path);
void discardReplacement(std::FILE* file, const String& temporary);

// True when the path names a file or a folder. The last component may hold the
// wildcards "*" and "?": true when any entry of its folder matches.
bool exists(const String& path);
// Deletes a file; true on success.
bool remove(const String& path);
// The size in bytes of the (first matching) entry, cut to 32 bits.
bool size(const String& path, int& bytes);
// The last-write time of the (first matching) entry in seconds since
// 1970-01-01 00:00 UTC, as two 32-bit words, low word first.
bool modificationTime(const String& path, std::uint32_t& lowWord, std::uint32_t& highWord);
// Sets the last-write time of an existing, writable file to now. False (and
// nothing created) for a missing file, a folder or a read-only file.
bool touch(const String& path);
// Copies source over target, replacing an existing target. The copy is written
// to a temporary file beside the target and renamed over it, so a failed copy
// never leaves a half-written target. The target takes the source's last-write
// time. False for a missing source, a folder or a read-only target.
bool copy(const String& source, const String& target);

// ---- listings and folders ---------------------------------------------------

// The roots of the file systems: this system has the one root "/". Empties the
// vector first.
void listDrives(container::Vector<Symbol>& drives);

// The names of the files (not folders) in folder that match any of the
// comma-separated wildcard patterns (Windows rules: case-insensitive, "*.*" also
// matches names without a dot), sorted by their text code unit by code unit
// ("B.png" before "a.png"). A file that matches two patterns is listed twice. An
// empty folder text means the current folder; a missing folder gives nothing.
void listFiles(const String& folder, const String& patterns, container::Vector<Symbol>& files);
// The names of the folders in folder, "." and ".." included, sorted as above.
void listSubdirectories(const String& folder, container::Vector<Symbol>& folders);

// The absolute form of a path, worked out from the text alone (the path need
// not exist): a relative path is taken from the current folder, "." and ".."
// are folded, separators become "/". An empty path gives the current folder. A
// trailing separator is kept.
String absolutePath(const String& path);

class Directory {
public:
    // True when the path names a folder.
    static bool exists(const String& path);
    // Creates the last folder of the path (the folders above must exist). False
    // when it cannot be created or already exists.
    static bool createDirectory(const String& path);
    // Removes an empty folder; true on success.
    static bool removeDirectory(const String& path);
};

}  // namespace file
