#pragma once
// Stand-ins for the interaction queries, as far as the monkey's commands use
// them. A query is the kind of interaction an animal may be asked to start,
// named by the symbol under which it is registered; the arguments record
// (InteractionArgs.h) says who acts on what. The director's
// requestInteraction takes one of each and a request level.
//
// So far a query knows only its name (it refuses every request and makes
// nothing). The work that builds an interaction deletes its line here and
// gives the query its validation and its interaction.

#include <cstdint>

#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionMoveToAnimal.h"
#include "interaction/InteractionMoveToPosition.h"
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
class InteractionQueryRideTurtle final : public InteractionQueryStandIn { public: Symbol name() const override; };
class InteractionQueryFish final : public InteractionQueryStandIn { public: Symbol name() const override; };
// clang-format on

}  // namespace interaction
