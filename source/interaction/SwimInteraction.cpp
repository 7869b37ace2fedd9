/*
 * Runs swimming on the coral-castle island. The query admits any available animal there, and the
 * interaction then switches between two states. In SWIMMING, a move to a spot from `swimSpot` is
 * pushed. When it finishes, RESTING clears the animal's behaviours and pushes a random 1 to 5
 * second wait, which `update` ends on time. After a rest finishes, a coin flip decides whether to
 * swim again.
 */
#include "interaction/SwimInteraction.h"

#include "animal/Animal.h"
#include "animal/Behaviors.h"
#include "island/Area.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "math/Box.h"
#include "math/Random.h"

namespace interaction {

namespace {

// Checks each step for null, so it is false with no island or no definition.
bool onCoralCastle() {
    island::Island* island = island::Islands::instance().currentIsland();
    return island && island->definition() && island->definition()->name() == Symbol(u"coralCastle");
}

// The water a swim spot of the grid needs under it.
constexpr float SWIM_SPOT_MIN_WATER_DEPTH = 40.0f;

}  // namespace

Symbol InteractionQuerySwim::name() const {
    static const Symbol registered(u"swim");
    return registered;
}
// Returns null off the coral castle. On the coral castle, the shared helper decides whether the
// animal is available.
InteractionArgs* InteractionQuerySwim::validate(InteractionArgs& args, std::int32_t level) {
    return onCoralCastle() ? copyAvailableAnimal(args, level) : nullptr;
}
InteractionArgs* InteractionQuerySwim::propose(animal::Animal& animal, std::int32_t level) {
    return onCoralCastle() ? availableAnimal(animal, level) : nullptr;
}
Interaction* InteractionQuerySwim::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionSwim, InteractionArgsAnimal>(args, userInitiated);
}

InteractionSwim::InteractionSwim(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    // The state starts as NO_STATE, so this first entry is not skipped.
    enterState(SWIMMING);
}

Symbol InteractionSwim::name() const { return InteractionQuerySwim().name(); }

// Re-entering the current state is ignored. The rest length is stored so that `update` can end the
// wait.
void InteractionSwim::enterState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    if (state == SWIMMING) {
        island::Island* island = island::Islands::instance().currentIsland();
        m_animal->pushBehavior(
            new animal::BehaviorMoveToNode(*m_animal, island ? island->area() : nullptr, swimSpot(*m_animal)));
    } else if (state == RESTING) {
        m_animal->clearBehaviors();
        m_restSeconds = math::randomFloat(1.0f, 5.0f);
        m_animal->pushBehavior(new animal::BehaviorWait(*m_animal, m_restSeconds));
    }
}

void InteractionSwim::update(float dt) {
    if (m_state == RESTING) endFrontBehaviorAfter(*m_animal, animal::WAIT, m_restSeconds);
    Interaction::update(dt);
}

void InteractionSwim::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    if (m_state == SWIMMING && kind == animal::MOVE_TO_NODE) {
        enterState(RESTING);
    } else if (m_state == RESTING && math::randomFloat(0.0f, 1.0f) < 0.5f) {
        enterState(SWIMMING);
    }
}

math::Vector3D InteractionSwim::swimSpot(const animal::Animal& animal) {
    island::Island* island = island::Islands::instance().currentIsland();
    island::IslandDefinition* ground = island ? island->definition() : nullptr;
    if (!ground) return animal.position();
    if (ground->isUnderwater()) {
        const math::Box& box = ground->animalArea();
        const float x = math::randomFloat(-1.0f, 1.0f);
        const float y = math::randomFloat(-1.0f, 1.0f);
        const float z = math::randomFloat(-1.0f, 1.0f);
        return box.center + math::Vector3D(x * box.extents.x, y * box.extents.y, z * box.extents.z);
    }
    static const Symbol WATER_ITEMS(u"waterItems");
    if (ground->hasRegion(WATER_ITEMS))
        if (const island::Region* region = ground->region(WATER_ITEMS)) return region->randomPoint();
    island::Area* area = island->area();
    if (!area || !area->hasCells()) return animal.position();
    const auto columns = static_cast<std::int32_t>(area->gridSize().w);
    const auto rows = static_cast<std::int32_t>(area->gridSize().h);
    // Guards the modulo below against a zero or negative grid size.
    if (columns <= 0 || rows <= 0) return animal.position();
    const std::int32_t startColumn = math::random() % columns;
    const std::int32_t startRow = math::random() % rows;
    for (std::int32_t i = 0; i < columns; ++i) {
        for (std::int32_t j = 0; j < rows; ++j) {
            const island::AreaCell* cell = area->cell((i + startColumn) % columns, (j + startRow) % rows);
            if (!cell || !cell->occupants.empty()) continue;
            if (ground->waterDepth(cell->position) > SWIM_SPOT_MIN_WATER_DEPTH) return cell->position;
        }
    }
    return animal.position();
}

}  // namespace interaction
