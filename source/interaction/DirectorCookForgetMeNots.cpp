/*
 * Runs the cookForgetMeNots quest. In state 0, checkState looks up the cauldron each tick and
 * moves to state 1 once it is bursting, where the standard admire scene starts. complete clears
 * the cauldron and vapour just as begin does, then sets state 2.
 */
#include "interaction/DirectorCookForgetMeNots.h"

#include "interaction/InteractionArgs.h"
#include "item/ItemCauldron.h"

namespace interaction {

Symbol DirectorCookForgetMeNots::name() const { return Symbol(u"cookForgetMeNots"); }

Director* DirectorCookForgetMeNots::make(InteractionManager& manager) {
    return new DirectorCookForgetMeNots(manager);
}

void DirectorCookForgetMeNots::begin() {
    removeItemsNamed(Symbol(u"cauldron"));
    removeItemsNamed(Symbol(u"forgetMeNotVapor"));
}

void DirectorCookForgetMeNots::complete() {
    begin();
    setState(2);
}

void DirectorCookForgetMeNots::checkState() {
    if (state() != 0) return;
    // A missing cauldron, or an item of another type under that name, leaves the quest waiting.
    auto* cauldron = dynamic_cast<item::ItemCauldron*>(questItem(Symbol(u"cauldron")));
    if (cauldron && cauldron->state() == item::ItemCauldron::BURSTING) setState(1);
}

void DirectorCookForgetMeNots::enterState(std::int32_t newState) {
    enterStandardState(newState, 1, 2, Symbol(u"admireCauldron"));
}

bool DirectorCookForgetMeNots::instruction(String& text, math::Vector2D& point) {
    return settingInstruction(state() == 0, Symbol(u"cookForgetMeNots"), math::Vector2D(400.0f, 400.0f), text, point);
}

}  // namespace interaction
