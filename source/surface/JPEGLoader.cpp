#include "surface/JPEGLoader.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <jpeglib.h>
// (after jpeglib.h, which it builds on)
#include <jerror.h>

#include "error/ErrorReport.h"
#include "file/XFile.h"
#include "misc/Log.h"
#include "string/XString.h"
#include "surface/Surface.h"

namespace surface {

namespace {

constexpr const char16_t* JPEG_SOURCE_FILE = u"source/surface/JPEGLoader.cpp";

// Pictures above this many pixels (4096 by 4096, more than any texture needs)
// are refused before any memory is taken for them: a damaged header may claim
// tens of thousands of pixels a side, and an arithmetic-coded scan that ends at
// once still decodes, silently, into that many grey pixels.
constexpr std::uint64_t MAX_JPEG_PIXELS = std::uint64_t(1) << 24;

void warnJpegOpenFailed(int line, const char* function, const String& path) {
    error::warning(JPEG_SOURCE_FILE, line, function, String(u"JPEGLoader failed to open file: '") + path + u"'", false);
}

// ---- the library's error path -----------------------------------------------------------
//
// The standard error manager ends the program on the first error. Ours writes the
// library's message to standard error as that one does and jumps back to the
// decoder's entry, which destroys the library object and fails. Warnings that mean
// corrupt or missing data (the library would pad a cut file with grey and go on)
// fail the same way.

struct ErrorTrap {
    jpeg_error_mgr manager;   // first: the library hands it back as info->err
    void (*standardEmit)(j_common_ptr, int) = nullptr;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }

void errorExit(j_common_ptr info) {
    (*info->err->output_message)(info);
    jumpOut(info);
}

bool meansDamagedData(int code) {
    switch (code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_EXTRANEOUS_DATA:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
        case JWRN_BOGUS_PROGRESSION:
            return true;
        default:
            return false;
    }
}

void emitMessage(j_common_ptr info, int level) {
    if (level < 0 && meansDamagedData(info->err->msg_code)) {
        (*info->err->output_message)(info);
        jumpOut(info);
    }
    (*reinterpret_cast<ErrorTrap*>(info->err)->standardEmit)(info, level);
}

jpeg_error_mgr* installTrap(ErrorTrap& trap) {
    jpeg_error_mgr* manager = jpeg_std_error(&trap.manager);
    trap.standardEmit = manager->emit_message;
    manager->error_exit = errorExit;
    manager->emit_message = emitMessage;
    return manager;
}

// ---- decoding ---------------------------------------------------------------------------

// Where decoded rows go: room for width x height pixels of `components` bytes,
// or null to refuse the picture once its size is known.
class PixelSink {
public:
    virtual std::uint8_t* reserve(std::uint32_t width, std::uint32_t height, int components) = 0;

protected:
    ~PixelSink() = default;
};

// A new[] buffer for a surface.
class OwnedSink : public PixelSink {
public:
    std::uint8_t* reserve(std::uint32_t width, std::uint32_t height, int components) override {
        m_width = width;
        m_height = height;
        m_buffer.reset(new (std::nothrow) std::uint8_t[std::size_t(width) * height * components]);
        return m_buffer.get();
    }
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::unique_ptr<std::uint8_t[]> m_buffer;
};

// One of the pair loader's work buffers, kept between calls.
class WorkSink : public PixelSink {
public:
    explicit WorkSink(std::vector<std::uint8_t>& work) : m_work(work) {}
    std::uint8_t* reserve(std::uint32_t width, std::uint32_t height, int components) override {
        if (m_requiredWidth && (width != m_requiredWidth || height != m_requiredHeight)) {
            m_sizesDiffer = true;
            return nullptr;
        }
        m_width = width;
        m_height = height;
        m_work.resize(std::size_t(width) * height * components);
        return m_work.data();
    }
    std::vector<std::uint8_t>& m_work;
    std::uint32_t m_requiredWidth = 0;
    std::uint32_t m_requiredHeight = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    bool m_sizesDiffer = false;
};

// The library objects live outside the functions that set the jump point, so
// their contents are well defined when an error jumps back.
struct Decompressor {
    jpeg_decompress_struct info;
    ErrorTrap trap;
};

struct Compressor {
    jpeg_compress_struct info;
    ErrorTrap trap;
};

enum class Decoded { OK, FAILED, REFUSED };

// Decodes one picture from the file's current position into the sink: three
// bytes per pixel (red, green, blue), or one (grey) when grey is set, whatever
// the file stores. Without a sink the picture is started but no rows are read.
Decoded runDecompress(Decompressor& d, std::FILE* file, bool grey, PixelSink* sink, std::uint32_t* width,
                      std::uint32_t* height, int* components) {
    std::memset(&d.info, 0, sizeof d.info);
    d.info.err = installTrap(d.trap);
    if (setjmp(d.trap.jump)) {
        jpeg_destroy_decompress(&d.info);
        return Decoded::FAILED;
    }
    jpeg_create_decompress(&d.info);
    jpeg_stdio_src(&d.info, file);
    jpeg_read_header(&d.info, TRUE);
    if (std::uint64_t(d.info.image_width) * d.info.image_height > MAX_JPEG_PIXELS) {
        logReport(String(u"JPEGLoader: picture of ") + string::fromUInt(d.info.image_width) + u" by " +
                  string::fromUInt(d.info.image_height) + u" pixels is too large");
        jpeg_destroy_decompress(&d.info);
        return Decoded::FAILED;
    }
    d.info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&d.info);
    const int expected = grey ? 1 : 3;
    if (d.info.output_components != expected) {
        logReport(u"JPEGLoader: the picture does not decode to the expected components");
        jpeg_destroy_decompress(&d.info);
        return Decoded::FAILED;
    }
    if (width) *width = d.info.output_width;
    if (height) *height = d.info.output_height;
    if (components) *components = d.info.output_components;
    if (sink) {
        std::uint8_t* pixels = sink->reserve(d.info.output_width, d.info.output_height, expected);
        if (!pixels) {
            jpeg_destroy_decompress(&d.info);
            return Decoded::REFUSED;
        }
        const std::size_t stride = std::size_t(d.info.output_width) * expected;
        while (d.info.output_scanline < d.info.output_height) {
            JSAMPROW row = pixels + stride * d.info.output_scanline;
            if (jpeg_read_scanlines(&d.info, &row, 1) != 1) {
                jpeg_destroy_decompress(&d.info);
                return Decoded::FAILED;
            }
        }
        jpeg_finish_decompress(&d.info);
    }
    jpeg_destroy_decompress(&d.info);
    return Decoded::OK;
}

Decoded decodeInto(std::FILE* file, bool grey, PixelSink& sink) {
    Decompressor d;
    return runDecompress(d, file, grey, &sink, nullptr, nullptr, nullptr);
}

bool runCompress(Compressor& c, std::FILE* file, const Surface& surface, int quality, bool greyscale) {
    std::memset(&c.info, 0, sizeof c.info);
    c.info.err = installTrap(c.trap);
    if (setjmp(c.trap.jump)) {
        jpeg_destroy_compress(&c.info);
        return false;
    }
    jpeg_create_compress(&c.info);
    jpeg_stdio_dest(&c.info, file);
    c.info.image_width = surface.width();
    c.info.image_height = surface.height();
    c.info.input_components = 3;
    c.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c.info);
    if (greyscale) jpeg_set_colorspace(&c.info, JCS_GRAYSCALE);
    jpeg_set_quality(&c.info, quality, FALSE);
    jpeg_start_compress(&c.info, TRUE);
    const std::size_t stride = std::size_t(surface.width()) * bytesPerPixel(surface.format());
    while (c.info.next_scanline < c.info.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(surface.pixels()) + stride * c.info.next_scanline;
        jpeg_write_scanlines(&c.info, &row, 1);
    }
    jpeg_finish_compress(&c.info);
    jpeg_destroy_compress(&c.info);
    return true;
}

bool seekTo(std::FILE* file, long offset) { return file && offset >= 0 && std::fseek(file, offset, SEEK_SET) == 0; }

// The pair loader's work buffers: one for colour, one for alpha, kept for the
// life of the program so that loading many textures does not allocate them again.
std::vector<std::uint8_t>& colourWork() {
    static std::vector<std::uint8_t> buffer;
    return buffer;
}

std::vector<std::uint8_t>& alphaWork() {
    static std::vector<std::uint8_t> buffer;
    return buffer;
}

}  // namespace

bool JPEGLoader::decodeJPEG(std::FILE* file, Surface& surface) {
    if (!file) return false;
    OwnedSink sink;
    if (decodeInto(file, false, sink) != Decoded::OK) return false;
    surface.set(sink.m_width, sink.m_height, formatFor(false, 3), sink.m_buffer.release());
    return true;
}

bool JPEGLoader::loadJPEG(const String& path, Surface& surface) {
    std::FILE* file = file::open(path, u"rb");
    if (!file) {
        warnJpegOpenFailed(__LINE__, "surface::JPEGLoader::loadJPEG", path);
        return false;
    }
    const bool decoded = decodeJPEG(file, surface);
    const bool closed = file::close(file) == 0;
    return decoded && closed;
}

bool JPEGLoader::encodeJPEG(std::FILE* file, const Surface& surface, int quality, bool greyscale) {
    if (!file) return false;
    if (!surface.isValid() || surface.format() != RGB888) {
        logReport(u"JPEGLoader: only \"rgb888\" pictures are written as JPEG");
        return false;
    }
    Compressor c;
    return runCompress(c, file, surface, quality, greyscale);
}

bool JPEGLoader::saveJPEG(const String& path, const Surface& surface, int quality, bool greyscale) {
    std::FILE* file = file::open(path, u"wb");
    if (!file) {
        warnJpegOpenFailed(__LINE__, "surface::JPEGLoader::saveJPEG", path);
        return false;
    }
    const bool encoded = encodeJPEG(file, surface, quality, greyscale);
    const bool closed = file::close(file) == 0;
    return encoded && closed;
}

bool JPEGLoader::readJPEGInfo(const String& path, std::uint32_t& width, std::uint32_t& height, std::uint32_t& format) {
    std::FILE* file = file::open(path, u"rb");
    if (!file) {
        warnJpegOpenFailed(__LINE__, "surface::JPEGLoader::readJPEGInfo", path);
        return false;
    }
    Decompressor d;
    std::uint32_t w = 0, h = 0;
    int components = 0;
    const bool read = runDecompress(d, file, false, nullptr, &w, &h, &components) == Decoded::OK;
    const bool closed = file::close(file) == 0;
    if (!read) return false;
    width = w;
    height = h;
    format = formatFor(false, components);
    return closed;
}

JPEGLoader::PairResult JPEGLoader::decodeJPEGPair(std::FILE* colourFile, long colourOffset, std::FILE* alphaFile,
                                                  long alphaOffset, Surface& surface) {
    if (!seekTo(colourFile, colourOffset)) return PAIR_FAILED;
    WorkSink colour(colourWork());
    if (decodeInto(colourFile, false, colour) != Decoded::OK) return PAIR_FAILED;

    if (!seekTo(alphaFile, alphaOffset)) return PAIR_FAILED;
    WorkSink alpha(alphaWork());
    alpha.m_requiredWidth = colour.m_width;
    alpha.m_requiredHeight = colour.m_height;
    const Decoded decoded = decodeInto(alphaFile, true, alpha);
    if (decoded == Decoded::REFUSED && alpha.m_sizesDiffer) return PAIR_SIZES_DIFFER;
    if (decoded != Decoded::OK) return PAIR_FAILED;

    const std::size_t count = std::size_t(colour.m_width) * colour.m_height;
    std::uint8_t* pixels = new (std::nothrow) std::uint8_t[count * 4];
    if (!pixels) return PAIR_FAILED;
    const std::uint8_t* rgb = colour.m_work.data();
    const std::uint8_t* a = alpha.m_work.data();
    for (std::size_t i = 0; i < count; ++i) {
        pixels[4 * i] = rgb[3 * i];
        pixels[4 * i + 1] = rgb[3 * i + 1];
        pixels[4 * i + 2] = rgb[3 * i + 2];
        pixels[4 * i + 3] = a[i];
    }
    surface.set(colour.m_width, colour.m_height, RGBA8888, pixels);
    return PAIR_LOADED;
}

bool JPEGLoader::loadJPEGPair(std::FILE* colourFile, std::FILE* alphaFile, Surface& surface) {
    return decodeJPEGPair(colourFile, 0, alphaFile, 0, surface) == PAIR_LOADED;
}

bool JPEGLoader::loadJPEGPairAt(std::FILE* file, long colourOffset, long alphaOffset, Surface& surface) {
    return decodeJPEGPair(file, colourOffset, file, alphaOffset, surface) == PAIR_LOADED;
}

bool JPEGLoader::loadJPEGPair(const String& colourPath, const String& alphaPath, Surface& surface) {
    std::FILE* colourFile = file::open(colourPath, u"rb");
    if (!colourFile) {
        warnJpegOpenFailed(__LINE__, "surface::JPEGLoader::loadJPEGPair", colourPath);
        return false;
    }
    std::FILE* alphaFile = file::open(alphaPath, u"rb");
    if (!alphaFile) {
        warnJpegOpenFailed(__LINE__, "surface::JPEGLoader::loadJPEGPair", alphaPath);
        file::close(colourFile);
        return false;
    }
    const PairResult result = decodeJPEGPair(colourFile, 0, alphaFile, 0, surface);
    if (result == PAIR_SIZES_DIFFER) {
        error::warning(JPEG_SOURCE_FILE, __LINE__, "surface::JPEGLoader::loadJPEGPair",
                       String(u"JPEGLoader: color and alpha image sizes don't match: '") + colourPath + u"', '" +
                           alphaPath + u"'",
                       false);
    }
    const bool colourClosed = file::close(colourFile) == 0;
    const bool alphaClosed = file::close(alphaFile) == 0;
    return result == PAIR_LOADED && colourClosed && alphaClosed;
}

}  // namespace surface
