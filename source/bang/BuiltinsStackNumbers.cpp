// Core builtins: stack access, numbers and geometry.
//
// Stack positions (index, putIndex) count from the top after the builtin's own
// operands are popped: 0 is the top, 1 the one below; negative positions count
// from the bottom: -1 is the bottom-most. Positions are made whole with
// math::round (halves go down). Points and directions are arrays of two or
// three numbers, the script form of math::Vector2D and math::Vector3D.

#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "bang/BuiltinArguments.h"
#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/NumberOperands.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace bang {

namespace {

// Overwrites every element equal to `from` with a copy of `to`, descending into
// nested arrays (which are never compared themselves). Each array is walked
// once, so an array that holds itself ends the walk too. The arrays still to
// walk wait in a list, so that arrays nested however deeply take no stack.
void replaceIn(const Array& outermost, const Token& from, const Token& to) {
    std::unordered_set<const void*> walked;
    container::Vector<Array> pending;
    pending.put(outermost);
    while (!pending.isEmpty()) {
        Array array = pending.pop();
        if (!walked.insert(array.identity()).second) continue;
        for (unsigned i = 0; i < array.size(); ++i) {
            const Token& element = array.get(i);
            if (element.type() == TYPE_ARRAY)
                pending.put(element.array());
            else if (element == from)
                array.put(to, i);
        }
    }
}

// The operand stack index (0 = top) that the whole position names among
// `depth` operands; false when there is none.
bool stackPosition(float position, unsigned depth, unsigned& index) {
    const std::int64_t k = math::round(position);
    if (k >= 0) {
        if (k >= depth) return false;
        index = static_cast<unsigned>(k);
    } else {
        if (-k > depth) return false;
        index = static_cast<unsigned>(depth + k);
    }
    return true;
}

// "n" number -> function(n).
template <class Function>
void numberFunction(Interpreter& interpreter, std::int32_t& failed, const char* namestring, Function function) {
    BuiltinArguments arguments(interpreter, failed, namestring);
    float n = 0.0f;
    if (!arguments.popNumber(u"n", n)) return;
    interpreter.push(Token(function(n)));
}

// Two points of the same kind (not type-tested by name; they must be arrays of
// enough numbers) -> the distance between them.
template <class Vector>
void pointDistance(Interpreter& interpreter, std::int32_t& failed, const char* namestring, unsigned count) {
    BuiltinArguments arguments(interpreter, failed, namestring);
    Token upper;
    Token lower;
    if (!arguments.pop(upper) || !arguments.pop(lower)) return;
    if (!checkNumberArray(arguments, lower, count) || !checkNumberArray(arguments, upper, count)) return;
    Vector a;
    Vector b;
    a.fromArray(lower);
    b.fromArray(upper);
    interpreter.push(Token((a - b).length()));
}

}  // namespace

// replace
void builtin_replace(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_replace");
    Token to;
    Token from;
    Token array;
    if (!arguments.pop(to) || !arguments.pop(from) || !arguments.pop(array, u"array", TYPE_ARRAY)) return;
    if (from.type() == TYPE_ARRAY || from.type() == TYPE_DICT) {
        arguments.fail(u"Unsupported source type for 'replace' builtin");
        return;
    }
    replaceIn(array.array(), from, to);
    interpreter.push(array);
}

// count
void builtin_count(Interpreter& interpreter, std::int32_t&) {
    interpreter.push(Token(static_cast<float>(interpreter.stackSize())));
}

// clearstack
void builtin_clearstack(Interpreter& interpreter, std::int32_t&) {
    Token discarded;
    while (interpreter.stackSize() > 0) interpreter.pop(discarded);
}

// index
void builtin_index(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_index");
    float v = 0.0f;
    if (!arguments.popNumber(u"v", v)) return;
    unsigned position = 0;
    if (!stackPosition(v, interpreter.stackSize(), position)) {
        arguments.fail(u"index out of bounds");
        return;
    }
    // push copies a token of the stack's own block before the block moves.
    interpreter.push(*interpreter.operandAt(position));
}

// putIndex
void builtin_putIndex(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_putIndex");
    Token value;
    float index = 0.0f;
    if (!arguments.pop(value) || !arguments.popNumber(u"index", index)) return;
    unsigned position = 0;
    if (!stackPosition(index, interpreter.stackSize(), position)) {
        arguments.fail(u"index out of bounds");
        return;
    }
    *interpreter.operandAt(position) = std::move(value);
}

// round: halves go down; the result goes through a 32-bit integer.
void builtin_round(Interpreter& interpreter, std::int32_t& failed) {
    numberFunction(interpreter, failed, "builtin_round", [](float n) { return static_cast<float>(math::round(n)); });
}

// floor
void builtin_floor(Interpreter& interpreter, std::int32_t& failed) {
    numberFunction(interpreter, failed, "builtin_floor", [](float n) { return std::floor(n); });
}

// ceil
void builtin_ceil(Interpreter& interpreter, std::int32_t& failed) {
    numberFunction(interpreter, failed, "builtin_ceil", [](float n) { return std::ceil(n); });
}

// abs
void builtin_abs(Interpreter& interpreter, std::int32_t& failed) {
    numberFunction(interpreter, failed, "builtin_abs", [](float n) { return std::fabs(n); });
}

// random: a number from bottom to top, both ends reachable; top itself, with
// nothing drawn, unless bottom < top.
void builtin_random(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_random");
    float top = 0.0f;
    float bottom = 0.0f;
    if (!arguments.popNumber(u"top", top) || !arguments.popNumber(u"bottom", bottom)) return;
    interpreter.push(Token(math::randomFloat(bottom, top)));
}

// rotate2D: a new vector, turned by the angle in degrees ((1, 0) by 90 gives (0, -1)).
void builtin_rotate2D(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_rotate2D");
    float angle = 0.0f;
    Token operand;
    if (!arguments.popNumber(u"angle", angle) || !arguments.pop(operand)) return;
    if (!checkNumberArray(arguments, operand, 2)) return;
    math::Vector2D vector;
    vector.fromArray(operand);
    vector.rotate(angle);
    interpreter.push(vector.toArray());
}

// constructRandomVector2D: a unit vector in a random whole-degree direction.
void builtin_constructRandomVector2D(Interpreter& interpreter, std::int32_t&) {
    math::Vector2D vector;
    vector.setRandomDirection();
    interpreter.push(vector.toArray());
}

// distance2D
void builtin_distance2D(Interpreter& interpreter, std::int32_t& failed) {
    pointDistance<math::Vector2D>(interpreter, failed, "builtin_distance2D", 2);
}

// distance3D
void builtin_distance3D(Interpreter& interpreter, std::int32_t& failed) {
    pointDistance<math::Vector3D>(interpreter, failed, "builtin_distance3D", 3);
}

}  // namespace bang
