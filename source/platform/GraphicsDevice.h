#pragma once
// platform::GraphicsDevice: the display and 3D device the renderer draws through.
//
// The renderer was written against a display API with a display object, a
// primary surface and a back buffer, an optional z-buffer and a fixed-function
// 3D device with numbered render states and texture-stage states. This interface
// offers exactly those operations, with the same numeric codes (results, state
// numbers and values, flag bits), so that the renderer's logic and its stored
// codes stay as they are. Two implementations: the OpenGL device (GLDevice.h)
// and the recording fake the renderer's tests use.
//
// Conventions of the interface:
// - Results are 32-bit codes, negative on failure (see graphics::).
// - Rectangles and viewports are in pixels with the origin at the top-left
//   corner of the window or back buffer, y growing downward.
// - Matrices are 16 floats in the device layout: they act on row vectors (the
//   transpose of the renderer's own column-vector matrices). Projections map
//   depth to 0 at the near and 1 at the far plane.
// - Colours are packed 32-bit ARGB words (alpha in the top byte); in memory a
//   packed vertex colour is the bytes blue, green, red, alpha.
// - Light and clip-plane coordinates are world coordinates.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using GraphicsResult = std::int32_t;

namespace graphics {

// ---- results ----------------------------------------------------------------------
constexpr GraphicsResult OK = 0;
constexpr GraphicsResult UNSUPPORTED = static_cast<GraphicsResult>(0x80004001u);
constexpr GraphicsResult FAILED = static_cast<GraphicsResult>(0x80004005u);
constexpr GraphicsResult NOT_INITIALIZED = static_cast<GraphicsResult>(0x800401F0u);
constexpr GraphicsResult OUT_OF_MEMORY = static_cast<GraphicsResult>(0x8007000Eu);
constexpr GraphicsResult INVALID_ARGUMENT = static_cast<GraphicsResult>(0x80070057u);
// The display API's own failures: 0x8876xxxx.
constexpr GraphicsResult displayResult(unsigned code) { return static_cast<GraphicsResult>(0x88760000u | code); }
constexpr GraphicsResult INVALID_MODE = displayResult(120);
constexpr GraphicsResult NO_EXCLUSIVE_MODE = displayResult(225);
constexpr GraphicsResult NOT_FOUND = displayResult(255);
constexpr GraphicsResult OUT_OF_VIDEO_MEMORY = displayResult(380);
constexpr GraphicsResult SURFACE_BUSY = displayResult(430);
constexpr GraphicsResult SURFACE_LOST = displayResult(450);
constexpr GraphicsResult EXCLUSIVE_MODE_ALREADY_SET = displayResult(581);
constexpr GraphicsResult NOT_LOCKED = displayResult(584);
constexpr GraphicsResult WRONG_MODE = displayResult(587);
constexpr GraphicsResult UNSUPPORTED_MODE = displayResult(590);
inline bool failed(GraphicsResult result) { return result < 0; }

// ---- driver and device capability bits ------------------------------------------------
constexpr std::uint32_t CAPS2_CAN_RENDER_WINDOWED = 0x80000;   // driver caps, second word
constexpr std::uint32_t DEVCAPS_HW_RASTERIZATION = 0x80000;    // device caps
constexpr std::uint32_t RASTERCAPS_ZBUFFERLESS_HSR = 0x8000;   // triangle raster caps
constexpr std::uint32_t DEPTH_32 = 0x100;                      // render depths
constexpr std::uint32_t DEPTH_24 = 0x200;
constexpr std::uint32_t DEPTH_16 = 0x400;
constexpr std::uint32_t STENCIL_OPERATIONS = 0xFF;             // the eight stencil-operation caps

// ---- pixel-format flags ------------------------------------------------------------------
constexpr std::uint32_t PF_ALPHA_PIXELS = 0x1;
constexpr std::uint32_t PF_ALPHA = 0x2;
constexpr std::uint32_t PF_FOURCC = 0x4;
constexpr std::uint32_t PF_RGB = 0x40;
constexpr std::uint32_t PF_ZBUFFER = 0x400;
constexpr std::uint32_t PF_STENCIL_BUFFER = 0x4000;
constexpr std::uint32_t PF_LUMINANCE = 0x20000;
constexpr std::uint32_t PF_BUMP_LUMINANCE = 0x40000;
constexpr std::uint32_t PF_BUMP_DUDV = 0x80000;

// ---- surface descriptions ------------------------------------------------------------------
constexpr std::uint32_t SD_CAPS = 0x1;
constexpr std::uint32_t SD_HEIGHT = 0x2;
constexpr std::uint32_t SD_WIDTH = 0x4;
constexpr std::uint32_t SD_PITCH = 0x8;
constexpr std::uint32_t SD_BACK_BUFFER_COUNT = 0x20;
constexpr std::uint32_t SD_PIXEL_FORMAT = 0x1000;
constexpr std::uint32_t SD_MIPMAP_COUNT = 0x20000;
constexpr std::uint32_t CAPS_COMPLEX = 0x8;
constexpr std::uint32_t CAPS_FLIP = 0x10;
constexpr std::uint32_t CAPS_OFFSCREEN_PLAIN = 0x40;
constexpr std::uint32_t CAPS_PRIMARY_SURFACE = 0x200;
constexpr std::uint32_t CAPS_SYSTEM_MEMORY = 0x800;
constexpr std::uint32_t CAPS_TEXTURE = 0x1000;
constexpr std::uint32_t CAPS_3D_DEVICE = 0x2000;
constexpr std::uint32_t CAPS_VIDEO_MEMORY = 0x4000;
constexpr std::uint32_t CAPS_ZBUFFER = 0x20000;
constexpr std::uint32_t CAPS_MIPMAP = 0x400000;
constexpr std::uint32_t CAPS2_TEXTURE_MANAGE = 0x10;

// ---- clearing ------------------------------------------------------------------------------
constexpr std::uint32_t CLEAR_TARGET = 1;
constexpr std::uint32_t CLEAR_ZBUFFER = 2;
constexpr std::uint32_t CLEAR_STENCIL = 4;

// ---- vertex formats (flexible vertex format bits) -----------------------------------------
constexpr std::uint32_t FVF_XYZ = 0x002;
constexpr std::uint32_t FVF_NORMAL = 0x010;
constexpr std::uint32_t FVF_DIFFUSE = 0x040;
constexpr std::uint32_t FVF_TEX1 = 0x100;
// Vertex-buffer caps.
constexpr std::uint32_t VB_SYSTEM_MEMORY = 0x800;
constexpr std::uint32_t VB_WRITE_ONLY = 0x10000;

enum PrimitiveType : std::uint32_t {
    POINT_LIST = 1,
    LINE_LIST = 2,
    LINE_STRIP = 3,
    TRIANGLE_LIST = 4,
    TRIANGLE_STRIP = 5,
    TRIANGLE_FAN = 6,
};

// ---- render states and their values ----------------------------------------------------------
enum RenderStateType : std::uint32_t {
    RS_TEXTURE_PERSPECTIVE = 4,
    RS_ZENABLE = 7,
    RS_FILL_MODE = 8,
    RS_SHADE_MODE = 9,
    RS_ZWRITE_ENABLE = 14,
    RS_ALPHA_TEST_ENABLE = 15,
    RS_SRC_BLEND = 19,
    RS_DEST_BLEND = 20,
    RS_CULL_MODE = 22,
    RS_ZFUNC = 23,
    RS_ALPHA_REF = 24,
    RS_ALPHA_FUNC = 25,
    RS_ALPHA_BLEND_ENABLE = 27,
    RS_FOG_ENABLE = 28,
    RS_SPECULAR_ENABLE = 29,
    RS_STENCIL_ENABLE = 52,
    RS_STENCIL_FAIL = 53,
    RS_STENCIL_ZFAIL = 54,
    RS_STENCIL_PASS = 55,
    RS_STENCIL_FUNC = 56,
    RS_STENCIL_REF = 57,
    RS_STENCIL_MASK = 58,
    RS_STENCIL_WRITE_MASK = 59,
    RS_TEXTURE_FACTOR = 60,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139,
    RS_CLIP_PLANE_ENABLE = 152,
};

constexpr std::uint32_t FILL_WIREFRAME = 2;
constexpr std::uint32_t FILL_SOLID = 3;
constexpr std::uint32_t SHADE_FLAT = 1;
constexpr std::uint32_t SHADE_GOURAUD = 2;
constexpr std::uint32_t BLEND_ZERO = 1;
constexpr std::uint32_t BLEND_ONE = 2;
constexpr std::uint32_t BLEND_SRC_COLOR = 3;
constexpr std::uint32_t BLEND_INV_SRC_COLOR = 4;
constexpr std::uint32_t BLEND_SRC_ALPHA = 5;
constexpr std::uint32_t BLEND_INV_SRC_ALPHA = 6;
constexpr std::uint32_t CULL_NONE = 1;
constexpr std::uint32_t CULL_CW = 2;    // culls the faces that are clockwise on screen
constexpr std::uint32_t CULL_CCW = 3;   // culls the faces that are counter-clockwise on screen
constexpr std::uint32_t CMP_NEVER = 1;
constexpr std::uint32_t CMP_LESS = 2;
constexpr std::uint32_t CMP_EQUAL = 3;
constexpr std::uint32_t CMP_LESS_EQUAL = 4;
constexpr std::uint32_t CMP_GREATER = 5;
constexpr std::uint32_t CMP_NOT_EQUAL = 6;
constexpr std::uint32_t CMP_GREATER_EQUAL = 7;
constexpr std::uint32_t CMP_ALWAYS = 8;
constexpr std::uint32_t STENCIL_KEEP = 1;
constexpr std::uint32_t STENCIL_ZERO = 2;
constexpr std::uint32_t STENCIL_REPLACE = 3;
constexpr std::uint32_t STENCIL_INCR_SAT = 4;
constexpr std::uint32_t STENCIL_DECR_SAT = 5;
constexpr std::uint32_t STENCIL_INVERT = 6;
constexpr std::uint32_t STENCIL_INCR = 7;   // wrapping
constexpr std::uint32_t STENCIL_DECR = 8;   // wrapping

// ---- texture-stage states and their values ----------------------------------------------------
enum TextureStageStateType : std::uint32_t {
    TSS_COLOR_OP = 1,
    TSS_COLOR_ARG1 = 2,
    TSS_COLOR_ARG2 = 3,
    TSS_ALPHA_OP = 4,
    TSS_ALPHA_ARG1 = 5,
    TSS_ALPHA_ARG2 = 6,
    TSS_ADDRESS_U = 13,
    TSS_ADDRESS_V = 14,
    TSS_MAG_FILTER = 16,
    TSS_MIN_FILTER = 17,
    TSS_MIP_FILTER = 18,
    TSS_TEXTURE_TRANSFORM_FLAGS = 24,
};

constexpr std::uint32_t TOP_DISABLE = 1;
constexpr std::uint32_t TOP_SELECT_ARG1 = 2;
constexpr std::uint32_t TOP_SELECT_ARG2 = 3;
constexpr std::uint32_t TOP_MODULATE = 4;
constexpr std::uint32_t TOP_ADD = 7;
constexpr std::uint32_t TOP_SUBTRACT = 10;
constexpr std::uint32_t TA_DIFFUSE = 0;
constexpr std::uint32_t TA_CURRENT = 1;
constexpr std::uint32_t TA_TEXTURE = 2;
constexpr std::uint32_t TA_TFACTOR = 3;
constexpr std::uint32_t TA_SELECT_MASK = 0x0F;
constexpr std::uint32_t TA_COMPLEMENT = 0x10;
constexpr std::uint32_t TADDRESS_WRAP = 1;
constexpr std::uint32_t TADDRESS_CLAMP = 3;
constexpr std::uint32_t TFILTER_POINT = 1;    // min and mag filters
constexpr std::uint32_t TFILTER_LINEAR = 2;
constexpr std::uint32_t TFP_NONE = 1;         // mip filter
constexpr std::uint32_t TFP_POINT = 2;
constexpr std::uint32_t TFP_LINEAR = 3;
constexpr std::uint32_t TTFF_DISABLE = 0;
constexpr std::uint32_t TTFF_COUNT2 = 2;

// ---- transforms --------------------------------------------------------------------------------
enum TransformType : std::uint32_t {
    TRANSFORM_WORLD = 1,
    TRANSFORM_VIEW = 2,
    TRANSFORM_PROJECTION = 3,
    TRANSFORM_TEXTURE0 = 16,
};

// ---- lights ----------------------------------------------------------------------------------------
constexpr std::uint32_t LIGHT_POINT = 1;
constexpr std::uint32_t LIGHT_SPOT = 2;
constexpr std::uint32_t LIGHT_DIRECTIONAL = 3;

}  // namespace graphics

// A 16-byte identifier of a driver or a device.
struct DeviceGuid {
    std::uint8_t bytes[16] = {};
    bool operator==(const DeviceGuid& other) const;
    bool operator!=(const DeviceGuid& other) const { return !(*this == other); }
};

// The well-known device identifiers.
extern const DeviceGuid HAL_DEVICE;       // hardware rasterisation
extern const DeviceGuid TNL_HAL_DEVICE;   // hardware transform, lighting and rasterisation
extern const DeviceGuid REF_DEVICE;       // the reference rasteriser
extern const DeviceGuid RGB_DEVICE;       // the software rasteriser

// A pixel format record. For depth formats bitCount is the z-buffer's total
// depth and stencilBitDepth the number of stencil bits in it.
struct PixelFormat {
    std::uint32_t flags = 0;
    std::uint32_t fourCC = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;
    std::uint32_t alphaMask = 0;
    std::uint32_t zBitMask = 0;
    std::uint32_t stencilBitDepth = 0;
    bool operator==(const PixelFormat& other) const;
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t refreshRate = 0;
};

// What the renderer reads of a 3D device's description.
struct DeviceDescription {
    DeviceGuid guid;
    std::uint32_t deviceCaps = 0;
    std::uint32_t triangleRasterCaps = 0;
    std::uint32_t renderDepths = 0;
    std::uint32_t stencilCaps = 0;
    std::uint32_t maxTextureWidth = 0;
    std::uint32_t maxTextureHeight = 0;
    std::uint32_t maxActiveLights = 0;
    std::uint32_t maxUserClipPlanes = 0;
};

struct DeviceRecord {
    std::string name;
    DeviceDescription description;
};

// A display driver as the enumeration reports it.
struct DriverRecord {
    std::string description;
    bool hasGuid = false;   // false: the primary display driver
    DeviceGuid guid;
    std::uint32_t caps = 0;
    std::uint32_t caps2 = 0;
    std::uint32_t emulationCaps = 0;
    std::uint32_t emulationCaps2 = 0;
    std::vector<DisplayMode> modes;
    std::vector<DeviceRecord> devices;
};

// What the renderer reads and writes of a surface's description.
struct SurfaceDescription {
    std::uint32_t flags = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t pitch = 0;
    std::uint32_t backBufferCount = 0;
    std::uint32_t mipMapCount = 0;
    std::uint32_t caps = 0;
    std::uint32_t caps2 = 0;
    PixelFormat format;
};

struct DeviceRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// Origin top-left; depth range minZ..maxZ.
struct DeviceViewport {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

struct DeviceColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct DeviceMaterial {
    DeviceColor diffuse;
    DeviceColor ambient;
    DeviceColor specular;
    DeviceColor emissive;
    float power = 0.0f;
};

struct DeviceLight {
    std::uint32_t type = graphics::LIGHT_DIRECTIONAL;
    DeviceColor diffuse;
    DeviceColor specular;
    DeviceColor ambient;
    float position[3] = {};
    float direction[3] = {};
};

// One level of a texture. The top level is owned by whoever created the
// texture; a level taken with nextLevel is owned by the caller.
class TextureSurface {
public:
    virtual ~TextureSurface() = default;
    virtual GraphicsResult describe(SurfaceDescription& description) = 0;
    // The whole level for writing; pitch is the byte distance between rows.
    virtual GraphicsResult lock(void*& bits, std::int32_t& pitch) = 0;
    virtual GraphicsResult unlock() = 0;
    // The next smaller level; NOT_FOUND after the last one.
    virtual GraphicsResult nextLevel(std::unique_ptr<TextureSurface>& level) = 0;
};

class DeviceVertexBuffer {
public:
    virtual ~DeviceVertexBuffer() = default;
    virtual GraphicsResult lock(void*& vertices) = 0;
    virtual GraphicsResult unlock() = 0;
    virtual GraphicsResult optimize() = 0;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // ---- the drivers, their display modes and their 3D devices --------------------------
    virtual GraphicsResult enumerate(std::vector<DriverRecord>& drivers) = 0;
    // The depth formats of a device.
    virtual GraphicsResult enumerateZBufferFormats(const DeviceGuid& device, std::vector<PixelFormat>& formats) = 0;

    // ---- the display object and the surfaces ---------------------------------------------
    // null: the primary display driver.
    virtual GraphicsResult createDisplay(const DeviceGuid* driver) = 0;
    // Full screen: the display is taken exclusively; otherwise the desktop is shared.
    virtual GraphicsResult setCooperativeLevel(bool fullScreen) = 0;
    // The mode the display is in now.
    virtual GraphicsResult displayMode(DisplayMode& mode) = 0;
    virtual GraphicsResult setDisplayMode(const DisplayMode& mode) = 0;
    // flipChain: a full-screen flipping chain with one back buffer; otherwise the
    // visible desktop surface of the window.
    virtual GraphicsResult createPrimarySurface(bool flipChain) = 0;
    // The back buffer of the flipping chain.
    virtual GraphicsResult attachBackBuffer() = 0;
    // Limits the primary surface to the window.
    virtual GraphicsResult createClipper() = 0;
    // An offscreen back buffer for windowed drawing.
    virtual GraphicsResult createBackBuffer(std::uint32_t width, std::uint32_t height) = 0;
    virtual GraphicsResult describeBackBuffer(SurfaceDescription& description) = 0;
    // A z-buffer as described, attached to the back buffer and made the device's.
    virtual GraphicsResult createZBuffer(const SurfaceDescription& description) = 0;

    // ---- the 3D device ------------------------------------------------------------------
    virtual GraphicsResult openDirect3D() = 0;
    virtual GraphicsResult createDevice(const DeviceGuid& device) = 0;
    virtual GraphicsResult deviceDescription(DeviceDescription& description) = 0;
    virtual GraphicsResult enumerateTextureFormats(std::vector<PixelFormat>& formats) = 0;

    // ---- releasing ---------------------------------------------------------------------------
    // Each returns the references that remain on the object.
    virtual std::uint32_t releaseDevice() = 0;
    virtual void releaseSurfaces() = 0;   // back buffer, z-buffer, primary surface
    virtual void releaseDirect3D() = 0;
    virtual std::uint32_t releaseDisplay() = 0;
    virtual GraphicsResult restoreSurfaces() = 0;
    virtual GraphicsResult testCooperativeLevel() = 0;

    // ---- presenting ---------------------------------------------------------------------------
    virtual GraphicsResult waitForVerticalBlank() = 0;
    virtual GraphicsResult flip() = 0;
    // Windowed: copies the whole back buffer to a screen rectangle of the window.
    virtual GraphicsResult blitToWindow(const DeviceRect& destination) = 0;
    virtual GraphicsResult flipToDesktop() = 0;

    // ---- the window -----------------------------------------------------------------------------
    // In screen coordinates.
    virtual bool windowRectangle(DeviceRect& rectangle) = 0;
    virtual bool clientRectangle(DeviceRect& rectangle) = 0;
    // The window's style word: the windowed style, or the full-screen popup style.
    virtual void setWindowStyle(std::uint32_t style) = 0;
    virtual void placeWindow(const DeviceRect& rectangle) = 0;
    virtual void minimizeWindow() = 0;
    virtual void restoreWindow() = 0;

    // ---- drawing state ------------------------------------------------------------------------
    virtual GraphicsResult setViewport(const DeviceViewport& viewport) = 0;
    // Limits drawing and clearing to the rectangle (origin top-left, right and
    // bottom exclusive) on top of the viewport, which stays as it is; null
    // lifts the limit. A reset lifts it too.
    virtual GraphicsResult setScissor(const DeviceRect* rectangle) = 0;
    // Clears the current viewport.
    virtual GraphicsResult clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) = 0;
    virtual GraphicsResult beginScene() = 0;
    virtual GraphicsResult endScene() = 0;
    virtual GraphicsResult setRenderState(graphics::RenderStateType state, std::uint32_t value) = 0;
    virtual GraphicsResult renderState(graphics::RenderStateType state, std::uint32_t& value) = 0;
    virtual GraphicsResult setTextureStageState(std::uint32_t stage, graphics::TextureStageStateType state,
                                                std::uint32_t value) = 0;
    // null: no texture (drawing takes opaque white).
    virtual GraphicsResult setTexture(std::uint32_t stage, TextureSurface* texture) = 0;
    virtual GraphicsResult setTransform(graphics::TransformType type, const float matrix[16]) = 0;
    virtual GraphicsResult setMaterial(const DeviceMaterial& material) = 0;
    virtual GraphicsResult setLight(std::uint32_t index, const DeviceLight& light) = 0;
    virtual GraphicsResult lightEnable(std::uint32_t index, bool enable) = 0;
    // The plane a x + b y + c z + d = 0; points with a negative value are cut away.
    virtual GraphicsResult setClipPlane(std::uint32_t index, const float plane[4]) = 0;

    // ---- textures and vertex buffers ---------------------------------------------------------
    // The description gives the size, the pixel format and, with SD_MIPMAP_COUNT,
    // the number of levels.
    virtual GraphicsResult createTexture(const SurfaceDescription& description,
                                         std::unique_ptr<TextureSurface>& texture) = 0;
    virtual GraphicsResult createVertexBuffer(std::uint32_t caps, std::uint32_t format, std::uint32_t count,
                                              std::unique_ptr<DeviceVertexBuffer>& buffer) = 0;

    // ---- drawing ---------------------------------------------------------------------------------
    virtual GraphicsResult drawPrimitive(graphics::PrimitiveType type, std::uint32_t format, const void* vertices,
                                         std::uint32_t count) = 0;
    virtual GraphicsResult drawIndexedPrimitive(graphics::PrimitiveType type, std::uint32_t format,
                                                const void* vertices, std::uint32_t count,
                                                const std::uint16_t* indices, std::uint32_t indexCount) = 0;
    virtual GraphicsResult drawPrimitiveVB(graphics::PrimitiveType type, DeviceVertexBuffer& buffer,
                                           std::uint32_t start, std::uint32_t count) = 0;
    virtual GraphicsResult drawIndexedPrimitiveVB(graphics::PrimitiveType type, DeviceVertexBuffer& buffer,
                                                  std::uint32_t start, std::uint32_t count,
                                                  const std::uint16_t* indices, std::uint32_t indexCount) = 0;
    // The same with 32-bit indices, for vertex lists of more than 65,535 vertices.
    virtual GraphicsResult drawIndexedPrimitive32(graphics::PrimitiveType type, std::uint32_t format,
                                                  const void* vertices, std::uint32_t count,
                                                  const std::uint32_t* indices, std::uint32_t indexCount) = 0;
    virtual GraphicsResult drawIndexedPrimitiveVB32(graphics::PrimitiveType type, DeviceVertexBuffer& buffer,
                                                    std::uint32_t start, std::uint32_t count,
                                                    const std::uint32_t* indices, std::uint32_t indexCount) = 0;

    // ---- pixels of the back buffer --------------------------------------------------------------
    virtual GraphicsResult backBufferFormat(PixelFormat& format) = 0;
    // Copies a rectangle of the back buffer (top row first) into memory in the
    // given format (16-, 24- or 32-bit RGB).
    virtual GraphicsResult readPixels(const DeviceRect& source, const PixelFormat& format, void* pixels,
                                      std::int32_t pitch) = 0;
    // Copies pixels (top row first) to the back buffer with their top-left corner at (x, y).
    virtual GraphicsResult writePixels(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
                                       const PixelFormat& format, const void* pixels, std::int32_t pitch) = 0;

    // ---- a test seam ------------------------------------------------------------------------------
    // While off, nothing the device is asked to draw reaches the pixels of its
    // buffers (clears, primitives and written pixels are dropped before they
    // are rasterised), though every call is still taken and checked; on at
    // first. False when the device cannot switch it off: it then draws on.
    virtual bool setRasterizing(bool on) { return on; }
};

// The size in bytes of one vertex of a flexible vertex format.
std::uint32_t vertexSize(std::uint32_t format);

}  // namespace platform
