/*
 * Plays named pieces of music made of randomly chosen, randomly timed looping sounds. MusicManager
 * reads the pieces from a list file, owns them in an ordered list and finds them by name through
 * its hash-table base; once per frame its update advances each Music, which advances its current
 * MusicElement. An element plays through Player and pushes its volume every frame. A false answer
 * from Player means the sound is gone, which ends the element. Each element's volume combines the
 * owner's fade factor, its own envelope and the manager's mute state. Every random choice draws
 * from musicRandom.
 */
#include "audio/Music.h"

#include "audio/Player.h"
#include "audio/Sound.h"
#include "bang/Array.h"
#include "bang/Database.h"
#include "bang/Lookup.h"
#include "framework/ListFile.h"
#include "math/Random.h"
#include "misc/Log.h"

namespace audio {

namespace {

// Reader name passed to every lookup and log line here.
constexpr const char16_t* MUSIC_READER = u"audio::Music";

// Created only by instance; exists checks it so volume queries never create a manager.
MusicManager* s_musicManager = nullptr;

// Example: lerp(0.2, 1, 0.5) is 0.6.
float lerp(float a, float b, float u) { return a + (b - a) * u; }

// The music's own random numbers (seeded from the shared generator when the
// music is loaded). A piece ends when its sound has played out, which the
// sound device measures in real time: drawn from the shared generator, the
// choices made then would shift every number the game draws after them, and
// a run with a fixed seed and the same events would not repeat its frames.
math::Random& musicRandom() {
    // Seed 0 until MusicManager::load reseeds it.
    static math::Random generator(0);
    return generator;
}

}  // namespace

// ---- MusicElement -------------------------------------------------------------------

MusicElement::~MusicElement() { stop(); }

void MusicElement::read(const bang::Dictionary& d) {
    using bang::TYPE_ARRAY;
    using bang::TYPE_NUM;
    using bang::TYPE_SYMBOL;
    bang::lookup(d, Symbol(u"sound"), TYPE_SYMBOL, sound, MUSIC_READER);
    bang::lookup(d, Symbol(u"durationRange"), TYPE_ARRAY, durationRange, MUSIC_READER);
    bang::lookup(d, Symbol(u"volumeRange"), TYPE_ARRAY, volumeRange, MUSIC_READER);
    bang::lookup(d, Symbol(u"frequencyRange"), TYPE_ARRAY, frequencyRange, MUSIC_READER);
    bang::lookup(d, Symbol(u"infinite"), TYPE_SYMBOL, infinite, MUSIC_READER);
    bang::lookup(d, Symbol(u"fadeIn"), TYPE_SYMBOL, fadeIn, MUSIC_READER);
    bang::lookup(d, Symbol(u"fadeInStart"), TYPE_NUM, fadeInStart, MUSIC_READER);
    bang::lookup(d, Symbol(u"fadeInDuration"), TYPE_NUM, fadeInDuration, MUSIC_READER);
    bang::lookup(d, Symbol(u"fadeOut"), TYPE_SYMBOL, fadeOut, MUSIC_READER);
    bang::lookup(d, Symbol(u"fadeOutEnd"), TYPE_NUM, fadeOutEnd, MUSIC_READER);
    bang::lookup(d, Symbol(u"fadeOutDuration"), TYPE_NUM, fadeOutDuration, MUSIC_READER);
    bang::lookup(d, Symbol(u"allowRepeat"), TYPE_SYMBOL, allowRepeat, MUSIC_READER);
}

void MusicElement::start() {
    playTime = 0.0f;
    // Infinite elements get -1, which update never compares, so they end only through stop or a
    // lost sound.
    duration = infinite ? -1.0f : durationRange.random(musicRandom());
    chosenVolume = volumeRange.random(musicRandom());
    const float pitch = frequencyRange.random(musicRandom());
    // The volume is computed while playing is still false, so the envelope uses t = 0. With a
    // fade-in the sound starts at fadeInStart times the chosen volume.
    soundId = Player::instance()->playSound(Database::defaultDatabase(), sound, true, effectiveVolume(), 0.0f, pitch,
                                            Sound::GROUP_MUSIC);
    // A zero id (player not initialized, or no such sound) makes the element finished at once. Its
    // Music then waits a silence and picks again.
    playing = soundId != 0;
}

void MusicElement::stop() {
    if (playing) stopPlayerSound(soundId);
    playing = false;
}

void MusicElement::update(float step) {
    if (!playing) return;
    playTime += step;
    // Strict comparison: with duration 12 and steps of 0.1, the sound stops on the frame playTime
    // first exceeds 12.
    if (!infinite && duration < playTime) {
        stopPlayerSound(soundId);
        playing = false;
    } else {
        // The player drops a sound once it stops playing, so a false answer here marks the element
        // finished.
        playing = Player::instance()->setSoundVolume(soundId, effectiveVolume());
    }
}

float MusicElement::envelopeVolume() const {
    const float t = playing ? playTime : 0.0f;
    // The fade-in wins over the fade-out while it lasts. The t < fadeInDuration guard keeps a zero
    // duration from dividing. Example: start 0.2, duration 4, t = 1 gives lerp(0.2, 1, 0.25) = 0.4
    // times chosenVolume.
    if (fadeIn && t < fadeInDuration) return lerp(fadeInStart, 1.0f, t / fadeInDuration) * chosenVolume;
    float envelope = 1.0f;
    if (!infinite && fadeOut) {
        // Example: duration 10, fadeOutDuration 3, fadeOutEnd 0, t = 8.5. fadeStart is 7, so the
        // envelope is lerp(1, 0, 0.5) = 0.5. A zero fade-out duration jumps straight to
        // fadeOutEnd.
        const float fadeStart = duration - fadeOutDuration;
        if (t > fadeStart)
            envelope = fadeOutDuration > 0.0f ? lerp(1.0f, fadeOutEnd, (t - fadeStart) / fadeOutDuration) : fadeOutEnd;
    }
    return envelope * chosenVolume;
}

float MusicElement::effectiveVolume() const {
    if (isScreensaverMode()) return 0.0f;
    // exists guards the call so an element never creates the manager just to ask about muting.
    if (MusicManager::exists() && MusicManager::instance()->isMuted()) return 0.0f;
    return m_music->fadeFactor() * envelopeVolume();
}

// ---- Music --------------------------------------------------------------------------------

Music::~Music() { deleteElements(); }

void Music::deleteElements() {
    for (MusicElement* element : m_elements) delete element;   // each stops its sound
    m_elements.clear();
    // Both pointed into the deleted elements.
    m_current = nullptr;
    m_previous = nullptr;
}

void Music::read(const bang::Dictionary& definition) {
    bang::lookup(definition, Symbol(u"name"), bang::TYPE_SYMBOL, m_name, MUSIC_READER);
    bang::lookup(definition, Symbol(u"silenceRange"), bang::TYPE_ARRAY, m_silenceRange, MUSIC_READER);
    bang::Array elements;
    // Without an "elements" key the old elements stay, though the name and silence range may
    // already have changed.
    if (!bang::lookup(definition, Symbol(u"elements"), bang::TYPE_ARRAY, elements, MUSIC_READER)) return;
    deleteElements();
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& entry = elements.get(i);
        // The logged index counts entries of the source array, including skipped ones.
        if (entry.type() != bang::TYPE_DICT) {
            logReport(String(MUSIC_READER) + u": element " + string::fromUInt(i) +
                      u" of a music is no dictionary; skipped");
            continue;
        }
        MusicElement* element = new MusicElement(this);
        element->read(entry.dictionary());
        m_elements.put(element);
    }
}

void Music::start() {
    if (m_elements.isEmpty()) return;
    // An active music keeps its current element; calling start again only cancels a fade-out.
    if (!m_active) {
        m_current = m_elements.get(static_cast<unsigned>(musicRandom().next()) % m_elements.size());
        m_current->start();
    }
    m_active = true;
    m_fadingOut = false;
}

void Music::stop() {
    // m_previous is kept, so the next start still avoids nothing but picks from all elements.
    if (!m_active) return;
    if (m_current) m_current->stop();
    m_current = nullptr;
    m_active = false;
    m_fadingOut = false;
}

void Music::fadeOut(float duration) {
    // A second fadeOut while fading is ignored, so the elapsed time does not restart.
    if (!m_active || m_fadingOut) return;
    m_fadingOut = true;
    m_fadeDuration = duration;
    m_fadeElapsed = 0.0f;
}

float Music::fadeFactor() const {
    if (!m_fadingOut) return 1.0f;
    // Example: duration 2, elapsed 0.5 gives 0.75. A zero duration gives 0 immediately.
    return 1.0f - (m_fadeDuration > m_fadeElapsed ? m_fadeElapsed / m_fadeDuration : 1.0f);
}

void Music::update(float step) {
    if (!m_active) return;
    if (m_fadingOut) {
        m_fadeElapsed += step;
        // The music stops on the frame the elapsed time passes the duration, before any element is
        // advanced.
        if (m_fadeDuration < m_fadeElapsed) {
            stop();
            return;
        }
    }
    if (m_elements.isEmpty()) return;
    if (m_current) {
        m_current->update(step);
        if (m_current->isFinished()) {
            m_previous = m_current;
            m_current = nullptr;
            // The silence is drawn the frame the element ends. The same frame's step is subtracted
            // below.
            m_silenceLeft = m_silenceRange.random(musicRandom());
        }
    }
    if (m_current) return;
    m_silenceLeft -= step;
    // Only reached after an element ended. Start picks the first element itself, so the initial
    // zero silence never matters.
    if (m_silenceLeft > 0.0f) return;

    container::Vector<MusicElement*> candidates;
    for (MusicElement* element : m_elements)
        if (element != m_previous || m_previous->allowRepeat) candidates.put(element);
    if (candidates.isEmpty()) return;
    // Index is the unsigned draw modulo the candidate count, as in start.
    m_current = candidates.get(static_cast<unsigned>(musicRandom().next()) % candidates.size());
    m_current->start();
}

// ---- MusicManager -------------------------------------------------------------------------

MusicManager* MusicManager::instance() {
    if (!s_musicManager) s_musicManager = new MusicManager();
    return s_musicManager;
}

bool MusicManager::exists() { return s_musicManager != nullptr; }

void MusicManager::destroyInstance() {
    delete s_musicManager;
    s_musicManager = nullptr;
}

MusicManager::~MusicManager() { clear(); }

void MusicManager::load(const String& path) {
    clear();
    // Reseeded from math::randomSeed on each load, so the music's choices never consume the shared
    // generator.
    musicRandom().setSeed(math::randomSeed());
    // Called once per listed dictionary; the index is unused. m_list owns each Music and keeps
    // file order, and the table maps its name to it.
    framework::forEachListedDictionary(u"audio::MusicManager", path, [&](unsigned, const bang::Dictionary& entry) {
        Music* music = new Music();
        music->read(entry);
        insert(music->name(), music);
        m_list.put(music);
    });
}

void MusicManager::play(Symbol name, bool fade, float duration) {
    Music* named = find(name);
    // Asking again for the music already playing does not restart or re-pick it.
    if (named && named->isActive() && !named->isFadingOut()) return;
    for (Music* music : m_list) {
        // The named music is skipped. If it was fading, its start below cancels the fade.
        if (music == named || !music->isActive()) continue;
        if (fade)
            music->fadeOut(duration);
        else
            music->stop();
    }
    if (named)
        named->start();
    else
        logReport(String(u"audio::MusicManager::play: no music named '") + (name.text() ? name.text() : u"") + u"'");
}

void MusicManager::stopAll() {
    for (Music* music : m_list) music->stop();
}

void MusicManager::mute(float duration) {
    m_muted = true;
    m_muteElapsed = 0.0f;
    // The state is only stored here. Elements read isMuted each frame through effectiveVolume, so
    // sounds keep playing at volume 0.
    m_muteDuration = duration;
}

void MusicManager::unmute() { m_muted = false; }

float MusicManager::maxVolume() const {
    float loudest = 0.0f;
    for (const Music* music : m_list) {
        // Inactive music, or music between elements, contributes nothing.
        if (!music->isActive() || !music->current()) continue;
        const float volume = music->current()->envelopeVolume();
        if (volume > loudest) loudest = volume;
    }
    return loudest;
}

void MusicManager::update(float step) {
    if (m_muted) {
        m_muteElapsed += step;
        // A negative duration never expires. Duration 3 unmutes on the frame the elapsed time
        // reaches 3.
        if (m_muteDuration >= 0.0f && m_muteDuration <= m_muteElapsed) m_muted = false;
    }
    // Mute is resolved first, so elements push this frame's volume with the updated mute state.
    for (Music* music : m_list) music->update(step);
}

void MusicManager::clear() {
    // Sounds are stopped before deletion. Elements also stop in their destructors.
    stopAll();
    for (Music* music : m_list) delete music;
    m_list.clear();
    // Emptying the base table leaves no name mapped to a deleted Music.
    container::HashTable<Symbol, Music*, container::Hash<Symbol>>::clear();
}

}  // namespace audio
