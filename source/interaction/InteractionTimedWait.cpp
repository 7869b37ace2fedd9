/*
 * Times a wait queued on an animal: start pushes the wait behaviour, and update, called each
 * frame, ends the front running wait once its seconds have passed.
 */
#include "interaction/InteractionTimedWait.h"

#include "animal/Animal.h"
#include "animal/Behaviors.h"

namespace interaction {

void InteractionTimedWait::start(animal::Animal& animal, float seconds) {
    m_seconds = seconds;
    m_elapsed = 0.0f;
    animal.pushBehavior(new animal::BehaviorWait(animal, seconds));
}

void InteractionTimedWait::update(animal::Animal& animal, float dt) {
    if (m_seconds < 0.0f) return;
    m_elapsed += dt;
    if (m_elapsed <= m_seconds) return;
    // The record forgets the wait even when the front behaviour is not a running wait. That wait
    // is then never ended by this record.
    m_seconds = -1.0f;
    animal::Behavior* front = animal.currentBehavior();
    if (front && front->kind() == animal::WAIT && front->isRunning()) front->setState(animal::Behavior::DONE);
}

}  // namespace interaction
