/*
 * Wraps one platform audio source for its whole life: the constructor creates it, and the
 * destructor stops it, unbinds its buffer and deletes it. play binds a buffer, takes the next id
 * and starts the source. The gain always combines the player's group and master volumes with the
 * sound's own clamped volume.
 */
#include "audio/Sound.h"

#include <algorithm>
#include <cmath>

#include "audio/Player.h"
#include "audio/SoundBuffer.h"
#include "platform/AudioDevice.h"

namespace audio {

namespace {

// The last id handed out; the first sound gets 1.
std::uint32_t s_lastId = 0;

constexpr float DEGREES_TO_RADIANS = 0.017453292519943295f;

}  // namespace

Sound::Sound() { m_source = platform::createAudioSource(); }

Sound::~Sound() {
    stop();
    platform::setAudioSourceBuffer(m_source, 0);
    platform::deleteAudioSource(m_source);
}

bool Sound::play(SoundBuffer* buffer, bool loop, float volume, float pan, float pitch, int group) {
    m_buffer = buffer;
    // Ids rise by one per play across all sounds.
    m_id = ++s_lastId;
    m_group = group;
    // A null buffer binds buffer 0.
    platform::setAudioSourceBuffer(m_source, buffer ? buffer->buffer() : 0);
    platform::playAudioSource(m_source);
    if (loop) platform::setAudioSourceLooping(m_source, true);
    setVolume(volume);
    setPan(pan);
    setPitch(pitch);
    return true;
}

bool Sound::isPlaying() const { return platform::isAudioSourcePlaying(m_source); }

void Sound::stop() {
    if (isPlaying()) platform::stopAudioSource(m_source);
}

void Sound::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    applyGain();
}

void Sound::applyGain() {
    const Player* player = Player::exists() ? Player::instance() : nullptr;
    const float group = player ? player->groupVolume(m_group) : 1.0f;
    const float master = player ? player->masterVolume() : 1.0f;
    // Example: group 0.5, master 0.8, volume 1 gives gain 0.4.
    platform::setAudioSourceGain(m_source, std::clamp(group * master * m_volume, 0.0f, 1.0f));
}

void Sound::setPan(float pan) {
    // Pan -1 places the source at (-1, 0, 0), pan 0 straight ahead at (0, 0, 1), and pan 1 at (1,
    // 0, 0).
    const float angle = pan * 90.0f * DEGREES_TO_RADIANS;
    platform::setAudioSourcePosition(m_source, std::sin(angle), 0.0f, std::cos(angle));
}

// Pitch is clamped to [0.5, 2].
void Sound::setPitch(float pitch) { platform::setAudioSourcePitch(m_source, std::clamp(pitch, 0.5f, 2.0f)); }

}  // namespace audio
