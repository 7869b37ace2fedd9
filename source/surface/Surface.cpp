/*
 * Keeps a pixel buffer in one of the formats described by a table of per-channel bit masks, and
 * converts, copies, scales, blends and inspects such pictures. It also sends loading and saving to
 * the JPEG or PNG loader by file suffix. Each 16-bit format goes through decode16 and encode16
 * into four 8-bit channels, while the 3- and 4-byte formats are stored as plain bytes. Most
 * operations read and write through pixelRGBA and setPixel, so they work between any two formats;
 * convertFrom and downsampleInto touch raw bytes directly. The surface owns m_pixels, which
 * allocate fills with new[] and release frees; set and takeFrom hand that ownership over.
 */
#include "surface/Surface.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "error/ErrorReport.h"
#include "math/Point.h"
#include "math/Rectangle.h"
#include "math/Size.h"
#include "string/XString.h"
#include "surface/JPEGLoader.h"
#include "surface/PNGLoader.h"

namespace surface {

namespace {

constexpr std::uint32_t FORMAT_COUNT = 6;

// One row per format index, with four masks in red, green, blue, alpha order as encode16 and
// decode16 use them; a zero mask means the format lacks that channel.
constexpr std::uint32_t MASKS[FORMAT_COUNT][4] = {
    {0x7C00, 0x03E0, 0x001F, 0},
    {0xF800, 0x07E0, 0x001F, 0},
    {0xF800, 0x07C0, 0x003E, 0x0001},
    {0xF000, 0x0F00, 0x00F0, 0x000F},
    {0xFF0000, 0x00FF00, 0x0000FF, 0},
    {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
};

// Per-channel data for one format, all derived from the masks, so the pixel code never needs to
// scan a mask itself.
struct ChannelTable {
    std::uint32_t masks[4] = {0, 0, 0, 0};
    std::uint32_t shifts[4] = {0, 0, 0, 0};
    std::uint32_t bits[4] = {0, 0, 0, 0};
    std::uint32_t fullValues[4] = {0, 0, 0, 0};
};

// The channel tables of every format, with an all-zero entry for format 6 and
// anything beyond; built on first use.
const ChannelTable& channels(std::uint32_t format) {
    // A function-local static is built once, on first call.
    static const std::vector<ChannelTable> tables = [] {
        std::vector<ChannelTable> built(FORMAT_COUNT + 1);
        for (std::uint32_t f = 0; f < FORMAT_COUNT; ++f) {
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t mask = MASKS[f][c];
                const std::uint32_t shift = maskShift(mask);
                const std::uint32_t bits = maskBits(mask);
                built[f].masks[c] = mask;
                built[f].shifts[c] = shift;
                built[f].bits[c] = bits;
                // For example, a 4-bit mask 0x00F0 gives shift 4, bits 4 and full value 0xF0; a
                // 1-bit mask gives 128, which is the highest value decode16 can produce for that
                // channel.
                built[f].fullValues[c] = bits > 8 || bits == 0 ? 0 : ((mask >> shift) << (8 - bits)) & 0xFF;
            }
        }
        return built;
    }();
    // Any format index of 6 or more maps to the all-zero entry, so unknown formats report no
    // channels.
    return tables[std::min(format, FORMAT_COUNT)];
}

// One 16-bit pixel value from four 8-bit channels.
std::uint32_t encode16(const ChannelTable& table, const std::uint8_t rgba[4]) {
    std::uint32_t value = 0;
    for (int c = 0; c < 4; ++c) {
        if (!table.masks[c]) continue;
        // Keeps the top bits of each 8-bit channel: 200 into a 5-bit channel is 200 >> 3 = 25,
        // then moved to the channel's shift.
        value |= ((static_cast<std::uint32_t>(rgba[c]) >> (8 - table.bits[c])) << table.shifts[c]) & table.masks[c];
    }
    return value;
}

void decode16(const ChannelTable& table, std::uint32_t value, std::uint8_t rgba[4]) {
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t mask = table.masks[c];
        // The kept bits go back to the top of the byte with zero low bits, so 255 through a 5-bit
        // channel returns as 248; an absent channel reads 255, which makes formats without alpha
        // read as opaque.
        rgba[c] = mask ? static_cast<std::uint8_t>(((value & mask) >> table.shifts[c]) << (8 - table.bits[c])) : 255;
    }
}

// Reads any format into (red, green, blue, alpha); format 6 leaves rgba as it is.
void decodeAt(std::uint32_t format, const std::uint8_t* at, std::uint8_t rgba[4]) {
    switch (bytesPerPixel(format)) {
        // The low byte comes first, matching the byte order encodeAt writes.
        case 2: decode16(channels(format), at[0] | (static_cast<std::uint32_t>(at[1]) << 8), rgba); break;
        case 3:
            rgba[0] = at[0];
            rgba[1] = at[1];
            rgba[2] = at[2];
            rgba[3] = 255;
            break;
        case 4: std::memcpy(rgba, at, 4); break;
        // Unknown formats leave rgba untouched, which is why every caller presets its channels.
        default: break;
    }
}

void encodeAt(std::uint32_t format, std::uint8_t* at, const std::uint8_t rgba[4]) {
    switch (bytesPerPixel(format)) {
        case 2: {
            const std::uint32_t value = encode16(channels(format), rgba);
            at[0] = static_cast<std::uint8_t>(value);
            at[1] = static_cast<std::uint8_t>(value >> 8);
            break;
        }
        case 3: std::memcpy(at, rgba, 3); break;
        case 4: std::memcpy(at, rgba, 4); break;
        default: break;
    }
}

bool inside(std::int64_t x, std::int64_t y, const Surface& surface) {
    // The coordinates are 64-bit, so negative positions and sums past the 32-bit range compare
    // correctly.
    return x >= 0 && y >= 0 && x < surface.width() && y < surface.height();
}

// The lower-cased suffix of a path: what follows the last "." of its last component.
String suffixOf(const String& path) {
    String directory, name, extension;
    string::splitPath(path, directory, name, extension);
    return extension.lowerCase();
}

// Compared against the lower-cased suffix, so "JPG" and "Jpeg" also match.
bool isJPEGSuffix(const String& suffix) { return suffix == String(u"jpg") || suffix == String(u"jpeg"); }

void reportUnknownSuffix(const String& path, const String& suffix) {
    error::reportError(String(u"File: '") + path + u"' has unknown suffix: '" + suffix + u"'");
}

}  // namespace

// Counts the trailing zero bits; the zero check matters because the loop would never end on 0.
std::uint32_t maskShift(std::uint32_t mask) {
    if (mask == 0) return 0;
    std::uint32_t shift = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::uint32_t maskBits(std::uint32_t mask) {
    std::uint32_t bits = 0;
    // Counts the set bits, which equals the channel width for a mask whose bits are contiguous.
    for (; mask; mask >>= 1) bits += mask & 1u;
    return bits;
}

// ---- formats --------------------------------------------------------------------------

std::uint32_t bytesPerPixel(std::uint32_t format) {
    // Every format value up to RGBA4444 counts as 2 bytes per pixel.
    if (format <= RGBA4444) return 2;
    if (format == RGB888) return 3;
    if (format == RGBA8888) return 4;
    return 0;
}

// Any format other than these three reports alpha, including values the table does not know.
bool hasAlpha(std::uint32_t format) { return format != RGB555 && format != RGB565 && format != RGB888; }

// Alpha wins regardless of the count; a count of 2 gives the 16-bit RGB565 and any count other
// than 2 or 3 gives FORMAT_NONE.
std::uint32_t formatFor(bool alpha, int channelCount) {
    if (alpha) return RGBA8888;
    if (channelCount == 2) return RGB565;
    if (channelCount == 3) return RGB888;
    return FORMAT_NONE;
}

// These four helpers copy one column of the channel table; an unknown format yields zeros.
void channelMasks(std::uint32_t format, std::uint32_t masks[4]) { std::memcpy(masks, channels(format).masks, sizeof(std::uint32_t) * 4); }

void channelShifts(std::uint32_t format, std::uint32_t shifts[4]) {
    std::memcpy(shifts, channels(format).shifts, sizeof(std::uint32_t) * 4);
}

void channelBits(std::uint32_t format, std::uint32_t bits[4]) { std::memcpy(bits, channels(format).bits, sizeof(std::uint32_t) * 4); }

void channelFullValues(std::uint32_t format, std::uint32_t fullValues[4]) {
    std::memcpy(fullValues, channels(format).fullValues, sizeof(std::uint32_t) * 4);
}

// ---- life and memory ------------------------------------------------------------------

Surface::~Surface() { release(); }

void Surface::release() {
    // delete[] on null does nothing, so release also works on an empty surface; resetting the
    // pointer keeps the destructor from freeing the buffer twice.
    delete[] m_pixels;
    m_pixels = nullptr;
}

// Moves the buffer without copying it and leaves the other surface empty, so only one surface ever
// frees it.
void Surface::takeFrom(Surface& other) {
    release();
    m_width = other.m_width;
    m_height = other.m_height;
    m_format = other.m_format;
    m_pixels = other.m_pixels;
    other.m_width = other.m_height = 0;
    other.m_format = FORMAT_NONE;
    other.m_pixels = nullptr;
}

void Surface::allocate(std::uint32_t width, std::uint32_t height, std::uint32_t format) {
    release();
    m_width = width;
    m_height = height;
    m_format = format;
    const std::size_t size = static_cast<std::size_t>(width) * height * bytesPerPixel(format);
    // The buffer is zero-filled; a zero side or a format of 0 bytes per pixel records the size but
    // leaves the pixels null.
    m_pixels = size ? new std::uint8_t[size]() : nullptr;
}

void Surface::set(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint8_t* pixels) {
    // The surface takes ownership of pixels and frees them later with delete[]; passing its
    // current buffer again keeps that buffer alive instead of freeing it.
    if (pixels != m_pixels) release();
    m_width = width;
    m_height = height;
    m_format = format;
    m_pixels = pixels;
}

// ---- files ----------------------------------------------------------------------------

bool Surface::loadFromFile(const String& path) {
    // The surface is emptied first, so after any failure it holds no picture.
    release();
    m_width = m_height = 0;
    m_format = FORMAT_NONE;
    const String suffix = suffixOf(path);
    if (isJPEGSuffix(suffix)) return JPEGLoader::loadJPEG(path, *this);
    if (suffix == String(u"png")) return PNGLoader::loadPNG(path, *this);
    // An unsupported suffix is written to standard error only, not sent to the error report.
    const std::string text = (String(u"Image file: '") + path + u"' has unsupported suffix: " + suffix).toUtf8();
    std::fputs(text.c_str(), stderr);
    return false;
}

bool Surface::loadJPEGPair(const String& colourPath, const String& alphaPath) {
    return JPEGLoader::loadJPEGPair(colourPath, alphaPath, *this);
}

bool Surface::saveToFile(const String& path, bool convert) const {
    const String suffix = suffixOf(path);
    if (isJPEGSuffix(suffix)) {
        // JPEG is always written at quality 100 in colour; any other format is written through a
        // converted copy, and only when convert is true.
        if (m_format == RGB888) return JPEGLoader::saveJPEG(path, *this, 100, false);
        // Without conversion this returns false and reports nothing.
        if (!convert) return false;
        Surface converted;
        converted.convertFrom(*this, RGB888, false);
        return JPEGLoader::saveJPEG(path, converted, 100, false);
    }
    if (suffix == String(u"png")) {
        if (m_format == RGB888 || m_format == RGBA8888) return PNGLoader::savePNG(path, *this, -1);
        if (!convert) return false;
        Surface converted;
        // The alpha is kept when the format has it, so a 16-bit alpha format is saved as
        // "rgba8888".
        converted.convertFrom(*this, hasAlpha(m_format) ? RGBA8888 : RGB888, false);
        return PNGLoader::savePNG(path, converted, -1);
    }
    // Unknown suffixes go to the error report, unlike in loadFromFile.
    reportUnknownSuffix(path, suffix);
    return false;
}

bool Surface::readImageInfo(const String& path, std::uint32_t& width, std::uint32_t& height, std::uint32_t& format) {
    const String suffix = suffixOf(path);
    if (isJPEGSuffix(suffix)) return JPEGLoader::readJPEGInfo(path, width, height, format);
    if (suffix == String(u"png")) return PNGLoader::readPNGInfo(path, width, height, format);
    reportUnknownSuffix(path, suffix);
    return false;
}

// ---- conversion -----------------------------------------------------------------------

// Same format: the bytes are copied (then red and blue exchanged pixel by pixel
// when asked). Between "rgb888" and "rgba8888": byte copies, alpha 255 added or
// dropped. Any other pair: each pixel decoded into red, green, blue and alpha and
// encoded into the new format.
void Surface::convertFrom(const Surface& source, std::uint32_t format, bool swapRedBlue) {
    // allocate below frees this surface's buffer before the copy starts, so the pixels are first
    // moved into a temporary source.
    if (&source == this) {
        // Converting a surface into itself works on a copy of its pixels.
        Surface original;
        original.takeFrom(*this);
        convertFrom(original, format, swapRedBlue);
        return;
    }
    allocate(source.m_width, source.m_height, format);
    // With either buffer empty, the surface stays allocated at the source size, with null or
    // zeroed pixels.
    if (!m_pixels || !source.m_pixels) return;
    const std::size_t count = static_cast<std::size_t>(m_width) * m_height;
    const std::uint32_t from = bytesPerPixel(source.m_format);
    const std::uint32_t to = bytesPerPixel(format);

    if (source.m_format == format) {
        std::memcpy(m_pixels, source.m_pixels, count * to);
        if (!swapRedBlue) return;
        // Swaps through decode and encode; for a 16-bit format this round trip returns the same
        // bits, so only red and blue change.
        for (std::uint32_t x = 0; x < m_width; ++x) {
            for (std::uint32_t y = 0; y < m_height; ++y) {
                std::uint8_t r = 0, g = 0, b = 0, a = 255;
                pixelRGBA(x, y, r, g, b, a);
                setPixel(x, y, b, g, r, a);
            }
        }
        return;
    }

    if ((source.m_format == RGB888 && format == RGBA8888) || (source.m_format == RGBA8888 && format == RGB888)) {
        const std::uint8_t* in = source.m_pixels;
        std::uint8_t* out = m_pixels;
        for (std::size_t i = 0; i < count; ++i, in += from, out += to) {
            out[0] = swapRedBlue ? in[2] : in[0];
            out[1] = in[1];
            out[2] = swapRedBlue ? in[0] : in[2];
            // Going from 3 to 4 bytes adds an opaque alpha, and going from 4 to 3 skips the source
            // alpha through the input stride.
            if (to == 4) out[3] = 255;
        }
        return;
    }

    const std::uint8_t* in = source.m_pixels;
    std::uint8_t* out = m_pixels;
    for (std::size_t i = 0; i < count; ++i, in += from, out += to) {
        // Defaults to an opaque alpha, so a source format decodeAt does not know writes black.
        std::uint8_t rgba[4] = {0, 0, 0, 255};
        decodeAt(source.m_format, in, rgba);
        if (swapRedBlue) std::swap(rgba[0], rgba[2]);
        encodeAt(format, out, rgba);
    }
}

// ---- pixels ---------------------------------------------------------------------------

void Surface::setPixel(std::uint32_t x, std::uint32_t y, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t alpha) {
    // Nothing happens without pixels or with an unknown format; the caller keeps x and y inside
    // the surface, since they are not checked here.
    if (bytesPerPixel(m_format) == 0 || !m_pixels) return;
    const std::uint8_t rgba[4] = {red, green, blue, alpha};
    encodeAt(m_format, pixelAddress(x, y), rgba);
}

void Surface::pixelRGBA(std::uint32_t x, std::uint32_t y, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue,
                        std::uint8_t& alpha) const {
    // In the same cases the outputs are left as they were, which is why callers preset them.
    if (bytesPerPixel(m_format) == 0 || !m_pixels) return;
    std::uint8_t rgba[4];
    decodeAt(m_format, pixelAddress(x, y), rgba);
    red = rgba[0];
    green = rgba[1];
    blue = rgba[2];
    alpha = rgba[3];
}

void Surface::copyRectangle(const math::Point& sourcePos, const math::Point& destPos, const Size2D& size,
                            Surface& destination) const {
    // Each pixel is clipped against both surfaces on its own, and the source and destination may
    // differ in format.
    for (std::uint32_t x = 0; x < size.w; ++x) {
        for (std::uint32_t y = 0; y < size.h; ++y) {
            const std::int64_t sx = std::int64_t(sourcePos.x) + x, sy = std::int64_t(sourcePos.y) + y;
            const std::int64_t dx = std::int64_t(destPos.x) + x, dy = std::int64_t(destPos.y) + y;
            if (!inside(sx, sy, *this) || !inside(dx, dy, destination)) continue;
            std::uint8_t r = 0, g = 0, b = 0, a = 255;
            pixelRGBA(std::uint32_t(sx), std::uint32_t(sy), r, g, b, a);
            destination.setPixel(std::uint32_t(dx), std::uint32_t(dy), r, g, b, a);
        }
    }
}

// Each destination pixel (i, j) samples the source at the centre of its cell,
// u = sourcePos.x + (i + 0.5) x sourceWidth / destWidth (v likewise), and mixes
// the four pixels around (u, v) by their distances; the last row and column are
// repeated past the edge. Results are truncated to bytes.
void Surface::copyRectangleScaled(const math::Point& sourcePos, const math::Point& destPos,
                                  const Size2D& sourceSize, const Size2D& destSize,
                                  Surface& destination) const {
    // Equal sizes give an exact pixel copy with no filtering.
    if (sourceSize.w == destSize.w && sourceSize.h == destSize.h) {
        copyRectangle(sourcePos, destPos, sourceSize, destination);
        return;
    }
    if (!isValid() || destSize.w == 0 || destSize.h == 0) return;
    // Traced with a source 4 wide and a destination 2 wide: the scale is 2, so i = 0 samples u =
    // 1.0 and i = 1 samples u = 3.0, both with fx = 0, so each output takes one source pixel whole
    // rather than an average.
    const float scaleX = static_cast<float>(sourceSize.w) / static_cast<float>(destSize.w);
    const float scaleY = static_cast<float>(sourceSize.h) / static_cast<float>(destSize.h);
    for (std::uint32_t i = 0; i < destSize.w; ++i) {
        for (std::uint32_t j = 0; j < destSize.h; ++j) {
            const std::int64_t dx = std::int64_t(destPos.x) + i, dy = std::int64_t(destPos.y) + j;
            if (!inside(dx, dy, destination)) continue;
            const float u = static_cast<float>(sourcePos.x) + (static_cast<float>(i) + 0.5f) * scaleX;
            const float v = static_cast<float>(sourcePos.y) + (static_cast<float>(j) + 0.5f) * scaleY;
            // The sample point is clamped into this surface, not into the source rectangle.
            const std::int64_t x0 = std::clamp<std::int64_t>(static_cast<std::int64_t>(u), 0, m_width - 1);
            const std::int64_t y0 = std::clamp<std::int64_t>(static_cast<std::int64_t>(v), 0, m_height - 1);
            const float fx = u - static_cast<float>(x0);
            const float fy = v - static_cast<float>(y0);
            // At the last column or row the neighbour is the same pixel, which repeats the edge.
            const std::uint32_t x1 = x0 == m_width - 1 ? std::uint32_t(x0) : std::uint32_t(x0 + 1);
            const std::uint32_t y1 = y0 == m_height - 1 ? std::uint32_t(y0) : std::uint32_t(y0 + 1);
            std::uint8_t p00[4] = {0, 0, 0, 255}, p01[4] = {0, 0, 0, 255}, p10[4] = {0, 0, 0, 255},
                         p11[4] = {0, 0, 0, 255};
            pixelRGBA(std::uint32_t(x0), std::uint32_t(y0), p00[0], p00[1], p00[2], p00[3]);
            pixelRGBA(std::uint32_t(x0), y1, p01[0], p01[1], p01[2], p01[3]);
            pixelRGBA(x1, std::uint32_t(y0), p10[0], p10[1], p10[2], p10[3]);
            pixelRGBA(x1, y1, p11[0], p11[1], p11[2], p11[3]);
            // The four weights always add up to 1, so the mix stays in range apart from rounding.
            const float w00 = (1 - fx) * (1 - fy), w01 = (1 - fx) * fy, w10 = fx * (1 - fy), w11 = fx * fy;
            std::uint8_t out[4];
            for (int c = 0; c < 4; ++c) {
                const float mixed = p00[c] * w00 + p01[c] * w01 + p10[c] * w10 + p11[c] * w11;
                out[c] = static_cast<std::uint8_t>(std::clamp(mixed, 0.0f, 255.0f));
            }
            destination.setPixel(std::uint32_t(dx), std::uint32_t(dy), out[0], out[1], out[2], out[3]);
        }
    }
}

void Surface::blendRectangle(const math::Point& sourcePos, const math::Point& destPos, const Size2D& size,
                             Surface& destination, bool additive, bool wrap) const {
    const std::int64_t width = destination.m_width, height = destination.m_height;
    if (width == 0 || height == 0) return;
    const auto wrapped = [](std::int64_t n, std::int64_t extent) {
        // Maps any integer into [0, extent): -1 with extent 10 gives 9, and -10 gives 10, which
        // the final % turns into 0.
        if (n < 0) n = extent - (-n % extent);
        return n % extent;
    };
    for (std::uint32_t x = 0; x < size.w; ++x) {
        for (std::uint32_t y = 0; y < size.h; ++y) {
            std::int64_t dx = std::int64_t(destPos.x) + x, dy = std::int64_t(destPos.y) + y;
            if (wrap) {
                dx = wrapped(dx, width);
                dy = wrapped(dy, height);
            } else if (!inside(dx, dy, destination)) {
                continue;
            }
            const std::int64_t sx = std::int64_t(sourcePos.x) + x, sy = std::int64_t(sourcePos.y) + y;
            // The source is clipped after wrapping, so only the destination side wraps.
            if (!inside(sx, sy, *this)) continue;
            std::uint8_t s[4] = {0, 0, 0, 255}, d[4] = {0, 0, 0, 255};
            pixelRGBA(std::uint32_t(sx), std::uint32_t(sy), s[0], s[1], s[2], s[3]);
            destination.pixelRGBA(std::uint32_t(dx), std::uint32_t(dy), d[0], d[1], d[2], d[3]);
            const float m = s[3] / 255.0f;
            // Traced: a source alpha of 255 gives m = 1 and k = 0, so the source replaces the
            // destination; additive keeps the whole destination and adds to it. The alpha channel
            // is mixed by the same rule.
            const float k = additive ? 1.0f : 1.0f - m;
            std::uint8_t out[4];
            // Results are truncated, and an additive sum is capped at 255.
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(std::min(255.0f, s[c] * m + d[c] * k));
            destination.setPixel(std::uint32_t(dx), std::uint32_t(dy), out[0], out[1], out[2], out[3]);
        }
    }
}

void Surface::fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) {
    if (!m_pixels || bytesPerPixel(m_format) == 0) return;
    // An all-zero colour encodes to zero bytes in every format, so one memset replaces the
    // per-pixel loop.
    if (red == 0 && green == 0 && blue == 0 && alpha == 0) {
        std::memset(m_pixels, 0, static_cast<std::size_t>(m_width) * m_height * bytesPerPixel(m_format));
        return;
    }
    for (std::uint32_t y = 0; y < m_height; ++y)
        for (std::uint32_t x = 0; x < m_width; ++x) setPixel(x, y, red, green, blue, alpha);
}

bool Surface::opaqueBounds(math::Rectangle& bounds) const {
    if (!isValid() || bytesPerPixel(m_format) == 0) return false;
    // Starting left above every x and right at 0 lets the first non-transparent pixel set all four
    // edges.
    std::uint32_t left = m_width, top = m_height, right = 0, bottom = 0;
    bool found = false;
    for (std::uint32_t y = 0; y < m_height; ++y) {
        for (std::uint32_t x = 0; x < m_width; ++x) {
            std::uint8_t r, g, b, a = 0;
            pixelRGBA(x, y, r, g, b, a);
            // Formats without alpha decode as 255, so for them the whole surface is the bounds.
            if (a == 0) continue;
            found = true;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (!found) return false;
    // Width and height include both edges: a single visible pixel at (3, 5) gives the rectangle
    // (3, 5, 1, 1).
    bounds.set(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
               static_cast<float>(bottom - top + 1));
    return true;
}

bool Surface::isOpaque() const {
    // Formats without alpha, and surfaces without pixels, count as opaque.
    if (!hasAlpha(m_format)) return true;
    if (!m_pixels || bytesPerPixel(m_format) == 0) return true;
    std::uint32_t full[4];
    channelFullValues(m_format, full);
    for (std::uint32_t y = 0; y < m_height; ++y) {
        for (std::uint32_t x = 0; x < m_width; ++x) {
            std::uint8_t r, g, b, a = 0;
            pixelRGBA(x, y, r, g, b, a);
            // Compared with the channel's full value rather than 255, because a 1-bit alpha
            // decodes to 128 at most.
            if (a != full[3]) return false;
        }
    }
    return true;
}

// Gives each fully transparent pixel the average colour of its visible neighbours while keeping
// its alpha at 0; the first pass marks every transparent pixel.
void Surface::bleedTransparentColours() {
    if (!isValid() || bytesPerPixel(m_format) == 0) return;
    std::vector<bool> transparent(static_cast<std::size_t>(m_width) * m_height, false);
    bool any = false;
    for (std::uint32_t y = 0; y < m_height; ++y) {
        for (std::uint32_t x = 0; x < m_width; ++x) {
            std::uint8_t r, g, b, a = 255;
            pixelRGBA(x, y, r, g, b, a);
            if (a == 0) transparent[static_cast<std::size_t>(y) * m_width + x] = any = true;
        }
    }
    if (!any) return;
    for (std::uint32_t x = 0; x < m_width; ++x) {
        for (std::uint32_t y = 0; y < m_height; ++y) {
            if (!transparent[static_cast<std::size_t>(y) * m_width + x]) continue;
            std::uint32_t sum[3] = {0, 0, 0};
            std::uint32_t count = 0;
            for (std::int64_t ny = std::int64_t(y) - 1; ny <= std::int64_t(y) + 1; ++ny) {
                for (std::int64_t nx = std::int64_t(x) - 1; nx <= std::int64_t(x) + 1; ++nx) {
                    // Only pixels that were visible before this call are read, so the colours
                    // spread by just one pixel per call.
                    if (!inside(nx, ny, *this) || transparent[static_cast<std::size_t>(ny) * m_width + std::size_t(nx)])
                        continue;
                    std::uint8_t r = 0, g = 0, b = 0, a = 0;
                    pixelRGBA(std::uint32_t(nx), std::uint32_t(ny), r, g, b, a);
                    sum[0] += r;
                    sum[1] += g;
                    sum[2] += b;
                    ++count;
                }
            }
            // A transparent pixel with no visible neighbour keeps its colour.
            if (count == 0) continue;
            setPixel(x, y, static_cast<std::uint8_t>(sum[0] / count), static_cast<std::uint8_t>(sum[1] / count),
                     static_cast<std::uint8_t>(sum[2] / count), 0);
        }
    }
}

// Halves this surface into the destination with a 2-by-2 box filter; both surfaces must use 3- or
// 4-byte formats.
void Surface::downsampleInto(Surface& destination) const {
    const std::uint32_t from = bytesPerPixel(m_format);
    const std::uint32_t to = bytesPerPixel(destination.m_format);
    if (from < 3 || to < 3 || !m_pixels || !destination.m_pixels) return;
    // A destination larger than half of this surface is filled only where it
    // has four source pixels.
    const std::uint32_t width = std::min(destination.m_width, m_width / 2);
    const std::uint32_t height = std::min(destination.m_height, m_height / 2);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* top = row(2 * y);
        const std::uint8_t* bottom = row(2 * y + 1);
        std::uint8_t* out = destination.row(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p[4] = {top + 2 * x * from, top + (2 * x + 1) * from, bottom + 2 * x * from,
                                        bottom + (2 * x + 1) * from};
            // The plain average of four pixels, truncated: 10, 11, 11, 11 give 10.
            for (std::uint32_t c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c]) / 4);
            // The alpha is averaged only when both surfaces have 4 bytes per pixel; an alpha
            // destination of a 3-byte source becomes opaque.
            if (to == 4) out[3] = from == 4 ? static_cast<std::uint8_t>((p[0][3] + p[1][3] + p[2][3] + p[3][3]) / 4) : 255;
            out += to;
        }
    }
}

}  // namespace surface
