#pragma once
// The sound and music builtins: sound effects played at once or queued for the
// player's next update (with loop, volume, pan and frequency), the pan of a
// screen position, the soundscapes, the music sets and the three volumes.
//
// Sound effects are the sounds of the running script's asset database and play
// in the sound-effects group. While the audio player is not initialized they
// do nothing; a sound, soundscape or music name that is not held is reported
// and nothing happens.

#include <cstdint>

namespace bang {
class Interpreter;
}

namespace bindings {

void builtin_screenPositionToPan(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_play(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_playV(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_loop(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_queue(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_queueV(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_stopAllSound(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_soundscapePlay(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_soundscapeFadeOut(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_musicStart(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_musicMute(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_musicUnmute(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_musicStop(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_volume(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setVolume(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_soundEffectsVolume(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setSoundEffectsVolume(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_musicVolume(bang::Interpreter& interpreter, std::int32_t& failed);
void builtin_setMusicVolume(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace bindings
