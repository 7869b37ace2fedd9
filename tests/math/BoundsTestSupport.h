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

inline std::string hex(const std::string& bytes) {
    std::string text;
    char cell[4];
    for (unsigned char byte : bytes) {
        std::snprintf(cell, sizeof(cell), text.empty() ? "%02X" : " %02X", byte);
        text += cell;
    }
    return text;
}

// What `write` writes to a fresh file, as hex.
inline std::string written(const std::function<bool(std::FILE*)>& write) {
    testing_support::TempDir dir;
    const std::string path = dir.file("value.bin");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(write(file));
    std::fclose(file);
    return hex(testing_support::readFile(path));
}

// A buffer holding `bytes`.
struct Bytes {
    explicit Bytes(const std::string& bytes) {
        const std::string path = dir.file("value.bin");
        testing_support::writeFile(path, bytes);
        buffer.open(string::fromUtf8(path));
    }
    testing_support::TempDir dir;
    file::BufferBinary buffer;
};

}  // namespace bounds_test
