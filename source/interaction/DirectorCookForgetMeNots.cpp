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
    auto* cauldron = dynamic_cast<item::ItemCauldron*>(questItem(Symbol(u"cauldron")));
    if (cauldron && cauldron->state() == item::ItemCauldron::BURSTING) setState(1);
}

void DirectorCookForgetMeNots::enterState(std::int32_t newState) {
    if (newState == 1) {
        InteractionArgsAnimal args(monkey());
        requestAdmireScene(Symbol(u"admireCauldron"), args, u"InteractionArgsAnimal( monkey() )");
    } else if (newState == 2) {
        idleAllAnimals();
    }
}

bool DirectorCookForgetMeNots::instruction(String& text, math::Vector2D& point) {
    if (state() != 0) return false;
    text = settingText(Symbol(u"cookForgetMeNots"));
    point = math::Vector2D(400.0f, 400.0f);
    return true;
}

}  // namespace interaction
