#pragma once
// An action played for a time (animal::BehaviorSimpleSkeleton) runs until
// something ends it: the interactions that queue one end it once its time is
// up (a negative time never ends).

#include "animal/Animal.h"
#include "animal/Behaviors.h"
#include "interaction/InteractionArgs.h"

namespace interaction {

inline void endPlayedSkeleton(animal::Animal& animal) {
    const auto* played = dynamic_cast<const animal::BehaviorSimpleSkeleton*>(animal.currentBehavior());
    if (played && played->duration() >= 0.0f) endFrontBehaviorAfter(animal, animal::SIMPLE_SKELETON, played->duration());
}

}  // namespace interaction
