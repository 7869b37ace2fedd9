/*
 * For an animal on an attach line, the constructor first queues a move to the free area cell
 * nearest to it, then the 10-second Desire behavior. The query accepts an available animal whose
 * needs record names a wish. interruptibleAtLevel2 reads only the animal's front behavior.
 */
#include "interaction/InteractionDesire.h"

#include "animal/Animal.h"
#include "animal/AnimalAI.h"
#include "animal/Behaviors.h"
#include "island/Area.h"
#include "island/Island.h"
#include "island/Islands.h"

namespace interaction {

InteractionDesire::InteractionDesire(InteractionArgsAnimal* args, bool userInitiated)
    : Interaction(args, userInitiated), m_animal(args->animal) {
    island::Island* island = island::Islands::instance().currentIsland();
    // With no current island, no area or no free cell, the move is skipped and the animal shows
    // its wish where it stands.
    if (m_animal->isOnAttachLine() && island && island->area()) {
        const island::AreaCell* ground = island->area()->nearestFreeCell(m_animal->position());
        if (ground)
            m_animal->pushBehavior(new animal::BehaviorMoveToNode(*m_animal, island->area(), ground->position));
    }
    m_animal->pushBehavior(new animal::BehaviorDesire(*m_animal, 10.0f));
}

Symbol InteractionDesire::name() const { return Symbol(u"desire"); }

bool InteractionDesire::interruptibleAtLevel2() {
    const animal::Behavior* front = m_animal->currentBehavior();
    // False while the move to the ground is still in front, and for the first 4 seconds of the
    // Desire behavior.
    return front && front->kind() == animal::DESIRE && front->elapsed() > 4.0f;
}

Symbol InteractionQueryDesire::name() const { return Symbol(u"desire"); }

bool InteractionQueryDesire::allows(animal::Animal& animal, std::int32_t level) const {
    const animal::AnimalAI* ai = animal.ai();
    const Symbol wish = ai ? ai->desire() : Symbol();
    // An animal without a needs record gets a default Symbol; a null text and an empty text both
    // count as no wish.
    return animal.isAvailable(level) && wish.text() && wish.text()[0];
}

Interaction* InteractionQueryDesire::create(InteractionArgs* args, bool userInitiated) {
    return createFromRecord<InteractionDesire, InteractionArgsAnimal>(args, userInitiated);
}

}  // namespace interaction
