#pragma once
// Soundscapes: named ambient beds. Each is a set of sounds, every one replayed
// at random intervals with a random volume, pan and pitch, optionally fading in,
// optionally looping for a set time and fading out at its end. A soundscape can
// dip its volume while music is loud.
//
// All soundscapes live in the audio::SoundscapeManager singleton, filled from
// "/config/soundscapes.!" (an array of dictionaries: "name", optional
// "trackMusicVolume" and "sounds", an array of sound dictionaries) and advanced
// once per frame by the framework. Their sounds play in the music group from the
// default database.

#include <cstdint>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace audio {

class Soundscape;

class SoundscapeSound {
public:
    explicit SoundscapeSound(Soundscape* soundscape) : m_soundscape(soundscape) {}
    // Stops its sound.
    ~SoundscapeSound();
    SoundscapeSound(const SoundscapeSound&) = delete;
    SoundscapeSound& operator=(const SoundscapeSound&) = delete;

    // Each key present overwrites its field; then reset.
    void read(const bang::Dictionary& definition);
    // Stops the sound and schedules the first play afresh from a clock of 0.
    void reset();
    void playNow();
    void stopNow();
    void update(float step);

    // ---- definition ---------------------------------------------------------------
    Symbol sound;
    float intervalStart = 0.0f;
    float intervalEnd = 0.0f;
    float volumeMin = 1.0f;
    float volumeMax = 1.0f;
    float panMin = 0.0f;
    float panMax = 0.0f;
    float frequencyMin = 1.0f;
    float frequencyMax = 1.0f;
    bool immediateStart = false;
    bool fadeIn = false;
    float fadeInDuration = 0.0f;
    bool loop = false;
    float loopDuration = 0.0f;
    bool loopFadeOut = false;
    float loopFadeOutDuration = 0.0f;

    // ---- run time -----------------------------------------------------------------
    float clock = 0.0f;
    float chosenVolume = 1.0f;
    float playTime = 0.0f;
    bool playing = false;
    std::uint32_t soundId = 0;
    float nextStart = 0.0f;

private:
    Soundscape* m_soundscape;
};

class Soundscape {
public:
    Soundscape() = default;
    // Stops its sounds.
    ~Soundscape();
    Soundscape(const Soundscape&) = delete;
    Soundscape& operator=(const Soundscape&) = delete;

    // "name"; "trackMusicVolume" when present; "sounds" when present replaces the
    // sounds (the old ones are stopped first).
    void read(const bang::Dictionary& definition);
    // Plays the immediate sounds when it was not active; cancels a fade-out.
    void start();
    // Nothing when inactive or already fading out.
    void fadeOut(float duration);
    // Resets every sound; inactive.
    void stop();
    float fadeFactor() const;
    void update(float step);

    Symbol name() const { return m_name; }
    bool isActive() const { return m_active; }
    bool isFadingOut() const { return m_fadingOut; }
    bool tracksMusicVolume() const { return m_trackMusicVolume; }
    unsigned soundCount() const { return m_sounds.size(); }
    SoundscapeSound* soundAt(unsigned index) { return m_sounds.get(index); }

private:
    void deleteSounds();

    Symbol m_name;
    container::Vector<SoundscapeSound*> m_sounds;
    bool m_active = false;
    bool m_fadingOut = false;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
    bool m_trackMusicVolume = false;
};

class SoundscapeManager : public container::HashTable<Symbol, Soundscape*, container::Hash<Symbol>> {
public:
    // Made on first use.
    static SoundscapeManager* instance();
    static void destroyInstance();

    SoundscapeManager() = default;
    ~SoundscapeManager() override;
    SoundscapeManager(const SoundscapeManager&) = delete;
    SoundscapeManager& operator=(const SoundscapeManager&) = delete;

    // Replaces every soundscape with those of the script file.
    void load(const String& path);
    // An unknown name does nothing (one log line).
    void start(Symbol name);
    // Starts the named soundscape and fades every other one out over 3 s.
    void play(Symbol name);
    void fadeOut(Symbol name, float duration);
    void fadeOutAll(float duration);
    void update(float step);
    // The names that pass the word filter, sorted by text.
    void names(container::Vector<Symbol>& result, const String& filter) const;
    // Stops and deletes every soundscape.
    void clear();

    unsigned soundscapeCount() const { return m_list.size(); }
    Soundscape* soundscapeAt(unsigned index) { return m_list.get(index); }

    // Other soundscapes fade out over this when one is played.
    static constexpr float PLAY_FADE_SECONDS = 3.0f;

private:
    // The named soundscape, or null with one log line.
    Soundscape* require(Symbol name, const char16_t* operation);

    container::Vector<Soundscape*> m_list;
};

}  // namespace audio
