#pragma once
// user::Profile: one player's saved game: the name under which the player is
// listed, the number that names the profile's file, the sand-dollar purse,
// play time and sessions, the sets of what the player has earned (island
// access, keys, story flags, unlocked shop items, revealed games), the
// minigames' records, a few switches and the sender name of postcards. The
// island set, the animals' AI records and the current task save their own
// state in the same file.
//
// The file, "<documents>/user/<file index>.!" (written as its token form with
// ".bin" appended), holds one executable array with one dictionary. Keys, in
// the order written: "version" (SAVED_GAME_VERSION), "name", "postcardName"
// (only when it differs from the name), "islands", "islandIndex", "animalAI",
// "totalTime", "task", "snapshotIndex", "sandDollars", "session",
// "accessibleIslands", "gameData", "keys", "flags", "unlockedItems",
// "gameRevealed" (each of these five only when not empty), "lastPostcardDay",
// "numPostcardsToday", "nextShopHint", "shopTutorialSeen", "sound".
//
// The minigames' records ("gameData") hold one dictionary per game, under the
// game's engine name ("cascade", "cocoBowl" ...), with the keys "path" (the
// path the player is on, "main" by default), "level" (the level number on it),
// "levelsAvailable" (per path, how far the player may go), "lockedPaths" (per
// path; without the key each path of the game's data counts as the data say),
// "treasureCollected", "cutSceneDisplayed", "gameRevealed" and
// "helpDisplayed"; "cocoBowl" also keeps "recordScore" (per course, 100 when
// absent). Every change reads the record, changes it and stores it back.
//
// The user manager makes, loads, saves and deletes the one current profile;
// nothing else keeps a pointer to it across a change of profile.

#include <cstdint>

#include "bang/Dictionary.h"
#include "container/Vector.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace minigame {
class GameData;
class GamePath;
class LevelEntry;
}  // namespace minigame

namespace user {

class Profile {
public:
    static constexpr std::uint32_t SAVED_GAME_VERSION = 0;
    // The most sand dollars a purse holds.
    static constexpr std::uint32_t MAX_SAND_DOLLARS = 999999;
    // The best score a bowling course starts with.
    static constexpr std::uint32_t DEFAULT_COCO_BOWL_RECORD = 100;

    // The defaults; the postcard name is the name. Makes the folder "user" of
    // the documents folder when it is missing (a folder that cannot be made
    // ends the program).
    Profile(const String& name, std::uint32_t fileIndex);
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The eight minigames, in the fixed order the reader and unlockAll use.
    static const container::Vector<Symbol>& gameNames();

    // ---- the file ------------------------------------------------------------------------------------------
    // Reads the file at `path` (the ".!" form; the token form beside it when
    // it is there and current). False, with a warning, for a file that holds
    // nothing, does not leave exactly one dictionary when it runs, or names
    // another profile (letter case counts); false without a word when there is
    // no file; otherwise read's answer.
    bool load(const String& path);
    // Writes the token form to `path` + ".bin" through a temporary file: a
    // failed save leaves the old file as it was. False when it failed.
    bool save(const String& path);
    // Fills the profile from a file dictionary. A file of another version is
    // refused (false, one log line, nothing changed). A key that is absent, or
    // holds another type than its own, leaves its field as it was; the name in
    // the file is not taken over. Each game's stored path and level are checked
    // against its game data: an unknown path becomes the game's first path and
    // a level past the path's end becomes 0, each with a warning.
    bool read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary);

    // ---- fields -------------------------------------------------------------------------------------------
    const String& name() const { return m_name; }
    std::uint32_t fileIndex() const { return m_fileIndex; }
    float playTime() const { return m_playTime; }
    void addPlayTime(float seconds) { m_playTime += seconds; }
    std::uint32_t snapshotIndex() const { return m_snapshotIndex; }
    void setSnapshotIndex(std::uint32_t index) { m_snapshotIndex = index; }
    std::uint32_t sandDollars() const { return m_sandDollars; }
    // 999999 for every count of 999999 and above.
    void setSandDollars(std::uint32_t count);
    std::uint32_t sessionCount() const { return m_sessionCount; }
    void countSession() { ++m_sessionCount; }
    std::int32_t lastPostcardDay() const { return m_lastPostcardDay; }
    void setLastPostcardDay(std::int32_t day) { m_lastPostcardDay = day; }
    std::uint32_t postcardsToday() const { return m_postcardsToday; }
    void setPostcardsToday(std::uint32_t count) { m_postcardsToday = count; }
    std::uint32_t nextShopHint() const { return m_nextShopHint; }
    void setNextShopHint(std::uint32_t hint) { m_nextShopHint = hint; }
    bool isShopTutorialSeen() const { return m_shopTutorialSeen; }
    void setShopTutorialSeen(bool seen) { m_shopTutorialSeen = seen; }
    bool isSoundEnabled() const { return m_soundOn; }
    // Only the switch: the master volume follows it when a profile is read.
    void setSoundEnabled(bool on) { m_soundOn = on; }
    const String& postcardName() const { return m_postcardName; }
    void setPostcardName(const String& name) { m_postcardName = name; }

    // ---- sets of symbols: each holds a symbol once, in the order given ----------------------------------------
    void giveAccessToIsland(Symbol island) { addOnce(m_accessibleIslands, island); }
    bool hasAccessToIsland(Symbol island) const { return holds(m_accessibleIslands, island); }
    void giveKey(Symbol key) { addOnce(m_keys, key); }
    bool hasKey(Symbol key) const { return holds(m_keys, key); }
    void setFlag(Symbol flag) { addOnce(m_flags, flag); }
    bool hasFlag(Symbol flag) const { return holds(m_flags, flag); }
    void unlockItem(Symbol item) { addOnce(m_unlockedItems, item); }
    bool isItemUnlocked(Symbol item) const { return holds(m_unlockedItems, item); }
    const container::Vector<Symbol>& accessibleIslands() const { return m_accessibleIslands; }
    const container::Vector<Symbol>& keys() const { return m_keys; }
    const container::Vector<Symbol>& flags() const { return m_flags; }
    const container::Vector<Symbol>& unlockedItems() const { return m_unlockedItems; }
    const container::Vector<Symbol>& revealedGames() const { return m_revealedGames; }

    // ---- records ---------------------------------------------------------------------------------------------
    // A handle on the record stored under the key (changes show in the
    // profile); a new empty dictionary when there is none.
    bang::Dictionary subDictionary(Symbol key) const;
    // The record under the key becomes the dictionary (a handle sharing it).
    void storeSubDictionary(Symbol key, const bang::Dictionary& record);

    // ---- a minigame's progress ---------------------------------------------------------------------------------
    Symbol gamePath(Symbol game) const;
    void setGamePath(Symbol game, Symbol path);
    std::uint32_t gameLevel(Symbol game) const;
    void setGameLevel(Symbol game, std::uint32_t level);
    std::uint32_t levelsAvailable(Symbol game, Symbol path) const;
    void setLevelsAvailable(Symbol game, Symbol path, std::uint32_t count);
    // The stored locks; without them, each path of the game's data with the
    // lock the data give it.
    bang::Dictionary lockedPaths(Symbol game) const;
    bool isPathLocked(Symbol game, Symbol path) const;
    // Stores the whole of lockedPaths(game) with the change.
    void setPathLocked(Symbol game, Symbol path, bool locked);
    bool isGameRevealed(Symbol game) const;
    void setGameRevealed(Symbol game, bool revealed);
    bool isHelpDisplayed(Symbol game) const;
    void setHelpDisplayed(Symbol game, bool shown);
    bool isTreasureCollected(Symbol game, std::uint32_t number) const;
    // Taking a treasure out moves the last one into its place.
    void setTreasureCollected(Symbol game, std::uint32_t number, bool collected);
    void clearCutSceneRecords(Symbol game);
    std::uint32_t cocoBowlRecord(Symbol path) const;
    void setCocoBowlRecord(Symbol path, std::uint32_t score);

    // The stored level is the last of its stage and not its first.
    bool isOnChallengeLevel(Symbol game) const;
    // The stored level is the stored path's last (or beyond).
    bool isOnFinalLevel(Symbol game) const;
    // The running minigame's level entry at its stored path and level; null
    // while no minigame runs or its data do not know the path.
    const minigame::LevelEntry* currentLevelEntry() const;
    // The running minigame ends its level and the player moves to the next
    // level (from a path's last level to the next path's first, which is then
    // unlocked), raising "levelsAvailable" of the new path to the new level.
    // Nothing while no minigame runs.
    void nextLevel();
    // The same, to the level before; "levelsAvailable" stays.
    void previousLevel();
    // The same steps for a named game, without ending a level.
    void stepForward(Symbol game);
    void stepBack(Symbol game);
    // Every path of the game as far as its end.
    void unlockAllLevels(Symbol game);
    // Every minigame given as a key, revealed and open to its end, the four
    // far islands open; then to "outsetIsland" and the last task.
    void unlockAll();

private:
    static bool holds(const container::Vector<Symbol>& set, Symbol symbol) { return set.indexOf(symbol) >= 0; }
    static void addOnce(container::Vector<Symbol>& set, Symbol symbol) {
        if (!holds(set, symbol)) set.put(symbol);
    }
    // The stored path of the game on its data; null when either is unknown.
    const minigame::GamePath* storedPath(Symbol game) const;
    // Step 10 of reading: the stored path and level against the game's data.
    void repairGameRecord(Symbol game);

    String m_name;
    std::uint32_t m_fileIndex;
    float m_playTime = 0.0f;
    std::uint32_t m_snapshotIndex = 0;
    std::uint32_t m_sandDollars = 0;
    container::Vector<Symbol> m_accessibleIslands;
    std::uint32_t m_sessionCount = 0;
    bang::Dictionary m_gameRecords;
    container::Vector<Symbol> m_keys;
    container::Vector<Symbol> m_flags;
    container::Vector<Symbol> m_unlockedItems;
    container::Vector<Symbol> m_revealedGames;
    std::int32_t m_lastPostcardDay = 0;
    std::uint32_t m_postcardsToday = 0;
    std::uint32_t m_nextShopHint = 0;
    bool m_shopTutorialSeen = false;
    bool m_soundOn = true;
    String m_postcardName;
    // The "islandIndex" read, for a save while no saved island could be made.
    std::uint32_t m_savedIslandIndex = 0;
};

}  // namespace user
