/*
 * Builds and removes the links between world path nodes, and tracks which walkers stand on each
 * node. connect chooses how to join two nodes from their kinds, asks the attach line where it
 * meets the other node at the current island's sea level, and stores a heap copy of the finished
 * link on the from-node. disconnect, clearLinks and the node destructor are where those links are
 * deleted.
 */
#include "island/WorldPath.h"

#include <algorithm>
#include <cmath>

#include "island/Area.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/AttachLine.h"

namespace island {

namespace {

// Without a current island or definition, the sea level is 0.
float currentSeaLevel() {
    const Island* island = Islands::instance().currentIsland();
    return island && island->definition() ? island->definition()->seaLevel() : 0.0f;
}

bool isFinite(const math::Vector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Where an attach line meets the area: the line's point and its place on the
// line, and the area's point.
bool joinLineAndArea(item::AttachLine& line, Area& area, math::Vector3D& linePoint, item::LinePosition& position,
                     math::Vector3D& areaPoint) {
    AreaCell* cell = nullptr;
    // The cell is not used further; only the two points and the line position go into the link.
    if (!line.areaConnection(area, currentSeaLevel(), position, cell, areaPoint)) return false;
    linePoint = line.pointAt(position);
    return true;
}

}  // namespace

WorldPathNode::~WorldPathNode() { clearLinks(*this); }

void WorldPathNode::addOccupant(WorldPathWalker* walker) {
    // A null walker or one already listed is ignored. The walker is told first so it can leave its
    // previous node before being appended.
    if (!walker || hasOccupant(*this, walker)) return;
    walker->setCurrentNode(this);
    m_occupants.push_back(walker);
}

void WorldPathNode::removeOccupant(WorldPathWalker* walker) {
    const auto found = std::find(m_occupants.begin(), m_occupants.end(), walker);
    if (found != m_occupants.end()) m_occupants.erase(found);
}

void connect(WorldPathNode& node, WorldPathNode& other) {
    WorldPathLink link;
    link.from = &node;
    link.to = &other;
    item::AttachLine* fromLine = node.asAttachLine();
    item::AttachLine* toLine = other.asAttachLine();
    Area* fromArea = node.asArea();
    Area* toArea = other.asArea();
    if (fromArea && toLine) {
        // From an area, the walker enters the line, so the line's point is the enter side and the
        // area's point is the leave side.
        if (!joinLineAndArea(*toLine, *fromArea, link.enterPoint, link.enterPosition, link.leavePoint)) return;
    } else if (fromLine && toArea) {
        if (!joinLineAndArea(*fromLine, *toArea, link.leavePoint, link.leavePosition, link.enterPoint)) return;
    } else if (fromLine && toLine) {
        if (!fromLine->closestPositionsAboveWater(*toLine, currentSeaLevel(), link.leavePosition, link.enterPosition))
            return;
        link.leavePoint = fromLine->pointAt(link.leavePosition);
        link.enterPoint = toLine->pointAt(link.enterPosition);
    } else if (!fromArea || !toArea) {
        return;
    }
    // A place that is no number cannot be walked to.
    if (!isFinite(link.leavePoint) || !isFinite(link.enterPoint)) return;
    // The floor of 1 keeps every link costing something, so points 0.3 apart still give length 1.
    link.length = std::max(1.0f, (link.enterPoint - link.leavePoint).length());
    node.links().push_back(new WorldPathLink(link));
}

void disconnect(WorldPathNode& node, WorldPathNode& other) {
    std::vector<WorldPathLink*>& links = node.links();
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (links[i]->to != &other) continue;
        delete links[i];
        // The last link fills the gap, so link order is not kept; only the first match is removed.
        links[i] = links.back();
        links.pop_back();
        return;
    }
}

void clearLinks(WorldPathNode& node) {
    // The links are deleted before the vector is cleared, so no deleted pointer stays in it.
    for (WorldPathLink* link : node.links()) delete link;
    node.links().clear();
}

bool hasOccupant(const WorldPathNode& node, const WorldPathWalker* walker) {
    return std::find(node.occupants().begin(), node.occupants().end(), walker) != node.occupants().end();
}

}  // namespace island
