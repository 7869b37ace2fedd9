#include "Cascade/source/Pickup.h"

namespace cascade {

Pickup::Pickup(int column, int row, const math::Vector2D& position) : m_cellX(column), m_cellY(row) {
    m_position = position;
}

std::unique_ptr<Pickup> makePickup(int kind, int colour, const math::Vector2D& position) { return nullptr; }

}  // namespace cascade
