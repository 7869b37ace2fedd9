/*
 * Stands in for the platform graphics device. Every call becomes a text line of its name and
 * arguments, is appended to calls, and is answered by answer, which returns OK unless fail has
 * armed a result for that name. Some calls keep state that later calls read back: setDisplayMode
 * and createBackBuffer set the back-buffer size that describeBackBuffer reports, and render states
 * and stage-0 texture state are stored. createTexture builds real texel storage that the returned
 * surfaces lock and walk level by level, and placeWindow moves the frame and client rectangles
 * together.
 */
#include "video/FakeGraphicsDevice.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace video {

namespace g = platform::graphics;
using platform::GraphicsResult;

namespace {

// The call's name and its arguments, separated by blanks.
template <class... Args>
std::string line(const char* name, const Args&... args) {
    // Each argument follows one blank, so line("clear", 3, "FF", 1.0f, 0) gives "clear 3 FF 1 0".
    // The text before the first blank is the name that answer and countCalls match on.
    std::ostringstream out;
    out << name;
    ((out << ' ' << args), ...);
    return out.str();
}

// Sets the alpha flag only when an alpha mask is given, so the same 16-bit masks with alpha 0 and
// with 0x8000 differ in both flag and mask.
platform::PixelFormat rgb(std::uint32_t bits, std::uint32_t r, std::uint32_t gm, std::uint32_t b, std::uint32_t a) {
    platform::PixelFormat format;
    format.flags = g::PF_RGB | (a ? g::PF_ALPHA_PIXELS : 0);
    format.bitCount = bits;
    format.redMask = r;
    format.greenMask = gm;
    format.blueMask = b;
    format.alphaMask = a;
    return format;
}

// The padding makes each pitch larger than the row's texel bytes: a 4-pixel 32-bit level has a
// pitch of 4*4+8 = 24.
constexpr std::int32_t PITCH_PADDING = 8;

// A view of one mip level of a shared texture. It shares ownership, so the surfaces for deeper
// levels that nextLevel makes keep the same storage alive.
class FakeTextureSurface : public platform::TextureSurface {
public:
    FakeTextureSurface(std::shared_ptr<FakeGraphicsDevice::Texture> texture, std::uint32_t level)
        : m_texture(std::move(texture)), m_level(level) {}

    const FakeGraphicsDevice::Texture* texture() const { return m_texture.get(); }

    GraphicsResult describe(platform::SurfaceDescription& description) override {
        description = m_texture->description;
        description.width = m_texture->levelWidth(m_level);
        description.height = m_texture->levelHeight(m_level);
        description.pitch = m_texture->pitches[m_level];
        // The count runs from this level down, so level 1 of a 3-level texture reports 2.
        if (description.flags & g::SD_MIPMAP_COUNT) description.mipMapCount = m_texture->levels - m_level;
        return g::OK;
    }
    GraphicsResult lock(void*& bits, std::int32_t& pitch) override {
        // Hands out the level's own storage and unlock does nothing, so writes through bits land
        // in the texture at once and can be read back through texel.
        bits = m_texture->texels[m_level].data();
        pitch = m_texture->pitches[m_level];
        return g::OK;
    }
    GraphicsResult unlock() override { return g::OK; }
    GraphicsResult nextLevel(std::unique_ptr<platform::TextureSurface>& level) override {
        // The last level has no next one: with 3 levels, level 2 returns NOT_FOUND and leaves
        // level unchanged.
        if (m_level + 1 >= m_texture->levels) return g::NOT_FOUND;
        level = std::make_unique<FakeTextureSurface>(m_texture, m_level + 1);
        return g::OK;
    }

private:
    std::shared_ptr<FakeGraphicsDevice::Texture> m_texture;
    std::uint32_t m_level;
};

class FakeVertexBuffer : public platform::DeviceVertexBuffer {
public:
    FakeVertexBuffer(std::uint32_t format, std::uint32_t count)
        : m_data(static_cast<std::size_t>(platform::vertexSize(format)) * count) {}
    GraphicsResult lock(void*& vertices) override {
        vertices = m_data.data();
        return g::OK;
    }
    GraphicsResult unlock() override { return g::OK; }
    GraphicsResult optimize() override { return g::OK; }

private:
    std::vector<std::uint8_t> m_data;
};

}  // namespace

// ---- textures ---------------------------------------------------------------------------

std::uint32_t FakeGraphicsDevice::Texture::levelWidth(std::uint32_t level) const {
    // Each level halves the width, but never below 1: a width of 10 gives 10, 5, 2, 1, 1 for
    // levels 0 to 4.
    return std::max(1u, description.width >> level);
}

std::uint32_t FakeGraphicsDevice::Texture::levelHeight(std::uint32_t level) const {
    return std::max(1u, description.height >> level);
}

const std::uint8_t* FakeGraphicsDevice::Texture::texel(std::uint32_t level, std::uint32_t x, std::uint32_t y) const {
    // Row y starts y pitches in, then x steps of bitCount/8 bytes: with a pitch of 24 and 32-bit
    // texels, (2, 1) is byte 24 + 8 = 32.
    return texels[level].data() + static_cast<std::size_t>(y) * pitches[level] + x * (description.format.bitCount / 8);
}

// ---- set-up and recording ---------------------------------------------------------------

platform::DriverRecord FakeGraphicsDevice::primaryDriver(const platform::DeviceGuid& device, bool hardware) {
    // Builds one driver with windowed rendering and 640x480 and 800x600 modes at each of 16, 24
    // and 32 bits. It has one device under the given guid, which rasterizes in hardware only when
    // hardware is true.
    platform::DriverRecord driver;
    driver.description = "Fake display driver";
    driver.caps2 = g::CAPS2_CAN_RENDER_WINDOWED;
    for (std::uint32_t bits : {16u, 24u, 32u}) {
        driver.modes.push_back({640, 480, bits, 60});
        driver.modes.push_back({800, 600, bits, 60});
    }
    platform::DeviceRecord record;
    record.name = "Fake device";
    record.description.guid = device;
    record.description.deviceCaps = hardware ? g::DEVCAPS_HW_RASTERIZATION : 0;
    record.description.renderDepths = g::DEPTH_16 | g::DEPTH_24 | g::DEPTH_32;
    record.description.stencilCaps = g::STENCIL_OPERATIONS;
    record.description.maxTextureWidth = 1024;
    record.description.maxTextureHeight = 1024;
    record.description.maxActiveLights = 8;
    record.description.maxUserClipPlanes = 6;
    driver.devices.push_back(record);
    return driver;
}

std::vector<platform::PixelFormat> FakeGraphicsDevice::standardTextureFormats() {
    // Six formats: 32-bit with and without alpha, then four 16-bit layouts, of which the last two
    // carry alpha masks.
    return {rgb(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000), rgb(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0),
            rgb(16, 0xF800, 0x07E0, 0x001F, 0),                         rgb(16, 0x7C00, 0x03E0, 0x001F, 0),
            rgb(16, 0x7C00, 0x03E0, 0x001F, 0x8000),                    rgb(16, 0x0F00, 0x00F0, 0x000F, 0xF000)};
}

// Starts with one driver under the hardware T&L device, a single 32-bit depth format with 24 depth
// bits and 8 stencil bits, and the standard texture formats.
FakeGraphicsDevice::FakeGraphicsDevice() {
    drivers.push_back(primaryDriver(platform::TNL_HAL_DEVICE, true));
    platform::PixelFormat depth;
    depth.flags = g::PF_ZBUFFER | g::PF_STENCIL_BUFFER;
    depth.bitCount = 32;
    depth.zBitMask = 0x00FFFFFF;
    depth.stencilBitDepth = 8;
    zBufferFormats.push_back(depth);
    textureFormatList = standardTextureFormats();
}

// Arms a failure for a call name, replacing any earlier one: the next times calls of that name
// return result. Zero turns it off, and a negative count never runs out because answer counts down
// only positive values.
void FakeGraphicsDevice::fail(const std::string& operation, GraphicsResult result, int times) {
    m_failures[operation] = {result, times};
}

// Every call is recorded before the failure check, so failing calls still appear in calls. The
// name is the text up to the first blank, so "setScissor off" matches "setScissor". With times 2,
// the first two matching calls return the armed result and the third returns OK.
GraphicsResult FakeGraphicsDevice::answer(const std::string& call) {
    calls.push_back(call);
    const std::string name = call.substr(0, call.find(' '));
    auto found = m_failures.find(name);
    if (found == m_failures.end() || found->second.times == 0) return g::OK;
    if (found->second.times > 0) --found->second.times;
    return found->second.result;
}

// Matches on the whole recorded text, so a prefix may include arguments, such as "createDevice
// hal".
std::vector<std::string> FakeGraphicsDevice::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
}

// Counts by exact name, so "drawPrimitive" does not count "drawPrimitiveVB" calls.
unsigned FakeGraphicsDevice::countCalls(const std::string& name) const {
    unsigned count = 0;
    for (const std::string& call : calls)
        if (call.substr(0, call.find(' ')) == name) ++count;
    return count;
}

// ---- enumeration and the display -----------------------------------------------------------

GraphicsResult FakeGraphicsDevice::enumerate(std::vector<platform::DriverRecord>& list) {
    // The list is filled even when a failure is armed, so callers get the drivers together with
    // the failing result; the other enumerations and queries below follow the same order.
    const GraphicsResult result = answer("enumerate");
    list = drivers;
    return result;
}

GraphicsResult FakeGraphicsDevice::enumerateZBufferFormats(const platform::DeviceGuid&,
                                                           std::vector<platform::PixelFormat>& formats) {
    const GraphicsResult result = answer("enumerateZBufferFormats");
    formats = zBufferFormats;
    return result;
}

GraphicsResult FakeGraphicsDevice::createDisplay(const platform::DeviceGuid* driver) {
    // Only whether a guid was passed is recorded: "primary" for null, "secondary" otherwise.
    return answer(line("createDisplay", driver ? "secondary" : "primary"));
}

GraphicsResult FakeGraphicsDevice::setCooperativeLevel(bool fullScreen) {
    return answer(line("setCooperativeLevel", fullScreen ? "exclusive" : "normal"));
}

GraphicsResult FakeGraphicsDevice::displayMode(platform::DisplayMode& mode) {
    const GraphicsResult result = answer("displayMode");
    mode = desktopMode;
    return result;
}

GraphicsResult FakeGraphicsDevice::setDisplayMode(const platform::DisplayMode& mode) {
    const GraphicsResult result =
        answer(line("setDisplayMode", mode.width, mode.height, mode.bitsPerPixel, mode.refreshRate));
    // The size is kept only on a non-negative result, so describeBackBuffer reports the last mode
    // or back buffer that succeeded.
    if (result >= 0) {
        m_backBufferWidth = mode.width;
        m_backBufferHeight = mode.height;
    }
    return result;
}

GraphicsResult FakeGraphicsDevice::createPrimarySurface(bool flipChain) {
    return answer(line("createPrimarySurface", flipChain ? "flipping" : "window"));
}

GraphicsResult FakeGraphicsDevice::attachBackBuffer() {
    return answer("attachBackBuffer");
}

GraphicsResult FakeGraphicsDevice::createClipper() { return answer("createClipper"); }

GraphicsResult FakeGraphicsDevice::createBackBuffer(std::uint32_t width, std::uint32_t height) {
    const GraphicsResult result = answer(line("createBackBuffer", width, height));
    if (result >= 0) {
        m_backBufferWidth = width;
        m_backBufferHeight = height;
    }
    return result;
}

GraphicsResult FakeGraphicsDevice::describeBackBuffer(platform::SurfaceDescription& description) {
    const GraphicsResult result = answer("describeBackBuffer");
    // Reset first, so only the flagged fields carry values. The pixel format follows
    // backBufferBits, not the bit depth of the last mode.
    description = platform::SurfaceDescription();
    description.flags = g::SD_CAPS | g::SD_WIDTH | g::SD_HEIGHT | g::SD_PIXEL_FORMAT;
    description.width = m_backBufferWidth;
    description.height = m_backBufferHeight;
    backBufferFormat(description.format);
    return result;
}

GraphicsResult FakeGraphicsDevice::createZBuffer(const platform::SurfaceDescription& description) {
    return answer(line("createZBuffer", description.width, description.height, description.format.bitCount,
                       (description.format.flags & g::PF_STENCIL_BUFFER) ? "stencil" : "nostencil",
                       (description.caps & g::CAPS_VIDEO_MEMORY) ? "video" : "system"));
}

GraphicsResult FakeGraphicsDevice::openDirect3D() { return answer("openDirect3D"); }

GraphicsResult FakeGraphicsDevice::createDevice(const platform::DeviceGuid& device) {
    // Any guid other than the three named devices is recorded as "software".
    const char* name = device == platform::TNL_HAL_DEVICE ? "tnl"
                       : device == platform::HAL_DEVICE   ? "hal"
                       : device == platform::REF_DEVICE   ? "ref"
                                                          : "software";
    return answer(line("createDevice", name));
}

GraphicsResult FakeGraphicsDevice::deviceDescription(platform::DeviceDescription& description) {
    const GraphicsResult result = answer("deviceDescription");
    // The first device of the first driver, or a default description when either list has been
    // emptied.
    description = drivers.empty() || drivers[0].devices.empty() ? platform::DeviceDescription()
                                                                : drivers[0].devices[0].description;
    return result;
}

GraphicsResult FakeGraphicsDevice::enumerateTextureFormats(std::vector<platform::PixelFormat>& formats) {
    const GraphicsResult result = answer("enumerateTextureFormats");
    formats = textureFormatList;
    return result;
}

// Returns the configured count whatever failure is armed, because the release calls have no result
// of their own.
std::uint32_t FakeGraphicsDevice::releaseDevice() {
    answer("releaseDevice");
    return deviceReferencesLeft;
}

void FakeGraphicsDevice::releaseSurfaces() { answer("releaseSurfaces"); }
void FakeGraphicsDevice::releaseDirect3D() { answer("releaseDirect3D"); }

std::uint32_t FakeGraphicsDevice::releaseDisplay() {
    answer("releaseDisplay");
    return displayReferencesLeft;
}

GraphicsResult FakeGraphicsDevice::restoreSurfaces() { return answer("restoreSurfaces"); }
GraphicsResult FakeGraphicsDevice::testCooperativeLevel() { return answer("testCooperativeLevel"); }
GraphicsResult FakeGraphicsDevice::waitForVerticalBlank() { return answer("waitForVerticalBlank"); }
GraphicsResult FakeGraphicsDevice::flip() { return answer("flip"); }

GraphicsResult FakeGraphicsDevice::blitToWindow(const platform::DeviceRect& destination) {
    return answer(line("blitToWindow", destination.left, destination.top, destination.right, destination.bottom));
}

GraphicsResult FakeGraphicsDevice::flipToDesktop() { return answer("flipToDesktop"); }

// Always reports true and the stored rectangle, so an armed failure shows only in the record.
bool FakeGraphicsDevice::windowRectangle(platform::DeviceRect& rectangle) {
    answer("windowRectangle");
    rectangle = frame;
    return true;
}

bool FakeGraphicsDevice::clientRectangle(platform::DeviceRect& rectangle) {
    answer("clientRectangle");
    rectangle = client;
    return true;
}

void FakeGraphicsDevice::setWindowStyle(std::uint32_t style) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", style);
    answer(line("setWindowStyle", hex));
}

void FakeGraphicsDevice::placeWindow(const platform::DeviceRect& rectangle) {
    answer(line("placeWindow", rectangle.left, rectangle.top, rectangle.right, rectangle.bottom));
    // The client keeps the old border size and offset. Example: frame 0,0,810,630 with client
    // 5,25,805,625 has a border 10 wide and 30 high; placing 100,100,740,610 gives client
    // 105,125,735,605.
    const std::int32_t width = (rectangle.right - rectangle.left) - ((frame.right - frame.left) - (client.right - client.left));
    const std::int32_t height = (rectangle.bottom - rectangle.top) - ((frame.bottom - frame.top) - (client.bottom - client.top));
    const std::int32_t dx = client.left - frame.left;
    const std::int32_t dy = client.top - frame.top;
    frame = rectangle;
    client = {rectangle.left + dx, rectangle.top + dy, rectangle.left + dx + width, rectangle.top + dy + height};
}

void FakeGraphicsDevice::minimizeWindow() { answer("minimizeWindow"); }
void FakeGraphicsDevice::restoreWindow() { answer("restoreWindow"); }

// ---- drawing state -----------------------------------------------------------------------------

GraphicsResult FakeGraphicsDevice::setViewport(const platform::DeviceViewport& value) {
    const GraphicsResult result =
        answer(line("setViewport", value.x, value.y, value.width, value.height, value.minZ, value.maxZ));
    // Only a successful call changes the stored viewport.
    if (result >= 0) viewport = value;
    return result;
}

GraphicsResult FakeGraphicsDevice::setScissor(const platform::DeviceRect* rectangle) {
    // A null rectangle records "setScissor off".
    if (!rectangle) return answer("setScissor off");
    return answer(line("setScissor", rectangle->left, rectangle->top, rectangle->right, rectangle->bottom));
}

GraphicsResult FakeGraphicsDevice::clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) {
    char hex[16];
    // The colour is recorded as 8 upper-case hex digits, so 0x00FF0000 becomes "00FF0000"; flags
    // stay decimal.
    std::snprintf(hex, sizeof hex, "%08X", color);
    return answer(line("clear", flags, hex, z, stencil));
}

GraphicsResult FakeGraphicsDevice::beginScene() { return answer("beginScene"); }
GraphicsResult FakeGraphicsDevice::endScene() { return answer("endScene"); }

GraphicsResult FakeGraphicsDevice::setRenderState(g::RenderStateType state, std::uint32_t value) {
    const GraphicsResult result = answer(line("setRenderState", state, value));
    // Unlike the viewport, the state is stored even when the answer is a failure.
    renderStates[state] = value;
    return result;
}

GraphicsResult FakeGraphicsDevice::renderState(g::RenderStateType state, std::uint32_t& value) {
    const GraphicsResult result = answer(line("renderState", state));
    // A state that was never set reads back as 0.
    value = renderStates.count(state) ? renderStates[state] : 0;
    return result;
}

GraphicsResult FakeGraphicsDevice::setTextureStageState(std::uint32_t stage, g::TextureStageStateType state,
                                                        std::uint32_t value) {
    const GraphicsResult result = answer(line("setTextureStageState", stage, state, value));
    // Only stage 0 is stored; calls for other stages are only recorded.
    if (stage == 0) stageStates[state] = value;
    return result;
}

GraphicsResult FakeGraphicsDevice::setTexture(std::uint32_t stage, platform::TextureSurface* texture) {
    // A null surface, or one of another type, casts to null, is recorded as "none", and clears
    // boundTexture for stage 0.
    const FakeTextureSurface* surface = dynamic_cast<FakeTextureSurface*>(texture);
    const GraphicsResult result = answer(line("setTexture", stage, surface ? "texture" : "none"));
    if (stage == 0) boundTexture = surface ? surface->texture() : nullptr;
    return result;
}

GraphicsResult FakeGraphicsDevice::setTransform(g::TransformType type, const float matrix[16]) {
    std::ostringstream out;
    out << "setTransform " << type;
    // All 16 matrix entries follow the transform type, in array order.
    for (int i = 0; i < 16; ++i) out << ' ' << matrix[i];
    return answer(out.str());
}

GraphicsResult FakeGraphicsDevice::setMaterial(const platform::DeviceMaterial& material) {
    return answer(line("setMaterial", material.diffuse.r, material.diffuse.g, material.diffuse.b, material.diffuse.a,
                       material.power));
}

GraphicsResult FakeGraphicsDevice::setLight(std::uint32_t index, const platform::DeviceLight& light) {
    return answer(line("setLight", index, light.type, light.direction[0], light.direction[1], light.direction[2]));
}

GraphicsResult FakeGraphicsDevice::lightEnable(std::uint32_t index, bool enable) {
    return answer(line("lightEnable", index, enable ? 1 : 0));
}

GraphicsResult FakeGraphicsDevice::setClipPlane(std::uint32_t index, const float plane[4]) {
    return answer(line("setClipPlane", index, plane[0], plane[1], plane[2], plane[3]));
}

// ---- textures and vertex buffers -------------------------------------------------------------------

GraphicsResult FakeGraphicsDevice::createTexture(const platform::SurfaceDescription& description,
                                                 std::unique_ptr<platform::TextureSurface>& texture) {
    // Without the mip-map flag one level is made. A flagged count of 0 is recorded as 0 but still
    // gets one level.
    const std::uint32_t levels = (description.flags & g::SD_MIPMAP_COUNT) ? description.mipMapCount : 1;
    const GraphicsResult result = answer(line("createTexture", description.width, description.height, levels,
                                              description.format.bitCount,
                                              (description.caps2 & g::CAPS2_TEXTURE_MANAGE) ? "managed" : "system"));
    // A failed call creates nothing and leaves texture untouched.
    if (result < 0) return result;
    auto made = std::make_shared<Texture>();
    made->description = description;
    made->levels = std::max(1u, levels);
    const std::uint32_t texelSize = description.format.bitCount / 8;
    for (std::uint32_t level = 0; level < made->levels; ++level) {
        // Each pitch is the level's width in bytes plus the padding: a 16x8 32-bit texture with 2
        // levels gets pitches 72 and 40 and buffers of 576 and 160 bytes.
        const std::int32_t pitch = static_cast<std::int32_t>(made->levelWidth(level) * texelSize) + PITCH_PADDING;
        made->pitches.push_back(pitch);
        // Every byte starts as 0xCD, the padding included.
        made->texels.emplace_back(static_cast<std::size_t>(pitch) * made->levelHeight(level), 0xCD);
    }
    // The device keeps its own reference, so the storage outlives the returned surface and can
    // still be read through textures.
    textures.push_back(made);
    // The caller gets level 0; deeper levels come from nextLevel.
    texture = std::make_unique<FakeTextureSurface>(made, 0);
    return g::OK;
}

GraphicsResult FakeGraphicsDevice::createVertexBuffer(std::uint32_t caps, std::uint32_t format, std::uint32_t count,
                                                      std::unique_ptr<platform::DeviceVertexBuffer>& buffer) {
    char hex[16];
    // The format is recorded in hex without padding, so 0x1C2 becomes "1C2"; caps stay decimal.
    std::snprintf(hex, sizeof hex, "%X", format);
    const GraphicsResult result = answer(line("createVertexBuffer", caps, hex, count));
    // The buffer is made only when the answer is a success.
    if (result >= 0) buffer = std::make_unique<FakeVertexBuffer>(format, count);
    return result;
}

// ---- drawing ----------------------------------------------------------------------------------------

GraphicsResult FakeGraphicsDevice::drawPrimitive(g::PrimitiveType type, std::uint32_t format, const void*,
                                                 std::uint32_t count) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", format);
    // The vertex and index pointers are never read; only the type, format and counts are recorded,
    // and the other draw calls below do the same.
    return answer(line("drawPrimitive", type, hex, count));
}

GraphicsResult FakeGraphicsDevice::drawIndexedPrimitive(g::PrimitiveType type, std::uint32_t format, const void*,
                                                        std::uint32_t count, const std::uint16_t*,
                                                        std::uint32_t indexCount) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", format);
    return answer(line("drawIndexedPrimitive", type, hex, count, indexCount));
}

GraphicsResult FakeGraphicsDevice::drawPrimitiveVB(g::PrimitiveType type, platform::DeviceVertexBuffer&,
                                                   std::uint32_t start, std::uint32_t count) {
    return answer(line("drawPrimitiveVB", type, start, count));
}

GraphicsResult FakeGraphicsDevice::drawIndexedPrimitiveVB(g::PrimitiveType type, platform::DeviceVertexBuffer&,
                                                          std::uint32_t start, std::uint32_t count,
                                                          const std::uint16_t*, std::uint32_t indexCount) {
    return answer(line("drawIndexedPrimitiveVB", type, start, count, indexCount));
}

GraphicsResult FakeGraphicsDevice::drawIndexedPrimitive32(g::PrimitiveType type, std::uint32_t format, const void*,
                                                          std::uint32_t count, const std::uint32_t*,
                                                          std::uint32_t indexCount) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", format);
    return answer(line("drawIndexedPrimitive32", type, hex, count, indexCount));
}

GraphicsResult FakeGraphicsDevice::drawIndexedPrimitiveVB32(g::PrimitiveType type, platform::DeviceVertexBuffer&,
                                                            std::uint32_t start, std::uint32_t count,
                                                            const std::uint32_t*, std::uint32_t indexCount) {
    return answer(line("drawIndexedPrimitiveVB32", type, start, count, indexCount));
}

// ---- pixels -----------------------------------------------------------------------------------------------

GraphicsResult FakeGraphicsDevice::backBufferFormat(platform::PixelFormat& format) {
    // Only a backBufferBits of exactly 16 gives the 16-bit format; any other value gives 32-bit
    // RGB without alpha. This call is not recorded and always returns OK.
    format = backBufferBits == 16 ? rgb(16, 0xF800, 0x07E0, 0x001F, 0)
                                  : rgb(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    return g::OK;
}

GraphicsResult FakeGraphicsDevice::readPixels(const platform::DeviceRect& source, const platform::PixelFormat& format,
                                              void* pixels, std::int32_t pitch) {
    const GraphicsResult result = answer(line("readPixels", source.left, source.top, source.right, source.bottom));
    // A failed answer or a null buffer leaves pixels untouched.
    if (result < 0 || !pixels) return result;
    // Each row clears only width times bytes per pixel and steps by the caller's pitch: a 3x2 read
    // at 32 bits with a pitch of 16 zeroes bytes 0 to 11 and 16 to 27.
    const std::size_t rowBytes = static_cast<std::size_t>(source.right - source.left) * (format.bitCount / 8);
    for (std::int32_t row = 0; row < source.bottom - source.top; ++row)
        std::fill_n(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(row) * pitch, rowBytes, 0);
    return result;
}

bool FakeGraphicsDevice::setRasterizing(bool on) {
    // Switching on always reports true. Switching off reports true only when the answer is exactly
    // OK, so any other success code gives false.
    return answer(line("setRasterizing", on ? 1 : 0)) == g::OK || on;
}

GraphicsResult FakeGraphicsDevice::writePixels(std::int32_t x, std::int32_t y, std::uint32_t width,
                                               std::uint32_t height, const platform::PixelFormat& format, const void*,
                                               std::int32_t) {
    // The pixel data and pitch are ignored; only the area and bit depth are recorded.
    return answer(line("writePixels", x, y, width, height, format.bitCount));
}

}  // namespace video
