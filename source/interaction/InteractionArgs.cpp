/*
 * Makes the records assign their animals to an interaction, and holds helpers the queries share: a
 * new one-animal record when the animal is available at the level, and ending a front behaviour
 * after a time.
 */
#include "interaction/InteractionArgs.h"

#include "animal/Animal.h"
#include "animal/Behavior.h"

namespace interaction {

void InteractionArgsOneAnimal::assignParticipants(Interaction& interaction) { interaction.assignParticipant(animal); }

animal::Animal* InteractionArgsAnimalAnimal::otherAnimal() const { return other ? other->asAnimal() : nullptr; }

void InteractionArgsAnimalAnimal::assignParticipants(Interaction& interaction) {
    interaction.assignParticipant(animal);
    // Only an animal joins as the second participant; any other object adds none.
    if (animal::Animal* target = otherAnimal()) interaction.assignParticipant(target);
}

InteractionArgsAnimal* copyAvailableAnimal(InteractionArgs& args, std::int32_t level) {
    // The cast accepts only InteractionArgsAnimal itself, since it is final; every other record
    // kind, even one with an animal, gives null.
    auto* record = dynamic_cast<InteractionArgsAnimal*>(&args);
    return record && record->animal ? availableAnimal(*record->animal, level) : nullptr;
}

InteractionArgsAnimal* availableAnimal(animal::Animal& animal, std::int32_t level) {
    return animal.isAvailable(level) ? new InteractionArgsAnimal(&animal) : nullptr;
}

void endFrontBehaviorAfter(animal::Animal& animal, std::int32_t kind, float seconds) {
    animal::Behavior* front = animal.currentBehavior();
    // Only a running front of that kind is ended: with 2 seconds, a wait at 2.5 elapsed becomes
    // DONE and the next update pops it.
    if (front && front->kind() == kind && front->isRunning() && front->elapsed() >= seconds)
        front->setState(animal::Behavior::DONE);
}

}  // namespace interaction
