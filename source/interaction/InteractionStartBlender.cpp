/*
 * Runs "startBlender" as a two-state machine. The constructor enters APPROACH, which drops what
 * the animal holds and walks it to the blender. The finished walk enters SWITCH_ON, which turns
 * the animal towards the blender and plays the switch skeleton. The finished skeleton starts the
 * blender if it can still start. Validation and proposal share mayStartBlender; proposal chooses
 * among blenders through randomBlender.
 */
#include "interaction/InteractionStartBlender.h"

#include "animal/Animal.h"
#include "animal/Behaviors.h"
#include "interaction/AddItemInteractions.h"
#include "interaction/SkeletonEnding.h"
#include "item/Item.h"
#include "item/ItemBlender.h"

namespace interaction {

namespace {

// The blender can start and the animal holds nothing it would take first.
bool mayStartBlender(const animal::Animal& animal, const item::ItemBlender& blender, std::int32_t level) {
    if (!animal.isAvailable(level) || !blender.canStartBlending()) return false;
    const item::Item* held = animal.firstHeld();
    // An animal holding an item the blender accepts is refused, so adding that item comes first.
    // An animal holding nothing passes this step.
    return !held || !blender.acceptsIngredient(*held);
}

}  // namespace

Symbol InteractionQueryStartBlender::name() const {
    static const Symbol registered(u"startBlender");
    return registered;
}

InteractionArgs* InteractionQueryStartBlender::validate(InteractionArgs& args, std::int32_t level) {
    auto* record = dynamic_cast<InteractionArgsBlender*>(&args);
    // The record's blender must really be an ItemBlender; otherwise the record is refused.
    auto* blender = record ? dynamic_cast<item::ItemBlender*>(record->blender) : nullptr;
    if (!blender || !record->animal || !mayStartBlender(*record->animal, *blender, level)) return nullptr;
    return new InteractionArgsBlender(record->animal, blender);
}

InteractionArgs* InteractionQueryStartBlender::propose(animal::Animal& animal, std::int32_t level) {
    item::ItemBlender* ready = randomBlender(
        [&animal, level](const item::ItemBlender& blender) { return mayStartBlender(animal, blender, level); });
    return ready ? new InteractionArgsBlender(&animal, ready) : nullptr;
}

Interaction* InteractionQueryStartBlender::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionStartBlender, InteractionArgsBlender>(args, userInitiated);
}

InteractionStartBlender::InteractionStartBlender(InteractionArgsBlender* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal), m_blender(args->blender) {
    // m_state starts at NO_STATE, so this first call is never skipped by the same-state check.
    enterState(APPROACH);
}

Symbol InteractionStartBlender::name() const {
    static const Symbol registered(u"startBlender");
    return registered;
}

void InteractionStartBlender::enterState(std::int32_t state) {
    // Entering the current state again pushes no second behavior.
    if (state == m_state) return;
    m_state = state;
    item::Item* blender = m_blender.get();
    // m_state is set before this return, so onBehaviorFinished still sees the new state even when
    // no behavior was pushed.
    if (!blender) return;  // gone: the queue runs empty and the interaction ends
    if (state == APPROACH) {
        // The offset comes from approachOffset with 30; the walk then has to come within 10 of
        // that offset.
        const math::Vector3D offset = animal::approachOffset(*m_animal, *blender, 30.0f);
        // The held item is dropped before the walk is pushed, so the animal arrives empty-handed.
        m_animal->dropHeld();
        m_animal->pushBehavior(new animal::BehaviorMoveToObject(*m_animal, blender, offset, 10.0f));
    } else if (state == SWITCH_ON) {
        m_animal->faceTowards(blender->position());
        m_animal->pushBehavior(new animal::BehaviorSimpleSkeleton(*m_animal, Symbol(u"startBlender"), true));
    }
}

void InteractionStartBlender::update(float dt) {
    // The switch animation runs until its length is up.
    endPlayedSkeleton(*m_animal);
    Interaction::update(dt);
}

void InteractionStartBlender::onBehaviorFinished(animal::Animal& animal, std::int32_t kind) {
    (void)animal;
    // A behavior that finishes in another state, or is of another kind, changes nothing.
    if (m_state == APPROACH && kind == animal::MOVE_TO_OBJECT) {
        enterState(SWITCH_ON);
    } else if (m_state == SWITCH_ON && kind == animal::SIMPLE_SKELETON) {
        // The handle is read again and canStartBlending checked again, because the blender may
        // have gone or changed during the walk and the animation.
        auto* blender = dynamic_cast<item::ItemBlender*>(m_blender.get());
        if (blender && blender->canStartBlending()) blender->startBlending();
    }
}

}  // namespace interaction
