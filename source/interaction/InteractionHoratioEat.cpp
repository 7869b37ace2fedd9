/*
 * The query accepts only Horatio, available at the level, on one of three named islands. The
 * interaction first walks him to a feeding point and switches to an eating animation when that
 * walk finishes. From then on, update ends the played animation, and that ends the meal. The
 * feeding point search is static and needs only the island and the animal.
 */
#include "interaction/InteractionHoratioEat.h"

#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behaviors.h"
#include "interaction/SkeletonEnding.h"
#include "island/Area.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "math/Random.h"

namespace interaction {

bool InteractionQueryHoratioEat::allows(animal::Animal& animal, std::int32_t level) const {
    // Built once. An island without a definition, or an animal without one, is refused before any
    // names are compared.
    static const Symbol homes[] = {Symbol(u"outsetIsland"), Symbol(u"shipwreckShoal"), Symbol(u"glowwormCave")};
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island || !island->definition() || !animal.definition()) return false;
    bool atHome = false;
    for (const Symbol& home : homes) atHome = atHome || island->definition()->name() == home;
    return atHome && animal.definition()->name() == Symbol(u"horatio") && animal.isAvailable(level);
}

InteractionHoratioEat::InteractionHoratioEat(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    setState(GO_TO_FEEDING_POINT);
}

Symbol InteractionHoratioEat::name() const {
    static const Symbol eat(u"horatioEat");
    return eat;
}

void InteractionHoratioEat::update(float dt) {
    // Only in EAT, so the walk is never cut short.
    if (m_state == EAT) endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

math::Vector3D InteractionHoratioEat::feedingPoint(island::Island& island, const animal::Animal& animal) {
    const island::IslandDefinition* world = island.definition();
    if (!world) return animal.position();
    static const Symbol WATER_ITEMS(u"waterItems");
    // The island answers a name it lacks with its first region: ask first.
    if (world->hasRegion(WATER_ITEMS))
        if (const island::Region* water = world->region(WATER_ITEMS)) return water->randomPoint();
    island::Area* area = island.area();
    // An area without cells would make the modulo below divide by zero, so that case falls back to
    // the animal's position first.
    if (!area || !area->hasCells()) return animal.position();
    const auto columns = static_cast<std::int32_t>(area->gridSize().w);
    const auto rows = static_cast<std::int32_t>(area->gridSize().h);
    // The scan starts at a random column and row and wraps round, so each cell is tried once. For
    // example, with 4 columns and firstColumn 3, the columns are visited in the order 3, 0, 1, 2.
    const std::int32_t firstColumn = math::random() % columns;
    const std::int32_t firstRow = math::random() % rows;
    for (std::int32_t i = 0; i < columns; ++i)
        for (std::int32_t j = 0; j < rows; ++j) {
            const island::AreaCell* cell = area->cell((i + firstColumn) % columns, (j + firstRow) % rows);
            if (!cell || !cell->occupants.empty()) continue;
            math::Vector3D point = cell->position;
            // Cells outside the animal area, or over water 40 or shallower, are skipped; the
            // negated comparison also rejects a NaN depth.
            if (!world->animalArea().contains(point) || !(world->waterDepth(point) > 40.0f)) continue;
            // Only the height changes: it becomes the surface height at that point.
            point.y = world->surfaceHeight(point);
            return point;
        }
    return animal.position();
}

void InteractionHoratioEat::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    if (state == GO_TO_FEEDING_POINT) {
        island::Island* island = island::Islands::instance().currentIsland();
        // Without an island, the walk targets the current position and gets a null area.
        const math::Vector3D point = island ? feedingPoint(*island, *m_animal) : m_animal->position();
        m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, island ? island->area() : nullptr, point));
    } else if (state == EAT) {
        m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"eatFishInWater"), true));
        // The point is credited when the animation is queued, not when it ends.
        if (animal::AnimalAI* ai = m_animal->ai()) ai->addPoint(GOAL_EAT);
    }
}

void InteractionHoratioEat::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    // Only the walk finishing advances the state; any other finished behavior is ignored, and
    // nothing leaves EAT here.
    if (m_state == GO_TO_FEEDING_POINT && kind == animal::MOVE_TO_NODE) setState(EAT);
}

Symbol InteractionQueryHoratioEat::name() const { return Symbol(u"horatioEat"); }

Interaction* InteractionQueryHoratioEat::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionHoratioEat, InteractionArgsAnimal>(args, userInitiated);
}

}  // namespace interaction
