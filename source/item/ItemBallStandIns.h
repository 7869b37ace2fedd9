#pragma once
// Stand-ins for what the ball needs of work not built yet: the island-aware
// pieces of its physics (the constraint that keeps it out of the island's
// items, land and sea floor, the shore waves that wash it towards the land
// items' region, the constraint that keeps it inside that region) and the
// director's "hitByItem" interaction for an animal the ball strikes. The work
// that builds them replaces these calls by its own.
//
// By default the structure gets none of the island pieces (the ball falls
// freely under its gravity and drag) and a struck animal is not told.

#include "misc/Symbol.h"

namespace animal {
class Animal;
}
namespace physics {
class Structure3D;
}

namespace item {

class Item;

namespace standin {

// Adds the island constraint, the shore waves (strength, region) and, when
// asked, the region constraint for the owner's structure.
void addBallIslandPhysics(physics::Structure3D& structure, Item& owner, float shoreStrength, Symbol region,
                          bool constrainToRegion);

// Asks the current island's director for the animal's "hitByItem"
// interaction with the item and the impact speed at the reaction level.
using HitByItemRequest = void (*)(animal::Animal& animal, Item& item, float impactSpeed);
void requestHitByItem(animal::Animal& animal, Item& item, float impactSpeed);
// Tests see the requests; null puts the default (nothing) back.
void setHitByItemRequest(HitByItemRequest request);

}  // namespace standin
}  // namespace item
