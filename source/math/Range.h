#pragma once
// Ranges that draw a random value between two ends given in either order.

#include <cstdint>

namespace math {

class Random;

class FloatRange {
public:
    FloatRange() = default;
    FloatRange(float first, float second) : m_first(first), m_second(second) {}

    // randomFloat / nextFloat between the smaller and the larger end.
    float random() const;
    float random(Random& generator) const;

    float m_first = 0.0f;
    float m_second = 0.0f;
};

class IntRange {
public:
    IntRange() = default;
    IntRange(std::int32_t first, std::int32_t second) : m_first(first), m_second(second) {}

    std::int32_t random() const;
    std::int32_t random(Random& generator) const;

    std::int32_t m_first = 0;
    std::int32_t m_second = 0;
};

class UIntRange {
public:
    UIntRange() = default;
    UIntRange(std::uint32_t first, std::uint32_t second) : m_first(first), m_second(second) {}

    // The ends are ordered as unsigned values, then drawn with randomInt / nextInt.
    std::uint32_t random() const;
    std::uint32_t random(Random& generator) const;

    std::uint32_t m_first = 0;
    std::uint32_t m_second = 0;
};

}  // namespace math
