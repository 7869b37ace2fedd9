#pragma once
// The steps the game's screens share: pages opened and closed by name, the
// current island and its state, the island's music, and the release of sounds
// and textures that are not in use.

#include <cstdint>

#include "misc/Symbol.h"

namespace island {
class Island;
}

namespace game {

// Opens or closes the page of the name; a name that names no page is reported
// (one log line) and skipped.
void openPage(Symbol name);
void closePage(Symbol name);

// The current island; null (with one log line naming the screen) when the set
// holds no island.
island::Island* currentIsland(Symbol screen);
// The current island's state becomes `state`; nothing without an island.
void setIslandState(Symbol screen, std::uint32_t state);
// The current island starts its music; nothing without an island.
void playIslandMusic(Symbol screen);

// The sound library deletes the buffers of the sounds that are not playing.
void releaseUnusedSounds();
// Every texture lets go of its pixels; they load again when next used.
void releaseTextures();

}  // namespace game
