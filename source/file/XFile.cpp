/*
 * Gives String paths to the platform file-system calls, converting each path to UTF-8 first.
 * Searches go through splitSearchPath, findEntries and findFirst: a path whose last component
 * holds "*" or "?" resolves to the matching entry of its folder that comes first by name, and any
 * other path is looked up directly. Listings join folder and pattern into one search path, keep
 * the entries of the wanted kind and sort them by text. A replacement write hands the temporary
 * file's name back to the caller, who passes it on to commitReplacement or discardReplacement.
 */
#include "file/XFile.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "error/XAssert.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace file {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string utf8(const String& s) { return s.toUtf8(); }

Symbol symbolOf(const std::string& name) {
    const std::u16string wide = platform::fromUtf8(name);
    return Symbol(wide.c_str());
}

// Splits a search path at its last separator into the folder to list and the
// name pattern of its entries.
void splitSearchPath(const std::string& path, std::string& folder, std::string& pattern) {
    // Both separators count, so "a/b\c.txt" splits at the backslash into folder "a/b" and pattern
    // "c.txt".
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos) {
        // Without a separator the current folder "." is listed and the whole path is the pattern.
        folder.assign(1, '.');
        pattern = path;
    } else {
        // A separator at index 0 means the root, so "/x*" lists "/" with pattern "x*"; in every
        // other case the separator itself is dropped from both halves.
        folder = separator == 0 ? std::string("/") : path.substr(0, separator);
        pattern = path.substr(separator + 1);
    }
}

// The entries of folder whose names match the wildcard pattern, in the order the
// system lists them. False when the folder cannot be read.
bool findEntries(const std::string& folder, const std::string& pattern,
                 std::vector<platform::DirectoryEntry>& found) {
    found.clear();
    std::vector<platform::DirectoryEntry> entries;
    // On failure found stays empty, because it was cleared above.
    if (!platform::listDirectory(folder, entries)) return false;
    const std::u16string widePattern = platform::fromUtf8(pattern);
    for (platform::DirectoryEntry& entry : entries) {
        // Pattern and name are both compared in UTF-16 form; matching entries are moved out of the
        // local list, which is dropped afterwards.
        if (platform::wildcardMatch(widePattern, platform::fromUtf8(entry.name))) found.push_back(std::move(entry));
    }
    return true;
}

// The first entry a search for path finds: the path itself, or, when its last
// component holds wildcards, the first matching entry of its folder (by name, so
// the answer does not depend on the order the system lists them in).
bool findFirst(const String& path, platform::FileInfo& info) {
    const std::string text = utf8(path);
    if (text.empty()) return false;
    std::string folder, pattern;
    splitSearchPath(text, folder, pattern);
    // Without wildcards the path is asked about directly, so a missing file gives fileInfo's false
    // rather than an empty listing.
    if (pattern.find_first_of("*?") == std::string::npos) return platform::fileInfo(text, info);

    std::vector<platform::DirectoryEntry> found;
    if (!findEntries(folder, pattern, found) || found.empty()) return false;
    // Comparing UTF-8 bytes puts "B.txt" before "a.txt"; among equal names the first one listed
    // wins.
    auto first = std::min_element(found.begin(), found.end(),
                                  [](const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) {
                                      return a.name < b.name;
                                  });
    // Keeps the root from turning into "//name".
    const std::string entryPath = (folder == "/" ? folder : folder + "/") + first->name;
    return platform::fileInfo(entryPath, info);
}

// Ascending by text, code unit by code unit ("B" before "a"); equal texts are
// the same symbol, so the order is fully determined.
void sortByText(container::Vector<Symbol>& symbols) {
    // The stable sort keeps texts that compare equal, such as one file found by two patterns, in
    // the order they were appended.
    std::stable_sort(symbols.begin(), symbols.end(), [](const Symbol& a, const Symbol& b) {
        return platform::compareText(a.text(), b.text()) < 0;
    });
}

// Appends the names of the entries that folder + pattern finds and that are
// (or are not) folders.
void appendMatches(const String& folder, const String& pattern, bool folders, container::Vector<Symbol>& out) {
    std::u16string search;
    if (folder.numChars() == 0) {
        // An empty folder becomes ".\" so that the split yields "." as the folder to list.
        search = u".\\";
    } else {
        search.assign(folder.text(), folder.numChars());
        // A backslash is added unless one already ends the folder, so "data" and "*.png" give
        // "data\*.png", which splits back into "data" and "*.png".
        if (search.back() != u'\\') search += u'\\';
    }
    search.append(pattern.text(), pattern.numChars());

    std::string searchFolder, namePattern;
    splitSearchPath(platform::toUtf8(search), searchFolder, namePattern);
    std::vector<platform::DirectoryEntry> found;
    // An unreadable folder appends nothing.
    if (!findEntries(searchFolder, namePattern, found)) return;
    for (const platform::DirectoryEntry& entry : found) {
        // Only the bare entry name is stored, without the folder.
        if (entry.isDirectory == folders) out.put(symbolOf(entry.name));
    }
}

}  // namespace

// ---- single files -----------------------------------------------------------

std::FILE* open(const String& path, const String& mode) {
    const std::string text = utf8(path);
    const std::string modeText = utf8(mode);
    // An empty path or mode gives null before any system call.
    if (text.empty() || modeText.empty()) return nullptr;
    if (platform::isDirectory(text)) return nullptr;
    return platform::openFile(text, modeText.c_str());
}

int close(std::FILE* file) {
    XASSERT(file);
    // Checked after the assertion as well, so a build in which XASSERT stops nothing still answers
    // EOF for a null stream.
    if (!file) return EOF;
    return std::fclose(file);
}

std::FILE* openReplacement(const String& path, String& temporary) {
    const std::string text = utf8(path);
    std::string temporaryText;
    // temporary is assigned in every case, even when no file was opened.
    std::FILE* file = text.empty() || platform::isDirectory(text) ? nullptr
                                                                    : platform::openTemporaryBeside(text, temporaryText);
    temporary = string::fromUtf8(temporaryText);
    return file;
}

bool commitReplacement(std::FILE* file, const String& temporary, const String& path) {
    return platform::commitTemporary(file, utf8(temporary), utf8(path));
}

void discardReplacement(std::FILE* file, const String& temporary) {
    platform::discardTemporary(file, utf8(temporary));
}

bool exists(const String& path) {
    platform::FileInfo info;
    // For a wildcard path this is true when any entry of the folder matches.
    return findFirst(path, info);
}

bool remove(const String& path) {
    const std::string text = utf8(path);
    // The empty check short-circuits, so an empty path never reaches removeFile.
    return !text.empty() && platform::removeFile(text);
}

bool size(const String& path, int& bytes) {
    platform::FileInfo info;
    if (!findFirst(path, info)) return false;
    // Going through 32 unsigned bits keeps only the low word: a size of 5368709120 gives
    // 1073741824, and sizes from 2^31 to 2^32-1 come out negative as int on two's-complement
    // targets.
    bytes = static_cast<int>(static_cast<std::uint32_t>(info.size));
    return true;
}

bool modificationTime(const String& path, std::uint32_t& lowWord, std::uint32_t& highWord) {
    platform::FileInfo info;
    if (!findFirst(path, info)) return false;
    // Converted to 64 unsigned bits so the shift can split it: 2^32 + 5 seconds gives low word 5
    // and high word 1.
    const auto seconds = static_cast<std::uint64_t>(info.modifiedSeconds);
    lowWord = static_cast<std::uint32_t>(seconds);
    highWord = static_cast<std::uint32_t>(seconds >> 32);
    return true;
}

bool touch(const String& path) {
    const std::string text = utf8(path);
    platform::FileInfo info;
    // fileInfo is used here, not findFirst, so wildcards are not expanded; a missing file, a
    // folder or a read-only file fails before anything is written.
    if (text.empty() || !platform::fileInfo(text, info) || info.isDirectory || info.isReadOnly) return false;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now);
    // Taking the whole seconds away leaves only the fraction, from 0 to 999999999 nanoseconds.
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(now - seconds);
    return platform::setModifiedTime(text, seconds.count(), nanoseconds.count());
}

bool copy(const String& source, const String& target) {
    const std::string from = utf8(source);
    const std::string to = utf8(target);
    // A target ending in a separator names a folder and is refused before the disk is touched.
    if (from.empty() || to.empty() || isSeparator(to.back())) return false;

    platform::FileInfo sourceInfo;
    if (!platform::fileInfo(from, sourceInfo) || sourceInfo.isDirectory) return false;
    platform::FileInfo targetInfo;
    // A target that does not exist yet is allowed; only an existing folder or a read-only file
    // blocks the copy.
    if (platform::fileInfo(to, targetInfo) && (targetInfo.isDirectory || targetInfo.isReadOnly)) return false;

    std::string bytes;
    // The whole source is held in memory before anything is written.
    if (!platform::readWholeFile(from, bytes)) return false;
    if (!platform::writeFileAtomically(to, bytes)) return false;
    // The result is not checked: once the bytes are written, the copy counts as done even if the
    // time cannot be set.
    platform::setModifiedTime(to, sourceInfo.modifiedSeconds, sourceInfo.modifiedNanoseconds);
    return true;
}

// ---- listings and folders ---------------------------------------------------

void listDrives(container::Vector<Symbol>& drives) {
    drives.clear();
    // Built once, on the first call.
    static const Symbol root(u"/");
    drives.put(root);
}

void listFiles(const String& folder, const String& patterns, container::Vector<Symbol>& files) {
    files.clear();
    container::Vector<String> patternList;
    // Each comma-separated pattern gets its own folder listing, so a file matched by two patterns
    // is appended twice.
    string::split(patterns, String(u","), patternList);
    for (const String& pattern : patternList) appendMatches(folder, pattern, false, files);
    // Sorting after every pattern has run makes the result independent of the order of the
    // patterns.
    sortByText(files);
}

void listSubdirectories(const String& folder, container::Vector<Symbol>& folders) {
    folders.clear();
    // "*.*" with only folders kept.
    appendMatches(folder, String(u"*.*"), true, folders);
    sortByText(folders);
}

String absolutePath(const String& path) {
    std::u16string text(path.text(), path.numChars());
    for (char16_t& c : text) {
        // Backslashes become "/" first, so "a\..\b" folds exactly like "a/../b".
        if (c == u'\\') c = u'/';
    }
    if (text.empty() || text.front() != u'/') {
        const std::u16string current = platform::fromUtf8(platform::currentDirectory());
        // An unknown current folder gives an empty String as the failure result.
        if (current.empty()) return String();
        text = text.empty() ? current : current + u"/" + text;
    }
    // Recorded before splitting, because empty parts are dropped below; "/" alone has size 1 and
    // does not count as trailing.
    const bool trailingSeparator = text.size() > 1 && text.back() == u'/';

    std::vector<std::u16string> parts;
    std::size_t start = 0;
    // The "<=" runs one more pass after the last separator so the final part is handled; for text
    // ending in "/" that part is empty and skipped. With current folder "/home", "x/./y/../z/"
    // becomes "/home/x/./y/../z/", keeps home, x and z, and gives "/home/x/z/".
    while (start <= text.size()) {
        std::size_t end = text.find(u'/', start);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string part = text.substr(start, end - start);
        if (part == u"..") {
            // ".." at the root is dropped, so "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }

    std::u16string result;
    for (const std::u16string& part : parts) result += u"/" + part;
    // When everything folds away the root is returned: "/a/../" gives "/", with no separator
    // added.
    if (result.empty()) {
        result = u"/";
    } else if (trailingSeparator) {
        result += u'/';
    }
    return String(result.c_str(), static_cast<unsigned>(result.size()));
}

bool Directory::exists(const String& path) {
    platform::FileInfo info;
    // Goes through findFirst, so a wildcard whose first match by name is a folder counts.
    return findFirst(path, info) && info.isDirectory;
}

bool Directory::createDirectory(const String& path) {
    const std::string text = utf8(path);
    // Any existing entry, file or folder, makes this false without trying to create anything.
    if (text.empty() || platform::fileExists(text)) return false;
    return platform::makeDirectory(text);
}

bool Directory::removeDirectory(const String& path) {
    const std::string text = utf8(path);
    return !text.empty() && platform::removeDirectory(text);
}

}  // namespace file
