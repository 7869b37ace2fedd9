#pragma once
// item::AttachLine: a line of an item along which animals sit, hang, climb or
// walk (a branch, the rim of a hammock), a node of the island's path graph.
// So far it knows its points in the world and the geometry that links it into
// the graph: the point where it meets the walking area and the closest parts
// of two lines above the sea.

#include <vector>

#include "island/WorldPath.h"
#include "item/LinePosition.h"
#include "math/Vector3D.h"

namespace island {
class Area;
class AreaCell;
}

namespace item {

class Item;

class AttachLine : public island::WorldPathNode {
public:
    // The line of the item (none for a line of its own).
    explicit AttachLine(Item* item) : m_item(item) {}

    std::int32_t kind() const override { return ATTACH_LINE; }
    AttachLine* asAttachLine() override { return this; }

    Item* item() const { return m_item; }
    // The line's points in the world, first to last.
    void setWorldPoints(std::vector<math::Vector3D> points) { m_worldPoints = std::move(points); }
    const std::vector<math::Vector3D>& worldPoints() const { return m_worldPoints; }
    // One fewer than the points; 0 without two points.
    unsigned segmentCount() const;
    // The point at the place on the line (the place taken onto the line).
    math::Vector3D pointAt(const LinePosition& position) const;

    // Where the line joins the walking area: at its first point under the
    // water level, which is then the area's point as well (with the cell that
    // holds it); else at its point whose nearest free cell lies nearest (the
    // first of equal ones), that cell's position being the area's point. False
    // for a line without points or when the area has no cell to offer.
    bool areaConnection(island::Area& area, float waterLevel, LinePosition& position, island::AreaCell*& cell,
                        math::Vector3D& point) const;
    // The closest points of the parts of the two lines above the water level,
    // as places on each (the first pair of segments wins among equally close
    // ones); false when either line has no part above the water.
    bool closestPositionsAboveWater(const AttachLine& other, float waterLevel, LinePosition& mine,
                                    LinePosition& theirs) const;

private:
    // The place of point i: (i, 0), the last point (last segment, 1).
    LinePosition pointPosition(unsigned index) const;

    Item* m_item;
    std::vector<math::Vector3D> m_worldPoints;
};

}  // namespace item
