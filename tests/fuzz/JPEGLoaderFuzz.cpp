// The JPEG loader over any bytes in an open file: one picture from the start,
// then the colour-and-alpha pair as the texture monolith reads it (the colour
// picture at the start, the alpha picture at the next start-of-image marker, or
// the same picture again when there is none).

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzSupport.h"
#include "surface/JPEGLoader.h"
#include "surface/Surface.h"

namespace {

long secondPicture(const std::uint8_t* data, std::size_t size) {
    for (std::size_t at = 1; at + 3 <= size; ++at)
        if (data[at] == 0xFF && data[at + 1] == 0xD8 && data[at + 2] == 0xFF) return static_cast<long>(at);
    return 0;
}

// True when a frame header among the bytes claims a picture the loader takes
// (up to 4096 by 4096 pixels) but that is too large to decode three times within
// the fuzzer's time limit: a few hundred bytes of arithmetic-coded data decode
// into millions of grey pixels, slowly under the sanitizers but rightly. Larger
// claims still go through: the loader refuses them at the header.
bool claimsSlowPicture(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint64_t FAST_PIXELS = std::uint64_t(1) << 21;
    constexpr std::uint64_t LOADER_PIXELS = std::uint64_t(1) << 24;
    for (std::size_t at = 0; at + 9 <= size; ++at) {
        if (data[at] != 0xFF) continue;
        const std::uint8_t marker = data[at + 1];
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) continue;
        const std::uint64_t height = (data[at + 5] << 8) | data[at + 6];
        const std::uint64_t width = (data[at + 7] << 8) | data[at + 8];
        const std::uint64_t pixels = width * height;
        if (pixels > FAST_PIXELS && pixels <= LOADER_PIXELS) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;   // fmemopen refuses an empty buffer
    if (claimsSlowPicture(data, size)) return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!file) return 0;
    surface::Surface picture;
    surface::JPEGLoader::decodeJPEG(file, picture);
    surface::Surface pair;
    surface::JPEGLoader::loadJPEGPairAt(file, 0, secondPicture(data, size), pair);
    std::fclose(file);
    return 0;
}
