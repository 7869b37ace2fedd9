// Life on the home island in process on data/: the crab eats a coconut with
// its claw, and an animal whose needs are met shows it, levels up and goes on
// choosing what it does.

#include <gtest/gtest.h>

#include <string>

#include "Marova2/GameFixture.h"
#include "animal/AnimalAI.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"

namespace marova2_testing {

class IslandLifeTest : public GameFixture {};

// Asked to eat, the crab walks to the coconut, picks it up in its claw and
// eats it: the coconut goes and the crab's hunger is served.
TEST_F(IslandLifeTest, TheCrabEatsACoconutWithItsClaw) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* crab = animalNamed(u"crab");
    ASSERT_NE(crab, nullptr);
    ASSERT_NE(itemNamed(u"coconut"), nullptr);
    const float hunger = crab->ai()->points(interaction::GOAL_EAT);
    interaction::InteractionArgsAnimal eat(crab);
    ASSERT_TRUE(island().interactionManager().director()->requestInteraction(Symbol(u"eat"), eat,
                                                                             interaction::INTERRUPT_USER));
    ASSERT_TRUE(secondsUntil([&] { return crab->hasHeld(); }, 30.0f)) << "the crab picks the coconut up";
    ASSERT_TRUE(secondsUntil([&] { return !crab->isInInteraction(Symbol(u"eat")); }, 30.0f));
    EXPECT_EQ(itemNamed(u"coconut"), nullptr) << "the coconut was eaten";
    EXPECT_FALSE(crab->hasHeld());
    EXPECT_GT(crab->ai()->points(interaction::GOAL_EAT), hunger);
}

// Each animal whose eat, sleep and play are full shows it (its pose, the
// sparkle and chime at its head), reaches the next level, and then chooses
// again instead of keeping the pose.
TEST_F(IslandLifeTest, ASatisfiedAnimalLevelsUpAndChoosesAgain) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    for (const char16_t* name : {u"monkey", u"crab"}) {
        animal::Animal* animal = animalNamed(name);
        ASSERT_NE(animal, nullptr);
        animal::AnimalAI* needs = animal->ai();
        ASSERT_NE(needs, nullptr);
        const std::int32_t level = needs->level();
        for (std::int32_t goal : {interaction::GOAL_EAT, interaction::GOAL_SLEEP, interaction::GOAL_PLAY})
            while (needs->points(goal) < needs->capacity(goal)) needs->addPoint(goal);
        // Its next choice, not the end of a long sleep, is what counts here.
        interrupt(*animal);
        ASSERT_TRUE(secondsUntil([&] { return needs->level() > level; }, 30.0f)) << String(name).toUtf8();
        EXPECT_TRUE(secondsUntil([&] { return interactionOf(*animal) != "satisfied"; }, 10.0f))
            << String(name).toUtf8() << " keeps its satisfied pose";
        EXPECT_TRUE(secondsUntil([&] { return !interactionOf(*animal).empty(); }, 10.0f))
            << String(name).toUtf8() << " chooses again";
    }
}

}  // namespace marova2_testing
