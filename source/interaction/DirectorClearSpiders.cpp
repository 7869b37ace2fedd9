/*
 * Runs the clearSpiders quest. Every spider on the current island is made special at construction.
 * In state 0, checkState waits until none hangs and the monkey is not in a launch, then moves to
 * state 1, where enterStandardState starts the admire scene; complete sets state 2. Spiders are
 * found afresh on every call by walking the island's items and keeping the ItemSpider ones.
 */
#include "interaction/DirectorClearSpiders.h"

#include "animal/Animal.h"
#include "animal/Monkey.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "island/Island.h"
#include "item/AttachLine.h"
#include "item/ItemCannonFlower.h"
#include "item/ItemSpider.h"

namespace interaction {

template <typename Function>
void DirectorClearSpiders::forEachSpider(Function function) const {
    island::Island* island = currentIsland();
    if (!island) return;
    // A linear scan with a dynamic cast per item, so each call costs time in proportion to the
    // island's item count.
    for (item::Item* item = island->firstItem(); item; item = island->nextItem(item))
        if (auto* spider = dynamic_cast<item::ItemSpider*>(item)) function(*spider);
}

DirectorClearSpiders::DirectorClearSpiders(InteractionManager& manager)
    : QuestDirector(manager, StartAnimals::IDLE) {
    forEachSpider([](item::ItemSpider& spider) { spider.setSpecial(true); });
}

Symbol DirectorClearSpiders::name() const { return Symbol(u"clearSpiders"); }

Director* DirectorClearSpiders::make(InteractionManager& manager) { return new DirectorClearSpiders(manager); }

void DirectorClearSpiders::begin() {
    forEachSpider([](item::ItemSpider& spider) { spider.reset(); });
    // Only the medium cannon flower is removed here; complete also removes the spiders.
    removeItemsNamed(Symbol(u"cannonFlowerMedium"));
}

void DirectorClearSpiders::complete() {
    for (const char16_t* name : {u"cannonFlowerMedium", u"spider0", u"spider1", u"spider2", u"spider3"})
        removeItemsNamed(Symbol(name));
    setState(2);
}

bool DirectorClearSpiders::canCatchLaunched(item::AttachLine& line) {
    return dynamic_cast<item::ItemCannonFlower*>(line.item()) != nullptr;
}

std::int32_t DirectorClearSpiders::hangingSpiders() const {
    std::int32_t count = 0;
    forEachSpider([&count](item::ItemSpider& spider) {
        // Spider states 0 and 1 count as hanging; any other state does not.
        if (spider.state() == 0 || spider.state() == 1) ++count;
    });
    return count;
}

void DirectorClearSpiders::checkState() {
    if (state() != 0 || hangingSpiders() != 0) return;
    // The monkey still flying (or landing) from the cannon flower finishes first.
    animal::Monkey* monkey = this->monkey();
    Interaction* current = monkey ? monkey->currentInteraction() : nullptr;
    // Waits while the launch interaction runs so the admire scene does not cut into the flight;
    // the check repeats on each later tick.
    if (current && current->name() == Symbol(u"launch")) return;
    setState(1);
}

void DirectorClearSpiders::enterState(std::int32_t newState) {
    enterStandardState(newState, 1, 2, Symbol(u"admireDoor"));
}

bool DirectorClearSpiders::instruction(String& text, math::Vector2D& point) {
    return settingInstruction(state() == 0, Symbol(u"clearSpiders"), math::Vector2D(400.0f, 100.0f), text, point);
}

}  // namespace interaction
