/*
 * Implements the GraphicsDevice interface on an SDL window's fixed-function OpenGL context.
 * Textures, vertex buffers and all drawing state are kept in CPU-side records and mirrored into
 * GL. Setup is a chain of flags: createDisplay, then createPrimarySurface or createBackBuffer,
 * then openDirect3D and createDevice, and drawing calls return NOT_INITIALIZED until m_device is
 * set. Each draw passes through firstDraw, setUpArrays and chooseBlending before the GL call and
 * finishDraw after it, while the apply* helpers push single state changes to GL. When the back
 * buffer's size differs from the drawable, or in full screen, drawing goes into a GLPicture that
 * swap shows scaled. Depth clears and whole-target colour clears may wait until a draw needs them,
 * and a frame's first draw may be replaced by pixels kept from an identical earlier frame.
 */
#include "platform/GLDevice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/GLPicture.h"
#include "platform/Window.h"

namespace platform {

namespace g = graphics;

namespace {

// ---- pixel formats ----------------------------------------------------------------------

PixelFormat rgbFormat(std::uint32_t bits, std::uint32_t r, std::uint32_t gm, std::uint32_t b, std::uint32_t a) {
    // The alpha flag is set only when an alpha mask is given, so a zero mask means the format has
    // no alpha channel, as with XRGB 8888 below.
    PixelFormat format;
    format.flags = g::PF_RGB | (a ? g::PF_ALPHA_PIXELS : 0);
    format.bitCount = bits;
    format.redMask = r;
    format.greenMask = gm;
    format.blueMask = b;
    format.alphaMask = a;
    return format;
}

// The texture formats the device offers, as 16- and 32-bit words.
std::vector<PixelFormat> textureFormats() {
    // The order matters: glLayout picks a GL layout by index into this list, so an entry added or
    // moved here must be matched there.
    return {
        rgbFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000),   // ARGB 8888
        rgbFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0),            // XRGB 8888
        rgbFormat(16, 0xF800, 0x07E0, 0x001F, 0),                        // RGB 565
        rgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0),                        // XRGB 1555
        rgbFormat(16, 0x7C00, 0x03E0, 0x001F, 0x8000),                   // ARGB 1555
        rgbFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000),                   // ARGB 4444
    };
}

// How a format's texels reach OpenGL: the internal format the texture is made with, the format and
// type of the client data, and its bytes per pixel, which sets pitches and staging sizes.
struct GLPixelLayout {
    GLint internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    std::uint32_t bytesPerPixel = 0;
};

// Two formats match on bit count and colour masks. f's alpha mask counts only when f carries the
// alpha flag, so a format with alpha bits but no flag matches the entry whose alpha mask is 0.
bool sameMasks(const PixelFormat& f, const PixelFormat& o) {
    return f.bitCount == o.bitCount && f.redMask == o.redMask && f.greenMask == o.greenMask &&
           f.blueMask == o.blueMask && ((f.flags & g::PF_ALPHA_PIXELS) ? f.alphaMask : 0) == o.alphaMask;
}

// How pixels of a format are laid out for OpenGL; false for a format it does not take.
bool glLayout(const PixelFormat& format, GLPixelLayout& layout) {
    // A format without the RGB flag is refused before any mask is compared.
    if (!(format.flags & g::PF_RGB)) return false;
    const std::vector<PixelFormat> known = textureFormats();
    if (sameMasks(format, known[0])) {
        // An ARGB 8888 word stored little-endian is the bytes B, G, R, A in memory, which GL reads
        // as GL_BGRA with unsigned bytes.
        layout = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4};
    } else if (sameMasks(format, known[1])) {
        layout = {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, 4};
    } else if (sameMasks(format, known[2])) {
        // RGB 565 matches GL's 5_6_5 packing, with red in the top five bits, read as GL_RGB.
        layout = {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
    } else if (sameMasks(format, known[3])) {
        // With the _REV packing and GL_BGRA, blue is the low five bits and the top bit is alpha;
        // the XRGB entry's internal format has no alpha, so that bit is not used.
        layout = {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
    } else if (sameMasks(format, known[4])) {
        layout = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2};
    } else if (sameMasks(format, known[5])) {
        // 4444 words likewise: blue in the low nibble, alpha in the top nibble 0xF000.
        layout = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2};
    } else if (format.bitCount == 24) {
        layout = {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 3};
    } else {
        return false;
    }
    return true;
}

// Splits a 0xAARRGGBB word into floats in [0, 1]. For example, 0x80FF0000 gives r 1, g 0, b 0 and
// a 128/255, about 0.502.
DeviceColor unpackColor(std::uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            ((argb >> 24) & 0xFF) / 255.0f};
}

// Maps device comparison values to GL depth, alpha and stencil functions. CMP_ALWAYS and any value
// not listed compare as always.
GLenum compareFunction(std::uint32_t value) {
    switch (value) {
    case g::CMP_NEVER: return GL_NEVER;
    case g::CMP_LESS: return GL_LESS;
    case g::CMP_EQUAL: return GL_EQUAL;
    case g::CMP_LESS_EQUAL: return GL_LEQUAL;
    case g::CMP_GREATER: return GL_GREATER;
    case g::CMP_NOT_EQUAL: return GL_NOTEQUAL;
    case g::CMP_GREATER_EQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// The saturating increment and decrement map to GL_INCR and GL_DECR, which clamp; the plain ones
// map to the _WRAP forms. Unknown values keep.
GLenum stencilOperation(std::uint32_t value) {
    switch (value) {
    case g::STENCIL_ZERO: return GL_ZERO;
    case g::STENCIL_REPLACE: return GL_REPLACE;
    case g::STENCIL_INCR_SAT: return GL_INCR;
    case g::STENCIL_DECR_SAT: return GL_DECR;
    case g::STENCIL_INVERT: return GL_INVERT;
    case g::STENCIL_INCR: return GL_INCR_WRAP;
    case g::STENCIL_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

// Only the listed blend factors are known; BLEND_ONE and any other value become GL_ONE.
GLenum blendFactor(std::uint32_t value) {
    switch (value) {
    case g::BLEND_ZERO: return GL_ZERO;
    case g::BLEND_SRC_COLOR: return GL_SRC_COLOR;
    case g::BLEND_INV_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case g::BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case g::BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    default: return GL_ONE;
    }
}

// Triangle lists and any unknown primitive type draw as GL_TRIANGLES.
GLenum primitiveMode(g::PrimitiveType type) {
    switch (type) {
    case g::POINT_LIST: return GL_POINTS;
    case g::LINE_LIST: return GL_LINES;
    case g::LINE_STRIP: return GL_LINE_STRIP;
    case g::TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
    case g::TRIANGLE_FAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

// Appends an object's bytes (of a type without padding) to a description.
void appendBytes(std::vector<std::uint8_t>& description, const void* bytes, std::size_t size) {
    // Copies the bytes verbatim. Descriptions built with this are compared byte for byte in
    // firstDraw, so any padding bytes would make equal states differ.
    const std::uint8_t* at = static_cast<const std::uint8_t*>(bytes);
    description.insert(description.end(), at, at + size);
}
template <typename Plain>
void appendBytes(std::vector<std::uint8_t>& description, const Plain& value) {
    // The typed form takes only types whose bytes may be copied as they are; the static_assert
    // below checks that the device records have no padding.
    static_assert(std::is_trivially_copyable_v<Plain>);
    appendBytes(description, &value, sizeof value);
}
// The described structures are of four-byte fields without padding.
static_assert(sizeof(DeviceViewport) == 6 * 4 && sizeof(DeviceMaterial) == 17 * 4 && sizeof(DeviceLight) == 19 * 4);

// Device state values by state number; a state never set reads 0. The
// numbers in use are small: those live in an array, looked up on every draw,
// and any larger one in a map.
class StateTable {
public:
    // An empty table reads 0 for every state.
    StateTable() = default;
    // Loads each value through operator[], so it lands in the array or the map according to its
    // number.
    explicit StateTable(const std::map<std::uint32_t, std::uint32_t>& values) {
        for (const auto& [state, value] : values) (*this)[state] = value;
    }
    // Writable access. A state of 256 or more that is not yet present is inserted into the map
    // with 0 before being returned.
    std::uint32_t& operator[](std::uint32_t state) { return state < DIRECT ? m_direct[state] : m_others[state]; }
    // Read-only access that never inserts: an unknown large state reads 0, and so does any array
    // slot never written.
    std::uint32_t value(std::uint32_t state) const {
        if (state < DIRECT) return m_direct[state];
        const auto found = m_others.find(state);
        return found == m_others.end() ? 0 : found->second;
    }
    // Passed as `unused` when no state is to be left out. It lies above the array's range and is
    // compared against each map key.
    static constexpr std::uint32_t NONE = 0xFFFFFFFF;
    // Every value, states that read 0 left out of the map's part; `unused`
    // (a state that cannot change what is drawn) described as 0.
    void describe(std::vector<std::uint8_t>& description, std::uint32_t unused = NONE) const {
        // The array is written in full, all 256 words, so two tables describe alike only when
        // every small state agrees.
        const std::size_t start = description.size();
        appendBytes(description, m_direct.data(), sizeof m_direct);
        // The left-out state's word is zeroed in the copy just made, at byte 4 × state past start,
        // so its value cannot make two descriptions differ.
        if (unused < DIRECT)
            std::memset(description.data() + start + unused * sizeof(std::uint32_t), 0, sizeof(std::uint32_t));
        // Map entries follow in key order as (state, value) pairs. Entries reading 0 are skipped,
        // so a large state set to 0 describes the same as one never set.
        for (const auto& [state, value] : m_others)
            if (value != 0 && state != unused) appendBytes(description, std::array<std::uint32_t, 2>{state, value});
    }

private:
    // States below this number live in the array; all others live in the map.
    static constexpr std::uint32_t DIRECT = 256;
    std::array<std::uint32_t, DIRECT> m_direct{};
    std::map<std::uint32_t, std::uint32_t> m_others;
};

// The render states and their values on a newly made device.
std::map<std::uint32_t, std::uint32_t> initialRenderStates(bool depthBuffer) {
    // Depth testing starts on only when the context has a depth buffer; every other state has a
    // fixed starting value.
    return {
        {g::RS_TEXTURE_PERSPECTIVE, 1},
        {g::RS_ZENABLE, depthBuffer ? 1u : 0u},
        {g::RS_FILL_MODE, g::FILL_SOLID},
        {g::RS_SHADE_MODE, g::SHADE_GOURAUD},
        {g::RS_ZWRITE_ENABLE, 1},
        {g::RS_ALPHA_TEST_ENABLE, 0},
        {g::RS_SRC_BLEND, g::BLEND_ONE},
        {g::RS_DEST_BLEND, g::BLEND_ZERO},
        {g::RS_CULL_MODE, g::CULL_CCW},
        {g::RS_ZFUNC, g::CMP_LESS_EQUAL},
        {g::RS_ALPHA_REF, 0},
        {g::RS_ALPHA_FUNC, g::CMP_ALWAYS},
        {g::RS_ALPHA_BLEND_ENABLE, 0},
        {g::RS_FOG_ENABLE, 0},
        {g::RS_SPECULAR_ENABLE, 0},
        {g::RS_STENCIL_ENABLE, 0},
        {g::RS_STENCIL_FAIL, g::STENCIL_KEEP},
        {g::RS_STENCIL_ZFAIL, g::STENCIL_KEEP},
        {g::RS_STENCIL_PASS, g::STENCIL_KEEP},
        {g::RS_STENCIL_FUNC, g::CMP_ALWAYS},
        {g::RS_STENCIL_REF, 0},
        {g::RS_STENCIL_MASK, 0xFFFFFFFF},
        {g::RS_STENCIL_WRITE_MASK, 0xFFFFFFFF},
        {g::RS_TEXTURE_FACTOR, 0xFFFFFFFF},
        {g::RS_LIGHTING, 1},
        {g::RS_AMBIENT, 0},
        {g::RS_CLIP_PLANE_ENABLE, 0},
    };
}

// Stage 0 starts by modulating texture colour with the current colour and taking alpha from the
// texture. It wraps, point-samples, uses no mip filter and has no texture transform.
std::map<std::uint32_t, std::uint32_t> initialStageStates() {
    return {
        {g::TSS_COLOR_OP, g::TOP_MODULATE},      {g::TSS_COLOR_ARG1, g::TA_TEXTURE},
        {g::TSS_COLOR_ARG2, g::TA_CURRENT},      {g::TSS_ALPHA_OP, g::TOP_SELECT_ARG1},
        {g::TSS_ALPHA_ARG1, g::TA_TEXTURE},      {g::TSS_ALPHA_ARG2, g::TA_CURRENT},
        {g::TSS_ADDRESS_U, g::TADDRESS_WRAP},    {g::TSS_ADDRESS_V, g::TADDRESS_WRAP},
        {g::TSS_MAG_FILTER, g::TFILTER_POINT},   {g::TSS_MIN_FILTER, g::TFILTER_POINT},
        {g::TSS_MIP_FILTER, g::TFP_NONE},        {g::TSS_TEXTURE_TRANSFORM_FLAGS, g::TTFF_DISABLE},
    };
}

void identity(float m[16]) {
    // Indices 0, 5, 10 and 15 are the ones with i % 5 == 0: the diagonal in either row or column
    // order.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// ---- textures -------------------------------------------------------------------------------

// Numbers for what a texture holds: a texture gets a new one when made and
// whenever its texels are written, so that two draws with the same number
// sampled the same texels.
std::uint64_t nextTextureContent() {
    // The counter is process-wide, so content numbers stay distinct across every device and
    // texture. The first number handed out is 1, which leaves 0 for "no texture" in
    // describeFirstDraw.
    static std::uint64_t last = 0;
    return ++last;
}

// Shared between the surfaces of each level and the device while bound, so the GL texture lives
// until the last holder lets go.
struct GLTexture {
    // The GL texture name; 0 until glGenTextures gives one.
    GLuint id = 0;
    std::uint64_t content = nextTextureContent();
    // The number of mip levels allocated, at least 1.
    std::uint32_t levels = 1;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Whether the description asked for a mip count; this decides whether surfaces report one.
    bool mipmapped = false;
    PixelFormat format;
    GLPixelLayout layout;
    // Per level: whether every texel's alpha is whole (a format without alpha
    // samples alpha 1; a level not yet written is not counted as whole).
    std::vector<bool> levelOpaque;
    // The wrap and filter values last given to this texture object.
    GLint wrapS = 0;
    GLint wrapT = 0;
    // Because these start at 0, which is none of the wrap or filter enums applySampling chooses,
    // the first applySampling sets every parameter.
    GLint minFilter = 0;
    GLint magFilter = 0;

    ~GLTexture() {
        // Deleting a texture needs a current context; with none current, the name is not deleted.
        if (id != 0 && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &id);
    }

    // Whether every texel of every level samples alpha 1.
    bool opaque() const { return std::all_of(levelOpaque.begin(), levelOpaque.end(), [](bool o) { return o; }); }
};

// Whether the pixels, of a layout with an alpha channel, all have the
// channel's whole value; true for a layout without one.
bool everyAlphaWhole(const GLPixelLayout& layout, const std::uint8_t* pixels, std::size_t count) {
    // RGBA8 texels are 4 bytes in BGRA order, so alpha is the fourth byte and must be 0xFF.
    if (layout.internalFormat == GL_RGBA8) {
        for (std::size_t i = 0; i < count; ++i)
            if (pixels[4 * i + 3] != 0xFF) return false;
        return true;
    }
    if (layout.internalFormat == GL_RGB5_A1 || layout.internalFormat == GL_RGBA4) {
        // Alpha is the top bit of a 1555 word and the top nibble of a 4444 word. A texel is whole
        // only when all those bits are set: 0x7FFF fails for 1555, while 0x8000 passes.
        const std::uint16_t whole = layout.internalFormat == GL_RGB5_A1 ? 0x8000 : 0xF000;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t texel = 0;
            // memcpy reads the two bytes without needing the data to be aligned for uint16_t.
            std::memcpy(&texel, pixels + 2 * i, 2);
            if ((texel & whole) != whole) return false;
        }
        return true;
    }
    // Layouts without alpha sample alpha 1.
    return true;
}

// The vertices from the first up to the last an indexed draw uses (at most
// the count given).
template <typename Index>
std::uint32_t verticesIndexed(const Index* indices, std::uint32_t indexCount, std::uint32_t count) {
    std::uint32_t used = 0;
    // `used` ends one past the largest index. For example, indices {0, 5, 2} with count 4 give 6,
    // cut to 4, so chooseBlending never reads past the vertices given.
    for (std::uint32_t i = 0; i < indexCount; ++i) used = std::max(used, static_cast<std::uint32_t>(indices[i]) + 1);
    return std::min(used, count);
}

bool layoutHasAlpha(const GLPixelLayout& layout) {
    return layout.internalFormat == GL_RGBA8 || layout.internalFormat == GL_RGB5_A1 ||
           layout.internalFormat == GL_RGBA4;
}

// One mip level of a GLTexture, seen as a lockable surface. nextLevel hands out the following
// level, and each surface shares ownership of the texture.
class GLTextureSurface : public TextureSurface {
public:
    GLTextureSurface(std::shared_ptr<GLTexture> texture, std::uint32_t level)
        : m_texture(std::move(texture)), m_level(level) {}

    const std::shared_ptr<GLTexture>& texture() const { return m_texture; }

    // Each level halves the size but never goes below 1: a width of 256 at level 9 shifts to 0 and
    // is held at 1.
    std::uint32_t levelWidth() const { return std::max(1u, m_texture->width >> m_level); }
    std::uint32_t levelHeight() const { return std::max(1u, m_texture->height >> m_level); }

    GraphicsResult describe(SurfaceDescription& description) override {
        description = SurfaceDescription();
        description.flags = g::SD_CAPS | g::SD_WIDTH | g::SD_HEIGHT | g::SD_PIXEL_FORMAT | g::SD_PITCH;
        description.width = levelWidth();
        description.height = levelHeight();
        // Rows are tightly packed, as the staging buffer in lock and GL_UNPACK_ALIGNMENT 1 in
        // unlock both assume.
        description.pitch = static_cast<std::int32_t>(levelWidth() * m_texture->layout.bytesPerPixel);
        description.caps = g::CAPS_TEXTURE | g::CAPS_VIDEO_MEMORY;
        description.format = m_texture->format;
        if (m_texture->mipmapped) {
            description.flags |= g::SD_MIPMAP_COUNT;
            // Counts this level and those below it: a 9-level texture seen from level 3 reports 6.
            description.mipMapCount = m_texture->levels - m_level;
            description.caps |= g::CAPS_MIPMAP | g::CAPS_COMPLEX;
        }
        return g::OK;
    }

    GraphicsResult lock(void*& bits, std::int32_t& pitch) override {
        // Every lock hands out a fresh zeroed copy of the whole level; no texels are read back
        // from GL. On unlock the level is rewritten in full, so whatever the caller leaves
        // unwritten becomes 0.
        const std::size_t size =
            static_cast<std::size_t>(levelWidth()) * levelHeight() * m_texture->layout.bytesPerPixel;
        m_staging.assign(size, 0);
        m_locked = true;
        bits = m_staging.data();
        pitch = static_cast<std::int32_t>(levelWidth() * m_texture->layout.bytesPerPixel);
        return g::OK;
    }

    GraphicsResult unlock() override {
        // An unlock without a lock changes nothing.
        if (!m_locked) return g::NOT_LOCKED;
        m_locked = false;
        // The current binding is saved and restored, so the device's bound texture is still bound
        // for its draws.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, m_texture->id);
        // The staging rows are tightly packed, so no row padding and no row length are set.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(m_level), 0, 0, static_cast<GLsizei>(levelWidth()),
                        static_cast<GLsizei>(levelHeight()), m_texture->layout.format, m_texture->layout.type,
                        m_staging.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        // New texels get a new content number, so a kept first draw that sampled the old texels no
        // longer matches.
        m_texture->content = nextTextureContent();
        // Opacity is worked out from the texels just written; GLTexture::opaque then feeds it to
        // chooseBlending.
        m_texture->levelOpaque[m_level] = everyAlphaWhole(
            m_texture->layout, m_staging.data(), static_cast<std::size_t>(levelWidth()) * levelHeight());
        // The staging memory is freed between locks.
        m_staging.clear();
        m_staging.shrink_to_fit();
        // Any GL error pending since the last check, from this upload or before it, fails the
        // unlock.
        return glGetError() == GL_NO_ERROR ? g::OK : g::FAILED;
    }

    GraphicsResult nextLevel(std::unique_ptr<TextureSurface>& level) override {
        // The last level has no next one: with 4 levels, level 3 returns NOT_FOUND.
        if (m_level + 1 >= m_texture->levels) return g::NOT_FOUND;
        level = std::make_unique<GLTextureSurface>(m_texture, m_level + 1);
        return g::OK;
    }

private:
    std::shared_ptr<GLTexture> m_texture;
    std::uint32_t m_level;
    std::vector<std::uint8_t> m_staging;
    bool m_locked = false;
};

// ---- vertex buffers ------------------------------------------------------------------------

class GLVertexBuffer : public DeviceVertexBuffer {
public:
    // Vertices are kept in CPU memory, count times the format's vertex size in bytes; draws read
    // them from there.
    GLVertexBuffer(std::uint32_t format, std::uint32_t count)
        : m_format(format), m_data(static_cast<std::size_t>(vertexSize(format)) * count) {}

    GraphicsResult lock(void*& vertices) override {
        // Once optimized, the buffer can no longer be locked.
        if (m_optimized) return g::FAILED;
        vertices = m_data.data();
        return g::OK;
    }
    // Writes went straight into m_data, so there is nothing to upload.
    GraphicsResult unlock() override { return g::OK; }
    GraphicsResult optimize() override {
        m_optimized = true;
        return g::OK;
    }

    std::uint32_t format() const { return m_format; }
    const std::uint8_t* data() const { return m_data.data(); }
    // Returns the number of whole vertices held. A format of size 0 counts 0 vertices instead of
    // dividing by zero.
    std::uint32_t count() const {
        const std::uint32_t size = vertexSize(m_format);
        return size ? static_cast<std::uint32_t>(m_data.size() / size) : 0;
    }

private:
    std::uint32_t m_format;
    std::vector<std::uint8_t> m_data;
    bool m_optimized = false;
};

// ---- the device ------------------------------------------------------------------------------

constexpr std::uint32_t FULL_SCREEN_STYLE = 0x80000008;
// setWindowStyle shows borders only when every one of these bits is set in the style.
constexpr std::uint32_t CAPTION_STYLE = 0x00C00000;

// The sizes of the old displays' modes: in full screen the picture of any of
// them that the desktop can show is shown scaled on the desktop's own mode.
constexpr std::array<std::array<std::uint32_t, 2>, 3> SCALED_MODE_SIZES = {{{640, 480}, {800, 600}, {1024, 768}}};

// What becomes of a draw that may be a frame's first (GLDevice::firstDraw).
enum class FirstDrawFate { DRAW, DRAW_AND_KEEP, COPIED };

// Counts first draws, across all devices, that were replaced by a copy of kept pixels; read
// through glDeviceCopiedFirstDraws.
std::uint64_t& copiedFirstDraws() {
    static std::uint64_t copied = 0;
    return copied;
}

// The device for one window. Its setup flags must be set in order: m_display, then m_primary and
// m_backBuffer, then m_direct3D, then m_device. Drawing calls do nothing before that.
class GLDevice : public GraphicsDevice {
public:
    // Matrices start as identity, so even a device never set up holds defined transforms. No GL
    // call is made here.
    explicit GLDevice(Window* window) : m_window(window) {
        identity(m_world);
        identity(m_view);
        identity(m_projection);
        identity(m_textureMatrix);
    }

    ~GLDevice() override {
        // GL objects can be freed only with the window's context current; without one, the
        // destructor leaves them.
        if (!madeContextCurrent()) return;
        releasePicture();
        if (m_whiteTexture != 0) glDeleteTextures(1, &m_whiteTexture);
    }

    // ---- enumeration ---------------------------------------------------------------------
    GraphicsResult enumerate(std::vector<DriverRecord>& drivers) override {
        // The list is rebuilt from scratch on every call.
        drivers.clear();
        DriverRecord driver;
        driver.description = "Primary display driver";
        driver.caps2 = g::CAPS2_CAN_RENDER_WINDOWED;
        driver.emulationCaps2 = g::CAPS2_CAN_RENDER_WINDOWED;
        // Uses the display the window is on, or display 0 when there is no window.
        const int display = displayIndex();
        // Without SDL's video subsystem, no modes are listed.
        const int count = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumDisplayModes(display) : 0;
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode sdlMode;
            // Modes without a size or a known pixel format are skipped.
            if (SDL_GetDisplayMode(display, i, &sdlMode) != 0 || !isUsable(sdlMode)) continue;
            driver.modes.push_back(toDisplayMode(sdlMode));
        }
        // Some video drivers list no real mode; the desktop's mode is always one.
        SDL_DisplayMode desktop;
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(display, &desktop) == 0 && isUsable(desktop)) {
            const DisplayMode mode = toDisplayMode(desktop);
            const bool listed = std::any_of(driver.modes.begin(), driver.modes.end(), [&](const DisplayMode& m) {
                return m.width == mode.width && m.height == mode.height && m.bitsPerPixel == mode.bitsPerPixel;
            });
            // The desktop's mode is added only if no listed mode has the same size and depth.
            if (!listed) driver.modes.push_back(mode);
            // The old display sizes that fit inside the desktop's mode are offered at its depth
            // and refresh rate. On a 1024×600 desktop, 640×480 and 800×600 are added but 1024×768
            // is not.
            for (const auto& size : SCALED_MODE_SIZES) {
                const std::uint32_t width = size[0];
                const std::uint32_t height = size[1];
                if (width > mode.width || height > mode.height) continue;
                const bool known = std::any_of(driver.modes.begin(), driver.modes.end(), [&](const DisplayMode& m) {
                    return m.width == width && m.height == height && m.bitsPerPixel == mode.bitsPerPixel;
                });
                if (known) continue;
                DisplayMode scaled = mode;
                scaled.width = width;
                scaled.height = height;
                driver.modes.push_back(scaled);
            }
        }
        // A single device is reported. Its name gets the GL renderer string when a context can be
        // made current.
        DeviceRecord device;
        device.description = describeDevice();
        device.name = "OpenGL";
        // makeCurrent may create the window's context here if none exists yet.
        if (makeCurrent()) {
            if (const GLubyte* renderer = glGetString(GL_RENDERER))
                device.name += std::string(" (") + reinterpret_cast<const char*>(renderer) + ")";
        }
        driver.devices.push_back(device);
        drivers.push_back(driver);
        return g::OK;
    }

    // The device parameter is ignored: the only depth format comes from the context.
    GraphicsResult enumerateZBufferFormats(const DeviceGuid&, std::vector<PixelFormat>& formats) override {
        formats.clear();
        if (!makeCurrent()) return g::FAILED;
        int depth = 0;
        int stencil = 0;
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
        // A context without depth bits gives an empty list.
        if (depth <= 0) return g::OK;
        // The context's depth buffer is the only one there is; it is stored in a
        // word of the back buffer's size.
        PixelFormat format;
        format.flags = g::PF_ZBUFFER | (stencil > 0 ? g::PF_STENCIL_BUFFER : 0);
        // Depth 24 with stencil 8 gives a 32-bit word and zBitMask 0xFFFFFF; depth 16 alone gives
        // a 16-bit word and mask 0xFFFF.
        format.bitCount = depth + stencil <= 16 ? 16 : 32;
        // A depth of 32 or more gets the full mask directly, since shifting 1u by 32 is undefined.
        format.zBitMask = depth >= 32 ? 0xFFFFFFFFu : ((1u << depth) - 1);
        format.stencilBitDepth = static_cast<std::uint32_t>(stencil);
        formats.push_back(format);
        return g::OK;
    }

    // ---- the display and its surfaces --------------------------------------------------------
    GraphicsResult createDisplay(const DeviceGuid* driver) override {
        if (driver) return g::INVALID_ARGUMENT;   // only the primary display exists
        // Without SDL's video subsystem, there is no display to create.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return g::FAILED;
        m_display = true;
        return g::OK;
    }

    // Records whether full screen is asked, which setDisplayMode requires. Asking for windowed
    // takes the window out of SDL full screen when it is in it.
    GraphicsResult setCooperativeLevel(bool fullScreen) override {
        if (!m_display) return g::NOT_INITIALIZED;
        m_exclusive = fullScreen;
        if (!fullScreen && sdlWindow() && (SDL_GetWindowFlags(sdlWindow()) & SDL_WINDOW_FULLSCREEN) == SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(sdlWindow(), 0);
        return g::OK;
    }

    // Falls back to the desktop mode when the current mode cannot be read or has no size or
    // format.
    GraphicsResult displayMode(DisplayMode& mode) override {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return g::NOT_INITIALIZED;
        const int display = displayIndex();
        SDL_DisplayMode sdlMode;
        if (SDL_GetCurrentDisplayMode(display, &sdlMode) != 0 || !isUsable(sdlMode)) {
            if (SDL_GetDesktopDisplayMode(display, &sdlMode) != 0) return g::FAILED;
        }
        mode = toDisplayMode(sdlMode);
        return g::OK;
    }

    // The display keeps the desktop's mode: the mode's size is the size of
    // the picture, which the window, covering the desktop, shows scaled to
    // fit (createPrimarySurface).
    GraphicsResult setDisplayMode(const DisplayMode& mode) override {
        // A mode can be set only after setCooperativeLevel(true), and only with a window.
        if (!m_exclusive || !sdlWindow()) return g::NO_EXCLUSIVE_MODE;
        if (mode.width == 0 || mode.height == 0) return g::UNSUPPORTED_MODE;
        // Only the size is kept; the mode's depth and refresh rate are not used, and nothing on
        // the display changes here.
        m_modeWidth = mode.width;
        m_modeHeight = mode.height;
        return g::OK;
    }

    GraphicsResult createPrimarySurface(bool flipChain) override {
        if (!m_display) return g::NOT_INITIALIZED;
        // The GL context is created here if the window has none; without a context, no surface
        // exists.
        if (!m_window || !m_window->createGLContext()) return g::FAILED;
        m_primary = true;
        m_flipChain = flipChain;
        int width = 0;
        int height = 0;
        // Windowed, the back buffer starts at the drawable's size in pixels.
        SDL_GL_GetDrawableSize(sdlWindow(), &width, &height);
        m_backBufferWidth = static_cast<std::uint32_t>(width);
        m_backBufferHeight = static_cast<std::uint32_t>(height);
        // Full screen: the picture of the mode set, shown scaled whatever the
        // window's drawable turns out to be.
        if (flipChain && m_modeWidth > 0) {
            m_backBufferWidth = m_modeWidth;
            m_backBufferHeight = m_modeHeight;
        }
        // Full screen always draws into a picture, and failing to make one fails the surface.
        if (flipChain && !choosePicture(true)) return g::FAILED;
        return g::OK;
    }

    GraphicsResult attachBackBuffer() override {
        // Only a flip chain has a back buffer to attach; it takes the size set in
        // createPrimarySurface.
        if (!m_primary || !m_flipChain) return g::NOT_FOUND;
        m_backBuffer = true;
        return g::OK;
    }

    // No clipper object is made; the call only checks that a primary surface exists.
    GraphicsResult createClipper() override { return m_primary ? g::OK : g::NOT_INITIALIZED; }

    GraphicsResult createBackBuffer(std::uint32_t width, std::uint32_t height) override {
        if (!m_primary) return g::NOT_INITIALIZED;
        // A zero width or height is refused before any state changes.
        if (width == 0 || height == 0) return g::INVALID_ARGUMENT;
        m_backBuffer = true;
        m_backBufferWidth = width;
        m_backBufferHeight = height;
        // A window whose drawable is of another size shows the picture scaled.
        choosePicture(false);
        return g::OK;
    }

    GraphicsResult describeBackBuffer(SurfaceDescription& description) override {
        if (!m_backBuffer) return g::NOT_INITIALIZED;
        description = SurfaceDescription();
        description.flags = g::SD_CAPS | g::SD_WIDTH | g::SD_HEIGHT | g::SD_PIXEL_FORMAT;
        description.width = m_backBufferWidth;
        description.height = m_backBufferHeight;
        description.caps = g::CAPS_3D_DEVICE | g::CAPS_VIDEO_MEMORY;
        // The result of backBufferFormat becomes this call's result.
        return backBufferFormat(description.format);
    }

    // Succeeds only for a format matching the context's depth buffer in bit count, with stencil
    // bits when stencil is asked. Only a flag is set; the context's own buffer is used.
    GraphicsResult createZBuffer(const SurfaceDescription& description) override {
        if (!m_backBuffer) return g::NOT_INITIALIZED;
        std::vector<PixelFormat> formats;
        // The result is ignored: on failure the list is empty and the loop finds nothing.
        enumerateZBufferFormats(TNL_HAL_DEVICE, formats);
        for (const PixelFormat& format : formats) {
            if (format.bitCount != description.format.bitCount) continue;
            if ((description.format.flags & g::PF_STENCIL_BUFFER) && format.stencilBitDepth == 0) continue;
            m_zBuffer = true;
            return g::OK;
        }
        return g::INVALID_ARGUMENT;
    }

    // ---- the 3D device ----------------------------------------------------------------------
    GraphicsResult openDirect3D() override {
        // Only records that the 3D interface is open; a display is needed first.
        if (!m_display) return g::NOT_INITIALIZED;
        m_direct3D = true;
        return g::OK;
    }

    GraphicsResult createDevice(const DeviceGuid& device) override {
        // Needs openDirect3D and a back buffer first, and only TNL_HAL_DEVICE is accepted.
        if (!m_direct3D || !m_backBuffer) return g::NOT_INITIALIZED;
        if (device != TNL_HAL_DEVICE) return g::INVALID_ARGUMENT;
        if (!makeCurrent()) return g::FAILED;
        // Every creation resets all drawing state on the context, so nothing set on an earlier
        // device survives.
        setUpContext();
        m_device = true;
        return g::OK;
    }

    GraphicsResult deviceDescription(DeviceDescription& description) override {
        description = describeDevice();
        return g::OK;
    }

    GraphicsResult enumerateTextureFormats(std::vector<PixelFormat>& formats) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // The same list glLayout accepts, in the same order.
        formats = textureFormats();
        return g::OK;
    }

    // ---- releasing ------------------------------------------------------------------------
    std::uint32_t releaseDevice() override {
        // Clears only the flag; GL state and the white texture stay until a later createDevice
        // resets them.
        m_device = false;
        return 0;
    }
    void releaseSurfaces() override {
        // The picture is freed only if the window already has a context that can be made current.
        if (madeContextCurrent()) releasePicture();
        m_backBuffer = false;
        m_zBuffer = false;
        m_primary = false;
    }
    void releaseDirect3D() override { m_direct3D = false; }
    std::uint32_t releaseDisplay() override {
        // Also forgets the mode asked for, so a later full-screen surface takes the drawable's
        // size until a mode is set again.
        m_display = false;
        m_exclusive = false;
        m_modeWidth = 0;
        m_modeHeight = 0;
        return 0;
    }
    // Surfaces are never lost here, so restoring and testing succeed whenever the display exists.
    GraphicsResult restoreSurfaces() override { return m_display ? g::OK : g::NOT_INITIALIZED; }
    GraphicsResult testCooperativeLevel() override { return m_display ? g::OK : g::NOT_INITIALIZED; }

    // ---- presenting -----------------------------------------------------------------------
    // The wait happens in the next present: that swap is made at the vertical
    // blank. A windowed present without a wait before it swaps at once; a
    // full-screen flip always waits.
    GraphicsResult waitForVerticalBlank() override {
        m_waitForBlank = true;
        return g::OK;
    }

    GraphicsResult flip() override {
        // A flip always swaps at the vertical blank.
        if (!m_primary || !m_flipChain) return g::NOT_INITIALIZED;
        return swap(true);
    }

    GraphicsResult blitToWindow(const DeviceRect&) override {
        // The rectangle is unused: the whole back buffer is swapped, at the blank only if
        // waitForVerticalBlank was called since the last present.
        if (!m_primary || !m_backBuffer) return g::NOT_INITIALIZED;
        return swap(m_waitForBlank);
    }

    // Nothing to do: the window is already what the desktop shows.
    GraphicsResult flipToDesktop() override { return g::OK; }

    // ---- the test seam ------------------------------------------------------------------------
    bool setRasterizing(bool on) override {
        // Returns `on` unchanged when it cannot act: no device, no context, or a context that
        // cannot discard. Returns true once GL_RASTERIZER_DISCARD has been switched.
        if (!m_device || !makeCurrent() || !canDiscard()) return on;
        // Clears that wait are made first, while they still reach the buffers. The frame's
        // beginning is ended, since first-draw keeping works only with rasterising on.
        clearPendingDepth();
        endFrameBeginning();
        m_rasterizing = on;
        if (on)
            glDisable(GL_RASTERIZER_DISCARD);
        else
            glEnable(GL_RASTERIZER_DISCARD);
        return true;
    }

    // ---- the window -------------------------------------------------------------------------
    bool windowRectangle(DeviceRect& rectangle) override {
        // The client rectangle widened by the border sizes; where SDL cannot report borders, the
        // client rectangle is returned unchanged.
        if (!clientRectangle(rectangle)) return false;
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(sdlWindow(), &top, &left, &bottom, &right) == 0) {
            rectangle.left -= left;
            rectangle.top -= top;
            rectangle.right += right;
            rectangle.bottom += bottom;
        }
        return true;
    }

    bool clientRectangle(DeviceRect& rectangle) override {
        if (!sdlWindow()) return false;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(sdlWindow(), &x, &y);
        SDL_GetWindowSize(sdlWindow(), &w, &h);
        // Screen coordinates, with right and bottom one past the last pixel: x + w and y + h.
        rectangle = {x, y, x + w, y + h};
        return true;
    }

    void setWindowStyle(std::uint32_t style) override {
        if (!sdlWindow()) return;
        // Only this exact style value makes the window cover the desktop with SDL's desktop full
        // screen. Any other style leaves full screen and sets borders from the caption bits.
        if (style == FULL_SCREEN_STYLE) {
            // The window covers the desktop, which keeps its mode.
            if ((SDL_GetWindowFlags(sdlWindow()) & SDL_WINDOW_FULLSCREEN) != SDL_WINDOW_FULLSCREEN)
                SDL_SetWindowFullscreen(sdlWindow(), SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        if ((SDL_GetWindowFlags(sdlWindow()) & SDL_WINDOW_FULLSCREEN) == SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(sdlWindow(), 0);
        SDL_SetWindowBordered(sdlWindow(), (style & CAPTION_STYLE) == CAPTION_STYLE ? SDL_TRUE : SDL_FALSE);
    }

    void placeWindow(const DeviceRect& rectangle) override {
        if (!sdlWindow()) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        // The rectangle includes the borders, and the client area is placed inside them. For
        // example, (0,0)–(800,600) with a 30-pixel top border and 1-pixel sides and bottom gives
        // position (1,30) and size 798×569.
        SDL_GetWindowBordersSize(sdlWindow(), &top, &left, &bottom, &right);
        SDL_SetWindowPosition(sdlWindow(), rectangle.left + left, rectangle.top + top);
        const int w = rectangle.right - rectangle.left - left - right;
        const int h = rectangle.bottom - rectangle.top - top - bottom;
        // A rectangle no larger than its borders leaves the size alone.
        if (w > 0 && h > 0) SDL_SetWindowSize(sdlWindow(), w, h);
    }

    void minimizeWindow() override {
        if (sdlWindow()) SDL_MinimizeWindow(sdlWindow());
    }
    void restoreWindow() override {
        if (sdlWindow()) SDL_RestoreWindow(sdlWindow());
    }

    // ---- drawing state ------------------------------------------------------------------------
    GraphicsResult setViewport(const DeviceViewport& viewport) override {
        if (!m_device) return g::NOT_INITIALIZED;
        m_viewport = viewport;
        // The device measures the viewport from the top, GL from the bottom. With a 600-pixel
        // framebuffer, y 100 and height 200 give GL y 600 − 300 = 300.
        const GLint y = static_cast<GLint>(framebufferHeight()) - static_cast<GLint>(viewport.y + viewport.height);
        glViewport(static_cast<GLint>(viewport.x), y, static_cast<GLsizei>(viewport.width),
                   static_cast<GLsizei>(viewport.height));
        // The viewport's minZ and maxZ become GL's depth range.
        glDepthRange(viewport.minZ, viewport.maxZ);
        return g::OK;
    }

    GraphicsResult setScissor(const DeviceRect* rectangle) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // A null rectangle turns clipping off. The rectangle is kept top-down, and applyScissor
        // converts it against the framebuffer height each time it is applied.
        m_scissorOn = rectangle != nullptr;
        if (rectangle) m_scissor = *rectangle;
        applyScissor();
        return glGetError() == GL_NO_ERROR ? g::OK : g::FAILED;
    }

    GraphicsResult clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // A colour clear that is still waiting is made first, so this clear lands after it.
        settleColorClear();
        GLbitfield mask = 0;
        if (flags & g::CLEAR_TARGET) {
            const DeviceColor c = unpackColor(color);
            glClearColor(c.r, c.g, c.b, c.a);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        // Depth cleared alone waits for the first draw that tests depth (see
        // PendingDepthClear); with stencil, both are cleared together at once.
        const bool depthNow = (flags & g::CLEAR_ZBUFFER) && ((flags & g::CLEAR_STENCIL) || !m_rasterizing);
        if (depthNow) {
            // Whatever waited lies under this clear or beside it: it goes first.
            clearPendingDepth();
            glClearDepth(z);
            // Depth writes must be on for glClear to reach the depth buffer; the render state's
            // mask is restored afterwards.
            glDepthMask(GL_TRUE);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & g::CLEAR_STENCIL) {
            glClearStencil(static_cast<GLint>(stencil));
            // Likewise, the stencil write mask is opened fully for the clear.
            glStencilMask(0xFFFFFFFF);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        // Nothing at all to clear; a depth-only clear still goes on, so its area can be recorded.
        if (mask == 0 && !(flags & g::CLEAR_ZBUFFER)) return g::OK;
        // The cleared area is the viewport in GL's bottom-up coordinates, held as left, bottom,
        // right and top.
        const GLint y = static_cast<GLint>(framebufferHeight()) - static_cast<GLint>(m_viewport.y + m_viewport.height);
        GLint left = static_cast<GLint>(m_viewport.x);
        GLint bottom = y;
        GLint right = left + static_cast<GLint>(m_viewport.width);
        GLint top = bottom + static_cast<GLint>(m_viewport.height);
        if (m_scissorOn) {
            // Within the clip rectangle as well.
            const GLint height = static_cast<GLint>(framebufferHeight());
            // The area is intersected with the clip rectangle converted the same way; an empty
            // intersection gives width or height 0 through the max below.
            left = std::max(left, static_cast<GLint>(m_scissor.left));
            right = std::min(right, static_cast<GLint>(m_scissor.right));
            bottom = std::max(bottom, height - static_cast<GLint>(m_scissor.bottom));
            top = std::min(top, height - static_cast<GLint>(m_scissor.top));
        }
        // z is kept so that a waiting depth clear uses the value asked for.
        const PendingDepthClear area{true, left, bottom, std::max(right - left, 0), std::max(top - bottom, 0), z};
        if (flags & g::CLEAR_TARGET) {
            // Only the whole target's colour cleared begins a frame whose first
            // draw may be kept.
            m_wholeClear = m_rasterizing && area.left == 0 && area.bottom == 0 &&
                           area.width == static_cast<GLsizei>(framebufferWidth()) &&
                           area.height == static_cast<GLsizei>(framebufferHeight());
            // The colour becomes part of the first draw's description, so frames cleared to
            // another colour never match.
            m_wholeClearColor = color;
            // Where the first draw may be copied, the copy will replace every
            // pixel: the colour's clear waits until it is known to be needed.
            if (m_wholeClear && !m_keptFirstDraw.empty()) {
                // The colour is dropped from this glClear and recorded as waiting. firstDraw
                // either replaces it with a copy or settleColorClear makes it before anything else
                // draws.
                mask &= ~static_cast<GLbitfield>(GL_COLOR_BUFFER_BIT);
                m_colorClearWaits = true;
            }
        }
        // If this area does not cover a waiting depth clear, the waiting one is made now so none
        // of it is lost; then this area waits in its place. For example, a waiting 800×600 clear
        // is made before a 200×200 one takes over.
        if ((flags & g::CLEAR_ZBUFFER) && !depthNow) {
            if (!area.covers(m_pendingDepth)) clearPendingDepth();
            m_pendingDepth = area;
        }
        // Only waiting clears were asked for: no GL clear is needed now.
        if (mask == 0) return g::OK;
        // glClear ignores the viewport but honours the scissor test, so the scissor limits the
        // clear to the area; applyScissor then restores the device's own clipping.
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.left, area.bottom, area.width, area.height);
        glClear(mask);
        applyScissor();
        // Restores the write masks opened above from the render states.
        glDepthMask(m_renderStates[g::RS_ZWRITE_ENABLE] ? GL_TRUE : GL_FALSE);
        glStencilMask(m_renderStates[g::RS_STENCIL_WRITE_MASK]);
        return glGetError() == GL_NO_ERROR ? g::OK : g::FAILED;
    }

    // Scenes mark nothing here; both calls only check for the device.
    GraphicsResult beginScene() override { return m_device ? g::OK : g::NOT_INITIALIZED; }
    GraphicsResult endScene() override { return m_device ? g::OK : g::NOT_INITIALIZED; }

    GraphicsResult setRenderState(g::RenderStateType state, std::uint32_t value) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // The value is stored first, because applyRenderState reads stored values, often in pairs
        // such as source and destination blend.
        m_renderStates[state] = value;
        applyRenderState(state);
        return g::OK;
    }

    GraphicsResult renderState(g::RenderStateType state, std::uint32_t& value) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // value() reads without inserting, so an unset state reads 0.
        value = m_renderStates.value(state);
        return g::OK;
    }

    GraphicsResult setTextureStageState(std::uint32_t stage, g::TextureStageStateType state,
                                        std::uint32_t value) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // Only stage 0 exists.
        if (stage != 0) return g::INVALID_ARGUMENT;
        m_stageStates[state] = value;
        // Colour and alpha operations and arguments rebuild the whole combiner, the transform
        // flags rebuild the texture matrix, and every other stage state is treated as sampling.
        switch (state) {
        case g::TSS_COLOR_OP:
        case g::TSS_COLOR_ARG1:
        case g::TSS_COLOR_ARG2:
        case g::TSS_ALPHA_OP:
        case g::TSS_ALPHA_ARG1:
        case g::TSS_ALPHA_ARG2: applyCombiner(); break;
        case g::TSS_TEXTURE_TRANSFORM_FLAGS: applyTextureMatrix(); break;
        default: applySampling(); break;
        }
        return g::OK;
    }

    GraphicsResult setTexture(std::uint32_t stage, TextureSurface* texture) override {
        if (!m_device) return g::NOT_INITIALIZED;
        if (stage != 0) return g::INVALID_ARGUMENT;
        // Dropping the old reference first means a texture whose surfaces are already gone is
        // freed here.
        m_texture.reset();
        if (texture) {
            GLTextureSurface* surface = dynamic_cast<GLTextureSurface*>(texture);
            if (!surface) return g::INVALID_ARGUMENT;
            m_texture = surface->texture();   // kept while bound, as the display API keeps a reference
        }
        // With no texture, the 1×1 white texture is bound, so texturing stays on and a stage
        // reading the texture sees white with alpha 1.
        glBindTexture(GL_TEXTURE_2D, m_texture ? m_texture->id : m_whiteTexture);
        // Wrap and filter values belong to the stage, so they are given to the newly bound
        // texture.
        applySampling();
        return g::OK;
    }

    GraphicsResult setTransform(g::TransformType type, const float matrix[16]) override {
        if (!m_device) return g::NOT_INITIALIZED;
        switch (type) {
        case g::TRANSFORM_WORLD: std::memcpy(m_world, matrix, sizeof m_world); break;
        case g::TRANSFORM_VIEW: std::memcpy(m_view, matrix, sizeof m_view); break;
        case g::TRANSFORM_PROJECTION: std::memcpy(m_projection, matrix, sizeof m_projection); break;
        case g::TRANSFORM_TEXTURE0: std::memcpy(m_textureMatrix, matrix, sizeof m_textureMatrix); break;
        default: return g::INVALID_ARGUMENT;
        }
        if (type == g::TRANSFORM_PROJECTION) {
            applyProjection();
        } else if (type == g::TRANSFORM_TEXTURE0) {
            applyTextureMatrix();
        } else {
            // Lights and clip planes were given under the old view matrix, so they are given again
            // under the new one.
            if (type == g::TRANSFORM_VIEW) respecifyWorldSpaceState();
            applyModelView();
        }
        return g::OK;
    }

    GraphicsResult setMaterial(const DeviceMaterial& material) override {
        if (!m_device) return g::NOT_INITIALIZED;
        m_material = material;
        // The material is pushed to GL at once; finishDraw gives it again after a draw that used
        // colour material.
        applyMaterial();
        return g::OK;
    }

    GraphicsResult setLight(std::uint32_t index, const DeviceLight& light) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // The index is bounded by GL_MAX_LIGHTS; the light is stored and given to GL under the
        // current view matrix.
        if (index >= static_cast<std::uint32_t>(maxLights())) return g::INVALID_ARGUMENT;
        m_lights[index] = light;
        specifyLight(index);
        return g::OK;
    }

    GraphicsResult lightEnable(std::uint32_t index, bool enable) override {
        if (!m_device) return g::NOT_INITIALIZED;
        if (index >= static_cast<std::uint32_t>(maxLights())) return g::INVALID_ARGUMENT;
        if (enable) {
            if (m_lights.find(index) == m_lights.end()) {
                // A light enabled before it was set shines as the default light:
                // white, straight down the view direction.
                DeviceLight light;
                light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
                light.direction[2] = 1.0f;
                m_lights[index] = light;
                specifyLight(index);
            }
            // GL light names are consecutive, so index n is GL_LIGHT0 + n.
            glEnable(GL_LIGHT0 + index);
        } else {
            glDisable(GL_LIGHT0 + index);
        }
        // Only lights below 64 fit in m_lightsOn, the record of which lights are on that goes into
        // the first draw's description.
        if (index < 64) {
            const std::uint64_t bit = std::uint64_t{1} << index;
            m_lightsOn = enable ? (m_lightsOn | bit) : (m_lightsOn & ~bit);
        }
        return g::OK;
    }

    GraphicsResult setClipPlane(std::uint32_t index, const float plane[4]) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // The plane is stored and given under the view matrix; whether it clips is a separate bit
        // of RS_CLIP_PLANE_ENABLE.
        if (index >= static_cast<std::uint32_t>(maxClipPlanes())) return g::INVALID_ARGUMENT;
        m_clipPlanes[index] = {plane[0], plane[1], plane[2], plane[3]};
        specifyClipPlane(index);
        return g::OK;
    }

    // ---- textures and vertex buffers --------------------------------------------------------
    GraphicsResult createTexture(const SurfaceDescription& description,
                                 std::unique_ptr<TextureSurface>& texture) override {
        if (!m_device) return g::NOT_INITIALIZED;
        GLPixelLayout layout;
        // Formats glLayout does not take are refused, as are sizes of 0 or above
        // GL_MAX_TEXTURE_SIZE.
        if (!glLayout(description.format, layout)) return g::INVALID_ARGUMENT;
        const GLint limit = maxTextureSize();
        if (description.width == 0 || description.height == 0 || description.width > static_cast<std::uint32_t>(limit) ||
            description.height > static_cast<std::uint32_t>(limit))
            return g::INVALID_ARGUMENT;
        auto made = std::make_shared<GLTexture>();
        made->width = description.width;
        made->height = description.height;
        made->format = description.format;
        made->layout = layout;
        made->mipmapped = (description.flags & g::SD_MIPMAP_COUNT) != 0;
        // A description asking for mipmaps with a count of 0 still gets one level.
        made->levels = made->mipmapped ? std::max(1u, description.mipMapCount) : 1;
        // Levels of a format without alpha start opaque; levels with alpha start not opaque until
        // they are written.
        made->levelOpaque.assign(made->levels, !layoutHasAlpha(layout));
        glGenTextures(1, &made->id);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, made->id);
        // Each level is allocated without data. For example, 256×64 gives 128×32 at level 1, 4×1
        // at level 6 and 1×1 at level 8.
        for (std::uint32_t level = 0; level < made->levels; ++level) {
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), layout.internalFormat,
                         static_cast<GLsizei>(std::max(1u, made->width >> level)),
                         static_cast<GLsizei>(std::max(1u, made->height >> level)), 0, layout.format, layout.type,
                         nullptr);
        }
        // Limiting the levels to those allocated keeps the texture complete even when fewer than a
        // full chain is asked for.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(made->levels - 1));
        // The device's binding is restored.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
        // Any GL error while allocating is reported as lack of video memory; `made` then goes out
        // of scope and its destructor deletes the name.
        if (glGetError() != GL_NO_ERROR) return g::OUT_OF_VIDEO_MEMORY;
        // The caller gets level 0; lower levels come from nextLevel.
        texture = std::make_unique<GLTextureSurface>(made, 0);
        return g::OK;
    }

    GraphicsResult createVertexBuffer(std::uint32_t, std::uint32_t format, std::uint32_t count,
                                      std::unique_ptr<DeviceVertexBuffer>& buffer) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // The first parameter is unused. A format with no vertex size, or a count of 0, is
        // refused.
        if (count == 0 || vertexSize(format) == 0) return g::INVALID_ARGUMENT;
        buffer = std::make_unique<GLVertexBuffer>(format, count);
        return g::OK;
    }

    // ---- drawing ------------------------------------------------------------------------------------
    GraphicsResult drawPrimitive(g::PrimitiveType type, std::uint32_t format, const void* vertices,
                                 std::uint32_t count) override {
        if (!m_device) return g::NOT_INITIALIZED;
        // Nothing to draw counts as success and leaves the frame's beginning as it was.
        if (!vertices || count == 0) return g::OK;
        // Decided before any GL state is touched, so a copied draw skips everything below.
        const FirstDrawFate first = firstDraw(0, type, format, vertices, count, nullptr, 0);
        if (first == FirstDrawFate::COPIED) return g::OK;
        // The draw is really made, so a colour clear that waited has to come first.
        settleColorClear();
        setUpArrays(format, vertices);
        // Only a draw that tests depth forces the waiting depth clear.
        if (m_renderStates[g::RS_ZENABLE] != 0) clearPendingDepth();
        // Blending is chosen from every vertex about to be drawn.
        chooseBlending(format, vertices, count);
        glDrawArrays(primitiveMode(type), 0, static_cast<GLsizei>(count));
        return finishDraw(first);
    }

    GraphicsResult drawIndexedPrimitive(g::PrimitiveType type, std::uint32_t format, const void* vertices,
                                        std::uint32_t count, const std::uint16_t* indices,
                                        std::uint32_t indexCount) override {
        if (!m_device) return g::NOT_INITIALIZED;
        if (!vertices || !indices || count == 0 || indexCount == 0) return g::OK;
        // The index width, 16 here and 32 below, is recorded in the description, so draws
        // differing only in index type never match.
        const FirstDrawFate first = firstDraw(16, type, format, vertices, count, indices, sizeof *indices * indexCount);
        if (first == FirstDrawFate::COPIED) return g::OK;
        settleColorClear();
        setUpArrays(format, vertices);
        if (m_renderStates[g::RS_ZENABLE] != 0) clearPendingDepth();
        // Only vertices up to the largest index used are inspected for alpha.
        chooseBlending(format, vertices, verticesIndexed(indices, indexCount, count));
        glDrawElements(primitiveMode(type), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
        return finishDraw(first);
    }

    GraphicsResult drawIndexedPrimitive32(g::PrimitiveType type, std::uint32_t format, const void* vertices,
                                          std::uint32_t count, const std::uint32_t* indices,
                                          std::uint32_t indexCount) override {
        if (!m_device) return g::NOT_INITIALIZED;
        if (!vertices || !indices || count == 0 || indexCount == 0) return g::OK;
        // Same sequence as the 16-bit form, with 32-bit indices.
        const FirstDrawFate first = firstDraw(32, type, format, vertices, count, indices, sizeof *indices * indexCount);
        if (first == FirstDrawFate::COPIED) return g::OK;
        settleColorClear();
        setUpArrays(format, vertices);
        if (m_renderStates[g::RS_ZENABLE] != 0) clearPendingDepth();
        chooseBlending(format, vertices, verticesIndexed(indices, indexCount, count));
        glDrawElements(primitiveMode(type), static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, indices);
        return finishDraw(first);
    }

    GraphicsResult drawPrimitiveVB(g::PrimitiveType type, DeviceVertexBuffer& buffer, std::uint32_t start,
                                   std::uint32_t count) override {
        GLVertexBuffer* gl = dynamic_cast<GLVertexBuffer*>(&buffer);
        // Buffers from another device are refused. The range check is written as count > total −
        // start so it cannot overflow: with 100 vertices, start 90 and count 20 are refused, since
        // 20 > 10.
        if (!gl || start > gl->count() || count > gl->count() - start) return g::INVALID_ARGUMENT;
        return drawPrimitive(type, gl->format(), gl->data() + static_cast<std::size_t>(start) * vertexSize(gl->format()),
                             count);
    }

    GraphicsResult drawIndexedPrimitiveVB(g::PrimitiveType type, DeviceVertexBuffer& buffer, std::uint32_t start,
                                          std::uint32_t count, const std::uint16_t* indices,
                                          std::uint32_t indexCount) override {
        GLVertexBuffer* gl = dynamic_cast<GLVertexBuffer*>(&buffer);
        if (!gl || start > gl->count() || count > gl->count() - start) return g::INVALID_ARGUMENT;
        // Indices are relative to start and must stay below count, so no index reaches past the
        // checked range.
        for (std::uint32_t i = 0; i < indexCount; ++i)
            if (indices[i] >= count) return g::INVALID_ARGUMENT;
        return drawIndexedPrimitive(type, gl->format(),
                                    gl->data() + static_cast<std::size_t>(start) * vertexSize(gl->format()), count,
                                    indices, indexCount);
    }

    GraphicsResult drawIndexedPrimitiveVB32(g::PrimitiveType type, DeviceVertexBuffer& buffer, std::uint32_t start,
                                            std::uint32_t count, const std::uint32_t* indices,
                                            std::uint32_t indexCount) override {
        GLVertexBuffer* gl = dynamic_cast<GLVertexBuffer*>(&buffer);
        // Same checks as the 16-bit form, with 32-bit indices.
        if (!gl || start > gl->count() || count > gl->count() - start) return g::INVALID_ARGUMENT;
        for (std::uint32_t i = 0; i < indexCount; ++i)
            if (indices[i] >= count) return g::INVALID_ARGUMENT;
        return drawIndexedPrimitive32(type, gl->format(),
                                      gl->data() + static_cast<std::size_t>(start) * vertexSize(gl->format()), count,
                                      indices, indexCount);
    }

    // ---- pixels ------------------------------------------------------------------------------------
    GraphicsResult backBufferFormat(PixelFormat& format) override {
        // Each size stays 8 when SDL cannot report it. A 5-6-5 context is described as RGB 565,
        // anything else as XRGB 8888.
        int red = 8, green = 8, blue = 8;
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
        SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
        SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
        if (red == 5 && green == 6 && blue == 5)
            format = rgbFormat(16, 0xF800, 0x07E0, 0x001F, 0);
        else
            format = rgbFormat(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
        return g::OK;
    }

    GraphicsResult readPixels(const DeviceRect& source, const PixelFormat& format, void* pixels,
                              std::int32_t pitch) override {
        if (!m_backBuffer) return g::NOT_INITIALIZED;
        GLPixelLayout layout;
        // The requested format must be one glLayout takes; GL converts the pixels into it.
        if (!glLayout(format, layout) || !pixels) return g::INVALID_ARGUMENT;
        const GLsizei width = source.right - source.left;
        const GLsizei height = source.bottom - source.top;
        // An empty or inverted rectangle reads nothing and succeeds.
        if (width <= 0 || height <= 0) return g::OK;
        // A waiting colour clear is made so the read sees it.
        settleColorClear();
        const std::size_t rowBytes = static_cast<std::size_t>(width) * layout.bytesPerPixel;
        // Pixels are read tightly packed into a temporary buffer, then copied row by row at the
        // caller's pitch.
        std::vector<std::uint8_t> rows(rowBytes * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        // Reads the picture's colour attachment when drawing goes there, the back buffer
        // otherwise.
        glReadBuffer(m_picture.exists() ? GL_COLOR_ATTACHMENT0 : GL_BACK);
        // GL's y counts from the bottom: with a 600-pixel framebuffer, source rows 10 to 110 start
        // at GL y 490.
        glReadPixels(source.left, static_cast<GLint>(framebufferHeight()) - source.bottom, width, height,
                     layout.format, layout.type, rows.data());
        // OpenGL gives the bottom row first.
        for (GLsizei row = 0; row < height; ++row)
            std::memcpy(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(row) * pitch,
                        rows.data() + (height - 1 - row) * rowBytes, rowBytes);
        // Any GL error pending, from the read or earlier, fails the call.
        return glGetError() == GL_NO_ERROR ? g::OK : g::FAILED;
    }

    GraphicsResult writePixels(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
                               const PixelFormat& format, const void* pixels, std::int32_t pitch) override {
        if (!m_backBuffer) return g::NOT_INITIALIZED;
        GLPixelLayout layout;
        if (!glLayout(format, layout) || !pixels) return g::INVALID_ARGUMENT;
        if (width == 0 || height == 0) return g::OK;
        // Writing pixels ends the frame's beginning: a draw after it can no longer be replaced by
        // kept pixels.
        endFrameBeginning();
        // glWindowPos2i is fetched at run time; without it, the write is unsupported.
        auto windowPos = reinterpret_cast<PFNGLWINDOWPOS2IPROC>(SDL_GL_GetProcAddress("glWindowPos2i"));
        if (!windowPos) return g::UNSUPPORTED;
        // A copy ignores the drawing state, as a blit does.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        // Client pixel-store state is saved too, since the row length is changed below.
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_FOG);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The row length is given in pixels: a pitch of 2560 bytes with 4-byte pixels gives 640.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / static_cast<std::int32_t>(layout.bytesPerPixel));
        // A vertical zoom of −1 draws rows downward from the raster position, so the caller's
        // first row lands at the top.
        glPixelZoom(1.0f, -1.0f);
        // The raster position is the top edge in GL coordinates: the framebuffer height minus y.
        windowPos(x, static_cast<GLint>(framebufferHeight()) - y);
        glDrawPixels(static_cast<GLsizei>(width), static_cast<GLsizei>(height), layout.format, layout.type, pixels);
        glPopClientAttrib();
        // Popping restores every state changed above, including texturing, blending and the
        // scissor test.
        glPopAttrib();
        return glGetError() == GL_NO_ERROR ? g::OK : g::FAILED;
    }

private:
    // The window is looked up from its id on each call, so an id SDL no longer knows gives null.
    SDL_Window* sdlWindow() const { return m_window ? SDL_GetWindowFromID(m_window->id()) : nullptr; }

    // The window's drawing context, made current (it is current once made; it
    // is made current again when another window's context took its place).
    bool makeCurrent() { return m_window && m_window->createGLContext() && m_window->makeGLContextCurrent(); }
    // The same without making a context the window does not have yet.
    bool madeContextCurrent() { return m_window && m_window->hasGLContext() && m_window->makeGLContextCurrent(); }

    GraphicsResult swap(bool atVerticalBlank) {
        // The wait applies to this present only.
        m_waitForBlank = false;
        // A back buffer swapped before its first draw holds what the driver left.
        endFrameBeginning();
        const int interval = atVerticalBlank ? 1 : 0;
        // A driver without the choice swaps as it does.
        if (interval != m_swapInterval && makeCurrent() && SDL_GL_SetSwapInterval(interval) == 0)
            m_swapInterval = interval;
        // A picture is drawn scaled into the drawable's current size before the swap.
        if (m_picture.exists() && makeCurrent()) {
            int width = 0;
            int height = 0;
            SDL_GL_GetDrawableSize(sdlWindow(), &width, &height);
            m_picture.show(width, height);
        }
        // The swap's success decides the result.
        const bool swapped = m_window->swapBuffers();
        m_keptPixels.frameEnds();
        return swapped ? g::OK : g::FAILED;
    }

    // Whether the context drops primitives before rasterisation on request
    // (OpenGL 3.0 and later), asked once.
    bool canDiscard() {
        // Asked once and then cached in m_canDiscard.
        if (m_canDiscard < 0) {
            const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            // atoi reads the leading major number of the version string, for example 4 from
            // "4.6.0". A null string counts as unable.
            m_canDiscard = version && std::atoi(version) >= 3 ? 1 : 0;
        }
        return m_canDiscard == 1;
    }

    // Draws into a picture of the back buffer's size, shown scaled in the
    // window, when `always` (full screen) or when the window's drawable is of
    // another size; into the drawable itself otherwise. False when a picture
    // is needed and the context cannot make one.
    bool choosePicture(bool always) {
        if (!makeCurrent()) return false;
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(sdlWindow(), &width, &height);
        const int pictureWidth = static_cast<int>(m_backBufferWidth);
        const int pictureHeight = static_cast<int>(m_backBufferHeight);
        // Windowed at the drawable's exact size: no picture is needed, and any existing one is
        // released.
        if (!always && width == pictureWidth && height == pictureHeight) {
            releasePicture();
            return true;
        }
        // A picture of the right size already exists. The waiting clears go to the current target
        // first, then the picture becomes the target again.
        if (m_picture.exists() && m_picture.width() == pictureWidth && m_picture.height() == pictureHeight) {
            clearPendingDepth();
            endFrameBeginning();
            m_picture.bind();
            return true;
        }
        // The picture gets depth and stencil buffers only if the context has them.
        int depth = 0;
        int stencil = 0;
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
        // Waiting clears go to the old target. First-draw descriptions, which include the target,
        // are dropped along with the kept pixels.
        clearPendingDepth();
        forgetFirstDraws();
        m_keptPixels.release();
        if (!m_picture.make(pictureWidth, pictureHeight, depth > 0, stencil > 0)) {
            // On failure, the window is told that no picture is shown.
            m_window->setPictureSize(0, 0);
            return false;
        }
        // The window learns the picture's size, for showing it scaled.
        m_window->setPictureSize(pictureWidth, pictureHeight);
        return true;
    }

    void releasePicture() {
        // Same preparation as for a new picture: waiting clears land in the picture first, and
        // first-draw state tied to it is dropped.
        clearPendingDepth();
        forgetFirstDraws();
        m_keptPixels.release();
        m_picture.release();
        if (m_window) m_window->setPictureSize(0, 0);
    }

    // A negative index, SDL's error value, reads as display 0.
    int displayIndex() const { return sdlWindow() ? std::max(0, SDL_GetWindowDisplayIndex(sdlWindow())) : 0; }

    // A mode with a size and a known pixel format.
    static bool isUsable(const SDL_DisplayMode& sdlMode) {
        return sdlMode.w > 0 && sdlMode.h > 0 && sdlMode.format != SDL_PIXELFORMAT_UNKNOWN;
    }

    static DisplayMode toDisplayMode(const SDL_DisplayMode& sdlMode) {
        DisplayMode mode;
        mode.width = static_cast<std::uint32_t>(sdlMode.w);
        mode.height = static_cast<std::uint32_t>(sdlMode.h);
        mode.bitsPerPixel = displayModeBitDepth(sdlMode.format);
        // Negative refresh rates are held at 0.
        mode.refreshRate = static_cast<std::uint32_t>(std::max(0, sdlMode.refresh_rate));
        return mode;
    }

    GLint maxTextureSize() {
        // 2048 stands when no context can be made current; likewise 8 lights and 6 clip planes
        // below.
        GLint size = 2048;
        if (makeCurrent()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        return size;
    }
    GLint maxLights() {
        GLint count = 8;
        if (makeCurrent()) glGetIntegerv(GL_MAX_LIGHTS, &count);
        return count;
    }
    GLint maxClipPlanes() {
        GLint count = 6;
        if (makeCurrent()) glGetIntegerv(GL_MAX_CLIP_PLANES, &count);
        return count;
    }

    // Limits come from the context when one can be made current, and the defaults above otherwise.
    DeviceDescription describeDevice() {
        DeviceDescription description;
        description.guid = TNL_HAL_DEVICE;
        description.deviceCaps = g::DEVCAPS_HW_RASTERIZATION;
        description.renderDepths = g::DEPTH_16 | g::DEPTH_32;
        description.stencilCaps = g::STENCIL_OPERATIONS;
        const GLint size = maxTextureSize();
        description.maxTextureWidth = static_cast<std::uint32_t>(size);
        description.maxTextureHeight = static_cast<std::uint32_t>(size);
        description.maxActiveLights = static_cast<std::uint32_t>(maxLights());
        description.maxUserClipPlanes = static_cast<std::uint32_t>(maxClipPlanes());
        return description;
    }

    // The size of what drawing goes to: the picture, or the drawable.
    std::array<std::uint32_t, 2> framebufferSize() {
        int width = 0;
        int height = 0;
        if (m_picture.exists()) {
            width = m_picture.width();
            height = m_picture.height();
        } else if (sdlWindow()) {
            SDL_GL_GetDrawableSize(sdlWindow(), &width, &height);
        }
        return {static_cast<std::uint32_t>(std::max(0, width)), static_cast<std::uint32_t>(std::max(0, height))};
    }
    // Each call asks the picture or SDL again, so the size follows the current target and the
    // drawable's current size.
    std::uint32_t framebufferWidth() { return framebufferSize()[0]; }
    std::uint32_t framebufferHeight() { return framebufferSize()[1]; }

    // The state of a newly made device, set once on the context.
    void setUpContext() {
        // A depth clear still waiting from before goes to the context first.
        clearPendingDepth();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Where glProvokingVertex exists, flat shading takes the first vertex's colour.
        if (auto provoking = reinterpret_cast<PFNGLPROVOKINGVERTEXPROC>(SDL_GL_GetProcAddress("glProvokingVertex")))
            provoking(GL_FIRST_VERTEX_CONVENTION);
        // Lighting starts without global ambient and one-sided; colour material, when a draw uses
        // it, feeds the diffuse only.
        const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glDisable(GL_COLOR_MATERIAL);
        glDisable(GL_NORMALIZE);
        glDisable(GL_DITHER);
        // Made once per device: 1×1 opaque white, bound whenever no texture is set.
        if (m_whiteTexture == 0) {
            const std::uint8_t white[4] = {255, 255, 255, 255};
            glGenTextures(1, &m_whiteTexture);
            glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        // Texturing is not disabled afterwards; with no texture set, the white texture is sampled.
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, m_whiteTexture);
        m_texture.reset();

        int depth = 0;
        SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
        const std::map<std::uint32_t, std::uint32_t> initialStates = initialRenderStates(depth > 0);
        // The tables are replaced outright, so states set on an earlier device are forgotten.
        m_renderStates = StateTable(initialStates);
        m_stageStates = StateTable(initialStageStates());
        // Each initial render state is pushed to GL, which also brings m_glBlend and m_glAlphaTest
        // in line with GL.
        for (const auto& [state, value] : initialStates) applyRenderState(static_cast<g::RenderStateType>(state));
        applyCombiner();
        // With m_texture just reset, this returns at once; sampling is given when a texture is
        // set.
        applySampling();

        identity(m_world);
        identity(m_view);
        identity(m_projection);
        identity(m_textureMatrix);
        applyProjection();
        applyModelView();
        applyTextureMatrix();
        // Lights of an earlier device are switched off before the record is cleared.
        for (auto& [index, light] : m_lights) glDisable(GL_LIGHT0 + index);
        m_lights.clear();
        m_lightsOn = 0;
        forgetFirstDraws();
        m_clipPlanes.clear();
        m_material = DeviceMaterial();
        applyMaterial();
        // The viewport first covers the back buffer; setViewportFromRecord then sets it again from
        // the record in GL's bottom-up coordinates.
        glViewport(0, 0, static_cast<GLsizei>(m_backBufferWidth), static_cast<GLsizei>(m_backBufferHeight));
        m_scissorOn = false;
        applyScissor();
        m_viewport = DeviceViewport();
        m_viewport.width = m_backBufferWidth;
        m_viewport.height = m_backBufferHeight;
        setViewportFromRecord();
    }

    // The clip rectangle as the scissor test, or no scissor test.
    void applyScissor() {
        if (!m_scissorOn) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        const GLint height = static_cast<GLint>(framebufferHeight());
        // Converts top-down to bottom-up: with height 600, a clip rectangle from top 50 to bottom
        // 250 starts at GL y 350 and is 200 high.
        const GLint bottom = height - static_cast<GLint>(m_scissor.bottom);
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(m_scissor.left), bottom,
                  static_cast<GLsizei>(std::max(m_scissor.right - m_scissor.left, 0)),
                  static_cast<GLsizei>(std::max(m_scissor.bottom - m_scissor.top, 0)));
    }

    void setViewportFromRecord() {
        // Same conversion as in setViewport, from the stored viewport.
        const GLint y = static_cast<GLint>(framebufferHeight()) - static_cast<GLint>(m_viewport.y + m_viewport.height);
        glViewport(static_cast<GLint>(m_viewport.x), y, static_cast<GLsizei>(m_viewport.width),
                   static_cast<GLsizei>(m_viewport.height));
        glDepthRange(m_viewport.minZ, m_viewport.maxZ);
    }

    void enable(GLenum capability, bool on) {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }

    void applyRenderState(g::RenderStateType state) {
        // Reads through operator[], so looking up a large state that was never set inserts it as
        // 0.
        auto value = [this](g::RenderStateType s) { return m_renderStates[s]; };
        switch (state) {
        case g::RS_ZENABLE: enable(GL_DEPTH_TEST, value(state) != 0); break;
        case g::RS_ZWRITE_ENABLE: glDepthMask(value(state) ? GL_TRUE : GL_FALSE); break;
        case g::RS_ZFUNC: glDepthFunc(compareFunction(value(state))); break;
        case g::RS_FILL_MODE:
            glPolygonMode(GL_FRONT_AND_BACK,
                          value(state) == g::FILL_WIREFRAME ? GL_LINE : (value(state) == 1 ? GL_POINT : GL_FILL));
            break;
        case g::RS_SHADE_MODE: glShadeModel(value(state) == g::SHADE_FLAT ? GL_FLAT : GL_SMOOTH); break;
        case g::RS_ALPHA_TEST_ENABLE:
            // The alpha test and blend cases also record what GL now has, for chooseBlending's
            // comparisons.
            m_glAlphaTest = value(state) != 0;
            enable(GL_ALPHA_TEST, m_glAlphaTest);
            break;
        case g::RS_ALPHA_FUNC:
        case g::RS_ALPHA_REF:
            // The reference is the state's low byte scaled to [0, 1]: 128 gives about 0.502.
            glAlphaFunc(compareFunction(value(g::RS_ALPHA_FUNC)), (value(g::RS_ALPHA_REF) & 0xFF) / 255.0f);
            // The function just given is the render state's, not chooseBlending's GL_GREATER 0.
            m_glAlphaDropsTransparent = false;
            break;
        case g::RS_SRC_BLEND:
        case g::RS_DEST_BLEND:
            // Either half changing resends both factors from the stored pair.
            glBlendFunc(blendFactor(value(g::RS_SRC_BLEND)), blendFactor(value(g::RS_DEST_BLEND)));
            break;
        case g::RS_ALPHA_BLEND_ENABLE:
            m_glBlend = value(state) != 0;
            enable(GL_BLEND, m_glBlend);
            break;
        case g::RS_CULL_MODE:
            if (value(state) == g::CULL_CW || value(state) == g::CULL_CCW) {
                glEnable(GL_CULL_FACE);
                // The faces kept are those of the other winding on screen.
                glFrontFace(value(state) == g::CULL_CCW ? GL_CW : GL_CCW);
                glCullFace(GL_BACK);
            } else {
                glDisable(GL_CULL_FACE);
            }
            break;
        case g::RS_STENCIL_ENABLE: enable(GL_STENCIL_TEST, value(state) != 0); break;
        case g::RS_STENCIL_FUNC:
        case g::RS_STENCIL_REF:
        case g::RS_STENCIL_MASK:
            glStencilFunc(compareFunction(value(g::RS_STENCIL_FUNC)), static_cast<GLint>(value(g::RS_STENCIL_REF)),
                          value(g::RS_STENCIL_MASK));
            break;
        case g::RS_STENCIL_FAIL:
        case g::RS_STENCIL_ZFAIL:
        case g::RS_STENCIL_PASS:
            glStencilOp(stencilOperation(value(g::RS_STENCIL_FAIL)), stencilOperation(value(g::RS_STENCIL_ZFAIL)),
                        stencilOperation(value(g::RS_STENCIL_PASS)));
            break;
        case g::RS_STENCIL_WRITE_MASK: glStencilMask(value(state)); break;
        case g::RS_TEXTURE_FACTOR: {
            const DeviceColor c = unpackColor(value(state));
            const GLfloat color[4] = {c.r, c.g, c.b, c.a};
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
            break;
        }
        case g::RS_LIGHTING: enable(GL_LIGHTING, value(state) != 0); break;
        case g::RS_AMBIENT: {
            const DeviceColor c = unpackColor(value(state));
            const GLfloat color[4] = {c.r, c.g, c.b, c.a};
            glLightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
            break;
        }
        case g::RS_CLIP_PLANE_ENABLE: {
            const GLint count = maxClipPlanes();
            // Bit i of the state enables plane i, for as many planes as GL has, up to 32: 0x5
            // enables planes 0 and 2.
            for (GLint i = 0; i < count && i < 32; ++i) enable(GL_CLIP_PLANE0 + i, (value(state) >> i) & 1);
            break;
        }
        default:
            // Fog is never switched on in this device's drawing (the display API
            // draws no fog without a fog mode); texture perspective is always on;
            // specular light is never drawn.
            break;
        }
    }

    // Stage 0's colour and alpha operations as a texture combiner.
    void applyCombiner() {
        // GL_COMBINE lets colour and alpha each take their own operation and two sources.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        setCombiner(m_stageStates[g::TSS_COLOR_OP], m_stageStates[g::TSS_COLOR_ARG1], m_stageStates[g::TSS_COLOR_ARG2],
                    GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_OPERAND0_RGB, GL_SOURCE1_RGB, GL_OPERAND1_RGB, GL_SRC_COLOR,
                    GL_ONE_MINUS_SRC_COLOR);
        setCombiner(m_stageStates[g::TSS_ALPHA_OP], m_stageStates[g::TSS_ALPHA_ARG1], m_stageStates[g::TSS_ALPHA_ARG2],
                    GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_OPERAND0_ALPHA, GL_SOURCE1_ALPHA, GL_OPERAND1_ALPHA,
                    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // Maps one device operation and its two arguments onto the GL combiner names passed in, so the
    // same code sets the colour half and the alpha half.
    static void setCombiner(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2, GLenum combine, GLenum source0,
                            GLenum operand0, GLenum source1, GLenum operand1, GLenum plain, GLenum complement) {
        auto source = [](std::uint32_t arg) -> GLenum {
            switch (arg & g::TA_SELECT_MASK) {
            case g::TA_TEXTURE: return GL_TEXTURE;
            case g::TA_TFACTOR: return GL_CONSTANT;
            default: return GL_PRIMARY_COLOR;   // the diffuse colour (stage 0 has nothing before it)
            }
        };
        // TA_COMPLEMENT selects one minus the source, in colour or in alpha as the caller's
        // operand names say.
        auto operand = [&](std::uint32_t arg) { return (arg & g::TA_COMPLEMENT) ? complement : plain; };
        GLenum mode = GL_MODULATE;
        std::uint32_t first = arg1;
        std::uint32_t second = arg2;
        switch (op) {
        // A disabled stage passes the diffuse colour through unchanged, whatever its arguments.
        case g::TOP_DISABLE:
            mode = GL_REPLACE;
            first = g::TA_DIFFUSE;
            break;
        case g::TOP_SELECT_ARG1: mode = GL_REPLACE; break;
        case g::TOP_SELECT_ARG2:
            mode = GL_REPLACE;
            first = arg2;
            break;
        case g::TOP_ADD: mode = GL_ADD; break;
        case g::TOP_SUBTRACT: mode = GL_SUBTRACT; break;
        // TOP_MODULATE and any operation not listed multiply the two arguments.
        default: mode = GL_MODULATE; break;
        }
        glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(mode));
        glTexEnvi(GL_TEXTURE_ENV, source0, static_cast<GLint>(source(first)));
        glTexEnvi(GL_TEXTURE_ENV, operand0, static_cast<GLint>(operand(first)));
        glTexEnvi(GL_TEXTURE_ENV, source1, static_cast<GLint>(source(second)));
        glTexEnvi(GL_TEXTURE_ENV, operand1, static_cast<GLint>(operand(second)));
    }

    // Wrapping and filtering belong to the stage; they are given to whichever
    // texture is bound.
    void applySampling() {
        // Stage sampling is given only to a set texture, never to the white one.
        if (!m_texture) return;
        GLTexture& texture = *m_texture;
        const GLint wrapS = m_stageStates[g::TSS_ADDRESS_U] == g::TADDRESS_WRAP ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const GLint wrapT = m_stageStates[g::TSS_ADDRESS_V] == g::TADDRESS_WRAP ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const bool linear = m_stageStates[g::TSS_MIN_FILTER] != g::TFILTER_POINT;
        // A mip filter is used only for textures with more than one level.
        const std::uint32_t mip = texture.levels > 1 ? m_stageStates[g::TSS_MIP_FILTER] : g::TFP_NONE;
        GLint minFilter = linear ? GL_LINEAR : GL_NEAREST;
        // For example, linear minification with point mip filtering gives
        // GL_LINEAR_MIPMAP_NEAREST.
        if (mip == g::TFP_POINT) minFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        if (mip == g::TFP_LINEAR) minFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        const GLint magFilter = m_stageStates[g::TSS_MAG_FILTER] != g::TFILTER_POINT ? GL_LINEAR : GL_NEAREST;
        // Each value is sent only when it differs from what this texture object last got, which
        // saves GL calls when textures are rebound.
        if (texture.wrapS != wrapS) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture.wrapS = wrapS);
        if (texture.wrapT != wrapT) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture.wrapT = wrapT);
        if (texture.minFilter != minFilter)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.minFilter = minFilter);
        if (texture.magFilter != magFilter)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.magFilter = magFilter);
    }

    // The projection behind the depth remap z' = 2z - w.
    void applyProjection() {
        // The matrix is column-major: the third column scales z by 2 and the fourth subtracts w,
        // so z' = 2z − w while x, y and w pass through. z = 0 maps to −w and z = w maps to w, the
        // ends of GL's clip range.
        static const GLfloat remap[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(remap);
        // The device projection is applied to vertices first, then the remap.
        glMultMatrixf(m_projection);
        glMatrixMode(GL_MODELVIEW);
    }

    void applyModelView() {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(m_view);
        // Loaded as view times world, so vertices go through world first, then view.
        glMultMatrixf(m_world);
    }

    // The texture coordinates (u, v) enter the transform as (u, v, 1, 0): the
    // third row of the device matrix acts as the translation and the fourth has
    // no effect. OpenGL feeds (s, t, 0, 1), so those two rows change places.
    void applyTextureMatrix() {
        GLfloat matrix[16];
        identity(matrix);
        // Only a two-coordinate transform is taken; any other flags leave the identity.
        if (m_stageStates[g::TSS_TEXTURE_TRANSFORM_FLAGS] == g::TTFF_COUNT2) {
            for (int column = 0; column < 2; ++column) {
                matrix[0 + column] = m_textureMatrix[0 + column];
                matrix[4 + column] = m_textureMatrix[4 + column];
                // For example, a translation stored at m_textureMatrix[8] and [9] moves to
                // matrix[12] and [13], which GL multiplies by the fixed 1 in the fourth
                // coordinate.
                matrix[12 + column] = m_textureMatrix[8 + column];
            }
        }
        glMatrixMode(GL_TEXTURE);
        glLoadMatrixf(matrix);
        glMatrixMode(GL_MODELVIEW);
    }

    // Specular is always zero and shininess 0, so specular light never shows.
    void applyMaterial() {
        const DeviceMaterial& m = m_material;
        const GLfloat ambient[4] = {m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a};
        const GLfloat diffuse[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
        const GLfloat emission[4] = {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a};
        const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
    }

    // Lights and clip planes are world-space: they are given under the view
    // matrix alone.
    void specifyLight(std::uint32_t index) {
        const DeviceLight& light = m_lights[index];
        const GLenum name = GL_LIGHT0 + index;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // Only the view matrix is current while positions and directions are given, and GL stores
        // them transformed by it.
        glLoadMatrixf(m_view);
        const GLfloat ambient[4] = {light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a};
        const GLfloat diffuse[4] = {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a};
        const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glLightfv(name, GL_AMBIENT, ambient);
        glLightfv(name, GL_DIFFUSE, diffuse);
        glLightfv(name, GL_SPECULAR, none);
        if (light.type == g::LIGHT_DIRECTIONAL) {
            // OpenGL wants the direction towards the light.
            const GLfloat position[4] = {-light.direction[0], -light.direction[1], -light.direction[2], 0.0f};
            glLightfv(name, GL_POSITION, position);
            // A cutoff of 180 degrees means the light is not a spot.
            glLightf(name, GL_SPOT_CUTOFF, 180.0f);
        } else {
            const GLfloat position[4] = {light.position[0], light.position[1], light.position[2], 1.0f};
            glLightfv(name, GL_POSITION, position);
            glLightfv(name, GL_SPOT_DIRECTION, light.direction);
            // Spot lights get a fixed 45-degree cutoff; point lights get 180.
            glLightf(name, GL_SPOT_CUTOFF, light.type == g::LIGHT_SPOT ? 45.0f : 180.0f);
        }
        glPopMatrix();
    }

    void specifyClipPlane(std::uint32_t index) {
        const std::array<float, 4>& plane = m_clipPlanes[index];
        const GLdouble equation[4] = {plane[0], plane[1], plane[2], plane[3]};
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixf(m_view);
        // GL takes the plane in double precision and stores it transformed by the modelview
        // current at this moment, here the view alone.
        glClipPlane(GL_CLIP_PLANE0 + index, equation);
        glPopMatrix();
    }

    void respecifyWorldSpaceState() {
        // Both maps hold every index ever set, so each is given again.
        for (const auto& entry : m_lights) specifyLight(entry.first);
        for (const auto& entry : m_clipPlanes) specifyClipPlane(entry.first);
    }

    // Vertex arrays for one draw of a flexible vertex format.
    void setUpArrays(std::uint32_t format, const void* vertices) {
        // The stride is the whole vertex, and attributes follow at fixed offsets: position 12
        // bytes, normal 12, diffuse 4, then two texture floats. With a normal and a diffuse
        // colour, texture coordinates start at byte 28.
        const GLsizei stride = static_cast<GLsizei>(vertexSize(format));
        const std::uint8_t* at = static_cast<const std::uint8_t*>(vertices);
        const bool lit = m_renderStates[g::RS_LIGHTING] != 0;
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, stride, at);
        at += 12;
        if (format & g::FVF_NORMAL) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, stride, at);
            at += 12;
        } else {
            // Without normals a lit vertex gets no diffuse light.
            glDisableClientState(GL_NORMAL_ARRAY);
            // A zero normal gives these vertices no diffuse light when lit.
            glNormal3f(0.0f, 0.0f, 0.0f);
        }
        if (format & g::FVF_DIFFUSE) {
            glEnableClientState(GL_COLOR_ARRAY);
            // The diffuse word is ARGB, which is the bytes B, G, R, A in memory.
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, at);
            at += 4;
            // When lit, the vertex colour feeds the material's diffuse through GL_COLOR_MATERIAL,
            // which setUpContext tied to the diffuse.
            enable(GL_COLOR_MATERIAL, lit);
        } else {
            glDisableClientState(GL_COLOR_ARRAY);
            glDisable(GL_COLOR_MATERIAL);
            // Without vertex colours, the current colour is opaque white.
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        if (format & g::FVF_TEX1) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, at);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            // Without texture coordinates, every vertex samples at (0, 0).
            glTexCoord2f(0.0f, 0.0f);
        }
    }

    // ---- blending only where it can change a pixel ------------------------------------------------
    // The software rasterisers spend much of a draw on blending. A draw whose
    // every fragment has alpha 1 blended "source alpha, one minus source
    // alpha" (or "one, zero") writes its own colour: it is drawn with blending
    // off. A blended draw that neither writes depth nor uses the stencil drops
    // its fragments of alpha 0, which would leave the pixel as it was: the
    // rasteriser then skips their blending. Both give the same pixels.
    void chooseBlending(std::uint32_t format, const void* vertices, std::uint32_t count) {
        const bool asked = m_renderStates[g::RS_ALPHA_BLEND_ENABLE] != 0;
        const std::uint32_t source = m_renderStates[g::RS_SRC_BLEND];
        const std::uint32_t destination = m_renderStates[g::RS_DEST_BLEND];
        const bool sourceOver = source == g::BLEND_SRC_ALPHA && destination == g::BLEND_INV_SRC_ALPHA;
        // These are the formulas that give the source colour when its alpha is 1: ONE or SRC_ALPHA
        // for the source, with ZERO or INV_SRC_ALPHA for the destination.
        const bool writesItself = (source == g::BLEND_ONE || source == g::BLEND_SRC_ALPHA) &&
                                  (destination == g::BLEND_ZERO || destination == g::BLEND_INV_SRC_ALPHA);
        // For example, SRC_ALPHA with INV_SRC_ALPHA, an opaque texture and every vertex alpha at
        // 0xFF is drawn without blending; ONE with ZERO never blends.
        const bool blend =
            asked && !(source == g::BLEND_ONE && destination == g::BLEND_ZERO) &&
            !(writesItself && alphaIsWhole(format, vertices, count));
        // The drop is not used when the caller's own alpha test is on, since its function must
        // stand. It is also not used when depth is written or the stencil is used, since a dropped
        // fragment would then leave those unchanged.
        const bool dropTransparent = blend && sourceOver && m_renderStates[g::RS_ALPHA_TEST_ENABLE] == 0 &&
                                     (m_renderStates[g::RS_ZENABLE] == 0 || m_renderStates[g::RS_ZWRITE_ENABLE] == 0) &&
                                     m_renderStates[g::RS_STENCIL_ENABLE] == 0;
        // GL is touched only when what it has differs from what is wanted.
        if (blend != m_glBlend) {
            m_glBlend = blend;
            enable(GL_BLEND, blend);
        }
        if (dropTransparent != m_glAlphaDropsTransparent) {
            m_glAlphaDropsTransparent = dropTransparent;
            // When the drop is no longer wanted, the render state's own alpha function is given
            // back.
            if (dropTransparent)
                glAlphaFunc(GL_GREATER, 0.0f);
            else
                applyRenderState(g::RS_ALPHA_FUNC);
        }
        // The test is on for the drop or for the caller's alpha test.
        const bool alphaTest = dropTransparent || m_renderStates[g::RS_ALPHA_TEST_ENABLE] != 0;
        if (alphaTest != m_glAlphaTest) {
            m_glAlphaTest = alphaTest;
            enable(GL_ALPHA_TEST, alphaTest);
        }
    }

    // Whether every fragment of the draw leaves the texture stage with alpha 1.
    bool alphaIsWhole(std::uint32_t format, const void* vertices, std::uint32_t count) {
        auto argumentWhole = [&](std::uint32_t argument) {
            if (argument & g::TA_COMPLEMENT) return false;
            switch (argument & g::TA_SELECT_MASK) {
            // With no texture set, the white texture is sampled, which has alpha 1.
            case g::TA_TEXTURE: return !m_texture || m_texture->opaque();
            // The texture factor's alpha is its top byte.
            case g::TA_TFACTOR: return (m_renderStates[g::RS_TEXTURE_FACTOR] >> 24) == 0xFF;
            // The diffuse colour, the current colour and any other argument read the diffuse
            // alpha.
            default: return diffuseAlphaIsWhole(format, vertices, count);
            }
        };
        const std::uint32_t first = m_stageStates[g::TSS_ALPHA_ARG1];
        const std::uint32_t second = m_stageStates[g::TSS_ALPHA_ARG2];
        switch (m_stageStates[g::TSS_ALPHA_OP]) {
        // A disabled stage passes the diffuse alpha through.
        case g::TOP_DISABLE: return diffuseAlphaIsWhole(format, vertices, count);
        case g::TOP_SELECT_ARG1: return argumentWhole(first);
        case g::TOP_SELECT_ARG2: return argumentWhole(second);
        case g::TOP_ADD: return argumentWhole(first) || argumentWhole(second);   // the sum is clamped to 1
        // A difference can fall below 1 anywhere.
        case g::TOP_SUBTRACT: return false;
        default: return argumentWhole(first) && argumentWhole(second);          // modulated
        }
    }

    // Whether the diffuse alpha is 1 at every vertex: the vertex colours'
    // alpha, or white without them; lit, the material's diffuse alpha where
    // the vertices have no colour.
    bool diffuseAlphaIsWhole(std::uint32_t format, const void* vertices, std::uint32_t count) {
        if (!(format & g::FVF_DIFFUSE)) {
            if (m_renderStates[g::RS_LIGHTING] == 0) return true;
            // The comparison is exact: a diffuse alpha of 0.999 does not count as whole.
            return m_material.diffuse.a == 1.0f;
        }
        const std::size_t stride = vertexSize(format);
        // Alpha is the fourth byte of the diffuse word: byte 15 without a normal, byte 27 with
        // one.
        const std::uint8_t* alpha = static_cast<const std::uint8_t*>(vertices) + 12 + ((format & g::FVF_NORMAL) ? 12 : 0) + 3;
        for (std::uint32_t i = 0; i < count; ++i, alpha += stride)
            if (*alpha != 0xFF) return false;
        return true;
    }

    // Makes the whole target's colour clear that waits (see clear).
    void settleColorClear() {
        if (!m_colorClearWaits) return;
        m_colorClearWaits = false;
        const DeviceColor c = unpackColor(m_wholeClearColor);
        glClearColor(c.r, c.g, c.b, c.a);
        glEnable(GL_SCISSOR_TEST);
        // The clear was of the whole target, so the scissor covers the framebuffer whatever
        // clipping is on; applyScissor restores clipping afterwards.
        glScissor(0, 0, static_cast<GLsizei>(framebufferWidth()), static_cast<GLsizei>(framebufferHeight()));
        glClear(GL_COLOR_BUFFER_BIT);
        applyScissor();
    }

    // Makes the depth clear that waits, into the drawing target it was asked of.
    void clearPendingDepth() {
        // The flag is cleared first, so a second call makes no second clear.
        if (!m_pendingDepth.waiting) return;
        m_pendingDepth.waiting = false;
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_pendingDepth.left, m_pendingDepth.bottom, m_pendingDepth.width, m_pendingDepth.height);
        glClearDepth(m_pendingDepth.z);
        // Depth writes are opened for the clear and set back from the render state afterwards.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        applyScissor();
        glDepthMask(m_renderStates[g::RS_ZWRITE_ENABLE] ? GL_TRUE : GL_FALSE);
    }

    GraphicsResult finishDraw(FirstDrawFate first) {
        // The client arrays point into the caller's memory; disabling them keeps later GL calls
        // from reading it.
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        // Colour material replaced the GL material's diffuse with vertex colours, so the stored
        // material is given again.
        if (glIsEnabled(GL_COLOR_MATERIAL)) {
            glDisable(GL_COLOR_MATERIAL);
            applyMaterial();
        }
        const GraphicsResult result = glGetError() == GL_NO_ERROR ? g::OK : g::FAILED;
        if (first == FirstDrawFate::DRAW_AND_KEEP) {
            // Keeping needs a draw without GL errors and kept pixels that could be stored.
            // Otherwise nothing is kept, and the next matching frame can only draw.
            if (result == g::OK && m_keptPixels.keep(drawingFramebuffer(), framebufferWidth(), framebufferHeight()))
                m_keptFirstDraw = m_lastFirstDraw;
            else
                m_keptFirstDraw.clear();
        }
        return result;
    }

    // ---- a frame's first draw, kept ------------------------------------------------------------
    // Frames mostly begin alike: the whole target cleared, then one draw over
    // it (a backdrop) with the same state, vertices and texels as the frame
    // before. A software rasteriser takes milliseconds to fill the window
    // with it; copying the pixels it made last time is a copy of memory,
    // some tenths of a millisecond (see GLKeptPixels). So the first draw
    // after a clear of the whole target's colour is described (the clear's
    // colour, the target, the vertices and indices, every state it is drawn
    // with and which texels its texture holds). Once two frames in a row
    // began with the same description, the pixels that clear and draw left
    // are kept; a later frame beginning with it again gets them copied back
    // instead of the draw. The kept pixels are exactly those the draw made.
    // Copies are made only once the frames before are drawn. Draws that test
    // depth or use the stencil, or whose vertices and indices are larger than
    // MAX_KEPT_DRAW_BYTES, are drawn.
    static constexpr std::size_t MAX_KEPT_DRAW_BYTES = 64 * 1024;

    FirstDrawFate firstDraw(std::uint32_t indexBits, g::PrimitiveType type, std::uint32_t format, const void* vertices,
                        std::uint32_t count, const void* indices, std::size_t indexBytes) {
        // Only the first draw after a whole-target colour clear is considered, and it clears the
        // flag, so later draws in the frame are ordinary.
        if (!m_wholeClear) return FirstDrawFate::DRAW;
        m_wholeClear = false;
        const std::size_t vertexBytes = static_cast<std::size_t>(count) * vertexSize(format);
        // With depth, stencil, rasterising off or too many bytes, the draw is made. The previous
        // description is dropped so the next frame cannot count as `again`.
        if (!m_rasterizing || m_renderStates[g::RS_ZENABLE] != 0 || m_renderStates[g::RS_STENCIL_ENABLE] != 0 ||
            vertexBytes + indexBytes > MAX_KEPT_DRAW_BYTES) {
            m_lastFirstDraw.clear();
            return FirstDrawFate::DRAW;
        }
        describeFirstDraw(indexBits, type, format, vertices, vertexBytes, indices, indexBytes);
        // `kept` means this frame begins like the one whose pixels are kept; `again` means it
        // begins like the frame just before.
        const bool kept = !m_keptFirstDraw.empty() && m_firstDraw == m_keptFirstDraw;
        const bool again = m_firstDraw == m_lastFirstDraw;
        // This frame's description becomes the previous one for the next frame; swapping reuses
        // both buffers' memory.
        m_lastFirstDraw.swap(m_firstDraw);
        // While the frames before are still being drawn (frames that come
        // quickly, as while loading), a copy would wait for them; the draw is
        // queued behind them instead.
        if ((kept || again) && !m_keptPixels.framesDrawn()) return FirstDrawFate::DRAW;
        // A copy that succeeds stands for both the waiting colour clear and the draw.
        if (kept && m_keptPixels.restore(drawingFramebuffer(), framebufferWidth(), framebufferHeight())) {
            ++copiedFirstDraws();
            m_colorClearWaits = false;
            return FirstDrawFate::COPIED;
        }
        // Seen twice in a row but not yet kept: drawn, and finishDraw keeps its pixels. For
        // example, if frames 1 and 2 begin alike, frame 2 keeps and frame 3 copies.
        return again ? FirstDrawFate::DRAW_AND_KEEP : FirstDrawFate::DRAW;
    }

    void describeFirstDraw(std::uint32_t indexBits, g::PrimitiveType type, std::uint32_t format, const void* vertices,
                           std::size_t vertexBytes, const void* indices, std::size_t indexBytes) {
        // Everything that can change the draw's pixels goes in: call shape, clear colour, target
        // size and kind, texture content, raw vertices and indices, viewport, scissor, all states,
        // matrices, material, lights on, and every light and clip plane set.
        std::vector<std::uint8_t>& d = m_firstDraw;
        d.clear();
        // Nine 32-bit words: index width, primitive type, vertex format, vertex and index byte
        // counts, clear colour, framebuffer width and height, and whether a picture is the target.
        const std::array<std::uint32_t, 9> call = {
            indexBits, static_cast<std::uint32_t>(type), format,
            static_cast<std::uint32_t>(vertexBytes), static_cast<std::uint32_t>(indexBytes), m_wholeClearColor,
            framebufferWidth(), framebufferHeight(), m_picture.exists() ? 1u : 0u};
        appendBytes(d, call);
        // The texture's content number, or 0 without one, which no texture receives.
        appendBytes(d, m_texture ? m_texture->content : std::uint64_t{0});
        appendBytes(d, vertices, vertexBytes);
        if (indexBytes) appendBytes(d, indices, indexBytes);
        appendBytes(d, m_viewport);
        appendBytes(d, m_scissorOn ? 1u : 0u);
        // The scissor rectangle is described even when clipping is off.
        appendBytes(d, m_scissor);
        // The texture factor, which some frames change for later draws, counts
        // only where the stage takes it.
        m_renderStates.describe(d, stageTakesTextureFactor() ? StateTable::NONE : g::RS_TEXTURE_FACTOR);
        m_stageStates.describe(d);
        appendBytes(d, m_world, sizeof m_world);
        appendBytes(d, m_view, sizeof m_view);
        appendBytes(d, m_projection, sizeof m_projection);
        appendBytes(d, m_textureMatrix, sizeof m_textureMatrix);
        appendBytes(d, m_material);
        // Which lights are on, as bits for indices below 64.
        appendBytes(d, m_lightsOn);
        // Lights are described in index order from the map, whether on or not.
        for (const auto& [index, light] : m_lights) {
            appendBytes(d, index);
            appendBytes(d, light);
        }
        for (const auto& [index, plane] : m_clipPlanes) {
            appendBytes(d, index);
            appendBytes(d, plane);
        }
    }

    bool stageTakesTextureFactor() const {
        // True when any colour or alpha argument selects the texture factor, whatever the
        // operation.
        for (const g::TextureStageStateType arg :
             {g::TSS_COLOR_ARG1, g::TSS_COLOR_ARG2, g::TSS_ALPHA_ARG1, g::TSS_ALPHA_ARG2})
            if ((m_stageStates.value(arg) & g::TA_SELECT_MASK) == g::TA_TFACTOR) return true;
        return false;
    }

    // What follows is no frame's first draw: the colour clear that waits is made.
    void endFrameBeginning() {
        // Makes the waiting colour clear, then marks that no first draw follows.
        settleColorClear();
        m_wholeClear = false;
    }

    // Forgets the frame's beginning and whatever first draw was described.
    void forgetFirstDraws() {
        // Ends the frame's beginning, then drops the previous and the kept descriptions.
        endFrameBeginning();
        m_lastFirstDraw.clear();
        m_keptFirstDraw.clear();
    }

    // The framebuffer drawing goes to: the picture's, or the drawable's (0).
    GLuint drawingFramebuffer() const { return m_picture.exists() ? m_picture.framebuffer() : 0; }

    Window* m_window;
    bool m_display = false;
    bool m_exclusive = false;
    bool m_primary = false;
    bool m_flipChain = false;
    bool m_backBuffer = false;
    bool m_zBuffer = false;
    bool m_direct3D = false;
    bool m_device = false;
    bool m_waitForBlank = false;
    int m_swapInterval = -1;   // unknown until set
    int m_canDiscard = -1;     // unknown until asked
    // The back buffer's size, which is also the picture's size when a picture is used.
    std::uint32_t m_backBufferWidth = 0;
    std::uint32_t m_backBufferHeight = 0;
    // The size of the full-screen mode asked for (0 before one is).
    std::uint32_t m_modeWidth = 0;
    std::uint32_t m_modeHeight = 0;
    // What drawing goes to while the window shows the back buffer scaled.
    GLPicture m_picture;
    // The viewport as set, top-down; clears and setViewportFromRecord convert it.
    DeviceViewport m_viewport;
    // The clip rectangle, while m_scissorOn.
    DeviceRect m_scissor;
    bool m_scissorOn = false;
    StateTable m_renderStates;
    StateTable m_stageStates;
    // What the context's blending and alpha test are (chooseBlending may
    // leave them other than the render states ask, for a draw it cannot
    // change); whether its alpha function is the one that drops alpha 0.
    bool m_glBlend = false;
    bool m_glAlphaTest = false;
    bool m_glAlphaDropsTransparent = false;
    // Bound when no texture is set; made once per device in setUpContext.
    GLuint m_whiteTexture = 0;
    // A depth clear is made when a draw first tests depth after it, or when
    // the drawing target changes: most frames never test depth, and filling
    // the whole depth buffer every frame costs a software rasteriser about
    // half a millisecond. Only depth-tested draws read or write depth, so
    // they see the same values either way.
    struct PendingDepthClear {
        bool waiting = false;
        // The area, in GL's bottom-up window coordinates.
        GLint left = 0;
        GLint bottom = 0;
        GLsizei width = 0;
        GLsizei height = 0;
        // The depth value to clear to, as given to the clear that waits.
        float z = 1.0f;
        // Whether clearing this area leaves nothing of `other` to clear first.
        bool covers(const PendingDepthClear& other) const {
            // An absent or empty `other` is covered. For example, (0,0,800,600) covers
            // (100,100,50,50), but (100,100,200,200) does not cover (0,0,800,600).
            return !other.waiting || other.width == 0 || other.height == 0 ||
                   (left <= other.left && bottom <= other.bottom && left + width >= other.left + other.width &&
                    bottom + height >= other.bottom + other.height);
        }
    };
    PendingDepthClear m_pendingDepth;
    // False while the test seam has rasterising off: clears are then dropped.
    bool m_rasterizing = true;
    // Keeps the bound texture alive while it is set, and supplies its opacity and content number.
    std::shared_ptr<GLTexture> m_texture;
    float m_world[16];
    float m_view[16];
    float m_projection[16];
    float m_textureMatrix[16];
    DeviceMaterial m_material;
    // Every light set, by index, kept so lights can be given again on view changes and described
    // for the first draw.
    std::map<std::uint32_t, DeviceLight> m_lights;
    // Every clip plane set, by index, for the same two uses.
    std::map<std::uint32_t, std::array<float, 4>> m_clipPlanes;
    // Which of the lights below 64 are on.
    std::uint64_t m_lightsOn = 0;
    // The frame's first draw (see firstDraw): whether the whole target's colour
    // was cleared with nothing drawn since, and with which colour; the
    // descriptions of this frame's first draw, the previous frame's and the
    // one whose pixels are kept.
    bool m_wholeClear = false;
    std::uint32_t m_wholeClearColor = 0;
    bool m_colorClearWaits = false;
    // Working buffer for the current frame's description; swapped into m_lastFirstDraw.
    std::vector<std::uint8_t> m_firstDraw;
    std::vector<std::uint8_t> m_lastFirstDraw;
    // Empty when no pixels are kept.
    std::vector<std::uint8_t> m_keptFirstDraw;
    GLKeptPixels m_keptPixels;
};

}  // namespace

std::uint32_t displayModeBitDepth(std::uint32_t sdlPixelFormat) {
    // Bits from bytes per pixel: a format stored in 4 bytes gives 32, even when only 24 of its
    // bits hold colour.
    return static_cast<std::uint32_t>(SDL_BYTESPERPIXEL(sdlPixelFormat)) * 8;
}

// Each call makes an independent device for the given window.
std::unique_ptr<GraphicsDevice> createGLDevice(Window* window) { return std::make_unique<GLDevice>(window); }

// Totals first draws copied by every device.
std::uint64_t glDeviceCopiedFirstDraws() { return copiedFirstDraws(); }

}  // namespace platform
