#include "video/KorveldD3DX.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "bang/Token.h"
#include "framework/BetaLog.h"
#include "framework/Framework.h"
#include "framework/FrameworkErrorReport.h"
#include "math/Color.h"
#include "misc/Log.h"
#include "platform/GLDevice.h"
#include "platform/Window.h"
#include "surface/Surface.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

namespace g = platform::graphics;
using Result = KorveldD3DX::Result;

namespace {

// Passed as the source-file name with every error this file reports through reportD3DXResult.
constexpr char16_t D3DX_SOURCE_FILE[] = u"video/KorveldD3DX";

// The single instance, created by instance() and set back to null by destroyInstance;
// confirmDevice reads the stencil wish through it.
KorveldD3DX* s_d3dx = nullptr;

KorveldD3DX::DeviceFactory& deviceFactory() {
    // A function-local static, so the factory exists before its first use from any caller; while
    // it is empty, system() builds the GL device.
    static KorveldD3DX::DeviceFactory factory;
    return factory;
}

void reportD3DXResult(Result result, int line, const char* operation) {
    // Each report carries the failing operation and the line that saw the result, so one code can
    // be traced to the call that returned it.
    error::reportDirect3DError(result, D3DX_SOURCE_FILE, line, operation);
}

struct CodeName {
    std::uint32_t code;
    const char16_t* name;
};

// The display API's result codes by the names it gives them.
constexpr CodeName ERROR_NAMES[] = {
    {0x80004001u, u"DDERR_UNSUPPORTED"},
    {0x80004005u, u"DDERR_GENERIC"},
    {0x800401F0u, u"DDERR_NOTINITIALIZED"},
    {0x8007000Eu, u"DDERR_OUTOFMEMORY"},
    {0x80070057u, u"DDERR_INVALIDPARAMS"},
    {0x88760005u, u"DDERR_ALREADYINITIALIZED"},
    {0x8876000Au, u"DDERR_CANNOTATTACHSURFACE"},
    {0x88760014u, u"DDERR_CANNOTDETACHSURFACE"},
    {0x88760028u, u"DDERR_CURRENTLYNOTAVAIL"},
    {0x88760037u, u"DDERR_EXCEPTION"},
    {0x8876005Au, u"DDERR_HEIGHTALIGN"},
    {0x8876005Fu, u"DDERR_INCOMPATIBLEPRIMARY"},
    {0x88760064u, u"DDERR_INVALIDCAPS"},
    {0x8876006Eu, u"DDERR_INVALIDCLIPLIST"},
    {0x88760078u, u"DDERR_INVALIDMODE"},
    {0x88760082u, u"DDERR_INVALIDOBJECT"},
    {0x88760091u, u"DDERR_INVALIDPIXELFORMAT"},
    {0x88760096u, u"DDERR_INVALIDRECT"},
    {0x887600A0u, u"DDERR_LOCKEDSURFACES"},
    {0x887600AAu, u"DDERR_NO3D"},
    {0x887600B4u, u"DDERR_NOALPHAHW"},
    {0x887600B5u, u"DDERR_NOSTEREOHARDWARE"},
    {0x887600B6u, u"DDERR_NOSURFACELEFT"},
    {0x887600CDu, u"DDERR_NOCLIPLIST"},
    {0x887600D2u, u"DDERR_NOCOLORCONVHW"},
    {0x887600D4u, u"DDERR_NOCOOPERATIVELEVELSET"},
    {0x887600D7u, u"DDERR_NOCOLORKEY"},
    {0x887600DCu, u"DDERR_NOCOLORKEYHW"},
    {0x887600DEu, u"DDERR_NODIRECTDRAWSUPPORT"},
    {0x887600E1u, u"DDERR_NOEXCLUSIVEMODE"},
    {0x887600E6u, u"DDERR_NOFLIPHW"},
    {0x887600F0u, u"DDERR_NOGDI"},
    {0x887600FAu, u"DDERR_NOMIRRORHW"},
    {0x887600FFu, u"DDERR_NOTFOUND"},
    {0x88760104u, u"DDERR_NOOVERLAYHW"},
    {0x8876010Eu, u"DDERR_OVERLAPPINGRECTS"},
    {0x88760118u, u"DDERR_NORASTEROPHW"},
    {0x88760122u, u"DDERR_NOROTATIONHW"},
    {0x88760136u, u"DDERR_NOSTRETCHHW"},
    {0x8876013Cu, u"DDERR_NOT4BITCOLOR"},
    {0x8876013Du, u"DDERR_NOT4BITCOLORINDEX"},
    {0x88760140u, u"DDERR_NOT8BITCOLOR"},
    {0x8876014Au, u"DDERR_NOTEXTUREHW"},
    {0x8876014Fu, u"DDERR_NOVSYNCHW"},
    {0x88760154u, u"DDERR_NOZBUFFERHW"},
    {0x8876015Eu, u"DDERR_NOZOVERLAYHW"},
    {0x88760168u, u"DDERR_OUTOFCAPS"},
    {0x8876017Cu, u"DDERR_OUTOFVIDEOMEMORY"},
    {0x8876017Eu, u"DDERR_OVERLAYCANTCLIP"},
    {0x88760180u, u"DDERR_OVERLAYCOLORKEYONLYONEACTIVE"},
    {0x88760183u, u"DDERR_PALETTEBUSY"},
    {0x88760190u, u"DDERR_COLORKEYNOTSET"},
    {0x8876019Au, u"DDERR_SURFACEALREADYATTACHED"},
    {0x887601A4u, u"DDERR_SURFACEALREADYDEPENDENT"},
    {0x887601AEu, u"DDERR_SURFACEBUSY"},
    {0x887601B3u, u"DDERR_CANTLOCKSURFACE"},
    {0x887601B8u, u"DDERR_SURFACEISOBSCURED"},
    {0x887601C2u, u"DDERR_SURFACELOST"},
    {0x887601CCu, u"DDERR_SURFACENOTATTACHED"},
    {0x887601D6u, u"DDERR_TOOBIGHEIGHT"},
    {0x887601E0u, u"DDERR_TOOBIGSIZE"},
    {0x887601EAu, u"DDERR_TOOBIGWIDTH"},
    {0x887601FEu, u"DDERR_UNSUPPORTEDFORMAT"},
    {0x88760208u, u"DDERR_UNSUPPORTEDMASK"},
    {0x88760209u, u"DDERR_INVALIDSTREAM"},
    {0x88760219u, u"DDERR_VERTICALBLANKINPROGRESS"},
    {0x8876021Cu, u"DDERR_WASSTILLDRAWING"},
    {0x8876021Eu, u"DDERR_DDSCAPSCOMPLEXREQUIRED"},
    {0x88760230u, u"DDERR_XALIGN"},
    {0x88760231u, u"DDERR_INVALIDDIRECTDRAWGUID"},
    {0x88760232u, u"DDERR_DIRECTDRAWALREADYCREATED"},
    {0x88760233u, u"DDERR_NODIRECTDRAWHW"},
    {0x88760234u, u"DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {0x88760235u, u"DDERR_NOEMULATION"},
    {0x88760236u, u"DDERR_REGIONTOOSMALL"},
    {0x88760237u, u"DDERR_CLIPPERISUSINGHWND"},
    {0x88760238u, u"DDERR_NOCLIPPERATTACHED"},
    {0x88760239u, u"DDERR_NOHWND"},
    {0x8876023Au, u"DDERR_HWNDSUBCLASSED"},
    {0x8876023Bu, u"DDERR_HWNDALREADYSET"},
    {0x8876023Cu, u"DDERR_NOPALETTEATTACHED"},
    {0x8876023Du, u"DDERR_NOPALETTEHW"},
    {0x8876023Fu, u"DDERR_NOBLTHW"},
    {0x88760240u, u"DDERR_NODDROPSHW"},
    {0x88760241u, u"DDERR_OVERLAYNOTVISIBLE"},
    {0x88760242u, u"DDERR_NOOVERLAYDEST"},
    {0x88760243u, u"DDERR_INVALIDPOSITION"},
    {0x88760244u, u"DDERR_NOTAOVERLAYSURFACE"},
    {0x88760245u, u"DDERR_EXCLUSIVEMODEALREADYSET"},
    {0x88760246u, u"DDERR_NOTFLIPPABLE"},
    {0x88760247u, u"DDERR_CANTDUPLICATE"},
    {0x88760248u, u"DDERR_NOTLOCKED"},
    {0x88760249u, u"DDERR_CANTCREATEDC"},
    {0x8876024Au, u"DDERR_NODC"},
    {0x8876024Bu, u"DDERR_WRONGMODE"},
    {0x8876024Cu, u"DDERR_IMPLICITLYCREATED"},
    {0x8876024Du, u"DDERR_NOTPALETTIZED"},
    {0x8876024Eu, u"DDERR_UNSUPPORTEDMODE"},
    {0x8876024Fu, u"DDERR_NOMIPMAPHW"},
    {0x88760250u, u"DDERR_INVALIDSURFACETYPE"},
    {0x88760258u, u"DDERR_NOOPTIMIZEHW"},
    {0x88760259u, u"DDERR_NOTLOADED"},
    {0x8876025Au, u"DDERR_NOFOCUSWINDOW"},
    {0x8876026Cu, u"DDERR_DCALREADYCREATED"},
    {0x88760276u, u"DDERR_NONONLOCALVIDMEM"},
    {0x88760280u, u"DDERR_CANTPAGELOCK"},
    {0x88760294u, u"DDERR_CANTPAGEUNLOCK"},
    {0x887602A8u, u"DDERR_NOTPAGELOCKED"},
    {0x887602B2u, u"DDERR_MOREDATA"},
    {0x887602B3u, u"DDERR_EXPIRED"},
    {0x887602B4u, u"DDERR_TESTFINISHED"},
    {0x887602B5u, u"DDERR_NEWMODE"},
    {0x887602B7u, u"DDERR_VIDEONOTACTIVE"},
    {0x887602B8u, u"DDERR_NOMONITORINFORMATION"},
    {0x887602B9u, u"DDERR_NODRIVERSUPPORT"},
    {0x887602BBu, u"DDERR_DEVICEDOESNTOWNSURFACE"},
};

// The window shell's windowed style for the framework's wishes.
std::uint32_t windowedStyle() {
    std::uint32_t style = 0x94000000;   // popup, visible, clipping its siblings
    // Without a Framework the base style is used alone; each wish the framework reports adds its
    // own bits to it.
    if (Framework* framework = Framework::instance()) {
        if (framework->hasSystemMenu()) style |= 0x00080000;
        if (framework->hasMinimizeBox()) style |= 0x00020000;
        if (framework->hasCaption()) style |= 0x00C00000;
        if (framework->hasSizingBorder()) style |= 0x00040000;
    }
    return style;
}

bool isTransformAndLighting(const DeviceInfo* device) {
    // A null record is never the transform-and-lighting device, so callers may pass a device that
    // has not been chosen yet.
    return device && guidEquals(device->guid, platform::TNL_HAL_DEVICE);
}

}  // namespace

// ---- the instance ----------------------------------------------------------------------

KorveldD3DX& KorveldD3DX::instance() {
    // Created on first use with new and freed only by destroyInstance; later calls return the same
    // object.
    if (!s_d3dx) s_d3dx = new KorveldD3DX();
    return *s_d3dx;
}

bool KorveldD3DX::exists() { return s_d3dx != nullptr; }

void KorveldD3DX::destroyInstance() {
    KorveldD3DX* context = s_d3dx;
    // The pointer is cleared before the delete, so while the destructor runs exists() answers
    // false and confirmDevice treats stencil as not wanted.
    s_d3dx = nullptr;
    delete context;
}

// Takes effect the next time system() builds its device, that is on first use or after the window
// changes; a device already built is kept.
void KorveldD3DX::setDeviceFactory(DeviceFactory factory) { deviceFactory() = std::move(factory); }

// The style is captured at construction so change3DEnvironment has a windowed style to restore
// even before createContext saves one.
KorveldD3DX::KorveldD3DX() : m_savedStyle(windowedStyle()) {}

KorveldD3DX::~KorveldD3DX() {
    // Teardown happens only if a device object was ever built, and the framework's textures are
    // unloaded before the device's objects are released.
    if (m_system) {
        releaseDeviceObjects();
        destroyObjects();
    }
    // Scratch surfaces and both format tables are freed after the device objects are gone.
    m_scratch.clear();
    m_textureFormats.deallocate();
    m_chosenFormats.deallocate();
}

platform::GraphicsDevice& KorveldD3DX::system() {
    // The device is built lazily and rebuilt whenever m_window no longer matches the window it was
    // built for, replacing the previous object held in m_system.
    if (!m_system || m_systemWindow != m_window) {
        const DeviceFactory& factory = deviceFactory();
        // An injected factory receives the window and stands in for the GL device entirely.
        m_system = factory ? factory(m_window) : platform::createGLDevice(m_window);
        m_systemWindow = m_window;
    }
    return *m_system;
}

// ---- choosing the device -------------------------------------------------------------------

Result KorveldD3DX::confirmDevice(const platform::DeviceDescription& device) {
    // Static so it can be handed to enumerateDevices as a callback; it reads the stencil wish from
    // the instance, which createContext and listDisplayModes set before enumerating.
    const bool stencil = s_d3dx && s_d3dx->m_stencilBuffer;
    // When stencil is wanted, a device whose stencil caps have none of the operation bits is
    // refused; otherwise every device is accepted.
    if (stencil && (device.stencilCaps & g::STENCIL_OPERATIONS) == 0) return g::FAILED;
    return g::OK;
}

Result KorveldD3DX::enumerateAndChoose(DeviceInfo*& chosen, const char* operation) {
    // Enumeration filters devices through confirmDevice, so the stencil wish must already be
    // stored when this runs.
    Result result = enumerateDevices(system(), &KorveldD3DX::confirmDevice);
    // Selection runs only after a successful enumeration; the second argument is false here and
    // true only in initialize3DEnvironment's retry after a hardware device failed.
    if (result >= 0) result = selectDefaultDevice(chosen, false);
    // Any failure is reported once here, under the caller's operation name, and returned
    // unchanged.
    if (result < 0) reportD3DXResult(result, __LINE__, operation);
    return result;
}

Result KorveldD3DX::createContext(bool fullScreen, platform::Window* window, bool depthBuffer, bool stencilBuffer,
                                  const Size2D& size) {
    // The wishes are stored before enumeration because confirmDevice and createDeviceObjects read
    // them from these members.
    m_window = window;
    m_depthBuffer = depthBuffer;
    m_stencilBuffer = stencilBuffer;

    DeviceInfo* chosen = nullptr;
    Result result = enumerateAndChoose(chosen, "video::KorveldD3DX::createContext");
    if (result < 0) return result;
    // If the best device is not the transform-and-lighting one, stencil is dropped and the devices
    // are enumerated again without the stencil filter, which may choose a different device.
    if (m_stencilBuffer && !isTransformAndLighting(chosen)) {
        // Stencil is only used on the transform-and-lighting device.
        m_stencilBuffer = false;
        result = enumerateAndChoose(chosen, "video::KorveldD3DX::createContext");
        if (result < 0) return result;
    }
    m_chosen = chosen;
    // A device without the hardware flag is still used; only a warning event is logged.
    if (!m_chosen->hardware)
        BetaLog::instance()->addEvent(Symbol(u"WARNING: Software DirectX device selected"),
                                      bang::Token(Symbol::empty()));
    m_maxClipPlanes = m_chosen->device.maxUserClipPlanes;
    m_maxActiveLights = m_chosen->device.maxActiveLights;

    m_renderWidth = size.w;
    m_renderHeight = size.h;
    // In full screen the later windowed frame is the render size at the screen's corner; in a
    // window the current style and frame are saved so change3DEnvironment can restore them.
    if (fullScreen) {
        saveWindowRectangleForSize();
    } else {
        m_savedStyle = windowedStyle();
        system().windowRectangle(m_savedRectangle);
    }
    // Records the window state that the current window style matches; change3DEnvironment restyles
    // only when m_chosen->windowed differs from it.
    m_windowedAtLastStyleChange = !fullScreen;
    m_fullScreen = fullScreen;
    m_chosen->windowed = !fullScreen;

    if (fullScreen) {
        // Full screen goes straight to createEnvironment, without the software retry; on failure
        // createEnvironment has already released what it built, so the window attempt below starts
        // from nothing.
        result = createEnvironment();
        if (result >= 0) {
            if (Canvas* canvas = Canvas::instance()) canvas->resetRenderState();
            m_ready = true;
            return g::OK;
        }
        // The display cannot give full screen (no mode of the size, or none at
        // all): a window of the same size serves instead.
        const String size = string::fromUInt(m_renderWidth) + u" by " + string::fromUInt(m_renderHeight);
        // For example, an 800 by 600 request with no such mode logs "Full screen is not available
        // (the display has no mode of 800 by 600); opening a window of 800 by 600 instead".
        const String reason = result == ERROR_NO_DISPLAY_MODE ? String(u"the display has no mode of ") + size
                                                              : errorName(result);
        logReport(String(u"Full screen is not available (") + reason + u"); opening a window of " + size +
                  u" instead");
        // The state is switched to windowed just as the windowed branch above sets it, including a
        // freshly saved style and frame.
        m_fullScreen = false;
        m_chosen->windowed = true;
        m_windowedAtLastStyleChange = true;
        m_savedStyle = windowedStyle();
        system().windowRectangle(m_savedRectangle);
    }
    // Both windowed requests and full-screen fallbacks reach this call, where a failed hardware
    // device is retried once with software.
    result = initialize3DEnvironment();
    if (result < 0) {
        reportD3DXResult(result, __LINE__, "video::KorveldD3DX::createContext");
        // On failure the framework's textures are unloaded and the caller gets g::FAILED rather
        // than the device's code, which has already been reported.
        releaseDeviceObjects();
        return g::FAILED;
    }
    // m_ready turns true only once a complete environment exists.
    m_ready = true;
    return g::OK;
}

// The windowed frame of the render size at the top-left corner of the screen.
void KorveldD3DX::saveWindowRectangleForSize() {
    // Used while full screen, so a later switch to a window places a frame of the render size at
    // the origin, e.g. 800 by 600 gives {0, 0, 800, 600}.
    m_savedRectangle = {0, 0, static_cast<std::int32_t>(m_renderWidth), static_cast<std::int32_t>(m_renderHeight)};
}

Result KorveldD3DX::initialize3DEnvironment(bool retried) {
    const Result result = createEnvironment();
    if (result >= 0) {
        if (Canvas* canvas = Canvas::instance()) canvas->resetRenderState();
        return g::OK;
    }
    // Only a hardware device that has not been retried gets a second attempt, which bounds the
    // recursion to one level; a software device's failure is returned as is.
    if (m_chosen && m_chosen->hardware && !retried) {
        reportD3DXResult(result, __LINE__, "video::KorveldD3DX::initialize3DEnvironment");
        DeviceInfo* software = nullptr;
        // The record selected with true replaces m_chosen for the retry; if selection fails, its
        // result is returned without a retry.
        const Result chosen = selectDefaultDevice(software, true);
        if (chosen < 0) return chosen;
        m_chosen = software;
        // The new record takes over the current windowed state, because change3DEnvironment
        // compares this flag when deciding whether to restyle the window.
        m_chosen->windowed = !m_fullScreen;
        return initialize3DEnvironment(true);
    }
    return result;
}

Result KorveldD3DX::createEnvironment() {
    // Without a window or a chosen device nothing is created and INVALID_ARGUMENT is returned.
    if (!m_window || !m_chosen) return g::INVALID_ARGUMENT;
    const Result result = createDeviceObjects();
    // A partial environment is released at once, before the failure goes back to the caller.
    if (result < 0) destroyObjects();
    return result;
}

Result KorveldD3DX::createDeviceObjects() {
    // Depth buffers of the HAL and transform-and-lighting devices go in video memory; any other
    // device gets one in system memory.
    m_zBufferMemory = guidEquals(m_chosen->guid, platform::HAL_DEVICE) || isTransformAndLighting(m_chosen)
                          ? g::CAPS_VIDEO_MEMORY
                          : g::CAPS_SYSTEM_MEMORY;
    // Steps run in this order and stop at the first failure; createZBuffer reads the back buffer's
    // description and the device's caps, so it must follow the buffers and createDirect3D.
    Result result = createDirectDraw();
    if (result < 0) return result;
    result = m_fullScreen ? createFullscreenBuffers() : createWindowedBuffers();
    if (result < 0) return result;
    result = createDirect3D();
    if (result < 0) return result;
    if (m_depthBuffer) {
        result = createZBuffer();
        if (result < 0) return result;
    }
    // Texture formats are gathered whether or not a depth buffer was made; their failures are only
    // reported, never returned.
    enumerateTextureFormats();
    chooseTextureFormats();

    // The first clear covers the target always and the depth and stencil buffers only when wanted,
    // to opaque black with depth 1.
    std::uint32_t flags = g::CLEAR_TARGET;
    if (m_depthBuffer) flags |= g::CLEAR_ZBUFFER;
    if (m_stencilBuffer) flags |= g::CLEAR_STENCIL;
    const Result cleared = m_system->clear(flags, Color(0.0f, 0.0f, 0.0f, 1.0f).toPackedARGB(), 1.0f, 0);
    // A failed clear is reported but does not fail the environment.
    if (cleared < 0) reportD3DXResult(cleared, __LINE__, "video::KorveldD3DX::createDeviceObjects");
    return g::OK;
}

Result KorveldD3DX::createDirectDraw() {
    platform::GraphicsDevice& device = system();
    // Each flag is set as soon as its object exists, so destroyObjects releases the display even
    // if a later step fails.
    if (device.createDisplay(m_chosen->driverGuidPointer()) < 0) return ERROR_CREATE_DISPLAY;
    m_display = true;
    if (device.setCooperativeLevel(m_fullScreen) < 0) return ERROR_COOPERATIVE_LEVEL;
    platform::DisplayMode mode;
    const Result result = device.displayMode(mode);
    if (result < 0) return result;
    // A desktop of 8 bits per pixel or fewer is refused with ERROR_DESKTOP_DEPTH.
    if (mode.bitsPerPixel <= 8) return ERROR_DESKTOP_DEPTH;
    return g::OK;
}

Result KorveldD3DX::createFullscreenBuffers() {
    std::uint32_t width = m_renderWidth;
    std::uint32_t height = m_renderHeight;
    // The search uses the Window's pixel size when a Window exists, otherwise the render size.
    if (Window* window = Window::instance()) {
        width = window->pixelSize().w;
        height = window->pixelSize().h;
    }
    // The last 32-bit mode of the window's size, else the last 16-bit one;
    // 24-bit modes are never taken.
    const platform::DisplayMode* choice = nullptr;
    bool seen32 = false;
    // For example, modes 800x600 at 16, 32 and 16 bits give the 32-bit one, since a 16-bit mode
    // after a 32-bit one is ignored; only 16-bit modes give the last of them; only 24-bit ones
    // give none.
    for (const platform::DisplayMode& mode : m_chosen->modes) {
        if (mode.width != width || mode.height != height) continue;
        if (mode.bitsPerPixel == 32) {
            choice = &mode;
            seen32 = true;
        } else if (mode.bitsPerPixel == 16 && !seen32) {
            choice = &mode;
        }
    }
    if (!choice) return ERROR_NO_DISPLAY_MODE;
    // The chosen mode keeps its other fields, but its width and height become the render size,
    // which can differ from the size searched for.
    platform::DisplayMode wanted = *choice;
    wanted.width = m_renderWidth;
    wanted.height = m_renderHeight;
    if (m_system->setDisplayMode(wanted) < 0) return ERROR_NO_DISPLAY_MODE;

    Result result = m_system->createPrimarySurface(true);
    // Running out of video memory is passed through so the caller sees that cause; any other
    // failure becomes ERROR_NO_PRIMARY_SURFACE.
    if (result < 0) return result == g::OUT_OF_VIDEO_MEMORY ? result : ERROR_NO_PRIMARY_SURFACE;
    m_primary = true;
    // In full screen the back buffer is attached to the flip chain rather than created on its own.
    if (m_system->attachBackBuffer() < 0) return ERROR_NO_BACK_BUFFER;
    m_backBuffer = true;
    return g::OK;
}

Result KorveldD3DX::createWindowedBuffers() {
    // A window draws into a separate back buffer of the render size, which present later blits
    // into the client area.
    Result result = m_system->createPrimarySurface(false);
    if (result < 0) {
        // Only this failure is reported here; the later ones return their codes for the caller to
        // report.
        reportD3DXResult(result, __LINE__, "video::KorveldD3DX::createWindowedBuffers");
        return result == g::OUT_OF_VIDEO_MEMORY ? result : ERROR_NO_PRIMARY_SURFACE;
    }
    m_primary = true;
    if (m_system->createClipper() < 0) return ERROR_NO_CLIPPER;
    result = m_system->createBackBuffer(m_renderWidth, m_renderHeight);
    if (result < 0) return result == g::OUT_OF_VIDEO_MEMORY ? result : ERROR_NO_BACK_BUFFER;
    m_backBuffer = true;
    return g::OK;
}

Result KorveldD3DX::createDirect3D() {
    // Direct3D and the device each get their flag as soon as they exist, so destroyObjects
    // releases them after a later failure.
    if (m_system->openDirect3D() < 0) return ERROR_DIRECT3D;
    m_direct3D = true;
    if (m_system->createDevice(m_chosen->guid) < 0) return ERROR_CREATE_DEVICE;
    m_device = true;
    // The viewport covers the whole render size, with its other fields left at their defaults.
    platform::DeviceViewport viewport;
    viewport.width = m_renderWidth;
    viewport.height = m_renderHeight;
    if (m_system->setViewport(viewport) < 0) return ERROR_VIEWPORT;
    return g::OK;
}

Result KorveldD3DX::createZBuffer() {
    platform::DeviceDescription description;
    // A device that removes hidden surfaces without a depth buffer gets none, and m_zBuffer stays
    // false.
    if (m_system->deviceDescription(description) >= 0 &&
        (description.triangleRasterCaps & g::RASTERCAPS_ZBUFFERLESS_HSR))
        return g::OK;   // the device removes hidden surfaces without one

    platform::SurfaceDescription backBuffer;
    m_system->describeBackBuffer(backBuffer);
    // The back buffer's bit count is the first depth tried, so the depth buffer matches the colour
    // depth when a format allows.
    const std::uint32_t backBufferDepth = backBuffer.format.bitCount;

    std::vector<platform::PixelFormat> formats;
    m_system->enumerateZBufferFormats(m_chosen->guid, formats);
    // Returns the first depth format of exactly the given bit count, needing at least 4 stencil
    // bits when stencil is asked for.
    auto find = [&](std::uint32_t depth, bool stencil) -> const platform::PixelFormat* {
        for (const platform::PixelFormat& format : formats) {
            if (!(format.flags & g::PF_ZBUFFER) || format.bitCount != depth) continue;
            if (stencil && format.stencilBitDepth < 4) continue;
            return &format;
        }
        return nullptr;
    };
    const platform::PixelFormat* found = nullptr;
    // Example: back buffer 32 bits, formats 24 bits with 8 stencil bits and 16 bits without; both
    // stencil searches fail, stencil is turned off, and the 16-bit format is taken.
    if (m_stencilBuffer) {
        found = find(backBufferDepth, true);
        if (!found) found = find(16, true);
        // Dropping stencil here also changes the flags written below and the clear that
        // createDeviceObjects makes next.
        if (!found) m_stencilBuffer = false;
    }
    if (!found) found = find(backBufferDepth, false);
    if (!found) found = find(16, false);
    if (!found) found = find(8, false);
    if (!found) return ERROR_NO_ZBUFFER;

    platform::SurfaceDescription zBuffer;
    zBuffer.flags = g::SD_CAPS | g::SD_WIDTH | g::SD_HEIGHT | g::SD_PIXEL_FORMAT;
    // The depth buffer takes the back buffer's size, not the render size.
    zBuffer.width = backBuffer.width;
    zBuffer.height = backBuffer.height;
    zBuffer.caps = m_zBufferMemory | g::CAPS_ZBUFFER;
    zBuffer.format = *found;
    // The found format's flags are replaced, so only the depth flag and, when stencil survived the
    // search, the stencil flag are passed on.
    zBuffer.format.flags = g::PF_ZBUFFER | (m_stencilBuffer ? g::PF_STENCIL_BUFFER : 0);
    if (m_system->createZBuffer(zBuffer) < 0) return ERROR_NO_ZBUFFER;
    m_zBuffer = true;
    return g::OK;
}

// ---- texture formats ---------------------------------------------------------------------

bool KorveldD3DX::isUsableTextureFormat(const platform::PixelFormat& format) {
    // Accepts only RGB formats of at least 16 bits; luminance, bump, FourCC, PF_ALPHA, depth and
    // stencil formats are all refused.
    if (format.flags & (g::PF_LUMINANCE | g::PF_BUMP_LUMINANCE | g::PF_BUMP_DUDV)) return false;
    if ((format.flags & g::PF_FOURCC) || format.fourCC != 0) return false;
    if (format.flags & g::PF_ALPHA) return false;
    if (format.flags & (g::PF_ZBUFFER | g::PF_STENCIL_BUFFER)) return false;
    if (!(format.flags & g::PF_RGB)) return false;
    return format.bitCount >= 16;
}

void KorveldD3DX::enumerateTextureFormats() {
    // The table is rebuilt on each environment creation from what the current device reports.
    m_textureFormats.clear();
    std::vector<platform::PixelFormat> formats;
    const Result result = m_system->enumerateTextureFormats(formats);
    if (result < 0) reportD3DXResult(result, __LINE__, "video::KorveldD3DX::enumerateTextureFormats");
    for (const platform::PixelFormat& format : formats)
        if (isUsableTextureFormat(format)) m_textureFormats.put(format);
}

void KorveldD3DX::chooseTextureFormats() {
    m_chosenFormats.clear();
    // One chosen format per surface pixel format 0 to 5, so m_chosenFormats is indexed by the
    // format number createTexture receives.
    for (std::uint32_t format = 0; format < 6; ++format) {
        const platform::PixelFormat chosen = chooseTextureFormat(m_textureFormats, format);
        // A result with no flags set is logged but still stored, so each index keeps its surface
        // format.
        if (chosen.flags == 0) logReport(String(u"No texture format fits the surface pixel format ") +
                                         string::fromUInt(format));
        m_chosenFormats.put(chosen);
    }
}

platform::PixelFormat KorveldD3DX::chooseTextureFormat(const container::Vector<platform::PixelFormat>& formats,
                                                       std::uint32_t surfaceFormat) {
    std::uint32_t bits[4];
    surface::channelBits(surfaceFormat, bits);
    // A candidate must have RGB and must have alpha pixels exactly when the surface format has
    // alpha bits.
    const std::uint32_t wanted = g::PF_RGB | (bits[3] > 0 ? g::PF_ALPHA_PIXELS : 0);
    platform::PixelFormat best;
    std::uint32_t bestScore = 0;
    bool found = false;
    for (const platform::PixelFormat& format : formats) {
        if ((format.flags & (g::PF_RGB | g::PF_ALPHA_PIXELS)) != wanted) continue;
        const std::uint32_t masks[4] = {format.redMask, format.greenMask, format.blueMask,
                                        (format.flags & g::PF_ALPHA_PIXELS) ? format.alphaMask : 0};
        // The score is the largest gap in bits over the four channels, e.g. a surface of 8 bits
        // per channel with alpha scores 4 against ARGB 4444 and 0 against ARGB 8888.
        std::uint32_t score = 0;
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t counted = surface::maskBits(masks[c]);
            score = std::max(score, counted > bits[c] ? counted - bits[c] : bits[c] - counted);
        }
        // The first candidate with the lowest score wins and an exact match ends the search; with
        // no candidate the default-constructed format is returned.
        if (!found || score < bestScore) {
            best = format;
            bestScore = score;
            found = true;
            if (score == 0) break;
        }
    }
    return best;
}

// ---- releasing and rebuilding ------------------------------------------------------------------

Result KorveldD3DX::destroyObjects() {
    // Releasing is a no-op before any device object was built.
    if (!m_system) return g::OK;
    // The cooperative level is set back to the non-full-screen one before anything is released.
    if (m_display) m_system->setCooperativeLevel(false);
    std::uint32_t deviceReferences = 0;
    std::uint32_t displayReferences = 0;
    // Objects are released device first, then surfaces, then Direct3D, and the display last; the
    // reference counts left on the device and display are kept.
    if (m_device) deviceReferences = m_system->releaseDevice();
    if (m_backBuffer || m_zBuffer || m_primary) m_system->releaseSurfaces();
    if (m_direct3D) m_system->releaseDirect3D();
    if (m_display) displayReferences = m_system->releaseDisplay();
    // All flags are cleared even when references remain, so a second call releases nothing twice.
    m_device = m_backBuffer = m_zBuffer = m_primary = m_direct3D = m_display = false;
    // Remaining references turn into ERROR_REFERENCES_REMAIN, which change3DEnvironment treats as
    // fatal.
    if (deviceReferences != 0 || displayReferences != 0) return ERROR_REFERENCES_REMAIN;
    return g::OK;
}

void KorveldD3DX::releaseDeviceObjects() {
    // change3DEnvironment and the destructor call this before destroyObjects, so the framework's
    // textures are unloaded while the device still exists; nothing is reloaded here.
    if (Framework* framework = Framework::instance()) framework->unloadTextures();
}

// The window is asked to close, and the application decides what follows.
void KorveldD3DX::closeWindow() {
    // Rather than ending the program, a close request is posted to the window's event queue.
    platform::WindowEvent event;
    event.kind = platform::WindowEvent::CLOSE;
    platform::postWindowEvent(event);
}

Result KorveldD3DX::change3DEnvironment() {
    // m_ready stays false throughout the rebuild and after any failure.
    m_ready = false;
    releaseDeviceObjects();
    Result result = destroyObjects();
    // A teardown that leaves references behind stops the rebuild and asks the window to close.
    if (result < 0) {
        reportD3DXResult(result, __LINE__, "video::KorveldD3DX::change3DEnvironment");
        closeWindow();
        return result;
    }
    // The window is restyled only when the windowed state differs from the one the current style
    // was set for.
    if (m_chosen && m_chosen->windowed != m_windowedAtLastStyleChange) {
        platform::GraphicsDevice& device = system();
        if (m_chosen->windowed) {
            // Going windowed restores the style and frame saved before full screen, or the frame
            // set by saveWindowRectangleForSize.
            device.setWindowStyle(m_savedStyle);
            device.placeWindow(m_savedRectangle);
        } else {
            // Going full screen first saves the current windowed style and frame for the way back.
            m_savedStyle = windowedStyle();
            device.windowRectangle(m_savedRectangle);
            device.setWindowStyle(FULL_SCREEN_STYLE);
        }
        m_windowedAtLastStyleChange = m_chosen->windowed;
    }
    // The rebuild goes through initialize3DEnvironment, so a failing hardware device gets one
    // software retry here too.
    result = initialize3DEnvironment();
    if (result < 0) {
        reportD3DXResult(result, __LINE__, "video::KorveldD3DX::change3DEnvironment");
        closeWindow();
        return result;
    }
    m_ready = true;
    return g::OK;
}

void KorveldD3DX::setFullscreen(bool fullScreen) {
    // Asking for the current state does nothing; otherwise the whole environment is rebuilt.
    if (fullScreen == m_fullScreen) return;
    m_fullScreen = fullScreen;
    // The record's flag must follow m_fullScreen, since change3DEnvironment compares it to decide
    // on restyling.
    if (m_chosen) m_chosen->windowed = !fullScreen;
    const Result result = change3DEnvironment();
    // Failures are reported once more here and are not returned.
    if (result < 0) reportD3DXResult(result, __LINE__, "video::KorveldD3DX::setFullscreen");
}

Result KorveldD3DX::changeResolution(const Size2D& size) {
    m_renderWidth = size.w;
    m_renderHeight = size.h;
    // In full screen the saved windowed frame follows the new size; a window keeps its saved
    // frame.
    if (m_fullScreen) saveWindowRectangleForSize();
    return change3DEnvironment();
}

// ---- presenting ---------------------------------------------------------------------------------

Result KorveldD3DX::present() {
    // Presenting before the primary surface exists gives ERROR_NOTHING_TO_PRESENT.
    if (!m_primary) return ERROR_NOTHING_TO_PRESENT;
    if (m_fullScreen) return m_system->flip();
    platform::DeviceRect client;
    if (!m_system->clientRectangle(client)) return g::FAILED;
    // The blit covers the render size from the client's top-left corner, e.g. client at (100, 50)
    // and 800 by 600 gives {100, 50, 900, 650}.
    const platform::DeviceRect destination = {client.left, client.top,
                                              client.left + static_cast<std::int32_t>(m_renderWidth),
                                              client.top + static_cast<std::int32_t>(m_renderHeight)};
    // A window moved wholly above and to the left of the screen shows nothing.
    if (destination.right < 0 && destination.bottom < 0) return g::OK;
    return m_system->blitToWindow(destination);
}

void KorveldD3DX::flipToGDI(bool) {
    // The argument is ignored; only a full-screen display is flipped back to the desktop.
    if (m_display && m_fullScreen) m_system->flipToDesktop();
}

Result KorveldD3DX::restoreSurfaces() {
    // Without a display there is nothing to restore, and NOT_INITIALIZED is returned.
    if (!m_display) return g::NOT_INITIALIZED;
    return m_system->restoreSurfaces();
}

Result KorveldD3DX::listDisplayModes(container::Vector<Size2D>& modes, bool depthBuffer, bool stencilBuffer) {
    // The wishes are stored because confirmDevice filters the enumeration by the stencil wish.
    m_depthBuffer = depthBuffer;
    m_stencilBuffer = stencilBuffer;
    // The table is rebuilt; the record in use keeps its windowed flag.
    const bool windowed = m_chosen ? m_chosen->windowed : false;
    DeviceInfo* chosen = nullptr;
    const Result result = enumerateAndChoose(chosen, "video::KorveldD3DX::listDisplayModes");
    // The flag is put back even when enumeration fails.
    if (m_chosen) m_chosen->windowed = windowed;
    if (result < 0) return result;
    modes.clear();
    // One size per mode, with no merging, so a size offered at three depths appears three times.
    for (const platform::DisplayMode& mode : chosen->modes) modes.put(Size2D(mode.width, mode.height));
    return g::OK;
}

// ---- textures ------------------------------------------------------------------------------------

std::uint32_t KorveldD3DX::mipLevelCount(std::uint32_t width) {
    std::uint32_t levels = 1;
    // Levels are counted down to a width of 2, not 1: 256 gives 8 levels (256 to 2), 4 gives 2,
    // and 1 to 3 give 1.
    for (std::uint32_t w = width; w / 2 > 1; w /= 2) ++levels;
    return levels;
}

Result KorveldD3DX::createTexture(bool mipmapped, std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                  std::unique_ptr<platform::TextureSurface>& texture) {
    if (m_chosen) {
        // A width over the smaller of the device's limits makes the texture square at that limit,
        // e.g. limits 2048 and 1024 turn a 2048 by 512 request into 1024 by 1024; only the width
        // is compared.
        const std::uint32_t limit = std::min(m_chosen->device.maxTextureWidth, m_chosen->device.maxTextureHeight);
        if (width > limit) width = height = limit;
    }
    platform::SurfaceDescription description;
    description.flags = g::SD_CAPS | g::SD_HEIGHT | g::SD_WIDTH | g::SD_PIXEL_FORMAT;
    description.width = width;
    description.height = height;
    description.caps = g::CAPS_TEXTURE;
    if (mipmapped) {
        description.flags |= g::SD_MIPMAP_COUNT;
        description.caps |= g::CAPS_MIPMAP | g::CAPS_COMPLEX;
        // The mip count is taken from the width alone.
        description.mipMapCount = mipLevelCount(width);
    }
    // A hardware device gets a managed texture; a software device, or none chosen, gets it in
    // system memory.
    if (m_chosen && m_chosen->hardware)
        description.caps2 |= g::CAPS2_TEXTURE_MANAGE;
    else
        description.caps |= g::CAPS_SYSTEM_MEMORY;
    // An index beyond the chosen formats leaves the description's default format.
    if (format < m_chosenFormats.size()) description.format = m_chosenFormats.get(format);

    Result result = g::NOT_INITIALIZED;
    // Without a device the texture is not created and NOT_INITIALIZED is reported.
    if (m_device) result = m_system->createTexture(description, texture);
    if (result < 0) reportD3DXResult(result, __LINE__, "video::KorveldD3DX::createTexture");
    return g::OK;
}

surface::Surface& KorveldD3DX::scratch(std::uint32_t width, std::uint32_t height) {
    // Surfaces are cached by size and reused, so a returned surface's contents are overwritten by
    // the next use of that size; they live until the destructor clears the cache.
    std::unique_ptr<surface::Surface>& entry = m_scratch[{width, height}];
    if (!entry) {
        entry = std::make_unique<surface::Surface>();
        // Every scratch surface is RGBA8888, whatever the picture it will receive.
        entry->allocate(width, height, surface::RGBA8888);
    }
    return *entry;
}

Result KorveldD3DX::fillTexture(platform::TextureSurface& texture, const surface::Surface& pixels) {
    platform::SurfaceDescription description;
    Result result = texture.describe(description);
    if (result < 0) {
        reportD3DXResult(result, __LINE__, "video::KorveldD3DX::fillTexture");
        return result;
    }
    // Only 24- and 32-bit pictures are accepted, since fillTextureLevel reads 3 or 4 bytes per
    // pixel.
    if (!pixels.isValid() || (pixels.format() != surface::RGB888 && pixels.format() != surface::RGBA8888)) {
        logReport(u"A texture is filled only from pictures of 24 or 32 bits per pixel");
        return g::INVALID_ARGUMENT;
    }
    const surface::Surface* source = &pixels;
    // The picture is halved until it is no wider than the texture or a side reaches 1, e.g. 1024
    // wide into a 256-wide texture gives 512, then 256.
    while (description.width < source->width() && source->width() > 1 && source->height() > 1) {
        surface::Surface& half = scratch(source->width() / 2, source->height() / 2);
        source->downsampleInto(half);
        source = &half;
    }
    // The texture itself is level 0; fillTextureLevel walks on to its smaller levels.
    return fillTextureLevel(texture, *source, 0);
}

Result KorveldD3DX::fillTextureLevel(platform::TextureSurface& level, const surface::Surface& pixels, unsigned depth) {
    platform::SurfaceDescription description;
    Result result = level.describe(description);
    if (result < 0) {
        reportD3DXResult(result, __LINE__, "video::KorveldD3DX::fillTextureLevel");
        return result;
    }
    void* bits = nullptr;
    std::int32_t pitch = 0;
    result = level.lock(bits, pitch);
    // A lock that succeeds without giving memory is reported and returned as g::FAILED.
    if (result < 0 || !bits) {
        reportD3DXResult(result < 0 ? result : g::FAILED, __LINE__, "video::KorveldD3DX::fillTextureLevel");
        return result < 0 ? result : g::FAILED;
    }

    const platform::PixelFormat& format = description.format;
    // Bytes per texel come from the level's bit count and bytes per pixel from the picture's
    // format, and the two can differ.
    const std::uint32_t texelSize = format.bitCount / 8;
    const std::uint32_t sourceSize = surface::bytesPerPixel(pixels.format());
    const std::uint32_t masks[4] = {format.redMask, format.greenMask, format.blueMask, format.alphaMask};
    // A picture larger than the level is cut to it rather than written past it.
    const std::uint32_t width = std::min(pixels.width(), description.width);
    const std::uint32_t height = std::min(pixels.height(), description.height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels.row(y);
        // Rows are stepped by the locked pitch, which can be wider than a row of texels.
        std::uint8_t* out = static_cast<std::uint8_t*>(bits) + static_cast<std::ptrdiff_t>(y) * pitch;
        for (std::uint32_t x = 0; x < width; ++x, in += sourceSize) {
            // A 24-bit picture has no alpha byte, so its texels are opaque (255).
            const std::uint8_t channels[4] = {in[0], in[1], in[2], sourceSize == 4 ? in[3] : std::uint8_t(255)};
            if (texelSize == 2) {
                std::uint32_t value = 0;
                for (int c = 0; c < 4; ++c) {
                    if (!masks[c]) continue;
                    // Each channel keeps its top bits and moves to its mask's place, e.g. red 200
                    // into a 5-bit mask at shift 11 gives 200 >> 3 = 25, shifted to 0xC800.
                    value |= ((static_cast<std::uint32_t>(channels[c]) >> (8 - surface::maskBits(masks[c])))
                              << surface::maskShift(masks[c])) &
                             masks[c];
                }
                // The 16-bit value is stored low byte first.
                out[0] = static_cast<std::uint8_t>(value);
                out[1] = static_cast<std::uint8_t>(value >> 8);
                out += 2;
            } else if (texelSize >= 3) {
                // Texels of 3 or 4 bytes take the picture's first three bytes in reverse order,
                // then alpha; their masks are not read.
                out[0] = channels[2];
                out[1] = channels[1];
                out[2] = channels[0];
                if (texelSize == 4) out[3] = channels[3];
                out += texelSize;
            }
        }
    }

    // An unlock failure is reported, but the chain of levels is still filled.
    result = level.unlock();
    if (result < 0) reportD3DXResult(result, __LINE__, "video::KorveldD3DX::fillTextureLevel");

    // Only mipmapped textures have further levels to fill.
    if (description.flags & g::SD_MIPMAP_COUNT) {
        std::unique_ptr<platform::TextureSurface> next;
        result = level.nextLevel(next);
        // NOT_FOUND marks the end of the level chain and counts as success.
        if (result == g::NOT_FOUND) return g::OK;
        if (result < 0 || !next) {
            reportD3DXResult(result < 0 ? result : g::FAILED, __LINE__, "video::KorveldD3DX::fillTextureLevel");
            return result;
        }
        // A picture already 1 pixel wide or high fills no further levels.
        if (pixels.width() < 2 || pixels.height() < 2) return g::OK;
        surface::Surface& half = scratch(pixels.width() / 2, pixels.height() / 2);
        pixels.downsampleInto(half);
        // Each smaller level gets the picture halved through a scratch surface of half the size,
        // one recursion per level.
        return fillTextureLevel(*next, half, depth + 1);   // the level is released when filled
    }
    return g::OK;
}

// ---- names -----------------------------------------------------------------------------------------

String KorveldD3DX::errorName(Result result) {
    // Zero is the only success code with a name of its own.
    if (result == 0) return String(u"No Error");
    // The Result is compared as unsigned 32 bits, so negative codes match the table's entries.
    for (const CodeName& entry : ERROR_NAMES)
        if (entry.code == static_cast<std::uint32_t>(result)) return String(entry.name);
    // Codes absent from the table, positive ones included, give "Unknown Error".
    return String(u"Unknown Error");
}

}  // namespace video
