#pragma once
// math::BoundsCollector: gathers rectangles as they are added, keeping a list of
// them, their union, or both.

#include "container/Vector.h"
#include "math/Rectangle.h"

namespace math {

class BoundsCollector {
public:
    // An empty list, a zero union and nothing added yet.
    BoundsCollector(bool keepList, bool keepUnion) : m_keepList(keepList), m_keepUnion(keepUnion) {}

    // Appends a copy when keeping the list; when keeping the union, the first
    // rectangle becomes the union and later ones grow it.
    void add(const Rectangle& rectangle);

    const container::Vector<Rectangle>& rectangles() const { return m_list; }
    // The union; the zero rectangle until something was added.
    Rectangle bounds() const { return m_bounds; }
    // True once add was called (whatever is kept).
    bool hasAny() const { return m_hasAny; }

private:
    bool m_keepList;
    bool m_keepUnion;
    container::Vector<Rectangle> m_list;
    Rectangle m_bounds;
    bool m_hasAny = false;
};

}  // namespace math
