/*
 * Shows a message box by one of three routes, tried in order: an installed sink, an SDL message
 * box when dialogsEnabled finds a display, and otherwise standard error. The sink lives in a
 * function-local static that showMessageBox and setMessageBoxSink share. When no button can really
 * be clicked, the call answers with the first button's value, so callers always get a
 * MessageBoxAnswer value back.
 */
#include "platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/Text.h"

namespace platform {

namespace {

// Built on first use; an empty std::function here means no sink is installed.
MessageBoxSink& sink() {
    static MessageBoxSink s;
    return s;
}

bool environmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The answer given when nobody can click: YES for YesNo, and OK for Ok and OkCancel, which is the
// button placed first in each case.
int firstAnswer(MessageBoxButtons buttons) {
    return buttons == MessageBoxButtons::YesNo ? MESSAGE_BOX_YES : MESSAGE_BOX_OK;
}

}  // namespace

bool dialogsEnabled() {
    const char* noDialogs = std::getenv("MAROVA2_NO_DIALOGS");
    // Any non-empty value other than "0" turns dialogs off; an empty value or "0" leaves them on.
    if (noDialogs && std::strcmp(noDialogs, "0") != 0 && *noDialogs) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // These SDL video drivers have no screen to show a box on.
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
    return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY");
}

int showMessageBox(std::u16string_view caption, std::u16string_view text, MessageBoxButtons buttons) {
    if (sink()) return sink()(caption, text, buttons);

    const std::string caption8 = toUtf8(caption);
    const std::string text8 = toUtf8(text);
    if (!dialogsEnabled()) {
        std::fprintf(stderr, "%s\n%s\n", caption8.c_str(), text8.c_str());
        std::fflush(stderr);
        return firstAnswer(buttons);
    }

    // The button ids are the MessageBoxAnswer values themselves, so the id SDL reports is returned
    // unchanged.
    SDL_MessageBoxButtonData data[2]{};
    int count = 1;
    switch (buttons) {
    case MessageBoxButtons::Ok:
        // With a single button, both Return and Escape choose OK.
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MESSAGE_BOX_OK,
                   "OK"};
        break;
    case MessageBoxButtons::OkCancel:
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MESSAGE_BOX_OK, "OK"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MESSAGE_BOX_CANCEL, "Cancel"};
        count = 2;
        break;
    case MessageBoxButtons::YesNo:
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, MESSAGE_BOX_YES, "Yes"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, MESSAGE_BOX_NO, "No"};
        count = 2;
        break;
    }
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, caption8.c_str(), text8.c_str(), count, data,
                                 nullptr};
    int answer = 0;
    // A non-positive id is none of the ids set above, so it is handled like a failure to show the
    // box.
    if (SDL_ShowMessageBox(&box, &answer) != 0 || answer <= 0) {
        // The box could not be shown: the text still reaches standard error.
        std::fprintf(stderr, "%s\n%s\n", caption8.c_str(), text8.c_str());
        std::fflush(stderr);
        return firstAnswer(buttons);
    }
    return answer;
}

MessageBoxSink setMessageBoxSink(MessageBoxSink newSink) {
    MessageBoxSink previous = std::move(sink());
    sink() = std::move(newSink);
    return previous;
}

}  // namespace platform
