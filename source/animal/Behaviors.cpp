/*
 * Connects each behaviour kind to the animal, and answers what each kind is using. Every begin
 * runs the base begin, then the kind's own begin hook on the animal. Every update first adds the
 * frame to the time in the state. Only while the state is still running does it then call the
 * kind's update hook, which does the work and may set done or failed. After such a change the hook
 * is not called again, although the time keeps growing until the animal pops the behaviour. The
 * second half answers the look target and the object, item and name checks from the pointers each
 * kind holds. The checks there treat a null pointer as matching nothing.
 */
#include "animal/Behaviors.h"

#include "animal/Action.h"
#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "island/Object.h"
#include "item/Item.h"
#include "item/ItemSide.h"

namespace animal {

// ---- each kind runs its own pair of the animal's hooks ---------------------------------------------

void BehaviorMoveToNode::begin() {
    // The base begin does nothing, but calling it first keeps each kind in step with anything
    // later added to Behavior::begin.
    Behavior::begin();
    animal().beginMoveToNode(*this);
}
void BehaviorMoveToNode::update(float dt) {
    // The base update runs first, so the hook sees elapsed already including this frame's dt; for
    // example, 0.5 plus a frame of 0.016 gives 0.516 inside the hook.
    Behavior::update(dt);
    // The running check comes after the time update, so a behaviour that is already done or failed
    // still ages but never reaches its hook again. A setState inside the hook starts the new
    // state's time at zero.
    if (isRunning()) animal().updateMoveToNode(dt, *this);
}

void BehaviorMoveToObject::begin() {
    Behavior::begin();
    animal().beginMoveToObject(*this);
}
void BehaviorMoveToObject::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateMoveToObject(dt, *this);
}

void BehaviorFinishMotion::begin() {
    Behavior::begin();
    animal().beginFinishMotion(*this);
}
void BehaviorFinishMotion::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateFinishMotion(dt, *this);
}

void BehaviorPickUpItem::begin() {
    Behavior::begin();
    animal().beginPickUpItem(*this);
}
void BehaviorPickUpItem::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updatePickUpItem(dt, *this);
}

void BehaviorPutDownItem::begin() {
    Behavior::begin();
    animal().beginPutDownItem(*this);
}
void BehaviorPutDownItem::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updatePutDownItem(dt, *this);
}

void BehaviorPlayAccessory::begin() {
    Behavior::begin();
    animal().beginPlayAccessory(*this);
}
void BehaviorPlayAccessory::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updatePlayAccessory(dt, *this);
}

void BehaviorFixAndPlayItem::begin() {
    Behavior::begin();
    animal().beginFixAndPlayItem(*this);
}
void BehaviorFixAndPlayItem::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateFixAndPlayItem(dt, *this);
}

void BehaviorEatItem::begin() {
    Behavior::begin();
    animal().beginEatItem(*this);
}
void BehaviorEatItem::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateEatItem(dt, *this);
}

void BehaviorDrinkItem::begin() {
    Behavior::begin();
    animal().beginDrinkItem(*this);
}
void BehaviorDrinkItem::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateDrinkItem(dt, *this);
}

void BehaviorJuggleItem::begin() {
    Behavior::begin();
    animal().beginJuggleItem(*this);
}
void BehaviorJuggleItem::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateJuggleItem(dt, *this);
}

void BehaviorThrowItem::begin() {
    Behavior::begin();
    animal().beginThrowItem(*this);
}
void BehaviorThrowItem::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateThrowItem(dt, *this);
}

void BehaviorPinchAnimal::begin() {
    Behavior::begin();
    animal().beginPinchAnimal(*this);
}
void BehaviorPinchAnimal::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updatePinchAnimal(dt, *this);
}

void BehaviorPinched::begin() {
    Behavior::begin();
    animal().beginPinched(*this);
}
void BehaviorPinched::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updatePinched(dt, *this);
}

void BehaviorWait::begin() {
    Behavior::begin();
    animal().beginWait(*this);
}
void BehaviorWait::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateWait(dt, *this);
}

void BehaviorAddItemToRaft::begin() {
    Behavior::begin();
    animal().beginAddItemToRaft(*this);
}
void BehaviorAddItemToRaft::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateAddItemToRaft(dt, *this);
}

void BehaviorAddItemToCauldron::begin() {
    Behavior::begin();
    animal().beginAddItemToCauldron(*this);
}
void BehaviorAddItemToCauldron::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateAddItemToCauldron(dt, *this);
}

void BehaviorAddItemToBlender::begin() {
    Behavior::begin();
    animal().beginAddItemToBlender(*this);
}
void BehaviorAddItemToBlender::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateAddItemToBlender(dt, *this);
}

// Celebrate's hook also gets the duration and next change time through the behaviour, and it may
// rewrite them with the setters while it runs.
void BehaviorCelebrate::begin() {
    Behavior::begin();
    animal().beginCelebrate(*this);
}
void BehaviorCelebrate::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateCelebrate(dt, *this);
}

namespace {

// Measures the length of the action's body animation for an animal. The name is first turned into
// the animal's accessorized variant, then looked up among its definition's actions. The length
// comes from the database's skeleton manager.
float simpleSkeletonActionLength(const Animal& animal, Symbol actionName) {
    const AnimalDefinition* kind = animal.definition();
    const Action* action = kind ? kind->actions().action(animal.accessorizedAction(actionName)) : nullptr;
    KorveldDatabase* database = db();
    // A missing definition, action or database, or an action with the empty skeleton name, all
    // give a length of 0.
    if (!action || !database || action->skeleton() == Symbol::empty()) return 0.0f;
    const animation::Skeleton* body = database->skeletonManager()->skeleton(action->skeleton());
    // A skeleton name that the manager cannot resolve also gives 0, so a duration of 0 is the
    // common sign that nothing could be measured.
    return body ? body->duration() : 0.0f;
}

}  // namespace

// The length is measured once, here, and stored. A later change to the animal's accessories or
// definitions does not alter a behaviour that already exists.
BehaviorSimpleSkeleton::BehaviorSimpleSkeleton(Animal& animal, Symbol actionName, bool restart)
    : BehaviorSimpleSkeleton(animal, actionName, restart, simpleSkeletonActionLength(animal, actionName)) {}

void BehaviorSimpleSkeleton::begin() {
    Behavior::begin();
    animal().beginSimpleSkeleton(*this);
}
void BehaviorSimpleSkeleton::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateSimpleSkeleton(dt, *this);
}

void BehaviorPaintBoat::begin() {
    Behavior::begin();
    animal().beginPaintBoat(*this);
}
void BehaviorPaintBoat::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updatePaintBoat(dt, *this);
}

void BehaviorSetOrientation::begin() {
    Behavior::begin();
    animal().beginSetOrientation(*this);
}
void BehaviorSetOrientation::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateSetOrientation(dt, *this);
}

void BehaviorSwingMalletAtItem::begin() {
    Behavior::begin();
    animal().beginSwingMalletAtItem(*this);
}
void BehaviorSwingMalletAtItem::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateSwingMalletAtItem(dt, *this);
}

void BehaviorWaterItem::begin() {
    Behavior::begin();
    animal().beginWaterItem(*this);
}
void BehaviorWaterItem::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateWaterItem(dt, *this);
}

// Launched behaves like every other kind, so the velocity the hook reads is whatever the last
// setVelocity left, or the launch velocity at first.
void BehaviorLaunched::begin() {
    Behavior::begin();
    animal().beginLaunched(*this);
}
void BehaviorLaunched::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateLaunched(dt, *this);
}

void BehaviorWaitToCast::begin() {
    Behavior::begin();
    animal().beginWaitToCast(*this);
}
void BehaviorWaitToCast::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateWaitToCast(dt, *this);
}

void BehaviorCast::begin() {
    Behavior::begin();
    animal().beginCast(*this);
}
void BehaviorCast::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateCast(dt, *this);
}

void BehaviorReel::begin() {
    Behavior::begin();
    animal().beginReel(*this);
}
void BehaviorReel::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateReel(dt, *this);
}

void BehaviorFixAndRideTurtle::begin() {
    Behavior::begin();
    animal().beginFixAndRideTurtle(*this);
}
void BehaviorFixAndRideTurtle::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateFixAndRideTurtle(dt, *this);
}

void BehaviorTakeMinibarDrink::begin() {
    Behavior::begin();
    animal().beginTakeMinibarDrink(*this);
}
void BehaviorTakeMinibarDrink::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateTakeMinibarDrink(dt, *this);
}

void BehaviorTakeFoodFromDispenser::begin() {
    Behavior::begin();
    animal().beginTakeFoodFromDispenser(*this);
}
void BehaviorTakeFoodFromDispenser::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateTakeFoodFromDispenser(dt, *this);
}

void BehaviorDesire::begin() {
    Behavior::begin();
    animal().beginDesire(*this);
}
void BehaviorDesire::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateDesire(dt, *this);
}

void BehaviorSatisfied::begin() {
    Behavior::begin();
    animal().beginSatisfied(*this);
}
void BehaviorSatisfied::update(float dt) {
    Behavior::update(dt);
    if (isRunning()) animal().updateSatisfied(dt, *this);
}
// ---- what the kinds answer about the objects they use ----------------------------------------------

namespace {

// A null object gives a default-constructed vector, so a look target never dereferences a missing
// object.
math::Vector3D positionOf(const island::Object* object) { return object ? object->position() : math::Vector3D(); }

// A null item gives the empty symbol; callers below also check the pointer, so the empty name
// cannot match a missing item.
Symbol definitionNameOf(const item::Item* item) { return item ? item->definitionName() : Symbol::empty(); }

}  // namespace

bool BehaviorMoveToNode::isInvalidatedBy(const island::Object* object) const {
    // asItem is called through a pointer with the const cast away. When no item comes back, the
    // answer is false, so only an item owning the node as its own attach line invalidates the
    // move.
    item::Item* owner = object ? const_cast<island::Object*>(object)->asItem() : nullptr;
    return owner && owner->isOwnAttachLine(m_node);
}

math::Vector3D BehaviorMoveToObject::lookTarget() const { return positionOf(m_object); }

math::Vector3D BehaviorPickUpItem::lookTarget() const { return positionOf(m_item); }
// Both this check and the invalidation are by identity of the one item to pick up; another item of
// the same definition does not count.
bool BehaviorPickUpItem::involvesObject(const island::Object* object) const { return object && object == m_item; }
bool BehaviorPickUpItem::isInvalidatedBy(const island::Object* object) const { return involvesObject(object); }
// Matches on the item's definition name. Because the item pointer is tested first, a behaviour
// with no item never matches, even when the empty name is asked for.
bool BehaviorPickUpItem::involvesItemNamed(Symbol name) const { return m_item && definitionNameOf(m_item) == name; }

// The look target is a node of the animal's own body rather than any item, so it follows the
// animal as it moves.
math::Vector3D BehaviorPutDownItem::lookTarget() const { return animal().nodePosition(Symbol(u"heldItem")); }

math::Vector3D BehaviorFixAndPlayItem::lookTarget() const { return positionOf(m_item); }
bool BehaviorFixAndPlayItem::involvesObject(const island::Object* object) const { return object && object == m_item; }
bool BehaviorFixAndPlayItem::isInvalidatedBy(const island::Object* object) const { return involvesObject(object); }
bool BehaviorFixAndPlayItem::involvesItemNamed(Symbol name) const {
    return m_item && definitionNameOf(m_item) == name;
}

math::Vector3D BehaviorJuggleItem::lookTarget() const { return animal().nodePosition(Symbol(u"heldItem")); }

math::Vector3D BehaviorPinchAnimal::lookTarget() const { return positionOf(m_other); }
// Only the other animal counts here. involvesObject and isInvalidatedBy keep their defaults, so
// removing that animal does not invalidate the pinch through them.
bool BehaviorPinchAnimal::isGoingToObject(const island::Object* object) const { return object && object == m_other; }

// The look target shifts from the item to the raft once forgetItem has cleared the item pointer.
math::Vector3D BehaviorAddItemToRaft::lookTarget() const { return positionOf(m_item ? m_item : m_raft); }
bool BehaviorAddItemToRaft::involvesObject(const island::Object* object) const {
    // The item and the raft each count; a null item, after forgetItem, matches nothing, so only
    // the raft still does.
    return object && (object == m_item || object == m_raft);
}

math::Vector3D BehaviorAddItemToCauldron::lookTarget() const { return positionOf(m_cauldron); }
bool BehaviorAddItemToCauldron::involvesObject(const island::Object* object) const {
    return object && object == m_cauldron;
}

math::Vector3D BehaviorAddItemToBlender::lookTarget() const { return positionOf(m_blender); }
bool BehaviorAddItemToBlender::involvesObject(const island::Object* object) const {
    return object && object == m_blender;
}

math::Vector3D BehaviorPaintBoat::lookTarget() const { return positionOf(m_boat); }
bool BehaviorPaintBoat::involvesObject(const island::Object* object) const { return object && object == m_boat; }

bool BehaviorSwingMalletAtItem::involvesObject(const island::Object* object) const {
    return object && object == m_item;
}

// Only the plant counts; the behaviour holds no other object that could match.
bool BehaviorWaterItem::involvesObject(const island::Object* object) const { return object && object == m_plant; }

math::Vector3D BehaviorFixAndRideTurtle::lookTarget() const { return positionOf(m_turtle); }
bool BehaviorFixAndRideTurtle::involvesObject(const island::Object* object) const {
    return object && object == m_turtle;
}
bool BehaviorFixAndRideTurtle::involvesItemNamed(Symbol name) const {
    // A turtle is matched by its definition name as well as by identity, so a question about the
    // turtle's kind also finds this ride.
    return m_turtle && definitionNameOf(m_turtle) == name;
}

math::Vector3D BehaviorTakeMinibarDrink::lookTarget() const { return positionOf(m_minibar); }
bool BehaviorTakeMinibarDrink::involvesObject(const island::Object* object) const {
    return object && object == m_minibar;
}
bool BehaviorTakeMinibarDrink::involvesItemNamed(Symbol name) const {
    // The offered drink is asked for on every call. The answer follows what the minibar offers
    // now, not what it offered when the behaviour was made, and it is false while nothing is
    // offered.
    const item::Item* drink = m_minibar ? item::itemSide().offeredDrink(*m_minibar) : nullptr;
    return drink && drink->definitionName() == name;
}
bool BehaviorTakeMinibarDrink::isUsingItem(const item::Item* item) const {
    // The same live question decides use: an item the minibar offered earlier but no longer offers
    // is not in use.
    return item && m_minibar && item == item::itemSide().offeredDrink(*m_minibar);
}

math::Vector3D BehaviorTakeFoodFromDispenser::lookTarget() const { return positionOf(m_dispenser); }
bool BehaviorTakeFoodFromDispenser::involvesObject(const island::Object* object) const {
    return object && object == m_dispenser;
}
bool BehaviorTakeFoodFromDispenser::involvesItemNamed(Symbol name) const {
    // The food is asked for on every call, as with the minibar's drink; no food on offer means no
    // name matches.
    const item::Item* food = m_dispenser ? item::itemSide().offeredFood(*m_dispenser) : nullptr;
    return food && food->definitionName() == name;
}
bool BehaviorTakeFoodFromDispenser::isUsingItem(const item::Item* item) const {
    // An item counts as used only while it is the dispenser's current food, and a null item never
    // does.
    return item && m_dispenser && item == item::itemSide().offeredFood(*m_dispenser);
}

}  // namespace animal
