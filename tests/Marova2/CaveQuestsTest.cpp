// The glow-worm cave's quests, in process on data/, each from a profile
// saved at its task: the fireflies woken one by one that gather under a big
// glow, the crystals the mallet breaks out of the cave's boulders, and the
// rockets whose flight wakes the waterfall. The player fills the task's chest
// with purchases in the cave's shop,
// the chest brings the quest's things, and the quest is played by the
// player's clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "interaction/DirectorCaveFireflies.h"
#include "interaction/DirectorRevealCrystals.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/IslandDefinition.h"
#include "item/Item.h"
#include "item/ItemFirefly.h"
#include "item/ItemQuestScenery.h"
#include "metagame/TaskChest.h"
#include "texture/Texture.h"
#include "user/Profile.h"
#include "video/VideoTesting.h"

namespace marova2_testing {

class CaveQuestsTest : public StoryPlayer {
protected:
    static std::string islandName() { return island().definition()->name().toString().toUtf8(); }
};

// The fireflies' task: it opens the cave and gives the bubble-chain game's
// key; the chest's fireflies fly
// out as glows and come to rest on the cave's floor; each click wakes one
// and the instruction counts down to the last one's text; the woken swarm
// gathers for 8 s, the big glow fading in over its last seconds; the four
// animals admire it, the task completes, and "Close" lets the fireflies go.
TEST_F(CaveQuestsTest, ClickedFirefliesWakeOneByOneAndGatherUnderTheBigGlowThatTheAnimalsAdmire) {
    ASSERT_TRUE(startAtTask(u"caveFireflies")) << currentTaskName();
    EXPECT_TRUE(player()->hasKey(Symbol(u"pufferPopper")));
    EXPECT_FALSE(player()->isGameRevealed(Symbol(u"pufferPopper")));
    EXPECT_TRUE(player()->hasAccessToIsland(Symbol(u"glowwormCave")));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    EXPECT_EQ(islandName(), "glowwormCave");
    ASSERT_TRUE(playCaveFireflies());
    EXPECT_EQ(questDirector()->state(), 2);
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(currentTaskName(), taskAfter(u"caveFireflies"));
    EXPECT_EQ(islandName(), "glowwormCave");
    const std::vector<item::Item*> released = itemsOf(u"fireflyGreen");
    EXPECT_EQ(released.size(), 5u);
    for (item::Item* firefly : released) {
        auto* flying = dynamic_cast<item::ItemFirefly*>(firefly);
        ASSERT_NE(flying, nullptr);
        EXPECT_EQ(flying->state(), item::ItemFirefly::FLYING);
        EXPECT_FALSE(flying->isSpecial());
    }
    // Past the next task's film the cave plays on, and they are gone in a minute.
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    EXPECT_TRUE(secondsUntil([] { return itemsOf(u"fireflyGreen").empty(); }, 65.0f)) << itemsOf(u"fireflyGreen").size();
}

// The crystals' task: the mallet comes out of the chest; picked up, each
// click on a boulder swings it: the first blow cracks the boulder, the
// second breaks it open on its crystal. The instruction counts the boulders
// left down to the last one's text; with all four open the animals admire
// the crystals, and "Close" takes the mallet away while the crystals stay.
TEST_F(CaveQuestsTest, TheMalletBreaksTheFourBouldersOpenOnTheirCrystals) {
    ASSERT_TRUE(startAtTask(u"caveCrystals")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    EXPECT_EQ(islandName(), "glowwormCave");
    ASSERT_TRUE(playCaveCrystals());
    EXPECT_EQ(questDirector()->state(), 1);
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(currentTaskName(), taskAfter(u"caveCrystals"));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    play(1.0f);
    island::Islands& islands = island::Islands::instance();
    const island::Island& cave = *islands.island(islands.indexOfDefinition(Symbol(u"glowwormCave")));
    std::vector<item::Item*> found;
    cave.itemsNamed(Symbol(u"mallet"), found);
    EXPECT_TRUE(found.empty());
    for (const char16_t* name : CRYSTAL_BOULDERS) {
        cave.itemsNamed(Symbol(name), found);
        ASSERT_EQ(found.size(), 1u) << String(name).toUtf8();
        auto* boulder = dynamic_cast<item::ItemCrystalBoulder*>(found.front());
        ASSERT_NE(boulder, nullptr);
        // The last one's burst is cut short when the story moves on to
        // another island: it glows on, and ends its burst when the cave is
        // next in play.
        EXPECT_GE(boulder->state(), item::ItemCrystalBoulder::CRYSTAL_REVEALING) << String(name).toUtf8();
    }
}

// The waterfall's task: the chest brings the launcher with its five rockets
// out of order; each pair of neighbours the player picks changes places
// under the monkey's hands, and once they stand red, green, blue, purple,
// yellow the launcher fires all five. The instruction shows only while the
// rockets are arranged; the animals admire the waterfall; completing the
// task takes the launcher away, and the waterfall flows from the next task on.
TEST_F(CaveQuestsTest, SwappedNeighboursPutTheRocketsInOrderAndTheLauncherFiresAllFive) {
    ASSERT_TRUE(startAtTask(u"startWaterfall")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    EXPECT_EQ(islandName(), "glowwormCave");
    EXPECT_FALSE(item::ItemCaveWaterfall::isStarted());
    StartWaterfallSeen seen;
    ASSERT_TRUE(playStartWaterfall(&seen));

    // Every swap exchanged two neighbours and nothing else, and the last
    // left them in their order. The delivery has six pairs out of order: six swaps.
    std::vector<std::string> before = {"rocketPurple", "rocketBlue", "rocketRed", "rocketYellow", "rocketGreen"};
    for (const std::vector<std::string>& after : seen.orders) {
        ASSERT_EQ(after.size(), before.size());
        std::vector<std::size_t> moved;
        for (std::size_t slot = 0; slot < after.size(); ++slot)
            if (after[slot] != before[slot]) moved.push_back(slot);
        ASSERT_EQ(moved.size(), 2u);
        EXPECT_EQ(moved[1], moved[0] + 1);
        EXPECT_EQ(after[moved[0]], before[moved[1]]);
        EXPECT_EQ(after[moved[1]], before[moved[0]]);
        before = after;
    }
    EXPECT_EQ(seen.orders.size(), 6u);
    EXPECT_EQ(before, (std::vector<std::string>{"rocketRed", "rocketGreen", "rocketBlue", "rocketPurple", "rocketYellow"}));
    EXPECT_EQ(seen.rocketsFlown, 5u);

    // Arranging with its instruction, then the admire without it.
    ASSERT_EQ(seen.states.size(), 2u);
    EXPECT_EQ(seen.states[0], std::make_pair(0, true));
    EXPECT_EQ(seen.states[1], std::make_pair(1, false));
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    EXPECT_EQ(interactionOf(*monkey), "admireWaterfall");

    // "Close" on the quest log completes the task: the director's last
    // state, without its instruction, the launcher taken away; the next
    // task's film opens.
    interaction::QuestDirector* director = questDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_FALSE(item::ItemCaveWaterfall::isStarted());
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(currentTaskName(), taskAfter(u"startWaterfall"));
    EXPECT_TRUE(item::ItemCaveWaterfall::isStarted());
    // The story has gone on to another island; the cave keeps its director
    // as the quest left it, and no launcher.
    island::Islands& islands = island::Islands::instance();
    island::Island& cave = *islands.island(islands.indexOfDefinition(Symbol(u"glowwormCave")));
    ASSERT_EQ(cave.interactionManager().director(), director);
    EXPECT_EQ(director->state(), 2);
    EXPECT_FALSE(waterfallInstructionDrawn(*director));
    std::vector<item::Item*> found;
    cave.itemsNamed(Symbol(u"rocketLauncher"), found);
    for (item::Item* launcher : found) EXPECT_TRUE(launcher->isMarkedForRemoval());
}

}  // namespace marova2_testing
