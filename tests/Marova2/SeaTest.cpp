// The sea around the home island, in process on data/: how deep it is and
// which region each place lies in, and the monkey and the items in it.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "Marova2/GameFixture.h"
#include "Marova2/ProcedureRuns.h"
#include "animal/Action.h"
#include "island/IslandDefinition.h"
#include "island/Region.h"
#include "item/ItemBall.h"
#include "item/ItemLantern.h"

namespace marova2_testing {

class SeaTest : public GameFixture {
protected:
    // From now on every run of the island's procedures of the sea is
    // counted (each still does what it does).
    void watchTheSea() {
        ProcedureRuns::watch(app->scriptManager(), {u"objectRipple", u"itemSplashDown", u"itemSplashUp", u"lureSplashDown"});
    }
    static unsigned runsOf(const char* procedure) { return ProcedureRuns::of(procedure); }
    static std::string actionOf(const animal::Animal& animal) {
        return animal.action() ? animal.action()->name().toNonNullString().toUtf8() : std::string();
    }
    static const island::IslandDefinition& world() { return *island().definition(); }
};

// Beyond the beach the sea falls 40 and more deep on both sides of the
// island, where a snorkeller dives and where a fishing line lands, inside
// the animal area; each place lies in its region: the grass in the default
// land, the beach in 'sand', the stones in rock, the sea in 'waterItems'.
TEST_F(SeaTest, TheSeaFallsDeepBeyondTheBeachAndEachPlaceLiesInItsRegion) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    struct Place {
        const char* what;
        math::Vector3D at;
        const char16_t* region;
        island::Region::Type type;
        float minDepth, maxDepth;
    };
    constexpr float DIVE = 40.0f;
    constexpr float FLOOR = 1000.0f;
    const Place places[] = {
        {"the middle of the grass", {0, 0, 0}, u"landItems", island::Region::LAND, 0, 0},
        {"the monkey's start", {140, 0, 40}, u"landItems", island::Region::LAND, 0, 0},
        {"the front beach", {0, 0, 260}, u"sand", island::Region::LAND, 0, 0},
        {"the right beach", {260, 0, 0}, u"sand", island::Region::LAND, 0, 0},
        {"the back beach", {-150, 0, -230}, u"sand", island::Region::LAND, 0, 0},
        {"the front stone", {144, 0, 218}, u"stoneFront", island::Region::ROCK, 0, 0},
        {"the back stone", {-198, 0, -140}, u"stoneBack", island::Region::ROCK, 0, 0},
        {"the shallows in front", {0, 0, 320}, u"waterItems", island::Region::WATER, 1, DIVE - 1},
        {"the shallows on the left", {-330, 0, 0}, u"waterItems", island::Region::WATER, 1, DIVE - 1},
        {"the deep sea behind", {0, 0, -450}, u"waterItems", island::Region::WATER, DIVE, FLOOR},
        {"a far corner", {-490, 0, -490}, u"waterItems", island::Region::WATER, DIVE, FLOOR},
        {"the fishing water right", {390, 0, 200}, u"waterItems", island::Region::WATER, DIVE, FLOOR},
        {"the fishing water left", {-390, 0, 200}, u"waterItems", island::Region::WATER, DIVE, FLOOR},
        {"the fishing water far right", {420, 0, 260}, u"waterItems", island::Region::WATER, DIVE, FLOOR},
        {"the fishing water far left", {-420, 0, 260}, u"waterItems", island::Region::WATER, DIVE, FLOOR},
        {"the snorkel water left", {-445, 0, -100}, u"snorkelLeft", island::Region::WATER, DIVE, FLOOR},
        {"its near inner corner", {-402, 0, 148}, u"snorkelLeft", island::Region::WATER, DIVE, FLOOR},
        {"its far inner corner", {-402, 0, -348}, u"snorkelLeft", island::Region::WATER, DIVE, FLOOR},
        {"the snorkel water right", {445, 0, -100}, u"snorkelRight", island::Region::WATER, DIVE, FLOOR},
        {"its near inner corner", {402, 0, 148}, u"snorkelRight", island::Region::WATER, DIVE, FLOOR},
        {"its far inner corner", {402, 0, -348}, u"snorkelRight", island::Region::WATER, DIVE, FLOOR},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        EXPECT_TRUE(world().animalArea().contains(place.at));
        const island::Region* region = world().regionAtPoint(place.at);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->name, Symbol(place.region));
        EXPECT_EQ(region->type, place.type);
        const float depth = world().waterDepth(place.at);
        EXPECT_GE(depth, place.minDepth);
        EXPECT_LE(depth, place.maxDepth);
        if (place.maxDepth == 0.0f) {
            EXPECT_GT(world().height(place.at), world().seaLevel()) << "dry land";
        }
    }
    // The grass keeps its flat top where the first items stand.
    EXPECT_FLOAT_EQ(world().height(math::Vector3D(0, 0, 0)), 30.0f);
    EXPECT_FLOAT_EQ(world().height(math::Vector3D(-110, 0, -70)), 30.0f);
}

// A click on deep water: the monkey walks down the beach, swims out, and
// floats at the surface while it waits; crossing the sea's line runs
// "objectRipple" where it is.
TEST_F(SeaTest, AClickOnDeepWaterSendsTheMonkeySwimmingAndItFloatsAtTheSurface) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    if (animal::Animal* crab = animalNamed(u"crab")) holdStill(*crab);
    watchTheSea();
    const math::Vector3D out(430.0f, 0.0f, -100.0f);
    const math::Vector2D shown = project(out);
    ASSERT_TRUE(shown.x > 0.0f && shown.x < 800.0f && shown.y > 0.0f && shown.y < 600.0f) << "in the window";
    clickWorld(out);
    bool swam = false;
    const std::optional<float> took = secondsUntil([&] {
        swam = swam || actionOf(*monkey) == "swimUnderwater";
        const math::Vector3D at = monkey->position();
        return math::Vector2D(at.x - out.x, at.z - out.z).length() < 30.0f && actionOf(*monkey) == "floatAtSurface";
    }, 30.0f);
    ASSERT_TRUE(took) << actionOf(*monkey) << " at " << monkey->position().x << " " << monkey->position().z;
    std::printf("the monkey swam out in %.1f s\n", *took);
    EXPECT_TRUE(swam);
    EXPECT_GE(world().waterDepth(monkey->position()), 40.0f);
    EXPECT_FLOAT_EQ(monkey->position().y, world().seaLevel()) << "afloat";
    EXPECT_GT(runsOf("objectRipple"), 0u);
    // While it waits for the player it treads water there.
    unsigned waiting = 0;
    secondsUntil([&] {
        if (interactionOf(*monkey) == "awaitUser") {
            ++waiting;
            EXPECT_EQ(actionOf(*monkey), "floatAtSurface");
            EXPECT_FLOAT_EQ(monkey->position().y, world().seaLevel());
        }
        return false;
    }, 1.0f);
    EXPECT_GT(waiting, 0u);
}

// A ball thrown into the sea splashes down where it crosses the sea's line,
// floats, and the waves bring it back to the island.
TEST_F(SeaTest, ABallThrownIntoTheSeaSplashesAndTheWavesBringItBack) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    auto* ball = dynamic_cast<item::ItemBall*>(itemNamed(u"beachBall"));
    ASSERT_NE(ball, nullptr);
    watchTheSea();
    // Thrown from the right beach out over the sea, as a throw launches it:
    // its move over one step.
    ball->resetTo(math::Vector3D(280.0f, 60.0f, 0.0f));
    ball->launch(math::Vector3D(110.0f * FRAME_SECONDS, 100.0f * FRAME_SECONDS, 0.0f));
    ASSERT_TRUE(secondsUntil([] { return runsOf("itemSplashDown") > 0; }, 5.0f)) << "splashed down";
    EXPECT_EQ(world().regionAtPoint(ball->position())->name, Symbol(u"waterItems"));
    EXPECT_GT(ball->position().x, 300.0f) << "beyond the coast";
    // Afloat, the waves bring it back to the island.
    const island::Region* land = world().region(Symbol(u"landItems"));
    ASSERT_NE(land, nullptr);
    const std::optional<float> back = secondsUntil([&] { return land->lineMask.contains(ball->position()); }, 60.0f);
    ASSERT_TRUE(back) << ball->position().x;
    std::printf("the waves brought the ball back in %.1f s\n", *back);
}

// The floating lantern from the comfort dock goes only on the sea: held over
// the grass it goes back unpaid; put down on the water it floats there at the
// surface, and a click lights it.
TEST_F(SeaTest, AFloatingLanternGoesOnTheSeaFloatsAndLights) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    const math::Vector2D onTheGrass = project(math::Vector3D(-60.0f, 30.0f, 60.0f));
    const math::Vector2D onTheSea = project(math::Vector3D(-390.0f, 0.0f, 0.0f));
    EXPECT_FALSE(buyNamedFromDock(COMFORT, u"floatingLantern", onTheGrass)) << "not paid for";
    EXPECT_EQ(itemNamed(u"floatingLantern"), nullptr);
    ASSERT_TRUE(buyNamedFromDock(COMFORT, u"floatingLantern", onTheSea));
    leaveTheShop();
    auto* lantern = dynamic_cast<item::ItemLantern*>(itemNamed(u"floatingLantern"));
    ASSERT_NE(lantern, nullptr);
    play(3.0f);
    const math::Vector3D afloat = lantern->position();
    EXPECT_EQ(world().regionAtPoint(afloat)->name, Symbol(u"waterItems"));
    EXPECT_GT(world().waterDepth(afloat), 10.0f);
    EXPECT_NEAR(afloat.y, world().seaLevel(), 12.0f) << "at the surface";
    EXPECT_LT(math::Vector2D(afloat.x + 390.0f, afloat.z).length(), 30.0f) << "where it was put";
    EXPECT_FALSE(lantern->isLit());
    click(project(afloat + math::Vector3D(0.0f, 10.0f, 0.0f)));
    EXPECT_TRUE(lantern->isLit());
    play(3.0f);
    EXPECT_NEAR(lantern->position().y, world().seaLevel(), 12.0f) << "still afloat";
}

}  // namespace marova2_testing
