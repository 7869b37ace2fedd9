#pragma once
// Builders and printers for the tests of the 2D bounds and the planar geometry.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "math/MathTestSupport.h"
#include "math/Rectangle.h"
#include "support/TestSupport.h"

namespace math {
inline void PrintTo(const Rectangle& r, std::ostream* os) {
    *os << "(" << r.m_x << ", " << r.m_y << ", " << r.m_w << ", " << r.m_h << ")";
}
}  // namespace math

namespace bounds_test {

// A dictionary of the given key and value pairs.
inline bang::Dictionary dictionaryOf(std::initializer_list<std::pair<const char16_t*, bang::Token>> entries) {
    bang::Dictionary dictionary;
    for (const auto& entry : entries) dictionary.insert(Symbol(entry.first), entry.second);
    return dictionary;
}

inline bang::Token symbolToken(const char16_t* text) { return bang::Token(Symbol(text)); }

// The binary-form helpers, under the names these tests use.
using math_test::Bytes;
using math_test::hex;
using math_test::written;

}  // namespace bounds_test
