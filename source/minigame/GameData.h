#pragma once
// minigame::GameData: what a minigame's scripts define about it ("defineGameData"):
// its name (the name of its engine), its music and its game paths. A game
// path is a named sequence of stages, a stage a labelled list of levels; the
// player works through a path level by level and, at its end, goes on to the
// path that follows it. A level is addressed by its level number: its index
// within the path, counted from 0 across all stages in order.
//
// The game data of all minigames live in one process-wide table by name
// (gameDataTable), filled while the game loads; defining a name again
// replaces its game data whole.
//
// The paths keep the order in which the data name them: pathNames, the first
// path and the search of stepping back follow it, so the same data give the
// same answers in every run.

#include <cstdint>
#include <memory>
#include <vector>

#include "container/HashTable.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Billboard2D;

namespace bang {
class Dictionary;
}

namespace minigame {

// One level of a stage.
class LevelEntry {
public:
    LevelEntry();
    ~LevelEntry();
    LevelEntry(const LevelEntry&) = delete;
    LevelEntry& operator=(const LevelEntry&) = delete;

    // "file", "text", "type", "billboard" (a new icon replaces the old one)
    // and "skeleton", each when present.
    void read(const bang::Dictionary& dictionary);

    // The level script, relative to the engine's configuration folder.
    const String& file() const { return m_file; }
    const String& text() const { return m_text; }
    // "challenge" for a challenge level; empty for a normal one.
    Symbol type() const { return m_type; }
    // The level's icon: null without one.
    Billboard2D* billboard() const { return m_billboard.get(); }
    // A skeleton's name as the level's icon; empty without one.
    Symbol skeleton() const { return m_skeleton; }

private:
    String m_file;
    String m_text;
    Symbol m_type = Symbol::empty();
    std::unique_ptr<Billboard2D> m_billboard;
    Symbol m_skeleton = Symbol::empty();
};

class Stage {
public:
    // "label" when present; "levels" replaces the levels.
    void read(const bang::Dictionary& dictionary);

    const String& label() const { return m_label; }
    unsigned levelCount() const { return static_cast<unsigned>(m_levels.size()); }
    // Null past the last level.
    LevelEntry* level(unsigned index) const { return index < m_levels.size() ? m_levels[index].get() : nullptr; }

private:
    String m_label;
    std::vector<std::unique_ptr<LevelEntry>> m_levels;
};

class GamePath {
public:
    // The keys "name", "title", "stages" (replacing the stages), "nextPath"
    // (the path's own name when absent) and "locked" (any symbol but false
    // locks).
    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    const String& title() const { return m_title; }
    Symbol nextPath() const { return m_nextPath; }
    bool isLocked() const { return m_locked; }

    unsigned stageCount() const { return static_cast<unsigned>(m_stages.size()); }
    // Null past the last stage.
    Stage* stage(unsigned index) const { return index < m_stages.size() ? m_stages[index].get() : nullptr; }

    // ---- by level number --------------------------------------------------------------------
    // The levels of all stages together.
    unsigned levelCount() const;
    // The level's entry; past the last level the path's first entry; null for
    // a path without levels.
    LevelEntry* levelEntry(unsigned level) const;
    // The index of the stage that holds the level; 0 past the last level.
    unsigned stageOfLevel(unsigned level) const;
    // The level's place inside its stage; 0 past the last level.
    unsigned indexInStage(unsigned level) const;
    // Whether the level is the last of its stage; false past the last level.
    bool isLastOfStage(unsigned level) const;
    // The last level of a stage of two levels or more: never a stage's first.
    bool isChallengeLevel(unsigned level) const { return isLastOfStage(level) && indexInStage(level) != 0; }

private:
    // The stage holding the level and the level's place in it; false past the
    // last level.
    bool locate(unsigned level, unsigned& stageIndex, unsigned& index) const;

    Symbol m_name = Symbol::empty();
    String m_title;
    std::vector<std::unique_ptr<Stage>> m_stages;
    Symbol m_nextPath = Symbol::empty();
    bool m_locked = false;
};

// A path and a level number on it.
struct LevelPosition {
    Symbol path;
    std::uint32_t level = 0;
};

class GameData {
public:
    GameData();
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // A new game data read from the dictionary takes the place of the one of
    // its name in the table (which is deleted).
    static GameData* define(const bang::Dictionary& dictionary);
    // The game data of the name in the table; null when it is not defined.
    static GameData* find(Symbol name);

    // "name" and "music" when present; each dictionary of "paths" makes a new
    // path, which replaces an earlier one of the same name (in that one's place).
    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    Symbol music() const { return m_music; }
    // Null when the game has no path of the name.
    GamePath* path(Symbol name) const;
    // The names of the paths, in the order the data give them.
    const std::vector<Symbol>& pathNames() const { return m_pathOrder; }
    // The first path; null without paths.
    GamePath* firstPath() const { return m_pathOrder.empty() ? nullptr : path(m_pathOrder.front()); }

    // The position after `from`: on the same path the next level; from the
    // last level the path's next path at level 0 (`reachesNextPath` is then
    // set). A path without levels gives level 0 of the same path, and so does
    // an unknown path.
    LevelPosition nextLevel(const LevelPosition& from, bool& reachesNextPath) const;
    // The position before `from`: on the same path the level before; from
    // level 0 the last level of the first path (in path order, among those
    // with levels) whose next path is this one, or else this path's own last
    // level. A path without levels gives level 0 of the same path, and so does
    // an unknown path.
    LevelPosition previousLevel(const LevelPosition& from) const;

private:
    Symbol m_name = Symbol::empty();
    Symbol m_music = Symbol::empty();
    container::HashTable<Symbol, GamePath*> m_paths;
    std::vector<Symbol> m_pathOrder;
};

// The game data of every minigame by name, made empty on first use.
container::HashTable<Symbol, GameData*>& gameDataTable();
// Deletes every game data of the table (tests; the program keeps them to its end).
void clearGameData();

}  // namespace minigame
