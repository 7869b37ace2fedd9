/*
 * Moves text between a String and the system clipboard through the platform layer. A read appends
 * the clipboard's UTF-16 text to the given String, and a write hands over the String's characters
 * as a view. An empty clipboard returns false silently, while platform failures and over-long text
 * are logged before false is returned.
 */
#include "windows/Clipboard.h"

#include <string>

#include "misc/Log.h"
#include "platform/Clipboard.h"
#include "string/XString.h"

namespace windows {

bool readClipboardText(String& text) {
    std::u16string read;
    switch (platform::readClipboardText(read)) {
        case platform::ClipboardRead::TEXT:
            break;
        case platform::ClipboardRead::EMPTY:
            return false;
        case platform::ClipboardRead::FAILED:
            logReport(String(u"windows::readClipboardText: ") +
                      string::fromUtf8(platform::lastClipboardError()));
            return false;
    }
    // The sum is taken in 64 bits so that it cannot wrap; when it does not fit, the text is left
    // as it was.
    if (!String::lengthFits(static_cast<std::uint64_t>(text.numChars()) + read.size())) {
        logReport(u"windows::readClipboardText: the clipboard's text is too long; nothing was read");
        return false;
    }
    text.concat(String(read.c_str(), static_cast<unsigned>(read.size())));
    return true;
}

bool writeClipboardText(const String& text) {
    if (platform::writeClipboardText(std::u16string_view(text.text(), text.numChars()))) return true;
    logReport(String(u"windows::writeClipboardText: ") + string::fromUtf8(platform::lastClipboardError()));
    return false;
}

}  // namespace windows
