/*
 * Reads the last system error code, converts its system text to UTF-16 and shows both in a message
 * box.
 */
#include "windows/LastError.h"

#include "platform/Format.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "windows/MessageBox.h"

namespace windows {

void lastErrorMessage() {
    const int code = platform::lastErrorCode();
    const std::u16string text = platform::fromUtf8(platform::errorText(code));
    const std::u16string message = platform::format(u"Last error %d: %s", code, text.c_str());
    messageBox(u"Error", message.c_str());
}

}  // namespace windows
