#pragma once
// The cauldron ("cauldron"): a cooking pot for one recipe. Animals throw
// forget-me-not flowers ("forgetMeNot") into it, at most three at a time: each
// flies in an arc (0.7 s, 70 high) to 50 above and 10 behind the pot, and is
// no longer drawn once it has landed. One or two flowers make it simmer
// (state 1), the third makes it cook through (state 2: the flowers are used
// up); when that has played it bursts (state 3), putting a new
// "forgetMeNotVapor" just in front of it (special when the cauldron is), and
// is idle and empty again (state 0) once the burst has played. In states 1
// and 2 its skeleton's node "bubbles" shows the pot's bubbles ("cauldronBubbles").
//
// It saves nothing of its own: a cauldron read back is idle and empty.

#include <cstdint>
#include <memory>
#include <vector>

#include "item/ItemArcFlight.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"

class ParticleSystem;

namespace item {

class ItemCauldron : public Item {
public:
    enum State : std::int32_t { IDLE = 0, SIMMERING = 1, COOKING = 2, BURSTING = 3, NO_STATE = 4 };

    // A flower on its way in.
    struct Ingredient {
        Ingredient(Item* added, const math::Vector3D& from, const math::Vector3D& to);
        std::unique_ptr<Item> item;
        ArcFlight flight;
    };

    explicit ItemCauldron(ItemDefinition* definition);
    ~ItemCauldron() override;

    void update(float dt) override;
    // The pot, then the flowers still flying (their shadows first, then the pot's).
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void renderShadow(video::Canvas& canvas) override;
    // Its skeleton at its age, the bubbles on the node "bubbles" in states 1 and 2.
    void draw2D(video::Canvas& canvas) override;

    // A forget-me-not, in state 0 or 1, while fewer than three flowers are in
    // (flying or landed).
    bool acceptsIngredient(const Item& item) const;
    // The cauldron owns the item from now on (it is on no island) and throws it in.
    void addIngredient(Item* item);
    void setState(std::int32_t state);

    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    unsigned ingredientCount() const { return static_cast<unsigned>(m_ingredients.size()); }
    const Ingredient& ingredient(unsigned index) const { return *m_ingredients[index]; }
    ParticleSystem* bubbles() const { return m_bubbles.get(); }

private:
    unsigned landedCount() const;
    void burst();

    std::int32_t m_state = NO_STATE;
    float m_timeInState = 0.0f;
    std::unique_ptr<ParticleSystem> m_bubbles;
    std::vector<std::unique_ptr<Ingredient>> m_ingredients;
};

class ItemCauldronDefinition : public ItemDefinition {
public:
    Item* createItem() override { return new ItemCauldron(this); }
    static ItemDefinition* make() { return new ItemCauldronDefinition(); }
};

}  // namespace item
