#pragma once
// framework::Shell: the thin layer between the desktop and the engine. The
// program entry makes it; the application opens the game window through it.

#include "math/Point.h"
#include "math/Size.h"
#include "string/XString.h"

namespace platform {
class Window;
}

namespace framework {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens the game window of `size` (width and height exchanged for the
    // orientations 1 and 2), full screen or not, with the drawing context's
    // depth and stencil wishes, the icon read from `iconFile` when it can be,
    // and `title`. False when no window could be made.
    virtual bool openWindow(const Size2D& size, int orientation, bool fullScreen, bool depthBuffer,
                            bool stencilBuffer, const String& iconFile, const String& title) = 0;
    // Releases the input devices and the device context.
    virtual void suspend() = 0;
    // The desktop's size.
    virtual math::Point screenSize() = 0;
    // Shows or hides the cursor, only when that changes its state.
    virtual void showCursor(bool visible) = 0;
    virtual int orientation() = 0;
    // The platform window; null while none is open.
    virtual platform::Window* windowHandle() = 0;

    static Shell* instance();
    static void setInstance(Shell* shell);
    static bool exists();
    static void destroyInstance();
};

}  // namespace framework
