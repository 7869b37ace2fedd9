/*
 * Lets code outside the item package act on particular item kinds through a narrow interface. Each
 * call downcasts the generic Item and forwards to the real class; for an item of another kind it
 * does nothing and returns an empty, zero, null or false answer. Items handed to a blender,
 * cauldron or raft of the wrong kind go to the current island instead, or are deleted when there
 * is none. One ItemSide lives behind itemSide(), which creates a default one on first use unless
 * installItemSide has put another in place.
 */
#include "item/ItemSide.h"

#include "island/Island.h"
#include "island/Islands.h"
#include "animal/Animal.h"
#include "item/Item.h"
#include "item/ItemBananaBoatWrecked.h"
#include "item/ItemBlender.h"
#include "item/ItemCauldron.h"
#include "item/ItemFishingPole.h"
#include "item/ItemFoodDispenser.h"
#include "item/ItemMinibar.h"
#include "item/ItemRaft.h"
#include "item/ItemSeaTurtle.h"
#include "item/ItemSpider.h"

namespace item {

namespace {

// A function-local static, so the slot exists before its first use from any caller.
std::unique_ptr<ItemSide>& installedItemSide() {
    static std::unique_ptr<ItemSide> side;
    return side;
}

}  // namespace

// Null when the item is not a food dispenser; this only looks, unlike handOverFood, which calls
// takeFood.
Item* ItemSide::offeredFood(Item& dispenser) {
    auto* machine = dynamic_cast<ItemFoodDispenser*>(&dispenser);
    return machine ? machine->food() : nullptr;
}
Item* ItemSide::offeredDrink(Item& minibar) {
    auto* bar = dynamic_cast<ItemMinibar*>(&minibar);
    return bar ? bar->drink() : nullptr;
}
Item* ItemSide::handOverFood(Item& dispenser) {
    auto* machine = dynamic_cast<ItemFoodDispenser*>(&dispenser);
    return machine ? machine->takeFood() : nullptr;
}
Item* ItemSide::handOverDrink(Item& minibar) {
    auto* bar = dynamic_cast<ItemMinibar*>(&minibar);
    return bar ? bar->takeDrink() : nullptr;
}

Symbol ItemSide::rideAction(Item& turtle) {
    auto* seaTurtle = dynamic_cast<ItemSeaTurtle*>(&turtle);
    // An empty symbol for anything but a sea turtle.
    return seaTurtle ? seaTurtle->riderAction() : Symbol::empty();
}
void ItemSide::startRiding(Item& turtle, animal::Animal& rider) {
    if (auto* seaTurtle = dynamic_cast<ItemSeaTurtle*>(&turtle)) seaTurtle->startRide(rider);
}
// Advances the turtle's own distance along its path while writing the rider's position and
// rotation.
void ItemSide::moveRider(Item& turtle, float dt, math::Vector3D& position, float& rotation) {
    if (auto* seaTurtle = dynamic_cast<ItemSeaTurtle*>(&turtle)) seaTurtle->step(dt, position, rotation);
}

void ItemSide::readyPole(Item& pole) {
    if (auto* fishingPole = dynamic_cast<ItemFishingPole*>(&pole)) fishingPole->ready();
}
void ItemSide::castPole(Item& pole) {
    if (auto* fishingPole = dynamic_cast<ItemFishingPole*>(&pole)) fishingPole->cast();
}
std::int32_t ItemSide::poleState(Item& pole) {
    auto* fishingPole = dynamic_cast<ItemFishingPole*>(&pole);
    // 0 for an item that is not a fishing pole.
    return fishingPole ? fishingPole->state() : 0;
}

bool ItemSide::blenderAccepts(Item& blender, Item& item) {
    auto* real = dynamic_cast<ItemBlender*>(&blender);
    return real && real->acceptsIngredient(item);
}
// The item is passed on in every case: into the blender, or otherwise to keepOnIsland.
void ItemSide::giveToBlender(Item& blender, Item* item) {
    if (auto* real = dynamic_cast<ItemBlender*>(&blender))
        real->addIngredient(item);
    else
        keepOnIsland(item);
}
void ItemSide::giveToCauldron(Item& cauldron, Item* item) {
    if (auto* real = dynamic_cast<ItemCauldron*>(&cauldron))
        real->addIngredient(item);
    else
        keepOnIsland(item);
}
void ItemSide::addToRaft(Item& raft, Item* item) {
    if (auto* real = dynamic_cast<ItemRaft*>(&raft))
        real->addComponent(item);
    else
        keepOnIsland(item);
}

bool ItemSide::isKind(Item& item, Kind kind) {
    switch (kind) {
    case MINIBAR:
        return dynamic_cast<ItemMinibar*>(&item) != nullptr;
    case FOOD_DISPENSER:
        return dynamic_cast<ItemFoodDispenser*>(&item) != nullptr;
    case BLENDER:
        return dynamic_cast<ItemBlender*>(&item) != nullptr;
    case CAULDRON:
        return dynamic_cast<ItemCauldron*>(&item) != nullptr;
    case BANANA_BOAT_WRECKED:
        return dynamic_cast<ItemBananaBoatWrecked*>(&item) != nullptr;
    case SEA_TURTLE:
        return dynamic_cast<ItemSeaTurtle*>(&item) != nullptr;
    }
    // A value outside the listed kinds falls through to false.
    return false;
}

bool ItemSide::isSpider(Item& item) { return dynamic_cast<ItemSpider*>(&item) != nullptr; }
bool ItemSide::isThreadWhole(Item& spider) {
    auto* real = dynamic_cast<ItemSpider*>(&spider);
    // The thread counts as whole while the spider is dangling.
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
    // A null item does nothing.
    if (!item) return;
    // Without a current island the item is deleted, so callers must not use the pointer after this
    // call.
    if (island::Island* island = island::Islands::instance().currentIsland())
        island->insertObject(item);
    else
        delete item;
}

// Replacing the side destroys the previous one, and references obtained from itemSide() before
// that dangle.
void installItemSide(std::unique_ptr<ItemSide> side) { installedItemSide() = std::move(side); }

ItemSide& itemSide() {
    std::unique_ptr<ItemSide>& side = installedItemSide();
    // Created lazily, so itemSide() never fails even without an installed side.
    if (!side) side = std::make_unique<ItemSide>();
    return *side;
}

}  // namespace item
