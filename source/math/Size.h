#pragma once
// Size2D: a width and a height as unsigned 32-bit integers (pictures, windows,
// grids).
//
// External forms: a script form (an array of two numbers [w h]) and a binary
// form (two little-endian unsigned 32-bit integers, no header).

#include <cstdint>
#include <cstdio>

namespace bang {
class Token;
}
namespace file {
class BufferBinary;
}

class Size2D {
public:
    Size2D() = default;
    Size2D(std::uint32_t w_, std::uint32_t h_) : w(w_), h(h_) {}

    void set(std::uint32_t w_, std::uint32_t h_) {
        w = w_;
        h = h_;
    }

    // A literal array token of two numbers [w h].
    bang::Token toArray() const;
    // Reads elements 0 and 1 as unsigned numbers (truncated toward zero, low 32
    // bits). A value that is not an array of at least two numbers leaves the
    // size unchanged, logs one line and returns false.
    bool fromArray(const bang::Token& token);
    // 8 bytes: w, h. Returns whether the write succeeded.
    bool serialize(std::FILE* file) const;
    // Fewer than 8 bytes left: unchanged, one log line, false.
    bool deserialize(file::BufferBinary& buffer);

    std::uint32_t w = 0;
    std::uint32_t h = 0;
};
