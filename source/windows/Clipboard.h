#pragma once
// The clipboard's text for the program's own text fields. The clipboard holds
// the system's text (platform/Clipboard.h: UTF-8, its CR LF read as LF); a
// failure to read or write it is logged, never shown to the player.

class String;

namespace windows {

// Appends the clipboard's text; false when it holds no text or cannot be read.
bool readClipboardText(String& text);
// Replaces the clipboard's contents with the text; false when it cannot.
bool writeClipboardText(const String& text);

}  // namespace windows
