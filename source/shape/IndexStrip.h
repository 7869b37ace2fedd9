#pragma once
// shape::IndexStrip: the order in which a shape draws its vertices, a count
// and that many 16-bit vertex indices. A shape's strips and fans are both
// index strips. A strip is made empty; allocate sizes it (the new indices are
// 0 until written); set keeps the low 16 bits of what it is given.
//
// Data form: a dictionary with "corners", an array of numbers. Each number is
// truncated toward zero into a 32-bit integer (values beyond the range stop at
// its ends, NaN gives 0) and stored as its low 16 bits, so 2.9 gives 2 and
// 65537 gives 1. Without "corners" the strip keeps what it holds. Strips are
// never written back.

#include <cstdint>
#include <vector>

namespace bang {
class Dictionary;
}

namespace shape {

class IndexStrip {
public:
    IndexStrip() = default;

    // count indices, all 0, in place of the old ones.
    void allocate(std::uint32_t count) { m_indices.assign(count, 0); }
    // The low 16 bits of the index at the position; nothing past the end.
    void set(std::uint32_t position, std::uint32_t index) {
        if (position < m_indices.size()) m_indices[position] = static_cast<std::uint16_t>(index & 0xFFFFu);
    }
    // 0 past the end.
    std::uint16_t get(std::uint32_t position) const {
        return position < m_indices.size() ? m_indices[position] : std::uint16_t(0);
    }
    std::uint32_t count() const { return static_cast<std::uint32_t>(m_indices.size()); }
    const std::uint16_t* indices() const { return m_indices.data(); }

    // "corners", as above. A "corners" value that is no array, or an element
    // that is no number, is logged; an element that is no number stores 0.
    void read(const bang::Dictionary& dictionary);

private:
    std::vector<std::uint16_t> m_indices;
};

}  // namespace shape
