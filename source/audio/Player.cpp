/*
 * Opens and closes the sound device, holds the screen-saver flag, and runs the Player singleton
 * that owns every live Sound. playBuffer makes and starts a Sound at once. Queued plays wait in
 * m_pending until update, which starts them and then deletes every Sound that no longer plays.
 * Group and master volumes live here, and each Sound reads them back in applyGain, so the volume
 * setters reapply gain to the affected sounds. All play and stop calls need initialize to have run
 * first.
 */
#include "audio/Player.h"

#include <algorithm>

#include "audio/Library.h"
#include "audio/Sound.h"
#include "audio/SoundBuffer.h"
#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "misc/Log.h"
#include "platform/AudioDevice.h"

namespace audio {

namespace {

Player* s_player = nullptr;
// Read by the music code to silence itself.
bool s_screensaverMode = false;

}  // namespace

// ---- the device -------------------------------------------------------------------

bool startOpenAL() {
    // A missing device is only logged. The function still succeeds, so the player counts as
    // initialized.
    if (!platform::openAudioDevice())
        logReport(u"Audio: no sound device could be opened; the game runs silent");
    return true;
}

bool stopOpenAL() {
    platform::closeAudioDevice();
    return true;
}

void setScreensaverMode(bool on) { s_screensaverMode = on; }

bool isScreensaverMode() { return s_screensaverMode; }

// ---- the player -------------------------------------------------------------------

Player* Player::instance() {
    // Created on first use; destroyInstance resets it so a later call makes a fresh player.
    if (!s_player) s_player = new Player();
    return s_player;
}

bool Player::exists() { return s_player != nullptr; }

void Player::destroyInstance() {
    delete s_player;   // its sounds still reach it for their gain while they go
    s_player = nullptr;
}

Player::Player() {
    // Creation order fixes these groups at indices 0 and 1.
    createGroup();   // Sound::GROUP_SOUND_EFFECTS
    createGroup();   // Sound::GROUP_MUSIC
}

Player::~Player() { shutDown(); }

bool Player::initialize() {
    // Once initialized, further calls do not reopen the device.
    if (!m_initialized) m_initialized = startOpenAL();
    return m_initialized;
}

bool Player::shutDown() {
    if (!m_initialized) return true;
    stopAll();
    while (!m_sounds.isEmpty()) delete m_sounds.pop();
    stopOpenAL();
    m_initialized = false;
    return true;
}

void Player::update(float) {
    if (!m_initialized) return;
    // Queued sounds start before the reap below, so they are checked in the same frame they begin.
    for (const PendingPlay& play : m_pending)
        playBuffer(play.buffer, play.loop, play.volume, play.pan, play.pitch, play.group);
    m_pending.clear();

    unsigned i = 0;
    // removeAtUnordered moves another sound into slot i, so i only advances past kept sounds.
    while (i < m_sounds.size()) {
        Sound* sound = m_sounds.get(i);
        if (sound->isPlaying()) {
            ++i;
            continue;
        }
        delete sound;
        m_sounds.removeAtUnordered(i);
    }
}

SoundBuffer* Player::lookUp(Database* database, Symbol name) const {
    // A null database, or one that answers null from asKorveldDatabase, leads to the not-found log
    // line and a null buffer.
    KorveldDatabase* assets = database ? database->asKorveldDatabase() : nullptr;
    SoundBuffer* buffer = assets ? assets->soundLibrary()->find(name) : nullptr;
    if (!buffer) logReport(String(u"Sound not found: ") + (name.text() ? name.text() : u""));
    return buffer;
}

std::uint32_t Player::playSound(Database* database, Symbol name, int group) {
    // Plays once, at full volume, centred and at normal pitch.
    return playSound(database, name, false, 1.0f, 0.0f, 1.0f, group);
}

std::uint32_t Player::playSound(Database* database, Symbol name, bool loop, float volume, float pan, float pitch,
                                int group) {
    if (!m_initialized) return 0;
    SoundBuffer* buffer = lookUp(database, name);
    if (!buffer) return 0;
    return playBuffer(buffer, loop, volume, pan, pitch, group);
}

std::uint32_t Player::playBuffer(SoundBuffer* buffer, bool loop, float volume, float pan, float pitch, int group) {
    if (!m_initialized) return 0;
    Sound* sound = new Sound();
    // Kept before it plays: its gain reads the player's volumes.
    m_sounds.put(sound);
    sound->play(buffer, loop, volume, pan, pitch, group);
    // The id is assigned inside play from the process-wide counter.
    return sound->id();
}

void Player::queueSound(Database* database, Symbol name, int group) {
    queueSound(database, name, false, 1.0f, 0.0f, 1.0f, group);
}

void Player::queueSound(Database* database, Symbol name, bool loop, float volume, float pan, float pitch,
                        int group) {
    if (!m_initialized) return;
    if (SoundBuffer* buffer = lookUp(database, name)) queueBuffer(buffer, loop, volume, pan, pitch, group);
}

void Player::queueBuffer(SoundBuffer* buffer, bool loop, float volume, float pan, float pitch, int group) {
    // Only the first record per buffer counts. Queuing the same sound twice in one frame plays it
    // once, with the first call's parameters.
    for (const PendingPlay& play : m_pending)
        if (play.buffer == buffer) return;
    PendingPlay play;
    play.buffer = buffer;
    play.loop = loop;
    play.volume = volume;
    play.pan = pan;
    play.pitch = pitch;
    play.group = group;
    m_pending.put(play);
}

Sound* Player::findSound(std::uint32_t id) const {
    // Zero is the failure id of playSound, so it is never searched.
    if (id == 0) return nullptr;
    for (Sound* sound : m_sounds)
        if (sound->id() == id) return sound;
    return nullptr;
}

bool Player::stopSound(std::uint32_t id) {
    if (!m_initialized) return false;
    Sound* sound = findSound(id);
    if (!sound) return false;
    // The Sound stays held; update deletes it once it no longer plays.
    sound->stop();
    return true;
}

bool Player::setSoundVolume(std::uint32_t id, float volume) {
    if (!m_initialized) return false;
    Sound* sound = findSound(id);
    if (!sound) return false;
    sound->setVolume(volume);
    return true;
}

void Player::stopAll() {
    if (!m_initialized) return;
    while (!m_sounds.isEmpty()) delete m_sounds.pop();   // the destructor stops and unbinds
    m_pending.clear();
}

// Runs whether or not the player is initialized.
void Player::forgetBuffer(const SoundBuffer* buffer) {
    unsigned i = 0;
    while (i < m_sounds.size()) {
        Sound* sound = m_sounds.get(i);
        if (sound->buffer() != buffer) {
            ++i;
            continue;
        }
        delete sound;
        m_sounds.removeAtUnordered(i);
    }
    for (unsigned p = 0; p < m_pending.size(); ++p) {
        if (m_pending.get(p).buffer == buffer) {
            m_pending.removeAt(p);
            // queueBuffer never keeps two records for one buffer, so one removal is enough.
            break;   // one record per buffer
        }
    }
}

bool Player::isSoundPlaying(Symbol name) const {
    if (!m_initialized) return false;
    for (const Sound* sound : m_sounds)
        if (sound->buffer() && sound->buffer()->name() == name) return true;
    for (const PendingPlay& play : m_pending)
        if (play.buffer && play.buffer->name() == name) return true;
    return false;
}

bool Player::isBufferInUse(const SoundBuffer* buffer) const {
    if (!m_initialized) return false;
    for (const Sound* sound : m_sounds)
        if (sound->buffer() == buffer) return true;
    for (const PendingPlay& play : m_pending)
        if (play.buffer == buffer) return true;
    return false;
}

int Player::createGroup() {
    m_groupVolumes.put(1.0f);
    // The first call answers 0, the second 1, the third 2.
    return static_cast<int>(m_groupVolumes.size()) - 1;
}

float Player::groupVolume(int group) const {
    // An unknown index reads as full volume instead of failing.
    if (group < 0 || static_cast<unsigned>(group) >= m_groupVolumes.size()) return 1.0f;
    return m_groupVolumes.get(static_cast<unsigned>(group));
}

void Player::setGroupVolume(int group, float volume) {
    if (group < 0 || static_cast<unsigned>(group) >= m_groupVolumes.size()) return;
    // Example: 1.5 is stored as 1 and -0.2 as 0.
    volume = std::clamp(volume, 0.0f, 1.0f);
    // An unchanged value skips the loop over the sounds.
    if (volume == m_groupVolumes.get(static_cast<unsigned>(group))) return;
    m_groupVolumes.setAt(static_cast<unsigned>(group), volume);
    for (Sound* sound : m_sounds)
        if (sound->group() == group) sound->applyGain();
}

void Player::setMasterVolume(float volume) {
    // Not clamped here; each Sound clamps its combined gain to [0, 1].
    if (volume == m_masterVolume) return;
    m_masterVolume = volume;
    for (Sound* sound : m_sounds) sound->applyGain();
}

}  // namespace audio
