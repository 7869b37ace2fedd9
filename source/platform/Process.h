#pragma once
// Starting other programs. Arguments are always an argument vector: each element
// reaches the program as one argument, and no shell ever re-splits them.
// args[0] is the name the program sees as its own; the program file is looked up
// on PATH when it holds no "/".

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts the program and does not wait. True when it started (the file was found
// and could be executed). The child is detached and reaped; it never lingers.
bool startDetached(const std::string& program, const std::vector<std::string>& args,
                   const std::string& workingDirectory = std::string());

// Starts the program and waits: its exit code, or -1 when it could not be started
// or did not exit normally.
int spawnAndWait(const std::string& program, const std::vector<std::string>& args,
                 const std::string& workingDirectory = std::string());

// Starts the program, collects its standard output and waits. False when it could
// not be started; exitStatus is its exit code, or -1 when it did not exit normally.
bool runCommand(const std::string& program, const std::vector<std::string>& args, std::string& output,
                int& exitStatus);

// Opens a file or web address with the desktop's default application (xdg-open).
// Tests replace the opener; an empty function restores xdg-open.
bool openWithDesktop(const std::string& target);
void setDesktopOpener(std::function<bool(const std::string&)> opener);

// The identity of this process.
int processId();

}  // namespace platform
