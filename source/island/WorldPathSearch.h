#pragma once
// island::WorldPathSearch: the chain of links by which a walker gets from the
// node it is on to the node of its target, a best-first search over the
// world path graph. The cost of a chain is the length of its links plus the
// walk inside each node from where it was entered to where it is left; the
// estimate is the straight distance to the goal.
//
// The search keeps its state in the nodes: one search at a time, run by the
// caller with start() and then step() while the state is SEARCHING. Nodes of
// equal total are expanded in the order they were opened, and a closed node
// opens again when a chain at most as costly reaches it.

#include <vector>

#include "math/Vector3D.h"

namespace island {

class WorldPathNode;
class WorldPathWalker;
struct WorldPathLink;

class WorldPathSearch {
public:
    enum State { NOT_STARTED = 0, SEARCHING = 1, FOUND = 2, FAILED = 3 };

    // The walker may be null (it may take every link).
    WorldPathSearch(WorldPathWalker* walker, WorldPathNode& startNode, const math::Vector3D& startPosition,
                    WorldPathNode& goalNode, const math::Vector3D& goalPosition);
    WorldPathSearch(const WorldPathSearch&) = delete;
    WorldPathSearch& operator=(const WorldPathSearch&) = delete;

    // Clears the closed marks of the current island's path nodes and opens
    // the start node.
    void start();
    // Expands the cheapest open node.
    void step();
    int state() const { return m_state; }
    int steps() const { return m_steps; }
    // The chain found, first link first (the links stay their nodes'); empty
    // before it is found, once taken, and when the start is the goal.
    std::vector<WorldPathLink*> takePath() { return std::move(m_path); }

private:
    void consider(WorldPathNode& node, WorldPathLink& link);

    int m_state = NOT_STARTED;
    std::vector<WorldPathLink*> m_path;
    WorldPathWalker* m_walker;
    WorldPathNode& m_startNode;
    WorldPathNode& m_goalNode;
    math::Vector3D m_startPosition;
    math::Vector3D m_goalPosition;
    std::vector<WorldPathNode*> m_openList;
    int m_steps = 0;
};

}  // namespace island
