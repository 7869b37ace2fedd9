#pragma once
// Printers and small token builders for the math value type tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "bang/Token.h"
#include "math/Color.h"
#include "math/Point.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "support/TestSupport.h"

namespace math {
inline void PrintTo(const Vector2D& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3D& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace math

inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.m_r << ", " << c.m_g << ", " << c.m_b << ", " << c.m_a << ")";
}

namespace math_test {

// A literal array token of the given tokens.
inline bang::Token arrayOf(std::initializer_list<bang::Token> elements) {
    bang::Array array;
    for (const bang::Token& element : elements) array.append(element);
    return bang::Token(array, false);
}

// A literal array token of numbers.
inline bang::Token numbers(std::initializer_list<float> values) {
    bang::Array array;
    for (float value : values) array.append(bang::Token(value));
    return bang::Token(array, false);
}

// The numbers of an array token, as text "[a b c]" (non-numbers as "?").
inline std::string numbersText(const bang::Token& token) {
    if (token.type() != bang::TYPE_ARRAY) return "not an array";
    std::string text = "[";
    const bang::Array& array = token.array();
    for (unsigned i = 0; i < array.size(); ++i) {
        if (i) text += " ";
        const bang::Token& element = array.get(i);
        text += element.type() == bang::TYPE_NUM ? testing::PrintToString(element.number()) : "?";
    }
    return text + "]";
}

// The log lines written while `read` runs.
template <class Read>
std::string logOf(Read read) {
    testing_support::CaptureStream capture;
    read();
    return capture.text();
}

inline int countLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace math_test
