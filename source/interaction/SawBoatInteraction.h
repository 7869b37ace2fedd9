#pragma once
// Hannah sawing the wrecked banana boat for the boat-repair quest: she walks
// to her place at the boat, starts and goes on sawing, with dust and the saw's
// sound, until the quest (or the player) ends it.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "misc/Symbol.h"

namespace animal {
class Animal;
}
namespace item {
class Item;
}

namespace interaction {

// The sawyer and the boat.
struct InteractionArgsSawBoat final : InteractionArgsOneAnimal {
    InteractionArgsSawBoat(animal::Animal* a, item::Item* b) : InteractionArgsOneAnimal(a), boat(b) {}
    item::Item* boat;
};

// "hannah", available at the level and holding a "saw"; never proposed.
class InteractionQuerySawBoat final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// A walk to the boat's "hannahSaw" line, facing right, the start of the
// sawing played once, then sawing with no end. While she plays either saw
// animation, dust clouds rise every 0.3 to 1.4 seconds and the saw sounds
// every 0.5 to 1.5 seconds, the first of each after 1 second.
class InteractionSawBoat final : public Interaction {
public:
    InteractionSawBoat(InteractionArgsSawBoat* args, bool userInitiated);
    Symbol name() const override;
    void update(float dt) override;

    float dustTimer() const { return m_dustTimer; }
    float soundTimer() const { return m_soundTimer; }

private:
    animal::Animal* m_animal;
    float m_dustTimer = 1.0f;
    float m_soundTimer = 1.0f;
};

}  // namespace interaction
