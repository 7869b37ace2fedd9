#pragma once
// The log: one line per report on standard error, UTF-8, in the form
//   "<time stamp> (<ticks> elapsed ticks): <message>"
// where the ticks are the milliseconds on misc::Timer since the previous log line
// (0 on the first line of a run). In the postcard program's build each line also
// goes to the debugger output.

#include "string/XString.h"

void logReport(const char16_t* message);
void logReport(const String& message);
// Formats like the wide printf (see platform/Format.h) into at most 4,095
// characters and writes the result with logReport.
void logReportf(const char16_t* format, ...);
// "<file>(<line>): <time stamp> (<ticks> elapsed ticks): <message>", then flushes
// standard error.
void logReportAt(const char16_t* message, const char16_t* file, int line);

namespace misc {

// The debugger output that receives the postcard program's log lines. There is
// no debugger output on this system: by default the line goes nowhere. Tests
// install their own; null restores the default. Returns the previous one.
using DebuggerOutput = void (*)(const char16_t* line);
DebuggerOutput setDebuggerOutput(DebuggerOutput output);

}  // namespace misc
