#pragma once
// The script form shared by the math value types: a literal array of numbers in
// field order. Reading checks the form first, because data typos must never
// crash the game: a value that is not an array of enough numbers is treated as
// absent, with one log line. The token conversions (bang/Conversion.h) and the
// builtins that take vectors check their operands with the same test.

#include "bang/Token.h"

namespace math {

// A literal array token holding a new array of exactly `count` numbers.
bang::Token makeNumberArray(const float* values, unsigned count);

// What keeps `token` from being an array whose first `count` elements are
// numbers, in words ("value is type 'string', should be type 'array' of 2
// numbers", "array element 1 is type 'symbol', should be type 'number'"); empty
// when nothing does.
String numberArrayProblem(const bang::Token& token, unsigned count);
// The same for an array (the length and the elements only).
String numberArrayProblem(const bang::Array& array, unsigned count);

// True when `token` is an array of at least `count` elements whose first
// `count` are numbers. Otherwise logs one line, `reader`, ": " and the
// problem, and returns false.
bool isNumberArray(const bang::Token& token, unsigned count, const char16_t* reader);

}  // namespace math
