#pragma once
// NamedDictionaryTable: named script dictionaries (shared by reference count),
// filled by the script builtin "buildLayoutTable"; a text animation can be made
// from one by name.
//
// A chained hash table: a new name goes to the head of its chain; when the
// number of non-empty chains exceeds half the chain count, the chains double.

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "misc/Symbol.h"

namespace text {
class TextAnimation;
}

class NamedDictionaryTable {
public:
    // Replaces the dictionary of an existing name.
    void insert(Symbol name, const bang::Dictionary& dictionary);
    // Inserts every (name, dictionary) pair of `dictionaries`; a value that is no
    // dictionary is skipped with a log line.
    void fill(const bang::Dictionary& dictionaries);
    // The dictionary of that name; an empty one when the name is absent.
    bang::Dictionary lookup(Symbol name) const;
    // A new text animation (the caller owns it) with the defaults, read from the
    // dictionary of that name.
    text::TextAnimation* createTextAnimation(Symbol name) const;

    unsigned count() const { return m_dictionaries.count(); }

private:
    container::HashTable<Symbol, bang::Dictionary> m_dictionaries;
};
