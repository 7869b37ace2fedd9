#pragma once
// island::Area: the walkable ground of an island, a grid of cells laid over
// it, each knowing its ground point and the items that stand on it. Columns
// run along x from the origin, rows towards -z; cell (column, row) lies at
// origin + (column, 0, -row) x cellSize, at the ground's height there. The
// area is the root node of the island's path graph; inside it animals find
// their way cell by cell (island/AreaPathSearch.h).
//
// An area without cells (no grid size, or a side of 0) answers no cell, its
// searches fail at once and its random position is the origin.

#include <cstdint>
#include <vector>

#include "island/WorldPath.h"
#include "math/Size.h"
#include "math/Vector3D.h"

namespace item {
class Item;
}

namespace island {

class Island;
class Object;

// An item standing on a cell and how high it reaches.
struct AreaOccupant {
    Object* object = nullptr;
    float height = 0.0f;
};

class AreaCell {
public:
    // ---- the search (island/AreaPathSearch.h) ------------------------------------------------
    float costSoFar = 0.0f;
    float estimate = 0.0f;
    float total = 0.0f;
    // The height at which the route passes the cell.
    float heightLevel = 0.0f;
    AreaCell* parent = nullptr;
    bool closed = false;

    // The ground point of the cell.
    math::Vector3D position;
    std::int32_t column = 0;
    std::int32_t row = 0;
    // The items on the cell, lowest first.
    std::vector<AreaOccupant> occupants;
};

class Area : public WorldPathNode {
public:
    // The most cells an area is given; a larger grid is refused.
    static constexpr std::uint64_t MAX_CELLS = 1u << 18;

    explicit Area(Island* island) : m_island(island) {}

    std::int32_t kind() const override { return AREA; }
    Area* asArea() override { return this; }

    // The cells anew: the size, the world point of cell (0, 0) before its
    // height is taken, the edge length of a cell. A grid of more than
    // MAX_CELLS cells is reported and the area has none.
    void setUp(const Size2D& gridSize, const math::Vector3D& origin, float cellSize);

    Island* island() const { return m_island; }
    const Size2D& gridSize() const { return m_gridSize; }
    const math::Vector3D& origin() const { return m_origin; }
    float cellSize() const { return m_cellSize; }
    bool hasCells() const { return !m_cells.empty(); }
    // Every cell, column by column.
    std::vector<AreaCell>& cells() { return m_cells; }
    // Null outside the grid.
    AreaCell* cell(std::int32_t column, std::int32_t row);
    // The cell nearest the point, a point outside the grid going to the
    // nearest edge cell; cell (0, 0) for a cell size of 0; null without cells.
    AreaCell* cellAt(const math::Vector3D& point);
    // The cell at the point when it is free, else the free cell whose
    // position is nearest (the first in column order of equal ones), else the
    // cell at the point; null without cells.
    AreaCell* nearestFreeCell(const math::Vector3D& point);
    // The position of a random cell: the row drawn first, then the column;
    // the origin without cells.
    math::Vector3D randomCellPosition();

    // Every cell forgets its items.
    void clearMarks();
    // The item stands on every cell whose sphere of radius 10 around its
    // position one of the item's collision shapes touches; it is entered by
    // its kind's height, after the items as high or lower.
    void markItem(item::Item& item);
    // The first record of the item goes from every cell.
    void unmarkItem(item::Item& item);

    // No items, or all of them under the water.
    bool isFree(const AreaCell& cell) const;
    // The cell's position raised by the height of its highest item.
    math::Vector3D cellTop(const AreaCell& cell) const;
    // Whether a walk at a height going evenly from fromHeight to toHeight
    // along the straight grid line between the cells passes only free cells
    // and above the items on them.
    bool lineClear(const AreaCell& from, const AreaCell& to, float fromHeight, float toHeight);
    // The walking cost between two cells: cellSize per straight step and
    // 1.414 x cellSize per diagonal one.
    float cost(const AreaCell& a, const AreaCell& b) const;
    // The island's sea level (0 without a definition).
    float seaLevel() const;

    // Calls visit(cell) for every cell of the straight grid line from one
    // cell to the other, both included, in order, until visit answers false;
    // whether every call answered true.
    template <class Visit>
    bool walkLine(const AreaCell& from, const AreaCell& to, Visit visit);
    // The number of cells on that line.
    static std::int32_t lineLength(const AreaCell& from, const AreaCell& to);

private:
    Island* m_island;
    Size2D m_gridSize;
    std::vector<AreaCell> m_cells;
    math::Vector3D m_origin;
    float m_cellSize = 10.0f;
};

}  // namespace island

#include "math/LineWalker.h"

namespace island {

template <class Visit>
bool Area::walkLine(const AreaCell& from, const AreaCell& to, Visit visit) {
    for (math::LineWalker walk(math::Point(from.column, from.row), math::Point(to.column, to.row)); !walk.isDone();) {
        const math::Point at = walk.next();
        AreaCell* on = cell(at.x, at.y);
        if (on && !visit(*on)) return false;
    }
    return true;
}

}  // namespace island
