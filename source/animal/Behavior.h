#pragma once
// animal::Behavior: one step that an animal performs inside an interaction
// (walk to an object, pick an item up, eat, wait ...). Interactions push
// behaviours onto the animal's queue; the animal begins the front one when it
// becomes the front, updates it every frame and ends it when it is popped.
// A behaviour finishes only through its state, which the animal's hooks set
// (done or failed) and the interaction reads.
//
// Every kind has a number, and a name under which the animal finds the action
// it plays for the kind.

#include <cstdint>

#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace island {
class Object;
class WorldPathNode;
}  // namespace island
namespace item {
class Item;
}

namespace animal {

class Animal;

enum BehaviorKind : std::int32_t {
    MOVE_TO_NODE = 0,
    MOVE_TO_OBJECT = 1,
    FINISH_MOTION = 2,
    PICK_UP_ITEM = 3,
    PUT_DOWN_ITEM = 4,
    PLAY_ACCESSORY = 5,
    FIX_AND_PLAY_ITEM = 6,
    EAT_ITEM = 7,
    DRINK_ITEM = 8,
    JUGGLE_ITEM = 9,
    THROW_ITEM = 10,
    PINCH_ANIMAL = 11,
    PINCHED = 12,
    WAIT = 13,
    ADD_ITEM_TO_RAFT = 14,
    ADD_ITEM_TO_CAULDRON = 15,
    ADD_ITEM_TO_BLENDER = 16,
    CELEBRATE = 18,
    SIMPLE_SKELETON = 19,
    PAINT_BOAT = 20,
    SET_ORIENTATION = 21,
    SWING_MALLET_AT_ITEM = 22,
    WATER_ITEM = 23,
    LAUNCHED = 24,
    WAIT_TO_CAST = 25,
    CAST = 26,
    REEL = 27,
    FIX_AND_RIDE_TURTLE = 28,
    TAKE_MINIBAR_DRINK = 29,
    TAKE_FOOD_FROM_DISPENSER = 30,
    DESIRE = 31,
    SATISFIED = 32,
};

// The name of a kind ("moveToNode" ... "satisfied"); the empty symbol for 17
// and for numbers outside 0 to 32.
Symbol behaviorKindName(std::int32_t kind);

class Behavior {
public:
    enum State : std::int32_t { RUNNING = 0, DONE = 1, FAILED = 2 };

    explicit Behavior(Animal& animal) : m_animal(animal) {}
    virtual ~Behavior() = default;
    Behavior(const Behavior&) = delete;
    Behavior& operator=(const Behavior&) = delete;

    virtual std::int32_t kind() const = 0;
    // Once, when the behaviour becomes the front of the queue.
    virtual void begin() {}
    // Every frame while it is the front: the time in the state grows.
    virtual void update(float dt) { m_elapsed += dt; }
    // When it is popped or the queue is cleared: an animal fixed to an item
    // drops that item onto the island.
    virtual void end();
    // Whether the animal's eyes follow a point while it runs, and the point.
    virtual bool hasLookTarget() const { return false; }
    virtual math::Vector3D lookTarget() const { return math::Vector3D(); }
    virtual bool involvesObject(const island::Object* object) const {
        (void)object;
        return false;
    }
    virtual bool isGoingToObject(const island::Object* object) const {
        (void)object;
        return false;
    }
    virtual bool isGoingToNode(const island::WorldPathNode* node) const {
        (void)node;
        return false;
    }
    // Whether the object's removal or change makes the behaviour impossible.
    virtual bool isInvalidatedBy(const island::Object* object) const {
        (void)object;
        return false;
    }
    virtual bool involvesItemNamed(Symbol name) const {
        (void)name;
        return false;
    }
    virtual bool isUsingItem(const item::Item* item) const {
        (void)item;
        return false;
    }

    Animal& animal() const { return m_animal; }
    std::int32_t state() const { return m_state; }
    bool isRunning() const { return m_state == RUNNING; }
    // Seconds since the state last changed.
    float elapsed() const { return m_elapsed; }
    // A new state restarts the time in the state; the same state changes nothing.
    void setState(std::int32_t state);

private:
    Animal& m_animal;
    std::int32_t m_state = RUNNING;
    float m_elapsed = 0.0f;
};

}  // namespace animal
