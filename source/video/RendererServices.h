#pragma once
// video::RendererServices: the renderer's side of the framework's video
// services: opening the window makes the canvas (a DirectXCanvas, unless one
// is installed already) and the window object, a DirectXWindow on the device
// context (KorveldD3DX); the frame goes through the canvas. The program
// installs it at start-up.

#include <memory>

#include "framework/VideoServices.h"
#include "video/Capture.h"
#include "video/FPSMeter.h"

namespace video {

class SplitImage;

class RendererServices : public framework::VideoServices {
public:
    RendererServices();
    ~RendererServices() override;

    void openWindow(platform::Window* window, const Size2D& size, bool fullScreen, bool depthBuffer,
                    bool stencilBuffer) override;
    // The window object goes, and with it the device context on its window.
    void closeWindow() override;
    bool hasWindow() override;
    bool isWindowActive() override;
    void setWindowActive(bool active) override;
    bool isFullScreen() override;
    void setFullScreen(bool fullScreen) override;
    Size2D windowSize() override;
    void changeResolution(const Size2D& size) override;

    bool deviceReady() override;
    bool deviceHasDevice() override;
    bool present() override;
    void flipToDesktop() override;
    void deleteDeviceContext() override;
    String errorName(std::int32_t result) override;

    Canvas* canvas() override;
    bool beginScene() override;
    void clear(unsigned mask) override;
    void resetMatrices() override;
    void setUp2DProjection() override;
    void pushColor() override;
    void multiplyColor(const Color& color) override;
    void popColor() override;
    void endScene() override;
    bool swapBackBuffer() override;
    // Kept, and given to the canvas now and to one made when a window opens.
    void setClearColor(const Color& color) override;
    void setEngineView(const View2D* view) override;

    // The layer manager (video/LayerManager.h) and the render-group table
    // (video/RenderGroupTable.h). The layers draw only while there is a canvas.
    void renderLayers() override;
    void addLayer(Symbol name) override;
    bool routeEventToLayers(const framework::Event& event) override;
    void updateLayers(float step) override;
    RenderGroup* registerRenderGroup(Symbol name) override;
    void unregisterRenderGroup(Symbol name) override;
    void updateRenderGroup(Symbol name, float step) override;
    void renderRenderGroup(Symbol name, Canvas* canvas) override;
    void clearRenderGroup(Symbol name) override;
    void destroyRenderGroupTable() override;

    // The frame capture and the frame-rate meter live here, for the framework.
    void readCaptureSettings(const bang::Dictionary& settings) override;
    void captureFrameRendered() override;
    void toggleVideoCapture() override;
    void showFrameRateMeter(bool show) override;
    Renderable* frameCapture() override { return &m_capture; }
    bool captureKeepsNextFrame() override { return m_capture.isEnabled() && m_capture.skipCounter() == 0; }
    void setRasterizing(bool on) override;
    Renderable* frameRateMeter() override { return &m_frameRateMeter; }
    Capture& capture() { return m_capture; }
    FPSMeter& fpsMeter() { return m_frameRateMeter; }

    // Textures are those of each database's texture manager. The loading texture
    // is a simple texture of the file, listed size 512, with `flags` as its
    // source format, added to the current database's texture manager; the
    // loading picture is a split image "loadingScreen" of 256-pixel tiles, drawn
    // centred on the window and scaled to cover it. The loading texture is drawn
    // over the whole window, its texels one to a pixel from its top-left corner.
    // Vertex buffers keep their records and drop their device buffers.
    void releaseVertexBuffers() override;
    void unloadTexturesExcept(Database* database, const container::HashTable<Symbol, bool>& names) override;
    void releaseTextureDeviceObjects(Database* database) override;
    void loadLoadingTexture(Symbol name, const String& file, unsigned flags) override;
    void drawLoadingTexture(Symbol name) override;
    void releaseLoadingTexture(Symbol name) override;
    bool loadLoadingImage(const String& file) override;
    void drawLoadingImage() override;
    void releaseLoadingImage() override;
    SplitImage* loadingImage() override { return m_loadingImage.get(); }

private:
    std::unique_ptr<SplitImage> m_loadingImage;
    Color m_clearColor;
    bool m_hasClearColor = false;
    Capture m_capture;
    FPSMeter m_frameRateMeter;
};

}  // namespace video
