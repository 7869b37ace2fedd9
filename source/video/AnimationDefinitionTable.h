#pragma once
// animation::AnimationDefinitionTable: animation definitions by name, owned by
// the table (AnimationDefinition::readDefinitionTable fills one from a
// dictionary). Destroying the table deletes the definitions.

#include "container/HashTable.h"
#include "misc/Symbol.h"

namespace animation {

class AnimationDefinition;

class AnimationDefinitionTable {
public:
    AnimationDefinitionTable() = default;
    ~AnimationDefinitionTable();
    AnimationDefinitionTable(const AnimationDefinitionTable&) = delete;
    AnimationDefinitionTable& operator=(const AnimationDefinitionTable&) = delete;

    // Takes ownership; a definition already stored under the name is deleted.
    void insert(Symbol name, AnimationDefinition* definition);
    // The definition stored under the name, or null.
    AnimationDefinition* find(Symbol name) const;
    unsigned count() const { return m_definitions.count(); }

private:
    container::HashTable<Symbol, AnimationDefinition*, container::Hash<Symbol>> m_definitions;
};

}  // namespace animation
