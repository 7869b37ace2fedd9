// The shovel and the bottles from the shop's fun dock, in process on data/:
// a bottle goes only onto the beach in front, the shop's arrow pointing at
// one held far from it, and on the island a click kicks it away.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "Marova2/GameFixture.h"
#include "island/IslandDefinition.h"
#include "island/Region.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "item/Placement.h"

namespace marova2_testing {

namespace {

const math::Vector2D ON_THE_GRASS(470.0f, 330.0f);
const math::Vector2D ON_THE_FRONT_BEACH(400.0f, 170.0f);

}  // namespace

class BeachItemsTest : public GameFixture {};

// The shovel stands wherever items stand; a bottle only on the beach in
// front: held over the grass it may not stay and the shop's arrow points at
// it, and put down there it goes back to the shop unpaid; put down on the
// front beach it stays, on the sand.
TEST_F(BeachItemsTest, TheShovelGoesOnTheGrassAndABottleOnlyOnTheFrontBeach) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    ASSERT_TRUE(buyNamedFromDock(FUN, u"shovel", ON_THE_GRASS));
    item::Item* shovel = itemNamed(u"shovel");
    ASSERT_NE(shovel, nullptr);
    EXPECT_NEAR((project(shovel->position()) - ON_THE_GRASS).length(), 0.0f, 1.5f);

    item::ItemDefinition* kind = item::ItemDatabase::instance().definition(Symbol(u"bottleBlue"));
    ASSERT_NE(kind, nullptr);
    const item::Placement& placement = kind->placement();
    struct Place {
        const char* what;
        math::Vector2D at;
        bool valid, farOutside;
    };
    const Place places[] = {
        {"the grass", ON_THE_GRASS, false, true},
        {"the front beach", ON_THE_FRONT_BEACH, true, false},
        {"just in front of it", math::Vector2D(400.0f, 90.0f), false, false},
        {"the coast before it", math::Vector2D(400.0f, 40.0f), false, true},
    };
    std::unique_ptr<item::Item> probe(kind->createItem());
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        probe->setPosition(island().groundAt(place.at));
        float angle = 1.0f;
        EXPECT_EQ(placement.isValid(*probe), place.valid);
        EXPECT_EQ(placement.isFarOutside(*probe, angle), place.farOutside);
        if (place.farOutside) {
            EXPECT_EQ(angle, 0.0f);
        }
    }

    EXPECT_FALSE(buyNamedFromDock(FUN, u"bottleBlue", ON_THE_GRASS)) << "not paid for";
    EXPECT_EQ(itemNamed(u"bottleBlue"), nullptr);
    ASSERT_TRUE(buyNamedFromDock(FUN, u"bottleBlue", ON_THE_FRONT_BEACH));
    item::Item* bottle = itemNamed(u"bottleBlue");
    ASSERT_NE(bottle, nullptr);
    EXPECT_NEAR((project(bottle->position()) - ON_THE_FRONT_BEACH).length(), 0.0f, 1.5f);
    const island::Region* ground = island().definition()->regionAtPoint(bottle->position());
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->name, Symbol(u"sand"));
}

// On the island a click on the bottle kicks it away from the click, into the
// sea; the waves bring it back to the beach, where it comes to rest again,
// drawn all the while.
TEST_F(BeachItemsTest, AClickKicksTheBottleIntoTheSeaAndTheWavesBringItBack) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    ASSERT_TRUE(buyNamedFromDock(FUN, u"bottleBlue", ON_THE_FRONT_BEACH));
    if (isPageOpen(u"shopToucanDialogTaskReady")) clickWidget(u"shopToucanDialogTaskReady", u"ok");
    clickWidget(u"shop", u"done");
    ASSERT_TRUE(secondsUntil([] { return currentScreen() == "task" || currentScreen() == "home"; }, 10.0f));
    play(1.0f);
    item::Item* bottle = itemNamed(u"bottleBlue");
    ASSERT_NE(bottle, nullptr);
    const math::Vector3D resting = bottle->position();
    const float ground = island().definition()->surfaceHeight(resting);
    EXPECT_NEAR(resting.y, ground + 10.0f * 0.6f, 1.0f) << "it rests on the ground";
    // A click a little left of and below its bottom kicks it right and away.
    const math::Vector2D at = project(resting);
    click(at + math::Vector2D(-3.0f, -2.0f));
    float highest = resting.y;
    secondsUntil([&] {
        highest = std::max(highest, bottle->position().y);
        return false;
    }, 0.5f);
    EXPECT_GT(highest, resting.y + 1.0f) << "kicked up";
    ASSERT_TRUE(secondsUntil([&] { return (bottle->position() - resting).length() > 20.0f; }, 3.0f)) << "kicked away";
    EXPECT_GT(project(bottle->position()).x, at.x) << "away from the click";
    // The front beach is narrow: the kick sends it into the sea, where it
    // floats, and the waves bring it back to the beach.
    const island::IslandDefinition& world = *island().definition();
    const auto regionOf = [&] {
        const island::Region* region = world.regionAtPoint(bottle->position());
        return region ? region->name : Symbol();
    };
    ASSERT_TRUE(secondsUntil([&] { return regionOf() == Symbol(u"waterItems"); }, 3.0f)) << "into the sea";
    ASSERT_TRUE(secondsUntil([&] {
        return world.waterDepth(bottle->position()) > 5.0f && std::fabs(bottle->position().y - world.seaLevel()) < 6.0f;
    }, 5.0f)) << "afloat out of its depth";
    const std::optional<float> back = secondsUntil([&] { return regionOf() == Symbol(u"sand"); }, 60.0f);
    ASSERT_TRUE(back) << "washed back";
    std::printf("the waves brought the bottle back in %.1f s\n", *back);
    play(4.0f);
    EXPECT_EQ(regionOf(), Symbol(u"sand")) << "it stays on the beach";
    EXPECT_NEAR(bottle->position().y, world.surfaceHeight(bottle->position()) + 6.0f, 3.0f)
        << "at rest on the ground again";
    draw();
    bool drawn = false;
    for (const video_testing::RecordedBatch& batch : canvas->batches) drawn = drawn || !batch.vertices.empty();
    EXPECT_TRUE(drawn);
}

}  // namespace marova2_testing
