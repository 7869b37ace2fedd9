/*
 * Implements the file-system helpers on POSIX calls, passing every caller-supplied path through
 * resolvePath so that a name written in another case than it has on disk still finds the entry.
 * resolvePath rebuilds a missing path one component at a time, asking findCaseVariant for any
 * component that does not exist exactly. Atomic writes share one route: atomicTarget resolves the
 * target, createTemporary clears leftovers and makes a uniquely named file beside it, the bytes
 * are written and synced, and renameTemporary moves it over the target. A process-wide atomic
 * counter keeps temporary names distinct across calls and threads.
 */
#include "platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/Text.h"

namespace platform {

namespace {

// Turns every backslash into "/", so "Data\Maps\a.dat" becomes "Data/Maps/a.dat"; nothing else in
// the path changes.
std::string withSlashes(std::string_view path) {
    std::string result(path);
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

// Uses lstat, so a symbolic link counts as existing even when what it points to is gone, and
// resolution takes it as it is.
bool existsAsWritten(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// An empty folder gives the bare name, and a folder already ending in "/" (such as the root) gets
// no second slash: ("", "a") is "a", ("/", "a") is "/a", ("x", "a") is "x/a".
std::string joinPath(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

// The entry of folder whose name equals name but for ASCII case; "" when none.
// Of several case variants the smallest name (byte order) wins, so the choice
// does not depend on the order the system lists them in.
std::string findCaseVariant(const std::string& folder, std::string_view name) {
    // An empty folder, as resolvePath has before the first component of a relative path, means the
    // current directory.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    std::string found;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view entryName(entry->d_name);
        if (!equalsIgnoringAsciiCase(entryName, name)) continue;
        if (found.empty() || entryName < found) found = entryName;
    }
    ::closedir(dir);
    return found;
}

// The folder part of a resolved path ("." for a bare name).
std::string parentFolder(const std::string& path) {
    // Examples: "x/y/z" gives "x/y", "/a" gives "/" rather than "", and "a" gives ".".
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Loops because write may take fewer bytes than asked; an interrupted call (EINTR) is retried, and
// any other error returns false with part of the bytes possibly written.
bool writeAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Incremented on every attempt at a temporary name; being atomic, two threads of one process never
// build the same name.
std::atomic<unsigned> g_temporaryCounter{0};

}  // namespace

// A path that exists as written comes back unchanged but for its separators, so the folder scans
// below run only for missing paths.
std::string resolvePath(std::string_view path) {
    std::string written = withSlashes(path);
    if (written.empty() || existsAsWritten(written)) return written;

    const bool absolute = written.front() == '/';
    // A lone "/" is not counted as a trailing slash; it always exists and returns above.
    const bool trailingSlash = written.size() > 1 && written.back() == '/';

    // Splitting drops empty components, so a doubled slash as in "a//b" becomes "a/b" in the
    // rebuilt path.
    std::vector<std::string_view> parts;
    std::string_view rest(written);
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }

    std::string result = absolute ? "/" : "";
    std::size_t i = 0;
    for (; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        std::string candidate = joinPath(result, part);
        // "." and ".." are taken as they are, without looking at the disk. Example: on disk
        // "data/maps/Level1.dat", asked for "Data/Maps/level1.DAT": "Data" is missing,
        // findCaseVariant gives "data", and likewise "maps" and "Level1.dat", so the result is
        // "data/maps/Level1.dat".
        if (part == "." || part == ".." || existsAsWritten(candidate)) {
            result = std::move(candidate);
            continue;
        }
        std::string variant = findCaseVariant(result, part);
        // No entry matches at all: this component and the rest are appended as written by the loop
        // below, e.g. "data/New/file.txt" when "data" exists but nothing like "new" does.
        if (variant.empty()) break;
        result = joinPath(result, variant);
    }
    // Everything after the first component that matched nothing stays as written.
    for (; i < parts.size(); ++i) result = joinPath(result, parts[i]);
    // Restores the trailing slash that the splitting removed, so callers can still tell a folder
    // was meant; atomicTarget relies on it.
    if (trailingSlash && !result.empty() && result.back() != '/') result += '/';
    return result;
}

namespace {

// Code points of a 16-bit text with ASCII letters lowered; a lone surrogate stays one unit.
std::u32string foldedCodePoints(std::u16string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one becomes one code point: 0xD83D 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Only A to Z are lowered; other letters keep
        // their case.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= U'A' && c <= U'Z') {
            c = c - U'A' + U'a';
        }
        result.push_back(c);
    }
    return result;
}

// "*" any run, "?" exactly one character; the last "*" is retried on a mismatch.
bool plainMatch(std::u32string_view pattern, std::u32string_view name) {
    // On a mismatch the pattern resumes just after the last "*", which then swallows one more name
    // character. Example "*x" against "yx": the star is recorded, "x" fails on "y", the star takes
    // "y", and "x" then matches "x".
    std::size_t p = 0, n = 0;
    std::size_t starPattern = std::u32string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starPattern != std::u32string_view::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    // Stars left at the end of the pattern match the empty rest, so "abc*" matches "abc".
    return p == pattern.size();
}

}  // namespace

// Both sides are folded first, so case of ASCII letters never matters; the extra rules apply only
// when the plain match fails and the name has no dot. Example: "*.*" against "README" fails
// plainly, then its ".*" is cut and "*" matches; "abc." against "ABC" matches as "abc".
bool wildcardMatch(std::u16string_view pattern, std::u16string_view name) {
    const std::u32string p = foldedCodePoints(pattern);
    const std::u32string n = foldedCodePoints(name);
    if (plainMatch(p, n)) return true;
    const bool nameHasDot = n.find(U'.') != std::u32string::npos;
    if (nameHasDot) return false;
    std::u32string_view view(p);
    // "name.*" also matches "name"; "name." matches "name" (no extension).
    if (view.size() >= 2 && view.substr(view.size() - 2) == U".*") {
        return plainMatch(view.substr(0, view.size() - 2), n);
    }
    if (!view.empty() && view.back() == U'.') {
        return plainMatch(view.substr(0, view.size() - 1), n);
    }
    return false;
}

// entries is cleared first, so on failure it is left empty; the folder is the resolved one.
bool listDirectory(std::string_view path, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    const std::string folder = resolvePath(path);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    while (const dirent* entry = ::readdir(dir)) {
        DirectoryEntry item;
        item.name = entry->d_name;
        // DT_DIR comes from the listing itself; for DT_UNKNOWN or a link the entry is stat'ed,
        // which follows links, so a link to a folder counts as a folder. Any other type stays not
        // a folder.
        if (entry->d_type == DT_DIR) {
            item.isDirectory = true;
        } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            item.isDirectory = ::stat(joinPath(folder, item.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(std::move(item));
    }
    ::closedir(dir);
    return true;
}

bool fileInfo(std::string_view path, FileInfo& info) {
    struct stat st;
    // stat follows symbolic links, so the information describes the file a link points to.
    if (::stat(resolvePath(path).c_str(), &st) != 0) return false;
    info.isDirectory = S_ISDIR(st.st_mode);
    // Only the owner's write bit is looked at, which is the one setReadOnly(path, false) sets.
    info.isReadOnly = (st.st_mode & S_IWUSR) == 0;
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.modifiedSeconds = st.st_mtim.tv_sec;
    info.modifiedNanoseconds = st.st_mtim.tv_nsec;
    info.createdSeconds = st.st_ctim.tv_sec;
    return true;
}

bool fileExists(std::string_view path) {
    struct stat st;
    return !path.empty() && ::stat(resolvePath(path).c_str(), &st) == 0;
}

bool isDirectory(std::string_view path) {
    struct stat st;
    return !path.empty() && ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirectory(std::string_view path) {
    const std::string resolved = resolvePath(path);
    if (resolved.empty()) return false;
    // Mode 0777 is narrowed by the process umask. When mkdir fails, the call still succeeds if a
    // folder is already there; an existing plain file gives false.
    if (::mkdir(resolved.c_str(), 0777) == 0) return true;
    struct stat st;
    return errno == EEXIST && ::stat(resolved.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirectories(std::string_view path) {
    const std::string resolved = resolvePath(path);
    if (resolved.empty()) return false;
    struct stat st;
    // An existing path is accepted only as a folder, so a file in the way gives false without
    // creating anything.
    if (::stat(resolved.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // Create each level in turn; the levels that exist already are skipped.
    std::size_t position = 0;
    for (;;) {
        // Searching from position + 1 skips the leading "/" of an absolute path. Trace of
        // "/a/b/c": levels "/a", "/a/b", then find gives npos and substr takes the whole "/a/b/c",
        // after which the loop returns.
        position = resolved.find('/', position + 1);
        const std::string level = resolved.substr(0, position);
        // A level that already exists as a folder is passed over; EEXIST on a non-folder, or any
        // other error, returns false, possibly after creating the upper levels.
        if (!level.empty() && level != "/" && ::mkdir(level.c_str(), 0777) != 0) {
            if (errno != EEXIST || ::stat(level.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        }
        if (position == std::string::npos) return true;
    }
}

bool removeFile(std::string_view path) {
    return !path.empty() && ::unlink(resolvePath(path).c_str()) == 0;
}

bool removeDirectory(std::string_view path) {
    return !path.empty() && ::rmdir(resolvePath(path).c_str()) == 0;
}

bool renameFile(std::string_view from, std::string_view to) {
    if (from.empty() || to.empty()) return false;
    return ::rename(resolvePath(from).c_str(), resolvePath(to).c_str()) == 0;
}

bool setModifiedTime(std::string_view path, std::int64_t seconds, std::int64_t nanoseconds) {
    if (path.empty()) return false;
    // Carry whole seconds out of the nanoseconds so the kernel accepts them.
    seconds += nanoseconds / 1000000000;
    nanoseconds %= 1000000000;
    // Example: 2500000000 ns carries 2 s and leaves 500000000; -1 ns carries nothing and here
    // becomes 999999999 with one second borrowed, since utimensat needs tv_nsec from 0 to
    // 999999999.
    if (nanoseconds < 0) {
        nanoseconds += 1000000000;
        --seconds;
    }
    timespec times[2];
    // UTIME_OMIT leaves the access time as it is; only the modification time is set, and with
    // flags 0 it lands on the file a link points to.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>(nanoseconds);
    return ::utimensat(AT_FDCWD, resolvePath(path).c_str(), times, 0) == 0;
}

bool setReadOnly(std::string_view path, bool readOnly) {
    if (path.empty()) return false;
    const std::string resolved = resolvePath(path);
    struct stat st;
    if (::stat(resolved.c_str(), &st) != 0) return false;
    // Keeps permission, setuid, setgid and sticky bits and drops the file-type bits. Read-only
    // clears the write bit of owner, group and others; writable adds back only the owner's.
    mode_t mode = st.st_mode & 07777;
    if (readOnly) {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else {
        mode |= S_IWUSR;
    }
    return ::chmod(resolved.c_str(), mode) == 0;
}

std::FILE* openFile(std::string_view path, const char* mode) {
    if (path.empty() || !mode) return nullptr;
    return std::fopen(resolvePath(path).c_str(), mode);
}

namespace {

// Temporary files are named "." + the target's name + ".tmp" + the writing
// process's id + "_" + a counter.
std::string temporaryPrefix(const std::string& baseName) { return "." + baseName + ".tmp"; }

// Temporaries older than this are left over whatever their process id says
// (the id may have passed to another process since).
constexpr std::int64_t STALE_TEMPORARY_SECONDS = 3600;

bool processRuns(long pid) {
    // Signal 0 sends nothing but tells whether the process exists; EPERM means it exists under
    // another user. Ids of 0 or less, which kill treats as process groups, and ids pid_t cannot
    // hold are refused.
    if (pid <= 0 || pid != static_cast<long>(static_cast<pid_t>(pid))) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes the temporary files of the target that earlier writes left behind (a
// process killed while writing): those of a process that no longer runs, and
// those older than STALE_TEMPORARY_SECONDS.
void removeStaleTemporaries(const std::string& folder, const std::string& baseName) {
    const std::string prefix = temporaryPrefix(baseName);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        // The name must be longer than the prefix. Example for target "save.dat":
        // ".save.dat.tmp1234_7" leaves rest "1234_7", underscore at 4, process id 1234.
        if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
        // The process id, then "_" and the counter.
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t underscore = rest.find('_');
        // Only 1 to 9 digits, one "_", and at least one more digit are accepted; any other shape,
        // such as a file of similar name that some other writer made, is left alone.
        if (underscore == 0 || underscore == std::string_view::npos || underscore > 9 ||
            underscore + 1 == rest.size())
            continue;
        bool digits = true;
        for (char c : rest)
            if (c != '_' && (c < '0' || c > '9')) digits = false;
        if (!digits || rest.find('_', underscore + 1) != std::string_view::npos) continue;
        const long pid = std::strtol(std::string(rest.substr(0, underscore)).c_str(), nullptr, 10);
        const std::string path = joinPath(folder, name);
        struct stat st;
        // Links and folders are never removed, only regular files.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A temporary of a running process, this one included, is kept while it is at most an hour
        // old.
        if (!processRuns(pid) || now - st.st_mtime > STALE_TEMPORARY_SECONDS) stale.push_back(path);
    }
    ::closedir(dir);
    // Removal waits until the listing is closed, so the folder is not changed while readdir walks
    // it.
    for (const std::string& path : stale) ::unlink(path.c_str());
}

// A new, unique temporary file beside the target (so the rename stays on one
// file system), with the permissions of the file it will replace; -1 on failure.
int createTemporary(const std::string& target, std::string& temporary) {
    const std::string folder = parentFolder(target);
    // For a bare name find_last_of gives npos, and npos + 1 wraps to 0, so the whole target is the
    // base name.
    const std::string baseName = target.substr(target.find_last_of('/') + 1);
    removeStaleTemporaries(folder, baseName);
    int fd = -1;
    // O_EXCL makes open fail with EEXIST on a name already taken, so an existing file is never
    // reused; that case tries the next counter, up to 100 times, while any other error fails at
    // once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = joinPath(folder, temporaryPrefix(baseName) + std::to_string(::getpid()) + "_" +
                                         std::to_string(g_temporaryCounter++));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return -1;
    }
    if (fd < 0) return -1;
    struct stat st;
    // Without an existing regular target the file keeps mode 0666 narrowed by the umask.
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
    return fd;
}

// Renames the written temporary over the target and makes the rename durable;
// false (the temporary removed) when the rename fails.
bool renameTemporary(const std::string& temporary, const std::string& target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Syncing the folder makes the new directory entry durable; if the folder cannot be opened,
    // the rename still counts as done.
    int dirFd = ::open(parentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// The resolved target of an atomic write; "" when the path names no file.
std::string atomicTarget(std::string_view path) {
    if (path.empty()) return std::string();
    std::string target = resolvePath(path);
    // A path ending in "/" names a folder, so no file is written there.
    if (target.back() == '/') return std::string();
    return target;
}

}  // namespace

bool writeFileAtomically(std::string_view path, std::string_view bytes) {
    const std::string target = atomicTarget(path);
    if (target.empty()) return false;
    std::string temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) return false;
    // close is evaluated before it is combined with the earlier result, so the descriptor is
    // closed even when writing or fsync failed, and a failing close also fails the write.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename comes only after the bytes are on disk, so the target holds either the old or the
    // new content.
    return renameTemporary(temporary, target);
}

std::FILE* openTemporaryBeside(std::string_view path, std::string& temporary) {
    // temporary is cleared first, so on any failure the caller holds an empty name, which
    // discardTemporary ignores.
    temporary.clear();
    const std::string target = atomicTarget(path);
    if (target.empty()) return nullptr;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) return nullptr;
    // On success the FILE owns the descriptor: closing the FILE closes it.
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(temporary.c_str());
        temporary.clear();
    }
    return file;
}

bool commitTemporary(std::FILE* file, const std::string& temporary, std::string_view path) {
    if (!file) return false;
    // fflush hands the buffer to the descriptor, ferror catches earlier failed writes through the
    // stream, then fsync; fclose runs in every case afterwards.
    bool ok = std::fflush(file) == 0 && !std::ferror(file) && ::fsync(::fileno(file)) == 0;
    ok = (std::fclose(file) == 0) && ok;
    // The target is resolved again from path, so the caller must pass the same path it gave
    // openTemporaryBeside.
    const std::string target = atomicTarget(path);
    if (!ok || target.empty()) {
        ::unlink(temporary.c_str());
        return false;
    }
    return renameTemporary(temporary, target);
}

void discardTemporary(std::FILE* file, const std::string& temporary) {
    // Accepts a null file and an empty name, as openTemporaryBeside leaves them on failure.
    if (file) std::fclose(file);
    if (!temporary.empty()) ::unlink(temporary.c_str());
}

bool readWholeFile(std::string_view path, std::string& bytes) {
    bytes.clear();
    if (path.empty()) return false;
    int fd = ::open(resolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // A folder can be opened read-only but holds no bytes to read, so it is refused.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size only reserves room; reading goes on until read returns 0, so a file that grows
    // meanwhile is still read to its end.
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

bool lockFileExclusive(std::FILE* file) {
    if (!file) return false;
    // LOCK_NB makes flock fail at once instead of waiting while another holder has the lock.
    return ::flock(::fileno(file), LOCK_EX | LOCK_NB) == 0;
}

std::string currentDirectory() {
    // Starts at 256 bytes and doubles on ERANGE; beyond 1 MiB, or on any other error, an empty
    // string is returned. The resize drops the unused tail after getcwd's terminator.
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            buffer.resize(std::strlen(buffer.c_str()));
            return buffer;
        }
        if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

bool setCurrentDirectory(std::string_view path) {
    return !path.empty() && ::chdir(resolvePath(path).c_str()) == 0;
}

std::string executableDirectory() {
    std::string buffer(4096, '\0');
    for (;;) {
        // readlink writes no terminator and truncates silently, so a result that fills the buffer
        // may be cut: the buffer doubles and the read repeats. Without /proc/self/exe the current
        // directory is returned.
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return currentDirectory();
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return parentFolder(buffer);
}

std::string temporaryDirectory() {
    const char* value = std::getenv("TMPDIR");
    // An unset or empty TMPDIR gives "/tmp"; trailing slashes are dropped, but a lone "/" stays.
    std::string folder = (value && *value) ? value : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace platform
