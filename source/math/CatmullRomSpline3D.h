#pragma once
// math::CatmullRomSpline3D: the Catmull-Rom spline in space. Segment k runs
// from control point k - 1 to control point k, so the curve passes through
// every control point but the first and the last. Everything but the kind
// name and the weights comes from math::BSpline3D.

#include "math/BSpline3D.h"

namespace math {

class CatmullRomSpline3D : public BSpline3D {
public:
    ~CatmullRomSpline3D() override;

    // "catmullRom3D".
    Symbol typeName() const override;
    float basis(std::int32_t i, float t) const override;
};

}  // namespace math
