/*
 * Writes error reports to standard error, shows error boxes and collects the call stack for each
 * report. Two file-local values are shared: the box nesting count read by isShowingError, and the
 * installed ReportHooks. errorReport is the common path: warning builds its text with reportPlace
 * and passes it on. With showBox the message goes through reportError, so the before-box hook runs
 * before the box opens, and the after-report hook runs once the stack is written.
 */
#include "error/ErrorReport.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/CallStack.h"
#include "platform/Text.h"
#include "windows/MessageBox.h"

namespace error {

namespace {

// Above 0 while an error box is open.
std::int32_t s_errorNesting = 0;

ReportHooks s_hooks;

void writeToStderr(const String& text) { std::fputs(platform::toUtf8(text.text()).c_str(), stderr); }

}  // namespace

void errorReport(Symbol title, const String& message, bool showBox) {
    std::fprintf(stderr, "%s\n", platform::toUtf8(title.text()).c_str());
    if (showBox) {
        reportError(message);
    } else {
        writeToStderr(message);
    }

    container::Vector<String> stack;
    XStackWalker walker;
    walker.collect(stack);
    for (unsigned i = 0; i < stack.size(); ++i) {
        writeToStderr(stack.get(i));
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);

    if (s_hooks.afterReport) s_hooks.afterReport(title, message, stack);
}

void reportError(const String& message) {
    writeToStderr(message);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    if (s_hooks.beforeErrorBox) s_hooks.beforeErrorBox();
    // A counter rather than a flag keeps isShowingError true until every box opened in turn has
    // closed.
    ++s_errorNesting;
    windows::messageBox(u"Error", message.text());
    --s_errorNesting;
}

bool isShowingError() { return s_errorNesting > 0; }

String reportPlace(const char16_t* file, int line, const char* function) {
    String text(file ? file : u"");
    text.concat(u"(");
    text.concat(string::fromInt(line));
    text.concat(u")\n\n");
    // Each byte of the function name becomes one char16_t of the same value, so a byte above 127
    // maps to U+0080..U+00FF rather than being decoded as UTF-8.
    for (const char* p = function ? function : ""; *p; ++p) text.concat(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    text.concat(u"()\n\n");
    return text;
}

void warning(const char16_t* file, int line, const char* function, const char16_t* message, bool showBox) {
    static const Symbol title(u"WARNING");
    String text = reportPlace(file, line, function);
    text.concat(message ? message : u"");
    text.concat(u"\n\n");
    errorReport(title, text, showBox);
}

void warning(const char16_t* file, int line, const char* function, const String& message, bool showBox) {
    warning(file, line, function, message.text(), showBox);
}

ReportHooks setReportHooks(const ReportHooks& hooks) {
    // Returns the old hooks so that a caller can put them back later.
    const ReportHooks previous = s_hooks;
    s_hooks = hooks;
    return previous;
}

// Never inlined: the frame it leaves out must be its own.
[[gnu::noinline]] void XStackWalker::collect(container::Vector<String>& lines) {
    m_lines = &lines;
    // The platform leaves out its own frame; this one leaves out the walker's.
    for (const std::string& frame : platform::callStack(1)) m_lines->put(string::fromUtf8(frame));
    m_lines = nullptr;
}

}  // namespace error
