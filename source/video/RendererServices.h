#pragma once
// video::RendererServices: the renderer's side of the framework's video
// services: the window object is a DirectXWindow on the device context
// (KorveldD3DX), and the frame goes through the canvas when there is one. The
// program installs it at start-up.

#include "framework/VideoServices.h"

namespace video {

class RendererServices : public framework::VideoServices {
public:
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
};

}  // namespace video
