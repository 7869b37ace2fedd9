#pragma once
// The actions that particular quests ask of the animals: on the banana-boat
// island horatio works on the wrecked boat's hull ("fixBoat"), the crab
// hammers at it ("hammerBoat") and the monkey paints it with its tail
// ("paintBoat"); the monkey blows the conch shell ("blowConch") and places a
// pearl in the palace piece it belongs to ("placePearl"). None is ever
// proposed: the quest directors ask for them, and the monkey's command on the
// wreck asks for the painting.
//
// Working, hammering and blowing go on until the director ends them (their
// animations have no time limit); the painting ends with its painting
// behaviour and the pearl's placing on arrival.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace animal {
class Animal;
}
namespace island {
class Object;
}
namespace item {
class Item;
class ItemPalacePiece;
}  // namespace item

namespace interaction {

// Horatio and the boat he works on (kept for the director, not used).
struct InteractionArgsFixBoat final : InteractionArgsOneAnimal {
    InteractionArgsFixBoat(animal::Animal* a, item::Item* b) : InteractionArgsOneAnimal(a), boat(b) {}
    item::Item* boat;
};

// The crab and the boat it hammers at.
struct InteractionArgsHammerBoat final : InteractionArgsOneAnimal {
    InteractionArgsHammerBoat(animal::Animal* a, item::Item* b) : InteractionArgsOneAnimal(a), boat(b) {}
    item::Item* boat;
};

// The monkey and the palace piece that is to take its pearl.
struct InteractionArgsPlacePearl final : InteractionArgsOneAnimal {
    InteractionArgsPlacePearl(animal::Animal* a, item::ItemPalacePiece* p) : InteractionArgsOneAnimal(a), piece(p) {}
    item::ItemPalacePiece* piece;
};

// ---- the queries --------------------------------------------------------------------------------

// Horatio available at the level.
class InteractionQueryFixBoat final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// The crab available at the level, holding the hammer.
class InteractionQueryHammerBoat final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// The monkey available at the level, holding the paint.
class InteractionQueryPaintBoat final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// The monkey available at the level, holding the conch shell.
class InteractionQueryBlowConch final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// The monkey available at the level, holding one of the six pearls, and a piece.
class InteractionQueryPlacePearl final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// ---- the interactions ---------------------------------------------------------------------------

// The fixed places on the banana-boat island where horatio and the crab work.
math::Vector3D fixBoatWorkPosition();
math::Vector3D hammerBoatWorkPosition();

// A worker at the boat: walks to its place, turns and plays its work
// animation for good; while the animation runs, the effect script runs each
// time the effect timer runs out (then drawn anew between its bounds).
class InteractionBoatWork : public Interaction {
public:
    // The animation's effect: its script and the timer's first value and bounds.
    struct Effect {
        const char16_t* script;
        float firstDelay;
        float minDelay;
        float maxDelay;
    };

    void update(float dt) override;
    float effectTimer() const { return m_effectTimer; }

protected:
    InteractionBoatWork(InteractionArgsOneAnimal* args, bool userInitiated, const Effect& effect);
    // The walk to the place, the turn and the work animation.
    void queueWork(const math::Vector3D& place, std::int32_t facing, Symbol animation);

private:
    animal::Animal* m_animal;
    Effect m_effect;
    float m_effectTimer;
};

// Horatio puts down what he holds and works on the hull, raising dust clouds.
class InteractionFixBoat final : public InteractionBoatWork {
public:
    InteractionFixBoat(InteractionArgsFixBoat* args, bool userInitiated);
    Symbol name() const override;
};

// The crab hammers at the boat with the hammer it holds.
class InteractionHammerBoat final : public InteractionBoatWork {
public:
    InteractionHammerBoat(InteractionArgsHammerBoat* args, bool userInitiated);
    Symbol name() const override;
};

// The monkey walks to the painting position, faces right and paints (the
// banana-boat quest steers the tail and lays on the paint). Neither the
// player nor a reaction can take the monkey away meanwhile.
class InteractionPaintBoat final : public Interaction {
public:
    InteractionPaintBoat(InteractionArgsPaintBoat* args, bool userInitiated);
    Symbol name() const override;
    bool interruptibleAtLevel1() override { return false; }
    bool interruptibleAtLevel2() override { return false; }
    item::Item* boat() const { return m_boat; }

private:
    animal::Animal* m_animal;
    item::Item* m_boat;
};

// The monkey faces right and blows the conch: its sound and effect come once,
// 0.7 seconds in, at the conch on the monkey's skeleton. The player can take
// the monkey away only once the whole blowing animation has played.
class InteractionBlowConch final : public Interaction {
public:
    static constexpr float BLOW_DELAY = 0.7f;

    InteractionBlowConch(InteractionArgsAnimal* args, bool userInitiated);
    Symbol name() const override;
    void update(float dt) override;
    bool interruptibleAtLevel2() override;
    bool blown() const { return m_blown; }

private:
    animal::Animal* m_animal;
    float m_time = 0.0f;
    bool m_blown = false;
};

// The monkey walks to a point in front of the palace piece; there a matching
// pearl repairs the piece and is used up, any other stays in its hand.
class InteractionPlacePearl final : public Interaction {
public:
    // How far in front of the piece (towards the camera) the monkey stands at least.
    static constexpr float PLACING_DEPTH = 150.0f;

    InteractionPlacePearl(InteractionArgsPlacePearl* args, bool userInitiated);
    Symbol name() const override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;
    // A piece that leaves the island meanwhile is not repaired.
    void objectRemoved(island::Object* object) override;
    bool interruptibleAtLevel2() override { return false; }
    const math::Vector3D& placingPoint() const { return m_placingPoint; }

private:
    animal::Animal* m_animal;
    item::ItemPalacePiece* m_piece;
    math::Vector3D m_placingPoint;
};

}  // namespace interaction
