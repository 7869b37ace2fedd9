#pragma once
// Effect3DLists: named lists of 3D effects (video/Effect3DList.h), kept by name
// and in the order they were added. A minigame level, the island and the staged
// loader each own one set; they add effects by list name, update each list
// every frame, draw them with the other 3D objects and save them.
//
// A second list added under a name already used takes the name over, but both
// lists stay in the ordered set (and both are deleted with it).
//
// Binary form: the number of named lists (unsigned 16-bit), then per list its
// name (Symbol binary form) and the list's binary form. The names are written
// in the table's own order; the reader adds the lists in the order read.

#include <cstdio>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

namespace file {
class BufferBinary;
}

namespace video {

class Effect3DList;

class Effect3DLists {
public:
    Effect3DLists() = default;
    // Deletes every list and its effects.
    ~Effect3DLists();
    Effect3DLists(const Effect3DLists&) = delete;
    Effect3DLists& operator=(const Effect3DLists&) = delete;

    // A new empty list under the name, appended to the ordered set.
    Effect3DList* addList(Symbol name);
    // The list of that name, or null.
    Effect3DList* list(Symbol name) const;
    // By the order of adding; index below count.
    Effect3DList* listAt(unsigned index) const { return m_ordered.get(index); }
    unsigned count() const { return m_ordered.size(); }
    bool contains(Symbol name) const;
    // Deletes every list.
    void clear();

    // False when a write fails or a list refuses to be written.
    bool serialize(std::FILE* file) const;
    // Deletes every list, then reads the set. False, with a log line, when the
    // bytes are damaged or cut short; the lists read before stay.
    bool deserialize(file::BufferBinary& buffer);

private:
    container::HashTable<Symbol, Effect3DList*, bang::SymbolHash> m_byName;
    container::Vector<Effect3DList*> m_ordered;
};

}  // namespace video
