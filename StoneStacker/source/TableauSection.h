#pragma once
// stoneStacker::TableauSection: one part of the stacking level's tableau: the
// positions of its stones in the order they are made, and the floor under
// them (a plane through "floorPoint", its normal (0, 1, 0) turned about
// (-1, 0, 0) by "floorPitch" degrees) with the outline inside which it
// catches shadows ("shadowMask"; an empty outline holds every point).
//
// The special types a stone may hide are named here too: 0 "hammer",
// 1 "cocoBomb", 2 "lightning", 3 "toucan", 4 "mermaid"; 5 is none.

#include <vector>

#include "math/Plane.h"
#include "math/Polygon3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace stoneStacker {

constexpr int SPECIAL_TYPE_COUNT = 5;
// The index of the name among the five; 5 for any other name.
int specialType(Symbol name);
// The name of a type 0 to 4; the empty symbol otherwise.
Symbol specialName(int type);

class TableauSection {
public:
    // "layout" (array of [x y z]; emptied and refilled), "floorPoint" ([x y z]),
    // "floorPitch" (number; the normal follows), "shadowMask" (dictionary of
    // "points"). Absent keys keep their values; a layout element that is no
    // point is reported and left out.
    void read(const bang::Dictionary& dictionary);

    const std::vector<math::Vector3D>& layout() const { return m_layout; }
    const math::Plane& floor() const { return m_floor; }
    float floorPitch() const { return m_floorPitch; }
    const math::Polygon3D& shadowMask() const { return m_shadowMask; }
    // Where the vertical line through the point meets the floor, when it does
    // at most 1 above the point and inside the shadow mask.
    bool floorBelow(const math::Vector3D& point, math::Vector3D& hit) const;

private:
    std::vector<math::Vector3D> m_layout;
    math::Plane m_floor;
    float m_floorPitch = 0.0f;
    math::Polygon3D m_shadowMask;
};

}  // namespace stoneStacker
