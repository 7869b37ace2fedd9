#pragma once
// Reading and writing PNG files with libpng.
//
// Pictures of 8 bits per channel load as "rgb888" (colour) or "rgba8888"
// (colour with alpha), interlaced or not. Grey and grey-with-alpha pictures are
// widened to colour, and pictures of 16 bits per channel are scaled to 8, so a
// loaded surface always holds the format it names. Palette pictures are refused.
// A damaged file makes the call fail (libpng writes its message to standard
// error); the surface is then left as it was.

#include <cstdint>

class String;

namespace surface {

class Surface;

class PNGLoader {
public:
    static bool loadPNG(const String& path, Surface& surface);
    // The surface must be "rgb888" or "rgba8888" (written as RGB or RGBA). The
    // level is zlib's, at most 9; 0 also writes the rows unfiltered; a negative
    // level is the library's default.
    static bool savePNG(const String& path, const Surface& surface, int compressionLevel);
    // The size and the format loadPNG would give; a palette picture reports
    // "rgb888" although loadPNG refuses it.
    static bool readPNGInfo(const String& path, std::uint32_t& width, std::uint32_t& height, std::uint32_t& format);
};

}  // namespace surface
