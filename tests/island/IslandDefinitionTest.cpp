// Island definitions, read from the fixture library's "defineIslands": the keys
// and their defaults, heights over land masses and the sea floor, ground and
// water picking, and the region look-ups.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "island/GameServices.h"
#include "island/IslandDefinition.h"
#include "island/IslandTesting.h"
#include "island/Islands.h"
#include "island/LandMass.h"
#include "island/Region.h"
#include "math/Segment.h"

// The shop's inventories live with the metagame, above the island library: the
// island tests have this stand-in of their own.
namespace shop {
// Holds nothing but the name read from its dictionary, which is enough to tell which inventory
// sits at which index.
class ShopInventory {
public:
    explicit ShopInventory(Symbol name_) : name(name_) {}
    Symbol name;
};
}  // namespace shop

namespace {

using namespace island_testing;

// Game services that count live inventories through a counter the test owns. Each read adds one
// and each delete of a non-null inventory takes one away. A count back at zero shows that every
// inventory made was handed back.
class ShopServices : public island::GameServices {
public:
    explicit ShopServices(int* live) : m_live(live) {}
    shop::ShopInventory* readShopInventory(const bang::Dictionary& dictionary) override {
        ++*m_live;
        const bang::Token* name = dictionary.lookup(Symbol(u"name"));
        // A dictionary without a name still makes an inventory, with the empty Symbol as its name.
        return new shop::ShopInventory(name ? name->symbol() : Symbol());
    }
    void deleteShopInventory(shop::ShopInventory* inventory) override {
        // Null is deleted without touching the count, so only real inventories balance the reads.
        if (inventory) --*m_live;
        delete inventory;
    }

private:
    // Points at the test's counter, which must outlive these services.
    int* m_live;
};
using math::Vector3D;

class IslandDefinitionTest : public IslandFixture {
protected:
    // The definitions of the fixture library, with the height pictures of its
    // land masses.
    void SetUp() override {
        IslandFixture::SetUp();
        // The three height pictures are written before the script library is loaded and the
        // islands defined, so the land masses defined from that library can find them.
        ASSERT_TRUE(writeHeightPng(dir.file("low.png"), 20, 20, "51"));
        ASSERT_TRUE(writeHeightPng(dir.file("high.png"), 10, 10, "255"));
        ASSERT_TRUE(writeHeightPng(dir.file("cliff.png"), 20, 20, "153"));
        ASSERT_TRUE(startUp->scriptManager().loadScriptLibrary(
            string::fromUtf8(testing_support::fixturePath("island/islands.!"))));
        // defineIslands reads from the library loaded just above, so it must come after
        // loadScriptLibrary.
        island::Islands::instance().defineIslands();
    }
    // If the name is missing, this records a failure but still returns a default-constructed
    // definition. The test then reports its own mismatches instead of dereferencing null.
    static const island::IslandDefinition& definition(const char16_t* name) {
        const island::IslandDefinition* found = island::Islands::instance().definition(Symbol(name));
        EXPECT_NE(found, nullptr) << String(name).toUtf8();
        static const island::IslandDefinition none;
        return found ? *found : none;
    }
    // Parses the script into a token and hands its dictionary to IslandDefinition::read. ASSERT_EQ
    // returns only from this helper, so a non-dictionary leaves the definition untouched and the
    // test goes on.
    void read(island::IslandDefinition& definition, const char16_t* script) {
        const bang::Token t = value(script);
        ASSERT_EQ(t.type(), bang::TYPE_DICT);
        definition.read(t.dictionary());
    }
};

// "bare" gives no keys, so every getter shows its default. The look-ups also show their fallbacks
// on an empty definition: no region, the origin for an unknown animal, and the query point
// returned as it came.
TEST_F(IslandDefinitionTest, AbsentKeysKeepTheirDefaults) {
    const island::IslandDefinition& d = definition(u"bare");
    EXPECT_EQ(d.name(), Symbol(u"bare"));
    EXPECT_TRUE(d.backgroundDescription().isEmpty());
    EXPECT_TRUE(d.lightingDescription().isEmpty());
    EXPECT_TRUE(d.sceneDescription().isEmpty());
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
    EXPECT_EQ(d.shopInventoryCount(), 0u);
    EXPECT_EQ(d.soundscape(), Symbol());
    EXPECT_EQ(d.gridSize().w, 0u);
    EXPECT_EQ(d.gridSize().h, 0u);
    EXPECT_EQ(d.gridOrigin(), Vector3D());
    EXPECT_EQ(d.gridScale(), 10.0f);
    EXPECT_EQ(d.animalStartPosition(Symbol(u"monkey")), Vector3D());
    EXPECT_EQ(d.region(Symbol(u"beach")), nullptr);
    EXPECT_EQ(d.regionAtPoint(Vector3D()), nullptr);
    // With no region named beach there is nothing to clamp to, so the point comes back unchanged.
    EXPECT_EQ(d.nearestPointInRegion(Symbol(u"beach"), Vector3D(1, 2, 3)), Vector3D(1, 2, 3));
    EXPECT_EQ(d.height(Vector3D(70, 0, -70)), 0.0f) << "no land masses: the sea floor everywhere";
    // Sea level and sea floor are both 0 and the height is the sea floor, so there is no depth of
    // water.
    EXPECT_EQ(d.waterDepth(Vector3D(70, 0, -70)), 0.0f);
}

// "lagoon" gives every key a value other than its default, so each getter is shown to read its own
// key.
TEST_F(IslandDefinitionTest, EveryKeyIsRead) {
    const island::IslandDefinition& d = definition(u"lagoon");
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
    EXPECT_EQ(d.landMassCount(), 0u);
    EXPECT_EQ(d.gravity(), 800.0f);
    EXPECT_EQ(d.waterDensity(), 2.0f);
    EXPECT_EQ(d.waterDrag(), 3.0f);
    EXPECT_EQ(d.animalStartPosition(Symbol(u"monkey")), Vector3D(1, 2, 3));
    EXPECT_EQ(d.animalStartPosition(Symbol(u"crab")), Vector3D(-4, 0, -5));
    // An animal without a start position gets the origin.
    EXPECT_EQ(d.animalStartPosition(Symbol(u"horatio")), Vector3D());
    EXPECT_EQ(d.soundscape(), Symbol(u"waves"));
    EXPECT_EQ(d.cameraPitch(), 30.0f);
    EXPECT_EQ(d.cameraFieldOfView().x, 80.0f);
    EXPECT_EQ(d.cameraFieldOfView().y, 60.0f);
    EXPECT_EQ(d.cameraPosition(), Vector3D(0, 300, 400));
    EXPECT_EQ(d.shopInventoryCount(), 0u);
    EXPECT_EQ(d.gridSize().w, 40u);
    EXPECT_EQ(d.gridSize().h, 30u);
    EXPECT_EQ(d.gridOrigin(), Vector3D(-200, 0, -600));
    EXPECT_EQ(d.gridScale(), 12.0f);
}

// A second read keeps every key absent from the new dictionary, while a key that is present
// replaces its whole earlier value.
TEST_F(IslandDefinitionTest, ReadingAgainReplacesOnlyTheKeysGiven) {
    island::IslandDefinition d;
    read(d, u"( regions: [ ( name: 'sand' type: 'land' ) ( name: 'pool' type: 'water' ) ] cameraFOVX: 80 )");
    // Only gravity is given, so the two regions and the field of view from the first read survive.
    read(d, u"( gravity: 5 )");
    EXPECT_EQ(d.regionCount(), 2u);
    // cameraFOVY was never given, yet the vertical field follows the horizontal one: x 80 gives y
    // 60, just as the defaults pair x 60 with y 45.
    EXPECT_EQ(d.cameraFieldOfView().y, 60.0f);
    // The new list replaces the old two entirely, and the 7 is dropped rather than turned into a
    // region.
    read(d, u"( regions: [ ( name: 'rocks' type: 'rock' ) 7 ] )");
    ASSERT_EQ(d.regionCount(), 1u) << "the element that is not a dictionary is left out";
    EXPECT_EQ(d.regionAt(0)->name, Symbol(u"rocks"));
}

TEST_F(IslandDefinitionTest, ShopInventoriesAreMadeAndFreedByTheGame) {
    int live = 0;
    // Installed before any read, so the definition makes and frees its inventories through
    // ShopServices.
    island::installGameServices(std::make_unique<ShopServices>(&live));
    {
        island::IslandDefinition d;
        // The 7 is skipped, so 'food' lands at index 1 and the count is 2, not 3.
        read(d, u"( shopInventories: [ ( name: 'toys' ) 7 ( name: 'food' ) ] )");
        ASSERT_EQ(d.shopInventoryCount(), 2u);
        EXPECT_EQ(d.shopInventoryAt(1)->name, Symbol(u"food"));
        // An index past the end gives null.
        EXPECT_EQ(d.shopInventoryAt(2), nullptr);
        read(d, u"( gravity: 3 )");
        EXPECT_EQ(d.shopInventoryCount(), 2u);
        // Trace of live: 2 before, the new 'hats' makes 3, and freeing 'toys' and 'food' leaves 1.
        read(d, u"( shopInventories: [ ( name: 'hats' ) ] )");
        EXPECT_EQ(live, 1);
        EXPECT_EQ(d.shopInventoryAt(0)->name, Symbol(u"hats"));
    }
    // Destroying the definition at the end of the block hands back 'hats', so live returns to 0.
    EXPECT_EQ(live, 0);
    // Removed so that later tests do not call into services whose counter no longer exists.
    island::installGameServices(nullptr);
}

// The coast has three land masses. height takes the highest land mass over a point and otherwise
// the sea floor, -30. surfaceHeight is the higher of ground and sea level 5, and waterDepth is the
// gap between the two.
TEST_F(IslandDefinitionTest, HeightsPicksAndTheFarWall) {
    const island::IslandDefinition& d = definition(u"coast");
    ASSERT_EQ(d.landMassCount(), 3u);
    EXPECT_NEAR(d.height(Vector3D(-80, 0, 0)), 20, 1e-3);
    EXPECT_NEAR(d.height(Vector3D(30, 0, 0)), 100, 1e-3) << "the higher of two land masses";
    EXPECT_EQ(d.height(Vector3D(500, 0, 0)), -30.0f) << "beyond every land mass: the sea floor";
    EXPECT_EQ(d.surfaceHeight(Vector3D(500, 0, 0)), 5.0f);
    // Sea level 5 minus sea floor -30 gives 35.
    EXPECT_EQ(d.waterDepth(Vector3D(500, 0, 0)), 35.0f);
    EXPECT_NEAR(d.surfaceHeight(Vector3D(-80, 0, 0)), 20, 1e-3);
    // Ground at 20 is above sea level 5, so there is no water here.
    EXPECT_EQ(d.waterDepth(Vector3D(-80, 0, 0)), 0.0f);

    // Straight down onto land, onto the open sea floor, and the water surface.
    const math::Segment onLand(Vector3D(-80, 500, 0), Vector3D(-80, -500, 0));
    EXPECT_NEAR(d.groundPick(onLand).y, 20, 1e-3);
    EXPECT_NEAR(d.surfacePick(onLand).y, 20, 1e-3) << "ground above the sea wins";
    const math::Segment overSea(Vector3D(500, 500, 0), Vector3D(500, -500, 0));
    EXPECT_NEAR(d.groundPick(overSea).y, -30, 1e-3);
    EXPECT_NEAR(d.surfacePick(overSea).y, 5, 1e-3) << "deep water: the water point";

    // Rays that rise above everything end on the far wall, at the ground
    // height there: on the cliff, and over the open sea.
    struct Case {
        float x;
        float ground;
    };
    // Each case pairs an x with the ground height there: 300 lies on the cliff at 60, and 500 lies
    // over the open sea at the sea floor, -30.
    for (const Case& c : {Case{300, 60}, Case{500, -30}}) {
        // The ray climbs from y 100 to 300 while running into the scene, so it never meets the
        // ground. The pick stops on the far wall at z -1000 and takes the ground height there.
        const math::Segment skyward(Vector3D(c.x, 100, 0), Vector3D(c.x, 300, -2000));
        const Vector3D wall = d.groundPick(skyward);
        EXPECT_NEAR(wall.x, c.x, 1e-2);
        EXPECT_NEAR(wall.z, -1000, 1e-2);
        EXPECT_NEAR(wall.y, c.ground, 1e-3) << c.x;
        const Vector3D water = d.surfacePick(skyward);
        EXPECT_NEAR(water.z, -1000, 1e-2);
        // Over open sea the water at 5 lies above the ground at -30, so 5 wins. On the cliff the
        // ground at 60 wins.
        EXPECT_NEAR(water.y, std::max(c.ground, 5.0f), 1e-3) << c.x;
    }

    // The cliff met behind the far wall: the wall point at the ground there.
    const Vector3D behind = d.groundPick(math::Segment(Vector3D(300, 200, -900), Vector3D(300, -200, -1200)));
    EXPECT_NEAR(behind.z, -1000, 1e-2);
    EXPECT_NEAR(behind.y, 60, 1e-3);
}

// regionAtPoint takes the last region that holds the point, and region() takes the first with the
// name. Both fall back to region 0, and hasRegion is the way to tell a real match from that
// fallback.
TEST_F(IslandDefinitionTest, RegionLookUpsFallBackToRegionZero) {
    const island::IslandDefinition& d = definition(u"coast");
    ASSERT_EQ(d.regionCount(), 4u);
    // The point (5, -5) lies in both region 1 and region 2, and the later one, 2, wins.
    EXPECT_EQ(d.regionAtPoint(Vector3D(5, 0, -5)), d.regionAt(2)) << "the last region that holds the point";
    EXPECT_EQ(d.regionAtPoint(Vector3D(50, 0, -50)), d.regionAt(1));
    EXPECT_EQ(d.regionAtPoint(Vector3D(550, 0, -50)), d.regionAt(3));
    EXPECT_EQ(d.regionAtPoint(Vector3D(300, 0, -50)), d.regionAt(0)) << "outside all: region 0";
    EXPECT_EQ(d.region(Symbol(u"small")), d.regionAt(2));
    EXPECT_EQ(d.region(Symbol(u"big")), d.regionAt(1)) << "the first of the name";
    // An unknown name still yields region 0, which is why hasRegion below reports false for it.
    EXPECT_EQ(d.region(Symbol(u"lava")), d.regionAt(0));
    EXPECT_TRUE(d.hasRegion(Symbol(u"big")));
    EXPECT_FALSE(d.hasRegion(Symbol(u"lava")));
    EXPECT_EQ(d.nearestPointInRegion(Symbol(u"small"), Vector3D(5, 0, -5)), Vector3D(5, 0, -5));
    // x 30 lies outside "small" and is clamped to its edge at 10, while z -5, already inside,
    // stays.
    const Vector3D clamped = d.nearestPointInRegion(Symbol(u"small"), Vector3D(30, 0, -5));
    EXPECT_NEAR(clamped.x, 10, 1e-3);
    EXPECT_NEAR(clamped.z, -5, 1e-3);
    EXPECT_EQ(d.animalStartPosition(Symbol(u"monkey")), Vector3D(10, 0, -20));
    EXPECT_EQ(d.animalStartPosition(Symbol(u"crab")), Vector3D()) << "no entry: the origin";
}

}  // namespace
