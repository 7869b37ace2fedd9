#pragma once
// mesh::IndexList: one run of 16-bit vertex indices of a mesh part and how the
// run is drawn: 0 a triangle list, 1 a triangle strip, 2 a triangle fan. A
// list is drawn only while its indices lie below the vertex count; it checks
// them once for each set of indices and count.

#include <cstdint>
#include <vector>

namespace mesh {

class IndexList {
public:
    static constexpr std::int32_t LIST = 0;
    static constexpr std::int32_t STRIP = 1;
    static constexpr std::int32_t FAN = 2;

    // No indices.
    explicit IndexList(std::int32_t kind) : m_kind(kind) {}

    // count indices, all 0, in place of the old ones.
    void allocate(std::uint32_t count) {
        m_indices.assign(count, 0);
        m_checkedAgainst = UNCHECKED;
    }
    // Nothing for a position past the end.
    void set(std::uint32_t position, std::uint16_t index) {
        if (position >= m_indices.size()) return;
        m_indices[position] = index;
        m_checkedAgainst = UNCHECKED;
    }
    // Whether every index lies below the vertex count. Worked out once for
    // the indices and the count (again only after either changed); `fresh`,
    // when given, tells whether it was worked out by this call.
    bool fitsVertexCount(std::uint32_t vertexCount, bool* fresh = nullptr) const {
        const bool again = m_checkedAgainst != vertexCount;
        if (again) {
            m_fits = true;
            for (const std::uint16_t index : m_indices)
                if (index >= vertexCount) m_fits = false;
            m_checkedAgainst = vertexCount;
        }
        if (fresh) *fresh = again;
        return m_fits;
    }
    // 0 for a position past the end.
    std::uint16_t get(std::uint32_t position) const {
        return position < m_indices.size() ? m_indices[position] : std::uint16_t(0);
    }

    std::int32_t kind() const { return m_kind; }
    std::uint32_t count() const { return static_cast<std::uint32_t>(m_indices.size()); }
    const std::uint16_t* indices() const { return m_indices.data(); }

private:
    // Above every 32-bit vertex count.
    static constexpr std::uint64_t UNCHECKED = ~std::uint64_t(0);

    std::int32_t m_kind;
    std::vector<std::uint16_t> m_indices;
    mutable std::uint64_t m_checkedAgainst = UNCHECKED;
    mutable bool m_fits = true;
};

}  // namespace mesh
