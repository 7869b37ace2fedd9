#pragma once
// A plain message box: no owner window, one OK button. Used by the assertion
// handler, process errors and load errors. Without a display (or with dialogs
// switched off) the caption and text go to standard error and it returns at once.

namespace windows {

// Returns when the box is closed. A null caption or text shows as empty.
void messageBox(const char16_t* caption, const char16_t* text);

}  // namespace windows
