#pragma once
// The dictionary form shared by the shapes, bounds, transforms and splines: each
// member is stored under a fixed key. These are the math readers' short names
// for bang::lookup (bang/Lookup.h), which does the work: an absent key leaves
// its member unchanged, and a value of the wrong type (or an array form too
// short or holding other values) is treated as absent with one log line that
// starts with `reader` and names the key and both types.

#include "bang/Lookup.h"

namespace math {

// The value stored under `key` when it has `type`; null when the key is absent
// or holds another type.
inline const bang::Token* lookupOfType(const bang::Dictionary& dictionary, Symbol key, bang::TokenType type,
                                       const char16_t* reader) {
    return bang::lookupValue(dictionary, key, type, reader);
}

// A number under `key` into `out`; true when `out` was set.
inline bool readNumber(const bang::Dictionary& dictionary, Symbol key, float& out, const char16_t* reader) {
    return bang::lookup(dictionary, key, bang::TYPE_NUM, out, reader);
}

// An array of at least two (three) numbers under `key` into `out`; true when
// `out` was set.
inline bool readVector2D(const bang::Dictionary& dictionary, Symbol key, Vector2D& out, const char16_t* reader) {
    return bang::lookup(dictionary, key, bang::TYPE_ARRAY, out, reader);
}
inline bool readVector3D(const bang::Dictionary& dictionary, Symbol key, Vector3D& out, const char16_t* reader) {
    return bang::lookup(dictionary, key, bang::TYPE_ARRAY, out, reader);
}

}  // namespace math
