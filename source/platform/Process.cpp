/*
 * Starts child processes with posix_spawn in three ways that differ in who waits. startDetached
 * leaves the child to an intermediate process, spawnAndWait reaps the child itself, and runCommand
 * also pipes the child's standard output back. All three build the argument vector, working
 * directory and PATH choice through spawn, and turn a wait status into an exit code or -1 through
 * waitForExit. openWithDesktop calls a replaceable opener held in a function-local static.
 */
#include "platform/Process.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// The current environment, passed unchanged to every spawned program.
extern char** environ;

namespace platform {

namespace {

std::function<bool(const std::string&)>& desktopOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

std::vector<char*> argumentPointers(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // With no args, the program name alone becomes argv[0]; the pointers borrow from the strings,
    // so the vector must not outlive program or args.
    if (args.empty()) argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Spawns the program; 0 and the pid on success, else the error number.
int spawn(const std::string& program, const std::vector<std::string>& args, const std::string& workingDirectory,
          posix_spawn_file_actions_t* actions, pid_t& pid) {
    std::vector<char*> argv = argumentPointers(program, args);
    posix_spawn_file_actions_t local;
    posix_spawn_file_actions_t* used = actions;
    if (!used) {
        posix_spawn_file_actions_init(&local);
        used = &local;
    }
    // The chdir action runs in the child before exec, so the parent's working directory is left
    // alone.
    if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(used, workingDirectory.c_str());
    // As with execvp, a name holding a slash is used as a path and any other name is looked up on
    // PATH.
    const bool searchPath = program.find('/') == std::string::npos;
    const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), used, nullptr, argv.data(), environ)
                              : posix_spawn(&pid, program.c_str(), used, nullptr, argv.data(), environ);
    // Only the locally made action set is destroyed; a caller's set stays the caller's to destroy.
    if (!actions) posix_spawn_file_actions_destroy(&local);
    return rc;
}

int waitForExit(pid_t pid) {
    int status = 0;
    // A wait interrupted by a signal is retried; any other error gives -1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
}

}  // namespace

bool startDetached(const std::string& program, const std::vector<std::string>& args,
                   const std::string& workingDirectory) {
    // An intermediate child starts the program in a session of its own and exits
    // at once, so the program is adopted by init and never becomes a zombie of ours.
    // Its exit code tells whether the start succeeded.
    const pid_t middle = fork();
    if (middle < 0) return false;
    if (middle == 0) {
        // The new session separates the program from our terminal and process group.
        setsid();
        pid_t pid = 0;
        const int rc = spawn(program, args, workingDirectory, nullptr, pid);
        // _exit skips the atexit handlers and stdio flushes the forked copy inherited from the
        // parent.
        _exit(rc == 0 ? 0 : 127);
    }
    return waitForExit(middle) == 0;
}

int spawnAndWait(const std::string& program, const std::vector<std::string>& args,
                 const std::string& workingDirectory) {
    pid_t pid = 0;
    if (spawn(program, args, workingDirectory, nullptr, pid) != 0) return -1;
    return waitForExit(pid);
}

bool runCommand(const std::string& program, const std::vector<std::string>& args, std::string& output,
                int& exitStatus) {
    output.clear();
    exitStatus = -1;
    int fds[2];
    // With O_CLOEXEC neither end reaches the child except through the dup2 onto its stdout, and
    // that new descriptor does not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    pid_t pid = 0;
    const int rc = spawn(program, args, std::string(), &actions, pid);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close, or the read loop would never see end-of-file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    // The child is reaped only after its output is drained, so a child that fills the pipe is not
    // left blocked while we wait.
    exitStatus = waitForExit(pid);
    return true;
}

bool openWithDesktop(const std::string& target) {
    if (desktopOpener()) return desktopOpener()(target);
    // The first "xdg-open" is the name that program sees as its own; the target is its only
    // argument.
    return startDetached("xdg-open", {"xdg-open", target});
}

void setDesktopOpener(std::function<bool(const std::string&)> opener) { desktopOpener() = std::move(opener); }

int processId() { return static_cast<int>(getpid()); }

}  // namespace platform
