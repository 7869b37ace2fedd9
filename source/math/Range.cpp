/*
 * Each range orders its two ends before drawing and then passes them either to the
 * shared-generator functions or to a given math::Random. Ends stored in either order therefore
 * give the same result.
 */
#include "math/Range.h"

#include <algorithm>

#include "math/Random.h"

namespace math {

float FloatRange::random() const {
    // Equal ends fail the a < b test, and then randomFloat returns that end.
    return randomFloat(std::min(m_first, m_second), std::max(m_first, m_second));
}

float FloatRange::random(Random& generator) const {
    return generator.nextFloat(std::min(m_first, m_second), std::max(m_first, m_second));
}

std::int32_t IntRange::random() const {
    return randomInt(std::min(m_first, m_second), std::max(m_first, m_second));
}

std::int32_t IntRange::random(Random& generator) const {
    return generator.nextInt(std::min(m_first, m_second), std::max(m_first, m_second));
}

std::uint32_t UIntRange::random() const {
    // The ends are ordered as unsigned values, before the conversion to int.
    const std::uint32_t low = std::min(m_first, m_second);
    const std::uint32_t high = std::max(m_first, m_second);
    return static_cast<std::uint32_t>(randomInt(static_cast<int>(low), static_cast<int>(high)));
}

std::uint32_t UIntRange::random(Random& generator) const {
    const std::uint32_t low = std::min(m_first, m_second);
    const std::uint32_t high = std::max(m_first, m_second);
    return static_cast<std::uint32_t>(generator.nextInt(static_cast<int>(low), static_cast<int>(high)));
}

}  // namespace math
