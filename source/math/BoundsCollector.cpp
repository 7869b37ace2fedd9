/*
 * Adds rectangles to a collector's list and union.
 */
#include "math/BoundsCollector.h"

namespace math {

void BoundsCollector::add(const Rectangle& rectangle) {
    if (m_keepList) m_list.put(rectangle);
    if (m_keepUnion) {
        // The first rectangle replaces the zero union instead of being merged with it.
        if (m_hasAny)
            m_bounds.include(rectangle);
        else
            m_bounds = rectangle;
    }
    m_hasAny = true;
}

}  // namespace math
