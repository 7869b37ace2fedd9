/*
 * Wraps OpenAL: opens the default device with a single context, then creates, configures, queries
 * and deletes sources and buffers by their 32-bit names. Every operation goes through call, which
 * does nothing unless some context is current and clears the error state around the OpenAL call,
 * so failures are silently ignored and output variables keep their zero starting values. s_context
 * records the context this layer made; isAudioDeviceOpen requires it to be the current one.
 */
#include "platform/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace platform {

namespace {

// The context openAudioDevice made; null before opening and after closeAudioDevice closes it.
ALCcontext* s_context = nullptr;

// True while a context is current; OpenAL calls are made only then.
bool haveContext() { return alcGetCurrentContext() != nullptr; }

// Runs one OpenAL call with the error state cleared before and after it.
template <class F>
void call(F f) {
    // Without a current context the lambda never runs, so callers' outputs stay at their initial
    // zeros.
    if (!haveContext()) return;
    // Clearing before means an earlier error is not mixed up with this call; clearing after leaves
    // no error behind for later calls.
    alGetError();
    f();
    alGetError();
}

}  // namespace

bool openAudioDevice() {
    // A second open while one is held reuses it and reports success.
    if (s_context) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The device is closed again here so a failed open holds nothing.
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    s_context = context;
    alcMakeContextCurrent(context);
    // With AL_NONE, distance from the listener no longer lowers the gain.
    call([] { alDistanceModel(AL_NONE); });
    return true;
}

void closeAudioDevice() {
    ALCcontext* context = alcGetCurrentContext();
    // s_context is forgotten only when the current context is the one this layer made.
    if (context == s_context) s_context = nullptr;
    if (!context) return;
    ALCdevice* device = alcGetContextsDevice(context);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    if (device) alcCloseDevice(device);
}

// Both conditions are needed: a context this layer made that is no longer current counts as
// closed.
bool isAudioDeviceOpen() { return s_context != nullptr && alcGetCurrentContext() == s_context; }

// ---- sources ---------------------------------------------------------------------

std::uint32_t createAudioSource() {
    ALuint source = 0;
    // source stays 0 when no context is current or generation fails, so 0 reports failure.
    call([&] { alGenSources(1, &source); });
    return source;
}

void deleteAudioSource(std::uint32_t source) {
    // Name 0 is no source, so nothing is deleted.
    if (source == 0) return;
    call([&] { alDeleteSources(1, &source); });
}

void setAudioSourceBuffer(std::uint32_t source, std::uint32_t buffer) {
    call([&] { alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer)); });
}

void playAudioSource(std::uint32_t source) {
    call([&] { alSourcePlay(source); });
}

void stopAudioSource(std::uint32_t source) {
    call([&] { alSourceStop(source); });
}

void setAudioSourceLooping(std::uint32_t source, bool looping) {
    call([&] { alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE); });
}

void setAudioSourceGain(std::uint32_t source, float gain) {
    call([&] { alSourcef(source, AL_GAIN, gain); });
}

void setAudioSourcePitch(std::uint32_t source, float pitch) {
    call([&] { alSourcef(source, AL_PITCH, pitch); });
}

void setAudioSourcePosition(std::uint32_t source, float x, float y, float z) {
    call([&] { alSource3f(source, AL_POSITION, x, y, z); });
}

bool isAudioSourcePlaying(std::uint32_t source) {
    ALint state = 0;
    call([&] { alGetSourcei(source, AL_SOURCE_STATE, &state); });
    // A failed or skipped query leaves state at 0, which is not AL_PLAYING, so the answer is
    // false.
    return state == AL_PLAYING;
}

AudioSourceState audioSourceState(std::uint32_t source) {
    // Each property is queried on its own, so one failed query leaves only its field at zero.
    AudioSourceState state;
    ALint buffer = 0;
    ALint looping = 0;
    call([&] { alGetSourcei(source, AL_BUFFER, &buffer); });
    call([&] { alGetSourcei(source, AL_LOOPING, &looping); });
    call([&] { alGetSourcef(source, AL_GAIN, &state.gain); });
    call([&] { alGetSourcef(source, AL_PITCH, &state.pitch); });
    call([&] { alGetSource3f(source, AL_POSITION, &state.position[0], &state.position[1], &state.position[2]); });
    state.buffer = static_cast<std::uint32_t>(buffer);
    state.looping = looping == AL_TRUE;
    return state;
}

// ---- buffers ---------------------------------------------------------------------

std::uint32_t createAudioBuffer(int format, const void* samples, int bytes, int frequency) {
    ALuint buffer = 0;
    call([&] { alGenBuffers(1, &buffer); });
    // Without a buffer there is nothing to fill, so the samples are not handed to OpenAL.
    if (buffer == 0) return 0;
    call([&] { alBufferData(buffer, format, samples, bytes, frequency); });
    return buffer;
}

void deleteAudioBuffer(std::uint32_t buffer) {
    if (buffer == 0) return;
    call([&] { alDeleteBuffers(1, &buffer); });
}

AudioBufferState audioBufferState(std::uint32_t buffer) {
    AudioBufferState state;
    call([&] { alGetBufferi(buffer, AL_SIZE, &state.bytes); });
    call([&] { alGetBufferi(buffer, AL_BITS, &state.bits); });
    call([&] { alGetBufferi(buffer, AL_CHANNELS, &state.channels); });
    call([&] { alGetBufferi(buffer, AL_FREQUENCY, &state.frequency); });
    return state;
}

}  // namespace platform
