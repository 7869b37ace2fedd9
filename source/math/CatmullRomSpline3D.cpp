#include "math/CatmullRomSpline3D.h"

namespace math {

CatmullRomSpline3D::~CatmullRomSpline3D() = default;

Symbol CatmullRomSpline3D::typeName() const {
    static const Symbol NAME(u"catmullRom3D");
    return NAME;
}

float CatmullRomSpline3D::basis(std::int32_t i, float t) const {
    const float t2 = t * t;
    const float t3 = t2 * t;
    switch (i) {
        case -2:
            return 0.5f * (-t3 + 2.0f * t2 - t);
        case -1:
            return 0.5f * (3.0f * t3 - 5.0f * t2 + 2.0f);
        case 0:
            return 0.5f * (-3.0f * t3 + 4.0f * t2 + t);
        case 1:
            return 0.5f * (t3 - t2);
        default:
            return 0.0f;
    }
}

}  // namespace math
