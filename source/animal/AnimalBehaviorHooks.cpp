// The animal's behaviour hooks: what each behaviour class does with the
// animal when it begins and on every frame while it runs.

#include <cmath>

#include "animal/Accessory.h"
#include "animal/Action.h"
#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/AnimalPath.h"
#include "animal/Behaviors.h"
#include "animal/Motion.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "island/Area.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemSide.h"
#include "math/Ballistics.h"
#include "math/Random.h"
#include "math/Sphere.h"

namespace animal {

namespace {

// Held items are attached at this name and also looked up by it, so releaseHeld finds exactly what
// beginPickUpItem attached when not wearing.
const Symbol& heldItemAttachment() {
    static const Symbol name(u"heldItem");
    return name;
}

// Can be null, so every hook that uses it checks before touching the island.
island::Island* hooksIsland() { return island::Islands::instance().currentIsland(); }

// Whether the island's director lets a launched animal catch the line.
bool lineCatchAllowed(island::Island& island, item::AttachLine& line) {
    // With no director on the island, catching is always allowed.
    interaction::Director* director = island.interactionManager().director();
    return !director || director->canCatchLaunched(line);
}

// Falls back to zero gravity when there is no island or island definition, so flights and throws
// then travel in straight lines.
float islandGravity() {
    island::Island* island = hooksIsland();
    return island && island->definition() ? island->definition()->gravity() : 0.0f;
}

// How close a thrown item's launch speed comes to the least speed that reaches.
constexpr float THROW_SPEED_TOLERANCE = 1.0f;
// How far a launched animal may be from a line to catch it.
constexpr float LINE_CATCH_DISTANCE = 50.0f;

// Scales a copy, so callers can scale a velocity without changing the behaviour's stored one.
math::Vector3D hookVectorTimes(math::Vector3D vector, float factor) {
    vector *= factor;
    return vector;
}

}  // namespace

// ---- the common steps ----------------------------------------------------------------------------

bool Animal::hasPlayed(float time) const {
    const animation::Skeleton* body = skeleton();
    // With no skeleton the duration counts as 0, so any positive time reads as played; with a 1.2
    // s skeleton, a time of 1.25 returns true and 1.2 does not.
    return (body ? body->duration() : 0.0f) < time;
}

void Animal::runEffect(const char16_t* procedure, const math::Vector3D& point) {
    if (island::Island* island = hooksIsland()) island->runScriptAt(Symbol(procedure), point, true);
}

void Animal::holdHandedOver(item::Item* item) {
    if (!item) return;
    m_accessories.push_back(new Accessory(*this, item, Accessory::HELD));
}

item::Item* Animal::releaseHeld() {
    // The accessory record is deleted after the item is taken out of it, so the caller owns the
    // returned item and must insert it into the island, pass it on or delete it.
    Accessory* held = accessoryAt(heldItemAttachment());
    if (!held) return nullptr;
    item::Item* item = held->release();
    deleteAccessoryRecord(held);
    return item;
}

void Animal::takeOffered(Behavior& behavior, item::Item* source, bool drink) {
    item::ItemSide& side = item::itemSide();
    // The offered item is only inspected here; the hand-over happens after every check, so a
    // failed take leaves the dispenser or minibar untouched.
    item::Item* offered = source ? (drink ? side.offeredDrink(*source) : side.offeredFood(*source)) : nullptr;
    if (!offered || !m_definition->canHold(*offered) || !offered->isPickUpable()) {
        behavior.setState(Behavior::FAILED);
        return;
    }
    // Anything already held is dropped first, so the new item does not end up held alongside an
    // old one.
    dropHeld();
    holdHandedOver(drink ? side.handOverDrink(*source) : side.handOverFood(*source));
    selectBehaviorAction(behavior.kind());
}

// ---- begin hooks, in the order of the classes -------------------------------------------------------

void Animal::beginTakeFoodFromDispenser(BehaviorTakeFoodFromDispenser& behavior) {
    takeOffered(behavior, behavior.dispenser(), false);
}

void Animal::beginTakeMinibarDrink(BehaviorTakeMinibarDrink& behavior) {
    takeOffered(behavior, behavior.minibar(), true);
}

void Animal::beginFixAndRideTurtle(BehaviorFixAndRideTurtle& behavior) {
    item::Item* turtle = behavior.turtle();
    // The turtle must attach at its own accessory place; if it cannot, the behaviour fails and
    // riding never starts.
    if (!turtle || !turtle->definition() || !attachItem(turtle, turtle->definition()->accessoryAttachment())) {
        behavior.setState(Behavior::FAILED);
        return;
    }
    item::ItemSide& side = item::itemSide();
    // The ride action comes from the item side, and riding starts after the action is chosen.
    selectAction(side.rideAction(*turtle));
    side.startRiding(*turtle, *this);
}

void Animal::beginReel(BehaviorReel& behavior) { selectBehaviorAction(behavior.kind()); }

void Animal::beginCast(BehaviorCast& behavior) { selectBehaviorAction(behavior.kind()); }

void Animal::beginWaitToCast(BehaviorWaitToCast& behavior) {
    selectBehaviorAction(behavior.kind());
    // The pole is readied only when the animal holds something.
    if (item::Item* pole = firstHeld()) item::itemSide().readyPole(*pole);
}

void Animal::beginLaunched(BehaviorLaunched& behavior) {
    island::Island* island = hooksIsland();
    // The animal joins the area's occupants for the length of the flight.
    if (island && island->area()) island->area()->addOccupant(this);
    math::Vector3D direction = behavior.velocity();
    direction.normalize();
    // Starts the flight 50 units along the launch direction; for a velocity of (0, 30, 40) the
    // unit direction is (0, 0.6, 0.8), so the animal moves by (0, 30, 40).
    setPosition(position() + hookVectorTimes(direction, 50.0f));
    selectBehaviorAction(behavior.kind());
    runEffect(u"animalLaunched", position());
}

void Animal::beginWaterItem(BehaviorWaterItem& behavior) { selectBehaviorAction(behavior.kind()); }

void Animal::beginSwingMalletAtItem(BehaviorSwingMalletAtItem& behavior) {
    selectBehaviorAction(behavior.kind());
    if (behavior.item()) faceTowards(behavior.item()->position());
}

void Animal::beginSetOrientation(BehaviorSetOrientation& behavior) { setOrientation(behavior.facing()); }

void Animal::beginPaintBoat(BehaviorPaintBoat& behavior) { selectBehaviorAction(behavior.kind()); }

void Animal::beginSimpleSkeleton(BehaviorSimpleSkeleton& behavior) {
    selectAction(behavior.actionName());
    // Without a restart, only the action is chosen and a skeleton that is already playing keeps
    // its time.
    if (!behavior.restart()) return;
    // Setting the skeleton anew restarts the animation time.
    const Symbol playing = skeletonName();
    setSkeleton(Symbol::empty());
    setSkeleton(playing);
}

void Animal::beginCelebrate(BehaviorCelebrate& behavior) { celebratePick(behavior); }

void Animal::beginSatisfied(BehaviorSatisfied& behavior) {
    selectBehaviorAction(behavior.kind());
    runEffect(u"animalSatisfied", nodePosition(Symbol(u"head")));
    AnimalAI* needs = ai();
    // The level only rises when eat, sleep and play are all full, and levelUp sets every goal back
    // to 0, so one completed level is counted once.
    if (needs && needs->isLevelComplete()) needs->levelUp();
}

void Animal::beginDesire(BehaviorDesire&) {
    AnimalAI* needs = ai();
    const Symbol desired = needs ? needs->desire() : Symbol::empty();
    // With no AI the empty symbol is looked up, and a missing definition leaves the bored pose.
    const item::ItemDefinition* kind = item::ItemDatabase::instance().definition(desired);
    const char16_t* action = u"standBored";
    // Edible is checked first, so an item that is both edible and drinkable shows the hungry pose.
    if (kind && kind->isEdible())
        action = u"standHungry";
    else if (kind && kind->isDrinkable())
        action = u"standThirsty";
    else if (kind && kind->isSleepable())
        action = u"yawn";
    selectAction(Symbol(action));
    // Marks the desire as shown and sets the next showing to 180 to 600 seconds away.
    if (needs) needs->restartShowTimer();
}

void Animal::beginWait(BehaviorWait& behavior) { waitPick(behavior); }

void Animal::beginPinched(BehaviorPinched& behavior) {
    // A pinched animal lets go of both its held item and its first fixed item before reacting.
    dropHeld();
    dropFirstFixed();
    selectBehaviorAction(behavior.kind());
}

void Animal::beginPinchAnimal(BehaviorPinchAnimal& behavior) { selectBehaviorAction(behavior.kind()); }

void Animal::beginAddItemToBlender(BehaviorAddItemToBlender& behavior) {
    // Only the wind-up is chosen here; updateAddItemToBlender throws once this animation has
    // played.
    selectAction(Symbol(u"windUpForThrow"));
    if (behavior.blender()) faceTowards(behavior.blender()->position());
}

void Animal::beginAddItemToCauldron(BehaviorAddItemToCauldron& behavior) {
    selectAction(Symbol(u"windUpForThrow"));
    if (behavior.cauldron()) faceTowards(behavior.cauldron()->position());
}

void Animal::beginAddItemToRaft(BehaviorAddItemToRaft&) { selectAction(Symbol(u"knockRaftItem")); }

void Animal::beginThrowItem(BehaviorThrowItem& behavior) {
    // The wind-up matches the throw that throwHeld later picks from the same overhand flag.
    selectAction(Symbol(behavior.overhand() ? u"windUpForThrowOverhand" : u"windUpForThrow"));
    faceTowards(behavior.target());
}

void Animal::beginJuggleItem(BehaviorJuggleItem& behavior) { selectBehaviorAction(behavior.kind()); }

void Animal::beginFixAndPlayItem(BehaviorFixAndPlayItem& behavior) {
    item::Item* item = behavior.item();
    // The item needs a definition, the animal must be able to use it, and it must attach at its
    // own accessory place; otherwise the behaviour fails.
    if (!item || !item->definition() || !m_definition->canUse(*item) ||
        !attachItem(item, item->definition()->accessoryAttachment())) {
        behavior.setState(Behavior::FAILED);
        return;
    }
    // The action comes from the first usable accessory the animal has, which is looked up anew
    // rather than taken from the item just attached; alternate picks the rest action.
    const Accessory* usable = firstUsableAccessory();
    const item::ItemDefinition* kind = usable && usable->item() ? usable->item()->definition() : nullptr;
    if (kind) selectAction(behavior.alternate() ? kind->playRestAction() : kind->playAction());
}

void Animal::beginPlayAccessory(BehaviorPlayAccessory& behavior) {
    const Accessory* usable = firstUsableAccessory();
    const item::ItemDefinition* kind = usable && usable->item() ? usable->item()->definition() : nullptr;
    if (kind) selectAction(behavior.alternate() ? kind->playRestAction() : kind->playAction());
}

void Animal::beginDrinkItem(BehaviorDrinkItem& behavior) { selectBehaviorAction(behavior.kind()); }

void Animal::beginEatItem(BehaviorEatItem& behavior) { selectBehaviorAction(behavior.kind()); }

void Animal::beginPutDownItem(BehaviorPutDownItem&) { dropHeld(); }

void Animal::beginPickUpItem(BehaviorPickUpItem& behavior) {
    item::Item* item = behavior.item();
    if (!behavior.wear()) {
        // A plain pick-up attaches the item at the held place and fails if that attach fails.
        if (attachItem(item, heldItemAttachment()))
            selectBehaviorAction(behavior.kind());
        else
            behavior.setState(Behavior::FAILED);
        return;
    }
    const Symbol place = item && item->definition() ? item->definition()->accessoryAttachment() : Symbol::empty();
    // Whatever is worn at that place is dropped first, so the new item can take its place.
    dropAccessory(place);
    if (attachItem(item, place))
        selectAction(Symbol(u"donItemFinish"));
    else
        behavior.setState(Behavior::FAILED);
}

void Animal::beginFinishMotion(BehaviorFinishMotion&) {}

void Animal::beginMoveToObject(BehaviorMoveToObject& behavior) {
    // If no route can be started, the behaviour fails at once; otherwise updateMoveToObject
    // follows the route.
    if (!moveTo(m_currentNode, position(),
                std::make_unique<AnimalPathTargetObject>(behavior.object(), behavior.offset(), 100.0f,
                                                         behavior.radius())))
        behavior.setState(Behavior::FAILED);
}

void Animal::beginMoveToNode(BehaviorMoveToNode& behavior) {
    if (!moveTo(m_currentNode, position(),
                std::make_unique<AnimalPathTargetNode>(behavior.node(), behavior.point(), 5.0f)))
        behavior.setState(Behavior::FAILED);
}

// ---- update hooks, in the same order ---------------------------------------------------------------

void Animal::updateTakeFoodFromDispenser(float, BehaviorTakeFoodFromDispenser& behavior) {
    // Done once the animation time passes the skeleton's duration.
    if (hasPlayed(animationTime())) behavior.setState(Behavior::DONE);
}

void Animal::updateTakeMinibarDrink(float, BehaviorTakeMinibarDrink& behavior) {
    if (hasPlayed(animationTime())) behavior.setState(Behavior::DONE);
}

void Animal::updateFixAndRideTurtle(float dt, BehaviorFixAndRideTurtle& behavior) {
    if (!behavior.turtle()) return;
    math::Vector3D at = position();
    float degrees = rotation();
    // The item side moves the rider and writes back both its position and its heading.
    item::itemSide().moveRider(*behavior.turtle(), dt, at, degrees);
    setPosition(at);
    // Headings between 90 and 270 are turned half a turn and the LEFT orientation is used: 120
    // becomes 300 with LEFT, while 45 stays 45 with RIGHT, as do exactly 90 and 270.
    if (degrees > 90.0f && degrees < 270.0f) {
        degrees += 180.0f;
        setOrientation(LEFT);
    } else {
        setOrientation(RIGHT);
    }
    setRotation(degrees);
}

void Animal::updateReel(float, BehaviorReel& behavior) {
    item::Item* pole = firstHeld();
    // With no held pole this never finishes on its own.
    if (pole && item::itemSide().poleState(*pole) == item::ItemSide::POLE_REELED_IN)
        behavior.setState(Behavior::DONE);
}

void Animal::updateCast(float, BehaviorCast& behavior) {
    item::ItemSide& side = item::itemSide();
    item::Item* pole = firstHeld();
    // The cast fires once, after the wind-up has played; the behaviour ends only when the pole
    // reports it is cast, which may be frames later.
    if (hasPlayed(behavior.elapsed()) && !behavior.castDone()) {
        behavior.setCastDone(true);
        if (pole) side.castPole(*pole);
    }
    if (pole && side.poleState(*pole) == item::ItemSide::POLE_CAST) behavior.setState(Behavior::DONE);
}

void Animal::updateWaitToCast(float, BehaviorWaitToCast&) {}

void Animal::updateLaunched(float dt, BehaviorLaunched& behavior) { launchedFlight(dt, behavior); }

void Animal::updateWaterItem(float, BehaviorWaterItem& behavior) {
    if (hasPlayed(animationTime())) {
        // The plant is told it was watered only at the end of the animation, whether or not the
        // sprinkle ran.
        if (behavior.plant()) behavior.plant()->onWatered();
        behavior.setState(Behavior::DONE);
        return;
    }
    // The sprinkle effect runs once, the first frame the animation time passes 1.43.
    if (animationTime() <= 1.43f || behavior.sprinkled()) return;
    behavior.setSprinkled(true);
    const bool left = orientation() == LEFT;
    math::Vector3D at = position();
    animation::Skeleton* body = skeleton();
    // The skeleton is posed at the current time so the sprinkle node's matrix matches this frame.
    if (body) body->pose(animationTime());
    if (const animation::Node* node = body ? body->node(Symbol(u"sprinkle")) : nullptr) {
        const float scale = m_definition->scale();
        math::Vector3D offset = node->matrix().transformPoint(math::Vector3D(0.0f, 0.0f, 0.0f));
        // The node origin is scaled and mirrored for LEFT: with scale 2 and the node at (10, 5,
        // 0), facing left gives an offset of (-20, 10, 0).
        offset.x *= left ? -scale : scale;
        offset.y *= scale;
        at = at + offset;
    }
    runEffect(left ? u"wateringCanSprinkleLeft" : u"wateringCanSprinkleRight", at);
}

void Animal::updateSwingMalletAtItem(float, BehaviorSwingMalletAtItem& behavior) {
    item::Item* item = behavior.item();
    // The hit lands once, after 0.66 s; if the animation ends before that, it lands at the end, so
    // each swing hits the item exactly once.
    if (animationTime() > 0.66f && !behavior.hit()) {
        if (item) item->onHitWithMallet();
        behavior.setHit(true);
    }
    if (!hasPlayed(animationTime())) return;
    if (!behavior.hit() && item) item->onHitWithMallet();
    behavior.setHit(true);
    behavior.setState(Behavior::DONE);
}

// Orientation was set in the begin hook, so the behaviour ends on its first update.
void Animal::updateSetOrientation(float, BehaviorSetOrientation& behavior) { behavior.setState(Behavior::DONE); }

void Animal::updatePaintBoat(float, BehaviorPaintBoat&) {}

void Animal::updateSimpleSkeleton(float, BehaviorSimpleSkeleton&) {}

void Animal::updateCelebrate(float, BehaviorCelebrate& behavior) {
    // A new celebrate choice is made when the action time passes the chosen duration; a duration
    // of 0 or less never triggers a new choice.
    if (behavior.duration() > 0.0f && behavior.duration() < m_actionTime) celebratePick(behavior);
}

// The satisfied pose plays once; then the animal's life goes on.
void Animal::updateSatisfied(float, BehaviorSatisfied& behavior) {
    if (hasPlayed(behavior.elapsed())) behavior.setState(Behavior::DONE);
}

// The wish shows for its time, or until the wished-for item is on the island.
void Animal::updateDesire(float, BehaviorDesire& behavior) {
    AnimalAI* needs = ai();
    island::Island* island = hooksIsland();
    // A duration of 0 or less never times out, so the wish then ends only when the item is on the
    // island.
    const bool shownLongEnough = behavior.duration() > 0.0f && behavior.elapsed() >= behavior.duration();
    if (shownLongEnough || (needs && island && island->firstItemNamed(needs->desire())))
        behavior.setState(Behavior::DONE);
}

void Animal::updateWait(float, BehaviorWait& behavior) {
    // Same repick rule as celebrating; waitPick sets -1 on a line or in water, which keeps that
    // pose until the behaviour ends.
    if (behavior.duration() > 0.0f && behavior.duration() < m_actionTime) waitPick(behavior);
    // On a line, the posture is taken again every frame.
    if (isOnAttachLine()) takeLinePosture();
}

void Animal::updatePinched(float, BehaviorPinched& behavior) {
    if (hasPlayed(behavior.elapsed())) behavior.setState(Behavior::DONE);
}

void Animal::updatePinchAnimal(float, BehaviorPinchAnimal& behavior) {
    if (hasPlayed(behavior.elapsed())) behavior.setState(Behavior::DONE);
}

void Animal::updateAddItemToBlender(float, BehaviorAddItemToBlender& behavior) {
    // The first pass after the wind-up checks and throws; the next pass, after the throw
    // animation, ends the behaviour.
    if (!hasPlayed(behavior.elapsed())) return;
    if (behavior.thrown()) {
        behavior.setState(Behavior::DONE);
        return;
    }
    item::ItemSide& side = item::itemSide();
    item::Item* held = firstHeld();
    // The behaviour fails without throwing when there is no blender, nothing held, or the blender
    // refuses the item.
    if (!behavior.blender() || !held || !side.blenderAccepts(*behavior.blender(), *held)) {
        behavior.setState(Behavior::FAILED);
        return;
    }
    selectAction(Symbol(u"throwItem"));
    behavior.setThrown(true);
    side.giveToBlender(*behavior.blender(), releaseHeld());
}

void Animal::updateAddItemToCauldron(float, BehaviorAddItemToCauldron& behavior) {
    if (!hasPlayed(behavior.elapsed())) return;
    if (behavior.thrown()) {
        behavior.setState(Behavior::DONE);
        return;
    }
    selectAction(Symbol(u"throwItem"));
    behavior.setThrown(true);
    // The released item is handed to the cauldron, or deleted when there is none, so it never
    // stays without an owner.
    item::Item* held = releaseHeld();
    if (behavior.cauldron())
        item::itemSide().giveToCauldron(*behavior.cauldron(), held);
    else
        delete held;
}

void Animal::updateAddItemToRaft(float, BehaviorAddItemToRaft& behavior) {
    // The item moves to the raft once, after 0.4 s of the behaviour.
    if (behavior.elapsed() > 0.4f && !behavior.added()) {
        item::Item* item = behavior.item();
        item::Item* raft = behavior.raft();
        island::Island* island = hooksIsland();
        // Forgotten first: taking the item off the island drops every
        // behaviour still involved with it, and this one would be deleted
        // while it runs.
        behavior.forgetItem();
        behavior.setAdded(true);
        if (item && raft) {
            // The item leaves the island before the raft takes it.
            if (island) island->detachObject(item);
            item::itemSide().addToRaft(*raft, item);
        }
    }
    if (hasPlayed(behavior.elapsed())) behavior.setState(Behavior::DONE);
}

void Animal::updateThrowItem(float dt, BehaviorThrowItem& behavior) { throwHeld(dt, behavior); }

void Animal::updateJuggleItem(float, BehaviorJuggleItem& behavior) {
    if (hasPlayed(behavior.elapsed())) behavior.setState(Behavior::DONE);
}

void Animal::updateFixAndPlayItem(float, BehaviorFixAndPlayItem& behavior) {
    // A negative duration plays until something else stops the behaviour; otherwise, once elapsed
    // reaches the duration, the first usable accessory is dropped and the behaviour ends.
    if (behavior.duration() < 0.0f || behavior.duration() > behavior.elapsed()) return;
    if (Accessory* usable = firstUsableAccessory()) dropAccessoryRecord(usable);
    behavior.setState(Behavior::DONE);
}

void Animal::updatePlayAccessory(float, BehaviorPlayAccessory& behavior) {
    // Same timing rule as fix-and-play, but the accessory stays on.
    if (behavior.duration() >= 0.0f && behavior.duration() <= behavior.elapsed()) behavior.setState(Behavior::DONE);
}

void Animal::updateDrinkItem(float, BehaviorDrinkItem& behavior) {
    if (!hasPlayed(behavior.elapsed())) return;
    // The consumed item is removed only if the animal still holds one.
    if (hasHeld()) removeHeld();
    behavior.setState(Behavior::DONE);
}

void Animal::updateEatItem(float, BehaviorEatItem& behavior) {
    if (!hasPlayed(behavior.elapsed())) return;
    if (hasHeld()) removeHeld();
    behavior.setState(Behavior::DONE);
}

void Animal::updatePutDownItem(float, BehaviorPutDownItem& behavior) { behavior.setState(Behavior::DONE); }

void Animal::updatePickUpItem(float, BehaviorPickUpItem& behavior) {
    if (hasPlayed(animationTime())) behavior.setState(Behavior::DONE);
}

void Animal::updateFinishMotion(float dt, BehaviorFinishMotion& behavior) {
    // A running motion is stepped each frame until it finishes, then ended and discarded; with no
    // motion the behaviour ends at once.
    if (m_motion) {
        m_motion->update(dt);
        if (!m_motion->isFinished()) return;
        m_motion->end();
        m_motion.reset();
    }
    behavior.setState(Behavior::DONE);
}

void Animal::updateMoveToObject(float dt, BehaviorMoveToObject& behavior) {
    // Any other progress value keeps the behaviour running.
    const std::int32_t progress = updateRoute(dt);
    if (progress == ROUTE_ARRIVED) behavior.setState(Behavior::DONE);
    if (progress == ROUTE_FAILED) behavior.setState(Behavior::FAILED);
}

void Animal::updateMoveToNode(float dt, BehaviorMoveToNode& behavior) {
    const std::int32_t progress = updateRoute(dt);
    if (progress == ROUTE_ARRIVED) behavior.setState(Behavior::DONE);
    if (progress == ROUTE_FAILED) behavior.setState(Behavior::FAILED);
}

// ---- the longer steps ------------------------------------------------------------------------------

void Animal::waitPick(BehaviorWait& behavior) {
    // On an attach line the animal only takes the line posture, with duration -1, so updateWait
    // never repicks.
    if (isOnAttachLine()) {
        takeLinePosture();
        behavior.setDuration(-1.0f);
        return;
    }
    island::Island* island = hooksIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    math::Vector3D at = position();
    Symbol action;
    // With no island definition, or water shallower than 40, the animal counts as on the ground
    // and is snapped to the ground height.
    if (!ground || ground->waterDepth(at) < 40.0f) {
        if (ground) {
            at.y = ground->height(at);
            setPosition(at);
        }
        const std::vector<ActionChoice>& choices = m_definition->waitActions();
        // Random wait actions are used only when nothing is held and the definition lists some;
        // otherwise the animal stands.
        if (!hasHeld() && !choices.empty()) {
            // The random value is taken modulo the number of choices, so the index is always in
            // range.
            const ActionChoice& choice = choices[static_cast<std::size_t>(math::random()) % choices.size()];
            selectAction(choice.action);
            const animation::Skeleton* body = skeleton();
            // The skeleton is read after selectAction, so a whole-animation choice takes the new
            // action's duration.
            behavior.setDuration(choice.playsWholeAnimation ? (body ? body->duration() : 0.0f)
                                                            : choice.durationRange.random());
            return;
        }
        action = Symbol(u"stand");
    } else if (std::fabs(ground->seaLevel() - at.y) < 40.0f) {
        at.y = ground->seaLevel();
        setPosition(at);
        action = Symbol(u"floatAtSurface");
    } else {
        action = Symbol(u"float");
    }
    selectAction(action);
    behavior.setDuration(-1.0f);
}

void Animal::celebratePick(BehaviorCelebrate& behavior) {
    const std::vector<ActionChoice>& choices = m_definition->celebrateActions();
    // With no celebrate choices, both the action and the duration are left as they are.
    if (choices.empty()) return;
    const ActionChoice& choice = choices[static_cast<std::size_t>(math::random()) % choices.size()];
    selectAction(choice.action);
    const animation::Skeleton* body = skeleton();
    behavior.setDuration(choice.playsWholeAnimation ? (body ? body->duration() : 0.0f)
                                                    : choice.durationRange.random());
}

void Animal::launchedFlight(float dt, BehaviorLaunched& behavior) {
    island::Island* island = hooksIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    const math::Vector3D oldVelocity = behavior.velocity();
    // Gravity is added to the velocity first, and the step uses the new velocity. With gravity 10,
    // dt 0.5 and a vertical speed of 0, the vertical speed becomes -5 and the animal drops 2.5.
    const math::Vector3D velocity = oldVelocity + math::Vector3D(0.0f, -islandGravity() * dt, 0.0f);
    behavior.setVelocity(velocity);
    const math::Vector3D from = position();
    math::Vector3D to = from + hookVectorTimes(velocity, dt);
    // The surface is sampled under the start of the step, and landing clamps the end of the step
    // to it.
    const float surface = ground ? ground->surfaceHeight(from) : 0.0f;
    if (surface >= to.y) {
        to.y = surface;
        behavior.setState(Behavior::DONE);
    }
    setPosition(to);
    if (!island) return;

    item::ItemSide& side = item::itemSide();
    // Every whole spider thread within 10 units of the new position is snapped there.
    const math::Sphere reach(to, 10.0f);
    for (item::Item* item = island->firstItem(); item; item = island->nextItem(item))
        if (side.isSpider(*item) && side.isThreadWhole(*item) && side.threadMeetsSphere(*item, reach))
            side.snapThread(*item, to);

    // A flight that has just landed does not also catch a line.
    if (!behavior.isRunning()) return;
    // The nearest line point to the middle of the step must lie within 50 of the new position. It
    // must also be ahead of the start along the old velocity and not ahead of the end along the
    // new one, meaning the step passed it; the animal then snaps there and becomes a line
    // occupant.
    const math::Vector3D middle = hookVectorTimes(from + to, 0.5f);
    for (unsigned i = 0; i < island->pathNodeCount(); ++i) {
        item::AttachLine* line = island->pathNodeAt(i)->asAttachLine();
        if (!line || !line->isEnterable() || !lineCatchAllowed(*island, *line)) continue;
        const math::Vector3D point = line->pointAt(line->nearestPosition(middle));
        if ((point - to).length() > LINE_CATCH_DISTANCE) continue;
        if ((point - from).dot(oldVelocity) <= 0.0f || (point - to).dot(velocity) > 0.0f) continue;
        behavior.setState(Behavior::DONE);
        setPosition(point);
        line->addOccupant(this);
        return;
    }
}

void Animal::throwHeld(float dt, BehaviorThrowItem& behavior) {
    // The first pass after the wind-up throws; the next pass, after the throw animation, ends the
    // behaviour.
    if (!hasPlayed(behavior.elapsed())) return;
    if (behavior.thrown()) {
        behavior.setState(Behavior::DONE);
        return;
    }
    selectAction(Symbol(behavior.overhand() ? u"throwItemOverhand" : u"throwItem"));
    behavior.setThrown(true);
    item::Item* item = releaseHeld();
    if (!item) return;
    island::Island* island = hooksIsland();
    if (!island) {
        // With no island to hold it, the released item is deleted.
        delete item;
        return;
    }
    island->insertObject(item);

    const float gravity = islandGravity();
    const math::Vector3D from = item->position();
    const math::Vector3D& target = behavior.target();
    float speed = m_definition->throwSpeed();
    float degrees = 45.0f;
    // Underhand throws use the least speed that reaches the target within the tolerance, when one
    // is found; overhand throws keep the full throw speed.
    if (!behavior.overhand()) {
        float least = speed;
        if (math::minimumLaunchSpeed(from, target, 0.0f, speed, THROW_SPEED_TOLERANCE, gravity, least))
            speed = least;
    }
    float flat = 0.0f, lob = 0.0f;
    // The flat angle replaces the default 45 degrees only when the target is reachable at this
    // speed and at least one angle is found.
    if (math::isTargetReachable(from, target, gravity, speed) &&
        math::launchAnglesTo(from, target, speed, gravity, flat, lob) > 0)
        degrees = flat;
    math::Vector3D direction;
    math::tiltedDirection(direction, from, target, degrees);
    // The launch gets the tilted direction scaled by speed times this frame's dt.
    item->launch(hookVectorTimes(direction, speed * dt));
    // Records this animal's guid on the item as its thrower.
    item->setThrowerGuid(static_cast<std::uint32_t>(guid()));
}

}  // namespace animal
