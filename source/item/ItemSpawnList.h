#pragma once
// item::ItemSpawnList: the names of the item definitions that a producing kind
// (the food dispenser, the minibar) makes its items from, read from an array
// of symbols of its definition. Making an item picks one name at random; a
// list that is empty, a name that no definition bears or one of a producing
// kind (which would nest one more producer every few seconds) makes nothing,
// and the producer says so once (the game data should name defined items).

#include <vector>

#include "bang/Dictionary.h"
#include "misc/Symbol.h"

namespace item {

class Item;

class ItemSpawnList {
public:
    // Reads the array of symbols under the key (readSymbolList).
    void read(const bang::Dictionary& dictionary, Symbol key, const char16_t* reader);

    const std::vector<Symbol>& names() const { return m_names; }
    bool empty() const { return m_names.empty(); }

    // A new item of a name drawn with the run-time generator (modulo the
    // list's length); null for an empty list, a name without a definition or
    // one of a producing kind (a dispenser, a minibar).
    // `warned` is the producer's flag: the first failure reports a warning
    // naming the producer and sets it, later ones stay silent.
    Item* make(Symbol producer, bool& warned) const;

private:
    std::vector<Symbol> m_names;
};

// Reads the array of symbols under the key into the list, replacing it; an
// absent key (or a value of another type, with a log line) keeps it, elements
// that are no symbols are skipped.
void readSymbolList(const bang::Dictionary& dictionary, Symbol key, std::vector<Symbol>& out,
                    const char16_t* reader);

// The definition of the name made into an item; null for a name without a
// definition.
Item* makeItemNamed(Symbol name);

// Reports a producer's failure to make an item, once: nothing when `warned`
// is already set.
void warnProducerOnce(bool& warned, const char* function, const String& message);

}  // namespace item
