// WAV decoding of a sound's bytes through its file window: the bytes lie inside
// a larger file, as a sound does inside the sound monolith, so that reading past
// the window's end would be seen.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "audio/FileWindow.h"
#include "audio/SoundDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t BEFORE = 7, AFTER = 64;
    std::vector<std::uint8_t> bytes(BEFORE, 0xA5);
    bytes.insert(bytes.end(), data, data + size);
    bytes.insert(bytes.end(), AFTER, 0x5A);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!file) return 0;
    const audio::FileWindow window(file, BEFORE, static_cast<std::uint32_t>(BEFORE + size));
    if (window.seekStart()) {
        audio::DecodedSound sound;
        String error;
        audio::decodeWAV(window, sound, error);
    }
    std::fclose(file);
    return 0;
}
