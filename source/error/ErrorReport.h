#pragma once
// Error reports: the one reporting path of failed assertions, warnings and
// device failures. A report is a title line and a text on standard error (or
// the text in a message box captioned "Error"), followed by the current call
// stack, one line per frame.
//
// What lies above the core library joins the path through ReportHooks: the
// application framework installs hooks that release a grabbed mouse and leave
// full screen before an error box opens, and that copy each report into the
// beta event log. Without hooks (the postcard program, tools) a report touches
// no window and keeps no log.

#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace error {

// Writes the title and a line feed to standard error; with showBox hands the
// message to reportError, otherwise writes the message to standard error as it
// is; then writes the current call stack, one line per frame, and flushes
// standard error; then gives the report to the after-report hook. Returns.
void errorReport(Symbol title, const String& message, bool showBox);

// Writes the message and a line feed to standard error, runs the before-box
// hook, and shows the message in a box captioned "Error" with an OK button.
// While the box is open isShowingError is true. Returns when it is closed.
void reportError(const String& message);

// True while an error box is open (the window must not draw a new frame then).
bool isShowingError();

// A warning: "<file>(<line>)\n\n<function>()\n\n<message>\n\n" reported with
// the title "WARNING", in a box when showBox is set. Returns; the caller goes on.
void warning(const char16_t* file, int line, const char* function, const char16_t* message, bool showBox = true);
void warning(const char16_t* file, int line, const char* function, const String& message, bool showBox = true);

// The place part of every report text: "<file>(<line>)\n\n<function>()\n\n".
String reportPlace(const char16_t* file, int line, const char* function);

struct ReportHooks {
    // Runs before an error box opens.
    void (*beforeErrorBox)() = nullptr;
    // Runs after a report is written, with its title, message and stack lines.
    void (*afterReport)(Symbol title, const String& message, const container::Vector<String>& stack) = nullptr;
};

// Installs the hooks; returns the ones installed before.
ReportHooks setReportHooks(const ReportHooks& hooks);

// Collects the call stack of the calling thread as text lines, innermost frame
// first (the walker's own frames left out).
class XStackWalker {
public:
    void collect(container::Vector<String>& lines);

private:
    container::Vector<String>* m_lines = nullptr;
};

}  // namespace error
