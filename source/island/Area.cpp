/*
 * Builds and answers questions about an island's walking grid. setUp lays out the cells column by
 * column and takes each cell's height from the island definition. Lookups map a world point to a
 * clamped column and row. markItem and unmarkItem keep each cell's occupants sorted by height,
 * which isFree, cellTop and lineClear rely on when they judge whether a cell can be crossed. cost,
 * lineLength and walkLine give the step measures that the path search uses.
 */
#include "island/Area.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "error/ErrorReport.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Random.h"
#include "math/Sphere.h"
#include "string/XString.h"

namespace island {

namespace {

// The whole number nearest to the value, within 0 to last; 0 for no number.
std::int32_t clampedIndex(float value, std::uint32_t count) {
    // Rounding to the nearest whole number picks the nearest cell: 2.4 goes to column 2 and 2.6 to
    // column 3.
    const float rounded = std::round(value);
    // Written as a negated test so that a NaN also lands on 0.
    if (!(rounded >= 0.0f)) return 0;
    const float last = static_cast<float>(count - 1);
    // Example: a value of 7.6 with 5 columns rounds to 8 and clamps to 4, the last column.
    return static_cast<std::int32_t>(rounded > last ? last : rounded);
}

}  // namespace

void Area::setUp(const Size2D& gridSize, const math::Vector3D& origin, float cellSize) {
    m_cells.clear();
    m_gridSize = gridSize;
    m_origin = origin;
    m_cellSize = cellSize;
    // Multiplying in 64 bits keeps a product of two large sides from wrapping before it is
    // compared with MAX_CELLS (262144); a 600 by 500 grid (300000) is refused.
    const std::uint64_t count = static_cast<std::uint64_t>(gridSize.w) * gridSize.h;
    if (count > MAX_CELLS) {
        error::warning(u"source/island/Area.cpp", __LINE__, "island::Area::setUp",
                       u"A walking grid of " + string::fromInt(static_cast<int>(gridSize.w)) + u" by " +
                           string::fromInt(static_cast<int>(gridSize.h)) +
                           u" cells is too large; the island has no walking grid.",
                       false);
        // With the size zeroed, cell() rejects every index, which matches the empty cell vector.
        m_gridSize = Size2D();
        return;
    }
    // Without an island or a definition, every cell keeps the origin's y.
    const IslandDefinition* definition = m_island ? m_island->definition() : nullptr;
    m_cells.resize(static_cast<std::size_t>(count));
    for (std::uint32_t column = 0; column < gridSize.w; ++column) {
        for (std::uint32_t row = 0; row < gridSize.h; ++row) {
            // The layout is column-major: with 4 rows, cell (2, 1) sits at index 2·4+1 = 9.
            AreaCell& c = m_cells[static_cast<std::size_t>(column) * gridSize.h + row];
            c.column = static_cast<std::int32_t>(column);
            c.row = static_cast<std::int32_t>(row);
            // The row offset is negated because rows run towards -z.
            c.position = origin + math::Vector3D(static_cast<float>(column) * cellSize, 0.0f,
                                                 -static_cast<float>(row) * cellSize);
            if (definition) c.position.y = definition->height(c.position);
        }
    }
}

AreaCell* Area::cell(std::int32_t column, std::int32_t row) {
    if (column < 0 || row < 0 || static_cast<std::uint32_t>(column) >= m_gridSize.w ||
        static_cast<std::uint32_t>(row) >= m_gridSize.h || m_cells.empty())
        return nullptr;
    return &m_cells[static_cast<std::size_t>(column) * m_gridSize.h + static_cast<std::size_t>(row)];
}

AreaCell* Area::cellAt(const math::Vector3D& point) {
    if (m_cells.empty()) return nullptr;
    // Guards the division below against a cell size of 0.
    if (m_cellSize == 0.0f) return cell(0, 0);
    const std::int32_t column = clampedIndex((point.x - m_origin.x) / m_cellSize, m_gridSize.w);
    // Negated for the same reason as in setUp: rows grow towards -z.
    const std::int32_t row = clampedIndex(-(point.z - m_origin.z) / m_cellSize, m_gridSize.h);
    return cell(column, row);
}

AreaCell* Area::nearestFreeCell(const math::Vector3D& point) {
    AreaCell* at = cellAt(point);
    // With no cells, the null from cellAt is returned unchanged.
    if (!at || isFree(*at)) return at;
    AreaCell* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (AreaCell& c : m_cells) {
        if (!isFree(c)) continue;
        const float distance = (c.position - point).lengthSquared();
        // The strict less-than keeps the earliest cell in column order among equally near ones.
        if (!nearest || distance < nearestDistance) {
            nearest = &c;
            nearestDistance = distance;
        }
    }
    // When no cell is free, the occupied cell at the point is returned, not null.
    return nearest ? nearest : at;
}

math::Vector3D Area::randomCellPosition() {
    if (m_cells.empty()) return m_origin;
    // Row then column is the order of the two draws, so the same random sequence always yields the
    // same cell.
    const std::int32_t row = math::random() % static_cast<std::int32_t>(m_gridSize.h);
    const std::int32_t column = math::random() % static_cast<std::int32_t>(m_gridSize.w);
    return cell(column, row)->position;
}

void Area::clearMarks() {
    for (AreaCell& c : m_cells) c.occupants.clear();
}

void Area::markItem(item::Item& item) {
    const float height = item.definition() ? item.definition()->visualHeight() : 0.0f;
    for (AreaCell& c : m_cells) {
        // The sphere's radius is fixed at 10 whatever the cell size.
        if (!item.touchesSphere(math::Sphere(c.position, 10.0f))) continue;
        // Inserting before the first strictly higher occupant keeps the list sorted from lowest
        // up, with equal heights in marking order. For example, heights [2, 5] take a new 5 at the
        // end.
        const auto higher = std::find_if(c.occupants.begin(), c.occupants.end(),
                                         [height](const AreaOccupant& o) { return o.height > height; });
        c.occupants.insert(higher, AreaOccupant{&item, height});
    }
}

void Area::unmarkItem(item::Item& item) {
    for (AreaCell& c : m_cells) {
        const auto found = std::find_if(c.occupants.begin(), c.occupants.end(),
                                        [&item](const AreaOccupant& o) { return o.object == &item; });
        // Only one record per cell goes, so an item marked twice is still listed once.
        if (found != c.occupants.end()) c.occupants.erase(found);
    }
}

// A cell with items still counts as free when the sea lies above its highest top.
bool Area::isFree(const AreaCell& c) const { return c.occupants.empty() || seaLevel() > cellTop(c).y; }

math::Vector3D Area::cellTop(const AreaCell& c) const {
    math::Vector3D top = c.position;
    // The last occupant is the highest, because markItem keeps the list sorted.
    if (!c.occupants.empty()) top.y += c.occupants.back().height;
    return top;
}

std::int32_t Area::lineLength(const AreaCell& from, const AreaCell& to) {
    // The Chebyshev distance plus one: from (0, 0) to (3, 1) the line holds 4 cells.
    return std::max(std::abs(to.column - from.column), std::abs(to.row - from.row)) + 1;
}

bool Area::lineClear(const AreaCell& from, const AreaCell& to, float fromHeight, float toHeight) {
    float height = fromHeight;
    // lineLength is at least 1, so the division is safe; the height climbs by one share per cell
    // visited.
    const float rise = (toHeight - fromHeight) / static_cast<float>(lineLength(from, to));
    return walkLine(from, to, [&](const AreaCell& c) {
        if (!isFree(c)) return false;
        // An occupied cell that counts as free, because its items lie under water, still blocks
        // when its top is above the walk's height at that point.
        if (!c.occupants.empty() && cellTop(c).y > height) return false;
        height += rise;
        return true;
    });
}

float Area::cost(const AreaCell& a, const AreaCell& b) const {
    const std::int32_t dx = std::abs(a.column - b.column);
    const std::int32_t dy = std::abs(a.row - b.row);
    const std::int32_t diagonal = std::min(dx, dy);
    const std::int32_t straight = std::max(dx, dy) - diagonal;
    // Example: dx = 3 and dy = 1 with a cell size of 10 make 1 diagonal (14.14) plus 2 straight
    // (20), for 34.14.
    return static_cast<float>(diagonal) * m_cellSize * 1.414f + static_cast<float>(straight) * m_cellSize;
}

float Area::seaLevel() const {
    const IslandDefinition* definition = m_island ? m_island->definition() : nullptr;
    return definition ? definition->seaLevel() : 0.0f;
}

bool AreaPathWalker::canWalkLine(Area& area, AreaCell& from, AreaCell& to) {
    // canWalk is asked for every cell on the line, both ends included, and the walk stops at the
    // first refusal.
    return area.walkLine(from, to, [&](AreaCell& c) { return canWalk(area, c); });
}

}  // namespace island
