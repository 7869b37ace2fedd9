#pragma once
// math::GridAddress: the unsigned cell address (x, y) of a grid, with a script
// form (an array of two numbers [x y]).

#include <cstdint>

namespace bang {
class Token;
}

namespace math {

class GridAddress {
public:
    GridAddress() = default;
    GridAddress(std::uint32_t x_, std::uint32_t y_) : x(x_), y(y_) {}

    void set(std::uint32_t x_, std::uint32_t y_) {
        x = x_;
        y = y_;
    }
    bool operator==(const GridAddress& o) const { return x == o.x && y == o.y; }

    // A literal array token of two numbers [x y].
    bang::Token toArray() const;
    // Reads elements 0 and 1 as unsigned numbers. A value that is not an array
    // of at least two numbers leaves the address unchanged, logs one line and
    // returns false.
    bool fromArray(const bang::Token& token);

    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

}  // namespace math
