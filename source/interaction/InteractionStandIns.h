#pragma once
// Stand-ins for the interaction queries and their argument records, as far as
// the monkey's commands use them. A query is the kind of interaction an animal
// may be asked to start, named by the symbol under which it is registered; the
// arguments record says who acts on what. The director's requestInteraction
// takes one of each and a request level.
//
// So far a query knows only its name (it refuses every request and makes
// nothing) and a record its fields, its animal the one participant. The work
// that builds the interactions deletes this file and gives each query its
// validation and its interaction.

#include <cstdint>

#include "interaction/Interaction.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace animal {
class Animal;
}
namespace island {
class Area;
class Object;
}  // namespace island
namespace item {
class Item;
}

namespace interaction {

// A query that refuses every request and makes nothing.
class InteractionQueryStandIn : public InteractionQuery {
public:
    InteractionArgs* validate(InteractionArgs& args, std::int32_t level) override {
        (void)args;
        (void)level;
        return nullptr;
    }
    Interaction* create(InteractionArgs* args, bool userInitiated) override {
        (void)userInitiated;
        delete args;
        return nullptr;
    }
};

// clang-format off
class InteractionQueryUseCannonFlower final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryHitItemWithMallet final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryWaterPlant final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryDonItem final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryPlayInstrument final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryPickUpItem final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryAddItemToBlender final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryStartBlender final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryAddItemToCauldron final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryPaintBoat final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryRideTurtle final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryClimbItem final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryThrowItem final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryMoveToAnimal final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryDig final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryPlantSeed final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryPutDownItem final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryPutDownRaftItem final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryMoveToPosition final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQuerySnorkel final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryFish final : public InteractionQueryStandIn { public: Symbol name() const override; };
// clang-format on

// ---- the argument records -----------------------------------------------------------------------

// A record whose one participant is its animal.
struct InteractionArgsOneAnimal : InteractionArgs {
    explicit InteractionArgsOneAnimal(animal::Animal* a) : animal(a) {}
    void assignParticipants(Interaction& interaction) override;
    animal::Animal* animal;
};

// An animal acting on an item (the cannon flower, the mallet, watering,
// wearing, picking up).
struct InteractionArgsAnimalItem : InteractionArgsOneAnimal {
    InteractionArgsAnimalItem(animal::Animal* a, island::Object* i) : InteractionArgsOneAnimal(a), item(i) {}
    island::Object* item;
};

// An animal going to another.
struct InteractionArgsAnimalAnimal : InteractionArgsOneAnimal {
    InteractionArgsAnimalAnimal(animal::Animal* a, island::Object* o) : InteractionArgsOneAnimal(a), other(o) {}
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

struct InteractionArgsMoveToPosition : InteractionArgsAnimalAreaPoint {
    using InteractionArgsAnimalAreaPoint::InteractionArgsAnimalAreaPoint;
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

// The spot to paint, as an offset from the boat.
struct InteractionArgsPaintBoat : InteractionArgsOneAnimal {
    InteractionArgsPaintBoat(animal::Animal* a, item::Item* b, const math::Vector3D& o)
        : InteractionArgsOneAnimal(a), boat(b), spotOffset(o) {}
    item::Item* boat;
    math::Vector3D spotOffset;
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

// The offset from the wrecked banana boat of its paint spot of that index:
// 0 (192, 15.93, 20), 1 (156.6, 17, 37), 2 (120, 23.45, -10.2); the zero
// vector for any other index.
math::Vector3D bananaBoatPaintSpot(std::int32_t index);

}  // namespace interaction
