#pragma once
// item::Item: a live item on an island, an island object of one item kind
// (its definition, which it never owns). So far it carries its kind, its
// collision shapes and attach lines, the sand dollars it holds for a task and
// the flags the island sets and reads, and saves itself with the name of its
// kind so that the island can make it again.

#include <cstdint>
#include <memory>
#include <vector>

#include "island/Object.h"

namespace math {
class Sphere;
}
namespace physics {
class WorldGeometry;
}

namespace item {

class AttachLine;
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

    ItemDefinition* definition() const { return m_definition; }
    Symbol definitionName() const;

    // The item takes the shape, placed in the world.
    void addCollisionShape(physics::WorldGeometry* shape);
    unsigned collisionShapeCount() const { return static_cast<unsigned>(m_collisionShapes.size()); }
    physics::WorldGeometry* collisionShape(unsigned index) const;
    // Whether one of the collision shapes touches the world sphere.
    bool touchesSphere(const math::Sphere& sphere) const;

    std::uint32_t taskSandDollars() const { return m_taskSandDollars; }
    void setTaskSandDollars(std::uint32_t sandDollars) { m_taskSandDollars = sandDollars; }

    // Quest items, task rewards and found treasure: picking prefers them, and
    // the items that cover them on the screen fade.
    bool special() const { return m_special; }
    void setSpecial(bool special) { m_special = special; }
    // Set by the island every frame: how many items cover this one on the
    // screen, and how deeply this one covers special items or hint regions
    // (clicks on an item whose level is not 0 are ignored).
    std::int32_t occlusionIndex() const { return m_occlusionIndex; }
    void setOcclusionIndex(std::int32_t index) { m_occlusionIndex = index; }
    std::int32_t occlusionLevel() const { return m_occlusionLevel; }
    void setOcclusionLevel(std::int32_t level) { m_occlusionLevel = level; }
    // The rectangles of the screen that the item covers (its screen rectangle).
    void screenRectangles(std::vector<math::Rectangle>& rectangles) const;

    // The item's attach lines, nodes of the island's path graph, in order.
    const std::vector<AttachLine*>& attachLines() const { return m_attachLines; }
    // The item takes the line.
    void addAttachLine(AttachLine* line);

private:
    ItemDefinition* m_definition;
    std::vector<std::unique_ptr<physics::WorldGeometry>> m_collisionShapes;
    std::vector<AttachLine*> m_attachLines;
    std::uint32_t m_taskSandDollars = 0;
    bool m_special = false;
    std::int32_t m_occlusionIndex = 0;
    std::int32_t m_occlusionLevel = 0;
};

}  // namespace item
