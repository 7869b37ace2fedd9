// Ogg Vorbis decoding of a sound's bytes through the file-window callbacks: the
// bytes lie inside a larger file, as a sound does inside the sound monolith, so
// that the callbacks must keep the decoder inside the window.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "audio/FileWindow.h"
#include "audio/SoundDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t BEFORE = 13, AFTER = 64;
    std::vector<std::uint8_t> bytes(BEFORE, 0xA5);
    bytes.insert(bytes.end(), data, data + size);
    bytes.insert(bytes.end(), AFTER, 0x5A);
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!file) return 0;
    audio::FileWindow window(file, BEFORE, static_cast<std::uint32_t>(BEFORE + size));
    if (window.seekStart()) {
        audio::DecodedSound sound;
        String error;
        audio::decodeOgg(window, sound, error);
    }
    std::fclose(file);
    return 0;
}
