/*
 * Writes each log line to standard error with a local time stamp and the milliseconds since the
 * previous line, both logReport and logReportAt drawing on the tick state kept at file level.
 * logReportf formats into a fixed buffer and passes the text on to logReport. In the postcard
 * build logReport also hands the line to the debugger output installed through setDebuggerOutput,
 * which does nothing by default.
 */
#include "misc/Log.h"

#include <cstdarg>
#include <cstdio>

#include "error/XAssert.h"
#include "misc/TimeStamp.h"
#include "misc/Timer.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {

// With s_previousReading, the tick state that every log line shares; false until the first line
// has been written.
bool s_hasPrevious = false;
int s_previousReading = 0;

void noDebuggerOutput(const char16_t*) {}

misc::DebuggerOutput s_debuggerOutput = noDebuggerOutput;

// Milliseconds since the previous log line (0 for the first), and remembers the
// current reading for the next line.
int ticksSincePreviousLine() {
    const int now = misc::Timer::instance()->elapsed();
    if (!s_hasPrevious) {
        s_hasPrevious = true;
        s_previousReading = now;
    }
    // Subtracting as unsigned stays right when the timer reading wraps past the largest int: a
    // previous reading of 2147483000 and a new one of -2147483000 give 1296.
    const int ticks = static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(s_previousReading));
    s_previousReading = now;
    return ticks;
}

}  // namespace

void logReport(const char16_t* message) {
    XASSERT(message);
    const String stamp = misc::timeStamp();
    const int ticks = ticksSincePreviousLine();
    std::fprintf(stderr, "%s (%d elapsed ticks): %s\n", platform::toUtf8(stamp.text()).c_str(), ticks,
                 platform::toUtf8(message).c_str());
#if defined(MAROVA2_POSTCARD_BUILD)
    char16_t line[6000];
    // The same line is built again in UTF-16 for the debugger output.
    platform::formatInto(line, 6000, u"%s (%d elapsed ticks): %s\n", stamp.text(), ticks, message ? message : u"");
    s_debuggerOutput(line);
#endif
}

void logReport(const String& message) { logReport(message.text()); }

void logReportf(const char16_t* format, ...) {
    char16_t buffer[4096];
    // A null format leaves the text empty, so a line with the stamp and an empty message is still
    // written.
    buffer[0] = 0;
    if (format) {
        std::va_list args;
        va_start(args, format);
        platform::formatIntoV(buffer, 4096, format, args);
        va_end(args);
    }
    logReport(buffer);
}

void logReportAt(const char16_t* message, const char16_t* file, int line) {
    const String stamp = misc::timeStamp();
    const int ticks = ticksSincePreviousLine();
    std::fprintf(stderr, "%s(%d): %s (%d elapsed ticks): %s\n", platform::toUtf8(file).c_str(), line,
                 platform::toUtf8(stamp.text()).c_str(), ticks, platform::toUtf8(message).c_str());
    std::fflush(stderr);
}

namespace misc {

DebuggerOutput setDebuggerOutput(DebuggerOutput output) {
    // The default sink is returned as null, so a caller can pass back what it received to restore
    // the earlier state.
    const DebuggerOutput previous = s_debuggerOutput == noDebuggerOutput ? nullptr : s_debuggerOutput;
    s_debuggerOutput = output ? output : noDebuggerOutput;
    return previous;
}

}  // namespace misc
