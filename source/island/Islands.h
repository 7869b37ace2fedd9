#pragma once
// island::Islands: the process-wide set of islands: the island definitions by
// name, read once from the script procedure "defineIslands", and the live
// islands of the player's profile with the index of the current one.

#include <cstdint>
#include <memory>
#include <vector>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "misc/Symbol.h"

namespace bang {
class Array;
}

namespace island {

class Island;
class IslandDefinition;

class Islands {
public:
    // The scale of the world every island's lengths are in: ten times the
    // first world's, in which the home island was a tenth of its size. Saved
    // islands record it under "worldScale"; read takes a saved island of
    // another scale into this one, its objects' positions multiplied out, so
    // that they stand where they stood. A profile's islands saved before the
    // scale was recorded are of the first world.
    static constexpr float WORLD_SCALE = 10.0f;
    static constexpr float FIRST_WORLD_SCALE = 1.0f;

    static Islands& instance();
    // Empties the set (tests and the end of the program).
    static void destroyInstance();

    // Everything anew from the framework script's "defineIslands": the
    // islands go too.
    void defineIslands();
    // Runs the framework script's "createDefaultIslands", which adds islands.
    void createDefaultIslands();
    // The islands of a new game that the set has none of, added after those
    // it has (a profile from before the chain grew), one log line each: the
    // script "createDefaultIslands" runs and every island it adds of a
    // definition the set already has an island of is left out.
    void addMissingDefaultIslands();
    // The profile's islands: the old ones go (and the records kept before);
    // an element that is not a dictionary is skipped with a warning. A record
    // that names no known definition (the data folder no longer has it) is
    // kept as it is, with one log line, and written back in its place by
    // write: the island returns once the data defines it again. A record of
    // another world scale is read in this one (WORLD_SCALE); a record without
    // "worldScale" is of `unmarkedScale` (and is kept with that scale noted).
    void read(const bang::Array& array, float unmarkedScale = WORLD_SCALE);
    // The islands in order, each with the world scale, and each record kept
    // by read in its place among them.
    void write(bang::Array& array);
    // How many saved records read kept without making an island of them.
    std::uint32_t keptIslandCount() const { return static_cast<std::uint32_t>(m_kept.size()); }
    // Where the island of the index goes in the array that write fills, and
    // back: the island that a position of that array names (a kept record
    // names the island after it, or the last one).
    std::uint32_t savedIndex(std::uint32_t index) const;
    std::uint32_t indexOfSaved(std::uint32_t savedIndex) const;

    IslandDefinition* definition(Symbol name) const;
    // A new island read from the dictionary, current while it reads; null
    // (with a warning) when the dictionary names no known definition.
    Island* addIsland(const bang::Dictionary& dictionary);
    // The old island goes inactive; an index outside the set changes nothing
    // and warns.
    void setCurrent(std::uint32_t index);
    // Null without islands.
    Island* currentIsland() const;
    Island* island(std::uint32_t index) const;
    std::uint32_t islandCount() const { return static_cast<std::uint32_t>(m_islands.size()); }
    std::uint32_t currentIndex() const { return m_currentIndex; }
    // The first island made from the definition, else 0 (the first island).
    std::uint32_t indexOfDefinition(Symbol name) const;
    // Whether an island of the set is made from the definition.
    bool hasIslandOf(Symbol name) const;
    Island* islandNamed(Symbol name) const { return island(indexOfDefinition(name)); }

private:
    Islands();
    ~Islands();
    void clearIslands();
    void clearDefinitions();

    // A saved record that made no island: it goes back before the island of
    // the index "before" (after the last island when there is none).
    struct KeptRecord {
        std::uint32_t before;
        bang::Dictionary record;
    };

    container::HashTable<Symbol, IslandDefinition*, container::Hash<Symbol>> m_definitions;
    std::vector<std::unique_ptr<Island>> m_islands;
    std::vector<KeptRecord> m_kept;
    std::uint32_t m_currentIndex = 0;
    // While addMissingDefaultIslands runs: addIsland leaves out the islands
    // of the definitions the set has.
    bool m_onlyMissing = false;
};

}  // namespace island
