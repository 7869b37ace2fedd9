#pragma once
// The world path graph: the places an animal can be on (the island's walking
// area and the attach lines of items, each an island::WorldPathNode), joined by
// directed links where an animal can pass from one to the other. Walkers
// (animals) decide which links they may take and which nodes they may enter;
// every node keeps the walkers that are on it.
//
// Each node also carries the fields of the search over the graph
// (island/WorldPathSearch.h): only one search runs at a time, to completion.

#include <cstdint>
#include <vector>

#include "item/LinePosition.h"
#include "math/Vector3D.h"

namespace item {
class AttachLine;
}

namespace island {

class Area;
class AreaCell;
class WorldPathNode;
class WorldPathWalker;

// A way from one node into another: where the walker leaves the first and
// enters the second (and where that lies on an attach line), and how long it
// is (at least 1). Owned by its from-node.
struct WorldPathLink {
    WorldPathNode* from = nullptr;
    WorldPathNode* to = nullptr;
    math::Vector3D leavePoint;
    math::Vector3D enterPoint;
    item::LinePosition leavePosition;
    item::LinePosition enterPosition;
    float length = 1.0f;
};

class WorldPathNode {
public:
    enum Kind : std::int32_t { AREA = 0, ATTACH_LINE = 1 };

    WorldPathNode() = default;
    // Deletes the node's links.
    virtual ~WorldPathNode();
    WorldPathNode(const WorldPathNode&) = delete;
    WorldPathNode& operator=(const WorldPathNode&) = delete;

    virtual std::int32_t kind() const = 0;
    virtual Area* asArea() { return nullptr; }
    virtual item::AttachLine* asAttachLine() { return nullptr; }
    // A walker not yet on the node is told that this is its node now (it
    // leaves its previous node) and appended.
    virtual void addOccupant(WorldPathWalker* walker);
    // The first entry of the walker goes; the others keep their order.
    virtual void removeOccupant(WorldPathWalker* walker);
    virtual bool isEnterable() const { return true; }

    // The links out of the node, which it owns.
    std::vector<WorldPathLink*>& links() { return m_links; }
    const std::vector<WorldPathLink*>& links() const { return m_links; }
    const std::vector<WorldPathWalker*>& occupants() const { return m_occupants; }

    // ---- the search ----------------------------------------------------------------------------
    // The cheapest known chain from the start to here, the straight distance
    // from where that chain enters the node to the goal, their sum, the link
    // by which it enters (null at the start) and whether the node has been
    // expanded.
    float costSoFar = 0.0f;
    float estimate = 0.0f;
    float total = 0.0f;
    WorldPathLink* parentLink = nullptr;
    bool closed = false;

protected:
    // For the kinds of node that extend the occupants' coming and going.
    std::vector<WorldPathWalker*>& occupantList() { return m_occupants; }

private:
    std::vector<WorldPathLink*> m_links;
    std::vector<WorldPathWalker*> m_occupants;
};

// Makes the link from the node into the other, where one can be made, and
// adds it to the node's links:
// - area to attach line: from the line's joining point with the area (the
//   line's first point under the sea, else its point nearest a walkable cell:
//   that cell's position is the area's side);
// - attach line to area: the same, the other way round;
// - attach line to attach line: between their closest parts above the sea;
//   no link when either has none;
// - area to area: both points at the origin.
// The sea level is the current island's.
void connect(WorldPathNode& node, WorldPathNode& other);
// Deletes the first of the node's links into the other (the last link takes
// its place).
void disconnect(WorldPathNode& node, WorldPathNode& other);
void clearLinks(WorldPathNode& node);
bool hasOccupant(const WorldPathNode& node, const WorldPathWalker* walker);

// What walks the graph (the animals): which links it may take and which nodes
// it may enter.
class WorldPathWalker {
public:
    virtual ~WorldPathWalker() = default;
    // Whether it may enter the link's node.
    virtual bool canTraverse(const WorldPathLink& link) { return canEnter(*link.to); }
    // Whether the node is enterable.
    virtual bool canEnter(WorldPathNode& node) { return node.isEnterable(); }
    // A node tells the walker that it is on the node now: the walker leaves
    // the node it was on. Nothing in the base.
    virtual void setCurrentNode(WorldPathNode* node) { (void)node; }
};

// What walks the cells of an area: which cells it may step on.
class AreaPathWalker {
public:
    virtual ~AreaPathWalker() = default;
    // Every cell of the straight grid line between the two cells, both
    // included, may be walked on.
    virtual bool canWalkLine(Area& area, AreaCell& from, AreaCell& to);
    // True in the base.
    virtual bool canWalk(Area& area, AreaCell& cell) {
        (void)area;
        (void)cell;
        return true;
    }
};

}  // namespace island
