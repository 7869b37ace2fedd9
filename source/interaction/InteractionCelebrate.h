#pragma once
// "celebrate": an animal celebrates for three to five seconds, which counts
// as a point of play.

#include "interaction/InteractionArgs.h"

namespace interaction {

class InteractionQueryCelebrate : public InteractionQueryAnimal {
public:
    Symbol name() const override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    // Play only.
    bool servesGoal(std::int32_t goal) const override;
};

class InteractionCelebrate : public Interaction {
public:
    // A point of play for the animal, then its celebration for a random
    // time of 3 to 5 seconds.
    InteractionCelebrate(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    // The celebration ends after its time.
    void update(float dt) override;
    float duration() const { return m_duration; }

private:
    float m_duration;
};

}  // namespace interaction
