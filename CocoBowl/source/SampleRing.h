#pragma once
// cocoBowl::SampleRing: the recent mouse samples of a throw, a ring of fixed
// capacity with a head and a tail. put writes at the tail; when the tail
// catches up with the head the oldest sample goes, so a ring of capacity n
// holds the n - 1 most recent samples. item(0) is the oldest.

namespace cocoBowl {

template <class T, unsigned Capacity>
class SampleRing {
public:
    static_assert(Capacity >= 2, "a ring keeps at least one sample");

    unsigned size() const { return (m_tail + Capacity - m_head) % Capacity; }
    bool isEmpty() const { return m_head == m_tail; }
    // The sample i places after the oldest; i below size().
    const T& item(unsigned i) const { return m_storage[(m_head + i) % Capacity]; }
    void put(const T& value) {
        m_storage[m_tail] = value;
        m_tail = (m_tail + 1) % Capacity;
        if (m_tail == m_head) m_head = (m_head + 1) % Capacity;
    }
    void clear() { m_head = m_tail = 0; }

private:
    T m_storage[Capacity] = {};
    unsigned m_head = 0;
    unsigned m_tail = 0;
};

}  // namespace cocoBowl
