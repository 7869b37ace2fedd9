#pragma once
// Music: named playlists. A piece of music is a set of elements, each a looping
// sound that plays for a random duration (or for ever) with optional fade-in and
// fade-out envelopes; after an element ends, a random silence passes and a
// randomly chosen element follows, avoiding an immediate repeat unless the
// element allows it. Starting one music stops or fades out the others. The music
// can be muted for a time (everything keeps running at volume 0) and is silent
// throughout when the program runs as the screen saver.
//
// All music lives in the audio::MusicManager singleton, filled from
// "/config/music.!" (an array of dictionaries: "name", optional "silenceRange"
// and "elements", an array of element dictionaries) and advanced once per frame
// by the framework. Music plays in the music group from the default database.

#include <cstdint>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "math/Range.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace audio {

class Music;

class MusicElement {
public:
    explicit MusicElement(Music* music) : m_music(music) {}
    // Stops its sound.
    ~MusicElement();
    MusicElement(const MusicElement&) = delete;
    MusicElement& operator=(const MusicElement&) = delete;

    // Each key present overwrites its field.
    void read(const bang::Dictionary& definition);
    void start();
    void stop();
    void update(float step);
    // The envelope at the play time (0 when not playing) times the chosen volume.
    float envelopeVolume() const;
    // The music's fade factor x the envelope volume, 0 in screen-saver mode or
    // while the manager is muted.
    float effectiveVolume() const;
    bool isFinished() const { return !playing; }

    // ---- definition ---------------------------------------------------------------
    Symbol sound;
    math::FloatRange durationRange{0.0f, 0.0f};
    math::FloatRange volumeRange{1.0f, 1.0f};
    math::FloatRange frequencyRange{1.0f, 1.0f};
    bool infinite = false;
    bool fadeIn = false;
    float fadeInStart = 0.0f;
    float fadeInDuration = 0.0f;
    bool fadeOut = false;
    float fadeOutEnd = 0.0f;
    float fadeOutDuration = 0.0f;
    bool allowRepeat = true;

    // ---- run time -----------------------------------------------------------------
    float duration = 0.0f;   // -1 when infinite
    float chosenVolume = 1.0f;
    float playTime = 0.0f;
    bool playing = false;
    std::uint32_t soundId = 0;

private:
    Music* m_music;
};

class Music {
public:
    Music() = default;
    // Stops its elements.
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // "name"; "silenceRange" when present; "elements" when present replaces the
    // elements (the old ones are stopped first) and forgets the current and
    // previous element.
    void read(const bang::Dictionary& definition);
    // Without elements nothing. When inactive, a random element starts at once;
    // a fade-out in progress is cancelled.
    void start();
    void stop();
    // Nothing when inactive or already fading out.
    void fadeOut(float duration);
    float fadeFactor() const;
    void update(float step);

    Symbol name() const { return m_name; }
    bool isActive() const { return m_active; }
    bool isFadingOut() const { return m_fadingOut; }
    MusicElement* current() const { return m_current; }
    MusicElement* previous() const { return m_previous; }
    const math::FloatRange& silenceRange() const { return m_silenceRange; }
    float silenceLeft() const { return m_silenceLeft; }
    unsigned elementCount() const { return m_elements.size(); }
    MusicElement* elementAt(unsigned index) { return m_elements.get(index); }

private:
    void deleteElements();

    Symbol m_name;
    container::Vector<MusicElement*> m_elements;
    MusicElement* m_current = nullptr;
    MusicElement* m_previous = nullptr;
    math::FloatRange m_silenceRange;
    float m_silenceLeft = 0.0f;
    bool m_active = false;
    bool m_fadingOut = false;
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
};

class MusicManager : public container::HashTable<Symbol, Music*, container::Hash<Symbol>> {
public:
    // Made on first use.
    static MusicManager* instance();
    static bool exists();
    static void destroyInstance();

    MusicManager() = default;
    ~MusicManager() override;
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // Replaces all music with that of the script file.
    void load(const String& path);
    // Nothing when that music is active and not fading. Otherwise every other
    // active music fades out over `duration` (fade) or stops, and the named music
    // starts. An unknown name starts nothing (one log line).
    void play(Symbol name, bool fade, float duration);
    void stopAll();
    // A negative duration mutes until unmute.
    void mute(float duration);
    void unmute();
    bool isMuted() const { return m_muted; }
    // The largest envelope volume of the current elements of active music; 0
    // when there is none. Fading and muting do not count.
    float maxVolume() const;
    void update(float step);
    // Stops and deletes all music.
    void clear();

    unsigned musicCount() const { return m_list.size(); }
    Music* musicAt(unsigned index) { return m_list.get(index); }

private:
    container::Vector<Music*> m_list;
    bool m_muted = false;
    float m_muteElapsed = 0.0f;
    float m_muteDuration = 0.0f;
};

}  // namespace audio
