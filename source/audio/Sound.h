#pragma once
// audio::Sound: one playing sound, owned by the player. It holds one device
// source from construction to destruction and plays one sound buffer on it.
//
// Its volume is kept in [0, 1]; the gain the device gets is
// clamp(group volume x master volume x volume, 0, 1) with the player's volumes.
// Its pan (-1 left, 0 centre, 1 right, not limited) becomes a direction of
// pan x 90 degrees from straight ahead; its pitch is kept in [0.5, 2].

#include <cstdint>

namespace audio {

class SoundBuffer;

class Sound {
public:
    // The player's two sound groups, made in this order by its constructor.
    static constexpr int GROUP_SOUND_EFFECTS = 0;
    static constexpr int GROUP_MUSIC = 1;

    // Generates the device source.
    Sound();
    // Stops, unbinds the buffer and deletes the source.
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Takes the next id, binds the buffer (loading it on first use), plays, sets
    // looping after the play, then the volume, pan and pitch. Always true.
    bool play(SoundBuffer* buffer, bool loop, float volume, float pan, float pitch, int group);
    bool isPlaying() const;
    void stop();

    void setVolume(float volume);
    void setPan(float pan);
    void setPitch(float pitch);
    // Sets the device gain from the volume and the player's group and master volumes.
    void applyGain();

    SoundBuffer* buffer() const { return m_buffer; }
    std::uint32_t id() const { return m_id; }
    std::uint32_t source() const { return m_source; }
    float volume() const { return m_volume; }
    int group() const { return m_group; }

private:
    SoundBuffer* m_buffer = nullptr;
    std::uint32_t m_id = 0;
    std::uint32_t m_source = 0;
    float m_volume = 0.0f;
    int m_group = 0;
};

}  // namespace audio
