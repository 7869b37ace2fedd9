/*
 * Sets up the locket dive quest purely from data. One table, built once on first use, gives the
 * treasure director its names, instruction place, screen rectangle, a null-terminated list of item
 * names, and the admire interaction with its argument text.
 */
#include "interaction/DirectorSnorkelLocket.h"

namespace interaction {

namespace {

const TreasureQuestTable& snorkelLocketQuestTable() {
    static const TreasureQuestTable table = {
        u"snorkelLocket",
        u"sandDollars10",
        u"sandDollars100",
        u"locket",
        u"snorkelLocket",
        math::Vector2D(400.0f, 400.0f),
        math::Rectangle(700.0f, 150.0f, 100.0f, 50.0f),
        {u"locket", u"snorkel", u"flipperLeft", u"flipperRight", nullptr},
        u"admireLocket",
        u"InteractionArgsAnimalItem( monkey(), *locket )",
    };
    return table;
}

}  // namespace

DirectorSnorkelLocket::DirectorSnorkelLocket(InteractionManager& manager) : TreasureQuestDirector(manager, snorkelLocketQuestTable()) {}

Director* DirectorSnorkelLocket::make(InteractionManager& manager) { return new DirectorSnorkelLocket(manager); }

}  // namespace interaction
