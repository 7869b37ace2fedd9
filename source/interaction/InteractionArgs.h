#pragma once
// The argument records of the interaction queries: which animals and objects
// a request is about. A record is a plain holder that owns nothing; callers
// build one on their stack, a query that accepts it returns a copy on the heap
// and the interaction made from that copy owns it. Each record assigns its
// participating animals in field order.

#include <cstdint>

#include "interaction/Interaction.h"
#include "island/Area.h"
#include "math/Vector3D.h"

namespace animal {
class Animal;
}
namespace island {
class Object;
}
namespace item {
class Item;
}

namespace interaction {

// The base of every record whose first participant is its animal (the one
// participant unless the record says otherwise).
struct InteractionArgsOneAnimal : InteractionArgs {
    explicit InteractionArgsOneAnimal(animal::Animal* a) : animal(a) {}
    void assignParticipants(Interaction& interaction) override;
    animal::Animal* animal;
};

// One animal on its own (idling, waiting, wandering, celebrating ...). Final,
// so that a query's conversion refuses every other kind.
struct InteractionArgsAnimal final : InteractionArgsOneAnimal {
    explicit InteractionArgsAnimal(animal::Animal* a) : InteractionArgsOneAnimal(a) {}
};

// An animal acting on an item (the cannon flower, the mallet, watering,
// wearing, picking up).
struct InteractionArgsAnimalItem : InteractionArgsOneAnimal {
    InteractionArgsAnimalItem(animal::Animal* a, island::Object* i) : InteractionArgsOneAnimal(a), item(i) {}
    island::Object* item;
};

// An animal going to another; both take part (the other when it is an
// animal at all: a query refuses any other object).
struct InteractionArgsAnimalAnimal : InteractionArgsOneAnimal {
    InteractionArgsAnimalAnimal(animal::Animal* a, island::Object* o) : InteractionArgsOneAnimal(a), other(o) {}
    void assignParticipants(Interaction& interaction) override;
    // The other as an animal; null when it is none.
    animal::Animal* otherAnimal() const;
    island::Object* other;
};

// An animal acting at a point of the island's walkable area (throwing,
// digging, planting, putting down, snorkelling, fishing).
struct InteractionArgsAnimalAreaPoint : InteractionArgsOneAnimal {
    InteractionArgsAnimalAreaPoint(animal::Animal* a, island::Area* r, const math::Vector3D& p)
        : InteractionArgsOneAnimal(a), area(r), point(p) {}
    island::Area* area;
    math::Vector3D point;
};

// An animal walking to a position on a node of the path graph (the island's
// area or an attach line).
struct InteractionArgsMoveToPosition : InteractionArgsOneAnimal {
    InteractionArgsMoveToPosition(animal::Animal* a, island::WorldPathNode* n, const math::Vector3D& p)
        : InteractionArgsOneAnimal(a), node(n), point(p) {}
    island::WorldPathNode* node;
    math::Vector3D point;
};

struct InteractionArgsTakeMinibarDrink : InteractionArgsOneAnimal {
    InteractionArgsTakeMinibarDrink(animal::Animal* a, item::Item* m) : InteractionArgsOneAnimal(a), minibar(m) {}
    item::Item* minibar;
};

struct InteractionArgsTakeFood : InteractionArgsOneAnimal {
    InteractionArgsTakeFood(animal::Animal* a, item::Item* d) : InteractionArgsOneAnimal(a), dispenser(d) {}
    item::Item* dispenser;
};

// Adding an item to the blender, and starting it.
struct InteractionArgsBlender : InteractionArgsOneAnimal {
    InteractionArgsBlender(animal::Animal* a, item::Item* b) : InteractionArgsOneAnimal(a), blender(b) {}
    item::Item* blender;
};

struct InteractionArgsAddToCauldron : InteractionArgsOneAnimal {
    InteractionArgsAddToCauldron(animal::Animal* a, item::Item* c) : InteractionArgsOneAnimal(a), cauldron(c) {}
    item::Item* cauldron;
};

// The monkey, the boat it paints and where on the island it stands to paint.
struct InteractionArgsPaintBoat : InteractionArgsOneAnimal {
    InteractionArgsPaintBoat(animal::Animal* a, item::Item* b, const math::Vector3D& p)
        : InteractionArgsOneAnimal(a), boat(b), position(p) {}
    item::Item* boat;
    math::Vector3D position;
};

struct InteractionArgsRideTurtle : InteractionArgsOneAnimal {
    InteractionArgsRideTurtle(animal::Animal* a, item::Item* t) : InteractionArgsOneAnimal(a), turtle(t) {}
    item::Item* turtle;
};

struct InteractionArgsPlayInstrument : InteractionArgsOneAnimal {
    InteractionArgsPlayInstrument(animal::Animal* a, island::Object* i, float d, bool f)
        : InteractionArgsOneAnimal(a), item(i), duration(d), flag(f) {}
    island::Object* item;
    float duration;
    bool flag;
};

struct InteractionArgsClimbItem : InteractionArgsOneAnimal {
    InteractionArgsClimbItem(animal::Animal* a, island::Object* i, bool f1, bool f2, const math::Vector3D& p)
        : InteractionArgsOneAnimal(a), item(i), firstFlag(f1), secondFlag(f2), point(p) {}
    island::Object* item;
    bool firstFlag;
    bool secondFlag;
    math::Vector3D point;  // where the item was clicked
};

// ---- what the queries of one kind share --------------------------------------------------------

// A copy of a record of one animal alone (InteractionArgsAnimal, no other
// kind) whose animal is available at the level; null otherwise.
InteractionArgsAnimal* copyAvailableAnimal(InteractionArgs& args, std::int32_t level);
// A record of the animal alone when it is available at the level; null otherwise.
InteractionArgsAnimal* availableAnimal(animal::Animal& animal, std::int32_t level);

// The base of the queries of one animal alone that it may start whenever it
// is available at the level: validate takes an InteractionArgsAnimal whose
// animal is, and propose offers a record of the animal.
class InteractionQueryAnimal : public InteractionQuery {
public:
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override {
        return copyAvailableAnimal(args, level);
    }
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override {
        return availableAnimal(animal, level);
    }
};

// The same, never proposed: only a request starts it (a reaction, a director).
class InteractionQueryAnimalOnRequest : public InteractionQueryAnimal {
public:
    InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override {
        (void)animal;
        (void)level;
        return nullptr;
    }
};

// The running interaction of the kind made from a record of the kind it
// takes; a record of another kind is deleted and nothing is made.
template <class Made, class Record>
Interaction* createFromRecord(InteractionArgs* args, bool userInitiated) {
    auto* record = dynamic_cast<Record*>(args);
    if (!record) {
        delete args;
        return nullptr;
    }
    return new Made(record, userInitiated);
}

// Ends the animal's front behaviour when it is of the kind and has run for
// the seconds (waits and celebrations run until something ends them).
void endFrontBehaviorAfter(animal::Animal& animal, std::int32_t kind, float seconds);

}  // namespace interaction
