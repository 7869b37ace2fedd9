#include "island/AreaPathSearch.h"

#include <algorithm>
#include <cstdlib>

#include "island/Area.h"
#include "island/OpenList.h"

namespace island {

AreaPathSearch::AreaPathSearch(AreaPathWalker* walker, Area& area, AreaCell* startCell, AreaCell* goalCell,
                               float startHeight, float goalHeight)
    : m_walker(walker),
      m_area(area),
      m_startCell(startCell),
      m_goalCell(goalCell),
      m_startHeight(startHeight),
      m_goalHeight(goalHeight) {
    m_seaLevel = area.seaLevel();
    m_nearDistance = 10.0f * area.cellSize();
    if (startCell && goalCell) {
        math::Vector3D from = startCell->position;
        from.y += startHeight;
        math::Vector3D to = goalCell->position;
        to.y += goalHeight;
        m_ceiling = std::min(m_seaLevel, std::max(startHeight, goalHeight) + (to - from).length() * 0.5f);
    }
}

void AreaPathSearch::start() {
    m_path = std::make_unique<AreaPath>();
    m_path->area = &m_area;
    m_openList.clear();
    m_steps = 0;
    if (!m_startCell || !m_goalCell || !m_area.hasCells()) {
        m_state = FAILED;
        return;
    }
    m_state = SEARCHING;
    for (AreaCell& c : m_area.cells()) c.closed = false;
    AreaCell& start = *m_startCell;
    start.costSoFar = 0.0f;
    start.estimate = m_area.cost(start, *m_goalCell);
    start.total = start.estimate;
    start.heightLevel = m_startHeight;
    start.parent = nullptr;
    m_openList.reserve(static_cast<std::size_t>(std::abs(m_goalCell->column - start.column)) *
                       static_cast<std::size_t>(std::abs(m_goalCell->row - start.row)) / 2);
    m_openList.push_back(&start);
}

void AreaPathSearch::step() {
    if (m_state != SEARCHING) return;
    if (m_openList.empty()) {
        m_state = FAILED;
        return;
    }
    ++m_steps;
    AreaCell& current = *open_list::takeFirst(m_openList);
    if (&current == m_goalCell) {
        buildPath();
        m_state = FOUND;
        return;
    }
    static const std::int32_t neighbours[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    for (const auto& offset : neighbours)
        if (AreaCell* neighbour = m_area.cell(current.column + offset[0], current.row + offset[1]))
            consider(current, *neighbour);
    current.closed = true;
}

void AreaPathSearch::consider(AreaCell& current, AreaCell& neighbour) {
    if (m_walker && !m_walker->canWalkLine(m_area, current, neighbour)) return;

    float level = neighbour.position.y;
    if (&neighbour == m_goalCell) {
        level = m_goalHeight;
    } else if (neighbour.position.y < m_seaLevel) {
        // A route carried into the water from dry ground goes on at the sea's
        // line: a height above it would have a swimmer walk on the sea floor.
        level = std::min(current.heightLevel, m_seaLevel);
        if (m_area.cost(neighbour, *m_startCell) >= m_nearDistance &&
            m_area.cost(neighbour, *m_goalCell) >= m_nearDistance)
            level = std::max(current.heightLevel, m_area.cellTop(neighbour).y);
    }

    float cost = current.costSoFar + m_area.cost(current, neighbour);
    if (!neighbour.occupants.empty()) {
        const float top = m_area.cellTop(neighbour).y;
        if (top > m_seaLevel || top > m_ceiling)
            cost += static_cast<float>(neighbour.occupants.size()) * m_area.cellSize() * 100.0f;
    }
    // A step that adds nothing (a cell size of 0, or a cost beyond the
    // float's reach) would let the search go round for ever.
    if (!(cost > current.costSoFar)) return;

    const std::ptrdiff_t index = open_list::find(m_openList, &neighbour);
    if (index >= 0 && cost > neighbour.costSoFar) return;
    // A closed cell opens again only for a cheaper route: the grid offers
    // many equally cheap routes to a cell, and opening it for each of them
    // again would expand the cells of a crossing hundreds of times over.
    if (neighbour.closed && cost >= neighbour.costSoFar) return;
    neighbour.parent = &current;
    neighbour.costSoFar = cost;
    neighbour.estimate = m_area.cost(neighbour, *m_goalCell);
    neighbour.total = cost + neighbour.estimate;
    neighbour.heightLevel = level;
    neighbour.closed = false;
    open_list::place(m_openList, &neighbour, index);
}

void AreaPathSearch::buildPath() {
    // Every cell's parent is cheaper than the cell, so the chain ends at the
    // start; the bound only guards against a chain that does not.
    std::vector<AreaPathStep> reversed;
    std::size_t bound = m_area.cells().size();
    for (AreaCell* at = m_goalCell; at != m_startCell && at->parent && bound > 0; at = at->parent, --bound)
        reversed.push_back(AreaPathStep{at->parent, at, at->parent->heightLevel, at->heightLevel});
    m_path->steps.assign(reversed.rbegin(), reversed.rend());
}

}  // namespace island
