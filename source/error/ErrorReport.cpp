#include "error/ErrorReport.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/CallStack.h"
#include "platform/Text.h"
#include "windows/MessageBox.h"

namespace error {

void errorReport(Symbol title, const String& text, bool showBox) {
    std::fprintf(stderr, "%s\n", platform::toUtf8(title.text()).c_str());
    if (showBox) {
        reportError(text);
    } else {
        std::fputs(platform::toUtf8(text.text()).c_str(), stderr);
    }
    // Frame 0 of the dump is this function.
    for (const std::string& frame : platform::callStack()) std::fprintf(stderr, "%s\n", frame.c_str());
    std::fflush(stderr);
}

void reportError(const String& text) {
    std::fprintf(stderr, "%s\n", platform::toUtf8(text.text()).c_str());
    // No window exists at this level: nothing captured to release, nothing
    // full-screen to leave.
    windows::messageBox(u"Error", text.text());
}

}  // namespace error
