/*
 * Runs the gem-flower quest as a state machine over the quest's genetic plants. The constructor
 * plants both parents. checkState moves from state 0 to 3 by polling plant growth and timeInState.
 * enterState passes states 3 and 4 to the base's standard handling with the admire scene. Plants
 * are looked up by name through plantNamed on every use, so nothing is cached and a removed plant
 * simply reads as null.
 */
#include "interaction/DirectorGrowGemFlower.h"

#include "animal/Monkey.h"
#include "interaction/InteractionArgs.h"
#include "item/ItemDatabase.h"
#include "item/ItemGeneticPlant.h"
#include "math/Vector3D.h"

namespace interaction {

namespace {

// Order matters: index 0 (orange) is the plant that pollinates and index 1 (purple) is its partner
// in state 1.
const char16_t* const GEM_FLOWER_PARENTS[2] = {u"flowerOrange", u"flowerPurple"};
// Seconds that state 1 must last before pollination, compared with timeInState.
constexpr float GEM_FLOWER_POLLINATION_DELAY = 2.0f;

}  // namespace

DirectorGrowGemFlower::DirectorGrowGemFlower(InteractionManager& manager) : QuestDirector(manager, StartAnimals::IDLE) {
    for (const char16_t* parent : GEM_FLOWER_PARENTS)
        if (item::ItemGeneticPlant* plant = plantNamed(parent)) plant->plant();
}

Symbol DirectorGrowGemFlower::name() const { return Symbol(u"growGemFlower"); }

Director* DirectorGrowGemFlower::make(InteractionManager& manager) { return new DirectorGrowGemFlower(manager); }

// The dynamic_cast gives null when the quest item is missing or is not a genetic plant, and every
// caller tests for that.
item::ItemGeneticPlant* DirectorGrowGemFlower::plantNamed(const char16_t* name) const {
    return dynamic_cast<item::ItemGeneticPlant*>(questItem(Symbol(name)));
}

void DirectorGrowGemFlower::begin() {
    for (const char16_t* name : {u"wateringCan", u"flowerOrange", u"flowerPurple", u"flowerGem"})
        removeItemsNamed(Symbol(name));
}

// The monkey's accessories are dropped, begin's item removal is reused, and then the quest jumps
// straight to state 4.
void DirectorGrowGemFlower::complete() {
    if (animal::Monkey* monkey = this->monkey()) monkey->dropAllAccessories();
    begin();
    setState(4);
}

void DirectorGrowGemFlower::checkState() {
    switch (state()) {
    case 0: {
        // bothMature starts true and any missing or immature parent clears it, so state 1 needs
        // both parents present and MATURE in the same frame.
        bool bothMature = true;
        for (const char16_t* name : GEM_FLOWER_PARENTS) {
            item::ItemGeneticPlant* parent = plantNamed(name);
            // While in state 0, a parent that is still growing is unmarked as special on every
            // pass.
            if (parent && parent->state() == item::ItemGeneticPlant::GROW) parent->setSpecial(false);
            if (!parent || parent->state() != item::ItemGeneticPlant::MATURE) bothMature = false;
        }
        if (bothMature) setState(1);
        break;
    }
    case 1:
        // The comparison is strict. At exactly 2.0 s nothing happens, and the first frame after
        // that pollinates.
        if (timeInState() > GEM_FLOWER_POLLINATION_DELAY) {
            item::ItemGeneticPlant* orange = plantNamed(GEM_FLOWER_PARENTS[0]);
            item::ItemGeneticPlant* purple = plantNamed(GEM_FLOWER_PARENTS[1]);
            const Symbol gem(u"flowerGem");
            if (orange && purple && item::ItemDatabase::instance().definition(gem))
                orange->pollinate(*purple, math::Vector3D(0.0f, 30.0f, 260.0f), gem, true);
            // State 2 is entered whether or not pollination ran, that is, even with a parent
            // missing or no flowerGem definition.
            setState(2);
        }
        break;
    case 2:
        if (item::ItemGeneticPlant* gem = plantNamed(u"flowerGem")) {
            // A seed is planted and a mature gem flower moves the quest to 3. Any other plant
            // state, or no gem flower at all, just waits.
            if (gem->state() == item::ItemGeneticPlant::SEED)
                gem->plant();
            else if (gem->state() == item::ItemGeneticPlant::MATURE)
                setState(3);
        }
        break;
    default:
        break;
    }
}

void DirectorGrowGemFlower::enterState(std::int32_t newState) {
    enterStandardState(newState, 3, 4, Symbol(u"admireGemFlower"));
}

// The instruction is offered only in states 0 to 2, anchored at (400, 400).
bool DirectorGrowGemFlower::instruction(String& text, math::Vector2D& point) {
    return settingInstruction(state() <= 2, Symbol(u"growGemFlower"), math::Vector2D(400.0f, 400.0f), text, point);
}

}  // namespace interaction
