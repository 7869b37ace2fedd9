// Core builtins: arithmetic, comparison and logic.
//
// Numbers are floats throughout; every numeric result is pushed as a new
// literal number. ==, !=, not, and, or push `true` / `false` as executable
// symbols, the ordering comparisons as literal ones. In every two-operand
// builtin the top operand is popped and tested first.

#include <functional>

#include "bang/BuiltinArguments.h"
#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "bang/NumberOperands.h"
#include "math/Numeric.h"

namespace bang {

namespace {

void pushResult(Interpreter& interpreter, float value) { interpreter.push(Token(value)); }
void pushResult(Interpreter& interpreter, bool value) { interpreter.push(Token::fromBool(value)); }

// The truth values that the equality and logic builtins push.
void pushExecutableBool(Interpreter& interpreter, bool value) {
    interpreter.push(Token(value ? trueSymbol() : falseSymbol(), true));
}

// "lhs" number; "rhs" number -> operation(lhs, rhs), a number or a literal truth value.
template <class Operation>
void numberOperator(Interpreter& interpreter, std::int32_t& failed, const char* namestring, Operation operation) {
    BuiltinArguments arguments(interpreter, failed, namestring);
    float lhs = 0.0f;
    float rhs = 0.0f;
    if (!arguments.popNumber(u"rhs", rhs) || !arguments.popNumber(u"lhs", lhs)) return;
    pushResult(interpreter, operation(lhs, rhs));
}

// Two values of any type -> operation(lower, upper) as an executable truth value.
template <class Operation>
void valueOperator(Interpreter& interpreter, std::int32_t& failed, const char* namestring, Operation operation) {
    BuiltinArguments arguments(interpreter, failed, namestring);
    Token upper;
    Token lower;
    if (!arguments.pop(upper) || !arguments.pop(lower)) return;
    pushExecutableBool(interpreter, operation(lower, upper));
}

// "name" symbol; "number" number: the binding the name resolves to becomes
// operation(value, number), in whichever dictionary holds it.
template <class Operation>
void updateOperator(Interpreter& interpreter, std::int32_t& failed, const char* namestring, Operation operation) {
    BuiltinArguments arguments(interpreter, failed, namestring);
    float number = 0.0f;
    Symbol name;
    if (!arguments.popNumber(u"number", number) || !arguments.popSymbol(u"name", name)) return;
    Token* bound = interpreter.lookup(name);
    if (!bound) {
        // The look-up has reported the undefined name; there is nothing to change.
        failed = 1;
        return;
    }
    if (bound->type() != TYPE_NUM) {
        String detail(u"'");
        detail.concat(name.text());
        detail.concat(u"' is bound to type '");
        detail.concat(typeName(bound->type()));
        detail.concat(u"', should be type 'number'");
        arguments.fail(detail);
        return;
    }
    *bound = Token(operation(bound->number(), number));
}

// "array" array below a "scalar" number: a new array of each element combined
// with the scalar.
template <class Operation>
void scaleOperator(Interpreter& interpreter, std::int32_t& failed, const char* namestring, Operation operation) {
    BuiltinArguments arguments(interpreter, failed, namestring);
    float scalar = 0.0f;
    Token array;
    if (!arguments.popNumber(u"scalar", scalar) || !arguments.pop(array, u"array", TYPE_ARRAY)) return;
    const Array& elements = array.array();
    if (!checkNumberArray(arguments, array, elements.size(), u"array")) return;
    Array result(elements.size());
    for (unsigned i = 0; i < elements.size(); ++i)
        result.put(Token(operation(elements.getTyped(i, TYPE_NUM).number(), scalar)), i);
    interpreter.push(Token(result));
}

}  // namespace

// ==
void builtin_eq(Interpreter& interpreter, std::int32_t& failed) {
    valueOperator(interpreter, failed, "builtin_eq", std::equal_to<Token>());
}

// !=
void builtin_not_eq(Interpreter& interpreter, std::int32_t& failed) {
    valueOperator(interpreter, failed, "builtin_not_eq", std::not_equal_to<Token>());
}

// neg
void builtin_neg(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_neg");
    float n = 0.0f;
    if (!arguments.popNumber(u"n", n)) return;
    interpreter.push(Token(-n));
}

// +
void builtin_add(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_add", std::plus<float>());
}

// -
void builtin_subtract(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_subtract", std::minus<float>());
}

// *
void builtin_multiply(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_multiply", std::multiplies<float>());
}

// /   (a zero divisor gives an infinite or not-a-number result)
void builtin_divide(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_divide", std::divides<float>());
}

// +=
void builtin_plusEquals(Interpreter& interpreter, std::int32_t& failed) {
    updateOperator(interpreter, failed, "builtin_plusEquals", std::plus<float>());
}

// -=
void builtin_minusEquals(Interpreter& interpreter, std::int32_t& failed) {
    updateOperator(interpreter, failed, "builtin_minusEquals", std::minus<float>());
}

// *=
void builtin_timesEquals(Interpreter& interpreter, std::int32_t& failed) {
    updateOperator(interpreter, failed, "builtin_timesEquals", std::multiplies<float>());
}

// /=
void builtin_divideEquals(Interpreter& interpreter, std::int32_t& failed) {
    updateOperator(interpreter, failed, "builtin_divideEquals", std::divides<float>());
}

// vectorAdd: element i of the result is lhs[i] + rhs[i], as long as lhs; rhs
// must have at least as many numbers (further elements are ignored).
void builtin_vectorAdd(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_vectorAdd");
    Token rhs;
    Token lhs;
    if (!arguments.pop(rhs, u"rhs", TYPE_ARRAY) || !arguments.pop(lhs, u"lhs", TYPE_ARRAY)) return;
    const unsigned n = lhs.array().size();
    if (!checkNumberArray(arguments, lhs, n, u"lhs") || !checkNumberArray(arguments, rhs, n, u"rhs")) return;
    Array result(n);
    for (unsigned i = 0; i < n; ++i)
        result.put(Token(lhs.array().getTyped(i, TYPE_NUM).number() + rhs.array().getTyped(i, TYPE_NUM).number()), i);
    interpreter.push(Token(result));
}

// vectorScale
void builtin_vectorScale(Interpreter& interpreter, std::int32_t& failed) {
    scaleOperator(interpreter, failed, "builtin_vectorScale", std::multiplies<float>());
}

// vectorDivide   (a zero scalar is not tested)
void builtin_vectorDivide(Interpreter& interpreter, std::int32_t& failed) {
    scaleOperator(interpreter, failed, "builtin_vectorDivide", std::divides<float>());
}

// modulus: the remainder of the operands truncated to integers, with the sign
// of lhs. A divisor that truncates to 0 has no remainder and is reported.
void builtin_modulus(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_modulus");
    float rhs = 0.0f;
    float lhs = 0.0f;
    if (!arguments.popNumber(u"rhs", rhs) || !arguments.popNumber(u"lhs", lhs)) return;
    const std::int32_t divisor = math::truncateToInt(rhs);
    const std::int32_t dividend = math::truncateToInt(lhs);
    if (divisor == 0) {
        arguments.fail(u"division by zero");
        return;
    }
    // -1 divides everything; asking the processor would overflow on the smallest integer.
    const std::int32_t remainder = divisor == -1 ? 0 : dividend % divisor;
    interpreter.push(Token(static_cast<float>(remainder)));
}

// max: lhs when rhs < lhs, else rhs (so rhs on a tie or with a NaN).
void builtin_max(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_max", [](float lhs, float rhs) { return rhs < lhs ? lhs : rhs; });
}

// min: lhs when rhs > lhs, else rhs.
void builtin_min(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_min", [](float lhs, float rhs) { return rhs > lhs ? lhs : rhs; });
}

// <
void builtin_lessthan(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_lessthan", std::less<float>());
}

// >
void builtin_greaterthan(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_greaterthan", std::greater<float>());
}

// <=
void builtin_lessorequal(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_lessorequal", std::less_equal<float>());
}

// >=
void builtin_greaterorequal(Interpreter& interpreter, std::int32_t& failed) {
    numberOperator(interpreter, failed, "builtin_greaterorequal", std::greater_equal<float>());
}

// not
void builtin_not(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_not");
    Token value;
    if (!arguments.pop(value)) return;
    pushExecutableBool(interpreter, value.isFalse());
}

// and
void builtin_and(Interpreter& interpreter, std::int32_t& failed) {
    valueOperator(interpreter, failed, "builtin_and",
                  [](const Token& lower, const Token& upper) { return !lower.isFalse() && !upper.isFalse(); });
}

// or
void builtin_or(Interpreter& interpreter, std::int32_t& failed) {
    valueOperator(interpreter, failed, "builtin_or",
                  [](const Token& lower, const Token& upper) { return !lower.isFalse() || !upper.isFalse(); });
}

}  // namespace bang
