#pragma once
// item::Placement: where the player may put an item of a kind when placing it
// from the shop. Every item definition owns one. By default an item may stand
// inside the island's region "landItems"; a kind may name other regions, or
// give an area: a mask in screen coordinates with a plane that the cursor is
// projected onto. A kind that rests at the surface is put on the water where
// the cursor points over the sea.
//
// The definition's "placement" dictionary, every key optional, read in this
// order:
//   "area": ( plane: ( point: [x y z] normal: [x y z] ) mask: ( points: [ [x y] ... ] ) )
//       a new area replaces the old one; a key missing inside keeps the new
//       area's default (the plane through the origin facing up, an empty mask,
//       which holds every point);
//   "regionNames": array of symbols, the whole list anew;
//   "restAtSurface": bool.
//
// Every question is answered on the current island with its camera.

#include <memory>
#include <vector>

#include "math/Plane.h"
#include "math/Polygon2D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace item {

class Item;

// A mask on the screen and the plane the cursor is projected onto.
struct PlacementArea {
    math::Plane plane;
    math::Polygon2D mask;
};

class Placement {
public:
    // No area, the one region "landItems", not at the surface.
    Placement();
    ~Placement();
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    // The keys above; an absent key keeps its value.
    void read(const bang::Dictionary& dictionary);

    // Where the item goes for the cursor at the screen point. With an area:
    // where the camera ray meets the area's plane (the plane's point when the
    // ray runs parallel to it). Without: on the water surface (or the ground
    // above it) when resting at the surface, else on the ground, the far wall
    // catching what passes both; then raised by the kind's "restHeight" times
    // its "scale". The item's position without a current island.
    math::Vector3D placementPoint(const math::Vector2D& screenPoint, const Item& item) const;
    // Whether the item may stay where it is. With an area: its screen point
    // lies inside the mask or less than 10 pixels from its outline. Without:
    // a region of one of the names holds its position. False without a
    // current island.
    bool isValid(const Item& item) const;
    // Whether the shop points the player back to the area: only with an
    // area, when the item's screen point lies 60 pixels or more outside the
    // mask; the angle of the arrow (0) is then written. False without a
    // current island.
    bool isFarOutside(const Item& item, float& outAngle) const;

    const PlacementArea* area() const { return m_area.get(); }
    const std::vector<Symbol>& regionNames() const { return m_regionNames; }
    bool restsAtSurface() const { return m_restAtSurface; }

private:
    // Whether the item's screen point lies inside the mask or nearer to its
    // outline than the root of the squared distance.
    bool isNearMask(const Item& item, float squaredDistance) const;

    std::unique_ptr<PlacementArea> m_area;
    std::vector<Symbol> m_regionNames;
    bool m_restAtSurface = false;
};

}  // namespace item
