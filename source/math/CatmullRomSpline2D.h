#pragma once
// math::CatmullRomSpline2D: the Catmull-Rom spline in the plane. Segment k runs
// from control point k - 1 to control point k, so the curve passes through
// every control point but the first and the last. Everything but the kind
// name and the weights comes from math::BSpline2D.

#include "math/BSpline2D.h"

namespace math {

class CatmullRomSpline2D : public BSpline2D {
public:
    ~CatmullRomSpline2D() override;

    // "catmullRom2D".
    Symbol typeName() const override;
    float basis(std::int32_t i, float t) const override;
};

}  // namespace math
