// The monkey's answers to the player's clicks: each command tries its
// interaction queries in order and stops at the first one the current
// island's director starts.

#include <algorithm>

#include "animal/Monkey.h"
#include "interaction/AddItemInteractions.h"
#include "interaction/BoatRepairInteractions.h"
#include "interaction/CarryingInteractions.h"
#include "interaction/ClimbItem.h"
#include "interaction/DiggingInteractions.h"
#include "interaction/DirectorRepairBananaBoat.h"
#include "interaction/Director.h"
#include "interaction/FishingInteraction.h"
#include "interaction/GardenInteractions.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/InteractionMoveToAnimal.h"
#include "interaction/InteractionMoveToPosition.h"
#include "interaction/InteractionStartBlender.h"
#include "interaction/InteractionTakeFromMachine.h"
#include "interaction/ItemHandlingInteractions.h"
#include "interaction/RideTurtleInteraction.h"
#include "interaction/SnorkelInteractions.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemSide.h"

namespace animal {

namespace {

// The current island is looked up again on every call, so each command acts on whichever island is
// current when the click arrives.
island::Island* commandIsland() { return island::Islands::instance().currentIsland(); }

// Null when there is no current island; the args built from it then carry a null area.
island::Area* commandArea() {
    island::Island* island = commandIsland();
    return island ? island->area() : nullptr;
}

// The item when it is one of the kind (the item kinds tell them apart); else null.
item::Item* itemOfKind(island::Object* object, item::ItemSide::Kind kind) {
    // A null object and an object that is not an item both give null, so each kind-gated try below
    // is skipped for them and the chain moves on.
    item::Item* item = object ? object->asItem() : nullptr;
    return item && item::itemSide().isKind(*item, kind) ? item : nullptr;
}

}  // namespace

// Every query of every command passes through here, always at INTERRUPT_USER. With no island or no
// director it returns false, so a whole chain of tries then ends in false.
bool Monkey::request(interaction::InteractionQuery& query, interaction::InteractionArgs& args) {
    island::Island* island = commandIsland();
    interaction::Director* director = island ? island->interactionManager().director() : nullptr;
    return director && director->requestInteraction(query, args, interaction::INTERRUPT_USER);
}

// The order of the tries is their priority. For example, a click on a blender skips the minibar
// and dispenser tries. It then tries the four generic queries, the instrument and picking up, and
// only after those does it try adding to the blender and starting it.
bool Monkey::commandOnItem(island::Object* item, const math::Vector3D& point) {
    using Kind = item::ItemSide::Kind;
    using namespace interaction;
    if (item::Item* minibar = itemOfKind(item, Kind::MINIBAR)) {
        InteractionQueryTakeMinibarDrink query;
        InteractionArgsTakeMinibarDrink args(this, minibar);
        // A refused request falls through to the next try instead of ending the command.
        if (request(query, args)) return true;
    }
    if (item::Item* dispenser = itemOfKind(item, Kind::FOOD_DISPENSER)) {
        InteractionQueryTakeFoodFromDispenser query;
        InteractionArgsTakeFood args(this, dispenser);
        if (request(query, args)) return true;
    }
    {
        InteractionQueryUseCannonFlower cannonFlower;
        InteractionQueryHitItemWithMallet mallet;
        InteractionQueryWaterPlant water;
        InteractionQueryDonItem don;
        // These four queries take the same args type, so they share one loop in the order cannon
        // flower, mallet, water, don.
        for (InteractionQuery* query : {static_cast<InteractionQuery*>(&cannonFlower),
                                        static_cast<InteractionQuery*>(&mallet), static_cast<InteractionQuery*>(&water),
                                        static_cast<InteractionQuery*>(&don)}) {
            // A new args object is built for each query of the loop.
            InteractionArgsAnimalItem args(this, item);
            if (request(*query, args)) return true;
        }
    }
    {
        InteractionQueryPlayInstrument query;
        InteractionArgsPlayInstrument args(this, item, 10.0f, true);
        if (request(query, args)) return true;
    }
    {
        InteractionQueryPickUpItem query;
        InteractionArgsAnimalItem args(this, item);
        if (request(query, args)) return true;
    }
    if (item::Item* blender = itemOfKind(item, Kind::BLENDER)) {
        InteractionQueryAddItemToBlender add;
        InteractionArgsBlender addArgs(this, blender);
        // Starting the blender is asked only when the director refuses to add an item.
        if (request(add, addArgs)) return true;
        InteractionQueryStartBlender start;
        InteractionArgsBlender startArgs(this, blender);
        if (request(start, startArgs)) return true;
    }
    if (item::Item* cauldron = itemOfKind(item, Kind::CAULDRON)) {
        InteractionQueryAddItemToCauldron query;
        InteractionArgsAddToCauldron args(this, cauldron);
        if (request(query, args)) return true;
    }
    if (item::Item* boat = itemOfKind(item, Kind::BANANA_BOAT_WRECKED)) {
        InteractionQueryPaintBoat query;
        // Always the first paint spot, index 0, whatever point was clicked.
        InteractionArgsPaintBoat args(this, boat, DirectorRepairBananaBoat::paintSpot(0));
        if (request(query, args)) return true;
    }
    if (item::Item* turtle = itemOfKind(item, Kind::SEA_TURTLE)) {
        InteractionQueryRideTurtle query;
        InteractionArgsRideTurtle args(this, turtle);
        if (request(query, args)) return true;
    }
    // This is reached by any object, including non-items and null, that no earlier query accepted,
    // and its answer is the command's answer.
    InteractionQueryClimbItem climb;
    InteractionArgsClimbItem args(this, item, false, true, point);
    return request(climb, args);
}

bool Monkey::commandOnAnimal(island::Object* animal) {
    using namespace interaction;
    static const Symbol headNode(u"head");
    // A null object or the monkey itself returns false without asking the director.
    if (!animal || animal == this) return false;
    Animal* other = animal->asAnimal();
    InteractionQueryThrowItem throwAtIt;
    // The throw aims at the other animal's "head" node. An object that is not an animal (asAnimal
    // gives null) is aimed at its position.
    InteractionArgsAnimalAreaPoint throwArgs(this, commandArea(),
                                             other ? other->nodePosition(headNode) : animal->position());
    if (request(throwAtIt, throwArgs)) return true;
    InteractionQueryMoveToAnimal goToIt;
    InteractionArgsAnimalAnimal goArgs(this, animal);
    return request(goToIt, goArgs);
}

// Shared by digging, planting, both put-downs, snorkelling and fishing, which all take the monkey,
// the island's area and the point.
bool Monkey::requestAtPoint(interaction::InteractionQuery& query, const math::Vector3D& point) {
    interaction::InteractionArgsAnimalAreaPoint args(this, commandArea(), point);
    return request(query, args);
}

bool Monkey::commandDig(const math::Vector3D& point) {
    interaction::InteractionQueryDig dig;
    interaction::InteractionQueryPlantSeed plant;
    // The || stops at the first success, so planting is asked only when digging is refused.
    return requestAtPoint(dig, point) || requestAtPoint(plant, point);
}

// Both the ground click and the put-down command come here, so the two behave the same.
bool Monkey::putDownOrWalk(const math::Vector3D& point) {
    interaction::InteractionQueryPutDownItem putDown;
    interaction::InteractionQueryPutDownRaftItem putDownRaftItem;
    if (requestAtPoint(putDown, point) || requestAtPoint(putDownRaftItem, point)) return true;
    interaction::InteractionQueryMoveToPosition walk;
    // Walking takes its own args type, not the area-point args the two put-downs use.
    interaction::InteractionArgsMoveToPosition args(this, commandArea(), point);
    return request(walk, args);
}

bool Monkey::commandOnGround(const math::Vector3D& point) { return putDownOrWalk(point); }

bool Monkey::commandPutDown(const math::Vector3D& point) { return putDownOrWalk(point); }

bool Monkey::commandOnWater(const math::Vector3D& point) {
    interaction::InteractionQuerySnorkel snorkel;
    interaction::InteractionQueryFish fish;
    return requestAtPoint(snorkel, point) || requestAtPoint(fish, point);
}

bool Monkey::commandMoveTo(const math::Vector3D& point) {
    using namespace interaction;
    // The point is used as given when there is no island or no island definition.
    math::Vector3D target = point;
    island::Island* island = commandIsland();
    if (island && island->definition())
        target.y = std::min(target.y, island->definition()->surfaceHeight(target));
    InteractionQueryMoveToPosition query;
    InteractionArgsMoveToPosition args(this, commandArea(), target);
    return request(query, args);
}

}  // namespace animal
