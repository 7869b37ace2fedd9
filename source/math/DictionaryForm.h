#pragma once
// The dictionary form shared by the shapes, bounds and transforms: each member
// is stored under a fixed key. Reading never fails as a whole: an absent key
// leaves its member unchanged, and a value of the wrong type is treated as
// absent with one log line naming the key, the type found and the type expected.

#include "bang/Token.h"

namespace math {

class Vector2D;
class Vector3D;

// The value stored under `key` when it has `type`; null when the key is absent;
// null with one log line (starting with `reader`) when it holds another type.
const bang::Token* lookupOfType(const bang::Dictionary& dictionary, Symbol key, bang::TokenType type,
                                const char16_t* reader);

// A number under `key` into `out`; true when `out` was set.
bool readNumber(const bang::Dictionary& dictionary, Symbol key, float& out, const char16_t* reader);
// An array of at least two (three) numbers under `key` into `out`; true when
// `out` was set. An array too short or holding other values is logged too.
bool readVector2D(const bang::Dictionary& dictionary, Symbol key, Vector2D& out, const char16_t* reader);
bool readVector3D(const bang::Dictionary& dictionary, Symbol key, Vector3D& out, const char16_t* reader);

}  // namespace math
