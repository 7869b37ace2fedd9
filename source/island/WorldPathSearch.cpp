#include "island/WorldPathSearch.h"

#include <cmath>

#include "island/Island.h"
#include "island/Islands.h"
#include "island/OpenList.h"
#include "island/WorldPath.h"

namespace island {

namespace {

// The straight distance between the points; 0 for no number, so that an
// estimate never spoils the order of the open list.
float distance(const math::Vector3D& a, const math::Vector3D& b) {
    const float d = (b - a).length();
    return std::isfinite(d) ? d : 0.0f;
}

}  // namespace

WorldPathSearch::WorldPathSearch(WorldPathWalker* walker, WorldPathNode& startNode,
                                 const math::Vector3D& startPosition, WorldPathNode& goalNode,
                                 const math::Vector3D& goalPosition)
    : m_walker(walker),
      m_startNode(startNode),
      m_goalNode(goalNode),
      m_startPosition(startPosition),
      m_goalPosition(goalPosition) {}

void WorldPathSearch::start() {
    unsigned nodeCount = 0;
    if (Island* island = Islands::instance().currentIsland()) {
        nodeCount = island->pathNodeCount();
        for (unsigned i = 0; i < nodeCount; ++i) island->pathNodeAt(i)->closed = false;
    }
    m_state = SEARCHING;
    m_steps = 0;
    m_path.clear();
    m_openList.clear();
    m_startNode.costSoFar = 0.0f;
    m_startNode.estimate = distance(m_startPosition, m_goalPosition);
    m_startNode.total = m_startNode.estimate;
    m_startNode.parentLink = nullptr;
    m_openList.reserve(nodeCount / 10);
    m_openList.push_back(&m_startNode);
}

void WorldPathSearch::step() {
    if (m_state != SEARCHING) return;
    if (m_openList.empty()) {
        m_state = FAILED;
        return;
    }
    ++m_steps;
    WorldPathNode& node = *open_list::takeFirst(m_openList);
    if (&node == &m_goalNode) {
        m_state = FOUND;
        // Each node's parent is cheaper than the node, so the chain ends at
        // the start; the bound only guards against one that does not.
        std::vector<WorldPathLink*> reversed;
        std::size_t bound = 1u << 20;
        for (WorldPathNode* at = &node; at != &m_startNode && at->parentLink && bound > 0; --bound) {
            reversed.push_back(at->parentLink);
            at = at->parentLink->from;
        }
        m_path.assign(reversed.rbegin(), reversed.rend());
        return;
    }
    for (WorldPathLink* link : node.links())
        if (!m_walker || m_walker->canTraverse(*link)) consider(node, *link);
    node.closed = true;
}

void WorldPathSearch::consider(WorldPathNode& node, WorldPathLink& link) {
    const math::Vector3D& entry = node.parentLink ? node.parentLink->enterPoint : m_startPosition;
    const float cost = node.costSoFar + link.length + distance(entry, link.leavePoint);
    // A link that adds nothing at the float's precision would let the search
    // go round for ever.
    if (!(cost > node.costSoFar)) return;
    WorldPathNode& next = *link.to;
    const std::ptrdiff_t index = open_list::find(m_openList, &next);
    if ((index >= 0 || next.closed) && cost > next.costSoFar) return;
    next.parentLink = &link;
    next.costSoFar = cost;
    next.estimate = distance(link.enterPoint, m_goalPosition);
    next.total = cost + next.estimate;
    next.closed = false;
    open_list::place(m_openList, &next, index);
}

}  // namespace island
