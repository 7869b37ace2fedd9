/*
 * Turns the bytes of a sound window into raw PCM for the audio device. WAV is read from the fixed
 * 44-byte header layout, and Ogg Vorbis through vorbisfile driven by the window's read, seek and
 * tell callbacks. Both write into per-kind static scratch vectors and return a DecodedSound that
 * points into them, so a result lasts only until the next decode of its kind. soundFormat maps the
 * decoded channel count and bit depth to the device's format number.
 */
#include "audio/SoundDecoding.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <type_traits>

#define OV_EXCLUDE_STATIC_CALLBACKS   // leaves out the header's static callback tables
#include <vorbis/vorbisfile.h>
#undef OV_EXCLUDE_STATIC_CALLBACKS

#include "container/Vector.h"
#include "platform/AudioDevice.h"
#include "string/XString.h"

namespace audio {

namespace {

static_assert(std::is_same_v<ogg_int64_t, std::int64_t>, "the window's seek callback takes ogg_int64_t");

constexpr std::uint32_t WAV_HEADER_BYTES = 44;
// The most the announced length of an Ogg stream reserves up front; a longer
// stream grows the room as it decodes.
constexpr std::uint32_t MAX_OGG_RESERVE = 16u * 1024u * 1024u;
// When the Ogg room is full it grows by at least this much, so an empty vector starts at 64 KiB
// rather than doubling from 0.
constexpr std::uint32_t MIN_OGG_GROWTH = 64u * 1024u;

// Static, so its capacity survives between loads; DecodedSound::samples points here after a WAV
// decode.
container::Vector<unsigned char>& wavScratch() {
    static container::Vector<unsigned char> bytes;
    return bytes;
}

container::Vector<unsigned char>& oggScratch() {
    static container::Vector<unsigned char> bytes;
    return bytes;
}

std::uint32_t little32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The bytes from the file's position to its end; 0 when that cannot be told
// (the position is kept).
std::uint64_t bytesLeftInFile(std::FILE* file) {
    const long position = std::ftell(file);
    if (position < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(file);
    if (std::fseek(file, position, SEEK_SET) != 0 || end < position) return 0;
    return static_cast<std::uint64_t>(end - position);
}

std::int16_t little16(const unsigned char* p) {
    // The two bytes are joined unsigned and then read as signed, so bytes FF FF give -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

}  // namespace

int soundFormat(int channels, int bits) {
    // Example: stereo 16-bit gives MONO8 + 3 and mono 16-bit gives MONO8 + 1; any count other than
    // 1, even 0, adds the stereo step.
    return platform::AUDIO_FORMAT_MONO8 + (channels != 1 ? 2 : 0) + (bits == 16 ? 1 : 0);
}

bool decodeWAV(const FileWindow& window, DecodedSound& out, String& error) {
    // Checked first so that length() - WAV_HEADER_BYTES below cannot wrap.
    if (!window.file() || window.length() < WAV_HEADER_BYTES) {
        error = String(u"shorter than a WAV header");
        return false;
    }
    unsigned char header[WAV_HEADER_BYTES];
    if (std::fread(header, 1, WAV_HEADER_BYTES, window.file()) != WAV_HEADER_BYTES) {
        error = String(u"the WAV header could not be read");
        return false;
    }
    const int channels = little16(header + 22);
    const auto frequency = static_cast<int>(little32(header + 24));
    const int bits = little16(header + 34);
    const std::uint32_t dataSize = little32(header + 40);
    if (bits != 8 && bits != 16) {
        error = String(u"unsupported bits per sample: ") + string::fromInt(bits);
        return false;
    }
    if (dataSize > window.length() - WAV_HEADER_BYTES) {
        error = String(u"the header announces ") + string::fromUInt(dataSize) + u" bytes of data, the file holds " +
                string::fromUInt(window.length() - WAV_HEADER_BYTES);
        return false;
    }
    // The window may reach past the file's end (a damaged monolith table): the
    // data must be in the file too before room is taken for it.
    const std::uint64_t left = bytesLeftInFile(window.file());
    // When the file's length cannot be told, left is 0 and any non-empty data is refused.
    if (dataSize > left) {
        error = String(u"the header announces ") + string::fromUInt(dataSize) + u" bytes of data, the file holds " +
                string::fromUInt(static_cast<std::uint32_t>(left));
        return false;
    }
    container::Vector<unsigned char>& bytes = wavScratch();
    bytes.reserve(dataSize);
    if (dataSize > 0 && std::fread(bytes.data(), 1, dataSize, window.file()) != dataSize) {
        error = String(u"the WAV data could not be read");
        return false;
    }
    out.channels = channels;
    out.bits = bits;
    out.frequency = frequency;
    out.samples = bytes.data();
    out.bytes = dataSize;
    return true;
}

bool decodeOgg(FileWindow& window, DecodedSound& out, String& error) {
    // The close callback is null, so ov_clear never closes the window's file; its owner does.
    const ov_callbacks callbacks = {windowRead, windowSeek, nullptr, windowTell};
    OggVorbis_File vorbis;
    // From here on, every failure path calls ov_clear to free the decoder state.
    if (ov_open_callbacks(&window, &vorbis, nullptr, 0, callbacks) != 0) {
        error = String(u"not an Ogg Vorbis stream");
        return false;
    }
    // Opening a chained file may leave the decoder at its last stream: start
    // from the first, so that no stream is lost.
    if (ov_streams(&vorbis) > 1 && ov_pcm_seek(&vorbis, 0) != 0) {
        ov_clear(&vorbis);
        error = String(u"the chained Ogg Vorbis stream could not be read from its start");
        return false;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
    if (!info || info->channels < 1 || total < 0) {
        ov_clear(&vorbis);
        error = String(u"the Ogg Vorbis stream has no length");
        return false;
    }
    const int channels = info->channels;
    const auto frequency = static_cast<int>(info->rate);

    // Room for the announced samples of every stream, as far as that is believable.
    const std::uint64_t estimate = static_cast<std::uint64_t>(static_cast<std::uint32_t>(total)) * 2u *
                                   static_cast<std::uint64_t>(channels) *
                                   static_cast<std::uint64_t>(std::max(1L, ov_streams(&vorbis)));
    container::Vector<unsigned char>& bytes = oggScratch();
    // Cleared because the vector still holds the previous Ogg sound's samples.
    bytes.clear();
    bytes.reserve(static_cast<std::uint32_t>(std::min<std::uint64_t>(estimate, MAX_OGG_RESERVE)));

    for (;;) {
        if (bytes.size() == bytes.capacity()) {
            // A full vector already at the cap means the stream decodes to more than the bound, so
            // decoding stops.
            if (bytes.capacity() >= MAX_DECODED_SOUND_BYTES) {
                ov_clear(&vorbis);
                error = String(u"the Ogg Vorbis stream decodes to more than ") +
                        string::fromUInt(MAX_DECODED_SOUND_BYTES) + u" bytes";
                return false;
            }
            // Doubling with a floor of MIN_OGG_GROWTH: 100,000 bytes grow to 200,000 and 10,000
            // grow to 75,536, never past MAX_DECODED_SOUND_BYTES.
            const std::uint32_t grown = std::max(bytes.capacity() * 2u, bytes.capacity() + MIN_OGG_GROWTH);
            bytes.reserve(std::min(grown, MAX_DECODED_SOUND_BYTES));
        }
        // ov_read takes its length as an int, hence the INT_MAX bound.
        const std::uint32_t room = std::min<std::uint32_t>(bytes.capacity() - bytes.size(), INT_MAX);
        int stream = 0;
        // The arguments ask for little-endian, 16-bit, signed samples; the stream index written to
        // `stream` is not used.
        const long n = ov_read(&vorbis, reinterpret_cast<char*>(bytes.data() + bytes.size()), static_cast<int>(room),
                               0, 2, 1, &stream);
        if (n < 0) {
            ov_clear(&vorbis);
            error = String(u"the Ogg Vorbis stream could not be decoded");
            return false;
        }
        // 0 marks the end of the last stream.
        if (n == 0) break;
        // Only the bytes ov_read wrote are counted, so the size stays within the capacity.
        bytes.setCount(bytes.size() + static_cast<std::uint32_t>(n));
    }
    ov_clear(&vorbis);

    out.channels = channels;
    out.bits = 16;
    out.frequency = frequency;
    out.samples = bytes.data();
    out.bytes = bytes.size();
    return true;
}

}  // namespace audio
