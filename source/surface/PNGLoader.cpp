/*
 * Loads PNG files into surfaces and writes "rgb888" or "rgba8888" surfaces out as PNG through
 * libpng. On the read side, readFile opens the file, checks the signature and creates the libpng
 * structs inside a Reader record. runRead then decodes the header and, when asked, the pixels;
 * loadPNG hands the pixel buffer to the surface, while readPNGInfo copies only the size and
 * format. On the write side, savePNG checks the format, builds row pointers into the surface's own
 * buffer and lets runWrite emit the file. Reader and Writer free the libpng structs in their
 * destructors, so this also happens after libpng jumps back on an error.
 */
#include "surface/PNGLoader.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include <png.h>

#include "error/ErrorReport.h"
#include "file/XFile.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "surface/Surface.h"

namespace surface {

namespace {

constexpr const char16_t* PNG_SOURCE_FILE = u"source/surface/PNGLoader.cpp";

// Pictures above this many pixels are refused before any memory is taken for
// them (a damaged header may claim a million pixels a side).
constexpr std::uint64_t MAX_PNG_PIXELS = std::uint64_t(1) << 26;

// Number of signature bytes readSignature consumes; png_set_sig_bytes later tells libpng they are
// already gone, so it does not read them again.
constexpr std::size_t SIGNATURE_BYTES = 8;

void warnPngOpenFailed(int line, const char* function, const String& path) {
    error::warning(PNG_SOURCE_FILE, line, function, String(u"PNGLoader failed to open file: '") + path + u"'", false);
}

// True when the file starts with the PNG signature (the file is then past it).
bool readSignature(std::FILE* file) {
    png_byte signature[SIGNATURE_BYTES];
    // A short read fails before any comparison, so a file under eight bytes is refused without
    // calling libpng.
    return std::fread(signature, 1, SIGNATURE_BYTES, file) == SIGNATURE_BYTES &&
           png_sig_cmp(signature, 0, SIGNATURE_BYTES) == 0;
}

// ---- reading ----------------------------------------------------------------------------
//
// libpng reports an error by jumping back to the point set in the function that
// called it; what must survive the jump lives in this record, outside that
// function.

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = FORMAT_NONE;
    // Owns the decoded buffer until loadPNG releases it into the surface; rows holds one pointer
    // per row into it.
    std::unique_ptr<std::uint8_t[]> pixels;
    std::vector<png_bytep> rows;

    ~Reader() {
        // Runs in the caller's frame, so the structs are freed even when runRead returned through
        // the error jump.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// Reads the header and, with readPixels, the picture. Grey and palette pictures
// become colour (a transparency chunk becomes alpha) and 16-bit channels become
// 8-bit, so the bytes are always "rgb888" or "rgba8888".
bool runRead(Reader& r, std::FILE* file, bool readPixels) {
    // A libpng error longjmps here with a nonzero value and the call returns false; anything
    // needed afterwards is kept in r, not in locals.
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, file);
    png_set_sig_bytes(r.png, SIGNATURE_BYTES);
    png_read_info(r.png, r.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(r.png, r.info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    r.width = width;
    r.height = height;
    const bool transparencyChunk = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
    // Header-only guess of the format; readPNGInfo reports this one, and the full read recomputes
    // it after the transforms.
    r.format = (colourType & PNG_COLOR_MASK_ALPHA) || (colourType == PNG_COLOR_TYPE_PALETTE && transparencyChunk)
                   ? RGBA8888
                   : RGB888;
    if (!readPixels) return true;
    // The product is taken in 64 bits so it cannot wrap: 8192 by 8192 is exactly 2^26 and passes,
    // while 8193 by 8192 is refused.
    if (std::uint64_t(width) * height > MAX_PNG_PIXELS) {
        logReport(String(u"PNGLoader: picture of ") + string::fromUInt(width) + u" by " + string::fromUInt(height) +
                  u" pixels is too large");
        return false;
    }

    if (depth == 16) png_set_scale_16(r.png);
    // Grey of 1, 2 or 4 bits is widened to 8 bits first, so the grey-to-colour step below gets
    // byte channels.
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(r.png);
        if (transparencyChunk) png_set_tRNS_to_alpha(r.png);
    }
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(r.png);
    // Lets png_read_image return the final, de-interlaced rows in one call.
    png_set_interlace_handling(r.png);
    // Applies the transforms so the channel count and row size read below describe the output, not
    // the file.
    png_read_update_info(r.png, r.info);

    const int channels = png_get_channels(r.png, r.info);
    const std::size_t rowBytes = png_get_rowbytes(r.png, r.info);
    r.format = channels == 4 ? RGBA8888 : RGB888;
    // The surface expects tightly packed 8-bit rows of 3 or 4 bytes per pixel; for example, 100
    // RGBA pixels must give exactly 400 bytes.
    if (png_get_bit_depth(r.png, r.info) != 8 || (channels != 3 && channels != 4) ||
        rowBytes != std::size_t(width) * channels) {
        logReport(u"PNGLoader: the picture does not decode to 8-bit colour");
        return false;
    }
    // With the size limit above, the buffer is at most 2^26 pixels of 4 bytes; allocation failure
    // returns false instead of throwing.
    r.pixels.reset(new (std::nothrow) std::uint8_t[rowBytes * height]);
    if (!r.pixels) return false;
    r.rows.resize(height);
    for (std::uint32_t y = 0; y < height; ++y) r.rows[y] = r.pixels.get() + rowBytes * y;
    png_read_image(r.png, r.rows.data());
    // Reads the chunks after the picture data; the null info means libpng discards them.
    png_read_end(r.png, nullptr);
    return true;
}

// Opens, checks the signature and reads; false (file closed) on any failure.
// `closed` tells whether the close succeeded.
bool readFile(const String& path, const char* function, bool readPixels, Reader& r, bool& closed) {
    std::FILE* file = file::open(path, u"rb");
    if (!file) {
        warnPngOpenFailed(__LINE__, function, path);
        return false;
    }
    bool read = false;
    // A file without the signature fails silently, without a warning and without creating any
    // libpng struct.
    if (readSignature(file)) {
        // Null handlers leave libpng's defaults, which print the message to standard error and
        // jump back to the setjmp point.
        r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (r.png) r.info = png_create_info_struct(r.png);
        read = r.info && runRead(r, file, readPixels);
    }
    // The file is closed on every path after opening, and the close result is reported separately
    // from the read result.
    closed = file::close(file) == 0;
    return read;
}

// ---- writing ----------------------------------------------------------------------------

struct Writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Each pointer addresses a row of the surface's own buffer; nothing is copied.
    std::vector<png_bytep> rows;

    ~Writer() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

bool runWrite(Writer& w, std::FILE* file, const Surface& surface, int level) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, file);
    // At level 0 the rows go out unfiltered as well as uncompressed.
    if (level == 0) png_set_filter(w.png, 0, PNG_FILTER_NONE);
    png_set_compression_level(w.png, level);
    // Always 8 bits per channel and not interlaced; savePNG has already limited the format to the
    // two byte formats.
    png_set_IHDR(w.png, w.info, surface.width(), surface.height(), 8,
                 hasAlpha(surface.format()) ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    png_write_image(w.png, w.rows.data());
    png_write_end(w.png, nullptr);
    return true;
}

}  // namespace

// The surface is changed only after a full read and then owns the buffer; a failed close still
// returns false, even though the surface is already set.
bool PNGLoader::loadPNG(const String& path, Surface& surface) {
    Reader r;
    bool closed = false;
    if (!readFile(path, "surface::PNGLoader::loadPNG", true, r, closed)) return false;
    surface.set(r.width, r.height, r.format, r.pixels.release());
    return closed;
}

// The outputs are written only after the header was read, and no pixels are decoded.
bool PNGLoader::readPNGInfo(const String& path, std::uint32_t& width, std::uint32_t& height, std::uint32_t& format) {
    Reader r;
    bool closed = false;
    if (!readFile(path, "surface::PNGLoader::readPNGInfo", false, r, closed)) return false;
    width = r.width;
    height = r.height;
    format = r.format;
    return closed;
}

bool PNGLoader::savePNG(const String& path, const Surface& surface, int compressionLevel) {
    // The check runs before any file is created, so a refused surface leaves no empty file behind.
    if (!surface.isValid() || (surface.format() != RGB888 && surface.format() != RGBA8888)) {
        logReport(String(u"PNGLoader: only \"rgb888\" and \"rgba8888\" pictures are written as PNG: '") + path + u"'");
        return false;
    }
    std::FILE* file = file::open(path, u"wb");
    if (!file) {
        warnPngOpenFailed(__LINE__, "surface::PNGLoader::savePNG", path);
        return false;
    }
    // Traced: 12 becomes 9, 0 to 9 stay as they are, and any negative value such as -5 becomes -1.
    int level = std::min(compressionLevel, 9);
    if (level < 0) level = -1;

    bool written = false;
    {
        // The Writer lives in this block, so the libpng structs are destroyed before the file is
        // closed.
        Writer w;
        w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (w.png) w.info = png_create_info_struct(w.png);
        if (w.info) {
            const std::size_t rowBytes = std::size_t(surface.width()) * bytesPerPixel(surface.format());
            w.rows.resize(surface.height());
            for (std::uint32_t y = 0; y < surface.height(); ++y)
                w.rows[y] = const_cast<png_bytep>(surface.pixels()) + rowBytes * y;
            written = runWrite(w, file, surface, level);
        }
    }
    // The file is closed even after a failed write; true needs both the write and the close to
    // succeed.
    const bool closed = file::close(file) == 0;
    return written && closed;
}

}  // namespace surface
