#pragma once
// The "children" key that scene objects and components share: an array of the
// children's own entries, read through a factory and written child by child.

#include <functional>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "container/Vector.h"
#include "scene/SceneKeys.h"

namespace scene {

// Children nest at most this many levels (the scenes nest a few): reading is a
// recursion per level.
constexpr int MAX_CHILD_LEVELS = 256;

// Hands each dictionary of the entry's "children" array to `make`, in order;
// an element that is not a dictionary is logged under `reader` and skipped.
// Nothing when the key is missing. Children deeper than MAX_CHILD_LEVELS are
// skipped with one log line, and so is a child that is one of the entries
// being read around it (an entry that holds itself).
void readChildEntries(const bang::Dictionary& entry, const char16_t* reader,
                      const std::function<void(const bang::Dictionary&)>& make);

// Stores "children" as the array of each child's written entry; nothing when
// there are no children.
template <class Node>
void writeChildEntries(const container::Vector<Node*>& children, bang::Dictionary& entry) {
    if (children.isEmpty()) return;
    bang::Array written;
    for (const Node* child : children) {
        bang::Dictionary childEntry;
        child->write(childEntry);
        written.append(bang::Token(childEntry));
    }
    entry.insert(keys::children(), bang::Token(written));
}

}  // namespace scene
