#pragma once
// Starting other programs and opening files and addresses.
//
// Arguments travel as an argument vector: each String becomes exactly one
// argument of the started program, never re-split by a shell, so names and
// addresses typed by players arrive as typed. An argument wrapped in one pair of
// double quotes (as the Windows command line needed for an argument with blanks)
// arrives without them.
//
// Program paths may use "\" and another letter case than the file has; a
// program named "X.exe" that does not exist starts "X" (see platform/ProgramFile.h).

#include "container/Vector.h"
#include "string/XString.h"

namespace windows {

// Starts the program with the arguments (the program sees its path as argument
// 0, then the arguments in order) and does not wait. True when it started.
bool startProgram(const String& program, const container::Vector<String>& arguments);

// Starts the program with exactly the given argument vector (the first element
// is what the program sees as its argument 0) and waits: the program's exit
// code, or -1 when it cannot be started or does not end normally.
int spawnAndWait(const String& program, const container::Vector<String>& arguments);

// Runs a command line through the shell (/bin/sh -c), appends its standard
// output (UTF-8) to *output when output is given, and returns the command's exit
// status. -1, with a message box titled "Error", when the command cannot be run.
int runCommand(const String& commandLine, String* output = nullptr);

// Runs a command line split into arguments by the Windows rules (blanks
// separate, double quotes group, backslashes escape quotes), without a shell,
// and waits. True when it started and ended normally; the exit code is not
// read. False with a message box titled "Error" ("Unable to create process
// (<error code>)") when it cannot be started or does not end normally.
bool createProcessAndWait(const String& commandLine);

// Opens a file or address with the desktop's default program; the result is
// ignored. Tests replace the opener (platform::setDesktopOpener).
void openWithShell(const String& target);

}  // namespace windows
