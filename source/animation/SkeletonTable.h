#pragma once
// animation::SkeletonTable: the map from action names to skeleton names that
// characters, animals and minigame objects read from their definitions (for
// example an animal's "skeletonTable"), to choose the skeleton for what they
// are doing. It is a script dictionary whose keys and values are symbols.
//
// An action the table lacks falls back to the table's first key (the first
// of the dictionary's keys), with a warning each time it is asked; an empty
// table answers the empty name, with a warning.

#include "bang/Dictionary.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

namespace animation {

class SkeletonTable : public bang::Dictionary {
public:
    SkeletonTable() = default;
    // Shares the dictionary's body.
    explicit SkeletonTable(const bang::Dictionary& dictionary) : bang::Dictionary(dictionary) {}

    // The skeleton name of the action (see above).
    Symbol skeleton(Symbol action) const;
    // The distinct skeleton names of the table, each once (the order of a
    // symbol table built from them).
    void skeletonNames(container::Vector<Symbol>& out) const;
};

}  // namespace animation
