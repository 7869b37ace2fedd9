/*
 * Runs a child program with its standard input and output joined to pipes the test holds, and
 * buffers its output so lines can be read within time limits. The constructor leaves m_pid at -1
 * on any failure, and the other methods check for that. fillBuffer is the one place that reads the
 * pipe: it feeds m_buffered for readLine and readAll and marks the end of output. wait reaps the
 * child once and caches its status, which the destructor relies on to avoid a second reap.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

namespace {

using ChildClock = std::chrono::steady_clock;

int millisecondsLeft(ChildClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ChildClock::now()).count();
    // Clamped at 0 because poll treats a negative timeout as waiting forever, while a passed
    // deadline must mean an immediate check.
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& args, bool quiet) {
    if (args.empty()) return;
    int input[2];
    int output[2];
    // Close-on-exec keeps the test's own pipe ends out of the child; the dup2 onto descriptors 0
    // and 1 gives the child fresh copies without the flag.
    if (pipe2(input, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends so that the output pipe reports end of file once the child
    // and anything it started have exited.
    close(input[0]);
    close(output[1]);
    if (failed != 0) {
        close(input[1]);
        close(output[0]);
        return;
    }
    m_pid = pid;
    m_input = input[1];
    m_output = output[0];
}

ChildProcess::~ChildProcess() {
    // Closing input first lets a child that reads until end of input finish by itself before it is
    // signalled.
    closeInput();
    if (m_pid > 0 && !m_reaped) {
        kill(m_pid, SIGTERM);
        // wait returns -1 both on timeout and for a child ended by a signal, so m_reaped tells the
        // two apart and only an unreaped child is killed.
        if (wait(2000) == -1 && !m_reaped) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    if (m_output >= 0) close(m_output);
}

bool ChildProcess::fillBuffer(int timeoutMilliseconds) {
    if (m_output < 0 || m_outputClosed) return false;
    pollfd entry{m_output, POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&entry, 1, timeoutMilliseconds);
    } while (ready < 0 && errno == EINTR);
    // A timeout or poll error returns false without marking the output closed, so later reads may
    // still succeed.
    if (ready <= 0) return false;
    char chunk[4096];
    ssize_t n = 0;
    do {
        n = read(m_output, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    // Zero bytes means end of file; from then on fillBuffer returns false at once.
    if (n <= 0) {
        m_outputClosed = true;
        return false;
    }
    m_buffered.append(chunk, static_cast<std::size_t>(n));
    return true;
}

bool ChildProcess::readLine(std::string& line, int timeoutMilliseconds) {
    // One deadline covers all the reads for this line, so several partial chunks cannot stretch
    // the wait past the limit; an unfinished line stays buffered for the next call.
    const ChildClock::time_point deadline = ChildClock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        const std::size_t end = m_buffered.find('\n');
        if (end != std::string::npos) {
            line = m_buffered.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            m_buffered.erase(0, end + 1);
            return true;
        }
        if (!fillBuffer(millisecondsLeft(deadline))) return false;
    }
}

std::string ChildProcess::readAll(int timeoutMilliseconds) {
    const ChildClock::time_point deadline = ChildClock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    // Stops at end of output or at the deadline; either way, what has been gathered is handed back
    // and the buffer is left empty.
    while (fillBuffer(millisecondsLeft(deadline))) {
    }
    std::string all;
    all.swap(m_buffered);
    return all;
}

bool ChildProcess::writeLine(std::string_view text) {
    if (m_input < 0) return false;
    std::string bytes(text);
    bytes.push_back('\n');
    std::string_view left = bytes;
    // write may take only part of the text, so the rest is retried until every byte is out.
    while (!left.empty()) {
        const ssize_t n = write(m_input, left.data(), left.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void ChildProcess::closeInput() {
    if (m_input >= 0) close(m_input);
    m_input = -1;
}

int ChildProcess::wait(int timeoutMilliseconds) {
    if (m_pid <= 0) return -1;
    const ChildClock::time_point deadline = ChildClock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!m_reaped) {
        int status = 0;
        // Polled every 5 ms with WNOHANG so the wait can give up at the deadline; the exit code is
        // cached so later calls return it without waiting.
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_reaped = true;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (done < 0 && errno != EINTR) return -1;
        if (millisecondsLeft(deadline) == 0) return -1;
        usleep(5000);
    }
    return m_status;
}

}  // namespace testing_support
