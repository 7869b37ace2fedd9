/*
 * Reads and writes clipboard text through SDL, or through a test clipboard when one is set, which
 * then takes the place of SDL entirely. Reading converts UTF-8 to 16-bit text and drops the CR of
 * each CR LF; writing converts to UTF-8. Failures record a message that lastClipboardError
 * returns.
 */
#include "platform/Clipboard.h"

#include <SDL.h>

#include "platform/Text.h"
#include "platform/Window.h"

namespace platform {

namespace {

// Keeps the last failure's message; successful operations do not clear it.
std::string s_clipboardError;
TestClipboard* s_testClipboard = nullptr;

// Returns false so that failing writers can return its result directly.
bool fail(const std::string& why) {
    s_clipboardError = why;
    return false;
}

}  // namespace

std::u16string clipboardTextFromUtf8(std::string_view utf8) {
    const std::u16string wide = fromUtf8(utf8);
    std::u16string text;
    text.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // Only a CR directly followed by LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR
        // in "a\rb" is kept.
        if (wide[i] == u'\r' && i + 1 < wide.size() && wide[i + 1] == u'\n') continue;
        text += wide[i];
    }
    return text;
}

ClipboardRead readClipboardText(std::u16string& text) {
    // A set test clipboard is consulted first, so the video system is never started while it is in
    // place.
    if (s_testClipboard) {
        if (s_testClipboard->failing) {
            fail("the clipboard cannot be opened");
            return ClipboardRead::FAILED;
        }
        if (s_testClipboard->utf8.empty()) return ClipboardRead::EMPTY;
        text += clipboardTextFromUtf8(s_testClipboard->utf8);
        return ClipboardRead::TEXT;
    }
    if (!startVideo()) {
        fail("no video system: " + lastWindowError());
        return ClipboardRead::FAILED;
    }
    // No text on the clipboard is EMPTY, not a failure.
    if (!SDL_HasClipboardText()) return ClipboardRead::EMPTY;
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) {
        fail(SDL_GetError());
        return ClipboardRead::FAILED;
    }
    const std::string_view bytes(utf8);
    // Text that is present but empty also counts as EMPTY; appending it changes nothing.
    const ClipboardRead result = bytes.empty() ? ClipboardRead::EMPTY : ClipboardRead::TEXT;
    text += clipboardTextFromUtf8(bytes);
    // SDL's copy is released only after it has been converted.
    SDL_free(utf8);
    return result;
}

bool writeClipboardText(std::u16string_view text) {
    const std::string utf8 = toUtf8(text);
    if (s_testClipboard) {
        if (s_testClipboard->failing) return fail("the clipboard cannot be opened");
        s_testClipboard->utf8 = utf8;
        return true;
    }
    if (!startVideo()) return fail("no video system: " + lastWindowError());
    if (SDL_SetClipboardText(utf8.c_str()) != 0) return fail(SDL_GetError());
    return true;
}

std::string lastClipboardError() { return s_clipboardError; }

// Returns the previous clipboard so that a test can put it back when done.
TestClipboard* setTestClipboard(TestClipboard* clipboard) {
    TestClipboard* previous = s_testClipboard;
    s_testClipboard = clipboard;
    return previous;
}

}  // namespace platform
