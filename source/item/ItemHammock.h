#pragma once
// item::ItemHammock: a hammock that animals rest in on its attach lines. It
// sags to (1, 1.2) of its drawn scale when an animal gets on and springs back
// to (1, 1) when one leaves, each change eased over a quarter of a second from
// wherever the squash stands; its two ropes hang from the skeleton's nodes
// "ropeLeft" and "ropeRight", 600 units long, their texture tiled at its own
// resolution. Nothing of its own is saved.

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Vector2D.h"

namespace item {

class ItemHammockDefinition : public ItemDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemHammockDefinition(); }
};

class ItemHammock : public Item {
public:
    // How long a change of squash takes, in seconds.
    static constexpr float SQUASH_BLEND_TIME = 0.25f;

    explicit ItemHammock(ItemHammockDefinition* definition);

    void update(float dt) override;
    // The item's projection with the scale times the squash.
    void screenProjection(const math::Vector3D& worldPoint, math::Vector2D& screenPoint, math::Vector2D& scale,
                          Color& color) override;
    void onOccupantAdded(animal::Animal* animal) override;
    void onOccupantRemoved(animal::Animal* animal) override;
    // The picture, then the two ropes.
    void draw2D(video::Canvas& canvas) override;

    const math::Vector2D& squash() const { return m_squash; }

private:
    void blendSquashTo(const math::Vector2D& target);
    void drawRope(video::Canvas& canvas, Symbol node);

    math::Vector2D m_squashFrom{1.0f, 1.0f};
    math::Vector2D m_squashTo{1.0f, 1.0f};
    math::Vector2D m_squash{1.0f, 1.0f};
    float m_blendTime = 0.0f;
};

}  // namespace item
