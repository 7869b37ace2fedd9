#pragma once
// interaction::InteractionTimedWait: a wait of a set number of seconds that an
// interaction queues on its animal. The animal's wait behaviour picks its
// waiting postures for as long as it runs; the interaction ends it on time
// through this record, which it updates every frame.

namespace animal {
class Animal;
}

namespace interaction {

class InteractionTimedWait {
public:
    // Queues the wait on the animal.
    void start(animal::Animal& animal, float seconds);
    // Once the wait has lasted longer than its seconds, the animal's front
    // wait is done (and the record forgets it).
    void update(animal::Animal& animal, float dt);
    // Forgets the wait (the interaction moved on).
    void cancel() { m_seconds = -1.0f; }

    // The length of the wait under way; below 0 when none.
    float seconds() const { return m_seconds; }

private:
    float m_seconds = -1.0f;
    float m_elapsed = 0.0f;
};

}  // namespace interaction
