/*
 * Names the behaviour kinds and keeps the state every behaviour shares. The name table turns a
 * kind number into the symbol under which an animal looks up its action. Unknown numbers fall back
 * to the empty symbol. Ending a behaviour always releases the animal's first fixed item. A state
 * change restarts the time spent in the state.
 */
#include "animal/Behavior.h"

#include "animal/Animal.h"

namespace animal {

Symbol behaviorKindName(std::int32_t kind) {
    // Each slot's index is the kind number it names, so the order must follow BehaviorKind
    // exactly; slot 17 is null because no kind has that number.
    static const char16_t* const texts[] = {
        u"moveToNode",       u"moveToObject",    u"finishMotion",       u"pickUpItem",     u"putDownItem",
        u"playAccessory",    u"fixAndPlayItem",  u"eatItem",            u"drinkItem",      u"juggleItem",
        u"throwItem",        u"pinchAnimal",     u"pinched",            u"wait",           u"addItemToRaft",
        u"addItemToCauldron", u"addItemToBlender", nullptr,             u"celebrate",      u"simpleSkeleton",
        u"paintBoat",        u"setOrientation",  u"swingMalletAtItem",  u"waterItem",      u"launched",
        u"waitToCast",       u"cast",            u"reel",               u"fixAndRideTurtle", u"takeMinibarDrink",
        u"takeFoodFromDispenser", u"desire",     u"satisfied",
    };
    constexpr std::int32_t count = static_cast<std::int32_t>(sizeof texts / sizeof texts[0]);
    // A negative number, one at or past the table's size, or the null slot gives the empty symbol:
    // kind 17 and kind 33 both do, while kind 32 gives "satisfied".
    if (kind < 0 || kind >= count || !texts[kind]) return Symbol::empty();
    return Symbol(texts[kind]);
}

// Every kind inherits this, so popping or clearing any behaviour releases the first fixed item,
// whether or not that behaviour fixed it.
void Behavior::end() { m_animal.dropFirstFixed(); }

void Behavior::setState(std::int32_t state) {
    // Repeating the current state returns early, so a hook that sets DONE on every frame does not
    // keep resetting the time to zero.
    if (state == m_state) return;
    m_state = state;
    m_elapsed = 0.0f;
}

}  // namespace animal
