#pragma once
// item::Constraint3DIsland: keeps the body of an item out of the current
// island: out of every other item's collision shapes (in the island's order;
// never the owner's own), out of the land masses' ground, and above the sea
// floor.

#include "math/Constraint3D.h"
#include "physics/Plane.h"

namespace item {

class Item;

class Constraint3DIsland : public physics::Constraint3D {
public:
    // The item whose body it constrains; not owned.
    explicit Constraint3DIsland(const Item* owner);

    // "island".
    Symbol name() const override;
    void apply(physics::Structure3D& structure) override;

    const Item* owner() const { return m_owner; }

private:
    const Item* m_owner;
    // The sea floor, a terrain plane facing up, moved to the island's floor
    // at every pass.
    physics::Plane m_seaFloor;
};

}  // namespace item
