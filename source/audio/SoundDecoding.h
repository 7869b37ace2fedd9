#pragma once
// Decoding a sound file's bytes into samples: WAV files with the canonical
// 44-byte header, and Ogg Vorbis streams (through vorbisfile, reading the
// window with the window callbacks).
//
// The samples land in one of two process-wide scratch vectors (one for WAV, one
// for Ogg) that every load reuses and that only grow; they stay valid until the
// next decode of the same kind. One thread only.

#include <cstdint>

#include "audio/FileWindow.h"
#include "string/XString.h"

namespace audio {

struct DecodedSound {
    int channels = 0;
    int bits = 0;
    int frequency = 0;
    const unsigned char* samples = nullptr;
    std::uint32_t bytes = 0;
};

// The most decoded bytes one sound may have (a bound for damaged files).
constexpr std::uint32_t MAX_DECODED_SOUND_BYTES = 256u * 1024u * 1024u;

// The device format: mono 8-bit plus 2 when there is more than one channel, plus
// 1 for 16 bits (six channels count as stereo).
int soundFormat(int channels, int bits);

// The file must stand at the window's start. Reads the 44-byte header (channels
// at byte 22, sample rate at 24, bits per sample at 34, data size at 40, all
// little-endian) and the data behind it. Refused: a window shorter than the
// header, a data size larger than what the window holds behind the header or
// than what the file holds there (a window may claim bytes past the file's
// end), bit depths other than 8 and 16. False with the reason in `error`.
bool decodeWAV(const FileWindow& window, DecodedSound& out, String& error);

// Decodes a whole Ogg Vorbis stream (every logical stream of a chained file, one
// after the other) into 16-bit signed little-endian samples. The room reserved
// from the stream's announced length grows when the stream holds more; a
// negative length, a decode error or more than MAX_DECODED_SOUND_BYTES fail.
// False with the reason in `error`.
bool decodeOgg(FileWindow& window, DecodedSound& out, String& error);

}  // namespace audio
