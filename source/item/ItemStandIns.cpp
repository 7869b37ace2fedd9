/*
 * Supplies the default answers of ItemSide and holds the one installed answering object. Each
 * item-kind query answers nothing, false or 0, and each container hand-over falls back to
 * keepOnIsland. Only the spider queries look at the item, through a dynamic cast to ItemSpider.
 * itemSide creates the default object on first use.
 */
#include "item/ItemStandIns.h"

#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemSpider.h"

namespace item::standin {

namespace {

std::unique_ptr<ItemSide>& installedItemSide() {
    // A function-local static, so the holder exists before its first use from any translation
    // unit.
    static std::unique_ptr<ItemSide> side;
    return side;
}

}  // namespace

Item* ItemSide::offeredFood(Item&) { return nullptr; }
Item* ItemSide::offeredDrink(Item&) { return nullptr; }
Item* ItemSide::handOverFood(Item&) { return nullptr; }
Item* ItemSide::handOverDrink(Item&) { return nullptr; }

Symbol ItemSide::rideAction(Item&) { return Symbol::empty(); }
void ItemSide::startRiding(Item&, animal::Animal&) {}
void ItemSide::moveRider(Item&, float, math::Vector3D&, float&) {}

void ItemSide::readyPole(Item&) {}
void ItemSide::castPole(Item&) {}
// 0 matches neither POLE_CAST nor POLE_REELED_IN.
std::int32_t ItemSide::poleState(Item&) { return 0; }

bool ItemSide::blenderAccepts(Item&, Item&) { return false; }
// The item is not accepted, so it returns to the current island instead of being lost.
void ItemSide::giveToBlender(Item&, Item* item) { keepOnIsland(item); }
void ItemSide::giveToCauldron(Item&, Item* item) { keepOnIsland(item); }
void ItemSide::addToRaft(Item&, Item* item) { keepOnIsland(item); }

bool ItemSide::isKind(Item&, Kind) { return false; }

// Each spider query casts the item: another kind answers false, and snapThread ignores it.
bool ItemSide::isSpider(Item& item) { return dynamic_cast<ItemSpider*>(&item) != nullptr; }
bool ItemSide::isThreadWhole(Item& spider) {
    auto* real = dynamic_cast<ItemSpider*>(&spider);
    return real && real->isDangling();
}
bool ItemSide::threadMeetsSphere(Item& spider, const math::Sphere& sphere) {
    auto* real = dynamic_cast<ItemSpider*>(&spider);
    return real && real->threadHitBy(sphere);
}
void ItemSide::snapThread(Item& spider, const math::Vector3D& point) {
    if (auto* real = dynamic_cast<ItemSpider*>(&spider)) real->snapThread(point);
}

void ItemSide::keepOnIsland(Item* item) {
    // A null item is ignored.
    if (!item) return;
    // The island takes the item; with no current island nothing would own it, so it is deleted.
    if (island::Island* island = island::Islands::instance().currentIsland())
        island->insertObject(item);
    else
        delete item;
}

// Replaces, and so destroys, any earlier object. Passing null leaves the holder empty, and the
// next itemSide() makes a default.
void installItemSide(std::unique_ptr<ItemSide> side) { installedItemSide() = std::move(side); }

ItemSide& itemSide() {
    std::unique_ptr<ItemSide>& side = installedItemSide();
    // Created lazily, so a caller always gets an object even if nothing was installed.
    if (!side) side = std::make_unique<ItemSide>();
    return *side;
}

}  // namespace item::standin
