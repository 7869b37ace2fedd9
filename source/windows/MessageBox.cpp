/*
 * Passes a caption and text to the platform's message box with one OK button, replacing a null
 * pointer with an empty string.
 */
#include "windows/MessageBox.h"

#include "platform/MessageBox.h"

namespace windows {

void messageBox(const char16_t* caption, const char16_t* text) {
    platform::showMessageBox(caption ? caption : u"", text ? text : u"", platform::MessageBoxButtons::Ok);
}

}  // namespace windows
