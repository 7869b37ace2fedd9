#pragma once
// platform::GLPicture: a picture of a fixed size that an OpenGL context draws
// into instead of its window's drawable (an offscreen framebuffer of colour,
// with depth and stencil when asked), and then shows in the drawable scaled
// as large as it fits whole, centred between black bars. The graphics device
// draws the game's picture into one while the window is full screen on a
// display of another size.
//
// Every operation works on the context current at the call, which must be the
// one the picture was made on.

#include <cstdint>
#include <vector>

namespace platform {

class Window;

class GLPicture {
public:
    GLPicture() = default;
    // Releases nothing: the context may be gone; call release first.
    ~GLPicture() = default;
    GLPicture(const GLPicture&) = delete;
    GLPicture& operator=(const GLPicture&) = delete;

    // Makes the picture (releasing one made before) and binds it for drawing
    // and reading. False, with nothing made and the drawable bound, when the
    // context has no framebuffer objects or the picture cannot be completed.
    bool make(int width, int height, bool depth, bool stencil);
    // Deletes the picture; the drawable is bound again.
    void release();
    bool exists() const { return m_framebuffer != 0; }
    unsigned framebuffer() const { return m_framebuffer; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Drawing and reading go to the picture.
    void bind() const;
    // The drawable of that size in pixels: black, with the picture scaled into
    // it; then drawing and reading go to the picture again. The drawing state
    // (scissor test, colour mask, clear colour) is as it was.
    void show(int drawableWidth, int drawableHeight) const;

private:
    unsigned m_framebuffer = 0;
    unsigned m_color = 0;
    unsigned m_depth = 0;
    int m_width = 0;
    int m_height = 0;
};

// Pixels of a drawing target kept aside to be put back unchanged: a colour
// framebuffer of the target's size. The copies ignore the drawing state (the
// scissor test is off for them); afterwards the target is bound again. Works
// on the current context, like GLPicture.
class GLKeptPixels {
public:
    GLKeptPixels() = default;
    // Releases nothing: the context may be gone; call release first.
    ~GLKeptPixels() = default;
    GLKeptPixels(const GLKeptPixels&) = delete;
    GLKeptPixels& operator=(const GLKeptPixels&) = delete;

    // Copies the framebuffer `target`'s pixels (0: the drawable's back buffer),
    // `width` by `height` from the bottom left, into the kept pixels, made
    // again when their size or the kind of target differs. False, with nothing kept, when the
    // context has no framebuffer objects or cannot make them.
    bool keep(unsigned target, int width, int height);
    // Copies the kept pixels into `target`; false, copying nothing, unless
    // pixels of that size are kept.
    bool restore(unsigned target, int width, int height) const;
    // Marks the end of a frame: every drawing asked for until now.
    void frameEnds();
    // Whether the frames marked have all been drawn (true when none is marked
    // or the context cannot tell). A copy into or out of a target still being
    // drawn waits for that drawing: on a software renderer, for as long as the
    // frame takes, where a draw would have been queued behind it.
    bool framesDrawn();
    void release();

private:
    unsigned m_framebuffer = 0;
    unsigned m_color = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_drawable = false;
    void* m_frameEnd = nullptr;   // the sync object after the last frame marked
};

// The pixels of the window's drawable as it was last shown (the back buffer
// of its own framebuffer, whatever a picture is drawn into), `width` by
// `height` from the top-left point (x, y), top row first, each 0xAARRGGBB.
// False without the window's context. For checks of what a window shows: on
// a headless display the back buffer keeps what was shown.
bool readWindowPixels(Window& window, int x, int y, int width, int height, std::vector<std::uint32_t>& argb);

}  // namespace platform
