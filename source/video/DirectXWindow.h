#pragma once
// video::DirectXWindow: the window object bound to the device context. Opening
// it creates the device; changes of size, resolution, full-screen state and
// activation go through the device context and the window shell's window. The
// shell makes one when it opens the window and makes it the window instance.
//
// With the shell's display orientation 1 or 2 the device's width and height are
// the window's exchanged.

#include "video/Window.h"

namespace video {

class DirectXWindow : public Window {
public:
    // Stores the size and the full-screen flag, creates the device context (a
    // failure is reported and opening goes on), pushes the full-window viewport
    // and becomes active.
    void open(const Size2D& size, bool fullScreen, bool depthBuffer, bool stencilBuffer) override;
    // Windowed only: makes the window's client area the size; the size itself
    // changes when the window procedure then calls changeResolution.
    void resize(const Size2D& size) override;
    // Stores the size, rebuilds the device at it and starts the viewport stack
    // again with the whole window.
    void changeResolution(const Size2D& size) override;
    // Deactivating leaves the last frame on screen.
    void setActive(bool active) override;
    void setTitle(const String& title) override;
    void setFullscreen(bool fullScreen) override;
    void minimize() override;
    void restore() override;
    DirectXWindow* asDirectXWindow() override { return this; }
    // The current viewport as the device's: its origin at the top-left corner,
    // Y = H - (y + height), each value truncated, depth 0 to 1.
    void applyViewport() override;

    // The device's size for a window size with the shell's orientation.
    static Size2D deviceSize(const Size2D& size);

protected:
    // The clip rectangle as the device's scissor, origin top-left.
    void applyClip() override;
};

}  // namespace video
