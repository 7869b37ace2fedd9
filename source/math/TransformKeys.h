#pragma once
// The keys of a transform's dictionary form, shared by math::Transform and
// physics::ShapeTransform (whose form adds a scale and flips).

#include "misc/Symbol.h"

namespace math::transform_keys {

inline const Symbol& translationKey() {
    static const Symbol key(u"translation");
    return key;
}
inline const Symbol& axisKey() {
    static const Symbol key(u"axis");
    return key;
}
inline const Symbol& angleKey() {
    static const Symbol key(u"angle");
    return key;
}

}  // namespace math::transform_keys
