#pragma once
// item::ItemSide: what the animals' behaviours and the player's commands ask
// of items, answered by the item kinds themselves: the food dispenser and the
// minibar that hand over what they offer, the sea turtle that carries its
// rider, the fishing pole, the blender, the cauldron, the raft, the spider
// with its thread, and which of these kinds an item is.
//
// The answers come from one replaceable object (tests install doubles that
// record the calls); by default the item's own class answers, and an item of
// another kind offers, carries or accepts nothing.

#include <cstdint>
#include <memory>

#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace animal {
class Animal;
}
namespace math {
class Sphere;
}

namespace item {

class Item;

class ItemSide {
public:
    ItemSide() = default;
    virtual ~ItemSide() = default;
    ItemSide(const ItemSide&) = delete;
    ItemSide& operator=(const ItemSide&) = delete;

    // ---- the food dispenser and the minibar ---------------------------------------------------
    // The item the dispenser (minibar) has ready; null when none, also for an
    // item of another kind. By default the kinds themselves answer.
    virtual Item* offeredFood(Item& dispenser);
    virtual Item* offeredDrink(Item& minibar);
    // The dispenser (minibar) hands its item over: it is the caller's now and
    // on no island.
    virtual Item* handOverFood(Item& dispenser);
    virtual Item* handOverDrink(Item& minibar);

    // ---- the sea turtle (item::ItemSeaTurtle's own operations) ------------------------------------
    // The action its rider plays.
    virtual Symbol rideAction(Item& turtle);
    virtual void startRiding(Item& turtle, animal::Animal& rider);
    // Moves its rider by dt: the rider's new position and rotation (degrees).
    virtual void moveRider(Item& turtle, float dt, math::Vector3D& position, float& rotation);

    // ---- the fishing pole (item::ItemFishingPole's own operations) -------------------------------
    enum PoleState : std::int32_t { POLE_CAST = 3, POLE_REELED_IN = 7 };
    virtual void readyPole(Item& pole);
    virtual void castPole(Item& pole);
    virtual std::int32_t poleState(Item& pole);

    // ---- containers: the item given is theirs from then on --------------------------------------
    // The real blender, cauldron and raft answer and take the item; any other
    // item puts it back on the current island.
    virtual bool blenderAccepts(Item& blender, Item& item);
    virtual void giveToBlender(Item& blender, Item* item);
    virtual void giveToCauldron(Item& cauldron, Item* item);
    virtual void addToRaft(Item& raft, Item* item);

    // ---- the kinds the player's commands tell apart --------------------------------------------
    // Whether the item is of the kind's class (item::ItemMinibar, ...).
    enum Kind : std::int32_t { MINIBAR, FOOD_DISPENSER, BLENDER, CAULDRON, BANANA_BOAT_WRECKED, SEA_TURTLE };
    virtual bool isKind(Item& item, Kind kind);

    // ---- the spider: the real spider answers (item/ItemSpider.h) --------------------------------
    virtual bool isSpider(Item& item);
    virtual bool isThreadWhole(Item& spider);
    virtual bool threadMeetsSphere(Item& spider, const math::Sphere& sphere);
    virtual void snapThread(Item& spider, const math::Vector3D& point);

protected:
    // What an item given to something that is no container of that kind
    // becomes: it goes back onto the current island (deleted when there is
    // none).
    static void keepOnIsland(Item* item);
};

// The object that answers; null installs the default again.
void installItemSide(std::unique_ptr<ItemSide> side);
ItemSide& itemSide();

}  // namespace item
