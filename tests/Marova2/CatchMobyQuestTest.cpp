// The story's quest for Moby on the shoal, in process on data/, from a profile
// saved at its task: the task opens the shoal and the raft and cannon
// minigame; the player fills the chest in the shoal's shop, the chest brings
// the big pole and the fishing hat, and the monkey fishes at the player's
// clicks. Wearing the hat, its third catch with the big pole is Moby, which
// it admires; without the hat every catch is an ordinary fish.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "interaction/TreasureQuestDirector.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "item/ItemFish.h"
#include "user/Profile.h"

namespace marova2_testing {

namespace {

std::string mobyName(Symbol name) { return name.toNonNullString().toUtf8(); }

}  // namespace

class CatchMobyQuestTest : public StoryPlayer {
protected:
    static interaction::TreasureQuestDirector* questDirector() {
        return dynamic_cast<interaction::TreasureQuestDirector*>(island().interactionManager().director());
    }
    static item::Item* broughtPole() { return deliveredOf(u"fishingPoleBig"); }
};

// The task begins on the shoal, which it opens, with the key to the raft and
// cannon minigame (a new player has none), whose button the world map then
// reveals.
TEST_F(CatchMobyQuestTest, TheTaskOpensTheShoalAndThePiratesKey) {
    newPlayer(u"Newcomer");
    ASSERT_TRUE(reachHomeIsland());
    EXPECT_FALSE(player()->hasKey(Symbol(u"pirates")));
    ASSERT_TRUE(startAtTask(u"catchMoby")) << currentTaskName();
    EXPECT_TRUE(player()->hasKey(Symbol(u"pirates")));
    EXPECT_TRUE(player()->hasAccessToIsland(Symbol(u"shipwreckShoal")));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    island::Island* shoal = island::Islands::instance().islandNamed(Symbol(u"shipwreckShoal"));
    ASSERT_NE(shoal, nullptr);
    EXPECT_EQ(island::Islands::instance().currentIsland(), shoal) << "the task is played on the shoal";
    // The world map reveals the minigame's button.
    EXPECT_FALSE(player()->isGameRevealed(Symbol(u"pirates")));
    screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
    EXPECT_TRUE(secondsUntil([] { return player()->isGameRevealed(Symbol(u"pirates")); }, 20.0f));
}

// Wearing the hat, with the quest's big pole: a blue tang, a parrotfish,
// then Moby, which the monkey admires; the task is done, and closing its
// quest log clears the quest's pole, hat and Moby but keeps the big pole
// the player bought.
TEST_F(CatchMobyQuestTest, TheThirdCatchWithTheBigPoleAndTheHatIsMoby) {
    ASSERT_TRUE(startAtTask(u"catchMoby")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_TRUE(playCatchMoby());
    const std::vector<std::string> catches{"fishBlueTangSmall", "fishParrotSmall", "fishMoby"};
    EXPECT_EQ(mobyCatches, catches);
    EXPECT_EQ(mobyName(questDirector()->name()), "catchMoby");
    // The monkey holds the quest's pole; the player's own lies there.
    ASSERT_EQ(itemsOf(u"fishingPoleBig").size(), 1u);
    item::Item* bought = itemsOf(u"fishingPoleBig").front();
    EXPECT_FALSE(bought->isTaskDelivery());
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen() << " " << currentTaskName();
    EXPECT_NE(currentTaskName(), "catchMoby");
    // The next task may begin on another island: the shoal is looked at.
    island::Islands& islands = island::Islands::instance();
    const island::Island& shoal = *islands.island(islands.indexOfDefinition(Symbol(u"shipwreckShoal")));
    std::vector<item::Item*> left;
    for (const char16_t* gone : {u"fishMoby", u"fishingHat"}) {
        shoal.itemsNamed(Symbol(gone), left);
        EXPECT_TRUE(left.empty()) << String(gone).toUtf8();
    }
    shoal.itemsNamed(Symbol(u"fishingPoleBig"), left);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), bought);
}

// Without the hat the big pole's catches are ordinary fish, the third as
// well; with the hat put on, the next one is Moby.
TEST_F(CatchMobyQuestTest, WithoutTheHatTheThirdCatchIsAnOrdinaryFish) {
    ASSERT_TRUE(startAtTask(u"catchMoby")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_TRUE(fillTheChestWithTwoPoles()) << currentScreen();
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    ASSERT_TRUE(monkeyTakes(*broughtPole())) << interactionOf(*monkey);
    for (int catchNumber = 1; catchNumber <= 3; ++catchNumber) {
        SCOPED_TRACE(catchNumber);
        const std::string caught = catchOne(*monkey);
        EXPECT_FALSE(caught.empty() || caught[0] == '(') << caught;
        EXPECT_NE(caught, "fishMoby");
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "task"; }, 5.0f)) << currentScreen();
    }
    EXPECT_EQ(questDirector()->state(), 0) << "the quest goes on";
    ASSERT_TRUE(monkeyTakes(*itemNamed(u"fishingHat"))) << interactionOf(*monkey);
    ASSERT_TRUE(monkey->hasHeldNamed(Symbol(u"fishingPoleBig")));
    EXPECT_EQ(catchOne(*monkey), "fishMoby");
}

}  // namespace marova2_testing
