#pragma once
// The wind song's finale: the four musicians of the band play together until
// the task-complete screen has opened over them. The wind-song quest asks for
// it by its registered name, "windSong".

#include "interaction/Interaction.h"

namespace animal {
class Animal;
}
namespace item {
class Item;
}

namespace interaction {

// The four musicians, in the order the song names them (guitar, maracas and
// two more), and the instruments of the third and the fourth. All four take
// part, in that order.
struct InteractionArgsWindSong final : InteractionArgs {
    InteractionArgsWindSong(animal::Animal* a1, animal::Animal* a2, animal::Animal* a3, animal::Animal* a4,
                            item::Item* instrument3, item::Item* instrument4)
        : first(a1), second(a2), third(a3), fourth(a4), thirdInstrument(instrument3), fourthInstrument(instrument4) {}
    void assignParticipants(Interaction& interaction) override;

    animal::Animal* first;
    animal::Animal* second;
    animal::Animal* third;
    animal::Animal* fourth;
    item::Item* thirdInstrument;
    item::Item* fourthInstrument;
};

}  // namespace interaction
