#pragma once
// The system clipboard's text, on SDL's clipboard (which needs the video
// system: it is started on first use when no window has started it).
//
// The clipboard holds UTF-8; the program's text is 16-bit. Reading converts
// the UTF-8 to 16-bit text and reads a carriage return followed by a line feed
// as one line feed; writing converts the 16-bit text to UTF-8.
//
// Tests can put a clipboard of their own in place of the system's, one that
// holds UTF-8 text the same way and can be told to fail.

#include <string>
#include <string_view>

namespace platform {

enum class ClipboardRead { TEXT, EMPTY, FAILED };

// Appends the clipboard's text. EMPTY (nothing appended) when the clipboard
// holds no text; FAILED when it cannot be read (lastClipboardError tells why).
ClipboardRead readClipboardText(std::u16string& text);
// Replaces the clipboard's contents with the text; false (lastClipboardError
// tells why) when it cannot be written.
bool writeClipboardText(std::u16string_view text);
// Why the last clipboard operation failed.
std::string lastClipboardError();

// Clipboard text as the program reads it: UTF-8 to 16-bit text, CR LF to LF.
std::u16string clipboardTextFromUtf8(std::string_view utf8);

struct TestClipboard {
    std::string utf8;       // the text; empty: no text
    bool failing = false;   // every read and write fails
};
// Null gives the system's clipboard back. Returns the previous stand-in.
TestClipboard* setTestClipboard(TestClipboard* clipboard);

}  // namespace platform
