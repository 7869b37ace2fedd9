#pragma once
// Stand-in for the island constraint of floating items (it keeps a ball out
// of the terrain and inside the island), which the work on the items' physics
// pieces builds: until then a floating lantern's ball has no such constraint.
// That work deletes this file and gives the lantern its real constraint.

namespace physics {
class Constraint3D;
}

namespace item {

class Item;

namespace standin {

// The constraint that keeps the owner's ball on the island; null for now.
physics::Constraint3D* makeIslandConstraint(Item& owner);

}  // namespace standin
}  // namespace item
