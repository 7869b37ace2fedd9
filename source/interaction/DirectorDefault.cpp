/*
 * Gives the default director its registered name, built once on first call, and makes new
 * instances on the heap.
 */
#include "interaction/DirectorDefault.h"

namespace interaction {

Symbol DirectorDefault::name() const {
    static const Symbol DEFAULT_DIRECTOR_NAME(u"default");
    return DEFAULT_DIRECTOR_NAME;
}

Director* DirectorDefault::make(InteractionManager& manager) { return new DirectorDefault(manager); }

}  // namespace interaction
