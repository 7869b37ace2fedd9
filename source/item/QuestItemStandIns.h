#pragma once
// Stand-ins for what the quest item kinds need of interactions built later:
// the argument records of the "launch" and "swapRockets" queries, which the
// cannon flower and the rocket launcher build when they ask the island's
// director for those interactions (the queries themselves are found by name
// in the registry). The work that builds those interactions moves these
// records into its own files and deletes them here.

#include "interaction/InteractionArgs.h"
#include "math/Vector3D.h"

namespace item {
class ItemRocketLauncher;
}

namespace interaction {

// An animal launched through the air with a velocity.
struct InteractionArgsLaunch : InteractionArgsOneAnimal {
    InteractionArgsLaunch(animal::Animal* a, const math::Vector3D& v) : InteractionArgsOneAnimal(a), velocity(v) {}
    math::Vector3D velocity;
};

// The monkey swapping the two selected rockets of a launcher.
struct InteractionArgsSwapRockets : InteractionArgsOneAnimal {
    InteractionArgsSwapRockets(animal::Animal* a, item::ItemRocketLauncher* l)
        : InteractionArgsOneAnimal(a), launcher(l) {}
    item::ItemRocketLauncher* launcher;
};

}  // namespace interaction
