#pragma once
// audio::Player: the one way the game makes sound. It opens the sound device
// once, keeps one audio::Sound (one device source) per playing sound, mixes each
// through a master volume and its group's volume, starts queued sounds and
// removes finished ones once per frame.
//
// Sounds are named assets of a database: the player asks the database's sound
// library for the buffer of a name. Sound ids come from one process-wide counter
// that starts at 1, so 0 never names a sound.
//
// Until initialize, every operation does nothing and answers 0 or false. When no
// device can be opened the player still counts as initialized (the game runs
// silent): its sounds come and go, and the device calls have no effect.

#include <cstdint>

#include "container/Vector.h"
#include "misc/Symbol.h"

class Database;

namespace audio {

class Sound;
class SoundBuffer;

// Opens the default device with one context and no distance attenuation.
// Always true; when no device opens, one log line says the game runs silent.
bool startOpenAL();
// Closes the device again. Always true.
bool stopOpenAL();

// Set once by the application when it runs as the screen saver; music is silent then.
void setScreensaverMode(bool on);
bool isScreensaverMode();

class Player {
public:
    // Made on first use.
    static Player* instance();
    static bool exists();
    // Deletes the player (shutting it down when it is initialized).
    static void destroyInstance();

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Starts the device when not yet initialized; true when initialized.
    bool initialize();
    // Stops and deletes every sound and closes the device. Always true.
    bool shutDown();
    bool isInitialized() const { return m_initialized; }

    // Starts the queued sounds in queue order, then removes every sound that no
    // longer plays. The step is not used.
    void update(float step);

    // Plays the named sound of the database's sound library at once; answers its
    // id, or 0 when not initialized or the library holds no such sound.
    std::uint32_t playSound(Database* database, Symbol name, int group);
    std::uint32_t playSound(Database* database, Symbol name, bool loop, float volume, float pan, float pitch,
                            int group);
    std::uint32_t playBuffer(SoundBuffer* buffer, bool loop, float volume, float pan, float pitch, int group);

    // Queues the named sound for the next update, unless a queued record for the
    // same buffer exists (its parameters stand).
    void queueSound(Database* database, Symbol name, int group);
    void queueSound(Database* database, Symbol name, bool loop, float volume, float pan, float pitch, int group);

    // The sound is removed at the next update; false when no held sound has the id.
    bool stopSound(std::uint32_t id);
    // False when no held sound has the id (so callers learn that it has ended).
    bool setSoundVolume(std::uint32_t id, float volume);
    // Stops and deletes every held sound and empties the queue.
    void stopAll();
    // Stops and deletes the held sounds that play the buffer and drops its queued
    // record: the library calls this before it deletes a buffer.
    void forgetBuffer(const SoundBuffer* buffer);

    // True when a held sound or a queued record plays a buffer of that name.
    bool isSoundPlaying(Symbol name) const;
    bool isBufferInUse(const SoundBuffer* buffer) const;

    // Appends a group of volume 1 and answers its index.
    int createGroup();
    // 1 for a group that does not exist.
    float groupVolume(int group) const;
    // Clamped to [0, 1]; re-applies the gain of the group's sounds when it changes.
    void setGroupVolume(int group, float volume);
    float masterVolume() const { return m_masterVolume; }
    // Stored as given; re-applies the gain of every sound when it changes.
    void setMasterVolume(float volume);

    // The held sound with that id, or null.
    Sound* findSound(std::uint32_t id) const;
    unsigned soundCount() const { return m_sounds.size(); }
    Sound* soundAt(unsigned index) const { return m_sounds.get(index); }
    unsigned pendingCount() const { return m_pending.size(); }

private:
    struct PendingPlay {
        SoundBuffer* buffer = nullptr;
        bool loop = false;
        float volume = 1.0f;
        float pan = 0.0f;
        float pitch = 1.0f;
        int group = 0;
    };

    Player();
    ~Player();

    // The named buffer of the database's sound library; null (with a log line)
    // when there is none.
    SoundBuffer* lookUp(Database* database, Symbol name) const;
    void queueBuffer(SoundBuffer* buffer, bool loop, float volume, float pan, float pitch, int group);

    bool m_initialized = false;
    float m_masterVolume = 1.0f;
    container::Vector<PendingPlay> m_pending;
    container::Vector<Sound*> m_sounds;
    container::Vector<float> m_groupVolumes;
};

// Stops sound `id` when the player exists (sounds may outlive it at shutdown).
inline void stopPlayerSound(std::uint32_t id) {
    if (Player::exists()) Player::instance()->stopSound(id);
}

}  // namespace audio
