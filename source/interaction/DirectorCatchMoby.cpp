/*
 * Runs the catchMoby quest as a TreasureQuestDirector driven by one fixed table, and steers which
 * fish bites. With the big pole and the fishing hat worn, each catch comes from chooseFind, and
 * every fish caught is counted as a find through fishCaught. The quest is won by a quest object
 * that is an ItemFish lying landed or thrown back.
 */
#include "interaction/DirectorCatchMoby.h"

#include "animal/Monkey.h"
#include "item/ItemFish.h"

namespace interaction {

namespace {

// A function-local static, so the table is built on first use and lives until the program ends,
// which lets the constructor be handed a reference to it.
const TreasureQuestTable& catchMobyQuestTable() {
    static const TreasureQuestTable table = {
        u"catchMoby",
        u"fishBlueTangSmall",
        u"fishParrotSmall",
        u"fishMoby",
        u"fishForMoby",
        math::Vector2D(400.0f, 500.0f),
        math::Rectangle(700.0f, 150.0f, 100.0f, 50.0f),
        {u"fishMoby", u"fishingPoleBig", u"fishingHat", nullptr, nullptr},
        u"admireMoby",
        u"InteractionArgsAnimalItem( monkey(), *moby )",
    };
    return table;
}

}  // namespace

DirectorCatchMoby::DirectorCatchMoby(InteractionManager& manager) : TreasureQuestDirector(manager, catchMobyQuestTable()) {}

Symbol DirectorCatchMoby::chooseFishCatch(bool bigPole) {
    static const Symbol CATCH_MOBY_HAT(u"fishingHat");
    animal::Monkey* theMonkey = monkey();
    // Any missing condition (small pole, no monkey, or hat not worn) falls back to the base choice
    // of fish.
    if (!bigPole || !theMonkey || !theMonkey->hasWornNamed(CATCH_MOBY_HAT)) return Director::chooseFishCatch(bigPole);
    return chooseFind();
}

bool DirectorCatchMoby::questObjectWins(item::Item& questObject) const {
    // Any item that is not an ItemFish casts to null here, so it never wins.
    const auto* moby = dynamic_cast<const item::ItemFish*>(&questObject);
    return moby && (moby->state() == item::ItemFish::LANDED || moby->state() == item::ItemFish::THROWN_BACK);
}

Director* DirectorCatchMoby::make(InteractionManager& manager) { return new DirectorCatchMoby(manager); }

}  // namespace interaction
