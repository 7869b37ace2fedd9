#pragma once
// Lists of entries in script dictionaries: an array of dictionaries under a
// key, each read into a new item and written item by item. The "children" key
// that scene objects and components share is one such list, read through a
// factory.

#include <functional>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "misc/Symbol.h"
#include "scene/SceneKeys.h"
#include "string/XString.h"

namespace scene {

// Hands each dictionary of the entry's array under `key` to `make`, in order;
// an element that is not a dictionary is logged under `reader` and skipped.
// False, with nothing made, when the key is missing (or, logged, holds no
// array).
bool readDictionaryList(const bang::Dictionary& entry, Symbol key, const char16_t* reader,
                        const std::function<void(const bang::Dictionary&)>& make);

// Stores under `key` the array of each item's written dictionary; nothing when
// there are no items.
template <class Item>
void writeDictionaryList(const container::Vector<Item*>& items, Symbol key, bang::Dictionary& entry) {
    if (items.isEmpty()) return;
    bang::Array written;
    for (const Item* item : items) {
        bang::Dictionary itemEntry;
        item->write(itemEntry);
        written.append(bang::Token(itemEntry));
    }
    entry.insert(key, bang::Token(written));
}

// Children nest at most this many levels (the scenes nest a few): reading is a
// recursion per level.
constexpr int MAX_CHILD_LEVELS = 256;

// One read (the outermost readChildEntries and everything read inside it)
// makes at most this many children: lists that share their entries, each
// level listing the one below twice, would otherwise ask for 2^levels
// objects from a few hundred bytes.
constexpr unsigned MAX_CHILDREN_PER_READ = 65536;

// The lists above under "children". Children deeper than MAX_CHILD_LEVELS are
// skipped with one log line, and so is a child that is one of the entries
// being read around it (an entry that holds itself). Past
// MAX_CHILDREN_PER_READ children in one read the rest are skipped, with one
// log line that names the file being read (ChildEntriesFile).
void readChildEntries(const bang::Dictionary& entry, const char16_t* reader,
                      const std::function<void(const bang::Dictionary&)>& make);

// While it lives, the reads on this thread take their entries from the file
// (named in the report of a read cut short).
class ChildEntriesFile {
public:
    explicit ChildEntriesFile(const String& path);
    ~ChildEntriesFile();
    ChildEntriesFile(const ChildEntriesFile&) = delete;
    ChildEntriesFile& operator=(const ChildEntriesFile&) = delete;

private:
    String m_outer;
};
template <class Node>
void writeChildEntries(const container::Vector<Node*>& children, bang::Dictionary& entry) {
    writeDictionaryList(children, keys::children(), entry);
}

}  // namespace scene
