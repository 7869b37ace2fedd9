#pragma once
// Helpers for the particle-system tests: bytes from hex text, binary records
// written to a temporary file and read back, and a stand-in for a running
// system's place in space.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "file/BufferBinary.h"
#include "math/MathTestSupport.h"
#include "math/Spatial3D.h"
#include "support/TestSupport.h"

namespace particle_test {

// Bytes from blank-separated hex pairs: "01 FF" -> "\x01\xFF".
inline std::string bytes(const std::string& hex) {
    std::string out;
    for (std::size_t i = 0; i < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

// A billboard record naming the prototype "spark", with a colour (tag 1), an
// alignment (tag 16) and a tag that carries nothing (40).
inline const std::string& sparkBillboard() {
    static const std::string hex =
        "01 01 73 70 61 72 6B 00 "
        "01 00 00 80 3F 00 00 00 3F 00 00 00 00 00 00 80 3F "
        "10 02 00 00 00 "
        "28 "
        "FF";
    return hex;
}

// What `write` writes, as hex ("" when it writes nothing).
inline std::string written(const std::function<bool(std::FILE*)>& write) { return math_test::written(write); }

// The running system as spouts and movers see it: a place in space.
class Place : public math::Spatial3D {
public:
    explicit Place(const math::Vector3D& at = math::Vector3D()) { m_position = at; }
};

// One temporary file reloaded with new bytes for each of many buffers.
class ScratchBuffer {
public:
    file::BufferBinary& load(const std::string& bytes) {
        const std::string path = m_dir.file("scratch.bin");
        testing_support::writeFile(path, bytes);
        m_buffer.open(string::fromUtf8(path));
        return m_buffer;
    }

private:
    testing_support::TempDir m_dir;
    file::BufferBinary m_buffer;
};

using math_test::Bytes;
using math_test::countLines;
using math_test::logOf;

}  // namespace particle_test
