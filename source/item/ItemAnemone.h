#pragma once
// item::ItemAnemone: a sea creature that keeps opening and closing by itself
// (open and closed for 4 to 10 seconds each, the movements as long as their
// skeletons) and answers a click by closing or opening at once.
//
// Kind keys: "skeletonExtending", "skeletonExtended", "skeletonRetracting",
// "skeletonRetracted" (symbols, empty by default).

#include <cstdint>

#include "item/Item.h"
#include "item/ItemDefinition.h"

namespace item {

class ItemAnemoneDefinition : public ItemDefinition {
public:
    void read(const bang::Dictionary& dictionary) override;
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemAnemoneDefinition(); }

    // The skeleton of the state (0 to 3); empty for any other.
    Symbol stateSkeleton(std::int32_t state) const;

private:
    Symbol m_skeletons[4];
};

class ItemAnemone : public Item {
public:
    enum State : std::int32_t { EXTENDING = 0, EXTENDED = 1, RETRACTING = 2, RETRACTED = 3, NO_STATE = 4 };

    explicit ItemAnemone(ItemAnemoneDefinition* definition);

    // The item's update; once the skeleton has run past the state's duration, the next state.
    void update(float dt) override;
    // An open anemone closes, a closed one opens; then the item's click.
    bool onClick(const math::Vector2D& screenPoint) override;

    // Nothing when unchanged; else the state's skeleton and its duration.
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateDuration() const { return m_duration; }

private:
    ItemAnemoneDefinition* m_anemoneDefinition;
    std::int32_t m_state = NO_STATE;
    float m_duration = 0.0f;
};

}  // namespace item
