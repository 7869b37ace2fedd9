#pragma once
// item::Item: a live item on an island, an island object of one item kind
// (its definition, which it never owns). So far it carries its kind, its
// collision shapes, the sand dollars it holds for a task, whether it is
// special (quest items, rewards, treasure) and whether an animal holds it, and
// saves itself with the name of its kind so that the island can make it again.

#include <cstdint>
#include <memory>
#include <vector>

#include "island/Object.h"

namespace animal {
class Animal;
}
namespace math {
class Sphere;
}
namespace physics {
class WorldGeometry;
}

namespace item {

class ItemDefinition;

class Item : public island::Object {
public:
    explicit Item(ItemDefinition* definition);
    ~Item() override;

    bool isItem() const override { return true; }
    Item* asItem() override { return this; }
    Symbol typeName() const override;
    // The object's keys, then "taskSandDollars" when present.
    void read(const bang::Dictionary& dictionary) override;
    // The object's keys, "definition" and "taskSandDollars" unless 0.
    void write(bang::Dictionary& dictionary) const override;
    bool hitTest(const math::Vector2D& screenPoint) override;
    void localBounds(math::Rectangle& bounds) const override;

    // A new item of the kind that the dictionary's "definition" names, read
    // from the whole dictionary; null (with a warning) when the kind is
    // missing or unknown.
    static Item* restore(const bang::Dictionary& dictionary);

    // Whether an animal may pick it up: its kind's "pickUpable".
    virtual bool isPickUpable() const;
    // Not special.
    virtual bool isOrdinary() const { return !m_special; }
    // An animal took the item (it is held), or let go of it.
    virtual void onPickedUp(animal::Animal& animal);
    virtual void onDropped(animal::Animal& animal);

    ItemDefinition* definition() const { return m_definition; }
    Symbol definitionName() const;

    // The item takes the shape, placed in the world.
    void addCollisionShape(physics::WorldGeometry* shape);
    unsigned collisionShapeCount() const { return static_cast<unsigned>(m_collisionShapes.size()); }
    physics::WorldGeometry* collisionShape(unsigned index) const;
    // Whether one of the collision shapes touches the world sphere.
    bool touchesSphere(const math::Sphere& sphere) const;

    bool isSpecial() const { return m_special; }
    void setSpecial(bool special) { m_special = special; }
    bool isHeld() const { return m_held; }

    std::uint32_t taskSandDollars() const { return m_taskSandDollars; }
    void setTaskSandDollars(std::uint32_t sandDollars) { m_taskSandDollars = sandDollars; }

private:
    ItemDefinition* m_definition;
    std::vector<std::unique_ptr<physics::WorldGeometry>> m_collisionShapes;
    std::uint32_t m_taskSandDollars = 0;
    bool m_special = false;
    bool m_held = false;
};

}  // namespace item
