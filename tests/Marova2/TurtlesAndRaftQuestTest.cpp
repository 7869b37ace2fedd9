// The shoal's turtle and raft quests, in process on data/, each from a
// profile saved at its task: the baby sea turtles the gulls hunt on their way
// to the water's edge, and the raft the crab knocks together from what the
// monkey brings it. The player fills the task's chest with purchases in the
// shoal's shop, the chest brings the quest's things, and the quest is played
// by the player's clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "interaction/DirectorHatchTurtles.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/QuestDirector.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemGull.h"
#include "item/ItemPet.h"
#include "item/ItemRaft.h"

namespace marova2_testing {

class TurtlesAndRaftQuestTest : public StoryPlayer {
protected:
    // The items of the name on the shoal, whichever island is current.
    static std::vector<item::Item*> shoalItemsOf(const char16_t* name) {
        std::vector<item::Item*> items;
        island::Island* shoal = island::Islands::instance().islandNamed(Symbol(u"shipwreckShoal"));
        EXPECT_NE(shoal, nullptr);
        if (shoal) shoal->itemsNamed(Symbol(name), items);
        return items;
    }
};

// The eggs hatch one by one and the babies make for the water's edge while
// the gulls come for them. A click sends a gull off; a baby a gull carries
// away still counts, so the quest waits for it until a click makes the gull
// drop it; with every baby at the water's edge the monkey admires them, and
// "Close" on the done task takes the eggs' babies and the gulls away.
TEST_F(TurtlesAndRaftQuestTest, GullsChasedOffByClicksAndTheQuestWaitsForACarriedBabyTurtle) {
    ASSERT_TRUE(startAtTask(u"hatchTurtles")) << currentTaskName();
    ASSERT_EQ(island().definition()->name(), Symbol(u"shipwreckShoal"));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_TRUE(playHatchTurtles());
    EXPECT_NE(dynamic_cast<interaction::DirectorHatchTurtles*>(questDirector()), nullptr);

    const std::uint32_t done = metagame::Progression::instance()->currentTaskIndex();
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(metagame::Progression::instance()->currentTaskIndex(), done + 1) << currentTaskName();
    for (const char16_t* gone : {u"turtle", u"gull"}) EXPECT_TRUE(shoalItemsOf(gone).empty()) << String(gone).toUtf8();
}

// The monkey brings the crab a barrel at a time: a click picks one up, a
// click by the crab takes it to the raft's spot, where the crab knocks it
// onto the raft; the bamboo goes last. The monkey and the crab admire the
// raft once its fourth part has landed, and "Close" on the done task takes
// the raft away.
TEST_F(TurtlesAndRaftQuestTest, ThreeBarrelsThenTheBambooBroughtToTheCrabBuildTheRaft) {
    ASSERT_TRUE(startAtTask(u"buildRaft")) << currentTaskName();
    ASSERT_EQ(island().definition()->name(), Symbol(u"shipwreckShoal"));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_TRUE(playBuildRaft());
    EXPECT_EQ(questDirector()->name(), Symbol(u"buildRaft"));

    const std::uint32_t done = metagame::Progression::instance()->currentTaskIndex();
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(metagame::Progression::instance()->currentTaskIndex(), done + 1) << currentTaskName();
    for (const char16_t* gone : {u"raft", u"barrel", u"bamboo"}) EXPECT_TRUE(shoalItemsOf(gone).empty()) << String(gone).toUtf8();
}

}  // namespace marova2_testing
