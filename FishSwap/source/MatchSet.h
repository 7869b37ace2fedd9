#pragma once
// fishSwap::MatchSet: a set of the grid's slots, in the order they were added,
// with a mark per cell so that each slot is in it once. The level's matching
// collects its groups in match sets.

#include <vector>

#include "math/GridAddress.h"

namespace fishSwap {

class Grid;
class Slot;

class MatchSet {
public:
    explicit MatchSet(const Grid& grid);

    // Adds the slot of the address when it is not in the set yet (an address
    // without a slot adds nothing).
    void add(const math::GridAddress& address);
    bool contains(const math::GridAddress& address) const;
    void clear();
    // Adds every slot of the other set (of the same grid) by its address.
    void merge(const MatchSet& other);
    unsigned count() const { return static_cast<unsigned>(m_slots.size()); }
    Slot* slotAt(unsigned index) const { return index < m_slots.size() ? m_slots[index] : nullptr; }

private:
    bool inside(const math::GridAddress& address) const;

    const Grid& m_grid;
    std::vector<bool> m_marks;   // [x * height + y]
    std::vector<Slot*> m_slots;
};

}  // namespace fishSwap
