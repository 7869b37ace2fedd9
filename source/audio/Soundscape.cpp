/*
 * Runs ambient soundscapes on top of the player. SoundscapeManager owns every Soundscape, in
 * m_list and by name in its own hash table, and each Soundscape owns its SoundscapeSound objects;
 * deleting an owner deletes what it owns, and each sound's destructor stops its player sound. The
 * per-frame update passes a time step down this chain. Each sound advances its clock, starts again
 * when its next start is due, and sets its player volume from the fade factor, its envelope and
 * its chosen volume.
 */
#include "audio/Soundscape.h"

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

constexpr const char16_t* SOUNDSCAPE_READER = u"audio::Soundscape";

SoundscapeManager* s_soundscapeManager = nullptr;

}  // namespace

// ---- SoundscapeSound ----------------------------------------------------------------

SoundscapeSound::~SoundscapeSound() { stopNow(); }

void SoundscapeSound::read(const bang::Dictionary& d) {
    using bang::TYPE_NUM;
    using bang::TYPE_SYMBOL;
    bang::lookup(d, Symbol(u"sound"), TYPE_SYMBOL, sound, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"intervalStart"), TYPE_NUM, intervalStart, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"intervalEnd"), TYPE_NUM, intervalEnd, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"volumeMin"), TYPE_NUM, volumeMin, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"volumeMax"), TYPE_NUM, volumeMax, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"panMin"), TYPE_NUM, panMin, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"panMax"), TYPE_NUM, panMax, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"frequencyMin"), TYPE_NUM, frequencyMin, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"frequencyMax"), TYPE_NUM, frequencyMax, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"immediateStart"), TYPE_SYMBOL, immediateStart, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"fadeIn"), TYPE_SYMBOL, fadeIn, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"fadeInDuration"), TYPE_NUM, fadeInDuration, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"loop"), TYPE_SYMBOL, loop, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"loopDuration"), TYPE_NUM, loopDuration, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"loopFadeOut"), TYPE_SYMBOL, loopFadeOut, SOUNDSCAPE_READER);
    bang::lookup(d, Symbol(u"loopFadeOutDuration"), TYPE_NUM, loopFadeOutDuration, SOUNDSCAPE_READER);
    // reset makes the new interval and immediateStart settings take effect and stops any sound of
    // the old definition.
    reset();
}

void SoundscapeSound::reset() {
    stopNow();
    clock = 0.0f;
    playTime = 0.0f;
    playing = false;
    chosenVolume = 1.0f;
    // An immediate sound is due at once (nextStart 0); start() plays it directly, and playNow then
    // reschedules it.
    nextStart = immediateStart ? 0.0f : math::randomFloat(intervalStart, intervalEnd);
}

void SoundscapeSound::playNow() {
    // One player sound at a time: a new start cuts off the one still playing.
    if (playing) stopPlayerSound(soundId);
    chosenVolume = math::randomFloat(volumeMin, volumeMax);
    const float pan = math::randomFloat(panMin, panMax);
    const float pitch = math::randomFloat(frequencyMin, frequencyMax);
    // With fadeIn the sound starts silent; update raises its volume along the envelope.
    soundId = Player::instance()->playSound(Database::defaultDatabase(), sound, loop, fadeIn ? 0.0f : chosenVolume,
                                            pan, pitch, Sound::GROUP_MUSIC);
    // The player returns 0 when nothing could be played; the sound then counts as idle until its
    // next start.
    playing = soundId != 0;
    playTime = 0.0f;
    // The next start is timed from this start, not from the sound's end, so a sound longer than
    // the interval is cut off by its successor.
    nextStart = clock + math::randomFloat(intervalStart, intervalEnd);
}

void SoundscapeSound::stopNow() {
    if (!playing) return;
    stopPlayerSound(soundId);
    playing = false;
}

void SoundscapeSound::update(float step) {
    clock += step;
    if (playing) {
        playTime += step;
        const float t = playTime;
        float envelope = 1.0f;
        // The fade-in takes precedence: the loop fade-out only applies once the fade-in is over.
        // Example: fadeInDuration 2 at t 0.5 gives 0.25.
        if (fadeIn && fadeInDuration > t) {
            envelope = t / fadeInDuration;
        } else if (loopFadeOut) {
            // Example: loopDuration 10 and loopFadeOutDuration 2 start the fade at 8, and t 9
            // gives 0.5. A zero fade length silences the sound at once past that point.
            const float fadeStart = loopDuration - loopFadeOutDuration;
            if (t > fadeStart)
                envelope = loopFadeOutDuration > 0.0f ? 1.0f - (t - fadeStart) / loopFadeOutDuration : 0.0f;
        }
        float volume = m_soundscape->fadeFactor() * envelope;
        // Example: music at full volume (1) halves the soundscape; music at 0 leaves it untouched.
        if (m_soundscape->tracksMusicVolume()) volume *= 1.0f - 0.5f * MusicManager::instance()->maxVolume();
        // playing follows the player's answer, so once the player no longer accepts the id, the
        // sound counts as idle.
        playing = Player::instance()->setSoundVolume(soundId, volume * chosenVolume);
        // A loop runs until loopDuration is passed and is then stopped here.
        if (loop && loopDuration < playTime) {
            stopPlayerSound(soundId);
            playing = false;
        }
    }
    // Checked even while playing, so starts follow the schedule regardless of the current sound.
    if (nextStart <= clock) playNow();
}

// ---- Soundscape -----------------------------------------------------------------------

Soundscape::~Soundscape() { deleteSounds(); }

void Soundscape::deleteSounds() {
    for (SoundscapeSound* sound : m_sounds) delete sound;   // each stops its sound
    m_sounds.clear();
}

void Soundscape::read(const bang::Dictionary& definition) {
    bang::lookup(definition, Symbol(u"name"), bang::TYPE_SYMBOL, m_name, SOUNDSCAPE_READER);
    bang::lookup(definition, Symbol(u"trackMusicVolume"), bang::TYPE_SYMBOL, m_trackMusicVolume, SOUNDSCAPE_READER);
    bang::Array sounds;
    // Without a "sounds" array, the old sounds are kept as they are.
    if (!bang::lookup(definition, Symbol(u"sounds"), bang::TYPE_ARRAY, sounds, SOUNDSCAPE_READER)) return;
    deleteSounds();
    for (unsigned i = 0; i < sounds.size(); ++i) {
        const bang::Token& element = sounds.get(i);
        // Skipped elements keep their place in the count, so the index in the log is the element's
        // position in the script array.
        if (element.type() != bang::TYPE_DICT) {
            logReport(String(SOUNDSCAPE_READER) + u": sound " + string::fromUInt(i) +
                      u" of a soundscape is no dictionary; skipped");
            continue;
        }
        SoundscapeSound* sound = new SoundscapeSound(this);
        sound->read(element.dictionary());
        m_sounds.put(sound);
    }
}

void Soundscape::start() {
    // Only an inactive soundscape plays its immediate sounds, so calling start on an active one
    // does not restart them; it only cancels a fade.
    if (!m_active)
        for (SoundscapeSound* sound : m_sounds)
            if (sound->immediateStart) sound->playNow();
    m_active = true;
    m_fadingOut = false;
}

void Soundscape::fadeOut(float duration) {
    // A second call while fading keeps the running fade instead of restarting it.
    if (!m_active || m_fadingOut) return;
    m_fadingOut = true;
    m_fadeDuration = duration;
    m_fadeElapsed = 0.0f;
}

void Soundscape::stop() {
    for (SoundscapeSound* sound : m_sounds) sound->reset();
    m_active = false;
    m_fadingOut = false;
    m_fadeDuration = 0.0f;
    m_fadeElapsed = 0.0f;
}

float Soundscape::fadeFactor() const {
    if (!m_fadingOut) return 1.0f;
    // Linear from 1 to 0: a duration of 3 with 1.5 s elapsed gives 0.5, and a zero duration gives
    // 0 at once.
    return 1.0f - (m_fadeDuration > m_fadeElapsed ? m_fadeElapsed / m_fadeDuration : 1.0f);
}

void Soundscape::update(float step) {
    if (!m_active) return;
    if (m_fadingOut) {
        m_fadeElapsed += step;
        // Once the elapsed time passes the duration, the soundscape stops and all its sounds are
        // reset.
        if (m_fadeDuration < m_fadeElapsed) {
            stop();
            return;
        }
    }
    for (SoundscapeSound* sound : m_sounds) sound->update(step);
}

// ---- SoundscapeManager ----------------------------------------------------------------

SoundscapeManager* SoundscapeManager::instance() {
    if (!s_soundscapeManager) s_soundscapeManager = new SoundscapeManager();
    return s_soundscapeManager;
}

void SoundscapeManager::destroyInstance() {
    delete s_soundscapeManager;
    s_soundscapeManager = nullptr;
}

SoundscapeManager::~SoundscapeManager() { clear(); }

void SoundscapeManager::load(const String& path) {
    clear();
    framework::forEachListedDictionary(u"audio::SoundscapeManager", path,
                                       [&](unsigned, const bang::Dictionary& entry) {
                                           Soundscape* soundscape = new Soundscape();
                                           soundscape->read(entry);
                                           // m_list keeps every soundscape in file order and is
                                           // what update, clear and names walk.
                                           insert(soundscape->name(), soundscape);
                                           m_list.put(soundscape);
                                       });
}

Soundscape* SoundscapeManager::require(Symbol name, const char16_t* operation) {
    Soundscape* soundscape = find(name);
    if (!soundscape)
        logReport(String(u"audio::SoundscapeManager::") + operation + u": no soundscape named '" +
                  (name.text() ? name.text() : u"") + u"'");
    return soundscape;
}

void SoundscapeManager::start(Symbol name) {
    if (Soundscape* soundscape = require(name, u"start")) soundscape->start();
}

void SoundscapeManager::play(Symbol name) {
    // An unknown name is not logged here: find gives null, and every soundscape fades out.
    const Soundscape* named = find(name);
    for (Soundscape* soundscape : m_list) {
        if (soundscape == named)
            soundscape->start();
        else
            soundscape->fadeOut(PLAY_FADE_SECONDS);
    }
}

void SoundscapeManager::fadeOut(Symbol name, float duration) {
    if (Soundscape* soundscape = require(name, u"fadeOut")) soundscape->fadeOut(duration);
}

void SoundscapeManager::fadeOutAll(float duration) {
    for (Soundscape* soundscape : m_list) soundscape->fadeOut(duration);
}

void SoundscapeManager::update(float step) {
    for (Soundscape* soundscape : m_list) soundscape->update(step);
}

void SoundscapeManager::names(container::Vector<Symbol>& result, const String& filter) const {
    result.clear();
    for (const Soundscape* soundscape : m_list) result.put(soundscape->name());
    bang::filterSymbolsByWords(result, filter);
    bang::sortSymbols(result);
}

void SoundscapeManager::clear() {
    // The table only borrows the pointers that m_list owns, so it is cleared right after the
    // deletes.
    for (Soundscape* soundscape : m_list) delete soundscape;   // each stops its sounds
    m_list.clear();
    container::HashTable<Symbol, Soundscape*, container::Hash<Symbol>>::clear();
}

}  // namespace audio
