/*
 * Builds the "moveRandom" interaction. The constructor gathers every path node of the current
 * island that the animal may enter into one shared static vector. It then draws from that vector
 * at random, without putting nodes back, until a drawn node gives a point the animal can reach,
 * and pushes a walk to that point. Area nodes give a random cell centre pulled into the island
 * definition's region and animal area, and attach-line nodes give a random point on the line. When
 * the walk finishes, onBehaviorFinished pushes a rest wait and update ends that wait after its
 * time; if no candidate gives a reachable point, the constructor finishes the interaction at once.
 */
#include "interaction/InteractionMoveRandom.h"

#include <vector>

#include "animal/Animal.h"
#include "animal/Behaviors.h"
#include "island/Area.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "math/Box.h"
#include "math/Random.h"

namespace interaction {

namespace {

// A function-local static, built on the first call, so the query and the interaction both return
// the same symbol.
Symbol moveRandomInteractionName() {
    static const Symbol registered(u"moveRandom");
    return registered;
}

// The candidates of the last construction, kept so that choosing allocates
// nothing once it has grown.
std::vector<island::WorldPathNode*>& moveRandomCandidates() {
    // A single vector serves every construction, and the constructor clears it first, so nodes
    // left from an earlier interaction never enter a new draw.
    static std::vector<island::WorldPathNode*> candidates;
    return candidates;
}

// Pins value into [centre - half, centre + half]. For example, with centre 100 and half 40, 150
// becomes 140, 50 becomes 60 and 90 stays 90.
float moveRandomClamped(float value, float centre, float half) {
    if (value < centre - half) return centre - half;
    if (value > centre + half) return centre + half;
    return value;
}

// A random cell centre of the area, moved onto the outline of the region
// "landItems" when it lies outside it, then into the island's animal area.
math::Vector3D moveRandomAreaPoint(island::Area& area, const island::IslandDefinition* definition) {
    static const Symbol landItems(u"landItems");
    math::Vector3D point = area.randomCellPosition();
    // Without a definition the raw cell position is used, with no region or animal-area pull.
    if (!definition) return point;
    if (definition->hasRegion(landItems)) point = definition->nearestPointInRegion(landItems, point);
    const math::Box& animalArea = definition->animalArea();
    // Only x and z are clamped to the animal area's box; y keeps the value from the cell or region
    // point.
    point.x = moveRandomClamped(point.x, animalArea.center.x, animalArea.extents.x);
    point.z = moveRandomClamped(point.z, animalArea.center.z, animalArea.extents.z);
    return point;
}

}  // namespace

Symbol InteractionQueryMoveRandom::name() const { return moveRandomInteractionName(); }

Interaction* InteractionQueryMoveRandom::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionMoveRandom, InteractionArgsAnimal>(args, userInitiated);
}

InteractionMoveRandom::InteractionMoveRandom(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated) {
    animal::Animal& walker = *args->animal;
    std::vector<island::WorldPathNode*>& candidates = moveRandomCandidates();
    candidates.clear();
    // Without a current island the vector stays empty, so the loop never runs and island is never
    // dereferenced below; the interaction finishes at the end.
    island::Island* island = island::Islands::instance().currentIsland();
    if (island)
        for (unsigned i = 0; i < island->pathNodeCount(); ++i)
            if (island::WorldPathNode* node = island->pathNodeAt(i); node && walker.canEnter(*node))
                candidates.push_back(node);

    island::WorldPathNode* here = walker.currentNode();
    const math::Vector3D from = walker.position();
    const bool onLine = here && here->kind() == island::WorldPathNode::ATTACH_LINE;
    bool walking = false;
    while (!candidates.empty() && !walking) {
        // Swap-remove: the picked slot takes the last entry and the last entry is popped, so each
        // candidate is tried at most once. For example, [A, B, C] with pick 0 becomes [C, B].
        const std::size_t pick = static_cast<std::size_t>(math::random()) % candidates.size();
        island::WorldPathNode* candidate = candidates[pick];
        candidates[pick] = candidates.back();
        candidates.pop_back();
        math::Vector3D point;
        if (island::Area* area = candidate->asArea()) {
            point = moveRandomAreaPoint(*area, island->definition());
        } else if (item::AttachLine* line = candidate->asAttachLine()) {
            // No moves from one line to another.
            if (onLine) continue;
            point = line->randomPosition();
        } else {
            // Nodes that are neither an area nor an attach line are dropped without a try.
            continue;
        }
        // A failed reach check drops only this candidate, and the loop draws again from the rest.
        if (walker.canReach(here, from, candidate, point)) {
            walker.pushBehavior(new animal::BehaviorMoveToNode(walker, candidate, point));
            walking = true;
        }
    }
    // Reached when every candidate was dropped or the island had none.
    if (!walking) finish();
}

Symbol InteractionMoveRandom::name() const { return moveRandomInteractionName(); }

void InteractionMoveRandom::update(float dt) {
    // m_restDuration stays 0 until the first walk ends, so during the walk no wait is cut; after
    // that, each participant's front WAIT is ended once it has lasted m_restDuration.
    if (m_restDuration > 0.0f)
        for (animal::Animal* animal : participants()) endFrontBehaviorAfter(*animal, animal::WAIT, m_restDuration);
    Interaction::update(dt);
}

void InteractionMoveRandom::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    // The rest is pushed only after a walk ends; the end of the rest wait itself returns here
    // without pushing anything.
    if (kind != animal::MOVE_TO_NODE) return;
    m_restDuration = math::randomFloat(1.0f, 3.0f);
    animal.pushBehavior(new animal::BehaviorWait(animal, m_restDuration));
}

}  // namespace interaction
