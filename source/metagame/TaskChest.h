#pragma once
// metagame::TaskChest: the chest that delivers the current task's items once
// its meter is full. The island makes one when it enters its task-chest state
// and deletes it with every change of state; it updates the chest every frame
// of that state, draws it after its scene and goes on to the screen "task"
// once the chest is done.
//
// The chest stands at the window point (400, 100). It plays its entry for 1 s
// (after the script procedure "taskChestEnter"), then (after
// "taskChestSpawn") throws every item of the current task at once from the
// chest to its place on the current island along an arc 200 units high,
// growing to full size in 0.625 s and turning twice; after 1.25 s each lands,
// joins the island and stays anchored at its place. With the last landing the
// chest is done.

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace island {
class Island;
}
namespace item {
class Item;
}
namespace video {
class Canvas;
}

namespace metagame {

struct TaskItem;

class TaskChest {
public:
    enum State : std::int32_t { ENTERING = 0, ITEMS_IN_FLIGHT = 1, DONE = 2 };

    static constexpr float ENTRY_DURATION = 1.0f;
    static constexpr float FLIGHT_DURATION = 1.25f;
    static constexpr float GROWTH_DURATION = 0.625f;
    static constexpr float ARC_HEIGHT = 200.0f;
    static constexpr float FLIGHT_TURN_DEGREES = 720.0f;
    static math::Vector2D chestPosition() { return math::Vector2D(400.0f, 100.0f); }

    // One item on its way; the flight owns the item until it lands.
    struct FlyingItem {
        std::unique_ptr<item::Item> item;
        math::Vector2D start;
        math::Vector2D target;
        math::Vector2D current;
        math::Vector3D worldPosition;
        float time = 0.0f;
    };

    // Entering.
    TaskChest();
    // Items still in flight go with it.
    ~TaskChest();
    TaskChest(const TaskChest&) = delete;
    TaskChest& operator=(const TaskChest&) = delete;

    // Nothing for the state it is in; a new state restarts the state clock.
    // Entering: the entry's skeleton from its start, then "taskChestEnter".
    // Items in flight: "taskChestSpawn", then the items are launched.
    void setState(std::int32_t state);
    // The clocks run; the entry ends once it has run more than 1 s; the
    // flights move, and the chest is done when none is left.
    void update(float dt);
    // Nothing when done; else the flights, then the chest on top.
    void render(video::Canvas& canvas);
    bool isDone() const { return m_state == DONE; }

    // Every item of the progression's current task, launched onto the current island.
    void launchTaskItems();
    // A new item of the task item's kind, flying from the chest to the task
    // item's position (on the ground when it snaps to the terrain). A kind that
    // the item database does not know is reported and nothing flies.
    void launchItem(const TaskItem& taskItem, island::Island& island);
    // The flights move along their arcs; those that have flown 1.25 s land.
    void updateFlights(float dt);
    void renderFlyingItem(video::Canvas& canvas, const FlyingItem& flight);

    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    Symbol skeleton() const { return m_skeleton; }
    float animationTime() const { return m_animationTime; }
    const std::vector<FlyingItem>& flights() const { return m_flights; }

private:
    std::int32_t m_state = 3;
    float m_stateTime = 0.0f;
    Symbol m_skeleton = Symbol::empty();
    float m_animationTime = 0.0f;
    std::vector<FlyingItem> m_flights;
};

}  // namespace metagame
