#pragma once
// video::Window: the renderer's view of the game window: its size in pixels,
// whether it is full screen, whether it is active, and a stack of viewports,
// the rectangles of the window that drawing is limited to.
//
// Viewports are measured in pixels from the bottom-left corner of the window
// with y growing upward; the last one pushed is the current one. A push clips
// the rectangle to the window (one wholly outside becomes empty and is still
// pushed); the 2D forms also set up a 2D view of the rectangle, so that 2D
// drawing in window coordinates lands inside it. Pushes and pops come in
// matched pairs (pushViewport with popViewport, pushViewport2D with
// popViewport2D), and the full-window viewport stays at the bottom.
//
// Apart from the viewports, a clip rectangle (in the same measure) can limit
// drawing further without changing the viewport or the 2D view: scrolled
// windows clip their contents with it. It is clipped to the window and taken
// to whole pixels; clearClip lifts it.
//
// DirectXWindow is the only implementation.

#include "container/Vector.h"
#include "math/Rectangle.h"
#include "math/Size.h"
#include "math/Vector2D.h"
#include "string/XString.h"

namespace video {

class DirectXWindow;

class Window {
public:
    // The window; null before the shell opens it.
    static Window* instance();
    static void setInstance(Window* window);
    static void destroyInstance();

    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // ---- virtual operations, in slot order ------------------------------------------
    virtual void open(const Size2D& size, bool fullScreen, bool depthBuffer, bool stencilBuffer) = 0;
    virtual void resize(const Size2D& size) = 0;
    virtual void changeResolution(const Size2D& size) = 0;
    virtual void setActive(bool active) = 0;
    virtual void setTitle(const String& title) = 0;
    virtual void setFullscreen(bool fullScreen) = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual Window* asOtherWindow() { return nullptr; }
    virtual DirectXWindow* asDirectXWindow() { return nullptr; }
    // Gives the current viewport to the device.
    virtual void applyViewport() = 0;
    // The canvas's 2D projection for the rectangle (when it is not empty), with
    // the view moved so that window coordinates land inside it.
    virtual void setup2DView(const math::Rectangle& rectangle);
    // The 2D projection of the current viewport (when it is not empty).
    virtual void restore2DView();

    // ---- queries -------------------------------------------------------------------------
    // The size the window and the device were opened or last changed to.
    const Size2D& pixelSize() const { return m_size; }
    math::Vector2D size() const { return math::Vector2D(static_cast<float>(m_size.w), static_cast<float>(m_size.h)); }
    math::Vector2D center() const { return math::Vector2D(m_size.w * 0.5f, m_size.h * 0.5f); }
    bool isFullscreen() const { return m_fullScreen; }
    bool isActive() const { return m_active; }
    // A copy of the current viewport; an empty rectangle when there is none.
    math::Rectangle viewport() const;

    // ---- the viewport stack ------------------------------------------------------------------
    void pushViewport(const math::Rectangle& rectangle);
    void pushViewport2D(const math::Rectangle& rectangle);
    // Removing the last viewport applies nothing.
    void popViewport();
    void popViewport2D();
    bool hasViewport() const { return !m_viewports.isEmpty(); }
    unsigned viewportCount() const { return m_viewports.size(); }

    // ---- the clip rectangle --------------------------------------------------------------------
    // Each edge is taken to the nearest whole pixel and kept within the window.
    void setClip(const math::Rectangle& rectangle);
    void clearClip();
    bool hasClip() const { return m_clipping; }
    // The clip rectangle as set; meaningful while hasClip.
    const math::Rectangle& clip() const { return m_clip; }

protected:
    // Clips the rectangle to the window, sets up the 2D view when asked, pushes
    // it and applies it.
    void push(const math::Rectangle& rectangle, bool view2D);
    void clearViewports() { m_viewports.clear(); }
    static void flushCanvas();
    // Gives the clip rectangle (or none) to the device; nothing here.
    virtual void applyClip() {}

    Size2D m_size;
    bool m_fullScreen = false;
    bool m_active = false;
    container::Vector<math::Rectangle> m_viewports;
    math::Rectangle m_clip;
    bool m_clipping = false;
};

}  // namespace video
