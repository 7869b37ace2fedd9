/*
 * Script builtins for sound effects, soundscapes, music and volumes. The play, loop and queue
 * handlers are thin wrappers: soundByName and soundWithOptions pop the arguments and fill a
 * SoundRequest, and requestSound checks the player, the script's asset database and the sound
 * before playing or queueing it in the sound-effects group. Soundscape and music handlers check
 * that their manager holds the name before acting. The volume getters and setters go straight to
 * the player singleton.
 */
#include "bindings/SoundBuiltins.h"

#include <algorithm>

#include "audio/Library.h"
#include "audio/Music.h"
#include "audio/Player.h"
#include "audio/Sound.h"
#include "audio/Soundscape.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bindings/BuiltinLookups.h"
#include "framework/VideoServices.h"
#include "math/Size.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// Label passed to every option lookup, used as the context when a key has the wrong type.
constexpr const char16_t* SOUND_OPTIONS = u"sound options";

// What a sound request asks for beside its name.
struct SoundRequest {
    // Defaults kept for any key the options leave out: no loop, volume 1, pan 0, frequency 1.
    bool loop = false;
    float volume = 1.0f;
    float pan = 0.0f;
    float frequency = 1.0f;
};

// "loop", "volume", "pan" and "frequency", in that order; absent keys keep their defaults.
void readSoundRequest(const bang::Dictionary& options, SoundRequest& request) {
    // "loop" is looked up as a symbol but stored into a bool.
    bang::lookup(options, Symbol(u"loop"), bang::TYPE_SYMBOL, request.loop, SOUND_OPTIONS);
    bang::lookup(options, Symbol(u"volume"), bang::TYPE_NUM, request.volume, SOUND_OPTIONS);
    bang::lookup(options, Symbol(u"pan"), bang::TYPE_NUM, request.pan, SOUND_OPTIONS);
    bang::lookup(options, Symbol(u"frequency"), bang::TYPE_NUM, request.frequency, SOUND_OPTIONS);
}

// The player when it has been initialized; null otherwise (sound requests then do nothing).
audio::Player* initializedPlayer() {
    // exists is tested before instance is asked for, and a player that exists but is not
    // initialized also gives null.
    if (!audio::Player::exists()) return nullptr;
    audio::Player* player = audio::Player::instance();
    return player->isInitialized() ? player : nullptr;
}

// Plays or queues the sound of the running script's database in the
// sound-effects group; reports a sound that the database does not hold.
void requestSound(BuiltinArguments& arguments, Symbol sound, const SoundRequest& request, bool queued) {
    // The player is checked first. With no initialized player, even an unknown sound returns
    // silently and the failure flag is not set.
    audio::Player* player = initializedPlayer();
    if (!player) return;
    KorveldDatabase* assets = requireScriptAssets(arguments);
    if (!assets) return;
    if (!assets->soundLibrary()->find(sound)) {
        failNotFound(arguments, u"sound", sound.toString());
        return;
    }
    // Every sound started by these builtins goes into the sound-effects group, so
    // builtin_setSoundEffectsVolume governs them all.
    const int group = audio::Sound::GROUP_SOUND_EFFECTS;
    if (queued)
        player->queueSound(assets, sound, request.loop, request.volume, request.pan, request.frequency, group);
    else
        player->playSound(assets, sound, request.loop, request.volume, request.pan, request.frequency, group);
}

// "play", "loop" and "queue": the sound name alone.
void soundByName(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler, bool loop, bool queued) {
    BuiltinArguments arguments(interpreter, failed, handler);
    Symbol sound;
    if (!arguments.popSymbol(u"sound", sound)) return;
    SoundRequest request;
    // Here the loop flag comes only from the handler (true for "loop"); volume, pan and frequency
    // keep their defaults.
    request.loop = loop;
    requestSound(arguments, sound, request, queued);
}

// "playV" and "queueV": the options on top, the sound name below.
void soundWithOptions(bang::Interpreter& interpreter, std::int32_t& failed, const char* handler, bool queued) {
    BuiltinArguments arguments(interpreter, failed, handler);
    bang::Dictionary options;
    Symbol sound;
    // The options dictionary is on top and the sound name below it, so the script pushes the name
    // first.
    if (!arguments.popDictionary(u"args", options) || !arguments.popSymbol(u"sound", sound)) return;
    SoundRequest request;
    readSoundRequest(options, request);
    requestSound(arguments, sound, request, queued);
}

}  // namespace

void builtin_screenPositionToPan(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_screenPositionToPan");
    Token position;
    if (!arguments.pop(position)) return;
    // Any token is taken; it must hold the two numbers of a position.
    math::Vector2D point;
    if (!positionOf(position, point)) {
        arguments.fail(u"the position is not an array of two numbers");
        return;
    }
    const float x = point.x;
    const float width = static_cast<float>(framework::videoServices().windowSize().w);
    // Without a window every position is in the middle.
    const float pan = width > 0.0f ? std::clamp(x, 0.0f, width) / (width * 0.5f) - 1.0f : 0.0f;
    interpreter.push(Token(pan));
}

void builtin_play(bang::Interpreter& interpreter, std::int32_t& failed) {
    soundByName(interpreter, failed, "builtin_play", false, false);
}

void builtin_playV(bang::Interpreter& interpreter, std::int32_t& failed) {
    soundWithOptions(interpreter, failed, "builtin_playV", false);
}

void builtin_loop(bang::Interpreter& interpreter, std::int32_t& failed) {
    soundByName(interpreter, failed, "builtin_loop", true, false);
}

void builtin_queue(bang::Interpreter& interpreter, std::int32_t& failed) {
    soundByName(interpreter, failed, "builtin_queue", false, true);
}

void builtin_queueV(bang::Interpreter& interpreter, std::int32_t& failed) {
    soundWithOptions(interpreter, failed, "builtin_queueV", true);
}

void builtin_stopAllSound(bang::Interpreter&, std::int32_t&) {
    // No arguments and no report; with no player it does nothing.
    if (audio::Player::exists()) audio::Player::instance()->stopAll();
}

void builtin_soundscapePlay(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_soundscapePlay");
    Symbol name;
    if (!arguments.popSymbol(u"soundscape", name)) return;
    audio::SoundscapeManager* soundscapes = audio::SoundscapeManager::instance();
    // Checked first, so start is only given a soundscape the manager holds.
    if (!soundscapes->find(name)) {
        failNotFound(arguments, u"soundscape", name.toString());
        return;
    }
    soundscapes->start(name);
}

void builtin_soundscapeFadeOut(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_soundscapeFadeOut");
    float duration = 0.0f;
    Symbol name;
    // The duration is on top and the soundscape name below it; the duration must be a number.
    if (!arguments.popNumber(u"duration", duration) || !arguments.popSymbol(u"soundscape", name)) return;
    audio::SoundscapeManager* soundscapes = audio::SoundscapeManager::instance();
    if (!soundscapes->find(name)) {
        failNotFound(arguments, u"soundscape", name.toString());
        return;
    }
    soundscapes->fadeOut(name, duration);
}

void builtin_musicStart(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_musicStart");
    Symbol name;
    if (!arguments.popSymbol(u"music", name)) return;
    audio::MusicManager* music = audio::MusicManager::instance();
    // An unknown music name is reported and play is not called.
    if (!music->find(name)) {
        failNotFound(arguments, u"music", name.toString());
        return;
    }
    music->play(name, false, 0.0f);
}

void builtin_musicMute(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_musicMute");
    float duration = 0.0f;
    // The duration is passed on to mute as given.
    if (!arguments.popNumber(u"duration", duration)) return;
    audio::MusicManager::instance()->mute(duration);
}

// No arguments, and no report either way.
void builtin_musicUnmute(bang::Interpreter&, std::int32_t&) { audio::MusicManager::instance()->unmute(); }

void builtin_musicStop(bang::Interpreter&, std::int32_t&) { audio::MusicManager::instance()->stopAll(); }

void builtin_volume(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(audio::Player::instance()->masterVolume()));
}

void builtin_setVolume(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setVolume");
    float volume = 0.0f;
    // The volume is passed on as given, with no range enforced here. A non-number fails the pop
    // and leaves the volume unchanged.
    if (arguments.popNumber(u"volume", volume)) audio::Player::instance()->setMasterVolume(volume);
}

void builtin_soundEffectsVolume(bang::Interpreter& interpreter, std::int32_t&) {
    // Reads the group that requestSound plays every sound into.
    interpreter.push(Token(audio::Player::instance()->groupVolume(audio::Sound::GROUP_SOUND_EFFECTS)));
}

void builtin_setSoundEffectsVolume(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setSoundEffectsVolume");
    float volume = 0.0f;
    if (arguments.popNumber(u"volume", volume))
        audio::Player::instance()->setGroupVolume(audio::Sound::GROUP_SOUND_EFFECTS, volume);
}

void builtin_musicVolume(bang::Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(audio::Player::instance()->groupVolume(audio::Sound::GROUP_MUSIC)));
}

void builtin_setMusicVolume(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_setMusicVolume");
    float volume = 0.0f;
    if (arguments.popNumber(u"volume", volume))
        audio::Player::instance()->setGroupVolume(audio::Sound::GROUP_MUSIC, volume);
}

}  // namespace bindings
