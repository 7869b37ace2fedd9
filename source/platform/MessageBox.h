#pragma once
// Plain message boxes. With a display and dialogs on, an SDL message box; otherwise
// (no display, or MAROVA2_NO_DIALOGS=1) the caption and text go to standard error
// and the call answers as if the first button (OK, or Yes) was pressed. Tests can
// install a sink that receives every box instead.

#include <functional>
#include <string_view>

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel, YesNo };

enum MessageBoxAnswer { MESSAGE_BOX_OK = 1, MESSAGE_BOX_CANCEL = 2, MESSAGE_BOX_YES = 6, MESSAGE_BOX_NO = 7 };

int showMessageBox(std::u16string_view caption, std::u16string_view text,
                   MessageBoxButtons buttons = MessageBoxButtons::Ok);

// Whether a box would be shown on screen (a display exists and dialogs are on).
bool dialogsEnabled();

using MessageBoxSink =
    std::function<int(std::u16string_view caption, std::u16string_view text, MessageBoxButtons buttons)>;
// An empty sink restores the default behaviour. Returns the previous sink.
MessageBoxSink setMessageBoxSink(MessageBoxSink sink);

}  // namespace platform
