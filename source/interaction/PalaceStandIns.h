#pragma once
// Stand-in for the argument record of placing a pearl on a palace piece, as
// far as the palace-repair quest needs it. The work that builds the
// PlacePearl interaction replaces this file with its own record.

#include "interaction/InteractionArgs.h"

namespace animal {
class Animal;
}
namespace item {
class ItemPalacePiece;
}

namespace interaction {

struct InteractionArgsPlacePearl : InteractionArgsOneAnimal {
    InteractionArgsPlacePearl(animal::Animal* a, item::ItemPalacePiece* p) : InteractionArgsOneAnimal(a), piece(p) {}
    item::ItemPalacePiece* piece;
};

}  // namespace interaction
