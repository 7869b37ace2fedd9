/*
 * Maps customer kind names to the CustomerKind enum and back through one table whose order matches
 * enum values 0 to 6.
 */
#include "IceCreamParlour/source/CustomerKind.h"

namespace iceCreamParlour {

namespace {

const char16_t* const CUSTOMER_KIND_NAMES[CUSTOMER_KIND_COUNT] = {u"normal",  u"granny", u"mafia", u"monkey",
                                                                  u"dolphin", u"seal",   u"orca"};

}  // namespace

CustomerKind customerKindFromName(Symbol name) {
    // A symbol without text cannot match any name, so it is CUSTOMER_OTHER before the table is
    // searched.
    if (!name.text()) return CUSTOMER_OTHER;
    for (std::int32_t kind = 0; kind < CUSTOMER_KIND_COUNT; ++kind)
        if (name == Symbol(CUSTOMER_KIND_NAMES[kind])) return static_cast<CustomerKind>(kind);
    return CUSTOMER_OTHER;
}

Symbol customerKindName(CustomerKind kind) {
    return kind >= 0 && kind < CUSTOMER_KIND_COUNT ? Symbol(CUSTOMER_KIND_NAMES[kind]) : Symbol::empty();
}

}  // namespace iceCreamParlour
