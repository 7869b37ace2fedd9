#pragma once
// container::Ring<T>: a fixed-capacity ring of values, oldest first. One slot
// always stays free, so a ring of capacity n keeps the newest n - 1 values;
// pushing onto a full ring drops the oldest. Spark trails and other fading
// paths keep their points in one.

#include <cstdint>
#include <memory>

namespace container {

template <typename T>
class Ring {
public:
    // A capacity below 2 is raised to 2 (one value).
    explicit Ring(std::uint32_t capacity)
        : m_capacity(capacity < 2 ? 2 : capacity), m_storage(std::make_unique<T[]>(m_capacity)) {}
    Ring(const Ring&) = delete;
    Ring& operator=(const Ring&) = delete;

    void push(const T& value) {
        m_storage[m_end] = value;
        m_end = (m_end + 1) % m_capacity;
        if (m_end == m_start) m_start = (m_start + 1) % m_capacity;
    }
    // Value i, 0 being the oldest; i must be below count().
    const T& get(std::uint32_t i) const { return m_storage[(m_start + i) % m_capacity]; }
    std::uint32_t count() const { return m_end >= m_start ? m_end - m_start : m_capacity + m_end - m_start; }
    std::uint32_t capacity() const { return m_capacity; }
    bool isEmpty() const { return m_start == m_end; }
    void clear() { m_start = m_end = 0; }

private:
    std::uint32_t m_capacity;
    std::unique_ptr<T[]> m_storage;
    std::uint32_t m_start = 0;
    std::uint32_t m_end = 0;
};

}  // namespace container
