/*
 * Gives the two refusing queries their registration names, each kept in a function-local static
 * that is built on the first call.
 */
#include "interaction/InteractionStandIns.h"

namespace interaction {

Symbol InteractionQueryRideTurtle::name() const {
    static const Symbol registered(u"rideTurtle");
    return registered;
}
Symbol InteractionQueryFish::name() const {
    static const Symbol registered(u"fish");
    return registered;
}

}  // namespace interaction
