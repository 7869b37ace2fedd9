#pragma once
// Stand-ins for the devices and services the framework calls that are not
// built yet: the window object that the framework's
// own video services (framework/VideoServices.h) keep when no renderer is
// installed. Each keeps the place in the framework's steps where the real call
// goes; the issue that builds the real service replaces its stand-in here and at
// the call sites.
//
// The window object and the device context hold the little state the window
// procedure and the main loop need now (active flag, full-screen flag, size,
// ready flag); they sit on the shell's platform window.

#include "container/HashTable.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}
namespace platform {
class Window;
}
class Database;

namespace framework::standin {

// ---- window object and device context ------------------------------------------------
class WindowObject {
public:
    static WindowObject* instance();   // null until a window is opened
    static bool exists() { return instance() != nullptr; }
    // Made by the shell when its window opens; deleted when the window closes.
    static void create(platform::Window* window, int width, int height, bool fullScreen);
    static void destroy();

    platform::Window* window() { return m_window; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);
    int width() const { return m_width; }
    int height() const { return m_height; }
    void changeResolution(int width, int height);
    // Shows the back buffer; false when nothing could be shown.
    bool swap();

private:
    platform::Window* m_window = nullptr;
    bool m_active = true;   // active from the moment the window opens
    bool m_fullScreen = false;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace framework::standin
