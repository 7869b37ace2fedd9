/*
 * Keeps a grid's slots in insertion order, plus width × height marks indexed x * height + y.
 * Membership tests cost one lookup, and clear resets only the marks it set.
 */
#include "FishSwap/source/MatchSet.h"

#include "FishSwap/source/Grid.h"
#include "FishSwap/source/Slot.h"

namespace fishSwap {

MatchSet::MatchSet(const Grid& grid)
    : m_grid(grid), m_marks(static_cast<std::size_t>(grid.width()) * grid.height(), false) {}

bool MatchSet::inside(const math::GridAddress& address) const {
    // This bounds the mark index, so any address outside the grid counts as not contained.
    return address.x < m_grid.width() && address.y < m_grid.height();
}

void MatchSet::add(const math::GridAddress& address) {
    Slot* slot = m_grid.slot(address);
    // A cell without a slot, including one outside the grid, is never marked.
    if (!slot || contains(address)) return;
    m_marks[static_cast<std::size_t>(address.x) * m_grid.height() + address.y] = true;
    m_slots.push_back(slot);
}

bool MatchSet::contains(const math::GridAddress& address) const {
    return inside(address) && m_marks[static_cast<std::size_t>(address.x) * m_grid.height() + address.y];
}

void MatchSet::clear() {
    // Only the cells of the slots it holds carry a mark.
    for (const Slot* slot : m_slots)
        m_marks[static_cast<std::size_t>(slot->address().x) * m_grid.height() + slot->address().y] = false;
    m_slots.clear();
}

void MatchSet::merge(const MatchSet& other) {
    // add skips slots already present, so merging overlapping groups yields each slot once.
    for (const Slot* slot : other.m_slots) add(slot->address());
}

}  // namespace fishSwap
