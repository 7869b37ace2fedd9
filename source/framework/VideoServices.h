#pragma once
// framework::VideoServices: what the framework asks of the renderer: the window
// object, the device context, the canvas, the layers, render groups and frame
// capture, the textures and the loading picture.
//
// The renderer's library sits above the framework's, so the framework reaches
// it through this interface: the renderer implements it and the program
// installs its implementation at start-up, before the program entry runs.
// Without one installed the framework runs on this base class, which keeps the
// little state the window procedure and the main loop need (a window object
// with its size, active and full-screen flags on the shell's platform window;
// the device counts as ready while that window object exists) and draws
// nothing.

#include <cstdint>
#include <memory>

#include "container/HashTable.h"
#include "math/Color.h"
#include "math/Size.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace bang {
class Dictionary;
}
namespace platform {
class Window;
}
namespace video {
class Canvas;
class RenderGroup;
class Renderable;
class SplitImage;
class View2D;
}  // namespace video
class Database;

namespace framework {

class Event;

class VideoServices {
public:
    VideoServices() = default;
    virtual ~VideoServices();
    VideoServices(const VideoServices&) = delete;
    VideoServices& operator=(const VideoServices&) = delete;

    // ---- the window object -----------------------------------------------------------
    // Made when the shell has opened its platform window: the window object of
    // the size (the device's width and height are exchanged for the shell's
    // orientations 1 and 2) and with it the device context.
    virtual void openWindow(platform::Window* window, const Size2D& size, bool fullScreen, bool depthBuffer,
                            bool stencilBuffer);
    // Deletes the window object (the window is closing).
    virtual void closeWindow();
    virtual bool hasWindow();
    virtual bool isWindowActive();
    virtual void setWindowActive(bool active);
    virtual bool isFullScreen();
    virtual void setFullScreen(bool fullScreen);
    // The size the window was opened or last changed to; (0, 0) without a window.
    virtual Size2D windowSize();
    virtual void changeResolution(const Size2D& size);

    // ---- the device context --------------------------------------------------------------
    // The drawing environment exists and frames may be drawn.
    virtual bool deviceReady();
    // The display and 3D device objects exist.
    virtual bool deviceHasDevice();
    // Shows the finished frame; false when nothing could be shown.
    virtual bool present();
    // In full screen: lets the desktop draw over the game's display.
    virtual void flipToDesktop();
    virtual void deleteDeviceContext();
    // The name of a device result code for error reports.
    virtual String errorName(std::int32_t result);

    // ---- the canvas ----------------------------------------------------------------------------
    // Null while there is none.
    virtual video::Canvas* canvas();
    // False: nothing is drawn this frame.
    virtual bool beginScene();
    // Bits: 1 colour, 2 depth, 4 stencil.
    virtual void clear(unsigned mask);
    virtual void resetMatrices();
    // The 2D projection for the window's size.
    virtual void setUp2DProjection();
    virtual void pushColor();
    virtual void multiplyColor(const Color& color);
    virtual void popColor();
    virtual void endScene();
    // Shows the back buffer; false when nothing could be shown.
    virtual bool swapBackBuffer();
    // What the canvas clears to from now on, also a canvas made later.
    virtual void setClearColor(const Color& color);
    // The view through which the canvas maps 2D world coordinates to the screen
    // (the current game engine's); null for none. The caller keeps it alive
    // while it is set.
    virtual void setEngineView(const video::View2D* view);

    // ---- layers, render groups, frame capture ------------------------------------------------------
    virtual void renderLayers();
    virtual void addLayer(Symbol name);
    // Offers the event to the layers, the top one first; true when one consumed it.
    virtual bool routeEventToLayers(const Event& event);
    // Updates the layers, the bottom one first.
    virtual void updateLayers(float step);
    // The frame capture and the frame-rate meter, which the framework owns through
    // its video services: the capture reads the "videoCapture" settings, is told
    // of every drawn frame and is switched by toggleVideoCapture; the meter is
    // shown or hidden. Both are renderables the application may put into layers
    // (null in the base).
    virtual void readCaptureSettings(const bang::Dictionary& settings);
    virtual void captureFrameRendered();
    virtual void toggleVideoCapture();
    virtual void showFrameRateMeter(bool show);
    virtual video::Renderable* frameCapture();
    virtual video::Renderable* frameRateMeter();
    // Whether the frame capture keeps the next frame drawn (false in the base).
    virtual bool captureKeepsNextFrame();
    // A test seam (framework/ProgramEntry.h): the canvas's rasterising
    // (video::Canvas::setRasterizing); nothing in the base.
    virtual void setRasterizing(bool on);
    // Makes a render group named `name` and registers it in the render-group
    // table; the caller keeps it until unregisterRenderGroup. Null in the base.
    virtual video::RenderGroup* registerRenderGroup(Symbol name);
    // Takes the group that registerRenderGroup made under `name` out of the table
    // and deletes it with everything it holds.
    virtual void unregisterRenderGroup(Symbol name);
    // Update, draw and empty the group that registerRenderGroup made under `name`.
    virtual void updateRenderGroup(Symbol name, float step);
    virtual void renderRenderGroup(Symbol name, video::Canvas* canvas);
    virtual void clearRenderGroup(Symbol name);
    virtual void destroyRenderGroupTable();

    // ---- textures, vertex buffers, the loading picture -----------------------------------------------
    virtual void releaseVertexBuffers();
    virtual void unloadTexturesExcept(Database* database, const container::HashTable<Symbol, bool>& names);
    virtual void releaseTextureDeviceObjects(Database* database);
    virtual void loadLoadingTexture(Symbol name, const String& file, unsigned flags);
    // Draws the loading texture of that name over the whole window.
    virtual void drawLoadingTexture(Symbol name);
    virtual void releaseLoadingTexture(Symbol name);
    // The loading picture of the split-image kind; false when there is none.
    virtual bool loadLoadingImage(const String& file);
    virtual void drawLoadingImage();
    virtual void releaseLoadingImage();
    // The loaded split-image picture; null when there is none (always in the base).
    virtual video::SplitImage* loadingImage();
};

// The installed services, or the base class's when none is installed.
VideoServices& videoServices();
// Installs the services for the rest of the process (null goes back to the base
// class's); the previous ones are deleted.
void installVideoServices(std::unique_ptr<VideoServices> services);

}  // namespace framework
