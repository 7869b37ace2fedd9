/*
 * Turns a producer's list of definition names into new items. read fills the list through
 * readSymbolList. make draws one name at random, builds the item through the item database and
 * refuses a missing definition or an item that is itself a producer. The first refusal is reported
 * through the producer's own flag.
 */
#include "item/ItemSpawnList.h"

#include "bang/Array.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemProducer.h"
#include "math/Random.h"

namespace item {

void readSymbolList(const bang::Dictionary& dictionary, Symbol key, std::vector<Symbol>& out,
                    const char16_t* reader) {
    bang::Array names;
    // On a missing key or a value of another type the lookup fails and the function returns before
    // clearing, so the earlier list survives.
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, names, reader)) return;
    out.clear();
    // Only elements of symbol type are kept. An array of numbers leaves the list empty, and make
    // then reports that it has nothing to make.
    for (unsigned i = 0; i < names.size(); ++i)
        if (names.get(i).type() == bang::TYPE_SYMBOL) out.push_back(names.get(i).symbol());
}

void ItemSpawnList::read(const bang::Dictionary& dictionary, Symbol key, const char16_t* reader) {
    readSymbolList(dictionary, key, m_names, reader);
}

Item* makeItemNamed(Symbol name) {
    ItemDefinition* kind = ItemDatabase::instance().definition(name);
    return kind ? kind->createItem() : nullptr;
}

void warnProducerOnce(bool& warned, const char* function, const String& message) {
    if (warned) return;
    warned = true;
    error::warning(u"source/item/ItemSpawnList.cpp", __LINE__, function, message, false);
}

Item* ItemSpawnList::make(Symbol producer, bool& warned) const {
    if (m_names.empty()) {
        warnProducerOnce(warned, "item::ItemSpawnList::make",
                         u"'" + producer.toNonNullString() + u"' has nothing to make: its list is empty");
        return nullptr;
    }
    // The random draw is reduced modulo the list's length: with three names, a draw of 7 picks
    // index 1, the second name.
    const Symbol name = m_names[static_cast<unsigned>(math::random()) % m_names.size()];
    Item* made = makeItemNamed(name);
    if (!made) {
        warnProducerOnce(warned, "item::ItemSpawnList::make",
                         u"'" + producer.toNonNullString() + u"' cannot make '" + name.toNonNullString() +
                             u"': no item definition bears that name");
        return nullptr;
    }
    // A producer held by a producer would nest one more every few seconds.
    if (dynamic_cast<ItemProducer*>(made)) {
        // The new item belongs to no one yet, so it is deleted here before the refusal is
        // reported.
        delete made;
        warnProducerOnce(warned, "item::ItemSpawnList::make",
                         u"'" + producer.toNonNullString() + u"' cannot make '" + name.toNonNullString() +
                             u"': it makes items itself");
        return nullptr;
    }
    return made;
}

}  // namespace item
