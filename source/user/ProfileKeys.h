#pragma once
// The keys of the profile file and of the minigames' records, interned once,
// and the number tokens both store.

#include <cstdint>

#include "bang/Token.h"
#include "misc/Symbol.h"

namespace user {

struct ProfileKeys {
    // The profile file.
    Symbol version{u"version"};
    Symbol name{u"name"};
    Symbol postcardName{u"postcardName"};
    Symbol islands{u"islands"};
    Symbol islandIndex{u"islandIndex"};
    Symbol animalAI{u"animalAI"};
    Symbol totalTime{u"totalTime"};
    Symbol task{u"task"};
    Symbol snapshotIndex{u"snapshotIndex"};
    Symbol sandDollars{u"sandDollars"};
    Symbol session{u"session"};
    Symbol accessibleIslands{u"accessibleIslands"};
    Symbol gameData{u"gameData"};
    Symbol keys{u"keys"};
    Symbol flags{u"flags"};
    Symbol unlockedItems{u"unlockedItems"};
    Symbol gameRevealed{u"gameRevealed"};
    Symbol lastPostcardDay{u"lastPostcardDay"};
    Symbol numPostcardsToday{u"numPostcardsToday"};
    Symbol nextShopHint{u"nextShopHint"};
    Symbol shopTutorialSeen{u"shopTutorialSeen"};
    Symbol sound{u"sound"};
    // A minigame's record ("gameRevealed" is shared with the file).
    Symbol path{u"path"};
    Symbol level{u"level"};
    Symbol levelsAvailable{u"levelsAvailable"};
    Symbol lockedPaths{u"lockedPaths"};
    Symbol treasureCollected{u"treasureCollected"};
    Symbol cutSceneDisplayed{u"cutSceneDisplayed"};
    Symbol helpDisplayed{u"helpDisplayed"};
    Symbol recordScore{u"recordScore"};
    // Names.
    Symbol mainPath{u"main"};
    Symbol cocoBowl{u"cocoBowl"};
};

// Made on first use and kept to the end of the program.
const ProfileKeys& profileKeys();

// A count, index or score as the number token the profile file stores.
inline bang::Token profileNumber(std::uint32_t value) { return bang::Token(static_cast<float>(value)); }

}  // namespace user
