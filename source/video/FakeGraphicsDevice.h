#pragma once
// video::FakeGraphicsDevice: a graphics device that draws nothing and records
// every call, for the renderer's tests.
//
// It reports the drivers, modes, depth formats and texture formats set in its
// public fields (by default one primary driver with a hardware
// transform-and-lighting device, the modes 640x480 and 800x600 at 16, 24 and 32
// bits, a 32-bit depth format with 8 stencil bits and six RGB texture formats).
// Each call is recorded as one line, its name and its arguments separated by
// blanks (for example "setViewport 10 530 100 50 0 1"), and answers OK unless a
// failure was injected for its name. Textures keep their texels in memory with
// a row pitch wider than a row, so that tests read back what was filled.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GraphicsDevice.h"

namespace video {

class FakeGraphicsDevice : public platform::GraphicsDevice {
public:
    // The texels of one texture, level by level.
    struct Texture {
        platform::SurfaceDescription description;
        std::uint32_t levels = 1;
        std::vector<std::vector<std::uint8_t>> texels;   // per level, rows `pitch` bytes apart
        std::vector<std::int32_t> pitches;
        std::uint32_t levelWidth(std::uint32_t level) const;
        std::uint32_t levelHeight(std::uint32_t level) const;
        // The bytes of texel (x, y) of a level.
        const std::uint8_t* texel(std::uint32_t level, std::uint32_t x, std::uint32_t y) const;
    };

    FakeGraphicsDevice();

    // ---- what it reports ---------------------------------------------------------------
    std::vector<platform::DriverRecord> drivers;
    std::vector<platform::PixelFormat> zBufferFormats;
    std::vector<platform::PixelFormat> textureFormatList;
    platform::DisplayMode desktopMode{1024, 768, 32, 60};
    platform::DeviceRect client{100, 50, 900, 650};
    platform::DeviceRect frame{96, 20, 904, 654};
    std::uint32_t backBufferBits = 32;
    std::uint32_t deviceReferencesLeft = 0;
    std::uint32_t displayReferencesLeft = 0;

    // ---- fault injection -----------------------------------------------------------------
    // The named operation answers `result` for its next `times` calls (-1: always).
    void fail(const std::string& operation, platform::GraphicsResult result, int times = -1);
    void clearFailures() { m_failures.clear(); }

    // ---- what happened ---------------------------------------------------------------------
    std::vector<std::string> calls;
    // The recorded lines that start with the prefix.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;
    unsigned countCalls(const std::string& name) const;
    std::map<std::uint32_t, std::uint32_t> renderStates;
    std::map<std::uint32_t, std::uint32_t> stageStates;
    platform::DeviceViewport viewport;
    std::vector<std::shared_ptr<Texture>> textures;
    // The texture bound to stage 0; null for none.
    const Texture* boundTexture = nullptr;

    // The default driver with one device of the given identifier and caps.
    static platform::DriverRecord primaryDriver(const platform::DeviceGuid& device, bool hardware);
    // The six RGB texture formats (ARGB 8888, XRGB 8888, RGB 565, XRGB 1555, ARGB 1555, ARGB 4444).
    static std::vector<platform::PixelFormat> standardTextureFormats();

    // ---- the device ---------------------------------------------------------------------------
    platform::GraphicsResult enumerate(std::vector<platform::DriverRecord>& list) override;
    platform::GraphicsResult enumerateZBufferFormats(const platform::DeviceGuid& device,
                                                     std::vector<platform::PixelFormat>& formats) override;
    platform::GraphicsResult createDisplay(const platform::DeviceGuid* driver) override;
    platform::GraphicsResult setCooperativeLevel(bool fullScreen) override;
    platform::GraphicsResult displayMode(platform::DisplayMode& mode) override;
    platform::GraphicsResult setDisplayMode(const platform::DisplayMode& mode) override;
    platform::GraphicsResult createPrimarySurface(bool flipChain) override;
    platform::GraphicsResult attachBackBuffer() override;
    platform::GraphicsResult createClipper() override;
    platform::GraphicsResult createBackBuffer(std::uint32_t width, std::uint32_t height) override;
    platform::GraphicsResult describeBackBuffer(platform::SurfaceDescription& description) override;
    platform::GraphicsResult createZBuffer(const platform::SurfaceDescription& description) override;
    platform::GraphicsResult openDirect3D() override;
    platform::GraphicsResult createDevice(const platform::DeviceGuid& device) override;
    platform::GraphicsResult deviceDescription(platform::DeviceDescription& description) override;
    platform::GraphicsResult enumerateTextureFormats(std::vector<platform::PixelFormat>& formats) override;
    std::uint32_t releaseDevice() override;
    void releaseSurfaces() override;
    void releaseDirect3D() override;
    std::uint32_t releaseDisplay() override;
    platform::GraphicsResult restoreSurfaces() override;
    platform::GraphicsResult testCooperativeLevel() override;
    platform::GraphicsResult waitForVerticalBlank() override;
    platform::GraphicsResult flip() override;
    platform::GraphicsResult blitToWindow(const platform::DeviceRect& destination) override;
    platform::GraphicsResult flipToDesktop() override;
    bool windowRectangle(platform::DeviceRect& rectangle) override;
    bool clientRectangle(platform::DeviceRect& rectangle) override;
    void setWindowStyle(std::uint32_t style) override;
    void placeWindow(const platform::DeviceRect& rectangle) override;
    void minimizeWindow() override;
    void restoreWindow() override;
    platform::GraphicsResult setViewport(const platform::DeviceViewport& viewport) override;
    // "setScissor left top right bottom", or "setScissor off".
    platform::GraphicsResult setScissor(const platform::DeviceRect* rectangle) override;
    platform::GraphicsResult clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override;
    platform::GraphicsResult beginScene() override;
    platform::GraphicsResult endScene() override;
    platform::GraphicsResult setRenderState(platform::graphics::RenderStateType state, std::uint32_t value) override;
    platform::GraphicsResult renderState(platform::graphics::RenderStateType state, std::uint32_t& value) override;
    platform::GraphicsResult setTextureStageState(std::uint32_t stage, platform::graphics::TextureStageStateType state,
                                                  std::uint32_t value) override;
    platform::GraphicsResult setTexture(std::uint32_t stage, platform::TextureSurface* texture) override;
    platform::GraphicsResult setTransform(platform::graphics::TransformType type, const float matrix[16]) override;
    platform::GraphicsResult setMaterial(const platform::DeviceMaterial& material) override;
    platform::GraphicsResult setLight(std::uint32_t index, const platform::DeviceLight& light) override;
    platform::GraphicsResult lightEnable(std::uint32_t index, bool enable) override;
    platform::GraphicsResult setClipPlane(std::uint32_t index, const float plane[4]) override;
    platform::GraphicsResult createTexture(const platform::SurfaceDescription& description,
                                           std::unique_ptr<platform::TextureSurface>& texture) override;
    platform::GraphicsResult createVertexBuffer(std::uint32_t caps, std::uint32_t format, std::uint32_t count,
                                                std::unique_ptr<platform::DeviceVertexBuffer>& buffer) override;
    platform::GraphicsResult drawPrimitive(platform::graphics::PrimitiveType type, std::uint32_t format,
                                           const void* vertices, std::uint32_t count) override;
    platform::GraphicsResult drawIndexedPrimitive(platform::graphics::PrimitiveType type, std::uint32_t format,
                                                  const void* vertices, std::uint32_t count,
                                                  const std::uint16_t* indices, std::uint32_t indexCount) override;
    platform::GraphicsResult drawPrimitiveVB(platform::graphics::PrimitiveType type,
                                             platform::DeviceVertexBuffer& buffer, std::uint32_t start,
                                             std::uint32_t count) override;
    platform::GraphicsResult drawIndexedPrimitiveVB(platform::graphics::PrimitiveType type,
                                                    platform::DeviceVertexBuffer& buffer, std::uint32_t start,
                                                    std::uint32_t count, const std::uint16_t* indices,
                                                    std::uint32_t indexCount) override;
    platform::GraphicsResult drawIndexedPrimitive32(platform::graphics::PrimitiveType type, std::uint32_t format,
                                                    const void* vertices, std::uint32_t count,
                                                    const std::uint32_t* indices, std::uint32_t indexCount) override;
    platform::GraphicsResult drawIndexedPrimitiveVB32(platform::graphics::PrimitiveType type,
                                                      platform::DeviceVertexBuffer& buffer, std::uint32_t start,
                                                      std::uint32_t count, const std::uint32_t* indices,
                                                      std::uint32_t indexCount) override;
    platform::GraphicsResult backBufferFormat(platform::PixelFormat& format) override;
    platform::GraphicsResult readPixels(const platform::DeviceRect& source, const platform::PixelFormat& format,
                                        void* pixels, std::int32_t pitch) override;
    platform::GraphicsResult writePixels(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
                                         const platform::PixelFormat& format, const void* pixels,
                                         std::int32_t pitch) override;
    // Recorded ("setRasterizing 0"); switched off unless injected to fail.
    bool setRasterizing(bool on) override;

private:
    struct Failure {
        platform::GraphicsResult result;
        int times;
    };
    // Records the call and answers the injected result, or OK.
    platform::GraphicsResult answer(const std::string& line);

    std::map<std::string, Failure> m_failures;
    std::uint32_t m_backBufferWidth = 0;
    std::uint32_t m_backBufferHeight = 0;
};

}  // namespace video
