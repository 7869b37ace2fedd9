#pragma once
// video::KorveldD3DX: the device context, the one owner of the display and 3D
// device objects of the game: the display object, the primary surface, the back
// buffer, the optional z-buffer, the 3D interface and the 3D device.
//
// It chooses the rendering device from the device table (DeviceInfo.h), builds
// the drawing environment for the game window either windowed (a clipped
// primary surface and an offscreen back buffer) or full screen (a flipping
// chain in an exclusive display mode), rebuilds it when the mode or the
// resolution changes, presents finished frames, creates and fills texture
// surfaces from pictures, and names result codes for error reports. The window
// object creates it when the window opens; the canvas, the render state, the
// vertex buffers and the textures reach the device through it.
//
// The objects live on a platform::GraphicsDevice made by the device factory
// (OpenGL on the window by default; tests install a fake).
//
// Failures of the calls it makes are reported as Direct3D errors naming the
// operation, and the program goes on. Its own failure codes are the ERROR_
// constants below (negative 32-bit results); the device's results pass through
// where a step says so.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "container/Vector.h"
#include "math/Size.h"
#include "platform/GraphicsDevice.h"
#include "string/XString.h"
#include "surface/Surface.h"
#include "video/DeviceInfo.h"

namespace platform {
class Window;
}

namespace video {

class KorveldD3DX {
public:
    using Result = platform::GraphicsResult;

    static constexpr Result ERROR_CREATE_DISPLAY = static_cast<Result>(0x82000001u);
    static constexpr Result ERROR_COOPERATIVE_LEVEL = static_cast<Result>(0x82000002u);
    static constexpr Result ERROR_DIRECT3D = static_cast<Result>(0x82000003u);
    static constexpr Result ERROR_CREATE_DEVICE = static_cast<Result>(0x82000004u);
    static constexpr Result ERROR_NO_ZBUFFER = static_cast<Result>(0x82000005u);
    static constexpr Result ERROR_VIEWPORT = static_cast<Result>(0x82000007u);
    static constexpr Result ERROR_NO_PRIMARY_SURFACE = static_cast<Result>(0x82000008u);
    static constexpr Result ERROR_NO_CLIPPER = static_cast<Result>(0x82000009u);
    static constexpr Result ERROR_NO_DISPLAY_MODE = static_cast<Result>(0x8200000Au);
    static constexpr Result ERROR_NO_BACK_BUFFER = static_cast<Result>(0x8200000Bu);
    static constexpr Result ERROR_REFERENCES_REMAIN = static_cast<Result>(0x8200000Cu);
    static constexpr Result ERROR_DESKTOP_DEPTH = static_cast<Result>(0x8200000Eu);
    static constexpr Result ERROR_NOTHING_TO_PRESENT = static_cast<Result>(0x8200000Fu);

    // The window style words: the windowed style is the window shell's, the
    // full-screen style a popup with a system menu.
    static constexpr std::uint32_t FULL_SCREEN_STYLE = 0x80000008;

    // Created on first use with all fields empty.
    static KorveldD3DX& instance();
    static bool exists();
    // Releases the device objects, destroys the objects and deletes the context.
    static void destroyInstance();

    using DeviceFactory = std::function<std::unique_ptr<platform::GraphicsDevice>(platform::Window* window)>;
    // How the graphics device is made for a window; an empty factory restores
    // the OpenGL device.
    static void setDeviceFactory(DeviceFactory factory);

    // Builds everything; called once by the window object when it opens. Full
    // screen that the display cannot give (no mode of the size, or none at all)
    // is not an error: one log line, and the window of the same size is used
    // (isFullscreen tells which was had).
    Result createContext(bool fullScreen, platform::Window* window, bool depthBuffer, bool stencilBuffer,
                         const Size2D& size);
    // The display object, the 3D interface and the device all exist.
    bool isReady() const { return m_display && m_direct3D && m_device; }
    // The environment exists and frames may be drawn.
    bool ready() const { return m_ready; }
    // Every display mode of the default device, (width, height), in enumeration order.
    Result listDisplayModes(container::Vector<Size2D>& modes, bool depthBuffer, bool stencilBuffer);
    Result changeResolution(const Size2D& size);
    void setFullscreen(bool fullScreen);
    Result change3DEnvironment();

    Result present();
    void flipToGDI(bool redrawFrame);
    Result restoreSurfaces();
    // Has the application release every texture surface and vertex buffer.
    void releaseDeviceObjects();

    // A texture of the chosen format of a surface pixel format (0 to 5). Always
    // succeeds; a failure is reported and leaves `texture` empty.
    Result createTexture(bool mipmapped, std::uint32_t width, std::uint32_t height, std::uint32_t format,
                         std::unique_ptr<platform::TextureSurface>& texture);
    // Fills the texture, and its mipmap levels, from a picture in surface format
    // 4 or 5, halving the picture while it is wider than the texture.
    Result fillTexture(platform::TextureSurface& texture, const surface::Surface& pixels);

    // "No Error" for 0, the display API's name of each of its result codes, and
    // "Unknown Error" for any other value.
    static String errorName(Result result);
    // The number of levels of a mipmapped texture of that width: 1 plus the
    // halvings while the half is above 1 (256 gives 8, ending at 2 by 2).
    static std::uint32_t mipLevelCount(std::uint32_t width);

    // Refuses, while stencil is wanted, a device without stencil operations.
    static Result confirmDevice(const platform::DeviceDescription& device);

    // ---- accessors ------------------------------------------------------------------
    // The graphics device while the display object exists.
    platform::GraphicsDevice* directDraw() const { return m_display ? m_system.get() : nullptr; }
    // The graphics device while the 3D device exists.
    platform::GraphicsDevice* device() const { return m_device ? m_system.get() : nullptr; }
    // The graphics device, also before and between the environments (null before
    // the first enumeration).
    platform::GraphicsDevice* graphicsDevice() const { return m_system.get(); }
    bool hasBackBuffer() const { return m_backBuffer; }
    bool hasZBuffer() const { return m_zBuffer; }
    platform::Window* windowHandle() const { return m_window; }
    bool isFullscreen() const { return m_fullScreen; }
    bool depthBuffer() const { return m_depthBuffer; }
    bool stencilBuffer() const { return m_stencilBuffer; }
    std::uint32_t maxClipPlanes() const { return m_maxClipPlanes; }
    std::uint32_t maxActiveLights() const { return m_maxActiveLights; }
    std::uint32_t renderWidth() const { return m_renderWidth; }
    std::uint32_t renderHeight() const { return m_renderHeight; }
    const DeviceInfo* chosenDevice() const { return m_chosen; }
    const container::Vector<platform::PixelFormat>& textureFormats() const { return m_textureFormats; }
    const container::Vector<platform::PixelFormat>& chosenTextureFormats() const { return m_chosenFormats; }

    // The texture format for a surface pixel format among the kept formats:
    // with the wanted RGB and alpha flags, the smallest largest difference of
    // bits per channel, the first on a tie. A record with no flags when none fits.
    static platform::PixelFormat chooseTextureFormat(const container::Vector<platform::PixelFormat>& formats,
                                                     std::uint32_t surfaceFormat);
    // Whether an enumerated texture format is kept: plain RGB of 16 bits or more.
    static bool isUsableTextureFormat(const platform::PixelFormat& format);

private:
    KorveldD3DX();
    ~KorveldD3DX();
    KorveldD3DX(const KorveldD3DX&) = delete;
    KorveldD3DX& operator=(const KorveldD3DX&) = delete;

    // The graphics device for the current window, made when needed.
    platform::GraphicsDevice& system();
    Result enumerateAndChoose(DeviceInfo*& chosen, const char* operation);
    Result initialize3DEnvironment(bool retried = false);
    Result createEnvironment();
    Result createDeviceObjects();
    Result createDirectDraw();
    Result createFullscreenBuffers();
    Result createWindowedBuffers();
    Result createDirect3D();
    Result createZBuffer();
    void enumerateTextureFormats();
    void chooseTextureFormats();
    Result destroyObjects();
    Result fillTextureLevel(platform::TextureSurface& level, const surface::Surface& pixels, unsigned depth);
    // The scratch surface of a size, allocated on first use in format 5.
    surface::Surface& scratch(std::uint32_t width, std::uint32_t height);
    void saveWindowRectangleForSize();
    void closeWindow();

    std::unique_ptr<platform::GraphicsDevice> m_system;
    platform::Window* m_systemWindow = nullptr;   // the window m_system was made for
    bool m_display = false;
    bool m_direct3D = false;
    bool m_device = false;
    bool m_primary = false;
    bool m_backBuffer = false;
    bool m_zBuffer = false;
    DeviceInfo* m_chosen = nullptr;
    bool m_ready = false;
    bool m_fullScreen = false;
    bool m_windowedAtLastStyleChange = true;
    std::uint32_t m_savedStyle = 0;
    platform::DeviceRect m_savedRectangle;
    bool m_depthBuffer = false;
    bool m_stencilBuffer = false;
    std::uint32_t m_maxClipPlanes = 0;
    std::uint32_t m_maxActiveLights = 0;
    platform::Window* m_window = nullptr;
    std::uint32_t m_renderWidth = 0;
    std::uint32_t m_renderHeight = 0;
    std::uint32_t m_zBufferMemory = 0;
    container::Vector<platform::PixelFormat> m_textureFormats;
    container::Vector<platform::PixelFormat> m_chosenFormats;
    // Halved copies of pictures while textures are filled, one per size that occurs.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::unique_ptr<surface::Surface>> m_scratch;
};

}  // namespace video
