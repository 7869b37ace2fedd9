#pragma once
// Helpers shared by the tests of every layer.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// The per-process temporary home the test main made (HOME, the XDG folders and
// both registry stores live inside it).
const std::string& testHome();

// A fresh, empty folder inside the test home, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(std::string_view name) const { return m_path + "/" + std::string(name); }

private:
    std::string m_path;
};

// Writes bytes to a file, creating missing folders. False on failure.
bool writeFile(const std::string& path, std::string_view bytes);
// Reads a whole file; "" when it cannot be read.
std::string readFile(const std::string& path);

// How often the needle occurs in the haystack (overlapping occurrences count).
unsigned countOf(const std::string& haystack, const std::string& needle);

// The bytes `write` puts into a fresh file at `path` (the file is expected to
// open and the write to succeed).
std::string writtenBytes(const std::function<bool(std::FILE*)>& write, const std::string& path);

// Sets an environment variable for one scope (null removes it) and puts the old
// value, or its absence, back on destruction.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Captures what is written to standard error (or output) by file descriptor, C
// stdio and iostreams alike, between construction and text().
class CaptureStream {
public:
    enum Which { Output = 1, Error = 2 };
    explicit CaptureStream(Which which = Error);
    ~CaptureStream();
    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;

    // Stops capturing (once) and returns everything written.
    std::string text();
    // Everything written so far; capturing goes on.
    std::string sofar() const;

private:
    int m_fd;
    int m_saved;
    std::string m_file;
    bool m_done = false;
    std::string m_text;
};

// A second descriptor for an open one (standard error stays reachable after a
// test redirects or closes stream 2), and a raw write to it. -1 / false on failure.
int duplicateDescriptor(int fd);
bool writeDescriptor(int fd, std::string_view bytes);

// Lowers the largest file this process may write to `bytes` for one scope: a
// write past it fails (EFBIG) instead of ending the process. Shows what a save
// does when the disk fills up half-way. With KILL a write past it ends the
// process at once (SIGXFSZ), as a kill in the middle of a save would (for
// death tests).
class ScopedFileSizeLimit {
public:
    enum Excess { FAIL, KILL };
    explicit ScopedFileSizeLimit(std::uint64_t bytes, Excess excess = FAIL);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    std::uint64_t m_soft;
    void (*m_handler)(int);
};

// The id of a process that has ended (a child that exits at once, reaped), for
// files named after a process that no longer runs.
long endedProcessId();

// A folder of committed fixtures: tests/fixtures/<relative>.
std::string fixturePath(std::string_view relative);
// A file of the source tree (sourcePath("data")) and of the build tree
// (binaryPath("bin/bangc")). Kept out of the test programs' compile lines so
// that their objects do not depend on where the clone lives.
std::string sourcePath(std::string_view relative);
std::string binaryPath(std::string_view relative);

}  // namespace testing_support
