#pragma once
// Stand-in for the argument record of the wind-song finale, as far as the
// wind-song quest needs it: the four animals of the band and the two
// instruments that the third and fourth play. The work that builds the
// WindSong interaction replaces this file with its own record.

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"

namespace animal {
class Animal;
}
namespace island {
class Object;
}

namespace interaction {

struct InteractionArgsWindSong : InteractionArgsOneAnimal {
    InteractionArgsWindSong(animal::Animal* a1, animal::Animal* a2, animal::Animal* a3, animal::Animal* a4,
                            island::Object* i3, island::Object* i4)
        : InteractionArgsOneAnimal(a1), second(a2), third(a3), fourth(a4), thirdInstrument(i3),
          fourthInstrument(i4) {}
    // The four animals, in field order.
    void assignParticipants(Interaction& interaction) override {
        InteractionArgsOneAnimal::assignParticipants(interaction);
        interaction.assignParticipant(second);
        interaction.assignParticipant(third);
        interaction.assignParticipant(fourth);
    }
    animal::Animal* second;
    animal::Animal* third;
    animal::Animal* fourth;
    island::Object* thirdInstrument;
    island::Object* fourthInstrument;
};

}  // namespace interaction
