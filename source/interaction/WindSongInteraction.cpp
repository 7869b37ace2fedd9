#include "interaction/WindSongInteraction.h"

namespace interaction {

void InteractionArgsWindSong::assignParticipants(Interaction& interaction) {
    for (animal::Animal* musician : {first, second, third, fourth})
        if (musician) interaction.assignParticipant(musician);
}

}  // namespace interaction
