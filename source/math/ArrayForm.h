#pragma once
// The script form shared by the math value types: a literal array of numbers in
// field order. Reading checks the form first, because data typos must never
// crash the game: a value that is not an array of enough numbers is treated as
// absent, with one log line.

#include "bang/Token.h"

namespace math {

// A literal array token holding a new array of exactly `count` numbers.
bang::Token makeNumberArray(const float* values, unsigned count);

// True when `token` is an array of at least `count` elements whose first
// `count` are numbers. Otherwise logs one line that starts with `reader` and
// names the type found and the type expected, and returns false.
bool isNumberArray(const bang::Token& token, unsigned count, const char16_t* reader);

}  // namespace math
