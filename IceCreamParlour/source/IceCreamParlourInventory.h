#pragma once
// iceCreamParlour::Inventory: what a parlour can serve, the cone types, the
// ice-cream flavours (a list: a flavour may stand twice, and the venue builds
// one scooper station per entry) and the toppings. Upgrades grow it; the
// grown inventory is kept in the player's profile per venue and level, so
// that each level starts with what the player had after the level before.
//
// In the profile: the minigame's record (under "iceCreamParlour") holds
// "inventory", a dictionary by venue name of dictionaries by level index (the
// index as decimal text, "0", "1" ...) of what write gives.

#include <cstdint>
#include <memory>

#include "IceCreamParlour/source/Cone.h"
#include "container/HashTable.h"
#include "container/Vector.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace iceCreamParlour {

class Inventory {
public:
    struct ConeHash : container::HashFunctions {
        std::uint32_t operator()(Cone::Type type) const { return hashSignedInteger(type); }
    };
    struct ToppingHash : container::HashFunctions {
        std::uint32_t operator()(Topping topping) const { return hashSignedInteger(topping); }
    };

    // Empty, of no venue.
    Inventory() = default;
    // "venue" (a symbol), then "cones", "flavors" and "toppings" (arrays of
    // names), each required (RequiredKey.h): a missing one is reported and
    // leaves its part empty. An unknown name adds the value for unknown names
    // (Cone::NO_TYPE, NO_FLAVOR, NO_TOPPING).
    explicit Inventory(const bang::Dictionary& dictionary);

    // "venue", "cones", "flavors" (in list order, twice standing twice) and
    // "toppings", replacing those keys.
    void write(bang::Dictionary& dictionary) const;

    Symbol venue() const { return m_venue; }
    bool hasCone(Cone::Type type) const { return m_cones.containsKey(type); }
    bool hasTopping(Topping topping) const { return m_toppings.containsKey(topping); }
    bool hasFlavor(Flavor flavor) const { return m_flavors.indexOf(flavor) >= 0; }
    unsigned flavorCount() const { return m_flavors.size(); }
    Flavor flavor(unsigned index) const { return m_flavors.get(index); }
    unsigned coneCount() const { return m_cones.count(); }
    unsigned toppingCount() const { return m_toppings.count(); }
    // The entries of the list that are ice creams (not fish, not banana),
    // duplicates counted.
    unsigned countIceCreamFlavors() const;
    // KID, WAFFLE or SUNDAE_BOWL with equal chance among those held (the
    // run-time generator); NO_TYPE when none of the three is held.
    Cone::Type randomCone() const;

    // A present cone type or topping changes nothing; a flavour is appended
    // also when it is there already.
    void addCone(Cone::Type type) { m_cones.insertFlag(type); }
    void addTopping(Topping topping) { m_toppings.insertFlag(topping); }
    void addFlavor(Flavor flavor) { m_flavors.put(flavor); }

private:
    Symbol m_venue = Symbol::empty();
    container::HashTable<Cone::Type, bool, ConeHash> m_cones;
    container::Vector<Flavor> m_flavors;
    container::HashTable<Topping, bool, ToppingHash> m_toppings;
};

// A new inventory for the level, from the first of: the one saved under the
// venue and the level index; unless the index is 0, the one saved under the
// index before it; the level's own dictionary ("venue", "cones", "flavors",
// "toppings"). Without a player only the last.
std::unique_ptr<Inventory> loadInventory(Symbol venueName, std::uint32_t levelIndex,
                                         const bang::Dictionary& levelDictionary);
// Files the inventory under the venue and the level index in the current
// player's record (replacing one filed before); nothing without a player.
void saveInventory(Symbol venueName, std::uint32_t levelIndex, const Inventory& inventory);
// Whether an inventory is filed under the venue and exactly that index.
bool hasSavedInventory(Symbol venueName, std::uint32_t levelIndex);

}  // namespace iceCreamParlour
