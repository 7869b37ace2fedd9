/*
 * Sets up the dig-cannon quest only by handing one TreasureQuestTable to TreasureQuestDirector,
 * which runs the digging. The overrides in the header forward to the base's find choice and find
 * counting.
 */
#include "interaction/DirectorDigCannon.h"

namespace interaction {

namespace {

const TreasureQuestTable& digCannonQuestTable() {
    // The table is a function-local static: it is built on the first call and shared by every
    // instance, so the reference passed to the base stays valid for the program's life.
    static const TreasureQuestTable table = {
        u"digCannon",
        u"sandDollars1",
        u"sandDollars10",
        u"shipwreckCannon",
        u"clickToDig",
        math::Vector2D(400.0f, 400.0f),
        math::Rectangle(300.0f, 0.0f, 200.0f, 50.0f),
        {u"shovel", u"shipwreckCannon", nullptr, nullptr, nullptr},
        u"admireCannon",
        u"InteractionArgsAnimalItem( monkey(), *cannon )",
    };
    return table;
}

}  // namespace

DirectorDigCannon::DirectorDigCannon(InteractionManager& manager) : TreasureQuestDirector(manager, digCannonQuestTable()) {}

Director* DirectorDigCannon::make(InteractionManager& manager) { return new DirectorDigCannon(manager); }

}  // namespace interaction
