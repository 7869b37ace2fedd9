#pragma once
// item::ItemFish: a fish on a fishing pole's lure. It nibbles and then bites;
// lost, it swims away and is gone; reeled in, it hangs caught, is landed on
// the island, pays its "value" in sand dollars after half a second while the
// home or task screen is shown, and is thrown back in one second to where it
// was when the reeling began, and removed. A fish is never saved.
//
// Definition keys after the common ones: "value" (number, whole: sand
// dollars, 1), "big" (bool, false; kept), "skeletonNose" and
// "skeletonCentered" (symbols: the fish hanging by its nose, and held by its
// middle while caught and landed).

#include <cstdint>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

// What the game does when a landed fish pays: the player's profile earns the
// sand dollars. Installed at start-up; without one nothing is earned.
using FishPaymentHook = void (*)(std::uint32_t sandDollars);
void installFishPaymentHook(FishPaymentHook hook);

class ItemFishDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemFishDefinition(); }

    std::int32_t value() const { return m_value; }
    bool isBig() const { return m_big; }
    Symbol skeletonNose() const { return m_skeletonNose; }
    Symbol skeletonCentered() const { return m_skeletonCentered; }

private:
    std::int32_t m_value = 1;
    bool m_big = false;
    Symbol m_skeletonNose = Symbol::empty();
    Symbol m_skeletonCentered = Symbol::empty();
};

class ItemFish : public Item {
public:
    enum State : std::int32_t {
        NIBBLING = 0,
        SWIMMING_AWAY = 1,
        BITING = 2,
        CAUGHT = 3,
        LANDED = 4,
        THROWN_BACK = 5,
        NO_STATE = 6
    };

    explicit ItemFish(ItemFishDefinition* definition);

    void update(float dt) override;
    bool isSaved() const override { return false; }
    // The item's skeleton with the fish held by its middle (caught, landed) or
    // by its nose (otherwise) on its node "fish".
    void draw2D(video::Canvas& canvas) override;

    // Nothing when unchanged; else the state's animation, its time reset.
    void setState(std::int32_t state);
    void swimAway() { setState(SWIMMING_AWAY); }
    void catchFish() { setState(CAUGHT); }
    void land() { setState(LANDED); }

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    void setThrowBackEnd(const math::Vector3D& point) { m_throwBackEnd = point; }
    const math::Vector3D& throwBackEnd() const { return m_throwBackEnd; }

private:
    const ItemFishDefinition& fishDefinition() const;
    void updateAward(float dt);

    std::int32_t m_state = NO_STATE;
    float m_stateTime = 0.0f;
    float m_awardTime = 0.0f;
    math::Vector3D m_throwBackStart;
    math::Vector3D m_throwBackEnd;
};

}  // namespace item
