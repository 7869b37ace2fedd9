/*
 * Resizes the grid, resetting every cell, and fades match highlights toward 0.
 */
#include "Cascade/source/Grid.h"

namespace cascade {

void Grid::resize(int width, int height) {
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    // A zero width or height leaves no cells at all.
    m_cells.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), GridCell());
}

void Grid::fadeHighlights(float amount) {
    for (GridCell& cell : m_cells) {
        cell.highlight -= amount;
        if (cell.highlight < 0.0f) cell.highlight = 0.0f;
    }
}

}  // namespace cascade
