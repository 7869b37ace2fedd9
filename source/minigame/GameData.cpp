/*
 * Reads minigame game data from script dictionaries into a tree: GameData owns GamePaths by name,
 * each path owns Stages, and each stage owns LevelEntries. readEach builds one element per
 * dictionary of an array, and each element's read runs inside its owner's. Level numbers run
 * across a path's stages; locate turns a number into a stage and an index, and the other by-number
 * queries build on it. nextLevel and previousLevel move positions across paths using each path's
 * nextPath and the path order, and define places the data read in the process-wide table.
 */
#include "minigame/GameData.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "misc/Log.h"
#include "video/Billboard2D.h"

namespace minigame {

namespace {

const char16_t* const LEVEL_READER = u"minigame::LevelEntry::read";
const char16_t* const STAGE_READER = u"minigame::Stage::read";
const char16_t* const PATH_READER = u"minigame::GamePath::read";
const char16_t* const GAME_DATA_READER = u"minigame::GameData::read";

// Each dictionary of the array read into a new element; other elements are
// skipped with one log line for the array.
template <class Element, class Store>
void readEach(const bang::Array& array, const char16_t* reader, const char16_t* what, Store store) {
    // Unlike forEachDictionary, bad elements are only counted and reported in one line after the
    // walk, however many there are.
    unsigned skipped = 0;
    for (unsigned i = 0; i < array.size(); ++i) {
        const bang::Token& element = array.get(i);
        if (element.type() != bang::TYPE_DICT) {
            ++skipped;
            continue;
        }
        auto made = std::make_unique<Element>();
        made->read(element.dictionary());
        // The element is fully read before ownership passes to the store callback.
        store(std::move(made));
    }
    if (skipped > 0) logReportf(u"%s: %u of the %s are not dictionaries; skipped", reader, skipped, what);
}

}  // namespace

// ---- level entries -----------------------------------------------------------------------------------

LevelEntry::LevelEntry() = default;
LevelEntry::~LevelEntry() = default;

void LevelEntry::read(const bang::Dictionary& dictionary) {
    static const Symbol FILE(u"file");
    static const Symbol TEXT(u"text");
    static const Symbol TYPE(u"type");
    static const Symbol BILLBOARD(u"billboard");
    static const Symbol SKELETON(u"skeleton");
    bang::lookup(dictionary, FILE, bang::TYPE_STRING, m_file, LEVEL_READER);
    bang::lookup(dictionary, TEXT, bang::TYPE_STRING, m_text, LEVEL_READER);
    bang::lookup(dictionary, TYPE, bang::TYPE_SYMBOL, m_type, LEVEL_READER);
    bang::Dictionary icon;
    // Only a present dictionary makes a new icon, replacing any earlier one; without the key the
    // old icon stays.
    if (bang::lookup(dictionary, BILLBOARD, bang::TYPE_DICT, icon, LEVEL_READER)) {
        m_billboard = std::make_unique<Billboard2D>();
        m_billboard->read(db(), icon);
    }
    bang::lookup(dictionary, SKELETON, bang::TYPE_SYMBOL, m_skeleton, LEVEL_READER);
}

// ---- stages --------------------------------------------------------------------------------------------

void Stage::read(const bang::Dictionary& dictionary) {
    static const Symbol LABEL(u"label");
    static const Symbol LEVELS(u"levels");
    bang::lookup(dictionary, LABEL, bang::TYPE_STRING, m_label, STAGE_READER);
    bang::Array levels;
    // Without a "levels" array the existing levels stay; with one they are all replaced, even if
    // none of its elements are dictionaries.
    if (!bang::lookup(dictionary, LEVELS, bang::TYPE_ARRAY, levels, STAGE_READER)) return;
    m_levels.clear();
    readEach<LevelEntry>(levels, STAGE_READER, u"levels",
                         [this](std::unique_ptr<LevelEntry> level) { m_levels.push_back(std::move(level)); });
}

// ---- paths ----------------------------------------------------------------------------------------------

void GamePath::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol TITLE(u"title");
    static const Symbol STAGES(u"stages");
    static const Symbol NEXT_PATH(u"nextPath");
    static const Symbol LOCKED(u"locked");
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, PATH_READER);
    bang::lookup(dictionary, TITLE, bang::TYPE_STRING, m_title, PATH_READER);
    bang::Array stages;
    if (bang::lookup(dictionary, STAGES, bang::TYPE_ARRAY, stages, PATH_READER)) {
        m_stages.clear();
        readEach<Stage>(stages, PATH_READER, u"stages",
                        [this](std::unique_ptr<Stage> stage) { m_stages.push_back(std::move(stage)); });
    }
    // A path without "nextPath" leads to itself, so nextLevel from its last level starts it over
    // at level 0.
    if (!bang::lookup(dictionary, NEXT_PATH, bang::TYPE_SYMBOL, m_nextPath, PATH_READER)) m_nextPath = m_name;
    bang::lookup(dictionary, LOCKED, bang::TYPE_SYMBOL, m_locked, PATH_READER);
}

unsigned GamePath::levelCount() const {
    unsigned count = 0;
    // Example: stages of 3, 0 and 2 levels give 5.
    for (const auto& stage : m_stages) count += stage->levelCount();
    return count;
}

bool GamePath::locate(unsigned level, unsigned& stageIndex, unsigned& index) const {
    // Each stage's size is subtracted until the level fits. Example: stages of 3 and 2 levels,
    // level 4: 4 is not below 3, so 1 remains, which is below 2, giving stage 1, index 1; level 5
    // runs past both and gives false.
    for (unsigned i = 0; i < m_stages.size(); ++i) {
        const unsigned size = m_stages[i]->levelCount();
        if (level < size) {
            stageIndex = i;
            index = level;
            return true;
        }
        level -= size;
    }
    return false;
}

LevelEntry* GamePath::levelEntry(unsigned level) const {
    unsigned stageIndex = 0;
    unsigned index = 0;
    // The fallback finds the first level of the first non-empty stage, so only a path with no
    // levels at all gives null.
    if (!locate(level, stageIndex, index) && !locate(0, stageIndex, index)) return nullptr;
    return m_stages[stageIndex]->level(index);
}

unsigned GamePath::stageOfLevel(unsigned level) const {
    unsigned stageIndex = 0;
    unsigned index = 0;
    return locate(level, stageIndex, index) ? stageIndex : 0;
}

unsigned GamePath::indexInStage(unsigned level) const {
    unsigned stageIndex = 0;
    unsigned index = 0;
    return locate(level, stageIndex, index) ? index : 0;
}

bool GamePath::isLastOfStage(unsigned level) const {
    unsigned stageIndex = 0;
    unsigned index = 0;
    // A stage of one level makes its only level the last as well; isChallengeLevel excludes that
    // case through indexInStage.
    return locate(level, stageIndex, index) && index + 1 == m_stages[stageIndex]->levelCount();
}

// ---- game data --------------------------------------------------------------------------------------------

GameData::GameData() = default;

// Paths are raw pointers owned by the table and deleted here; their stages and levels go with them
// through unique_ptrs.
GameData::~GameData() { m_paths.deleteAllValues(); }

GameData* GameData::define(const bang::Dictionary& dictionary) {
    auto* data = new GameData();
    data->read(dictionary);
    container::HashTable<Symbol, GameData*>& table = gameDataTable();
    // Any earlier game data of the same name is deleted before the new one is inserted under that
    // name.
    delete table.findPointer(data->name());
    table.insert(data->name(), data);
    return data;
}

GameData* GameData::find(Symbol name) { return gameDataTable().findPointer(name); }

void GameData::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol MUSIC(u"music");
    static const Symbol PATHS(u"paths");
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, GAME_DATA_READER);
    bang::lookup(dictionary, MUSIC, bang::TYPE_SYMBOL, m_music, GAME_DATA_READER);
    bang::Array paths;
    if (!bang::lookup(dictionary, PATHS, bang::TYPE_ARRAY, paths, GAME_DATA_READER)) return;
    readEach<GamePath>(paths, GAME_DATA_READER, u"paths", [this](std::unique_ptr<GamePath> made) {
        const Symbol name = made->name();
        // A replaced path keeps its original place in m_pathOrder; only a new name is appended, so
        // no name appears twice there.
        if (GamePath* old = m_paths.findPointer(name))
            delete old;
        else
            m_pathOrder.push_back(name);
        m_paths.insert(name, made.release());
    });
}

GamePath* GameData::path(Symbol name) const { return m_paths.findPointer(name); }

LevelPosition GameData::nextLevel(const LevelPosition& from, bool& reachesNextPath) const {
    reachesNextPath = false;
    const GamePath* current = path(from.path);
    const unsigned count = current ? current->levelCount() : 0;
    if (count == 0) return {from.path, 0};
    // The second test guards against from.level being the largest value, where + 1 would wrap to
    // 0. Example: with 5 levels, level 3 gives level 4, and level 4 reaches the next path.
    if (from.level + 1 < count && from.level + 1 != 0) return {from.path, from.level + 1};
    reachesNextPath = true;
    return {current->nextPath(), 0};
}

LevelPosition GameData::previousLevel(const LevelPosition& from) const {
    const GamePath* current = path(from.path);
    const unsigned count = current ? current->levelCount() : 0;
    if (count == 0) return {from.path, 0};
    if (from.level != 0) return {from.path, from.level - 1};
    // Searched in path order, so the first path leading here wins; paths without levels are passed
    // over.
    for (Symbol name : m_pathOrder) {
        const GamePath* before = path(name);
        // Every name in m_pathOrder was inserted into m_paths, so before is not null here.
        const unsigned beforeCount = before->levelCount();
        if (before->nextPath() == from.path && beforeCount > 0) return {name, beforeCount - 1};
    }
    // No path with levels leads here: wrap to this path's own last level.
    return {from.path, count - 1};
}

// ---- the table ------------------------------------------------------------------------------------------------

container::HashTable<Symbol, GameData*>& gameDataTable() {
    // Never destroyed: the game data stay reachable until the process ends.
    static auto* table = new container::HashTable<Symbol, GameData*>();
    return *table;
}

void clearGameData() { gameDataTable().deleteAllValues(); }

}  // namespace minigame
