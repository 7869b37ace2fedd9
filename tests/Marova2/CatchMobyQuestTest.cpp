// The story's quest for Moby on the shoal, in process on data/, from a profile
// saved at its task: the task opens the shoal and the raft and cannon
// minigame; the player fills the chest in the shoal's shop, the chest brings
// the big pole and the fishing hat, and the monkey fishes at the player's
// clicks. Wearing the hat, its third catch with the big pole is Moby, which
// it admires; without the hat every catch is an ordinary fish.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/FishingClicks.h"
#include "Marova2/StoryFixture.h"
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

// The deep water off the shoal's left end, and where the purchases are put
// down: on the shoal's sand at the front.
const math::Vector3D MOBY_SEA(-330.0f, 0.0f, 200.0f);
const math::Vector2D MOBY_PUT_DOWN_LEFT(360.0f, 200.0f);
const math::Vector2D MOBY_PUT_DOWN_RIGHT(460.0f, 200.0f);

std::string mobyName(Symbol name) { return name.toNonNullString().toUtf8(); }

}  // namespace

class CatchMobyQuestTest : public FishingClicks<StoryFixture> {
protected:
    static interaction::TreasureQuestDirector* questDirector() {
        return dynamic_cast<interaction::TreasureQuestDirector*>(island().interactionManager().director());
    }

    // At the task, on the shoal: the big pole (45) and the small one (20)
    // bought in the shoal's shop fill the chest; back on the island the
    // chest brings the quest's pole and hat. Whether both lie there.
    bool fillTheChestWithTwoPoles() {
        if (!buyNamedFromDock(1, u"fishingPoleBig", MOBY_PUT_DOWN_LEFT)) return false;
        if (!buyNamedFromDock(1, u"fishingPoleSmall", MOBY_PUT_DOWN_RIGHT)) return false;
        leaveTheShop();
        if (!secondsUntil([] { return currentScreen() == "task"; }, 20.0f)) return false;
        stillOthers();
        return secondsUntil([] { return itemsOf(u"fishingPoleBig").size() == 2 && itemNamed(u"fishingHat"); }, 10.0f)
            .has_value();
    }
    static item::Item* broughtPole() {
        for (item::Item* pole : itemsOf(u"fishingPoleBig"))
            if (pole->isTaskDelivery()) return pole;
        return nullptr;
    }
    static item::Item* boughtPole() {
        for (item::Item* pole : itemsOf(u"fishingPoleBig"))
            if (!pole->isTaskDelivery()) return pole;
        return nullptr;
    }
    // One catch at the player's clicks: a click on the sea sets the monkey
    // fishing (it walks to the beach first), the next casts, and a click
    // once a fish is on the line reels it in; its page's OK closes it. The
    // kind caught (empty when the fishing went wrong).
    std::string catchOne(animal::Animal& monkey) {
        if (!cast(monkey, MOBY_SEA)) return "(no cast: " + interactionOf(monkey) + ")";
        if (!hook(monkey)) return "(no bite)";
        item::ItemFish* landed = reelIn(monkey, MOBY_SEA);
        const std::string caught = landed ? mobyName(landed->definitionName()) : std::string("(nothing landed)");
        clickWidget(u"itemDiscovered", u"ok");
        return caught;
    }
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
    ASSERT_TRUE(fillTheChestWithTwoPoles()) << currentScreen() << " " << itemsOf(u"fishingPoleBig").size();
    interaction::TreasureQuestDirector* director = questDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(mobyName(director->name()), "catchMoby");
    item::Item* bought = boughtPole();
    item::Item* brought = broughtPole();
    ASSERT_TRUE(bought && brought);
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    ASSERT_TRUE(monkeyTakes(*itemNamed(u"fishingHat"))) << interactionOf(*monkey);
    EXPECT_TRUE(monkey->hasWornNamed(Symbol(u"fishingHat")));
    ASSERT_TRUE(monkeyTakes(*brought)) << interactionOf(*monkey);
    ASSERT_EQ(monkey->firstHeld(), brought);

    const char* const catches[] = {"fishBlueTangSmall", "fishParrotSmall", "fishMoby"};
    for (const char* expected : catches) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(director->state(), 0);
        EXPECT_EQ(catchOne(*monkey), expected);
        EXPECT_TRUE(secondsUntil([] { return currentScreen() == "task"; }, 5.0f)) << currentScreen();
    }
    // Moby landed: the monkey admires it and the task is done.
    ASSERT_TRUE(secondsUntil([&] { return director->state() == 1; }, 10.0f)) << director->state();
    EXPECT_TRUE(secondsUntil([&] { return interactionOf(*monkey) == "admireMoby"; }, 5.0f)) << interactionOf(*monkey);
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
