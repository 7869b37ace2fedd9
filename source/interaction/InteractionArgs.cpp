#include "interaction/InteractionArgs.h"

#include "animal/Animal.h"

namespace interaction {

void InteractionArgsOneAnimal::assignParticipants(Interaction& interaction) { interaction.assignParticipant(animal); }

animal::Animal* InteractionArgsAnimalAnimal::otherAnimal() const { return other ? other->asAnimal() : nullptr; }

void InteractionArgsAnimalAnimal::assignParticipants(Interaction& interaction) {
    interaction.assignParticipant(animal);
    if (animal::Animal* target = otherAnimal()) interaction.assignParticipant(target);
}

}  // namespace interaction
