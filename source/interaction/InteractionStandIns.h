#pragma once
// Stand-ins for the interaction queries and their argument records, as far as
// the monkey's commands use them. A query is the kind of interaction an animal
// may be asked to start, named by the symbol under which it is registered; the
// arguments record says who acts on what. The director's requestInteraction
// takes one of each and a request level.
//
// So far a query knows only its name and a record only its fields: nothing
// validates a request or creates its interaction (the director refuses every
// request). The work that builds the interactions deletes this file and gives
// each query its validation and its interaction.

#include <cstdint>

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

class InteractionQuery {
public:
    InteractionQuery() = default;
    virtual ~InteractionQuery() = default;
    InteractionQuery(const InteractionQuery&) = delete;
    InteractionQuery& operator=(const InteractionQuery&) = delete;

    // The symbol the query is registered under.
    virtual Symbol name() const = 0;
};

// clang-format off
class InteractionQueryTakeMinibarDrink final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryTakeFoodFromDispenser final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryUseCannonFlower final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryHitItemWithMallet final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryWaterPlant final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryDonItem final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryPlayInstrument final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryPickUpItem final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryAddItemToBlender final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryStartBlender final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryAddItemToCauldron final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryPaintBoat final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryRideTurtle final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryClimbItem final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryThrowItem final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryMoveToAnimal final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryDig final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryPlantSeed final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryPutDownItem final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryPutDownRaftItem final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryMoveToPosition final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQuerySnorkel final : public InteractionQuery { public: Symbol name() const override; };
class InteractionQueryFish final : public InteractionQuery { public: Symbol name() const override; };
// clang-format on

// ---- the argument records ------------------------------------------------------------------------

class InteractionArgs {
public:
    InteractionArgs() = default;
    virtual ~InteractionArgs() = default;
    InteractionArgs(const InteractionArgs&) = delete;
    InteractionArgs& operator=(const InteractionArgs&) = delete;
};

// An animal acting on an item (the cannon flower, the mallet, watering,
// wearing, picking up).
struct InteractionArgsAnimalItem : InteractionArgs {
    InteractionArgsAnimalItem(animal::Animal* a, island::Object* i) : animal(a), item(i) {}
    animal::Animal* animal;
    island::Object* item;
};

// An animal going to another.
struct InteractionArgsAnimalAnimal : InteractionArgs {
    InteractionArgsAnimalAnimal(animal::Animal* a, island::Object* o) : animal(a), other(o) {}
    animal::Animal* animal;
    island::Object* other;
};

// An animal acting at a point of the island's walkable area (throwing,
// digging, planting, putting down, snorkelling, fishing).
struct InteractionArgsAnimalAreaPoint : InteractionArgs {
    InteractionArgsAnimalAreaPoint(animal::Animal* a, island::Area* r, const math::Vector3D& p)
        : animal(a), area(r), point(p) {}
    animal::Animal* animal;
    island::Area* area;
    math::Vector3D point;
};

struct InteractionArgsMoveToPosition : InteractionArgsAnimalAreaPoint {
    using InteractionArgsAnimalAreaPoint::InteractionArgsAnimalAreaPoint;
};

struct InteractionArgsTakeMinibarDrink : InteractionArgs {
    InteractionArgsTakeMinibarDrink(animal::Animal* a, item::Item* m) : animal(a), minibar(m) {}
    animal::Animal* animal;
    item::Item* minibar;
};

struct InteractionArgsTakeFood : InteractionArgs {
    InteractionArgsTakeFood(animal::Animal* a, item::Item* d) : animal(a), dispenser(d) {}
    animal::Animal* animal;
    item::Item* dispenser;
};

// Adding an item to the blender, and starting it.
struct InteractionArgsBlender : InteractionArgs {
    InteractionArgsBlender(animal::Animal* a, item::Item* b) : animal(a), blender(b) {}
    animal::Animal* animal;
    item::Item* blender;
};

struct InteractionArgsAddToCauldron : InteractionArgs {
    InteractionArgsAddToCauldron(animal::Animal* a, item::Item* c) : animal(a), cauldron(c) {}
    animal::Animal* animal;
    item::Item* cauldron;
};

// The spot to paint, as an offset from the boat.
struct InteractionArgsPaintBoat : InteractionArgs {
    InteractionArgsPaintBoat(animal::Animal* a, item::Item* b, const math::Vector3D& o)
        : animal(a), boat(b), spotOffset(o) {}
    animal::Animal* animal;
    item::Item* boat;
    math::Vector3D spotOffset;
};

struct InteractionArgsRideTurtle : InteractionArgs {
    InteractionArgsRideTurtle(animal::Animal* a, item::Item* t) : animal(a), turtle(t) {}
    animal::Animal* animal;
    item::Item* turtle;
};

struct InteractionArgsPlayInstrument : InteractionArgs {
    InteractionArgsPlayInstrument(animal::Animal* a, island::Object* i, float d, bool f)
        : animal(a), item(i), duration(d), flag(f) {}
    animal::Animal* animal;
    island::Object* item;
    float duration;
    bool flag;
};

struct InteractionArgsClimbItem : InteractionArgs {
    InteractionArgsClimbItem(animal::Animal* a, island::Object* i, bool f1, bool f2, const math::Vector3D& p)
        : animal(a), item(i), firstFlag(f1), secondFlag(f2), point(p) {}
    animal::Animal* animal;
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
