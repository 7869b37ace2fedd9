#pragma once
// The last system error, shown to the player.

namespace windows {

// Shows "Last error <code>: <system text>" for the last failed system call in a
// message box titled "Error"; returns when it is closed.
void lastErrorMessage();

}  // namespace windows
