/*
 * Converts between window pixels and world space through the current game engine's 2D view, and
 * tests whether a position lies inside the window. All three builtins pop y first and then x, so
 * the script pushes x before y. Each value must be a number, or the pop fails and nothing is
 * pushed. toWorld and toScreen push x and then y, so one call's result lines up as the next call's
 * arguments.
 */
#include "bindings/CoordinateBuiltins.h"

#include "bang/Interpreter.h"
#include "bindings/BuiltinLookups.h"
#include "framework/GameEngine.h"
#include "framework/VideoServices.h"
#include "math/Point.h"
#include "math/Size.h"
#include "video/View2D.h"

namespace bindings {

using bang::BuiltinArguments;
using bang::Token;

namespace {

// Pops y, then x, each tested as a number.
bool popCoordinatePair(BuiltinArguments& arguments, const char16_t* xName, const char16_t* yName, Token& x,
                       Token& y) {
    // The && stops at the first failed pop, so x is popped only after y has passed its number
    // test.
    return arguments.pop(y, yName, bang::TYPE_NUM) && arguments.pop(x, xName, bang::TYPE_NUM);
}

void pushCoordinatePair(bang::Interpreter& interpreter, const math::Vector2D& point) {
    interpreter.push(Token(point.x));
    interpreter.push(Token(point.y));
}

}  // namespace

void builtin_toWorld(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_toWorld");
    Token x, y;
    if (!popCoordinatePair(arguments, u"screenX", u"screenY", x, y)) return;
    // The engine is looked up only after both numbers are in hand, so bad arguments are reported
    // before a missing engine.
    framework::GameEngine* engine = requireGameEngine(arguments);
    if (!engine) return;
    // Cut toward zero (saturating, NaN giving 0) to the pixel.
    pushCoordinatePair(interpreter, engine->view().pixelToWorld(math::Point(x.asInt(), y.asInt())));
}

void builtin_toScreen(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_toScreen");
    Token x, y;
    if (!popCoordinatePair(arguments, u"worldX", u"worldY", x, y)) return;
    framework::GameEngine* engine = requireGameEngine(arguments);
    if (!engine) return;
    // No rounding: a world position of (1.5, 2.25) goes through worldToScreen with its fractions
    // intact.
    pushCoordinatePair(interpreter, engine->view().worldToScreen(math::Vector2D(x.number(), y.number())));
}

void builtin_isOnScreen(bang::Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_isOnScreen");
    Token x, y;
    if (!popCoordinatePair(arguments, u"screenX", u"screenY", x, y)) return;
    const Size2D size = framework::videoServices().windowSize();
    const float px = x.number();
    const float py = y.number();
    // Both edges count: in an 800 by 600 window, (800, 600) is inside and (800.5, 0) is not. A NaN
    // fails every comparison and gives false.
    const bool inside = px >= 0.0f && px <= static_cast<float>(size.w) && py >= 0.0f && py <= static_cast<float>(size.h);
    interpreter.push(Token::fromBool(inside));
}

}  // namespace bindings
