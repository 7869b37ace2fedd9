// The cannon flower in process on data/: bought from the fun dock, a click
// seats the monkey in its head, the mouse aims the head within its limits
// and a click fires the monkey off on the island.

#include <gtest/gtest.h>

#include "Marova2/IslandLifeFixture.h"
#include "item/ItemCannonFlower.h"

namespace marova2_testing {

using item::ItemCannonFlower;

class CannonFlowerLaunchTest : public IslandLifeFixture {};

TEST_F(CannonFlowerLaunchTest, AClickSeatsTheMonkeyTheMouseAimsAndAClickFires) {
    auto* flower = dynamic_cast<ItemCannonFlower*>(buy(FUN, u"cannonFlower", -40.0f, 60.0f));
    ASSERT_NE(flower, nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);

    // Seated: the monkey climbs into the head and the head closes over it.
    clickOn(*flower);
    ASSERT_TRUE(secondsUntil([&] { return monkey->isInInteraction(Symbol(u"useCannonFlower")); }, 2.0f))
        << interactionOf(*monkey);
    ASSERT_TRUE(secondsUntil([&] { return flower->state() == ItemCannonFlower::ATTACHED; }, 20.0f))
        << "the monkey never sits in the head";
    EXPECT_LT((monkey->position() - flower->headPoint()).length(), 20.0f) << "not in the head";
    EXPECT_EQ(monkey->skeletonName(), Symbol(u"monkeySit"));

    // The mouse far to either side turns the head only as far as its limits.
    const math::Vector2D head = project(flower->headPoint());
    const auto* flowerKind = dynamic_cast<const item::ItemCannonFlowerDefinition*>(flower->definition());
    ASSERT_NE(flowerKind, nullptr);
    const item::ItemCannonFlowerDefinition& kind = *flowerKind;
    moveMouse(head + math::Vector2D(-300.0f, 20.0f));
    EXPECT_FLOAT_EQ(flower->headAngle(), kind.minAngle());
    moveMouse(head + math::Vector2D(300.0f, 20.0f));
    EXPECT_FLOAT_EQ(flower->headAngle(), kind.maxAngle());
    ASSERT_GT(kind.maxAngle(), 0.0f);

    // Fired to the right: it flies and lands on the island, a way off.
    const unsigned shownBefore = displayedParticleSystems();
    const math::Vector3D from = flower->headPoint();
    click(head + math::Vector2D(300.0f, 20.0f));
    ASSERT_TRUE(secondsUntil([&] { return monkey->isInInteraction(Symbol(u"launch")); }, 1.0f)) << interactionOf(*monkey);
    EXPECT_EQ(flower->state(), ItemCannonFlower::LAUNCHING);
    EXPECT_GT(displayedParticleSystems(), shownBefore) << "\"animalLaunched\" showed nothing";
    float highest = monkey->position().y;
    ASSERT_TRUE(secondsUntil([&] {
        highest = std::max(highest, monkey->position().y);
        return !monkey->isInInteraction(Symbol(u"launch"));
    }, 10.0f)) << "it never comes down";
    EXPECT_GT(highest, from.y + 100.0f) << "no flight";
    const math::Vector3D landed = monkey->position();
    EXPECT_GT(landed.x - from.x, 100.0f) << "it landed near the flower";
    EXPECT_TRUE(inRegion(u"landItems", landed) || monkey->isOnAttachLine())
        << "it landed off the island at " << landed.x << " " << landed.y << " " << landed.z;
    EXPECT_GE(landed.y, island().definition()->seaLevel()) << "in the sea";
    // The head opens again once the flight is over, unless an animal has
    // climbed into it once more (to sit, or to be fired again).
    const auto seated = [&] {
        for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"})
            if (animal::Animal* animal = animalNamed(name))
                if (animal->isOnAttachLine() && (animal->position() - flower->headPoint()).length() < 40.0f)
                    return true;
        return false;
    };
    EXPECT_TRUE(secondsUntil([&] {
        return flower->state() == ItemCannonFlower::OPEN ||
               (flower->state() == ItemCannonFlower::ATTACHED && seated());
    }, 2.0f)) << "the head stays shut";
}

}  // namespace marova2_testing
