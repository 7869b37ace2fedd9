#pragma once
// island::Islands: the process-wide set of islands: the island definitions by
// name, read once from the script procedure "defineIslands", and the live
// islands of the player's profile with the index of the current one.

#include <cstdint>
#include <memory>
#include <vector>

#include "container/HashTable.h"
#include "misc/Symbol.h"

namespace bang {
class Array;
class Dictionary;
}

namespace island {

class Island;
class IslandDefinition;

class Islands {
public:
    static Islands& instance();
    // Empties the set (tests and the end of the program).
    static void destroyInstance();

    // Everything anew from the framework script's "defineIslands": the
    // islands go too.
    void defineIslands();
    // Runs the framework script's "createDefaultIslands", which adds islands.
    void createDefaultIslands();
    // The profile's islands: the old ones go; an element that is not a
    // dictionary or does not name a known definition is skipped with a warning.
    void read(const bang::Array& array);
    void write(bang::Array& array);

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
    Island* islandNamed(Symbol name) const { return island(indexOfDefinition(name)); }

private:
    Islands();
    ~Islands();
    void clearIslands();
    void clearDefinitions();

    container::HashTable<Symbol, IslandDefinition*, container::Hash<Symbol>> m_definitions;
    std::vector<std::unique_ptr<Island>> m_islands;
    std::uint32_t m_currentIndex = 0;
};

}  // namespace island
