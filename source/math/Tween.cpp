/*
 * Maps tween numbers to and from their names and evaluates the easing curves. The names are built
 * once as function-local statics. A number outside 0 to 4 is named "linear" yet interpolates as a,
 * so writing its name and parsing it back changes how it moves.
 */
#include "math/Tween.h"

#include <cmath>

#include "math/Numeric.h"

namespace math {

namespace {

const Symbol& immediateName() {
    static const Symbol name(u"immediate");
    return name;
}
const Symbol& linearName() {
    static const Symbol name(u"linear");
    return name;
}
const Symbol& easeInOutName() {
    static const Symbol name(u"easeInOut");
    return name;
}
const Symbol& easeInName() {
    static const Symbol name(u"easeIn");
    return name;
}
const Symbol& easeOutName() {
    static const Symbol name(u"easeOut");
    return name;
}

}  // namespace

Tween parseTween(Symbol name) {
    if (name == immediateName()) return TWEEN_IMMEDIATE;
    if (name == easeInOutName()) return TWEEN_EASE_IN_OUT;
    if (name == easeInName()) return TWEEN_EASE_IN;
    if (name == easeOutName()) return TWEEN_EASE_OUT;
    // "linear" and every unknown name land here.
    return TWEEN_LINEAR;
}

Symbol tweenName(std::int32_t tween) {
    switch (tween) {
    case TWEEN_IMMEDIATE:
        return immediateName();
    case TWEEN_EASE_IN_OUT:
        return easeInOutName();
    case TWEEN_EASE_IN:
        return easeInName();
    case TWEEN_EASE_OUT:
        return easeOutName();
    default:
        return linearName();
    }
}

float tweenInterpolate(std::int32_t tween, float a, float b, float f) {
    const double fraction = f;
    float curve;
    switch (tween) {
    case TWEEN_LINEAR:
        // Linear stays in float and skips the double-precision curve.
        return a + (b - a) * f;
    case TWEEN_EASE_IN_OUT:
        // cos(pi f + pi) = -cos(pi f), so this is (1 - cos pi f) / 2: f = 0.5 gives 0.5.
        curve = static_cast<float>((std::cos(PI * fraction + PI) + 1.0) * 0.5);
        break;
    case TWEEN_EASE_IN:
        // cos(pi f / 2 + pi) + 1 = 1 - cos(pi f / 2): f = 0.5 gives about 0.293.
        curve = static_cast<float>(std::cos(PI * fraction * 0.5 + PI) + 1.0);
        break;
    case TWEEN_EASE_OUT:
        // f = 0.5 gives about 0.707, ahead of linear where ease-in lags behind it.
        curve = static_cast<float>(std::sin(PI * fraction * 0.5));
        break;
    default:
        // Immediate and unknown numbers hold the start value whatever f is.
        return a;
    }
    return a + (b - a) * curve;
}

}  // namespace math
