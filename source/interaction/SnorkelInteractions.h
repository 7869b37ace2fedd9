#pragma once
// Snorkelling: an animal wearing a snorkel and both flippers dives in deep
// water and comes up with what the island's director chooses (sand dollars,
// or a quest's find). "snorkel" is the player's: the monkey swims to the
// clicked point of the sea, dives, shows its find on the item-discovered
// screen and treads water until the next click. "snorkelAI" is the animals'
// own: the monkey or Hannah fetches the gear it lacks from the island, swims
// out to a snorkelling region, dives once and stops.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace animal {
class Animal;
}
namespace framework {
class Event;
}
namespace island {
class WorldPathNode;
}
namespace item {
class Item;
}
namespace screen {
class Screen;
}

namespace interaction {

// Whether the animal may snorkel at the point: it wears a "snorkel", a
// "flipperLeft" and a "flipperRight"; the point lies strictly inside the
// island's animal-area box; the water there is at least 40 deep (when deep
// water is required); and the region holding the point is water.
bool canSnorkel(const animal::Animal& animal, const math::Vector3D& point, bool requireDeepWater);

// Available at the level and able to snorkel at the point (shallow water will do).
class InteractionQuerySnorkel final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// Available at the level, the "monkey" or "hannah", and each piece of gear
// either worn or lying on the current island.
class InteractionQuerySnorkelAI final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// What both snorkel interactions share: the dive, the surfacing with its two
// effects, the director's choice of treasure, and the shrug or the find.
class InteractionSnorkelDive : public Interaction {
public:
    enum State : std::int32_t {
        // The player's dive: swimming to the target / swimming where no dive is
        // possible. The animals' own: fetching gear / swimming out.
        APPROACHING = 0,
        SWIMMING_ONLY = 1,
        DIVING = 2,
        SURFACING = 3,
        FOUND_NOTHING = 4,
        FOUND = 5,
        // The player's dive: treading water until the next click. The
        // animals' own: a short wait before it ends.
        AFTER_DIVE = 6,
        NO_STATE = 7,
    };

    // Ends the actions it plays on their clocks, then the base step, then
    // the effects of surfacing: "snorkelSurface" after 0.9 seconds and
    // "snorkelBlow" after 1.5, each once.
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    Symbol treasure() const { return m_treasure; }

protected:
    InteractionSnorkelDive(InteractionArgsOneAnimal* args, bool userInitiated);

    void enterState(std::int32_t state);
    // The kind's own entry actions of the state (those of the dive are shared).
    virtual void enterOwnState(std::int32_t state) = 0;
    // Where the dive happens: its scripts run there and the find appears above it.
    virtual math::Vector3D divePoint() const = 0;
    // Shows the find once it is on the island.
    virtual void presentFind(item::Item& found) = 0;
    // Whether a find made with a special snorkel is special too.
    virtual bool findInheritsSpecialSnorkel() const { return false; }
    // Waits the seconds, ended by the interaction's own clock.
    void waitFor(float seconds);
    void runDiveScript(const char16_t* procedure, const math::Vector3D& at, bool withItem);

    animal::Animal* m_animal;

private:
    // The director's choice; nothing when there is no director or the item
    // database knows no such item.
    void chooseTreasure();
    void revealTreasure();

    std::int32_t m_state = NO_STATE;
    float m_timeInState = 0.0f;
    Symbol m_treasure;
    bool m_surfaceScriptRun = false;
    bool m_blowScriptRun = false;
    float m_waitSeconds = -1.0f;
};

class InteractionSnorkel final : public InteractionSnorkelDive {
public:
    InteractionSnorkel(InteractionArgsAnimalAreaPoint* args, bool userInitiated);
    Symbol name() const override;
    // When the director asks for it, the view glides back to the window
    // centre at zoom 1 over a second.
    void finish() override;
    bool interruptibleAtLevel2() override { return false; }
    bool interruptibleAtLevel1() override { return false; }
    // A press while treading water sends the animal to the water point under
    // the pointer: a dive there when it may snorkel, else a swim that ends it.
    bool handleInput(const framework::Event& event) override;
    // Leaving the item-discovered screen ends the showing of the find.
    void screenNotification(screen::Screen* current, Symbol next) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    const math::Vector3D& target() const { return m_target; }

private:
    void enterOwnState(std::int32_t state) override;
    math::Vector3D divePoint() const override { return m_target; }
    void presentFind(item::Item& found) override;
    bool findInheritsSpecialSnorkel() const override { return true; }

    island::WorldPathNode* m_node;
    math::Vector3D m_target;
};

class InteractionSnorkelAI final : public InteractionSnorkelDive {
public:
    InteractionSnorkelAI(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    bool interruptibleAtLevel2() override { return state() != DIVING && state() != SURFACING; }
    bool interruptibleAtLevel1() override { return state() != DIVING && state() != SURFACING; }
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

    // The "snorkel", "flipperLeft" and "flipperRight" all worn.
    bool wearsAllGear() const;
    // A random point of "snorkelLeft" when the animal is left of the animal
    // area's centre, else of "snorkelRight" (the first region when the island
    // lacks it); the animal's position without regions.
    math::Vector3D diveTarget() const;

private:
    void enterOwnState(std::int32_t state) override;
    math::Vector3D divePoint() const override;
    void presentFind(item::Item& found) override;
    // Walks to the first piece of gear not worn and puts it on; ends when
    // the island no longer has it.
    void fetchNextGear();
};

}  // namespace interaction
