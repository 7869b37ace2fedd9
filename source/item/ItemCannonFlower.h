#pragma once
// item::ItemCannonFlower: a plant-shaped launcher: a base, a stem drawn as a
// tiled vine and a head at the top of the stem that an animal climbs into.
// The player aims the head with the mouse and fires; the animal is launched
// through the air by the "launch" interaction, which the flower asks the
// island's director for.
//
// Kind keys: "minAngle" (-60) and "maxAngle" (60), the head's limits in
// degrees; "stemLength" (50, world units before the kind's scale). Nothing is
// saved beyond the item's own keys: a flower starts open.

#include <cstdint>

#include "item/Item.h"
#include "item/ItemDefinition.h"

class Billboard2D;

namespace item {

class ItemCannonFlowerDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemCannonFlowerDefinition(); }

    float minAngle() const { return m_minAngle; }
    float maxAngle() const { return m_maxAngle; }
    float stemLength() const { return m_stemLength; }

private:
    float m_minAngle = -60.0f;
    float m_maxAngle = 60.0f;
    float m_stemLength = 50.0f;
};

class ItemCannonFlower : public Item {
public:
    enum State : std::int32_t { OPEN = 0, ATTACHED = 1, LAUNCHING = 2, NO_STATE = 3 };
    static constexpr float LAUNCH_SPEED = 600.0f;

    explicit ItemCannonFlower(ItemCannonFlowerDefinition* definition);

    // The item's update; a launch whose head animation has played opens again.
    void update(float dt) override;
    // An opaque texel of the vine, else a node of the head.
    bool hitTest(const math::Vector2D& screenPoint) override;
    void onOccupantAdded(animal::Animal* animal) override;
    void onOccupantRemoved(animal::Animal* animal) override;
    // "useCannonFlower" for the animal and the flower, validated at level 0.
    interaction::Interaction* interactionForAnimal(animal::Animal* animal) override;
    void draw2D(video::Canvas& canvas) override;

    // Nothing when unchanged; else the state's head skeleton.
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    Symbol headSkeleton() const { return m_headSkeleton; }
    float headAngle() const { return m_headAngle; }
    // The item's position raised by the stem.
    math::Vector3D headPoint() const;
    // The head turned towards the screen point, within the kind's limits.
    void aimAt(const math::Vector2D& screenPoint);
    // The angle (degrees, -180 to 180) from the direction to the vector (0, 1).
    static float aimAngle(const math::Vector2D& direction);
    // Asks the director to launch the animal along the head; true when it did.
    bool launch(animal::Animal* animal);

private:
    // The vine: the texture "vine" repeated along the stem.
    void makeVine(Billboard2D& vine) const;

    ItemCannonFlowerDefinition* m_flowerDefinition;
    std::int32_t m_state = NO_STATE;
    Symbol m_headSkeleton;
    float m_headTime = 0.0f;
    float m_headAngle = 0.0f;
};

}  // namespace item
