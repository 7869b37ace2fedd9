#pragma once
// What the banana-boat quest needs of hannah's sawing ("sawBoat"), which is
// built with the quest and garden interactions: its argument record. The
// quest asks for the sawing by name; the work that builds it keeps one
// declaration of this record and deletes this file.

#include "interaction/InteractionArgs.h"

namespace animal {
class Animal;
}
namespace item {
class Item;
}

namespace interaction {

// Hannah and the boat she saws at.
struct InteractionArgsSawBoat final : InteractionArgsOneAnimal {
    InteractionArgsSawBoat(animal::Animal* a, item::Item* b) : InteractionArgsOneAnimal(a), boat(b) {}
    item::Item* boat;
};

}  // namespace interaction
