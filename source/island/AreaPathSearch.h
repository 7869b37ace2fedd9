#pragma once
// island::AreaPathSearch: the way across an island's area from one cell to
// another, an A* search over the eight neighbours of each cell. Entering a
// cell whose items reach above the sea (or above the route's ceiling) costs
// 100 cell lengths per item; the walker may refuse steps; the route carries a
// height level from cell to cell so that it can pass above items under the
// water.
//
// The search keeps its state in the cells: one search at a time, run by the
// caller with start() and then step() while the state is SEARCHING. A cell
// already expanded is opened again only for a cheaper route.

#include <memory>
#include <vector>

namespace island {

class Area;
class AreaCell;
class AreaPathWalker;

// One step of a route: from a cell to its neighbour, at the height levels of
// the two cells.
struct AreaPathStep {
    AreaCell* fromCell = nullptr;
    AreaCell* toCell = nullptr;
    float fromHeight = 0.0f;
    float toHeight = 0.0f;
};

// A route across an area, first step first.
struct AreaPath {
    Area* area = nullptr;
    std::vector<AreaPathStep> steps;
};

class AreaPathSearch {
public:
    enum State { NOT_STARTED = 0, SEARCHING = 1, FOUND = 2, FAILED = 3 };

    // The walker may be null (it may walk every cell).
    AreaPathSearch(AreaPathWalker* walker, Area& area, AreaCell* startCell, AreaCell* goalCell, float startHeight,
                   float goalHeight);
    AreaPathSearch(const AreaPathSearch&) = delete;
    AreaPathSearch& operator=(const AreaPathSearch&) = delete;

    // Clears the cells' closed marks and opens the start cell; a search
    // without both cells fails here.
    void start();
    // Expands the cheapest open cell.
    void step();
    int state() const { return m_state; }
    int steps() const { return m_steps; }
    // The route found; null before it is found or once taken.
    std::unique_ptr<AreaPath> takePath() {
        return m_state == FOUND ? std::move(m_path) : std::unique_ptr<AreaPath>();
    }
    float ceiling() const { return m_ceiling; }

private:
    void consider(AreaCell& current, AreaCell& neighbour);
    void buildPath();

    int m_state = NOT_STARTED;
    std::unique_ptr<AreaPath> m_path;
    AreaPathWalker* m_walker;
    Area& m_area;
    AreaCell* m_startCell;
    AreaCell* m_goalCell;
    float m_startHeight;
    float m_goalHeight;
    float m_ceiling = 0.0f;
    float m_nearDistance = 0.0f;
    float m_seaLevel = 0.0f;
    std::vector<AreaCell*> m_openList;
    int m_steps = 0;
};

}  // namespace island
