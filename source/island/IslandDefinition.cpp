/*
 * Reads an island definition from a dictionary and answers questions about its geometry: the
 * ground height (the highest land mass over the sea floor), the water surface and depth, regions,
 * animal start positions, and where a segment meets the ground or the water. The region, land mass
 * and shop inventory lists are replaced whole only when their key is present, and each element is
 * read into a new object. Shop inventories are made and deleted through gameServices(). createArea
 * builds a walking area from the grid values that read stored. noteGroundChange is called on
 * construction, on destruction and at the start of every read.
 */
#include "island/IslandDefinition.h"

#include "bang/Array.h"
#include "bang/Lookup.h"
#include "error/ErrorReport.h"
#include "island/Area.h"
#include "island/GameServices.h"
#include "island/LandMass.h"
#include "island/Region.h"
#include "math/Plane.h"
#include "misc/Log.h"
#include "math/Segment.h"
#include "scene/ChildEntries.h"

namespace island {

namespace {

const char16_t* const DEFINITION_READER = u"island::IslandDefinition::read";

// The objects of an array of dictionaries under the key: the old ones go first
// when the key is there.
template <class Item>
void readIslandItems(const bang::Dictionary& dictionary, Symbol key, std::vector<std::unique_ptr<Item>>& items) {
    // An absent key keeps the current list as it is. A present key clears the list first, even
    // when it then holds no usable elements.
    if (!dictionary.lookup(key)) return;
    items.clear();
    scene::readDictionaryList(dictionary, key, DEFINITION_READER, [&items](const bang::Dictionary& element) {
        items.push_back(std::make_unique<Item>());
        items.back()->read(element);
    });
}

}  // namespace

IslandDefinition::IslandDefinition() { noteGroundChange(); }
IslandDefinition::~IslandDefinition() {
    noteGroundChange();
    clearShopInventories();
}

// The inventories are made and deleted through gameServices(). Emptying the vector afterwards
// means a second call, such as the destructor's after a read, deletes nothing twice.
void IslandDefinition::clearShopInventories() {
    for (shop::ShopInventory* inventory : m_shopInventories) gameServices().deleteShopInventory(inventory);
    m_shopInventories.clear();
}

shop::ShopInventory* IslandDefinition::shopInventoryAt(unsigned index) const {
    return index < m_shopInventories.size() ? m_shopInventories[index] : nullptr;
}

void IslandDefinition::read(const bang::Dictionary& dictionary) {
    // Function-local statics, so each key symbol is built only once, on the first read.
    static const Symbol nameKey(u"name"), backgroundKey(u"background"), lightingKey(u"lighting"),
        seaFloorKey(u"seaFloor"), seaLevelKey(u"seaLevel"), seaFloorWaterColorKey(u"seaFloorWaterColor"),
        seaLevelWaterColorKey(u"seaLevelWaterColor"), underwaterKey(u"underwater"), farWallZKey(u"farWallZ"),
        animalAreaKey(u"animalArea"), regionsKey(u"regions"), landMassesKey(u"landMasses"), gravityKey(u"gravity"),
        waterDensityKey(u"waterDensity"), waterDragKey(u"waterDrag"), animalStartPositionKey(u"animalStartPosition"),
        soundscapeKey(u"soundscape"), cameraPitchKey(u"cameraPitch"), cameraFOVXKey(u"cameraFOVX"),
        cameraPositionKey(u"cameraPosition"), shopInventoriesKey(u"shopInventories"), scene3DKey(u"scene3D"), gridSizeKey(u"gridSize"),
        gridOriginKey(u"gridOrigin"), gridScaleKey(u"gridScale");
    noteGroundChange();
    const char16_t* const reader = DEFINITION_READER;

    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, m_name, reader);
    bang::lookup(dictionary, backgroundKey, bang::TYPE_DICT, m_background, reader);
    bang::lookup(dictionary, lightingKey, bang::TYPE_DICT, m_lighting, reader);
    bang::lookup(dictionary, seaFloorKey, bang::TYPE_NUM, m_seaFloor, reader);
    bang::lookup(dictionary, seaLevelKey, bang::TYPE_NUM, m_seaLevel, reader);
    bang::lookup(dictionary, seaFloorWaterColorKey, bang::TYPE_ARRAY, m_seaFloorWaterColor, reader);
    bang::lookup(dictionary, seaLevelWaterColorKey, bang::TYPE_ARRAY, m_seaLevelWaterColor, reader);
    bang::lookup(dictionary, underwaterKey, bang::TYPE_SYMBOL, m_underwater, reader);
    bang::lookup(dictionary, farWallZKey, bang::TYPE_NUM, m_farWallZ, reader);
    bang::Dictionary area;
    // The animal area is read into the existing member, and only when the key holds a dictionary.
    if (bang::lookup(dictionary, animalAreaKey, bang::TYPE_DICT, area, reader)) m_animalArea.read(area);
    readIslandItems(dictionary, regionsKey, m_regions);
    readIslandItems(dictionary, landMassesKey, m_landMasses);
    bang::lookup(dictionary, gravityKey, bang::TYPE_NUM, m_gravity, reader);
    bang::lookup(dictionary, waterDensityKey, bang::TYPE_NUM, m_waterDensity, reader);
    bang::lookup(dictionary, waterDragKey, bang::TYPE_NUM, m_waterDrag, reader);
    bang::Dictionary starts;
    // Each key of the dictionary names an animal and its value is that animal's position. Entries
    // are inserted into the table without clearing the positions earlier reads left there.
    if (bang::lookup(dictionary, animalStartPositionKey, bang::TYPE_DICT, starts, reader)) {
        for (Symbol animal : starts.keyVector()) {
            math::Vector3D position;
            bang::lookup(starts, animal, bang::TYPE_ARRAY, position, reader);
            m_animalStartPositions.insert(animal, position);
        }
    }
    bang::lookup(dictionary, soundscapeKey, bang::TYPE_SYMBOL, m_soundscape, reader);
    bang::lookup(dictionary, cameraPitchKey, bang::TYPE_NUM, m_cameraPitch, reader);
    float fieldOfViewX = 0.0f;
    // The vertical field of view is three quarters of the horizontal one, a 4:3 frame. For
    // example, "cameraFOVX" 60 gives (60, 45).
    if (bang::lookup(dictionary, cameraFOVXKey, bang::TYPE_NUM, fieldOfViewX, reader))
        m_cameraFieldOfView = math::Vector2D(fieldOfViewX, fieldOfViewX * 0.75f);
    bang::lookup(dictionary, cameraPositionKey, bang::TYPE_ARRAY, m_cameraPosition, reader);
    // Like the other lists, the inventories are replaced only when the key is present.
    if (dictionary.lookup(shopInventoriesKey)) {
        clearShopInventories();
        scene::readDictionaryList(dictionary, shopInventoriesKey, reader, [this](const bang::Dictionary& element) {
            m_shopInventories.push_back(gameServices().readShopInventory(element));
        });
    }
    bang::lookup(dictionary, scene3DKey, bang::TYPE_DICT, m_scene3D, reader);
    readGridSize(dictionary, gridSizeKey);
    bang::lookup(dictionary, gridOriginKey, bang::TYPE_ARRAY, m_gridOrigin, reader);
    bang::lookup(dictionary, gridScaleKey, bang::TYPE_NUM, m_gridScale, reader);
}

void IslandDefinition::readGridSize(const bang::Dictionary& dictionary, Symbol key) {
    // Read as two numbers, whatever the value's type says; a negative side
    // (or no number) leaves the island without walking cells.
    const bang::Token* value = dictionary.lookup(key);
    if (!value) return;
    if (value->type() != bang::TYPE_ARRAY || value->array().size() < 2 ||
        value->array().get(0).type() != bang::TYPE_NUM || value->array().get(1).type() != bang::TYPE_NUM) {
        logReportf(u"island::IslandDefinition::read: \"gridSize\" is not an array of two numbers; ignored");
        return;
    }
    // Lengths outside 0 to just under 2^32 are rejected, and so is NaN, because every comparison
    // with NaN is false and the negated tests then fail. A rejection sets the grid to zero by
    // zero. An accepted value is truncated by the cast: 12.7 by 8 becomes 12 by 8. A value of the
    // wrong shape only logs and leaves the previous size.
    const float columns = value->array().get(0).number();
    const float rows = value->array().get(1).number();
    if (!(columns >= 0.0f) || !(rows >= 0.0f) || !(columns < 4294967296.0f) || !(rows < 4294967296.0f)) {
        error::warning(u"source/island/IslandDefinition.cpp", __LINE__, "island::IslandDefinition::read",
                       u"The island definition '" + String(m_name.text() ? m_name.text() : u"") +
                           u"' has a walking grid of " + string::fromFloat(columns) + u" by " +
                           string::fromFloat(rows) + u" cells; the island has no walking grid.",
                       false);
        m_gridSize = Size2D();
        return;
    }
    m_gridSize = Size2D(static_cast<std::uint32_t>(columns), static_cast<std::uint32_t>(rows));
}

// The caller owns the returned area; Island keeps it in a unique_ptr.
Area* IslandDefinition::createArea(Island* island) const {
    auto* area = new Area(island);
    area->setUp(m_gridSize, m_gridOrigin, m_gridScale);
    return area;
}

LandMass* IslandDefinition::landMassAt(unsigned index) const {
    return index < m_landMasses.size() ? m_landMasses[index].get() : nullptr;
}

Region* IslandDefinition::regionAt(unsigned index) const {
    return index < m_regions.size() ? m_regions[index].get() : nullptr;
}

bool IslandDefinition::hasRegion(Symbol name) const {
    for (const auto& r : m_regions)
        if (r->name == name) return true;
    return false;
}

Region* IslandDefinition::region(Symbol name) const {
    for (const auto& r : m_regions)
        if (r->name == name) return r.get();
    // An unknown name falls back to the first region, which is null when there are no regions.
    return regionAt(0);
}

Region* IslandDefinition::regionAtPoint(const math::Vector3D& point) const {
    // The loop counts down from the last region to index 1. Later regions therefore win where
    // masks overlap, and region 0 is never tested; it is only the fallback.
    for (std::size_t i = m_regions.size(); i-- > 1;)
        if (m_regions[i]->lineMask.contains(point)) return m_regions[i].get();
    return regionAt(0);
}

math::Vector3D IslandDefinition::nearestPointInRegion(Symbol name, const math::Vector3D& point) const {
    const Region* found = region(name);
    // The point comes back unchanged only when there is no region at all.
    return found ? found->nearestInside(point) : point;
}

math::Vector3D IslandDefinition::animalStartPosition(Symbol animal) const {
    const math::Vector3D* found = m_animalStartPositions.findValue(animal);
    // An animal with no start position gets a default-constructed vector.
    return found ? *found : math::Vector3D();
}

float IslandDefinition::height(const math::Vector3D& point) const {
    // The sea floor is the lower bound, and land masses can only raise it. With a sea floor of -10
    // and masses reporting 2 and 5 at the point, the height is 5.
    float result = m_seaFloor;
    for (const auto& land : m_landMasses) {
        float h = 0.0f;
        if (land->heightAt(point, h) && h > result) result = h;
    }
    return result;
}

float IslandDefinition::surfaceHeight(const math::Vector3D& point) const {
    const float ground = height(point);
    // With a sea level of 0 and ground at -4, surfaceHeight gives 0 and waterDepth gives 4. Ground
    // at 3 gives 3 and a depth of 0.
    return ground > m_seaLevel ? ground : m_seaLevel;
}

float IslandDefinition::waterDepth(const math::Vector3D& point) const {
    const float ground = height(point);
    return ground < m_seaLevel ? m_seaLevel - ground : 0.0f;
}

math::Vector3D IslandDefinition::groundPick(const math::Segment& segment) const {
    math::Vector3D direction = segment.end - segment.start;
    direction.normalize();
    bool found = false;
    math::Vector3D best;
    float bestDistance = 0.0f;
    // Candidates are compared by squared distance from the segment start, so the nearest hit wins
    // without a square root.
    auto consider = [&](const math::Vector3D& hit) {
        const float distance = (hit - segment.start).lengthSquared();
        if (!found || distance < bestDistance) {
            found = true;
            best = hit;
            bestDistance = distance;
        }
    };
    for (const auto& land : m_landMasses) {
        math::Vector3D hit;
        if (land->intersect(segment.start, segment.end, direction, hit)) consider(hit);
    }
    math::Vector3D floorHit;
    float t = 0.0f;
    const math::Plane floor(math::Vector3D(0, m_seaFloor, 0), math::Vector3D(0, 1, 0));
    // A floor hit counts only when t is positive, so a touch exactly at the start is ignored.
    if (floor.intersectSegment(segment, floorHit, t) && t > 0.0f) consider(floorHit);
    // When nothing was hit, or the nearest hit lies beyond the far wall (z below farWallZ), the
    // wall plane's hit replaces it. Its height is taken from the ground there. If the wall is not
    // met either, best stays as it was.
    if (!found || best.z < m_farWallZ) {
        const math::Plane wall(math::Vector3D(0, 0, m_farWallZ), math::Vector3D(0, 0, 1));
        math::Vector3D wallHit;
        if (wall.intersectSegment(segment, wallHit, t)) {
            wallHit.y = height(wallHit);
            best = wallHit;
        }
    }
    return best;
}

math::Vector3D IslandDefinition::surfacePick(const math::Segment& segment) const {
    return surfacePick(segment, groundPick(segment));
}

math::Vector3D IslandDefinition::surfacePick(const math::Segment& segment, const math::Vector3D& ground) const {
    math::Vector3D water;
    float t = 0.0f;
    const math::Plane sea(math::Vector3D(0, m_seaLevel, 0), math::Vector3D(0, 1, 0));
    // A sea hit is dropped when there is none, when it lies behind the start, or when it lies
    // beyond the far wall. The wall's hit is then used at sea level. If the wall is not met, the
    // point the failed plane test left in water is used.
    if (!sea.intersectSegment(segment, water, t) || t < 0.0f || water.z < m_farWallZ) {
        const math::Plane wall(math::Vector3D(0, 0, m_farWallZ), math::Vector3D(0, 0, 1));
        if (wall.intersectSegment(segment, water, t)) water.y = m_seaLevel;
    }
    // The higher of the two points wins, so ground rising above the water is returned instead of
    // the sea.
    return water.y < ground.y ? ground : water;
}

}  // namespace island
