/*
 * Shared helpers for the math tests: gtest printers so failing value types show their components,
 * builders for literal array tokens of tokens or numbers, and text forms for comparing results,
 * such as the numbers of an array token, captured log text with its line count, and bytes as hex.
 * The file helpers go through a temporary directory: written hex-dumps what a write callback puts
 * in a fresh file, and Bytes opens a buffer over given bytes so read code can run against it.
 */
#pragma once
// Printers, small token builders and binary-form helpers for the math value
// type tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "math/Color.h"
#include "math/Point.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "string/XString.h"
#include "support/TestSupport.h"

namespace math {
// These sit in namespace math so gtest finds them by argument-dependent lookup for the math types.
inline void PrintTo(const Vector2D& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3D& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace math

// Color is used unqualified, so its printer is declared in the global namespace alongside it.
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
        // Numbers print through gtest's own printer, the same form EXPECT messages use; any other
        // token type becomes "?" so the positions stay visible.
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
    // Counts newline characters, so a last line without a trailing newline is not counted.
    for (char c : text) lines += c == '\n';
    return lines;
}

// Two hex digits a byte, blank-separated: "00 00 80 3F".
inline std::string hex(const std::string& bytes) {
    std::string text;
    char cell[4];
    for (unsigned char byte : bytes) {
        // cell holds a blank, two hex digits and the terminating zero; only the first byte is
        // written without the leading blank.
        std::snprintf(cell, sizeof(cell), text.empty() ? "%02X" : " %02X", byte);
        text += cell;
    }
    return text;
}

// What `write` writes to a fresh file, as hex.
inline std::string written(const std::function<bool(std::FILE*)>& write) {
    testing_support::TempDir dir;
    return hex(testing_support::writtenBytes(write, dir.file("value.bin")));
}

// A buffer holding `bytes`.
struct Bytes {
    // The file is written and the buffer opened in the constructor body, after both members are
    // built; members are destroyed in reverse order, so the buffer goes before the directory.
    explicit Bytes(const std::string& bytes) {
        const std::string path = dir.file("value.bin");
        testing_support::writeFile(path, bytes);
        buffer.open(string::fromUtf8(path));
    }
    testing_support::TempDir dir;
    file::BufferBinary buffer;
};

// Each component within `tolerance`.
inline void expectNear(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
    // Each component is checked on its own, and every failure message prints the whole actual
    // value.
    EXPECT_NEAR(actual.m_r, expected.m_r, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.m_g, expected.m_g, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.m_b, expected.m_b, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.m_a, expected.m_a, tolerance) << testing::PrintToString(actual);
}
inline void expectNear(const math::Vector2D& actual, const math::Vector2D& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << testing::PrintToString(actual);
}
inline void expectNear(const math::Vector3D& actual, const math::Vector3D& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << testing::PrintToString(actual);
}

}  // namespace math_test
