/*
 * Gives a running interaction its life cycle and the hooks the island calls on it. The constructor
 * has the record assign participants, update pops finished front behaviours and finishes when a
 * queue runs empty or its front fails, and releasing (on abort or destruction) clears each
 * participant's queue and its link back. Object and attach-line notices drop the queued behaviours
 * an object makes impossible. The registry owns the queries by name, and the screen-box helpers
 * frame the participants for boundingRectangle.
 */
#include "interaction/Interaction.h"

#include "animal/Animal.h"
#include "animal/AnimalDefinition.h"
#include "animal/Behavior.h"
#include "animal/Behaviors.h"
#include "error/ErrorReport.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/AttachLine.h"
#include "item/Item.h"

namespace interaction {

// ---- screen boxes -------------------------------------------------------------------------------

namespace {

// Half the side of each object's box, so the box is 200 by 200 around the projected position.
constexpr float OBJECT_SCREEN_BOX_HALF = 100.0f;

}  // namespace

math::Rectangle objectScreenBox(island::Object& object) {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return math::Rectangle();
    const math::Vector2D at = island->camera().project(object.position());
    // For an object projected to (300, 250), the box starts at (200, 150) and is 200 wide and 200
    // high.
    return math::Rectangle(at.x - OBJECT_SCREEN_BOX_HALF, at.y - OBJECT_SCREEN_BOX_HALF,
                           2.0f * OBJECT_SCREEN_BOX_HALF, 2.0f * OBJECT_SCREEN_BOX_HALF);
}

void includeObjectScreenBox(math::Rectangle& rectangle, island::Object& object) {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return;
    const math::Vector2D at = island->camera().project(object.position());
    rectangle.include(math::Vector2D(at.x - OBJECT_SCREEN_BOX_HALF, at.y - OBJECT_SCREEN_BOX_HALF));
    rectangle.include(math::Vector2D(at.x + OBJECT_SCREEN_BOX_HALF, at.y + OBJECT_SCREEN_BOX_HALF));
}

// ---- the registry -------------------------------------------------------------------------------

InteractionQueryRegistry& InteractionQueryRegistry::instance() {
    // Allocated on the first call and never deleted, so the registry and the queries it owns live
    // for the whole run.
    static InteractionQueryRegistry* registry = new InteractionQueryRegistry;
    return *registry;
}

void InteractionQueryRegistry::add(InteractionQuery* query) {
    Symbol name = query->name();
    // The earlier entry is read before the insert replaces it; re-adding the very same pointer
    // must not delete it, hence the comparison, and with no earlier entry the delete gets null.
    InteractionQuery* earlier = m_queries.find(name);
    m_queries.insert(name, query);
    if (earlier != query) delete earlier;
}

InteractionQuery* InteractionQueryRegistry::find(Symbol name) const {
    return const_cast<InteractionQueryRegistry*>(this)->m_queries.find(name);
}

void InteractionQueryRegistry::remove(Symbol name) {
    InteractionQuery* query = m_queries.find(name);
    if (!query) return;
    // Taken out of the table before it is deleted, so the table never holds a deleted query.
    m_queries.remove(name);
    delete query;
}

void InteractionQueryRegistry::clear() {
    for (auto& entry : m_queries) delete entry.m_value;
    m_queries.clear();
}

// ---- the interaction ----------------------------------------------------------------------------

Interaction::Interaction(InteractionArgs* args, bool userInitiated) : m_args(args), m_userInitiated(userInitiated) {
    // A null record gives an interaction with no participants.
    if (m_args) m_args->assignParticipants(*this);
}

Interaction::~Interaction() {
    // Participants go first, so no animal still names this interaction as its current one once it
    // is destroyed.
    releaseParticipants();
    delete m_args;
}

void Interaction::assignParticipant(animal::Animal* animal) {
    if (!animal) return;
    // Aborting the old interaction releases its participants, this animal among them, which
    // empties its queue and clears its link before it joins here.
    if (Interaction* old = animal->currentInteraction()) {
        if (old != this) old->abort();
    }
    animal->setCurrentInteraction(this);
    // A leftover queue is only warned about; it is kept.
    if (animal->hasBehaviors()) {
        Symbol kind = animal->definition() ? animal->definition()->name() : Symbol();
        error::warning(u"interaction/Interaction", __LINE__, "interaction::Interaction::assignParticipant",
                       u"Animal behavior should be empty: " + String(kind.text() ? kind.text() : u""), false);
    }
    // Finishing a motion begins nothing, so it may go at the end of the queue.
    if (animal->motion()) animal->pushBehavior(new animal::BehaviorFinishMotion(*animal));
    // Only a monkey, and only in an interaction the player started, is marked commanded.
    if (m_userInitiated && animal->definition() && animal->definition()->name() == Symbol(u"monkey"))
        animal->setCommanded(true);
    m_participants.push_back(animal);
}

void Interaction::releaseParticipants() {
    // From the back, each animal leaving the list before it is stopped; an animal already taken by
    // another interaction keeps that link.
    while (!m_participants.empty()) {
        animal::Animal* animal = m_participants.back();
        m_participants.pop_back();
        animal->stopMoving();
        animal->clearBehaviors();
        if (animal->currentInteraction() == this) animal->setCurrentInteraction(nullptr);
    }
}

void Interaction::abort() {
    releaseParticipants();
    finish();
}

bool Interaction::hasParticipant(const animal::Animal* animal) const {
    for (const animal::Animal* participant : m_participants)
        if (participant == animal) return true;
    return false;
}

void Interaction::update(float dt) {
    (void)dt;
    // By index: a hook may finish the interaction, never change its participants.
    for (std::size_t i = 0; i < m_participants.size(); ++i) {
        animal::Animal& animal = *m_participants[i];
        animal::Behavior* front = animal.currentBehavior();
        if (front && front->state() == animal::Behavior::DONE) {
            // The kind is read before the pop, so the hook gets it without touching the popped
            // behaviour.
            std::int32_t kind = front->kind();
            animal.popBehavior();
            onBehaviorFinished(animal, kind);
        }
        front = animal.currentBehavior();
        // Checked after the hook, which may have queued a next behaviour; finishing does not stop
        // the loop over the other participants.
        if (!front || front->state() == animal::Behavior::FAILED) finish();
    }
}

void Interaction::removeAttachLinesOf(island::Object* object) {
    item::Item* item = object ? object->asItem() : nullptr;
    if (!item) return;
    // Each of the item's attach lines goes to every participant as removed; an object that is not
    // an item has none.
    for (unsigned i = 0; i < item->attachLineCount(); ++i) attachLineRemoved(item->attachLine(i));
}

bool Interaction::invalidatesQueuedBehavior(const island::Object* object) const {
    for (const animal::Animal* animal : m_participants)
        for (unsigned i = 0; i < animal->behaviorCount(); ++i)
            if (animal->behaviorAt(i)->isInvalidatedBy(object)) return true;
    return false;
}

void Interaction::objectTaken(island::Object* object, island::Object* taker) {
    removeAttachLinesOf(object);
    for (const animal::Animal* participant : m_participants)
        if (static_cast<const island::Object*>(participant) == taker) return;
    if (invalidatesQueuedBehavior(object)) purgeInvalidated(object);
}

void Interaction::objectRemoved(island::Object* object) {
    removeAttachLinesOf(object);
    if (invalidatesQueuedBehavior(object)) purgeInvalidated(object);
}

void Interaction::attachLineRemoved(item::AttachLine* line) {
    for (animal::Animal* animal : m_participants) animal->onNodeRemoved(line);
}

void Interaction::attachLineOccupied(item::AttachLine* line) {
    for (animal::Animal* animal : m_participants) animal->onNodeChanged(line);
}

void Interaction::purgeInvalidated(island::Object* object) {
    for (animal::Animal* animal : m_participants) {
        unsigned count = animal->behaviorCount();
        // Starting at count means a queue with nothing invalidated drops nothing.
        unsigned first = count;
        for (unsigned i = 0; i < count; ++i) {
            if (animal->behaviorAt(i)->isInvalidatedBy(object)) {
                first = i;
                break;
            }
        }
        // Drops from the back, leaving the behaviours before the first invalid one: with five
        // queued and the first invalid at index 2, three go and 0 and 1 stay.
        for (unsigned i = first; i < count; ++i) animal->dropLastBehavior();
        // Called for each emptied queue; finish may run more than once.
        if (!animal->hasBehaviors()) finish();
        // The route goes whether or not any behaviour was dropped.
        if (animal->route() && animal->routeUsesAttachLinesOf(object)) animal->cancelRoute();
    }
}

// ---- the frame and the director ----------------------------------------------------------------

math::Rectangle Interaction::boundingRectangle() {
    if (m_participants.empty()) return math::Rectangle();
    // The first participant's box seeds the frame and each further one widens it; without a
    // current island the seed is empty and nothing is added.
    math::Rectangle frame = objectScreenBox(*m_participants.front());
    for (std::size_t i = 1; i < m_participants.size(); ++i) includeObjectScreenBox(frame, *m_participants[i]);
    return frame;
}

Director* Interaction::director() {
    island::Island* island = island::Islands::instance().currentIsland();
    return island ? island->interactionManager().director() : nullptr;
}

}  // namespace interaction
