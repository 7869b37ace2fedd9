/*
 * Runs the crystal quest. The four boulders are looked up by name on each use, and the quest stays
 * in state 0 while any of them is encased or cracked. After that, the shared state handling takes
 * over for states 1 and 2 with the admireCrystals interaction. The constructor marks the boulders
 * special; begin resets them, and complete moves straight to state 2, both clearing the mark and
 * removing the mallet.
 */
#include "interaction/DirectorRevealCrystals.h"

#include "animal/Monkey.h"
#include "interaction/InteractionArgs.h"
#include "item/ItemQuestScenery.h"

namespace interaction {

// The slot order is left, right, medium, large. A name with no item, or an item that is no crystal
// boulder, leaves null.
void questCrystalBoulders(const QuestDirector& director, item::ItemCrystalBoulder* (&boulders)[4]) {
    static const char16_t* const BOULDER_NAMES[4] = {u"crystalBoulderLeft", u"crystalBoulderRight",
                                                     u"crystalBoulderMedium", u"crystalBoulderLarge"};
    for (int i = 0; i < 4; ++i)
        boulders[i] = dynamic_cast<item::ItemCrystalBoulder*>(director.questItem(Symbol(BOULDER_NAMES[i])));
}

void setCrystalBouldersSpecial(const QuestDirector& director, bool special) {
    item::ItemCrystalBoulder* boulders[4];
    questCrystalBoulders(director, boulders);
    for (item::ItemCrystalBoulder* boulder : boulders)
        if (boulder) boulder->setSpecial(special);
}

DirectorRevealCrystals::DirectorRevealCrystals(InteractionManager& manager)
    : QuestDirector(manager, StartAnimals::IDLE) {
    setCrystalBouldersSpecial(*this, true);
}

Symbol DirectorRevealCrystals::name() const { return Symbol(u"revealCrystals"); }

Director* DirectorRevealCrystals::make(InteractionManager& manager) { return new DirectorRevealCrystals(manager); }

void DirectorRevealCrystals::begin() {
    removeItemsNamed(Symbol(u"mallet"));
    item::ItemCrystalBoulder* boulders[4];
    questCrystalBoulders(*this, boulders);
    for (item::ItemCrystalBoulder* boulder : boulders) {
        if (!boulder) continue;
        boulder->reset();
        boulder->setSpecial(false);
    }
}

void DirectorRevealCrystals::complete() {
    if (animal::Monkey* monkey = this->monkey()) monkey->dropAllAccessories();
    removeItemsNamed(Symbol(u"mallet"));
    setState(2);
    setCrystalBouldersSpecial(*this, false);
}

std::int32_t DirectorRevealCrystals::unbrokenBoulders() const {
    item::ItemCrystalBoulder* boulders[4];
    questCrystalBoulders(*this, boulders);
    std::int32_t count = 0;
    for (item::ItemCrystalBoulder* boulder : boulders)
        if (boulder && (boulder->state() == item::ItemCrystalBoulder::ENCASED ||
                        boulder->state() == item::ItemCrystalBoulder::CRACKED))
            ++count;
    return count;
}

String DirectorRevealCrystals::boulderText(std::int32_t left, const String& breakBoulders,
                                           const String& breakLastBoulder) {
    // With three boulders left, the count text is filled with 3; exactly one left picks the
    // separate last-boulder text instead.
    return left == 1 ? breakLastBoulder : countText(breakBoulders, left);
}

void DirectorRevealCrystals::checkState() {
    // All four boulders missing counts as none unbroken, so the quest advances then too.
    if (state() == 0 && unbrokenBoulders() == 0) setState(1);
}

void DirectorRevealCrystals::enterState(std::int32_t newState) {
    enterStandardState(newState, 1, 2, Symbol(u"admireCrystals"));
}

bool DirectorRevealCrystals::instruction(String& text, math::Vector2D& point) {
    // Only state 0 has an instruction. The boulder count is taken fresh on each call, so the text
    // follows each break.
    if (state() != 0) return false;
    text = boulderText(unbrokenBoulders(), settingText(Symbol(u"breakBoulders")),
                       settingText(Symbol(u"breakLastBoulder")));
    point = math::Vector2D(400.0f, 400.0f);
    return true;
}

}  // namespace interaction
