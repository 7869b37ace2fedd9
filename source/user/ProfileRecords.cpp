// The minigames' records of a profile: one dictionary per game, read, changed
// and stored back by each operation.

#include "Marova2/Marova2.h"
#include "bang/Array.h"
#include "bang/Lookup.h"
#include "framework/GameEngine.h"
#include "metagame/Progression.h"
#include "minigame/GameData.h"
#include "user/Profile.h"
#include "user/ProfileKeys.h"

namespace user {

namespace {

// Reader name passed to every lookup on a minigame's record.
const char16_t* const RECORD_READER = u"user::Profile (a minigame's record)";

// A new dictionary with the entries of the one under the key (none when it is
// absent): a change goes into the copy, which then replaces the old value.
bang::Dictionary copyOf(const bang::Dictionary& record, Symbol key) {
    bang::Dictionary stored;
    bang::Dictionary copy;
    // A value of another type under the key counts as absent, so it is replaced by a dictionary
    // holding only the new entry.
    if (bang::lookup(record, key, bang::TYPE_DICT, stored, RECORD_READER)) copy.insertAll(stored);
    return copy;
}

std::uint32_t numberIn(const bang::Dictionary& dictionary, Symbol key, std::uint32_t fallback) {
    // The fallback survives when the key is absent or holds something other than a number.
    std::uint32_t value = fallback;
    bang::lookup(dictionary, key, bang::TYPE_NUM, value, RECORD_READER);
    return value;
}

bool truthIn(const bang::Dictionary& dictionary, Symbol key) {
    // Absent, or not a symbol, reads as false.
    bool value = false;
    bang::lookup(dictionary, key, bang::TYPE_SYMBOL, value, RECORD_READER);
    return value;
}

bang::Dictionary dictionaryIn(const bang::Dictionary& dictionary, Symbol key) {
    bang::Dictionary value;
    bang::lookup(dictionary, key, bang::TYPE_DICT, value, RECORD_READER);
    return value;
}

// The index of the number in the array of treasures; -1 when absent.
int treasureIndex(const bang::Array& treasures, std::uint32_t number) {
    for (unsigned i = 0; i < treasures.size(); ++i) {
        const bang::Token& treasure = treasures.get(i);
        // Only number tokens are compared, and the first match wins.
        if (treasure.type() == bang::TYPE_NUM && treasure.asUnsigned() == number) return static_cast<int>(i);
    }
    return -1;
}

// The running minigame's engine; null while none runs.
framework::GameEngine* runningMinigame() {
    Marova2* application = Marova2::instance();
    // Null when there is no application instance, as well as when no engine runs.
    return application ? application->currentGameEngine() : nullptr;
}

}  // namespace

const minigame::GamePath* Profile::storedPath(Symbol game) const {
    const minigame::GameData* data = minigame::GameData::find(game);
    // Null for an unknown game, or for a stored path its data does not define.
    return data ? data->path(gamePath(game)) : nullptr;
}

Symbol Profile::gamePath(Symbol game) const {
    // "main" when the game has no record, or the record has no path symbol. The default is
    // returned, not stored.
    Symbol path = profileKeys().mainPath;
    bang::lookup(subDictionary(game), profileKeys().path, bang::TYPE_SYMBOL, path, RECORD_READER);
    return path;
}

void Profile::setGamePath(Symbol game, Symbol path) {
    // Every setter follows this pattern: it reads the record (an empty one for a new game),
    // inserts, and stores the record back, which creates it when new.
    bang::Dictionary record = subDictionary(game);
    record.insert(profileKeys().path, bang::Token(path));
    storeSubDictionary(game, record);
}

std::uint32_t Profile::gameLevel(Symbol game) const { return numberIn(subDictionary(game), profileKeys().level, 0); }

void Profile::setGameLevel(Symbol game, std::uint32_t level) {
    bang::Dictionary record = subDictionary(game);
    record.insert(profileKeys().level, profileNumber(level));
    storeSubDictionary(game, record);
}

std::uint32_t Profile::levelsAvailable(Symbol game, Symbol path) const {
    // Both a missing "levelsAvailable" and a missing entry for the path give 0.
    return numberIn(dictionaryIn(subDictionary(game), profileKeys().levelsAvailable), path, 0);
}

void Profile::setLevelsAvailable(Symbol game, Symbol path, std::uint32_t count) {
    bang::Dictionary record = subDictionary(game);
    // Copying keeps the other paths' counts while this path's entry changes.
    bang::Dictionary available = copyOf(record, profileKeys().levelsAvailable);
    available.insert(path, profileNumber(count));
    record.insert(profileKeys().levelsAvailable, bang::Token(available));
    storeSubDictionary(game, record);
}

bang::Dictionary Profile::lockedPaths(Symbol game) const {
    bang::Dictionary locks;
    if (bang::lookup(subDictionary(game), profileKeys().lockedPaths, bang::TYPE_DICT, locks, RECORD_READER))
        return locks;
    // An unknown game with no stored locks gives an empty dictionary, so every path reads as
    // unlocked.
    if (const minigame::GameData* data = minigame::GameData::find(game))
        for (Symbol name : data->pathNames()) locks.insert(name, bang::Token::fromBool(data->path(name)->isLocked()));
    return locks;
}

bool Profile::isPathLocked(Symbol game, Symbol path) const { return truthIn(lockedPaths(game), path); }

void Profile::setPathLocked(Symbol game, Symbol path, bool locked) {
    bang::Dictionary record = subDictionary(game);
    // The defaults from the data are filled in first. The first change therefore stores every
    // path's lock, and later changes to the data no longer reach this game.
    bang::Dictionary locks = lockedPaths(game);
    locks.insert(path, bang::Token::fromBool(locked));
    record.insert(profileKeys().lockedPaths, bang::Token(locks));
    storeSubDictionary(game, record);
}

bool Profile::isGameRevealed(Symbol game) const { return truthIn(subDictionary(game), profileKeys().gameRevealed); }

void Profile::setGameRevealed(Symbol game, bool revealed) {
    bang::Dictionary record = subDictionary(game);
    record.insert(profileKeys().gameRevealed, bang::Token::fromBool(revealed));
    storeSubDictionary(game, record);
}

bool Profile::isHelpDisplayed(Symbol game) const { return truthIn(subDictionary(game), profileKeys().helpDisplayed); }

void Profile::setHelpDisplayed(Symbol game, bool shown) {
    bang::Dictionary record = subDictionary(game);
    record.insert(profileKeys().helpDisplayed, bang::Token::fromBool(shown));
    storeSubDictionary(game, record);
}

bool Profile::isTreasureCollected(Symbol game, std::uint32_t treasure) const {
    bang::Array treasures;
    if (!bang::lookup(subDictionary(game), profileKeys().treasureCollected, bang::TYPE_ARRAY, treasures,
                      RECORD_READER))
        return false;
    return treasureIndex(treasures, treasure) >= 0;
}

void Profile::setTreasureCollected(Symbol game, std::uint32_t treasure, bool collected) {
    bang::Dictionary record = subDictionary(game);
    bang::Array treasures;
    bang::lookup(record, profileKeys().treasureCollected, bang::TYPE_ARRAY, treasures, RECORD_READER);
    const int at = treasureIndex(treasures, treasure);
    // Already in the requested state, so nothing changes. This is what stops a treasure from being
    // added twice.
    if (collected == (at >= 0)) return;
    bang::Array changed;
    // Changes go into a new array. Removing 3 from [3, 7, 9] gives [9, 7].
    changed.appendArray(treasures);
    if (collected)
        changed.append(profileNumber(treasure));
    else
        changed.removeUnordered(static_cast<unsigned>(at));
    record.insert(profileKeys().treasureCollected, bang::Token(changed));
    storeSubDictionary(game, record);
}

void Profile::clearCutSceneRecords(Symbol game) {
    bang::Dictionary record = subDictionary(game);
    // Stored back only when the key was there to remove.
    if (record.remove(profileKeys().cutSceneDisplayed)) storeSubDictionary(game, record);
}

std::uint32_t Profile::cocoBowlRecord(Symbol path) const {
    const ProfileKeys& k = profileKeys();
    // Each course that has no stored score reads as 100.
    return numberIn(dictionaryIn(subDictionary(k.cocoBowl), k.recordScore), path, DEFAULT_COCO_BOWL_RECORD);
}

void Profile::setCocoBowlRecord(Symbol path, std::uint32_t score) {
    const ProfileKeys& k = profileKeys();
    bang::Dictionary record = subDictionary(k.cocoBowl);
    bang::Dictionary scores = copyOf(record, k.recordScore);
    scores.insert(path, profileNumber(score));
    record.insert(k.recordScore, bang::Token(scores));
    storeSubDictionary(k.cocoBowl, record);
}

// ---- questions on the stored level ------------------------------------------------------------------------------

bool Profile::isOnChallengeLevel(Symbol game) const {
    const minigame::GamePath* path = storedPath(game);
    return path && path->isChallengeLevel(gameLevel(game));
}

bool Profile::isOnFinalLevel(Symbol game) const {
    const minigame::GamePath* path = storedPath(game);
    // Widened so that a level of 4294967295 plus 1 cannot wrap to 0. With 5 levels, level 4 is
    // final and level 3 is not; with 0 levels, every level counts as final.
    return path && static_cast<std::uint64_t>(gameLevel(game)) + 1 >= path->levelCount();
}

const minigame::LevelEntry* Profile::currentLevelEntry() const {
    framework::GameEngine* engine = runningMinigame();
    if (!engine) return nullptr;
    const minigame::GamePath* path = storedPath(engine->name());
    return path ? path->levelEntry(gameLevel(engine->name())) : nullptr;
}

// ---- stepping ---------------------------------------------------------------------------------------------------------

void Profile::nextLevel() {
    framework::GameEngine* engine = runningMinigame();
    if (!engine) return;
    // The running level ends before the stored position moves.
    engine->end();
    stepForward(engine->name());
}

void Profile::previousLevel() {
    framework::GameEngine* engine = runningMinigame();
    if (!engine) return;
    engine->end();
    stepBack(engine->name());
}

void Profile::stepForward(Symbol game) {
    const minigame::GameData* data = minigame::GameData::find(game);
    if (!data) return;
    bool reachesNextPath = false;
    // The data computes the next position and sets reachesNextPath when the step crosses into
    // another path.
    const minigame::LevelPosition to = data->nextLevel({gamePath(game), gameLevel(game)}, reachesNextPath);
    // The new path is unlocked before it becomes the stored path.
    if (reachesNextPath) setPathLocked(game, to.path, false);
    setGamePath(game, to.path);
    setGameLevel(game, to.level);
    // The count only rises. With 7 available and a new level of 3, it stays 7; with 2 available,
    // it becomes 3.
    if (levelsAvailable(game, to.path) < to.level) setLevelsAvailable(game, to.path, to.level);
}

void Profile::stepBack(Symbol game) {
    const minigame::GameData* data = minigame::GameData::find(game);
    if (!data) return;
    // Stepping back moves only the path and level; "levelsAvailable" keeps its value.
    const minigame::LevelPosition to = data->previousLevel({gamePath(game), gameLevel(game)});
    setGamePath(game, to.path);
    setGameLevel(game, to.level);
}

// ---- unlocking ----------------------------------------------------------------------------------------------------------

void Profile::unlockAllLevels(Symbol game) {
    const minigame::GameData* data = minigame::GameData::find(game);
    if (!data) return;
    // The count is set to each path's level count, not raised to it, so it replaces whatever was
    // stored.
    for (Symbol name : data->pathNames()) setLevelsAvailable(game, name, data->path(name)->levelCount());
}

void Profile::unlockAll() {
    // Keys and reveals for every game are set first, then every path of every game is opened.
    for (Symbol game : gameNames()) {
        giveKey(game);
        setGameRevealed(game, true);
    }
    for (Symbol game : gameNames()) unlockAllLevels(game);
    for (const char16_t* island : {u"shipwreckShoal", u"coralCastle", u"glowwormCave", u"dangerIsland"})
        giveAccessToIsland(Symbol(island));
    metagame::Progression& progression = *metagame::Progression::instance();
    // The player travels to the island first, and the progression's last task starts after that.
    progression.travelToIsland(Symbol(u"outsetIsland"));
    progression.startTask(progression.lastTaskName());
}

}  // namespace user
