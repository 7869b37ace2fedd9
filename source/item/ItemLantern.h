#pragma once
// item::ItemLantern: a lantern that a click lights or puts out. Lit, it shows
// its glow and is drawn in its own light (not in the island's); a floating
// lantern is a ball of one atom that bobs on the water and that a click
// pushes away from the pointer. A lantern that does not float stays where it
// is put.
//
// Definition keys after the common ones: "skeletonLit", "skeletonUnlit",
// "skeletonGlow" (symbols), "radius" (number, 24: the ball's radius before
// "scale"), "density" (number, 0: the ball's mass is its volume times it),
// "floating" (bool, false). A lantern always starts unlit.

#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace physics {
class Structure3D;
}

namespace item {

class ItemLanternDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemLanternDefinition(); }

    Symbol skeletonLit() const { return m_skeletonLit; }
    Symbol skeletonUnlit() const { return m_skeletonUnlit; }
    Symbol skeletonGlow() const { return m_skeletonGlow; }
    float radius() const { return m_radius; }
    float density() const { return m_density; }
    bool isFloating() const { return m_floating; }

private:
    Symbol m_skeletonLit = Symbol::empty();
    Symbol m_skeletonUnlit = Symbol::empty();
    Symbol m_skeletonGlow = Symbol::empty();
    float m_radius = 24.0f;
    float m_density = 0.0f;
    bool m_floating = false;
};

class ItemLantern : public Item {
public:
    // A floating lantern's ball takes the current island's gravity, sea and
    // water drag.
    explicit ItemLantern(ItemLanternDefinition* definition);
    ~ItemLantern() override;

    // While held, the ball goes along.
    void setPosition(const math::Vector3D& position) override;
    // A floating lantern comes to rest where it is put.
    void onInsert() override;
    // A floating lantern is put on the surface (ground or sea) where it stands.
    void onPlayMode() override;
    // Lights or puts out; pushes a floating one away from the point.
    bool onClick(const math::Vector2D& screenPoint) override;
    // A floating lantern's ball takes the velocity.
    void launch(const math::Vector3D& velocity) override;
    // Only a floating lantern that nobody holds moves: one step of its ball.
    void updateRest(float dt) override;
    // The lantern, and while lit its glow over it.
    void draw2D(video::Canvas& canvas) override;
    // Unlit only.
    bool isTinted() const override { return !m_lit; }

    // The position, the ball at rest there.
    void placeAt(const math::Vector3D& point);

    bool isLit() const { return m_lit; }
    bool isFloating() const { return m_lanternDefinition->isFloating(); }
    // The floating lantern's ball; null for one that does not float.
    physics::Structure3D* body() const { return m_body.get(); }

private:
    ItemLanternDefinition* m_lanternDefinition;
    std::unique_ptr<physics::Structure3D> m_body;
    bool m_lit = false;
};

}  // namespace item
