#pragma once
// Redirection of the process's standard output and standard error into files.
// The game is a windowed program: it sends both streams to "stdout.txt" and
// "stderr.txt" in its documents folder and, as its last action, closes them and
// deletes the files that stayed empty.

#include "string/XString.h"

// Reopens the chosen streams for writing as files named stderrName and
// stdoutName (UTF-8) in `folder`, or in the current working directory when
// folder is null. Standard output is redirected first and gets a 512-byte
// buffer; standard error is unbuffered afterwards. False when a file cannot be
// opened: when standard output fails, standard error is left alone; when
// standard error fails, standard output is closed.
bool redirectStandardStreams(bool redirectStderr, const char* stderrName, bool redirectStdout,
                             const char* stdoutName, const String* folder = nullptr);

// Closes both streams, then deletes each redirected file that is empty and whose
// flag is set.
void closeStandardStreams(bool deleteEmptyStdout, bool deleteEmptyStderr);
