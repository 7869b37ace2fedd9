// Item placement seen by the fixed camera (at (0, 0, 500) looking along -z on
// an 800 by 600 window): the regions a kind may stand in, the screen mask of
// an area with its 10 and 60 pixel margins, and where the cursor puts an item
// on the ground, on the water, on the area's plane and on the far wall.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/LiveIslandTesting.h"
#include "item/Placement.h"

namespace {

using namespace island_testing;
using math::Vector2D;
using math::Vector3D;

namespace placement_testing {

// The sea at -100 over a floor at -300, the far wall at -1500; a flat land
// mass 50 above the sea from x 200 to 390 and z -400 to -210; the region
// "landItems" from x 0 to 100 and z -100 to 0, "dock" at x 200 to 300.
const std::u16string SHORE =
    u"seaLevel: -100 seaFloor: -300 farWallZ: -1500 "
    u"landMasses: [ ( scale: [ 10 50 10 ] heightSurface: \"shore.png\" "
    u"transform: ( translation: [ 300 -100 -300 ] ) ) ] regions: [ "
    u"( name: 'landItems' type: 'land' lineMask: ( points: [ [ 0 0 0 ] [ 100 0 0 ] [ 100 0 -100 ] [ 0 0 -100 ] ] ) ) "
    u"( name: 'dock' type: 'land' lineMask: ( points: [ [ 200 0 0 ] [ 300 0 0 ] [ 300 0 -100 ] [ 200 0 -100 ] ] ) ) ]";

std::u16string numberWords(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", value);
    return scriptText(text);
}

}  // namespace placement_testing

using namespace placement_testing;

class PlacementTest : public LiveIslandFixture {
protected:
    void SetUp() override {
        LiveIslandFixture::SetUp();
        ASSERT_TRUE(writeHeightPng(dir.file("shore.png"), 20, 20, "255"));
        home = makeHome(SHORE);
        ASSERT_NE(home, nullptr);
    }

    // A kind of box items with the definition's keys from the script text.
    BoxItemKind& kind(const char16_t* name, const std::u16string& keys) {
        const bang::Token read = value((u"( " + keys + u" )").c_str());
        EXPECT_EQ(read.type(), bang::TYPE_DICT);
        return addBoxKind(name, math::Rectangle(-10.0f, -10.0f, 20.0f, 20.0f), read.dictionary());
    }
    std::unique_ptr<BoxItem> item(BoxItemKind& of, const Vector3D& position) {
        return std::unique_ptr<BoxItem>(makeBox(of, "placed", position));
    }

    island::Island* home = nullptr;
};

TEST_F(PlacementTest, AKindStandsInTheRegionsItNames) {
    struct Case {
        const char* what;
        std::u16string keys;
        bool inLandItems;
        bool inDock;
    };
    const Case cases[] = {
        {"no placement: landItems", u"", true, false},
        {"another key only: still landItems", u"placement: ( restAtSurface: 'true' )", true, false},
        {"both named", u"placement: ( regionNames: [ 'dock' 'landItems' ] )", true, true},
        {"the list replaced", u"placement: ( regionNames: [ 'dock' ] )", false, true},
        {"an element that is not a symbol is left out", u"placement: ( regionNames: [ 7 'dock' ] )", false, true},
        {"no names: nowhere", u"placement: ( regionNames: [ ] )", false, false},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string name = u"kind" + scriptText(std::to_string(made++));
        BoxItemKind& k = kind(name.c_str(), c.keys);
        const item::Placement& placement = k.placement();
        EXPECT_EQ(placement.area(), nullptr);
        EXPECT_EQ(placement.isValid(*item(k, Vector3D(50, 0, -50))), c.inLandItems);
        EXPECT_EQ(placement.isValid(*item(k, Vector3D(250, 0, -50))), c.inDock);
        EXPECT_FALSE(placement.isValid(*item(k, Vector3D(150, 0, -50)))) << "between the regions";
        float angle = 7.0f;
        EXPECT_FALSE(placement.isFarOutside(*item(k, Vector3D(150, 0, -50)), angle)) << "no area: no arrow";
        EXPECT_EQ(angle, 7.0f);
    }
}

TEST_F(PlacementTest, AnAreaAcceptsItsMaskAndTenPixelsAroundIt) {
    // The item stands at the origin; the mask is a square whose right edge
    // lies `gap` pixels left of the item's screen point.
    const Vector2D seen = home->camera().project(Vector3D(0, 0, 0));
    expectNear(seen, Vector2D(400, 300), 1e-2f);
    struct Case {
        float gap;
        bool valid;
        bool far;
    };
    const Case cases[] = {{-5, true, false}, {0, true, false},  {9, true, false},  {10, false, false},
                          {59, false, false}, {60, false, true}, {200, false, true}};
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        const float right = seen.x - c.gap;
        const std::u16string keys = u"placement: ( area: ( mask: ( points: [ [ " + numberWords(right - 100) + u" " +
                                    numberWords(seen.y - 50) + u" ] [ " + numberWords(right) + u" " +
                                    numberWords(seen.y - 50) + u" ] [ " + numberWords(right) + u" " +
                                    numberWords(seen.y + 50) + u" ] [ " + numberWords(right - 100) + u" " +
                                    numberWords(seen.y + 50) + u" ] ] ) ) )";
        const std::u16string name = u"masked" + scriptText(std::to_string(made++));
        BoxItemKind& k = kind(name.c_str(), keys);
        ASSERT_NE(k.placement().area(), nullptr);
        const auto placed = item(k, Vector3D(0, 0, 0));
        EXPECT_EQ(k.placement().isValid(*placed), c.valid);
        float angle = 7.0f;
        EXPECT_EQ(k.placement().isFarOutside(*placed, angle), c.far);
        EXPECT_EQ(angle, c.far ? 0.0f : 7.0f);
    }
}

TEST_F(PlacementTest, AnAreaPutsTheItemWhereTheCursorMeetsItsPlane) {
    BoxItemKind& wall = kind(u"wall", u"restHeight: 4 placement: ( area: ( plane: ( point: [ 0 0 -100 ] "
                                      u"normal: [ 0 0 2 ] ) ) )");
    const auto placed = item(wall, Vector3D());
    const Vector3D centre = wall.placement().placementPoint(home->camera().project(Vector3D(0, 0, -100)), *placed);
    expectNear(centre, Vector3D(0, 0, -100), 1e-2f);
    const Vector3D aside = Vector3D(120, -40, -100);
    expectNear(wall.placement().placementPoint(home->camera().project(aside), *placed), aside, 1e-2f);
    EXPECT_TRUE(wall.placement().isValid(*placed)) << "an empty mask holds every point";

    // The ray through the window's centre runs level: it meets a level plane
    // nowhere, and the plane's own point is taken.
    BoxItemKind& edgeOn = kind(u"edgeOn", u"placement: ( area: ( plane: ( point: [ 7 8 9 ] normal: [ 0 1 0 ] ) ) )");
    expectNear(edgeOn.placement().placementPoint(Vector2D(400, 300), *placed), Vector3D(7, 8, 9));
}

TEST_F(PlacementTest, TheCursorPutsItemsOnTheGroundOrTheWaterAndTheFarWall) {
    const island::IslandDefinition& shore = *home->definition();
    ASSERT_NEAR(shore.height(Vector3D(300, 0, -300)), -50, 1e-3) << "the land mass stands above the sea";
    BoxItemKind& grounded = kind(u"grounded", u"");
    BoxItemKind& floating = kind(u"floating", u"placement: ( restAtSurface: 'true' )");
    BoxItemKind& raised = kind(u"raised", u"restHeight: 4 scale: 2.5 placement: ( restAtSurface: 'true' )");
    const auto item = this->item(grounded, Vector3D());
    const auto buoy = this->item(floating, Vector3D());
    const auto lifted = this->item(raised, Vector3D());

    // Over the open sea: the water, or the sea floor seen through it.
    const Vector2D sea = home->camera().project(Vector3D(0, -100, 0));
    expectNear(floating.placement().placementPoint(sea, *buoy), Vector3D(0, -100, 0), 1e-2f);
    expectNear(grounded.placement().placementPoint(sea, *item), Vector3D(0, -300, -1000), 1e-1f);
    // On the land near the shore: the ground, which is higher than the sea.
    const Vector2D land = home->camera().project(Vector3D(300, -50, -300));
    expectNear(floating.placement().placementPoint(land, *buoy), Vector3D(300, -50, -300), 1e-1f);
    expectNear(grounded.placement().placementPoint(land, *item), Vector3D(300, -50, -300), 1e-1f);
    // Above the horizon: the far wall, at the sea level or the sea floor.
    const Vector2D sky = home->camera().project(Vector3D(0, 100, -1500));
    expectNear(floating.placement().placementPoint(sky, *buoy), Vector3D(0, -100, -1500), 1e-1f);
    expectNear(grounded.placement().placementPoint(sky, *item), Vector3D(0, -300, -1500), 1e-1f);
    // Raised by "restHeight" times "scale".
    expectNear(raised.placement().placementPoint(sea, *lifted), Vector3D(0, -90, 0), 1e-2f);
    expectNear(raised.placement().placementPoint(sky, *lifted), Vector3D(0, -90, -1500), 1e-1f);
}

TEST_F(PlacementTest, ANewAreaReplacesTheOldOneWhole) {
    BoxItemKind& k = kind(u"reread", u"placement: ( area: ( plane: ( point: [ 1 2 3 ] normal: [ 0 0 4 ] ) "
                                     u"mask: ( points: [ [ 0 0 ] [ 10 0 ] [ 10 10 ] ] ) ) restAtSurface: 'true' )");
    ASSERT_NE(k.placement().area(), nullptr);
    expectNear(k.placement().area()->plane.normal, Vector3D(0, 0, 1));
    k.read(value(u"( placement: ( area: ( mask: ( points: [ [ 5 5 ] [ 6 5 ] [ 6 6 ] [ 5 6 ] ] ) ) ) )").dictionary());
    const item::PlacementArea* area = k.placement().area();
    ASSERT_NE(area, nullptr);
    expectNear(area->plane.point, Vector3D(0, 0, 0));
    expectNear(area->plane.normal, Vector3D(0, 1, 0));
    EXPECT_EQ(area->mask.m_points.size(), 4u);
    EXPECT_TRUE(k.placement().restsAtSurface()) << "kept: not given again";
    EXPECT_EQ(k.placement().regionNames(), std::vector<Symbol>{Symbol(u"landItems")});
    k.read(value(u"( cost: 3 )").dictionary());
    EXPECT_EQ(k.placement().area(), area) << "no placement: the record stays";
}

TEST_F(PlacementTest, WithoutACurrentIslandNothingIsAllowed) {
    BoxItemKind& plain = kind(u"plain", u"");
    BoxItemKind& masked = kind(u"masked", u"placement: ( area: ( mask: ( points: [ [ 0 0 ] [ 1 0 ] [ 1 1 ] ] ) ) )");
    const auto placed = item(plain, Vector3D(50, 0, -50));
    const auto outside = item(masked, Vector3D(50, 0, -50));
    island::Islands::destroyInstance();
    EXPECT_FALSE(plain.placement().isValid(*placed));
    EXPECT_FALSE(masked.placement().isValid(*outside));
    float angle = 7.0f;
    EXPECT_FALSE(masked.placement().isFarOutside(*outside, angle));
    expectNear(plain.placement().placementPoint(Vector2D(400, 300), *placed), Vector3D(50, 0, -50));
}

}  // namespace
