#pragma once
// Test helpers for pictures: a small PNG writer and reader of our own on zlib
// (independent of libpng, so files made here exercise the loader and files the
// loader writes are checked by code that shares nothing with it), a JPEG marker
// probe, the PNM output of the system's JPEG tools, and String paths.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "string/StringTesting.h"
#include "surface/Surface.h"
#include "string/XString.h"

namespace surface_testing {

using string_testing::text;

using RGBA = std::array<int, 4>;

// The red, green, blue and alpha of a pixel; where the surface gives none,
// 1, 2, 3 and 4 show that it left them untouched.
inline RGBA pixelAt(const surface::Surface& s, std::uint32_t x, std::uint32_t y) {
    std::uint8_t r = 1, g = 2, b = 3, a = 4;
    s.pixelRGBA(x, y, r, g, b, a);
    return {r, g, b, a};
}

// ---- PNG writing --------------------------------------------------------------------------

inline void putU32(std::string& out, std::uint32_t v) {
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

inline void putChunk(std::string& out, const char* type, const std::string& data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    putU32(out, static_cast<std::uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

inline int samplesPerPixel(int colourType) {
    switch (colourType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

struct PNGPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 8;
    int colourType = 2;   // 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGBA
    bool interlaced = false;
    std::string palette;  // PLTE bytes for colour type 3
    // Sample c of pixel (x, y), at most 2^depth - 1.
    std::function<std::uint32_t(std::uint32_t x, std::uint32_t y, int c)> sample;
};

// One row of samples packed at the picture's depth (big-endian for 16 bits,
// most significant bits first below 8), after a filter byte of 0.
inline std::string packedRow(const PNGPicture& p, std::uint32_t y, std::uint32_t x0, std::uint32_t step) {
    std::string row(1, '\0');
    const int spp = samplesPerPixel(p.colourType);
    std::uint32_t bits = 0, filled = 0;
    for (std::uint32_t x = x0; x < p.width; x += step) {
        for (int c = 0; c < spp; ++c) {
            const std::uint32_t v = p.sample(x, y, c);
            if (p.depth == 16) {
                row.push_back(char(v >> 8));
                row.push_back(char(v));
            } else if (p.depth == 8) {
                row.push_back(char(v));
            } else {
                bits = (bits << p.depth) | v;
                filled += p.depth;
                if (filled == 8) {
                    row.push_back(char(bits));
                    bits = filled = 0;
                }
            }
        }
    }
    if (filled) row.push_back(char(bits << (8 - filled)));
    return row;
}

// The raw (filtered with type 0) image data, in Adam7 pass order when interlaced.
inline std::string rawImage(const PNGPicture& p) {
    std::string raw;
    if (!p.interlaced) {
        for (std::uint32_t y = 0; y < p.height; ++y) raw += packedRow(p, y, 0, 1);
        return raw;
    }
    static const std::uint32_t startX[7] = {0, 4, 0, 2, 0, 1, 0}, startY[7] = {0, 0, 4, 0, 2, 0, 1};
    static const std::uint32_t stepX[7] = {8, 8, 4, 4, 2, 2, 1}, stepY[7] = {8, 8, 8, 4, 4, 2, 2};
    for (int pass = 0; pass < 7; ++pass) {
        if (startX[pass] >= p.width || startY[pass] >= p.height) continue;
        for (std::uint32_t y = startY[pass]; y < p.height; y += stepY[pass]) raw += packedRow(p, y, startX[pass], stepX[pass]);
    }
    return raw;
}

inline std::string pngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

inline std::string ihdr(std::uint32_t width, std::uint32_t height, int depth, int colourType, bool interlaced) {
    std::string data;
    putU32(data, width);
    putU32(data, height);
    data.push_back(char(depth));
    data.push_back(char(colourType));
    data.push_back(0);
    data.push_back(0);
    data.push_back(char(interlaced ? 1 : 0));
    return data;
}

inline std::string zlibCompress(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    out.resize(size);
    return out;
}

inline std::string encodePNG(const PNGPicture& p) {
    std::string file = pngSignature();
    putChunk(file, "IHDR", ihdr(p.width, p.height, p.depth, p.colourType, p.interlaced));
    if (p.colourType == 3) putChunk(file, "PLTE", p.palette);
    putChunk(file, "IDAT", zlibCompress(rawImage(p)));
    putChunk(file, "IEND", std::string());
    return file;
}

// ---- PNG reading --------------------------------------------------------------------------

// What an independent reader finds in a non-interlaced 8-bit RGB or RGBA file.
struct DecodedPNG {
    bool ok = false;
    std::string error;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int colourType = -1;
    std::vector<int> filters;       // the filter type of each row
    std::vector<std::uint8_t> pixels;
};

inline std::uint32_t getU32(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

inline int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

inline DecodedPNG decodePNG(const std::string& file) {
    DecodedPNG out;
    if (file.compare(0, 8, pngSignature()) != 0) {
        out.error = "signature";
        return out;
    }
    std::string idat;
    int depth = 0, interlace = 0;
    bool ended = false;
    for (std::size_t at = 8; at + 12 <= file.size() && !ended;) {
        const std::uint32_t length = getU32(file, at);
        if (at + 12 + length > file.size()) break;
        const std::string type = file.substr(at + 4, 4);
        const std::string data = file.substr(at + 8, length);
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), static_cast<uInt>(length + 4)));
        if (crc != getU32(file, at + 8 + length)) {
            out.error = "crc of " + type;
            return out;
        }
        if (type == "IHDR") {
            out.width = getU32(data, 0);
            out.height = getU32(data, 4);
            depth = std::uint8_t(data[8]);
            out.colourType = std::uint8_t(data[9]);
            interlace = std::uint8_t(data[12]);
        } else if (type == "IDAT") {
            idat += data;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || depth != 8 || interlace != 0 || (out.colourType != 2 && out.colourType != 6)) {
        out.error = "unsupported or incomplete";
        return out;
    }
    const std::size_t bpp = out.colourType == 6 ? 4 : 3;
    const std::size_t stride = out.width * bpp;
    std::string raw(out.height * (stride + 1), '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(idat.data()),
                   static_cast<uLong>(idat.size())) != Z_OK ||
        rawSize != raw.size()) {
        out.error = "image data";
        return out;
    }
    out.pixels.assign(out.height * stride, 0);
    for (std::uint32_t y = 0; y < out.height; ++y) {
        const int filter = std::uint8_t(raw[y * (stride + 1)]);
        out.filters.push_back(filter);
        const std::uint8_t* in = reinterpret_cast<const std::uint8_t*>(raw.data()) + y * (stride + 1) + 1;
        std::uint8_t* row = out.pixels.data() + y * stride;
        const std::uint8_t* up = y ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = up ? up[i] : 0, c = (up && i >= bpp) ? up[i - bpp] : 0;
            int predictor = 0;
            switch (filter) {
                case 0: predictor = 0; break;
                case 1: predictor = a; break;
                case 2: predictor = b; break;
                case 3: predictor = (a + b) / 2; break;
                case 4: predictor = paeth(a, b, c); break;
                default: out.error = "filter"; return out;
            }
            row[i] = static_cast<std::uint8_t>(in[i] + predictor);
        }
    }
    out.ok = true;
    return out;
}

// ---- JPEG ---------------------------------------------------------------------------------

// The number of components the first start-of-frame marker declares; -1 when none.
inline int jpegComponents(const std::string& file) {
    for (std::size_t at = 2; at + 4 <= file.size();) {
        if (std::uint8_t(file[at]) != 0xFF) return -1;
        const int marker = std::uint8_t(file[at + 1]);
        const std::size_t length = (std::size_t(std::uint8_t(file[at + 2])) << 8) | std::uint8_t(file[at + 3]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return at + 9 < file.size() ? std::uint8_t(file[at + 9]) : -1;
        }
        at += 2 + length;
    }
    return -1;
}

// A binary PNM picture (P5 grey or P6 colour) as the system's JPEG tools print it.
struct PNM {
    int channels = 0;
    int width = 0;
    int height = 0;
    std::string pixels;
};

inline bool parsePNM(const std::string& text, PNM& out) {
    int maxValue = 0;
    char magic[3] = {0, 0, 0};
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%2s %d %d %d%n", magic, &out.width, &out.height, &maxValue, &consumed) != 4) return false;
    out.channels = std::string(magic) == "P6" ? 3 : std::string(magic) == "P5" ? 1 : 0;
    if (!out.channels || maxValue != 255) return false;
    out.pixels = text.substr(std::size_t(consumed) + 1);
    return out.pixels.size() == std::size_t(out.width) * out.height * out.channels;
}

// Runs a program of the system's JPEG tools; false when it is not installed.
inline bool runTool(const std::vector<std::string>& args, std::string& output) {
    int status = -1;
    return platform::runCommand(args[0], args, output, status) && status == 0;
}

inline bool toolInstalled(const std::string& name) {
    std::string output;
    int status = -1;
    return platform::runCommand(name, {name, "-version"}, output, status);
}

}  // namespace surface_testing
