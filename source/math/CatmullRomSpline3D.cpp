/*
 * Names the 3D Catmull-Rom kind and takes its weights from the shared catmullRomBasis, so the 2D
 * and 3D splines weigh points alike.
 */
#include "math/CatmullRomSpline3D.h"

#include "math/SplineAlgorithms.h"

namespace math {

CatmullRomSpline3D::~CatmullRomSpline3D() = default;

Symbol CatmullRomSpline3D::typeName() const {
    static const Symbol NAME(u"catmullRom3D");
    return NAME;
}

float CatmullRomSpline3D::basis(std::int32_t i, float t) const {
    return spline_algorithms::catmullRomBasis(i, t);
}

}  // namespace math
