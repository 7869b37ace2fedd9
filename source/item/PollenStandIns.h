#pragma once
// The pollen kind's side of pollination until that kind is in the tree: a
// replaceable pair of operations. Genetic plants send their seeds through
// them; without an installed pollen kind no pollen is made.

#include <functional>

#include "math/Color.h"
#include "math/Vector3D.h"

namespace item {

class Item;
class ItemDefinition;

namespace standin {

struct PollenKind {
    // A pollen item of the definition that carries the item (taken; null for
    // none), placed at start and flying to target, tinted with the colour;
    // null (the carried item deleted) when the definition makes no pollen.
    std::function<Item*(ItemDefinition& definition, Item* carried, const math::Vector3D& start,
                        const math::Vector3D& target, const Color& color)>
        launch;
    // Whether the item is a pollen item.
    std::function<bool(const Item& item)> isPollen;
};

// An empty kind goes back to none.
void setPollenKind(PollenKind kind);

// The installed kind's answers; without one: null (the carried item deleted,
// with a warning) and false.
Item* launchPollenItem(ItemDefinition& definition, Item* carried, const math::Vector3D& start,
                       const math::Vector3D& target, const Color& color);
bool isPollenItem(const Item& item);

}  // namespace standin
}  // namespace item
