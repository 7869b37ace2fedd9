#pragma once
// framework::DirectXShell: the shell over the platform window, and the window
// procedure that turns window events into calls on the framework, the window
// object, the device context and the input.
//
// Engine coordinates have their origin at the lower-left corner with y up;
// window-client coordinates at the top left with y down. The orientation
// (0 to 3) says how the display is turned:
//   orientation  pointToEngine(x, y)   pointFromEngine(x, y)  vectors (both ways)
//   0            (x, H - y)            (x, H - y)             (x, -y)
//   1            (y, x)                (y, x)                 (y, x)
//   2            (W - y, H - x)        (H - y, W - x)         (-y, -x)
//   3            (W - x, y)            (W - x, y)             (-x, y)
// W and H are the window object's width and height; other orientations leave
// points unchanged.

#include <memory>

#include "framework/Shell.h"
#include "string/XString.h"

namespace platform {
struct WindowEvent;
}

namespace framework {

class DirectXShell : public Shell {
public:
    // The program's exit code when no window or no drawing device could be made.
    static constexpr int EXIT_NO_DISPLAY = 1;

    DirectXShell();
    // Closes the window.
    ~DirectXShell() override;

    // Keeps the program's command line.
    void init(const String& commandLine);
    const String& commandLine() const { return m_commandLine; }

    // Opens the platform window and, through the video services, the window
    // object and its device (a full screen that cannot be had gives a window of
    // the size). When no window or no drawing device can be made: one error
    // report (standard error and a box), the quit flag with EXIT_NO_DISPLAY, and
    // false.
    bool openWindow(const Size2D& size, int orientation, bool fullScreen, bool depthBuffer, bool stencilBuffer,
                    const String& iconFile, const String& title) override;
    void suspend() override;
    math::Point screenSize() override;
    void showCursor(bool visible) override;
    int orientation() override { return m_orientation; }
    platform::Window* windowHandle() override { return m_window.get(); }

    // Closes the window (the window object goes with it) and posts the quit
    // event that ends the main loop.
    void destroyWindow();

    // With this shell's orientation and the window object's size.
    math::Point pointToEngine(const math::Point& client) const;
    math::Point pointFromEngine(const math::Point& engine) const;
    math::Point vectorToEngine(const math::Point& vector) const;
    math::Point vectorFromEngine(const math::Point& vector) const;
    // The same for any orientation and window size.
    static math::Point pointToEngine(int orientation, int width, int height, const math::Point& client);
    static math::Point pointFromEngine(int orientation, int width, int height, const math::Point& engine);
    static math::Point vectorToEngine(int orientation, const math::Point& vector);

    // Handles one window event.
    static void windowProcedure(const platform::WindowEvent& event);

private:
    std::unique_ptr<platform::Window> m_window;
    String m_commandLine;
    int m_orientation = 0;
};

}  // namespace framework
