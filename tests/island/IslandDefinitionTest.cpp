// Island definitions: the keys and their defaults, heights over land masses
// and the sea floor, ground and water picking, and the region look-ups.

#include <gtest/gtest.h>

#include <string>

#include <memory>

#include "island/GameServices.h"
#include "island/IslandDefinition.h"
#include "island/IslandTesting.h"
#include "island/LandMass.h"
#include "island/Region.h"
#include "math/Segment.h"

// The shop's inventories live with the metagame, above the island library: the
// island tests have this stand-in of their own.
namespace shop {
class ShopInventory {
public:
    explicit ShopInventory(Symbol name_) : name(name_) {}
    Symbol name;
};
}  // namespace shop

namespace {

using namespace island_testing;

class ShopServices : public island::GameServices {
public:
    explicit ShopServices(int* live) : m_live(live) {}
    shop::ShopInventory* readShopInventory(const bang::Dictionary& dictionary) override {
        ++*m_live;
        const bang::Token* name = dictionary.lookup(Symbol(u"name"));
        return new shop::ShopInventory(name ? name->symbol() : Symbol());
    }
    void deleteShopInventory(shop::ShopInventory* inventory) override {
        if (inventory) --*m_live;
        delete inventory;
    }

private:
    int* m_live;
};
using math::Vector3D;

class IslandDefinitionTest : public IslandFixture {
protected:
    void read(island::IslandDefinition& definition, const char16_t* script) {
        const bang::Token t = value(script);
        ASSERT_EQ(t.type(), bang::TYPE_DICT);
        definition.read(t.dictionary());
    }
    void flatPng(const std::string& name, int size, int green) {
        ASSERT_TRUE(writeHeightPng(dir.file(name), size, size, std::to_string(green)));
    }
};

TEST_F(IslandDefinitionTest, AbsentKeysKeepTheirDefaults) {
    island::IslandDefinition d;
    read(d, u"( )");
    EXPECT_EQ(d.name(), Symbol());
    EXPECT_EQ(d.seaFloor(), 0.0f);
    EXPECT_EQ(d.seaLevel(), 0.0f);
    EXPECT_EQ(d.farWallZ(), -1500.0f);
    EXPECT_EQ(d.gravity(), 1000.0f);
    EXPECT_EQ(d.waterDensity(), 1.0f);
    EXPECT_EQ(d.waterDrag(), 1.0f);
    EXPECT_EQ(d.cameraPitch(), 45.0f);
    EXPECT_EQ(d.cameraFieldOfView().x, 60.0f);
    EXPECT_EQ(d.cameraFieldOfView().y, 45.0f);
    EXPECT_EQ(d.cameraPosition(), Vector3D());
    EXPECT_FALSE(d.isUnderwater());
    EXPECT_EQ(d.seaFloorWaterColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(d.seaLevelWaterColor(), Color(1, 1, 1, 1));
    EXPECT_EQ(d.animalArea().center, Vector3D());
    EXPECT_EQ(d.animalArea().extents, Vector3D());
    EXPECT_EQ(d.regionCount(), 0u);
    EXPECT_EQ(d.landMassCount(), 0u);
    EXPECT_EQ(d.soundscape(), Symbol());
    EXPECT_EQ(d.gridSize().w, 0u);
    EXPECT_EQ(d.gridSize().h, 0u);
    EXPECT_EQ(d.gridOrigin(), Vector3D());
    EXPECT_EQ(d.gridScale(), 10.0f);
    EXPECT_EQ(d.region(Symbol(u"beach")), nullptr);
    EXPECT_EQ(d.regionAtPoint(Vector3D()), nullptr);
    EXPECT_EQ(d.nearestPointInRegion(Symbol(u"beach"), Vector3D(1, 2, 3)), Vector3D(1, 2, 3));
}

TEST_F(IslandDefinitionTest, EveryKeyIsRead) {
    island::IslandDefinition d;
    read(d, u"( name: 'lagoon' background: ( sky: 'blue' ) lighting: ( sun: 1 ) seaFloor: -40 seaLevel: -10 "
            u"seaFloorWaterColor: [ 0 0 0.5 1 ] seaLevelWaterColor: [ 0.2 0.4 0.6 0.8 ] underwater: 'yes' "
            u"farWallZ: -900 animalArea: ( center: [ 10 0 -300 ] extents: [ 400 50 200 ] ) "
            u"regions: [ ( name: 'sand' type: 'land' ) ( name: 'pool' type: 'water' ) ] landMasses: [ ] "
            u"gravity: 800 waterDensity: 2 waterDrag: 3 animalStartPosition: ( monkey: [ 1 2 3 ] ) "
            u"soundscape: 'waves' cameraPitch: 30 cameraFOVX: 80 cameraPosition: [ 0 300 400 ] "
            u"scene3D: ( items: [ ] ) gridSize: [ 40 30 ] gridOrigin: [ -200 0 -600 ] gridScale: 12 "
            u"shopInventories: [ ] )");
    EXPECT_EQ(d.name(), Symbol(u"lagoon"));
    EXPECT_TRUE(d.backgroundDescription().lookup(Symbol(u"sky")));
    EXPECT_TRUE(d.lightingDescription().lookup(Symbol(u"sun")));
    EXPECT_TRUE(d.sceneDescription().lookup(Symbol(u"items")));
    EXPECT_EQ(d.seaFloor(), -40.0f);
    EXPECT_EQ(d.seaLevel(), -10.0f);
    EXPECT_EQ(d.seaFloorWaterColor(), Color(0, 0, 0.5f, 1));
    EXPECT_EQ(d.seaLevelWaterColor(), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_TRUE(d.isUnderwater());
    EXPECT_EQ(d.farWallZ(), -900.0f);
    EXPECT_EQ(d.animalArea().center, Vector3D(10, 0, -300));
    EXPECT_EQ(d.animalArea().extents, Vector3D(400, 50, 200));
    ASSERT_EQ(d.regionCount(), 2u);
    EXPECT_EQ(d.regionAt(1)->name, Symbol(u"pool"));
    EXPECT_TRUE(d.regionAt(1)->isWater());
    EXPECT_EQ(d.gravity(), 800.0f);
    EXPECT_EQ(d.waterDensity(), 2.0f);
    EXPECT_EQ(d.waterDrag(), 3.0f);
    EXPECT_EQ(d.animalStartPosition(Symbol(u"monkey")), Vector3D(1, 2, 3));
    EXPECT_EQ(d.animalStartPosition(Symbol(u"horatio")), Vector3D());
    EXPECT_EQ(d.soundscape(), Symbol(u"waves"));
    EXPECT_EQ(d.cameraPitch(), 30.0f);
    EXPECT_EQ(d.cameraFieldOfView().x, 80.0f);
    EXPECT_EQ(d.cameraFieldOfView().y, 60.0f);
    EXPECT_EQ(d.cameraPosition(), Vector3D(0, 300, 400));
    EXPECT_EQ(d.gridSize().w, 40u);
    EXPECT_EQ(d.gridSize().h, 30u);
    EXPECT_EQ(d.gridOrigin(), Vector3D(-200, 0, -600));
    EXPECT_EQ(d.gridScale(), 12.0f);

    // Reading again replaces the regions only where the key is given.
    read(d, u"( gravity: 5 )");
    EXPECT_EQ(d.regionCount(), 2u);
    read(d, u"( regions: [ ( name: 'rocks' type: 'rock' ) 7 ] )");
    ASSERT_EQ(d.regionCount(), 1u);
    EXPECT_EQ(d.regionAt(0)->name, Symbol(u"rocks"));
}

TEST_F(IslandDefinitionTest, ShopInventoriesAreMadeAndFreedByTheGame) {
    int live = 0;
    island::installGameServices(std::make_unique<ShopServices>(&live));
    {
        island::IslandDefinition d;
        read(d, u"( shopInventories: [ ( name: 'toys' ) 7 ( name: 'food' ) ] )");
        ASSERT_EQ(d.shopInventoryCount(), 2u);
        EXPECT_EQ(d.shopInventoryAt(1)->name, Symbol(u"food"));
        EXPECT_EQ(d.shopInventoryAt(2), nullptr);
        read(d, u"( gravity: 3 )");
        EXPECT_EQ(d.shopInventoryCount(), 2u);
        read(d, u"( shopInventories: [ ( name: 'hats' ) ] )");
        EXPECT_EQ(live, 1);
        EXPECT_EQ(d.shopInventoryAt(0)->name, Symbol(u"hats"));
    }
    EXPECT_EQ(live, 0);
    island::installGameServices(nullptr);
}

TEST_F(IslandDefinitionTest, HeightsPicksAndTheFarWall) {
    flatPng("low.png", 20, 51);    // 20 high over x, z in [-100, 90]
    flatPng("high.png", 10, 255);  // 100 high over x, z in [-50, 40], moved 30 right
    island::IslandDefinition d;
    read(d, u"( seaFloor: -30 seaLevel: 5 farWallZ: -1000 landMasses: [ "
            u"( scale: [ 10 100 10 ] heightSurface: \"low.png\" ) "
            u"( scale: [ 10 100 10 ] heightSurface: \"high.png\" transform: ( translation: [ 30 0 0 ] ) ) ] )");
    ASSERT_EQ(d.landMassCount(), 2u);
    EXPECT_NEAR(d.height(Vector3D(-80, 0, 0)), 20, 1e-3);
    EXPECT_NEAR(d.height(Vector3D(30, 0, 0)), 100, 1e-3) << "the higher of two land masses";
    EXPECT_EQ(d.height(Vector3D(500, 0, 0)), -30.0f) << "beyond every land mass: the sea floor";
    EXPECT_EQ(d.surfaceHeight(Vector3D(500, 0, 0)), 5.0f);
    EXPECT_EQ(d.waterDepth(Vector3D(500, 0, 0)), 35.0f);
    EXPECT_NEAR(d.surfaceHeight(Vector3D(-80, 0, 0)), 20, 1e-3);
    EXPECT_EQ(d.waterDepth(Vector3D(-80, 0, 0)), 0.0f);

    // Straight down onto land, onto the open sea floor, and the water surface.
    const math::Segment onLand(Vector3D(-80, 500, 0), Vector3D(-80, -500, 0));
    EXPECT_NEAR(d.groundPick(onLand).y, 20, 1e-3);
    EXPECT_NEAR(d.surfacePick(onLand).y, 20, 1e-3) << "ground above the sea wins";
    const math::Segment overSea(Vector3D(500, 500, 0), Vector3D(500, -500, 0));
    EXPECT_NEAR(d.groundPick(overSea).y, -30, 1e-3);
    EXPECT_NEAR(d.surfacePick(overSea).y, 5, 1e-3) << "deep water: the water point";

    // A ray that rises never meets the floor: it ends on the far wall, at the
    // ground height there.
    const math::Segment skyward(Vector3D(500, 100, 0), Vector3D(500, 300, -2000));
    const Vector3D wall = d.groundPick(skyward);
    EXPECT_NEAR(wall.z, -1000, 1e-2);
    EXPECT_EQ(wall.y, -30.0f);
    const Vector3D waterWall = d.surfacePick(skyward);
    EXPECT_NEAR(waterWall.z, -1000, 1e-2);
    EXPECT_EQ(waterWall.y, 5.0f);
}

TEST_F(IslandDefinitionTest, RegionLookUpsFallBackToRegionZero) {
    island::IslandDefinition d;
    read(d, u"( regions: [ ( name: 'all' ) "
            u"( name: 'big' type: 'land' lineMask: ( points: [ [ 0 0 0 ] [ 100 0 0 ] [ 100 0 -100 ] [ 0 0 -100 ] ] ) ) "
            u"( name: 'small' type: 'water' lineMask: ( points: [ [ 0 0 0 ] [ 10 0 0 ] [ 10 0 -10 ] [ 0 0 -10 ] ] ) ) "
            u"( name: 'big' ) ] )");
    ASSERT_EQ(d.regionCount(), 4u);
    EXPECT_EQ(d.regionAtPoint(Vector3D(5, 0, -5)), d.regionAt(3)) << "region 3 has no outline: it holds everything";
    read(d, u"( regions: [ ( name: 'all' lineMask: ( points: [ [ 0 0 0 ] [ 1 0 0 ] [ 1 0 -1 ] ] ) ) "
            u"( name: 'big' type: 'land' lineMask: ( points: [ [ 0 0 0 ] [ 100 0 0 ] [ 100 0 -100 ] [ 0 0 -100 ] ] ) ) "
            u"( name: 'small' type: 'water' lineMask: ( points: [ [ 0 0 0 ] [ 10 0 0 ] [ 10 0 -10 ] [ 0 0 -10 ] ] ) ) "
            u"] )");
    EXPECT_EQ(d.regionAtPoint(Vector3D(5, 0, -5)), d.regionAt(2)) << "the last region that holds the point";
    EXPECT_EQ(d.regionAtPoint(Vector3D(50, 0, -50)), d.regionAt(1));
    EXPECT_EQ(d.regionAtPoint(Vector3D(500, 0, -50)), d.regionAt(0)) << "outside all: region 0";
    EXPECT_EQ(d.region(Symbol(u"small")), d.regionAt(2));
    EXPECT_EQ(d.region(Symbol(u"lava")), d.regionAt(0));
    EXPECT_TRUE(d.hasRegion(Symbol(u"big")));
    EXPECT_FALSE(d.hasRegion(Symbol(u"lava")));
    EXPECT_EQ(d.nearestPointInRegion(Symbol(u"small"), Vector3D(5, 0, -5)), Vector3D(5, 0, -5));
    const Vector3D clamped = d.nearestPointInRegion(Symbol(u"small"), Vector3D(30, 0, -5));
    EXPECT_NEAR(clamped.x, 10, 1e-3);
    EXPECT_NEAR(clamped.z, -5, 1e-3);
}

}  // namespace
