/*
 * Lets an animal climb onto an item's attach lines, either toward a clicked point or onto a random
 * reachable item. The query side tests reachability against the first point of each line and scans
 * the current island's items in shuffled order. The interaction's constructor then ranks the
 * item's lines, walks to the first line point the animal can reach, and finishes at once when
 * there is none. Once the walk ends, onBehaviorFinished grants a play point and, for a climb that
 * keeps going, setState starts a timed wait; the end of that wait may ask the director for the
 * next climb.
 */
#include "interaction/ClimbItem.h"

#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/Behaviors.h"
#include "container/Vector.h"
#include "interaction/Director.h"
#include "interaction/ItemRecordCreation.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/Object.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "math/Random.h"

namespace interaction {

namespace {

// A line the climb may go to: the point on it and, for a click, its squared
// distance from the clicked point.
struct ClimbCandidate {
    item::AttachLine* line = nullptr;
    // Left at 0 for random picks, which are shuffled rather than sorted by it.
    float distance = 0.0f;
    math::Vector3D point;
};

}  // namespace

// ---- the query ----------------------------------------------------------------------------------

Symbol InteractionQueryClimbItem::name() const {
    static const Symbol registered(u"climbItem");
    return registered;
}

bool InteractionQueryClimbItem::isReachable(animal::Animal& animal, const item::Item& item) {
    island::WorldPathNode* node = nullptr;
    math::Vector3D position;
    // routePosition fills node and position as out-parameters; they are the start that every
    // canReach test below measures from.
    animal.routePosition(node, position);
    for (unsigned i = 0; i < item.attachLineCount(); ++i) {
        item::AttachLine* line = item.attachLine(i);
        // Null lines and lines with no points are skipped instead of ruling out the whole item.
        if (!line || line->worldPoints().empty()) continue;
        // Only the first point of each line is tested, so the constructor checks its own chosen
        // point again and may still find none reachable.
        if (animal.canReach(node, position, line, line->worldPoints().front())) return true;
    }
    return false;
}

item::Item* InteractionQueryClimbItem::findClimbable(animal::Animal& animal) {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return nullptr;
    container::Vector<item::Item*> climbable;
    for (island::Object* object = island->firstObject(); object; object = object->next()) {
        item::Item* item = object->asItem();
        // Items without attach lines are dropped before the shuffle, so they cost no reachability
        // tests.
        if (item && item->attachLineCount() > 0) climbable.put(item);
    }
    // Shuffling lets successive calls return different items when several are reachable.
    climbable.shuffle();
    for (item::Item* item : climbable)
        if (isReachable(animal, *item)) return item;
    return nullptr;
}

InteractionArgs* InteractionQueryClimbItem::validate(InteractionArgs& args, std::int32_t level) {
    auto* climb = dynamic_cast<InteractionArgsClimbItem*>(&args);
    // A null animal or item, or an animal not available at this level, rejects the request.
    if (!climb || !climb->animal || !climb->item || !climb->animal->isAvailable(level)) return nullptr;
    item::Item* item = climb->item->asItem();
    if (!item || !isReachable(*climb->animal, *item)) return nullptr;
    // Returns a fresh record built from the checked fields, not the caller's args.
    return new InteractionArgsClimbItem(climb->animal, climb->item, climb->firstFlag, climb->secondFlag, climb->point);
}

InteractionArgs* InteractionQueryClimbItem::propose(animal::Animal& animal, std::int32_t level) {
    if (!animal.isAvailable(level)) return nullptr;
    item::Item* item = findClimbable(animal);
    if (!item) return nullptr;
    // Keep climbing on, no click target; the zero point goes unused because the second flag is
    // false.
    return new InteractionArgsClimbItem(&animal, item, true, false, math::Vector3D(0.0f, 0.0f, 0.0f));
}

Interaction* InteractionQueryClimbItem::create(InteractionArgs* args, bool userInitiated) {
    return createFromItemRecord<InteractionClimbItem, InteractionArgsClimbItem>(args, userInitiated);
}

// ---- the interaction ----------------------------------------------------------------------------

InteractionClimbItem::InteractionClimbItem(InteractionArgsClimbItem* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_keepClimbing(args->firstFlag) {
    // m_state starts at -1, so this call is never skipped; CLIMBING itself pushes nothing.
    setState(CLIMBING);
    island::WorldPathNode* node = nullptr;
    math::Vector3D position;
    m_animal->routePosition(node, position);

    const item::Item& item = *args->item->asItem();
    container::Vector<ClimbCandidate> candidates;
    for (unsigned i = 0; i < item.attachLineCount(); ++i) {
        ClimbCandidate candidate;
        candidate.line = item.attachLine(i);
        if (args->secondFlag) {
            // Nearest first; equally near ones in line order.
            candidate.point = candidate.line->pointAt(candidate.line->nearestPosition(args->point));
            candidate.distance = (candidate.point - args->point).lengthSquared();
            unsigned at = 0;
            while (at < candidates.size() && !(candidates.get(at).distance > candidate.distance)) ++at;
            candidates.insertAt(at, candidate);
        } else {
            candidate.point = candidate.line->randomPosition();
            candidates.put(candidate);
        }
    }
    // Without a click the lines are tried in random order instead of distance order.
    if (!args->secondFlag) candidates.shuffle();

    for (const ClimbCandidate& candidate : candidates) {
        // Reachability is judged from the route position taken once above, for the exact point the
        // animal would walk to.
        if (!m_animal->canReach(node, position, candidate.line, candidate.point)) continue;
        m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, candidate.line, candidate.point));
        return;
    }
    // No candidate point is reachable: the interaction ends without queuing any behavior.
    finish();
}

// A temporary query supplies the name, so both classes share its one static Symbol.
Symbol InteractionClimbItem::name() const { return InteractionQueryClimbItem().name(); }

void InteractionClimbItem::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    if (m_state != RESTING) return;
    // A new rest length from 0.5 to 2 seconds is drawn each time the state becomes RESTING; update
    // reads it back.
    m_restSeconds = math::randomFloat(0.5f, 2.0f);
    m_animal->pushBehavior(new animal::BehaviorWait(*m_animal, m_restSeconds));
}

void InteractionClimbItem::update(float dt) {
    // The wait pushed by setState is handed to endFrontBehaviorAfter with the stored rest length,
    // ahead of the base update.
    if (m_state == RESTING) endFrontBehaviorAfter(*m_animal, animal::WAIT, m_restSeconds);
    Interaction::update(dt);
}

void InteractionClimbItem::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    if (m_state == CLIMBING && kind == animal::MOVE_TO_NODE) {
        // Each arrival earns the animal a play point, whether or not it keeps climbing.
        if (animal::AnimalAI* needs = animal.ai()) needs->addPoint(GOAL_PLAY);
        if (m_keepClimbing) setState(RESTING);
        return;
    }
    if (m_state == RESTING && kind == animal::WAIT) {
        // Draws of 0.5 and up return here, so about half of the finished rests request no further
        // climb.
        if (!(math::randomFloat(0.0f, 1.0f) < 0.5f)) return;
        item::Item* next = InteractionQueryClimbItem::findClimbable(animal);
        if (!next) return;
        InteractionQueryClimbItem climb;
        InteractionArgsClimbItem args(&animal, next, true, false, math::Vector3D(0.0f, 0.0f, 0.0f));
        // Requested at INTERRUPT_REACTION; without a director no request is made.
        if (Director* director = Interaction::director()) director->requestInteraction(climb, args, INTERRUPT_REACTION);
    }
}

}  // namespace interaction
