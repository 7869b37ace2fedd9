#pragma once
// Stand-in for what the rocket launcher needs of an interaction built later:
// the argument record of the "swapRockets" query, which the launcher builds
// when it asks the island's director for the swap (the query itself is found
// by name in the registry). The work that builds that interaction moves the
// record into its own files and deletes it here.

#include "interaction/InteractionArgs.h"

namespace item {
class ItemRocketLauncher;
}

namespace interaction {

// The monkey swapping the two selected rockets of a launcher.
struct InteractionArgsSwapRockets : InteractionArgsOneAnimal {
    InteractionArgsSwapRockets(animal::Animal* a, item::ItemRocketLauncher* l)
        : InteractionArgsOneAnimal(a), launcher(l) {}
    item::ItemRocketLauncher* launcher;
};

}  // namespace interaction
