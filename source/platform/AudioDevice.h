#pragma once
// The sound device: the default OpenAL device with one context, its sources and
// its buffers. The sound code calls OpenAL only through these functions.
//
// Every call clears OpenAL's error state before and after it; errors are never
// reported and change nothing. While no device is open (none could be opened, or
// it was closed), every call has no effect: makers answer 0 and queries answer
// zero values.
//
// Sources and buffers are named by OpenAL's 32-bit names; 0 names none.

#include <cstdint>

namespace platform {

// The sample formats of a buffer (the device's own codes).
constexpr int AUDIO_FORMAT_MONO8 = 0x1100;
constexpr int AUDIO_FORMAT_MONO16 = 0x1101;
constexpr int AUDIO_FORMAT_STEREO8 = 0x1102;
constexpr int AUDIO_FORMAT_STEREO16 = 0x1103;

// Opens the default device, makes one context on it (no attributes) current and
// turns distance attenuation off, so that a source's position gives only a
// direction. False when no device or context could be made; nothing is held then.
bool openAudioDevice();
// Makes no context current and destroys the context this layer made, then closes
// its device. Nothing when none is open.
void closeAudioDevice();
bool isAudioDeviceOpen();

// ---- sources ---------------------------------------------------------------------
std::uint32_t createAudioSource();
void deleteAudioSource(std::uint32_t source);
// Binds a buffer (0 unbinds).
void setAudioSourceBuffer(std::uint32_t source, std::uint32_t buffer);
void playAudioSource(std::uint32_t source);
void stopAudioSource(std::uint32_t source);
void setAudioSourceLooping(std::uint32_t source, bool looping);
void setAudioSourceGain(std::uint32_t source, float gain);
void setAudioSourcePitch(std::uint32_t source, float pitch);
void setAudioSourcePosition(std::uint32_t source, float x, float y, float z);
bool isAudioSourcePlaying(std::uint32_t source);

// What the device holds for a source.
struct AudioSourceState {
    std::uint32_t buffer = 0;
    bool looping = false;
    float gain = 0.0f;
    float pitch = 0.0f;
    float position[3] = {0.0f, 0.0f, 0.0f};
};
AudioSourceState audioSourceState(std::uint32_t source);

// ---- buffers ---------------------------------------------------------------------
// Generates one buffer and fills it with a copy of the samples; 0 when no buffer
// could be generated.
std::uint32_t createAudioBuffer(int format, const void* samples, int bytes, int frequency);
void deleteAudioBuffer(std::uint32_t buffer);

// What the device holds for a buffer.
struct AudioBufferState {
    int bytes = 0;
    int bits = 0;
    int channels = 0;
    int frequency = 0;
};
AudioBufferState audioBufferState(std::uint32_t buffer);

}  // namespace platform
