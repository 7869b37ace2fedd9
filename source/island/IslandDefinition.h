#pragma once
// island::IslandDefinition: the static description of an island, read from the
// script's "defineIslands", and its terrain and sea model: ground and surface
// heights, picking the ground or the water under a screen ray, the named
// regions, the animals' start positions, the camera and the island's physical
// constants.

#include <cstdint>
#include <memory>
#include <vector>

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "math/Box.h"
#include "math/Color.h"
#include "math/Size.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace math {
class Segment;
}
namespace shop {
class ShopInventory;
}

namespace island {

class Area;
class Island;
class LandMass;
class Region;

class IslandDefinition {
public:
    IslandDefinition();
    ~IslandDefinition();
    IslandDefinition(const IslandDefinition&) = delete;
    IslandDefinition& operator=(const IslandDefinition&) = delete;

    // The keys of the definition; an absent key keeps its value.
    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    const bang::Dictionary& backgroundDescription() const { return m_background; }
    const bang::Dictionary& lightingDescription() const { return m_lighting; }
    const bang::Dictionary& sceneDescription() const { return m_scene3D; }
    float seaFloor() const { return m_seaFloor; }
    float seaLevel() const { return m_seaLevel; }
    float farWallZ() const { return m_farWallZ; }
    float gravity() const { return m_gravity; }
    float waterDensity() const { return m_waterDensity; }
    float waterDrag() const { return m_waterDrag; }
    float cameraPitch() const { return m_cameraPitch; }
    bool isUnderwater() const { return m_underwater; }
    const Color& seaFloorWaterColor() const { return m_seaFloorWaterColor; }
    const Color& seaLevelWaterColor() const { return m_seaLevelWaterColor; }
    const math::Box& animalArea() const { return m_animalArea; }
    const math::Vector3D& cameraPosition() const { return m_cameraPosition; }
    const math::Vector2D& cameraFieldOfView() const { return m_cameraFieldOfView; }
    Symbol soundscape() const { return m_soundscape; }
    const Size2D& gridSize() const { return m_gridSize; }
    const math::Vector3D& gridOrigin() const { return m_gridOrigin; }
    float gridScale() const { return m_gridScale; }

    unsigned landMassCount() const { return static_cast<unsigned>(m_landMasses.size()); }
    LandMass* landMassAt(unsigned index) const;
    unsigned regionCount() const { return static_cast<unsigned>(m_regions.size()); }
    // Null outside the regions.
    Region* regionAt(unsigned index) const;
    bool hasRegion(Symbol name) const;
    // The first region of the name; region 0 when none has it (null without regions).
    Region* region(Symbol name) const;
    // The last region from index 1 up whose outline holds the point; else region 0.
    Region* regionAtPoint(const math::Vector3D& point) const;
    // The point when the named region holds it, else the closest outline point.
    math::Vector3D nearestPointInRegion(Symbol name, const math::Vector3D& point) const;
    // The inventories of "shopInventories", made and freed by the game's
    // services; null outside them.
    unsigned shopInventoryCount() const { return static_cast<unsigned>(m_shopInventories.size()); }
    shop::ShopInventory* shopInventoryAt(unsigned index) const;
    // (0, 0, 0) for an animal without an entry.
    math::Vector3D animalStartPosition(Symbol animal) const;

    // The highest land mass at the point, never below the sea floor.
    float height(const math::Vector3D& point) const;
    // How many times the ground of any definition may have changed what
    // height gives: counted when a definition is made, read or deleted and
    // when a land mass is read. A height asked again at the same point of the
    // same definition is the same while the count stands.
    static std::uint64_t groundChangeCount() { return s_groundChangeCount; }
    static void noteGroundChange() { ++s_groundChangeCount; }
    // The ground or the sea level, whichever is higher.
    float surfaceHeight(const math::Vector3D& point) const;
    // How deep the water is above the ground there; 0 on dry ground.
    float waterDepth(const math::Vector3D& point) const;
    // Where a screen ray first meets the ground (land, sea floor or far wall).
    math::Vector3D groundPick(const math::Segment& segment) const;
    // Where it meets the water, or the ground where that lies above the water.
    math::Vector3D surfacePick(const math::Segment& segment) const;
    // The same with the segment's groundPick already worked out.
    math::Vector3D surfacePick(const math::Segment& segment, const math::Vector3D& ground) const;
    // A new walking area of the island with this definition's grid; the
    // caller owns it.
    Area* createArea(Island* island) const;

private:
    static inline std::uint64_t s_groundChangeCount = 0;
    void clearShopInventories();
    void readGridSize(const bang::Dictionary& dictionary, Symbol key);

    Symbol m_name;
    bang::Dictionary m_background;
    bang::Dictionary m_lighting;
    float m_seaFloor = 0.0f;
    float m_seaLevel = 0.0f;
    Color m_seaFloorWaterColor;
    Color m_seaLevelWaterColor;
    bool m_underwater = false;
    float m_farWallZ = -1500.0f;
    math::Box m_animalArea;
    std::vector<std::unique_ptr<Region>> m_regions;
    std::vector<std::unique_ptr<LandMass>> m_landMasses;
    float m_gravity = 1000.0f;
    float m_waterDensity = 1.0f;
    float m_waterDrag = 1.0f;
    container::HashTable<Symbol, math::Vector3D, container::Hash<Symbol>> m_animalStartPositions;
    Symbol m_soundscape;
    float m_cameraPitch = 45.0f;
    math::Vector2D m_cameraFieldOfView{60.0f, 45.0f};
    math::Vector3D m_cameraPosition;
    std::vector<shop::ShopInventory*> m_shopInventories;
    bang::Dictionary m_scene3D;
    Size2D m_gridSize;
    math::Vector3D m_gridOrigin;
    float m_gridScale = 10.0f;
};

}  // namespace island
