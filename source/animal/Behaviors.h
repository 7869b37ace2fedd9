/*
 * Declares one behaviour class per kind, each carrying the data it is made with. Each class gives
 * its kind number and its answers about looks and objects. Some also carry flags that the animal's
 * hooks set across frames. Pointers to items, objects, nodes and other animals are held, not
 * owned, and are fixed when the behaviour is made, except for the raft item, which can be
 * forgotten. Which object's removal invalidates a behaviour depends on the kind. Most item kinds
 * are invalidated exactly by the objects they involve.
 */
#pragma once
// The behaviour kinds: one class per kind, each with the data it is made
// with. Every class hands its begin and its update (while it runs) to its own
// pair of the animal's hooks, which do the work and set the state.

#include <cstdint>

#include "animal/Behavior.h"

namespace animal {

// Moves the animal to a point on a path node; it looks at that point the whole way.
class BehaviorMoveToNode : public Behavior {
public:
    BehaviorMoveToNode(Animal& animal, island::WorldPathNode* node, const math::Vector3D& point)
        : Behavior(animal), m_node(node), m_point(point) {}
    std::int32_t kind() const override { return MOVE_TO_NODE; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override { return m_point; }
    // The node is matched by pointer alone, so a different node at the same place does not count.
    bool isGoingToNode(const island::WorldPathNode* node) const override { return node == m_node; }
    // The object owns the node (it is one of that item's attach lines).
    bool isInvalidatedBy(const island::Object* object) const override;

    island::WorldPathNode* node() const { return m_node; }
    math::Vector3D point() const { return m_point; }

private:
    // Not owned; it may be an item's attach line, which is why removing that item invalidates the
    // move.
    island::WorldPathNode* m_node;
    math::Vector3D m_point;
};

// Moves the animal toward an object. The object itself is both the thing it is going to and the
// only thing whose removal invalidates the move.
class BehaviorMoveToObject : public Behavior {
public:
    BehaviorMoveToObject(Animal& animal, island::Object* object, const math::Vector3D& offset, float radius)
        : Behavior(animal), m_object(object), m_offset(offset), m_radius(radius) {}
    std::int32_t kind() const override { return MOVE_TO_OBJECT; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    // Compared without a null check, so a behaviour made with a null object answers true for a
    // null query.
    bool isGoingToObject(const island::Object* object) const override { return object == m_object; }
    bool isInvalidatedBy(const island::Object* object) const override { return object == m_object; }

    island::Object* object() const { return m_object; }
    math::Vector3D offset() const { return m_offset; }
    float radius() const { return m_radius; }

private:
    island::Object* m_object;
    // Offset and radius are only carried here, for the move hooks to read.
    math::Vector3D m_offset;
    float m_radius;
};

// Has no data of its own; everything it does lives in the animal's finish-motion hooks.
class BehaviorFinishMotion : public Behavior {
public:
    explicit BehaviorFinishMotion(Animal& animal) : Behavior(animal) {}
    std::int32_t kind() const override { return FINISH_MOTION; }
    void begin() override;
    void update(float dt) override;
};

// Picks up one particular item. The wear flag is carried unchanged to the hooks.
class BehaviorPickUpItem : public Behavior {
public:
    BehaviorPickUpItem(Animal& animal, item::Item* item, bool wear)
        : Behavior(animal), m_item(item), m_wear(wear) {}
    std::int32_t kind() const override { return PICK_UP_ITEM; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override;
    bool involvesItemNamed(Symbol name) const override;
    // Compared without the null check that involvesObject makes.
    bool isUsingItem(const item::Item* item) const override { return item == m_item; }

    item::Item* item() const { return m_item; }
    bool wear() const { return m_wear; }

private:
    item::Item* m_item;
    bool m_wear;
};

// Stores no item, so what it puts down is whatever the animal holds when its hooks run.
class BehaviorPutDownItem : public Behavior {
public:
    explicit BehaviorPutDownItem(Animal& animal) : Behavior(animal) {}
    std::int32_t kind() const override { return PUT_DOWN_ITEM; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    // The animal's "heldItem" node.
    math::Vector3D lookTarget() const override;
};

// Duration and alternate are only carried for the accessory hooks.
class BehaviorPlayAccessory : public Behavior {
public:
    BehaviorPlayAccessory(Animal& animal, float duration, bool alternate)
        : Behavior(animal), m_duration(duration), m_alternate(alternate) {}
    std::int32_t kind() const override { return PLAY_ACCESSORY; }
    void begin() override;
    void update(float dt) override;

    float duration() const { return m_duration; }
    bool alternate() const { return m_alternate; }

private:
    float m_duration;
    bool m_alternate;
};

// Fixes one item to the animal and plays it. That item is the look target, the only object whose
// removal invalidates it, and the item matched by name.
class BehaviorFixAndPlayItem : public Behavior {
public:
    BehaviorFixAndPlayItem(Animal& animal, item::Item* item, float duration, bool alternate)
        : Behavior(animal), m_item(item), m_duration(duration), m_alternate(alternate) {}
    std::int32_t kind() const override { return FIX_AND_PLAY_ITEM; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override;
    bool involvesItemNamed(Symbol name) const override;
    bool isUsingItem(const item::Item* item) const override { return item == m_item; }

    item::Item* item() const { return m_item; }
    float duration() const { return m_duration; }
    bool alternate() const { return m_alternate; }

private:
    item::Item* m_item;
    float m_duration;
    bool m_alternate;
};

// Stores no item, so no object's removal invalidates it through isInvalidatedBy.
class BehaviorEatItem : public Behavior {
public:
    explicit BehaviorEatItem(Animal& animal) : Behavior(animal) {}
    std::int32_t kind() const override { return EAT_ITEM; }
    void begin() override;
    void update(float dt) override;
};

// Like eating, it holds no item and keeps every object-check default of false.
class BehaviorDrinkItem : public Behavior {
public:
    explicit BehaviorDrinkItem(Animal& animal) : Behavior(animal) {}
    std::int32_t kind() const override { return DRINK_ITEM; }
    void begin() override;
    void update(float dt) override;
};

// Stores no item and looks at the animal's held-item node while it juggles.
class BehaviorJuggleItem : public Behavior {
public:
    explicit BehaviorJuggleItem(Animal& animal) : Behavior(animal) {}
    std::int32_t kind() const override { return JUGGLE_ITEM; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    // The animal's "heldItem" node.
    math::Vector3D lookTarget() const override;
};

// Throws toward a fixed world point, which is also where the animal looks.
class BehaviorThrowItem : public Behavior {
public:
    BehaviorThrowItem(Animal& animal, const math::Vector3D& target, bool overhand)
        : Behavior(animal), m_target(target), m_overhand(overhand) {}
    std::int32_t kind() const override { return THROW_ITEM; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override { return m_target; }

    math::Vector3D target() const { return m_target; }
    bool overhand() const { return m_overhand; }
    bool thrown() const { return m_thrown; }
    void setThrown(bool thrown) { m_thrown = thrown; }

private:
    math::Vector3D m_target;
    bool m_overhand;
    // False when made; only the throw hooks change it through setThrown, and the value lasts
    // across frames until the behaviour goes.
    bool m_thrown = false;
};

// Holds the other animal by pointer and looks at its position while pinching.
class BehaviorPinchAnimal : public Behavior {
public:
    BehaviorPinchAnimal(Animal& animal, Animal* other)
        : Behavior(animal), m_other(other) {}
    std::int32_t kind() const override { return PINCH_ANIMAL; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool isGoingToObject(const island::Object* object) const override;

    Animal* other() const { return m_other; }

private:
    Animal* m_other;
};

// The argument is carried unchanged for the pinched hooks to read.
class BehaviorPinched : public Behavior {
public:
    BehaviorPinched(Animal& animal, std::int32_t argument)
        : Behavior(animal), m_argument(argument) {}
    std::int32_t kind() const override { return PINCHED; }
    void begin() override;
    void update(float dt) override;

    std::int32_t argument() const { return m_argument; }

private:
    std::int32_t m_argument;
};

// Unlike most kinds, its duration can be rewritten after construction by the wait hooks.
class BehaviorWait : public Behavior {
public:
    BehaviorWait(Animal& animal, float duration)
        : Behavior(animal), m_duration(duration) {}
    std::int32_t kind() const override { return WAIT; }
    void begin() override;
    void update(float dt) override;

    float duration() const { return m_duration; }
    // What the last pick chose; above 0 the action time after which it picks again.
    void setDuration(float duration) { m_duration = duration; }
    float nextChangeTime() const { return m_nextChangeTime; }
    void setNextChangeTime(float nextChangeTime) { m_nextChangeTime = nextChangeTime; }

private:
    float m_duration;
    // Starts at -1, below any elapsed time, which begins at 0 and only grows.
    float m_nextChangeTime = -1.0f;
};

// Adds an item to a raft. It holds both pointers, and the item pointer can be dropped part way
// through.
class BehaviorAddItemToRaft : public Behavior {
public:
    BehaviorAddItemToRaft(Animal& animal, item::Item* item, item::Item* raft)
        : Behavior(animal), m_item(item), m_raft(raft) {}
    std::int32_t kind() const override { return ADD_ITEM_TO_RAFT; }
    void begin() override;
    void update(float dt) override;
    // The item's position; the raft's once the item has gone to it.
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override { return involvesObject(object); }

    // Null once the item has gone to the raft.
    item::Item* item() const { return m_item; }
    // Clearing the item leaves the raft as the only object the behaviour involves or is
    // invalidated by.
    void forgetItem() { m_item = nullptr; }
    item::Item* raft() const { return m_raft; }
    bool added() const { return m_added; }
    void setAdded(bool added) { m_added = added; }

private:
    item::Item* m_item;
    item::Item* m_raft;
    // Kept apart from the item pointer, so the hooks can note the addition independently of
    // forgetting the item.
    bool m_added = false;
};

// Throws the held item into a cauldron. The cauldron is the only object it involves.
class BehaviorAddItemToCauldron : public Behavior {
public:
    BehaviorAddItemToCauldron(Animal& animal, item::Item* cauldron)
        : Behavior(animal), m_cauldron(cauldron) {}
    std::int32_t kind() const override { return ADD_ITEM_TO_CAULDRON; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override { return involvesObject(object); }

    item::Item* cauldron() const { return m_cauldron; }
    bool thrown() const { return m_thrown; }
    void setThrown(bool thrown) { m_thrown = thrown; }

private:
    item::Item* m_cauldron;
    bool m_thrown = false;
};

// Reports the cauldron's kind number; runs the blender's own hooks.
class BehaviorAddItemToBlender : public Behavior {
public:
    BehaviorAddItemToBlender(Animal& animal, item::Item* blender)
        : Behavior(animal), m_blender(blender) {}
    // Because of this, behaviorKindName gives "addItemToCauldron" for it. Nothing calling kind()
    // can tell it from a cauldron behaviour, and this class never reports ADD_ITEM_TO_BLENDER.
    std::int32_t kind() const override { return ADD_ITEM_TO_CAULDRON; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override { return involvesObject(object); }

    item::Item* blender() const { return m_blender; }
    bool thrown() const { return m_thrown; }
    void setThrown(bool thrown) { m_thrown = thrown; }

private:
    item::Item* m_blender;
    bool m_thrown = false;
};

// Shares the pattern of BehaviorWait: a duration and a next change time that the hooks may
// rewrite.
class BehaviorCelebrate : public Behavior {
public:
    BehaviorCelebrate(Animal& animal, float duration)
        : Behavior(animal), m_duration(duration) {}
    std::int32_t kind() const override { return CELEBRATE; }
    void begin() override;
    void update(float dt) override;

    float duration() const { return m_duration; }
    // What the last pick chose; above 0 the action time after which it picks again.
    void setDuration(float duration) { m_duration = duration; }
    float nextChangeTime() const { return m_nextChangeTime; }
    void setNextChangeTime(float nextChangeTime) { m_nextChangeTime = nextChangeTime; }

private:
    float m_duration;
    // Starts at -1, like the wait's, below any elapsed time.
    float m_nextChangeTime = -1.0f;
};

// Plays one named action. This constructor takes the duration as given, while the other measures
// it from the action's skeleton, giving 0 when it cannot.
class BehaviorSimpleSkeleton : public Behavior {
public:
    BehaviorSimpleSkeleton(Animal& animal, Symbol actionName, bool restart, float duration)
        : Behavior(animal), m_actionName(actionName), m_restart(restart), m_duration(duration) {}
    std::int32_t kind() const override { return SIMPLE_SKELETON; }
    void begin() override;
    void update(float dt) override;

    Symbol actionName() const { return m_actionName; }
    bool restart() const { return m_restart; }
    float duration() const { return m_duration; }

private:
    Symbol m_actionName;
    bool m_restart;
    float m_duration;
};

// Paints one boat, looks at it, and is invalidated by the boat's removal only.
class BehaviorPaintBoat : public Behavior {
public:
    BehaviorPaintBoat(Animal& animal, item::Item* boat)
        : Behavior(animal), m_boat(boat) {}
    std::int32_t kind() const override { return PAINT_BOAT; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override { return involvesObject(object); }

    item::Item* boat() const { return m_boat; }

private:
    item::Item* m_boat;
};

// The facing number is passed unchanged to the orientation hooks.
class BehaviorSetOrientation : public Behavior {
public:
    BehaviorSetOrientation(Animal& animal, std::int32_t facing)
        : Behavior(animal), m_facing(facing) {}
    std::int32_t kind() const override { return SET_ORIENTATION; }
    void begin() override;
    void update(float dt) override;

    std::int32_t facing() const { return m_facing; }

private:
    std::int32_t m_facing;
};

// Has no look target, so the eyes follow nothing while it swings at the item.
class BehaviorSwingMalletAtItem : public Behavior {
public:
    BehaviorSwingMalletAtItem(Animal& animal, item::Item* item)
        : Behavior(animal), m_item(item) {}
    std::int32_t kind() const override { return SWING_MALLET_AT_ITEM; }
    void begin() override;
    void update(float dt) override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override { return involvesObject(object); }

    item::Item* item() const { return m_item; }
    bool hit() const { return m_hit; }
    void setHit(bool hit) { m_hit = hit; }

private:
    item::Item* m_item;
    // False when made; the hooks record the hit through setHit.
    bool m_hit = false;
};

// Waters one plant; like the mallet swing, it has no look target.
class BehaviorWaterItem : public Behavior {
public:
    BehaviorWaterItem(Animal& animal, item::Item* plant)
        : Behavior(animal), m_plant(plant) {}
    std::int32_t kind() const override { return WATER_ITEM; }
    void begin() override;
    void update(float dt) override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override { return involvesObject(object); }

    item::Item* plant() const { return m_plant; }
    // The sprinkle effect has run.
    bool sprinkled() const { return m_sprinkled; }
    void setSprinkled(bool sprinkled) { m_sprinkled = sprinkled; }

private:
    item::Item* m_plant;
    bool m_sprinkled = false;
};

// The velocity starts as the launch velocity. The hooks may replace it with setVelocity while the
// animal is in flight.
class BehaviorLaunched : public Behavior {
public:
    BehaviorLaunched(Animal& animal, const math::Vector3D& velocity)
        : Behavior(animal), m_velocity(velocity) {}
    std::int32_t kind() const override { return LAUNCHED; }
    void begin() override;
    void update(float dt) override;

    math::Vector3D velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }

private:
    math::Vector3D m_velocity;
};

// Carries no data; waiting to cast is left entirely to its hooks.
class BehaviorWaitToCast : public Behavior {
public:
    explicit BehaviorWaitToCast(Animal& animal) : Behavior(animal) {}
    std::int32_t kind() const override { return WAIT_TO_CAST; }
    void begin() override;
    void update(float dt) override;
};

class BehaviorCast : public Behavior {
public:
    explicit BehaviorCast(Animal& animal) : Behavior(animal) {}
    std::int32_t kind() const override { return CAST; }
    void begin() override;
    void update(float dt) override;

    bool castDone() const { return m_castDone; }
    void setCastDone(bool castDone) { m_castDone = castDone; }

private:
    // False when made; the cast hooks set it once their cast has happened.
    bool m_castDone = false;
};

// Carries no data; reeling is left entirely to its hooks.
class BehaviorReel : public Behavior {
public:
    explicit BehaviorReel(Animal& animal) : Behavior(animal) {}
    std::int32_t kind() const override { return REEL; }
    void begin() override;
    void update(float dt) override;
};

// Fixes the animal to a turtle item and rides it. The turtle is the look target, the invalidating
// object and the item matched by identity and by name.
class BehaviorFixAndRideTurtle : public Behavior {
public:
    BehaviorFixAndRideTurtle(Animal& animal, item::Item* turtle)
        : Behavior(animal), m_turtle(turtle) {}
    std::int32_t kind() const override { return FIX_AND_RIDE_TURTLE; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override { return involvesObject(object); }
    bool involvesItemNamed(Symbol name) const override;
    bool isUsingItem(const item::Item* item) const override { return item == m_turtle; }

    item::Item* turtle() const { return m_turtle; }

private:
    item::Item* m_turtle;
};

// Takes a drink from a minibar. Only the minibar is held; the drink is asked of the item side
// whenever it matters.
class BehaviorTakeMinibarDrink : public Behavior {
public:
    BehaviorTakeMinibarDrink(Animal& animal, item::Item* minibar)
        : Behavior(animal), m_minibar(minibar) {}
    std::int32_t kind() const override { return TAKE_MINIBAR_DRINK; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override { return involvesObject(object); }
    // The drink the minibar offers, when it offers one.
    bool involvesItemNamed(Symbol name) const override;
    bool isUsingItem(const item::Item* item) const override;

    item::Item* minibar() const { return m_minibar; }

private:
    item::Item* m_minibar;
};

// Takes food from a dispenser, holding only the dispenser. The food is looked up live, as with the
// minibar.
class BehaviorTakeFoodFromDispenser : public Behavior {
public:
    BehaviorTakeFoodFromDispenser(Animal& animal, item::Item* dispenser)
        : Behavior(animal), m_dispenser(dispenser) {}
    std::int32_t kind() const override { return TAKE_FOOD_FROM_DISPENSER; }
    void begin() override;
    void update(float dt) override;
    bool hasLookTarget() const override { return true; }
    math::Vector3D lookTarget() const override;
    bool involvesObject(const island::Object* object) const override;
    bool isInvalidatedBy(const island::Object* object) const override { return involvesObject(object); }
    // The food the dispenser offers, when it offers one.
    bool involvesItemNamed(Symbol name) const override;
    bool isUsingItem(const item::Item* item) const override;

    item::Item* dispenser() const { return m_dispenser; }

private:
    item::Item* m_dispenser;
};

// Its duration is fixed when made; unlike the wait and celebrate kinds, it has no setter.
class BehaviorDesire : public Behavior {
public:
    BehaviorDesire(Animal& animal, float duration)
        : Behavior(animal), m_duration(duration) {}
    std::int32_t kind() const override { return DESIRE; }
    void begin() override;
    void update(float dt) override;

    float duration() const { return m_duration; }

private:
    float m_duration;
};

// Carries no data; its hooks decide how long it lasts.
class BehaviorSatisfied : public Behavior {
public:
    explicit BehaviorSatisfied(Animal& animal) : Behavior(animal) {}
    std::int32_t kind() const override { return SATISFIED; }
    void begin() override;
    void update(float dt) override;
};
}  // namespace animal
