#pragma once
// "moveRandom": an animal wanders to a random place it can reach (a cell of
// the island's area or a point of an attach line it may enter, never from one
// line to another), then rests one to three seconds. With nowhere to go it
// ends at once.

#include "interaction/InteractionArgs.h"

namespace interaction {

class InteractionQueryMoveRandom : public InteractionQueryAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

class InteractionMoveRandom : public Interaction {
public:
    // Draws path nodes of the current island the animal may enter until one
    // gives a point it can reach, and walks there; finished when none does.
    InteractionMoveRandom(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // The rest wait ends after its time.
    void update(float dt) override;
    // After the walk, the rest.
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;
    // The rest's length once it has begun; 0 before.
    float restDuration() const { return m_restDuration; }

private:
    float m_restDuration = 0.0f;
};

}  // namespace interaction
