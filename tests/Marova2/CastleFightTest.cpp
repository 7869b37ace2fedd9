// The sand castles in process on data/: the home island's sand castle (a
// light keep) and the pieces bought from the fun dock fight by themselves.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Marova2/IslandLifeFixture.h"
#include "item/ItemCastle.h"
#include "item/ItemDatabase.h"

namespace marova2_testing {

using item::ItemCastle;

class CastleFightTest : public IslandLifeFixture {
protected:
    static ItemCastle* castle(const char16_t* name) { return dynamic_cast<ItemCastle*>(itemNamed(name)); }
};

// A dark tower bought across from the sand castle: the two fire at each
// other, a piece that is hit plays its hit, and the first to lose its
// health collapses ("collapsed" runs at its dust) and goes. The one left
// standing keeps its lower health through a save; the fallen one is not in
// the saved island.
TEST_F(CastleFightTest, ADarkTowerAndTheSandCastleFightUntilOneFalls) {
    ItemCastle* keep = castle(u"sandCastle");
    ASSERT_NE(keep, nullptr);
    ASSERT_NE(buy(FUN, u"castleTowerDark", -60.0f, 60.0f), nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheIsland());
    ItemCastle* tower = castle(u"castleTowerDark");
    ASSERT_NE(tower, nullptr);

    std::set<std::string> looks;
    std::set<std::string> shots;
    const unsigned dustBefore = effectsOf(u"digSand");
    const unsigned explosionsBefore = effectsOf(u"pebbleDust");
    unsigned explosions = 0;
    const auto oneFalls = [&] {
        for (ItemCastle* piece : {keep, tower}) looks.insert(piece->skeletonName().toNonNullString().toUtf8());
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
            if (dynamic_cast<item::ItemCastleAmmo*>(item)) shots.insert(item->definitionName().toNonNullString().toUtf8());
        explosions = std::max(explosions, effectsOf(u"pebbleDust") - explosionsBefore);
        return keep->state() == ItemCastle::COLLAPSING || tower->state() == ItemCastle::COLLAPSING;
    };
    ASSERT_TRUE(secondsUntil(oneFalls, 120.0f)) << "keep " << keep->health() << ", tower " << tower->health();
    EXPECT_TRUE(looks.count("castleDarkTowerHit") || looks.count("castleLightKeepHit")) << "no hit shown";
    EXPECT_EQ(shots, (std::set<std::string>{"castleShotDark", "castleShotLight"})) << "both sides fire their shot";
    EXPECT_GT(explosions, 0u) << "no \"explode\" hook";

    ItemCastle* fallen = keep->state() == ItemCastle::COLLAPSING ? keep : tower;
    ItemCastle* standing = fallen == keep ? tower : keep;
    const Symbol fallenName = fallen->definitionName();
    const Symbol standingName = standing->definitionName();
    EXPECT_EQ(fallen->skeletonName(), fallen->castleDefinition().skeletonCollapse());
    ASSERT_TRUE(secondsUntil([&] { return !itemNamed(fallenName.text()); }, 5.0f)) << "the fallen piece stays";
    EXPECT_GT(effectsOf(u"digSand"), dustBefore) << "no \"collapsed\" hook";

    // What stands fires at nothing now; its health is as the fight left it.
    const float health = standing->health();
    EXPECT_LT(health, standing == keep ? 250.0f : 100.0f) << "never hit";
    ASSERT_NO_FATAL_FAILURE(saveAndLoadAgain());
    EXPECT_EQ(itemNamed(fallenName.text()), nullptr) << "the fallen piece came back";
    ItemCastle* read = castle(standingName.text());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->health(), health);
}

// A light keep with three light towers and a light wall beside it flies its
// flag and fires its big shot at a dark tower across the island.
TEST_F(CastleFightTest, AKeepWithThreeTowersAndAWallFliesItsFlagAndFiresItsBigShot) {
    ASSERT_NE(buy(FUN, u"castleKeepLight", -150.0f, 120.0f), nullptr);
    for (float x : {-200.0f, -170.0f, -110.0f}) ASSERT_NE(buy(FUN, u"castleTowerLight", x, 160.0f), nullptr);
    ASSERT_NE(buy(FUN, u"castleWallLight", -150.0f, 180.0f), nullptr);
    ASSERT_NE(buy(FUN, u"castleTowerDark", 40.0f, 100.0f), nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheIsland());
    ItemCastle* keep = castle(u"castleKeepLight");
    ASSERT_NE(keep, nullptr);
    play(0.1f);
    EXPECT_TRUE(keep->isFlagFlying());
    bool big = false;
    const auto firesBig = [&] {
        for (item::Item* item = island().firstItem(); item; item = island().nextItem(item))
            big = big || item->definitionName() == Symbol(u"castleShotLightBig");
        return big;
    };
    EXPECT_TRUE(secondsUntil(firesBig, 20.0f)) << "the keep never fires its big shot";
}

// A shot that falls into the deep sea off the beach sinks without a
// splash of sand: it goes, and nothing explodes.
TEST_F(CastleFightTest, AShotIntoDeepWaterVanishesWithoutExploding) {
    const math::Vector3D sea(0.0f, 0.0f, 450.0f);
    ASSERT_GT(island().definition()->waterDepth(sea), 20.0f) << "no deep sea off the front beach";
    item::ItemDefinition* kind = item::ItemDatabase::instance().definition(Symbol(u"castleShotDark"));
    ASSERT_NE(kind, nullptr);
    auto* shot = dynamic_cast<item::ItemCastleAmmo*>(kind->createItem());
    ASSERT_NE(shot, nullptr);
    // Lobbed from the beach out to sea, aimed past where it falls.
    shot->setPosition(math::Vector3D(0.0f, 70.0f, 250.0f));
    shot->launch(math::Vector3D(0.0f, 100.0f, 120.0f));
    shot->setTargetPoint(math::Vector3D(0.0f, 0.0f, 1000.0f));
    island().insertObject(shot);
    const unsigned explosionsBefore = effectsOf(u"pebbleDust");
    math::Vector3D last = shot->position();
    ASSERT_TRUE(secondsUntil([&] {
        const bool there = !itemsOf<item::ItemCastleAmmo>().empty();
        if (there) last = shot->position();
        return !there;
    }, 5.0f)) << "the shot never comes down";
    EXPECT_GT(island().definition()->waterDepth(last), 1.0f) << "it fell short of the sea";
    EXPECT_EQ(effectsOf(u"pebbleDust"), explosionsBefore) << "it exploded in the sea";
}

}  // namespace marova2_testing
