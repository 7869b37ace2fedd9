/*
 * Owns animation definitions in a Symbol-keyed hash table. insert deletes any definition it
 * replaces, and the destructor deletes all of them.
 */
#include "video/AnimationDefinitionTable.h"

#include "video/AnimationDefinition.h"

namespace animation {

AnimationDefinitionTable::~AnimationDefinitionTable() { m_definitions.deleteAllValues(); }

void AnimationDefinitionTable::insert(Symbol name, AnimationDefinition* definition) {
    AnimationDefinition* old = m_definitions.findPointer(name);
    // Re-inserting the same pointer returns early; otherwise it would be deleted and then stored
    // dangling.
    if (old == definition) return;
    delete old;
    m_definitions.insert(name, definition);
}

AnimationDefinition* AnimationDefinitionTable::find(Symbol name) const { return m_definitions.findPointer(name); }

}  // namespace animation
