/*
 * Solves a rope with solveStick, either in chain order or, when shuffled is set, in a fresh random
 * order on each pass.
 */
#include "physics/Constraint3DRope.h"

#include "math/Random.h"
#include "math/Structure3D.h"
#include "physics/Constraint3DStick.h"

namespace physics {

Symbol Constraint3DRope::name() const {
    static const Symbol NAME(u"rope");
    return NAME;
}

void Constraint3DRope::apply(Structure3D& structure) {
    if (!shuffled) {
        for (unsigned i = first + 1; i <= last && i > first; ++i)
            solveStick(*structure.atom(i - 1), *structure.atom(i), length, mode);
        return;
    }
    m_order.clear();
    // Each pair index i is queued, then picked at random and removed, so each pair is still solved
    // once per pass.
    for (unsigned i = first + 1; i <= last && i > first; ++i) m_order.put(i);
    while (!m_order.isEmpty()) {
        const unsigned pick = static_cast<unsigned>(math::random()) % m_order.size();
        const unsigned i = m_order.removeAt(pick);
        solveStick(*structure.atom(i - 1), *structure.atom(i), length, mode);
    }
}

}  // namespace physics
