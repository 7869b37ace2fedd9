#pragma once
// The blender ("blender") and the drink it makes ("blendedDrink").
//
// Animals add blendable items to the blender: each flies in an arc (0.7 s,
// 70 high) into the jar, stacking 10 above the one added before it (where that
// one is at the moment, flying or not), or 50 above the blender when it is the
// first; landed items settle on their rest heights. Started (state 1 with
// everything landed), the blender blends (state 2): the items sink, and each
// one below 55 above the blender goes into the juice, its "juiceColor" mixed
// into the target colour (the plain average of the hues, no wrapping; a random
// saturation and value in [0.9, 1]) that the jar's juice moves halfway toward
// every frame. 1.5 s after the last (state 3) it explodes (state 4), throwing a
// new "blendedDrink" in the juice's colour onto the ground beside it, and is
// empty and ready again once "blenderExplode" has played out.
//
// States: 0 empty or waiting for the first item to land, 1 holding items,
// 2 blending, 3 blended, 4 throwing the drink. The blender saves nothing of its
// own: a blender read back is empty in state 0. The drink saves its "color"
// (four numbers) after the item's keys.

#include <cstdint>
#include <memory>
#include <vector>

#include "item/ItemArcFlight.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

// ---- the drink -------------------------------------------------------------------------------------------

class ItemBlendedDrink : public Item {
public:
    using Item::Item;
    // The item's keys, then "color" when present.
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // Its skeleton, the nodes named "juice" in its colour; no particles.
    void draw2D(video::Canvas& canvas) override;

    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }

private:
    Color m_color;
};

class ItemBlendedDrinkDefinition : public ItemDefinition {
public:
    Item* createItem() override { return new ItemBlendedDrink(this); }
    static ItemDefinition* make() { return new ItemBlendedDrinkDefinition(); }
};

// ---- the blender -----------------------------------------------------------------------------------------

class ItemBlender : public Item {
public:
    enum State : std::int32_t { EMPTY = 0, FILLED = 1, BLENDING = 2, BLENDED = 3, EXPLODING = 4, NO_STATE = 5 };

    // An item in the jar: its flight in, then its settling.
    struct Ingredient {
        Ingredient(Item* added, const math::Vector3D& from, const math::Vector3D& to);
        std::unique_ptr<Item> item;
        ArcFlight flight;
        float restHeight;
        float fallSpeed = 0.0f;
    };
    // The finished drink on its way to the ground.
    struct ThrownDrink {
        ThrownDrink(Item* made, const math::Vector3D& from, const math::Vector3D& to);
        std::unique_ptr<Item> drink;
        ArcFlight flight;
    };

    explicit ItemBlender(ItemDefinition* definition);
    ~ItemBlender() override;

    void update(float dt) override;
    // The items in the jar, the blender, the drink in the air.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void renderShadow(video::Canvas& canvas) override;
    // An item in the jar, else the blender.
    bool hitTest(const math::Vector2D& screenPoint) override;
    // Its skeleton, the nodes named "juice" in the juice's colour.
    void draw2D(video::Canvas& canvas) override;

    // A blendable item, while the blender is in state 0, 1 or 2.
    bool acceptsIngredient(const Item& item) const;
    // The blender owns the item from now on (it is on no island) and throws it in.
    void addIngredient(Item* item);
    // In state 1 with every item landed.
    bool canStartBlending() const;
    void startBlending() { setState(BLENDING); }
    void setState(std::int32_t state);

    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    unsigned ingredientCount() const { return static_cast<unsigned>(m_ingredients.size()); }
    const Ingredient& ingredient(unsigned index) const { return *m_ingredients[index]; }
    const ThrownDrink* thrownDrink() const { return m_thrownDrink.get(); }
    const Color& juiceColor() const { return m_juiceColor; }
    const Color& targetColor() const { return m_targetColor; }

private:
    void updateIngredient(Ingredient& ingredient, float dt);
    void blendStep();
    void colorStep();
    void mixIntoTarget(const Color& color);
    void throwDrink();

    std::int32_t m_state = NO_STATE;
    float m_timeInState = 0.0f;
    std::vector<std::unique_ptr<Ingredient>> m_ingredients;
    std::unique_ptr<ThrownDrink> m_thrownDrink;
    Color m_juiceColor;
    Color m_targetColor;
};

class ItemBlenderDefinition : public ItemDefinition {
public:
    Item* createItem() override { return new ItemBlender(this); }
    static ItemDefinition* make() { return new ItemBlenderDefinition(); }
};

}  // namespace item
