/*
 * Implements the shared test helpers. Scratch folders and capture files get names inside the
 * per-process test home from one counter and the process id. Each scoped helper (environment
 * variable, stream capture, file size limit) saves the state it changes in its constructor and
 * puts it back in its destructor. CaptureStream swaps a raw descriptor for a file, so output
 * reaches that file whether it is written through write, stdio or iostreams. The file helpers
 * report failure by their return value instead of throwing.
 */
#include "support/TestSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace testing_support {

namespace {
// Shared by TempDir and CaptureStream. Each use takes a new number, so two names made in one
// process never repeat.
std::atomic<unsigned> g_counter{0};
}

TempDir::TempDir() {
    // Loops until create_directories reports that it made a new folder; a name that already exists
    // gives false, and the next try takes the next counter value.
    for (;;) {
        std::string candidate = testHome() + "/tmp" + std::to_string(getpid()) + "_" + std::to_string(g_counter++);
        std::error_code ec;
        if (fs::create_directories(candidate, ec)) {
            m_path = candidate;
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Gives the owner full rights back first, in case a test took them away, so that remove_all
    // can still enter the folder and delete its contents. Errors go into ec, so the destructor
    // never throws.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

bool writeFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::path p(path);
    // Missing parent folders are made first; if that fails, the open below fails and the function
    // returns false.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // False also when the write stops part-way, as it does under a ScopedFileSizeLimit.
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

unsigned countOf(const std::string& haystack, const std::string& needle) {
    unsigned count = 0;
    // Searching again from one past each hit counts overlapping hits: "aa" in "aaa" gives 2. An
    // empty needle matches at every position, so it counts haystack.size() + 1.
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++count;
    return count;
}

std::string writtenBytes(const std::function<bool(std::FILE*)>& write, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // Non-fatal checks, since ASSERT cannot be used in a function that returns a value. The file
    // is read back only after fclose, so every buffered byte is in it.
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(write(file));
    std::fclose(file);
    return readFile(path);
}

ScopedEnvironment::ScopedEnvironment(const char* name, const char* value) : m_name(name) {
    // The old value is copied before setenv can replace it. An unset variable leaves m_old empty,
    // so the destructor removes the variable again instead of setting it.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnvironment::~ScopedEnvironment() {
    if (m_old) {
        setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

CaptureStream::CaptureStream(Which which) : m_fd(which == Output ? 1 : 2) {
    // Flushing first sends output written before the capture to the real stream, not into the
    // file.
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    m_file = testHome() + "/capture" + std::to_string(getpid()) + "_" + std::to_string(g_counter++);
    std::FILE* f = std::fopen(m_file.c_str(), "w+b");
    // The original descriptor is kept in m_saved, and the capture file takes its number. The FILE
    // can be closed at once because the duplicated descriptor keeps the file open.
    m_saved = dup(m_fd);
    dup2(fileno(f), m_fd);
    std::fclose(f);
}

// Puts the stream back even when text() was never called.
CaptureStream::~CaptureStream() { text(); }

std::string CaptureStream::text() {
    // Only the first call restores the descriptor and reads the file; later calls return the
    // stored text.
    if (!m_done) {
        std::fflush(nullptr);
        std::cout.flush();
        std::cerr.flush();
        // Flushing before dup2 makes buffered output land in the file rather than on the restored
        // stream. The capture file is removed once it has been read.
        dup2(m_saved, m_fd);
        close(m_saved);
        m_text = readFile(m_file);
        std::remove(m_file.c_str());
        m_done = true;
    }
    return m_text;
}

// Reads the file while the redirection stays in place; after text(), only the stored text is left.
std::string CaptureStream::sofar() const {
    if (m_done) return m_text;
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    return readFile(m_file);
}

int duplicateDescriptor(int fd) { return dup(fd); }

bool writeDescriptor(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        // Stops on an error or on a write of zero bytes; after a short write, the loop sends the
        // rest.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t bytes, Excess excess) {
    rlimit limit{};
    // Only the soft limit changes. The hard limit is kept, so the destructor can raise the soft
    // limit back to the saved value.
    getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = limit.rlim_cur;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
    // With SIG_IGN the signal is ignored and the write fails with EFBIG; with SIG_DFL the default
    // action ends the process. The previous handler is kept for the destructor.
    m_handler = std::signal(SIGXFSZ, excess == KILL ? SIG_DFL : SIG_IGN);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(m_soft);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

long endedProcessId() {
    const pid_t child = fork();
    // The child exits at once, and waitpid reaps it, so its id names a process that no longer
    // exists. If fork fails, -1 is returned.
    if (child == 0) _exit(0);
    if (child > 0) waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

}  // namespace testing_support
