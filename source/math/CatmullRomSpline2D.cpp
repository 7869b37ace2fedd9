/*
 * Names the 2D Catmull-Rom kind and takes its weights from the shared catmullRomBasis, so the 2D
 * and 3D splines weigh points alike.
 */
#include "math/CatmullRomSpline2D.h"

#include "math/SplineAlgorithms.h"

namespace math {

CatmullRomSpline2D::~CatmullRomSpline2D() = default;

Symbol CatmullRomSpline2D::typeName() const {
    static const Symbol NAME(u"catmullRom2D");
    return NAME;
}

float CatmullRomSpline2D::basis(std::int32_t i, float t) const {
    return spline_algorithms::catmullRomBasis(i, t);
}

}  // namespace math
