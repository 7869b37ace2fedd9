// The hermit crab in process on data/: bought onto its patch of beach, it
// stays in its shell until the player's first click, wanders about inside
// its patch, withdraws, and from then on comes out by itself.

#include <gtest/gtest.h>

#include <memory>

#include "Marova2/IslandLifeFixture.h"
#include "item/ItemHermitCrab.h"
#include "item/ItemDatabase.h"
#include "item/Placement.h"

namespace marova2_testing {

using item::ItemHermitCrab;

class HermitCrabTest : public IslandLifeFixture {};

TEST_F(HermitCrabTest, ItComesOutOnTheFirstClickWandersInItsPatchAndThenComesOutByItself) {
    // Only its patch takes it.
    item::ItemDefinition* kind = item::ItemDatabase::instance().definition(Symbol(u"hermitCrab"));
    ASSERT_NE(kind, nullptr);
    std::unique_ptr<item::Item> probe(kind->createItem());
    probe->setPosition(island().groundAt(shown(40.0f, 240.0f)));
    EXPECT_FALSE(kind->placement().isValid(*probe)) << "it goes onto the front beach";

    auto* crab = dynamic_cast<ItemHermitCrab*>(buy(FUN, u"hermitCrab", -240.0f, 60.0f));
    ASSERT_NE(crab, nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheIsland());
    EXPECT_TRUE(inRegion(u"hermitCrab", crab->position()));
    play(15.0f);
    EXPECT_EQ(crab->state(), ItemHermitCrab::IN_SHELL) << "out before any click";

    clickOn(*crab);
    EXPECT_EQ(crab->state(), ItemHermitCrab::EMERGING);
    bool strayed = false;
    float walked = 0.0f;
    math::Vector3D last = crab->position();
    const auto backInItsShell = [&] {
        if (crab->state() == ItemHermitCrab::WANDERING) {
            strayed = strayed || !inRegion(u"hermitCrab", crab->position());
            walked += (crab->position() - last).length();
        }
        last = crab->position();
        return crab->state() == ItemHermitCrab::IN_SHELL;
    };
    ASSERT_TRUE(secondsUntil(backInItsShell, 15.0f)) << "it never withdraws";
    EXPECT_FALSE(strayed) << "it wandered out of its patch";
    EXPECT_GT(walked, 60.0f) << "it never wandered";
    EXPECT_EQ(crab->skeletonName(), Symbol(u"hermitCrabInShell"));

    // No click now: it comes out by itself.
    EXPECT_TRUE(secondsUntil([&] { return crab->state() == ItemHermitCrab::EMERGING; }, 12.0f))
        << "it stays in its shell";
}

}  // namespace marova2_testing
