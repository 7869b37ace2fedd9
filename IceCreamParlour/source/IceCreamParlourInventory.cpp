/*
 * Builds a parlour's inventory from a level dictionary or from a copy saved in the current
 * player's profile, and writes it back as a dictionary. Reading goes through requiredValue, so a
 * missing or mistyped key is reported and leaves that part empty. write produces the keys the
 * constructor reads, so a saved copy loads back through the same constructor. Saved copies sit
 * under the minigame's record, then "inventory", then the venue name, then the level index as
 * decimal text from levelKey.
 */
#include "IceCreamParlour/source/IceCreamParlourInventory.h"

#include "IceCreamParlour/source/RequiredKey.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/Random.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace iceCreamParlour {

namespace {

// Context handed to requiredValue for every required key the constructor reads.
const RequiredKeyReader INVENTORY_READER{u"iceCreamParlour::Inventory::Inventory", u"" __FILE__};
const char16_t* const SAVED_INVENTORY_READER = u"iceCreamParlour::loadInventory";

struct InventoryKeys {
    Symbol VENUE{u"venue"};
    Symbol CONES{u"cones"};
    Symbol FLAVORS{u"flavors"};
    Symbol TOPPINGS{u"toppings"};
    Symbol INVENTORY{u"inventory"};
    Symbol GAME{u"iceCreamParlour"};
};

// Built once, on the first call, as a function-local static; every reader and writer here shares
// it.
const InventoryKeys& inventoryKeys() {
    static const InventoryKeys keys;
    return keys;
}

// Each symbol of the required array, through `add`.
template <class Add>
void readNames(const bang::Dictionary& dictionary, Symbol key, const char16_t* lookup, Add add) {
    const bang::Token* value = requiredValue(dictionary, key, bang::TYPE_ARRAY, lookup, INVENTORY_READER);
    // A missing or mistyped array was already reported by requiredValue, and the part stays empty.
    if (!value) return;
    const bang::Array& names = value->array();
    for (unsigned i = 0; i < names.size(); ++i) {
        const bang::Token& name = names.get(i);
        // Entries that are not symbols still reach add, as the empty symbol, so the flavour list
        // keeps one entry per array element.
        add(name.type() == bang::TYPE_SYMBOL ? name.symbol() : Symbol::empty());
    }
}

// The level index as the record's key: its decimal digits.
Symbol levelKey(std::uint32_t levelIndex) {
    // Ten digits hold the largest uint32 value, 4294967295, plus one slot for the terminator.
    char16_t text[11];
    unsigned length = 0;
    do {
        text[length++] = static_cast<char16_t>(u'0' + levelIndex % 10u);
        levelIndex /= 10u;
    } while (levelIndex != 0);
    // The digits come out lowest first: 305 is produced as "503", and reversing it gives "305".
    for (unsigned i = 0; i < length / 2; ++i) {
        const char16_t kept = text[i];
        text[i] = text[length - 1 - i];
        text[length - 1 - i] = kept;
    }
    text[length] = 0;
    return Symbol(text);
}

// May be null; each caller checks before using the profile.
user::Profile* inventoryPlayer() { return user::UserManager::currentProfile(); }

// The player's saved inventories of the venue; false without any.
bool savedVenue(const user::Profile& player, Symbol venueName, bang::Dictionary& venue) {
    const InventoryKeys& k = inventoryKeys();
    bang::Dictionary inventories;
    // Both lookups must find a dictionary, and the second runs only when the first succeeds.
    return bang::lookup(player.subDictionary(k.GAME), k.INVENTORY, bang::TYPE_DICT, inventories,
                        SAVED_INVENTORY_READER) &&
           bang::lookup(inventories, venueName, bang::TYPE_DICT, venue, SAVED_INVENTORY_READER);
}

}  // namespace

// Missing keys leave m_venue as the empty symbol and the lists empty. Each name goes through its
// type's name-to-value function before it is added.
Inventory::Inventory(const bang::Dictionary& dictionary) {
    const InventoryKeys& k = inventoryKeys();
    if (const bang::Token* venue = requiredValue(dictionary, k.VENUE, bang::TYPE_SYMBOL,
                                                 u"t = dict.lookupTyped( VENUE, bang::TYPE_SYMBOL )", INVENTORY_READER))
        m_venue = venue->symbol();
    readNames(dictionary, k.CONES, u"t = dict.lookupTyped( CONES, bang::TYPE_ARRAY )",
              [this](Symbol name) { addCone(Cone::typeFromName(name)); });
    readNames(dictionary, k.FLAVORS, u"t = dict.lookupTyped( FLAVORS, bang::TYPE_ARRAY )",
              [this](Symbol name) { addFlavor(flavorFromName(name)); });
    readNames(dictionary, k.TOPPINGS, u"t = dict.lookupTyped( TOPPINGS, bang::TYPE_ARRAY )",
              [this](Symbol name) { addTopping(toppingFromName(name)); });
}

void Inventory::write(bang::Dictionary& dictionary) const {
    const InventoryKeys& k = inventoryKeys();
    dictionary.insert(k.VENUE, bang::Token(m_venue));
    bang::Array cones;
    // Cones and toppings come out in hash-table iteration order, and flavours in list order with
    // repeats kept.
    for (const auto& entry : m_cones) cones.append(bang::Token(Cone::typeName(entry.m_key)));
    dictionary.insert(k.CONES, bang::Token(cones));
    bang::Array flavors;
    for (Flavor flavor : m_flavors) flavors.append(bang::Token(flavorName(flavor)));
    dictionary.insert(k.FLAVORS, bang::Token(flavors));
    bang::Array toppings;
    for (const auto& entry : m_toppings) toppings.append(bang::Token(toppingName(entry.m_key)));
    dictionary.insert(k.TOPPINGS, bang::Token(toppings));
}

unsigned Inventory::countIceCreamFlavors() const {
    unsigned count = 0;
    for (Flavor flavor : m_flavors) count += isIceCream(flavor) ? 1u : 0u;
    return count;
}

Cone::Type Inventory::randomCone() const {
    Cone::Type held[3];
    int count = 0;
    for (Cone::Type type : {Cone::KID, Cone::WAFFLE, Cone::SUNDAE_BOWL})
        if (hasCone(type)) held[count++] = type;
    if (count == 0) return Cone::NO_TYPE;
    // With KID and SUNDAE_BOWL held, count is 2, and the draw picks index 0 or 1.
    return held[math::randomInt(0, count - 1)];
}

// ---- the player's profile ------------------------------------------------------------------------------------

std::unique_ptr<Inventory> loadInventory(Symbol venueName, std::uint32_t levelIndex,
                                         const bang::Dictionary& levelDictionary) {
    bang::Dictionary venue;
    if (const user::Profile* player = inventoryPlayer(); player && savedVenue(*player, venueName, venue)) {
        bang::Dictionary saved;
        // For level 3 this tries key "3", then "2". Level 0 has no earlier index, so only "0" is
        // tried.
        if (bang::lookup(venue, levelKey(levelIndex), bang::TYPE_DICT, saved, SAVED_INVENTORY_READER) ||
            (levelIndex != 0 &&
             bang::lookup(venue, levelKey(levelIndex - 1), bang::TYPE_DICT, saved, SAVED_INVENTORY_READER)))
            return std::make_unique<Inventory>(saved);
    }
    // With no player, no saved venue or no matching level, the level's own dictionary is used.
    return std::make_unique<Inventory>(levelDictionary);
}

void saveInventory(Symbol venueName, std::uint32_t levelIndex, const Inventory& inventory) {
    user::Profile* player = inventoryPlayer();
    if (!player) return;
    const InventoryKeys& k = inventoryKeys();
    // Missing inventory and venue dictionaries are inserted, and write's result goes under the
    // level key, replacing any earlier entry. The record is then stored back into the profile.
    bang::Dictionary record = player->subDictionary(k.GAME);
    bang::Dictionary inventories;
    if (!bang::lookup(record, k.INVENTORY, bang::TYPE_DICT, inventories, SAVED_INVENTORY_READER))
        record.insert(k.INVENTORY, bang::Token(inventories));
    bang::Dictionary venue;
    if (!bang::lookup(inventories, venueName, bang::TYPE_DICT, venue, SAVED_INVENTORY_READER))
        inventories.insert(venueName, bang::Token(venue));
    bang::Dictionary written;
    inventory.write(written);
    venue.insert(levelKey(levelIndex), bang::Token(written));
    player->storeSubDictionary(k.GAME, record);
}

bool hasSavedInventory(Symbol venueName, std::uint32_t levelIndex) {
    const user::Profile* player = inventoryPlayer();
    bang::Dictionary venue;
    if (!player || !savedVenue(*player, venueName, venue)) return false;
    // Unlike loadInventory, only the exact level index counts, and the entry must be a dictionary.
    const bang::Token* saved = venue.lookup(levelKey(levelIndex));
    return saved && saved->type() == bang::TYPE_DICT;
}

}  // namespace iceCreamParlour
