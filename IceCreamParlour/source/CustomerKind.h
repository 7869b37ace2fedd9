#pragma once
// iceCreamParlour::CustomerKind: the kinds of customer, which follow from a
// customer definition's name. A level description says which kinds may come;
// the engine files the definitions under these names.

#include <cstdint>

#include "misc/Symbol.h"

namespace iceCreamParlour {

enum CustomerKind : std::int32_t {
    CUSTOMER_NORMAL = 0,
    CUSTOMER_GRANNY = 1,
    CUSTOMER_MAFIA = 2,
    CUSTOMER_MONKEY = 3,
    CUSTOMER_DOLPHIN = 4,
    CUSTOMER_SEAL = 5,
    CUSTOMER_ORCA = 6,
    CUSTOMER_OTHER = 7,
};

// The seven named kinds (CUSTOMER_OTHER is any other name).
constexpr std::int32_t CUSTOMER_KIND_COUNT = CUSTOMER_OTHER;

// "normal", "granny", "mafia", "monkey", "dolphin", "seal", "orca"; any other
// name is CUSTOMER_OTHER.
CustomerKind customerKindFromName(Symbol name);
// The name of kinds 0 to 6; the empty symbol for any other value.
Symbol customerKindName(CustomerKind kind);

}  // namespace iceCreamParlour
