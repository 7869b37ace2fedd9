// Core builtins: arrays.
//
// An array token is a handle on shared storage: fill, put, append,
// appendArray and removeByIndex change it in place and push nothing; only ]
// and array make new storage (literal arrays). Elements pushed or stored are
// token copies. Indexes are made whole by truncation toward zero (at,
// removeByIndex) or by math::round (put, halves go down).

#include <cstdint>

#include "bang/BuiltinArguments.h"
#include "bang/Builtins.h"
#include "bang/Interpreter.h"
#include "math/Numeric.h"
#include "math/Random.h"

namespace bang {

namespace {

const char16_t* const OUT_OF_BOUNDS = u"array index out of bounds";

Symbol openingBracket() {
    static const Symbol symbol(u"[");
    return symbol;
}

// The element index that the whole number names in an array of `size`; false
// when it lies outside 0 to size - 1.
bool elementIndex(std::int32_t whole, unsigned size, unsigned& index) {
    if (whole < 0 || static_cast<std::uint32_t>(whole) >= size) return false;
    index = static_cast<unsigned>(whole);
    return true;
}

// "a" array; "<indexName>" number, the index made whole by `whole`. False after
// reporting (a wrong operand or an index outside the array).
template <class Whole>
bool popArrayAndIndex(BuiltinArguments& arguments, const char16_t* indexName, Whole whole, Array& array,
                      unsigned& index) {
    float number = 0.0f;
    if (!arguments.popNumber(indexName, number) || !arguments.popArray(u"a", array)) return false;
    if (!elementIndex(whole(number), array.size(), index)) return arguments.fail(OUT_OF_BOUNDS);
    return true;
}

}  // namespace

// ]   (the operands above the nearest opening bracket become a new array)
void builtin_makearray(Interpreter& interpreter, std::int32_t& failed) {
    unsigned n = 0;
    if (!operandsAboveMark(interpreter.operands(), openingBracket(), n)) {
        reportBuiltinFailure(interpreter, failed, "builtin_makearray", u"Unmatched ']'");
        return;
    }
    Array array(n);
    for (unsigned i = n; i-- > 0;) interpreter.pop(array.get(i));
    Token bracket;
    interpreter.pop(bracket);
    interpreter.push(Token(array));
}

// array   (that many error tokens; a negative size is reported)
void builtin_array(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_array");
    Token size;
    if (!arguments.pop(size, u"size", TYPE_NUM)) return;
    if (size.number() <= -1.0f) {
        arguments.fail(u"array size is negative");
        return;
    }
    // A size from damaged data must not take all the memory there is: no script
    // needs more elements than this (256 MB of tokens).
    constexpr float MAX_ARRAY_SIZE = 16777216.0f;
    if (!(size.number() <= MAX_ARRAY_SIZE)) {
        arguments.fail(u"array size is too large");
        return;
    }
    const unsigned n = size.asUnsigned();
    if (!Interpreter::runMayBuild(static_cast<std::uint64_t>(n) * sizeof(Token))) {
        arguments.fail(u"array size is more than a run to the end may build");
        return;
    }
    interpreter.push(Token(Array(n)));
}

// unpack
void builtin_unpack(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_unpack");
    Array array;
    if (!arguments.popArray(u"a", array)) return;
    for (unsigned i = 0; i < array.size(); ++i) interpreter.push(array.get(i));
}

// fill
void builtin_fill(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_fill");
    Token value;
    Array array;
    if (!arguments.pop(value) || !arguments.popArray(u"a", array)) return;
    for (unsigned i = 0; i < array.size(); ++i) array.put(value, i);
}

// size
void builtin_size(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_size");
    Array array;
    if (!arguments.popArray(u"a", array)) return;
    interpreter.push(Token(static_cast<float>(array.size())));
}

// at   (the index truncated toward zero)
void builtin_at(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_at");
    Array array;
    unsigned index = 0;
    if (!popArrayAndIndex(arguments, u"i", math::truncateToInt, array, index)) return;
    interpreter.push(array.get(index));
}

// atRandom   (an empty array has no element to pick and is reported)
void builtin_atRandom(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_atRandom");
    Array array;
    if (!arguments.popArray(u"a", array)) return;
    if (array.size() == 0) {
        arguments.fail(OUT_OF_BOUNDS);
        return;
    }
    const int index = math::randomInt(0, static_cast<int>(array.size() - 1));
    interpreter.push(array.get(static_cast<unsigned>(index)));
}

// put   (the index rounded, halves down)
void builtin_put(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_put");
    Token value;
    Array array;
    unsigned index = 0;
    if (!arguments.pop(value) || !popArrayAndIndex(arguments, u"i", math::round, array, index)) return;
    array.put(value, index);
}

// append
void builtin_append(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_append");
    Token value;
    Array array;
    if (!arguments.pop(value) || !arguments.popArray(u"a", array)) return;
    array.append(std::move(value));
}

// appendArray   (an array appended to itself gets each of its elements once)
void builtin_appendArray(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_appendArray");
    Array b;
    Array a;
    if (!arguments.popArray(u"b", b) || !arguments.popArray(u"a", a)) return;
    a.appendArray(b);
}

// firstIndexOf   (-1 when no element equals the value)
void builtin_firstIndexOf(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_firstIndexOf");
    Token value;
    Array array;
    if (!arguments.pop(value) || !arguments.popArray(u"a", array)) return;
    float found = -1.0f;
    for (unsigned i = 0; i < array.size(); ++i) {
        if (array.get(i) == value) {
            found = static_cast<float>(i);
            break;
        }
    }
    interpreter.push(Token(found));
}

// removeByIndex   (the last element moves into the gap; the index truncated toward zero)
void builtin_removeByIndex(Interpreter& interpreter, std::int32_t& failed) {
    BuiltinArguments arguments(interpreter, failed, "builtin_removeByIndex");
    Array array;
    unsigned index = 0;
    if (!popArrayAndIndex(arguments, u"index", math::truncateToInt, array, index)) return;
    array.removeUnordered(index);
}

}  // namespace bang
