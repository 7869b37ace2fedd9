/*
 * Answers the shop's placement questions for one item kind against the current island, which each
 * call fetches anew. read fills an optional screen area (plane and mask), the region names and the
 * surface flag. placementPoint projects the cursor, while isValid and isFarOutside test the item's
 * current position. With an area, every answer comes from the plane or from isNearMask's
 * screen-space test against the mask. Without one, answers come from the island's ground or
 * surface and from its named regions.
 */
#include "item/Placement.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Segment.h"
#include "misc/Log.h"

namespace item {

namespace {

// The reader name is passed to every lookup and used as the prefix of read's own log line.
const char16_t* const PLACEMENT_READER = u"item::Placement::read";

// Squared screen distances from the mask's outline: still valid nearer than
// 10 pixels, pointed back to from 60 pixels on.
constexpr float PLACEMENT_VALID_DISTANCE_SQUARED = 100.0f;
constexpr float PLACEMENT_FAR_DISTANCE_SQUARED = 3600.0f;

island::Island* placementIsland() { return island::Islands::instance().currentIsland(); }

}  // namespace

Placement::Placement() : m_regionNames{Symbol(u"landItems")} {}

Placement::~Placement() = default;

void Placement::read(const bang::Dictionary& dictionary) {
    bang::Dictionary areaKeys;
    if (bang::lookup(dictionary, Symbol(u"area"), bang::TYPE_DICT, areaKeys, PLACEMENT_READER)) {
        auto area = std::make_unique<PlacementArea>();
        bang::Dictionary inner;
        if (bang::lookup(areaKeys, Symbol(u"plane"), bang::TYPE_DICT, inner, PLACEMENT_READER)) area->plane.read(inner);
        if (bang::lookup(areaKeys, Symbol(u"mask"), bang::TYPE_DICT, inner, PLACEMENT_READER)) area->mask.read(inner);
        m_area = std::move(area);
    }
    bang::Array names;
    if (bang::lookup(dictionary, Symbol(u"regionNames"), bang::TYPE_ARRAY, names, PLACEMENT_READER)) {
        // The old names are dropped only when "regionNames" is an array. Non-symbol elements are
        // logged and skipped, so an array holding two symbols and one number keeps two names.
        m_regionNames.clear();
        for (unsigned i = 0; i < names.size(); ++i) {
            if (names.get(i).type() == bang::TYPE_SYMBOL)
                m_regionNames.push_back(names.get(i).symbol());
            else
                logReportf(u"%s: \"regionNames\" element %u is not a symbol; left out", PLACEMENT_READER, i);
        }
    }
    bang::lookup(dictionary, Symbol(u"restAtSurface"), bang::TYPE_SYMBOL, m_restAtSurface, PLACEMENT_READER);
}

math::Vector3D Placement::placementPoint(const math::Vector2D& screenPoint, const Item& item) const {
    island::Island* island = placementIsland();
    // With no island there is nothing to project onto, so the item stays where it is.
    if (!island) return item.position();
    if (m_area) {
        const math::Segment ray = island->camera().unproject(screenPoint);
        math::Vector3D hit;
        float t = 0.0f;
        // The segment parameter t is not used. Only the hit point, or the plane's own point on a
        // miss, is returned.
        return m_area->plane.intersectSegment(ray, hit, t) ? hit : m_area->plane.point;
    }
    math::Vector3D point;
    const island::IslandDefinition* definition = island->definition();
    if (m_restAtSurface) {
        point = island->surfaceAt(screenPoint);
        // The island's pick supplies x and z, and the definition's height then replaces y; without
        // a definition the pick's y stays.
        if (definition) point.y = definition->surfaceHeight(point);
    } else {
        point = island->groundAt(screenPoint);
        if (definition) point.y = definition->height(point);
    }
    // A kind with restHeight 0.5 and scale 2 has its point lifted by 1.
    if (const ItemDefinition* kind = item.definition()) point.y += kind->restHeight() * kind->scale();
    return point;
}

bool Placement::isValid(const Item& item) const {
    // With an area, the region names play no part in validity.
    if (m_area) return isNearMask(item, PLACEMENT_VALID_DISTANCE_SQUARED);
    island::Island* island = placementIsland();
    const island::IslandDefinition* definition = island ? island->definition() : nullptr;
    if (!definition) return false;
    // Any region whose name is in the list and whose line mask holds the position makes the item
    // valid.
    for (unsigned i = 0; i < definition->regionCount(); ++i) {
        const island::Region& region = *definition->regionAt(i);
        for (Symbol name : m_regionNames)
            if (region.name == name && region.lineMask.contains(item.position())) return true;
    }
    return false;
}

bool Placement::isFarOutside(const Item& item, float& outAngle) const {
    // m_area is tested first because isNearMask dereferences it. The island is tested here because
    // isNearMask returns false without one, which would otherwise read as far outside.
    if (!m_area || !placementIsland() || isNearMask(item, PLACEMENT_FAR_DISTANCE_SQUARED)) return false;
    outAngle = 0.0f;
    return true;
}

bool Placement::isNearMask(const Item& item, float squaredDistance) const {
    island::Island* island = placementIsland();
    if (!island) return false;
    // The item is compared in screen space, where the mask lives. A closest point 8 pixels away
    // gives 64, under 100, so the item is valid and not far. At 70 pixels it gives 4900: the item
    // is not valid, and since 4900 is not under 3600, it is far outside.
    const math::Vector2D screen = island->camera().project(item.position());
    if (m_area->mask.contains(screen)) return true;
    return (m_area->mask.closestPoint(screen) - screen).lengthSquared() < squaredDistance;
}

}  // namespace item
