#pragma once
// Item handling: an animal picks an item up, wears it, juggles it, plays it
// as an instrument or strikes it with a mallet; and two where something acts
// on the animal: a ball hits it, or it is launched into the air. The player's
// item command, the director's choice, quest directors, balls and the cannon
// flower ask for them.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "math/Vector3D.h"

namespace animal {
class Animal;
}
namespace item {
class Item;
}

namespace interaction {

// The animal an item hit, the item and how fast it struck.
struct InteractionArgsHitByItem : InteractionArgsOneAnimal {
    InteractionArgsHitByItem(animal::Animal* a, island::Object* i, float speed)
        : InteractionArgsOneAnimal(a), item(i), impactSpeed(speed) {}
    island::Object* item;
    float impactSpeed;
};

// The animal sent flying and its starting velocity.
struct InteractionArgsLaunch : InteractionArgsOneAnimal {
    InteractionArgsLaunch(animal::Animal* a, const math::Vector3D& v) : InteractionArgsOneAnimal(a), velocity(v) {}
    math::Vector3D velocity;
};

// Queues the animal's playing of the instrument for the seconds (negative:
// no end): at once when it carries the instrument; else it fetches one that
// can be picked up (hands cleared for it), or walks to within 20 of one that
// cannot and fixes it to itself (what does not go with that taken off).
void queuePlayingInstrument(animal::Animal& animal, item::Item* instrument, float duration, bool alternate);

// ---- the queries --------------------------------------------------------------------------------

// Available, not holding a special item, and able to hold the item.
class InteractionQueryPickUpItem final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    // A random item of the current island that passes the same test.
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// Available and able to hold and wear the item.
class InteractionQueryDonItem final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    // A random item of the current island that passes the same test.
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// Available, not holding a special item, able to hold the item, which can be
// picked up.
class InteractionQueryJuggleItem final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// Holding no special item but the instrument, available, and able to play it.
class InteractionQueryPlayInstrument final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// Available, holding a "mallet", and the item takes mallet blows.
class InteractionQueryHitItemWithMallet final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
    bool servesGoal(std::int32_t goal) const override { return goal == GOAL_PLAY; }
};

// Available, and the item struck faster than 5.
class InteractionQueryHitByItem final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// Available.
class InteractionQueryLaunch final : public InteractionQuery {
public:
    Symbol name() const override;
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override;
    Interaction* create(InteractionArgs* args, bool userInitiated) override;
};

// ---- the interactions ---------------------------------------------------------------------------

// Hands cleared for the item, a walk to within 30 of it, the pick-up.
class InteractionPickUpItem final : public Interaction {
public:
    InteractionPickUpItem(InteractionArgsAnimalItem* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
};

// What does not go with wearing the item taken off, a walk to within 20, the
// item put on; a point to play once it is on.
class InteractionDonItem final : public Interaction {
public:
    InteractionDonItem(InteractionArgsAnimalItem* args, bool userInitiated);
    Symbol name() const override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

private:
    animal::Animal* m_animal;
};

// Hands cleared, a walk to within 20, the pick-up, juggling, putting it down.
class InteractionJuggleItem final : public Interaction {
public:
    InteractionJuggleItem(InteractionArgsAnimalItem* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
};

// Played at once when the animal carries the instrument; else fetched (when
// it can be picked up) or walked to and fixed to the animal, then played.
class InteractionPlayInstrument final : public Interaction {
public:
    InteractionPlayInstrument(InteractionArgsPlayInstrument* args, bool userInitiated);
    Symbol name() const override;

private:
    animal::Animal* m_animal;
    bool m_alternate;
};

// A walk to 90 beside the item on the side of the animal area's centre, and
// the swing; the player cannot take the animal while the swing has not struck.
class InteractionHitItemWithMallet final : public Interaction {
public:
    InteractionHitItemWithMallet(InteractionArgsAnimalItem* args, bool userInitiated);
    Symbol name() const override;
    bool interruptibleAtLevel2() override;

    // (90, 0, 0), or (-90, 0, 0) when the animal area's centre lies left of the item.
    static math::Vector3D sideOffset(const item::Item& item);

private:
    animal::Animal* m_animal;
};

// The held item dropped, then an alarmed or, hit hard, a hurt or (three times
// in four) mischievous action; afterwards a water-balloon fight is asked for.
class InteractionHitByItem final : public Interaction {
public:
    InteractionHitByItem(InteractionArgsHitByItem* args, bool userInitiated);
    Symbol name() const override;
    // The action ends with its animation.
    void update(float dt) override;
    void onBehaviorFinished(animal::Animal& animal, std::int32_t kind) override;

private:
    animal::Animal* m_animal;
};

// The flight; nothing but the director takes the animal out of it.
class InteractionLaunch final : public Interaction {
public:
    InteractionLaunch(InteractionArgsLaunch* args, bool userInitiated);
    Symbol name() const override;
    bool interruptibleAtLevel2() override { return false; }
    bool interruptibleAtLevel1() override { return false; }

private:
    animal::Animal* m_animal;
};

}  // namespace interaction
