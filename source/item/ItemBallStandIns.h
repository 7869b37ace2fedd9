#pragma once
// A stand-in for what the ball needs of work not built yet: the director's
// "hitByItem" interaction for an animal the ball strikes. The work that
// builds that interaction replaces this call by its own request through the
// director. By default a struck animal is not told.

namespace animal {
class Animal;
}

namespace item {

class Item;

namespace standin {

// Asks the current island's director for the animal's "hitByItem"
// interaction with the item and the impact speed at the reaction level.
using HitByItemRequest = void (*)(animal::Animal& animal, Item& item, float impactSpeed);
void requestHitByItem(animal::Animal& animal, Item& item, float impactSpeed);
// Tests see the requests; null puts the default (nothing) back.
void setHitByItemRequest(HitByItemRequest request);

}  // namespace standin
}  // namespace item
