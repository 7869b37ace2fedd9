#pragma once
// surface::Surface: a picture in main memory, a width, a height, a pixel format
// and one owned block of pixel bytes, rows from top to bottom with no gap
// between them.
//
// Pixel formats (the words of the render-state names):
//   0 "rgb555"   2 bytes   0x7C00 0x03E0 0x001F -
//   1 "rgb565"   2 bytes   0xF800 0x07E0 0x001F -
//   2 "rgba5551" 2 bytes   0xF800 0x07C0 0x003E 0x0001
//   3 "rgba4444" 2 bytes   0xF000 0x0F00 0x00F0 0x000F
//   4 "rgb888"   3 bytes   bytes red, green, blue
//   5 "rgba8888" 4 bytes   bytes red, green, blue, alpha
//   6 none (an empty surface)
// The 16-bit formats store one 16-bit value per pixel, low byte first; the masks
// (red, green, blue, alpha) apply to it. A channel decodes as (value AND mask)
// shifted down to bit 0 and up by 8 minus its bits, so the low bits stay zero: a
// 5-bit channel at its maximum reads 248, a set 1-bit alpha reads 128. A format
// without alpha bits reads alpha as 255. Formats 4 and 5 are read and written
// byte by byte; their masks only describe the channel widths.
//
// Coordinates and rectangles given to the pixel operations are the caller's to
// keep inside the surfaces; the rectangle operations skip any pixel that falls
// outside either surface rather than touch memory that is not theirs.

#include <cstddef>
#include <cstdint>

class String;

class Size2D;
namespace math {
class Point;
class Rectangle;
}  // namespace math

namespace surface {

enum PixelFormat : std::uint32_t {
    RGB555 = 0,
    RGB565 = 1,
    RGBA5551 = 2,
    RGBA4444 = 3,
    RGB888 = 4,
    RGBA8888 = 5,
    FORMAT_NONE = 6,
};

// 2 for 0 to 3, 3 for 4, 4 for 5, 0 otherwise.
std::uint32_t bytesPerPixel(std::uint32_t format);
// False for 0, 1 and 4; true for every other value.
bool hasAlpha(std::uint32_t format);
// The format of decoded bytes: alpha gives 5; otherwise 2 channels give 1, 3
// give 4, anything else 6.
std::uint32_t formatFor(bool alpha, int channels);
// Per channel (red, green, blue, alpha) of the format; zeros for a format
// without pixels. The shift is the index of the mask's lowest set bit, the bits
// its number of set bits, the full value the channel's largest decoded value
// (255 for 8 bits, 248 for 5, 252 for 6, 240 for 4, 128 for 1).
void channelMasks(std::uint32_t format, std::uint32_t masks[4]);
void channelShifts(std::uint32_t format, std::uint32_t shifts[4]);
void channelBits(std::uint32_t format, std::uint32_t bits[4]);
void channelFullValues(std::uint32_t format, std::uint32_t fullValues[4]);
// Of any channel mask: the index of its lowest set bit (0 for no bits) and its
// number of set bits.
std::uint32_t maskShift(std::uint32_t mask);
std::uint32_t maskBits(std::uint32_t mask);

class Surface {
public:
    // Empty: width 0, height 0, format 6, no pixels.
    Surface() = default;
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Moving hands the pixels over and leaves the source empty.
    Surface(Surface&& other) noexcept { takeFrom(other); }
    Surface& operator=(Surface&& other) noexcept {
        if (&other != this) takeFrom(other);
        return *this;
    }

    // Width, height and pixels all non-zero.
    bool isValid() const { return m_width != 0 && m_height != 0 && m_pixels != nullptr; }

    // ---- files ------------------------------------------------------------------------

    // Empties the surface, then loads the picture by the lower-cased suffix of the
    // path: "jpg" and "jpeg" through the JPEG loader, "png" through the PNG loader.
    // Any other suffix writes "Image file: '<path>' has unsupported suffix: <suffix>"
    // to standard error and fails. The surface stays empty when loading fails.
    bool loadFromFile(const String& path);
    // One "rgba8888" picture from a colour JPEG and a greyscale alpha JPEG.
    bool loadJPEGPair(const String& colourPath, const String& alphaPath);
    // Saves by the lower-cased suffix: "jpg"/"jpeg" need "rgb888" and "png" needs
    // "rgb888" or "rgba8888", unless convert is set, in which case a converted
    // copy is saved (to "rgba8888" when the format has alpha, else "rgb888", for
    // PNG). JPEG is written at quality 100, PNG at the default compression.
    // Another suffix is reported as an error and fails.
    bool saveToFile(const String& path, bool convert) const;
    // The size and the format a load of the file would give, from its header.
    static bool readImageInfo(const String& path, std::uint32_t& width, std::uint32_t& height,
                              std::uint32_t& format);

    // ---- pixel memory -----------------------------------------------------------------

    // Frees the old pixels and takes ownership of the given buffer (made with new[]).
    void set(std::uint32_t width, std::uint32_t height, std::uint32_t format, std::uint8_t* pixels);
    // Frees the old pixels and allocates width x bytesPerPixel x height bytes
    // (zero-filled).
    void allocate(std::uint32_t width, std::uint32_t height, std::uint32_t format);

    // This surface becomes a copy of the source in the given format (see the
    // source file for the exact byte rules); with swapRedBlue red and blue change
    // places on the way.
    void convertFrom(const Surface& source, std::uint32_t format, bool swapRedBlue);

    std::uint32_t width() const { return m_width; }
    std::uint32_t height() const { return m_height; }
    std::uint32_t format() const { return m_format; }
    std::uint8_t* pixels() { return m_pixels; }
    const std::uint8_t* pixels() const { return m_pixels; }
    std::uint8_t* row(std::uint32_t y) { return m_pixels + static_cast<std::size_t>(y) * m_width * bytesPerPixel(m_format); }
    const std::uint8_t* row(std::uint32_t y) const {
        return m_pixels + static_cast<std::size_t>(y) * m_width * bytesPerPixel(m_format);
    }
    std::uint8_t* pixelAddress(std::uint32_t x, std::uint32_t y) { return row(y) + static_cast<std::size_t>(x) * bytesPerPixel(m_format); }
    const std::uint8_t* pixelAddress(std::uint32_t x, std::uint32_t y) const {
        return row(y) + static_cast<std::size_t>(x) * bytesPerPixel(m_format);
    }

    // ---- pixels -----------------------------------------------------------------------

    // Encodes or decodes one pixel in the surface's format; format 6 does nothing
    // (reading leaves the outputs untouched).
    void setPixel(std::uint32_t x, std::uint32_t y, std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                  std::uint8_t alpha);
    void pixelRGBA(std::uint32_t x, std::uint32_t y, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue,
                   std::uint8_t& alpha) const;

    // Copies a rectangle pixel by pixel into the destination, converting between
    // the two formats.
    void copyRectangle(const math::Point& sourcePos, const math::Point& destPos, const Size2D& size,
                       Surface& destination) const;
    // The same with bilinear resampling when the two sizes differ.
    void copyRectangleScaled(const math::Point& sourcePos, const math::Point& destPos, const Size2D& sourceSize,
                             const Size2D& destSize, Surface& destination) const;
    // Blends a rectangle over the destination by this surface's alpha m: each
    // channel (alpha too) becomes min(255, c x m + c' x k), k = 1 when additive,
    // else 1 - m. With wrap, destination coordinates wrap around the surface;
    // without, pixels outside it are skipped.
    void blendRectangle(const math::Point& sourcePos, const math::Point& destPos, const Size2D& size,
                        Surface& destination, bool additive, bool wrap) const;
    // Every pixel set to the colour; all zeros clears the bytes at once.
    void fill(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

    // The smallest rectangle (left, top, width, height) holding every pixel with a
    // non-zero alpha; false (bounds untouched) when there is none.
    bool opaqueBounds(math::Rectangle& bounds) const;
    // True when the format has no alpha or every alpha is the format's full value.
    bool isOpaque() const;
    // Gives every fully transparent pixel the average colour of its visible
    // neighbours (alpha stays 0), so that filtering shows no dark fringes.
    void bleedTransparentColours();

    // The 2 by 2 box average of this surface (format 4 or 5) into the destination,
    // already allocated at half the size in format 4 or 5: red, green and blue of
    // the four source pixels summed and divided by 4 (truncated); alpha likewise
    // when the source has 4 bytes per pixel, else 255, written only when the
    // destination has 4 bytes per pixel.
    void downsampleInto(Surface& destination) const;

private:
    void release();
    void takeFrom(Surface& other);

    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_format = FORMAT_NONE;
    std::uint8_t* m_pixels = nullptr;
};

}  // namespace surface
