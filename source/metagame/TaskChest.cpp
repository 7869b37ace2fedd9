/*
 * Runs the chest that delivers the current task's items as a three-state machine (entering, items
 * in flight, done), advanced by update and drawn by render. setState runs the chest's script
 * procedures and, on entering the flight state, builds one FlyingItem per task item. updateFlights
 * eases each flight along a screen-space arc from the chest to its projected place. Once a flight
 * has run its full time, its item leaves the list and passes to the current island. A flight owns
 * its item until that hand-over.
 */
#include "metagame/TaskChest.h"

#include <algorithm>
#include <cmath>

#include "animation/Skeleton.h"
#include "bang/ScriptManager.h"
#include "gui/FrameworkScripts.h"
#include "gui/WidgetSupport.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/ItemFirefly.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "misc/Log.h"
#include "video/Canvas.h"

namespace metagame {

namespace {

constexpr float TASK_CHEST_PI = 3.14159265358979f;

void runTaskChestScript(const char16_t* procedure) {
    // When the framework's script manager is unavailable, the procedure is skipped and the state
    // change still happens.
    if (bang::ScriptManager* scripts = GUI::frameworkScriptManager(u"metagame::TaskChest::setState"))
        scripts->runProcedure(Symbol(procedure));
}

}  // namespace

// The member default state is 3, which differs from ENTERING (0), so the guard in setState does
// not skip this first call and the entry actually starts.
TaskChest::TaskChest() { setState(ENTERING); }

TaskChest::~TaskChest() = default;

void TaskChest::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state == ENTERING) {
        m_skeleton = Symbol(u"taskChestEnter");
        m_animationTime = 0.0f;
        runTaskChestScript(u"taskChestEnter");
    } else if (state == ITEMS_IN_FLIGHT) {
        // The spawn procedure runs before any item exists, and the flights start in this same
        // frame with time 0.
        runTaskChestScript(u"taskChestSpawn");
        launchTaskItems();
    }
}

void TaskChest::update(float dt) {
    m_stateTime += dt;
    m_animationTime += dt;
    switch (m_state) {
    case ENTERING:
        // The comparison is strict, so the flights start on the first frame whose accumulated
        // state time exceeds 1.0 s.
        if (m_stateTime > ENTRY_DURATION) setState(ITEMS_IN_FLIGHT);
        break;
    case ITEMS_IN_FLIGHT:
        updateFlights(dt);
        // With no current task, no island or no deliverable item, launching adds nothing, so the
        // chest is done on the first update of this state.
        if (m_flights.empty()) setState(DONE);
        break;
    default:
        break;
    }
}

void TaskChest::launchTaskItems() {
    const Task* task = Progression::instance()->currentTask();
    island::Island* island = island::Islands::instance().currentIsland();
    if (!task || !island) return;
    for (const TaskItem& taskItem : task->items()) launchItem(taskItem, *island);
}

void TaskChest::launchItem(const TaskItem& taskItem, island::Island& island) {
    item::ItemDefinition* definition = item::ItemDatabase::instance().definition(taskItem.item);
    if (!definition) {
        logReportf(u"metagame::TaskChest::launchItem: there is no item \"%s\"; it is not delivered",
                   taskItem.item.text() ? taskItem.item.text() : u"");
        return;
    }
    math::Vector3D position = taskItem.position;
    // The height is the terrain height under the point plus the item's rest height scaled by the
    // definition's scale; without snapping, the task item's own y is kept.
    if (taskItem.snapToTerrain && island.definition())
        position.y = island.definition()->height(position) + definition->restHeight() * definition->scale();
    FlyingItem flight;
    flight.item.reset(definition->createItem());
    // A definition that yields no item launches nothing and logs nothing.
    if (!flight.item) return;
    // Anchored: it goes back to its place whenever it strays.
    flight.item->setSpecial(true);
    flight.item->setKeepInView(true);
    flight.item->setTaskDelivery(true);
    // The target is projected once at launch, so camera movement during the flight does not move
    // the landing point on screen.
    flight.start = flight.current = chestPosition();
    flight.target = island.camera().project(position);
    flight.worldPosition = position;
    m_flights.push_back(std::move(flight));
}

void TaskChest::updateFlights(float dt) {
    std::vector<std::unique_ptr<item::Item>> landed;
    for (FlyingItem& flight : m_flights) {
        flight.time += dt;
        // s is the flight's progress, from 0 to 1, and e is a cosine ease: at s = 0.5, e = 0.5 and
        // the sine term adds the full 200 to y; at s = 1, e = 1 and the sine is 0, so the item
        // ends exactly on its target.
        const float s = std::clamp(flight.time / FLIGHT_DURATION, 0.0f, 1.0f);
        const float e = (1.0f - std::cos(TASK_CHEST_PI * s)) / 2.0f;
        flight.current.x = flight.start.x + (flight.target.x - flight.start.x) * e;
        flight.current.y =
            flight.start.y + (flight.target.y - flight.start.y) * e + ARC_HEIGHT * std::sin(TASK_CHEST_PI * s);
        // Moving the item out leaves the flight with a null item, which is the mark the erase
        // below uses.
        if (flight.time >= FLIGHT_DURATION) {
            flight.item->setHeld(false);
            flight.item->setKeepInView(true);
            flight.item->setHomePosition(flight.worldPosition);
            flight.item->setPosition(flight.worldPosition);
            landed.push_back(std::move(flight.item));
        }
    }
    m_flights.erase(std::remove_if(m_flights.begin(), m_flights.end(), [](const FlyingItem& flight) { return !flight.item; }),
                    m_flights.end());
    // Landed items are inserted only after the list is compacted; with no current island they are
    // deleted when `landed` goes out of scope.
    island::Island* island = island::Islands::instance().currentIsland();
    for (auto& item : landed)
        if (island) island->insertObject(item.release());
}

void TaskChest::render(video::Canvas& canvas) {
    if (m_state == DONE) return;
    // The flights are drawn first, so the chest skeleton covers them where they overlap.
    for (const FlyingItem& flight : m_flights) renderFlyingItem(canvas, flight);
    if (animation::Skeleton* chest = GUI::namedSkeleton(m_skeleton)) {
        chest->pose(m_animationTime);
        canvas.pushMatrix();
        canvas.translate(chestPosition().x, chestPosition().y, 0.0f);
        chest->render(canvas);
        canvas.popMatrix();
    }
}

void TaskChest::renderFlyingItem(video::Canvas& canvas, const FlyingItem& flight) {
    island::Island* island = island::Islands::instance().currentIsland();
    item::ItemDefinition* definition = flight.item->definition();
    if (!island || !definition) return;
    // At 0.3125 s the growth factor is 0.5, so the item is drawn at half its perspective-scaled
    // size; from 0.625 s on, the factor stays at 1.
    const float size = island->perspectiveScale(flight.worldPosition).x * definition->scale() *
                       std::clamp(flight.time / GROWTH_DURATION, 0.0f, 1.0f);
    canvas.pushMatrix();
    canvas.translate(flight.current.x, flight.current.y, 0.0f);
    canvas.scale(size, size, 1.0f);
    // The angle reaches 720 degrees, two full turns, at the 1.25 s landing.
    canvas.rotate(flight.time / FLIGHT_DURATION * FLIGHT_TURN_DEGREES, 0.0f, 0.0f, -1.0f);
    // Fireflies are drawn as a glow skeleton posed at the flight's time instead of as the
    // definition's preview.
    if (dynamic_cast<const item::ItemFirefly*>(flight.item.get()) != nullptr) {
        if (animation::Skeleton* glow = GUI::namedSkeleton(Symbol(u"fireflyGlowTaskChestExit"))) {
            glow->pose(flight.time);
            glow->render(canvas);
        }
    } else {
        definition->drawPreview(canvas, math::Vector2D(0.0f, 0.0f), 1000.0f, false, 1.0f, false, false);
    }
    canvas.popMatrix();
}

}  // namespace metagame
