/*
 * Makes and drives OpenGL framebuffer objects for the device: a picture the game draws into and
 * that is shown scaled into the window's drawable, a colour copy of a target's pixels that can be
 * put back later, and a read of the drawable's back buffer into top-first ARGB words. The public
 * operations look up their framebuffer and sync entry points through SDL from whatever context is
 * current at the call, so each must run with the context its objects were made on. make leaves the
 * picture bound, and show draws into the back buffer and then binds the picture again. keep and
 * restore copy between a target and the kept texture and leave the target bound.
 */
#include "platform/GLPicture.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

#include "platform/Window.h"

namespace platform {

namespace {

// The framebuffer-object calls (OpenGL 3.0, or the extension before it), as
// the current context gives them.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;

    // All ten entry points must be present; a context missing any of them counts as one without
    // framebuffer objects, and the callers then do nothing or return false.
    bool complete() const {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
               bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus &&
               blitFramebuffer;
    }
};

// Casts the untyped address SDL returns to the field's pointer type; the field is null when the
// context's driver has no such function.
template <typename Call>
void load(Call& call, const char* name) {
    call = reinterpret_cast<Call>(SDL_GL_GetProcAddress(name));
}

// Taken from the current context each time: a process may hold contexts of
// several drivers.
FramebufferCalls framebufferCalls() {
    FramebufferCalls calls;
    // Without a current context the calls stay null, so complete() is false.
    if (!SDL_GL_GetCurrentContext()) return calls;
    load(calls.genFramebuffers, "glGenFramebuffers");
    load(calls.deleteFramebuffers, "glDeleteFramebuffers");
    load(calls.bindFramebuffer, "glBindFramebuffer");
    load(calls.genRenderbuffers, "glGenRenderbuffers");
    load(calls.deleteRenderbuffers, "glDeleteRenderbuffers");
    load(calls.bindRenderbuffer, "glBindRenderbuffer");
    load(calls.renderbufferStorage, "glRenderbufferStorage");
    load(calls.framebufferRenderbuffer, "glFramebufferRenderbuffer");
    load(calls.checkFramebufferStatus, "glCheckFramebufferStatus");
    load(calls.blitFramebuffer, "glBlitFramebuffer");
    return calls;
}

}  // namespace

bool GLPicture::make(int width, int height, bool depth, bool stencil) {
    // Releasing first means a second make does not leave the earlier framebuffer and its
    // renderbuffers behind.
    release();
    const FramebufferCalls gl = framebufferCalls();
    if (!gl.complete() || width <= 0 || height <= 0) return false;
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depthStencil = 0;
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.genRenderbuffers(1, &color);
    gl.bindRenderbuffer(GL_RENDERBUFFER, color);
    // Colour is always 8 bits per channel with alpha, whatever the drawable's own format is.
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    // Depth and stencil share one packed 24/8 renderbuffer, so asking for either one alone still
    // gets both.
    if (depth || stencil) {
        gl.genRenderbuffers(1, &depthStencil);
        gl.bindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    }
    // Only the renderbuffer is unbound; the framebuffer stays bound for drawing and reading.
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    // The names are stored before the completeness check so that release() can delete them if the
    // check fails.
    m_framebuffer = framebuffer;
    m_color = color;
    m_depth = depthStencil;
    m_width = width;
    m_height = height;
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        release();
        return false;
    }
    // While a framebuffer object is bound, drawing and reading must name its colour attachment,
    // not the default framebuffer's back buffer.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void GLPicture::release() {
    if (m_framebuffer == 0) return;
    const FramebufferCalls gl = framebufferCalls();
    // Without the entry points nothing can be deleted, but the names are forgotten all the same,
    // so exists() turns false.
    if (gl.complete()) {
        gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        gl.deleteFramebuffers(1, &m_framebuffer);
        if (m_color) gl.deleteRenderbuffers(1, &m_color);
        if (m_depth) gl.deleteRenderbuffers(1, &m_depth);
        // Back on the default framebuffer, drawing and reading go to the back buffer again.
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }
    m_framebuffer = 0;
    m_color = 0;
    m_depth = 0;
    m_width = 0;
    m_height = 0;
}

void GLPicture::bind() const {
    if (m_framebuffer == 0) return;
    const FramebufferCalls gl = framebufferCalls();
    if (gl.complete()) gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

void GLPicture::show(int drawableWidth, int drawableHeight) const {
    const FramebufferCalls gl = framebufferCalls();
    if (m_framebuffer == 0 || !gl.complete() || drawableWidth <= 0 || drawableHeight <= 0) return;
    // The scissor test, colour mask and clear colour changed below are put back by glPopAttrib.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // The copy and the bars ignore the game's clip rectangle and masks.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The whole drawable is cleared to opaque black, so the parts the picture does not cover
    // become the bars.
    glClear(GL_COLOR_BUFFER_BIT);
    // OpenGL counts rows from the bottom; the fit's place from the top.
    const PictureFit fit = fitPicture(m_width, m_height, drawableWidth, drawableHeight);
    // Example: a drawable 800 high with the fit at y 100 and 500 high gives a bottom of 200, the
    // fit's lower edge counted from the bottom.
    const int bottom = drawableHeight - fit.y - fit.height;
    // Nearest filtering when the fit is the picture's own size, which makes an exact pixel copy;
    // linear when it is scaled up or down.
    gl.blitFramebuffer(0, 0, m_width, m_height, fit.x, bottom, fit.x + fit.width, bottom + fit.height,
                       GL_COLOR_BUFFER_BIT, fit.width == m_width && fit.height == m_height ? GL_NEAREST : GL_LINEAR);
    // Drawing and reading go back to the picture, as make left them, for the next frame.
    gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPopAttrib();
}

namespace {

// Copies whole pixels between two framebuffers of one size, then binds `bound`.
// Turned upside down both ways (`flip`), a copy between the drawable and a
// framebuffer object is a plain copy of rows for a driver that keeps the
// drawable's rows top first, and the same pixels for every other.
void copyKeptPixels(const FramebufferCalls& gl, GLuint from, GLuint to, int width, int height, bool flip,
                    GLuint bound) {
    // The scissor test would clip the blit, so it is switched off for the copy and switched back
    // on only if it was on.
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glDisable(GL_SCISSOR_TEST);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // With flip the destination's y range runs from height down to 0, which turns the rows upside
    // down in the same blit.
    gl.blitFramebuffer(0, 0, width, height, 0, flip ? height : 0, width, flip ? 0 : height, GL_COLOR_BUFFER_BIT,
                       GL_NEAREST);
    // Binds both read and draw to `bound`, replacing the separate bindings used for the blit.
    gl.bindFramebuffer(GL_FRAMEBUFFER, bound);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// The fence-sync entry points, loaded from the current context like the framebuffer calls; all
// three are needed.
struct SyncCalls {
    PFNGLFENCESYNCPROC fenceSync = nullptr;
    PFNGLCLIENTWAITSYNCPROC clientWaitSync = nullptr;
    PFNGLDELETESYNCPROC deleteSync = nullptr;

    bool complete() const { return fenceSync && clientWaitSync && deleteSync; }
};

SyncCalls syncCalls() {
    SyncCalls calls;
    if (!SDL_GL_GetCurrentContext()) return calls;
    load(calls.fenceSync, "glFenceSync");
    load(calls.clientWaitSync, "glClientWaitSync");
    load(calls.deleteSync, "glDeleteSync");
    return calls;
}

}  // namespace

void GLKeptPixels::frameEnds() {
    const SyncCalls gl = syncCalls();
    if (!gl.complete()) return;
    // Only one fence is held. A fence signals once every command before it has finished, so the
    // newest fence covers every frame marked.
    if (m_frameEnd) gl.deleteSync(static_cast<GLsync>(m_frameEnd));
    m_frameEnd = gl.fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool GLKeptPixels::framesDrawn() {
    // With no fence outstanding there is nothing to wait for.
    if (!m_frameEnd) return true;
    const SyncCalls gl = syncCalls();
    if (!gl.complete()) return true;
    // A timeout of 0 only polls, and the flush bit makes sure the fence is sent so that a later
    // poll can see it signalled. GL_TIMEOUT_EXPIRED means the frames are still being drawn, and
    // the fence is kept for the next poll.
    if (gl.clientWaitSync(static_cast<GLsync>(m_frameEnd), GL_SYNC_FLUSH_COMMANDS_BIT, 0) == GL_TIMEOUT_EXPIRED)
        return false;
    // Drawn, or the context cannot say: either way there is nothing to wait for.
    gl.deleteSync(static_cast<GLsync>(m_frameEnd));
    m_frameEnd = nullptr;
    return true;
}

bool GLKeptPixels::keep(unsigned target, int width, int height) {
    const FramebufferCalls gl = framebufferCalls();
    // glFramebufferTexture2D is not part of FramebufferCalls and is looked up here; without it the
    // pixels cannot be kept in a texture.
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    load(framebufferTexture2D, "glFramebufferTexture2D");
    if (!gl.complete() || !framebufferTexture2D || width <= 0 || height <= 0) {
        release();
        return false;
    }
    // Framebuffer name 0 is the drawable's default framebuffer; its pixels are copied with the
    // rows flipped and stored in the BGRA layout.
    const bool drawable = target == 0;
    // The texture and framebuffer are reused while the size and the kind of target match;
    // otherwise they are made again.
    if (m_framebuffer == 0 || m_width != width || m_height != height || m_drawable != drawable) {
        release();
        // The pixels are kept in the target's own layout, so that the copies
        // are copies of memory where the driver can make them so: the
        // drawable's four bytes blue, green, red and alpha (or unused), a
        // picture's red, green, blue and alpha.
        GLint texture = 0;
        // The active unit's texture binding is saved and put back, so the device's bound texture
        // is not replaced by this one.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGenTextures(1, &m_color);
        glBindTexture(GL_TEXTURE_2D, m_color);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, drawable ? GL_RGBA : GL_RGBA8, width, height, 0, drawable ? GL_BGRA : GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        gl.genFramebuffers(1, &m_framebuffer);
        gl.bindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        const bool complete = gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Binds the target again whether or not the framebuffer is complete, before any early
        // return.
        gl.bindFramebuffer(GL_FRAMEBUFFER, target);
        if (!complete) {
            release();
            return false;
        }
        m_width = width;
        m_height = height;
        m_drawable = drawable;
    }
    // Runs on every keep, whether the objects were just made or reused; flip is on exactly when
    // the target is the drawable.
    copyKeptPixels(gl, target, m_framebuffer, width, height, drawable, target);
    return true;
}

bool GLKeptPixels::restore(unsigned target, int width, int height) const {
    // A size or kind of target other than the one keep used is refused, so a drawable's copy never
    // goes into a framebuffer object or the reverse.
    if (m_framebuffer == 0 || width != m_width || height != m_height || (target == 0) != m_drawable) return false;
    const FramebufferCalls gl = framebufferCalls();
    if (!gl.complete()) return false;
    // The copy flips again for the drawable, so a keep followed by a restore puts every row back
    // where it was.
    copyKeptPixels(gl, m_framebuffer, target, width, height, m_drawable, target);
    return true;
}

void GLKeptPixels::release() {
    const SyncCalls sync = syncCalls();
    // The fence is dropped even when it cannot be deleted, so framesDrawn reports true afterwards.
    if (m_frameEnd && sync.complete()) sync.deleteSync(static_cast<GLsync>(m_frameEnd));
    m_frameEnd = nullptr;
    const FramebufferCalls gl = framebufferCalls();
    if (gl.complete()) {
        if (m_framebuffer) gl.deleteFramebuffers(1, &m_framebuffer);
        if (m_color) glDeleteTextures(1, &m_color);
    }
    m_framebuffer = 0;
    m_color = 0;
    m_width = 0;
    m_height = 0;
    m_drawable = false;
}

bool readWindowPixels(Window& window, int x, int y, int width, int height, std::vector<std::uint32_t>& argb) {
    // Emptied first so that every false return leaves no pixels.
    argb.clear();
    if (width <= 0 || height <= 0 || !window.makeGLContextCurrent()) return false;
    int drawableWidth = 0;
    int drawableHeight = 0;
    // The drawable's height is needed to turn the top-left y into OpenGL's bottom-up rows.
    SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &drawableWidth, &drawableHeight);
    const FramebufferCalls gl = framebufferCalls();
    GLint drawing = 0;
    GLint reading = 0;
    // The bindings and the read buffer are saved so that the read leaves the device's drawing
    // target as it was.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    GLint readBuffer = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    // Earlier failures are not this read's.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Reads the default framebuffer even while a picture is bound, because the shown pixels are in
    // the window's back buffer.
    if (gl.bindFramebuffer) gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows of width times 4 bytes are packed without padding, to match the vector's layout.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Example: reading 20 rows at y 10 from a drawable 600 high starts at OpenGL row 570. BGRA
    // with 8_8_8_8_REV packs each pixel into one word as 0xAARRGGBB.
    glReadPixels(x, drawableHeight - y - height, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    // Only this read's error can show up here, because the earlier ones were drained.
    const bool read = glGetError() == GL_NO_ERROR;
    if (gl.bindFramebuffer) {
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
    }
    glReadBuffer(static_cast<GLenum>(readBuffer));
    if (!read) return false;
    // OpenGL gives the bottom row first.
    argb.resize(rows.size());
    // Row 0 of the result is the last row read, so the output comes top row first.
    for (int row = 0; row < height; ++row)
        std::memcpy(argb.data() + static_cast<std::size_t>(row) * width,
                    rows.data() + static_cast<std::size_t>(height - 1 - row) * width, sizeof(std::uint32_t) * width);
    return true;
}

}  // namespace platform
