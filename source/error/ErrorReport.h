#pragma once
// The fatal error report and the error box that the game's assertion handler
// uses. This is their least form: standard error, a message box and the call
// stack; the application framework adds what belongs to its window.

#include "misc/Symbol.h"
#include "string/XString.h"

namespace error {

// Writes the title and a line feed to standard error; with showBox hands the
// text to reportError, otherwise writes the text to standard error as it is;
// then writes the current call stack, one line per frame, and flushes standard
// error. Returns; the caller ends the process.
void errorReport(Symbol title, const String& text, bool showBox);

// Writes the text and a line feed to standard error and shows it in a message
// box captioned "Error" with an OK button; returns when the box is closed.
void reportError(const String& text);

}  // namespace error
