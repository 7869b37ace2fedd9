// The lost locket, the story's quest on the shoal, in process on data/ from a
// profile saved at its task: the player fills the chest with purchases in the
// shoal's shop, the chest brings the snorkel and the flippers, the monkey
// puts them on at the player's clicks and dives where the player clicks the
// deep water: ten sand dollars, then a hundred, then the locket, which the
// monkey admires. The quest clears the gear its chest brought and keeps the
// snorkel the player bought.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "gui/Label.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/TreasureQuestDirector.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "item/Item.h"

namespace marova2_testing {

class SnorkelLocketQuestTest : public StoryPlayer {
protected:
    static std::vector<item::Item*> itemsOn(const char16_t* name, island::Island& on) {
        std::vector<item::Item*> items;
        on.itemsNamed(Symbol(name), items);
        return items;
    }
};

TEST_F(SnorkelLocketQuestTest, TheThirdDiveBringsTheLocketAndTheBoughtSnorkelStays) {
    ASSERT_TRUE(startAtTask(u"snorkelLocket")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(island().definition()->name(), Symbol(u"shipwreckShoal"));

    ASSERT_TRUE(playSnorkelLocket());
    const std::vector<std::string> finds{"10 sand dollars", "100 sand dollars", "The lost locket"};
    EXPECT_EQ(locketFinds, finds);
    // The monkey wears the chest's snorkel; the player's own lies there.
    ASSERT_EQ(itemsOf(u"snorkel").size(), 1u);
    item::Item* bought = itemsOf(u"snorkel").front();
    EXPECT_FALSE(bought->isTaskDelivery());
    EXPECT_TRUE(animalNamed(u"monkey")->hasWornNamed(Symbol(u"snorkel")));

    // "Close" on the done task clears the chest's gear and the locket, and
    // the next task's film begins; the player's own snorkel stays.
    island::Island& shoal = island();
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(currentTaskName(), taskAfter(u"snorkelLocket"));
    for (const char16_t* gone : {u"locket", u"flipperLeft", u"flipperRight"})
        EXPECT_TRUE(itemsOn(gone, shoal).empty()) << String(gone).toUtf8();
    const std::vector<item::Item*> left = itemsOn(u"snorkel", shoal);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), bought);
}

}  // namespace marova2_testing
