// The story's quests on the danger island, in process on data/, each from a
// profile saved at its task: the spiders before the great door, shot down by
// the monkey fired from the chest's cannon flower. The player fills the
// task's chest with purchases in the island's shop, the chest brings the
// quest's things, and the quest is played by the player's clicks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "animal/Animal.h"
#include "interaction/DirectorClearSpiders.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/QuestDirector.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemCannonFlower.h"
#include "item/ItemSpider.h"
#include "metagame/Task.h"
#include "user/Profile.h"

namespace marova2_testing {

class DangerQuestsTest : public StoryPlayer {
protected:
    static std::string currentDefinition() {
        return island::Islands::instance().currentIsland()->definition()->name().toString().toUtf8();
    }
    // Whether drawing the item on the recording canvas gives a vertex of the
    // colour (each channel within 3 of 0 to 255), right of the window's x
    // when one is given.
    bool drawsColour(item::Item& item, int red, int green, int blue, float rightOf = -1.0f, float leftOf = 1.0e9f) {
        canvas->batches.clear();
        item.render3D(*canvas, Symbol::empty());
        canvas->flushBatch();
        for (const auto& batch : canvas->batches)
            for (const auto& vertex : batch.vertices)
                if (std::abs(vertex.red() - red) <= 3 && std::abs(vertex.green() - green) <= 3 &&
                    std::abs(vertex.blue() - blue) <= 3 && vertex.x > rightOf && vertex.x < leftOf)
                    return true;
        return false;
    }
    bool drawsAnything(item::Item& item) {
        canvas->batches.clear();
        item.render3D(*canvas, Symbol::empty());
        canvas->flushBatch();
        return !canvas->batches.empty();
    }
};

// The danger island opens with the spiders' task; the chest brings the
// cannon flower; fired at either limit of its head the monkey passes
// through two threads, up through the nearer and down through the farther,
// and the spiders fall and vanish. The quest waits for the last flight to
// land before the monkey admires the door; "Close" clears the flower and the
// spiders and the next task's film begins.
TEST_F(DangerQuestsTest, TheMonkeyFiredThroughTheThreadsDropsTheFourSpidersAndAdmiresTheDoor) {
    ASSERT_TRUE(startAtTask(u"clearSpiders")) << currentTaskName();
    EXPECT_TRUE(player()->hasAccessToIsland(Symbol(u"dangerIsland")));
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(currentDefinition(), "dangerIsland");
    ASSERT_EQ(itemsOf(u"doorElements").size(), 1u);
    ASSERT_EQ(itemsOf(u"doorFoliage").size(), 1u);
    ASSERT_TRUE(playClearSpiders());
    EXPECT_TRUE(spidersAllDownInFlight) << "the last spider fell only as the monkey landed";
    EXPECT_NE(dynamic_cast<item::ItemCannonFlower*>(itemNamed(u"cannonFlowerMedium")), nullptr);
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen() << " " << currentTaskName();
    island::Island* danger = island::Islands::instance().islandNamed(Symbol(u"dangerIsland"));
    ASSERT_NE(danger, nullptr);
    for (const char16_t* gone : {u"cannonFlowerMedium", u"spider0", u"spider1", u"spider2", u"spider3"}) {
        std::vector<item::Item*> left;
        danger->itemsNamed(Symbol(gone), left);
        EXPECT_TRUE(left.empty()) << String(gone).toUtf8();
    }
}

// The great door follows the story: the foliage hides it until the spiders
// are cleared; the elders' quest shows its sad crab face while it lies
// ahead and its red gem from its start on; the jellyfish dance likewise its
// sad monkey face and its purple gem (the turtles' quest, the other
// monkey's, is done before either of them begins); the coral castle's garden
// its sad penguin face on the right, then its blue gem; the waterfall's quest
// its sad penguin face on the left, then its yellow gem.
TEST_F(DangerQuestsTest, TheDoorShowsTheFoliageUntilTheSpidersAreGoneAndEachQuestsGemFromItsStartOn) {
    newPlayer(PLAYER);
    ASSERT_TRUE(reachHomeIsland());
    island::Island* danger = island::Islands::instance().islandNamed(Symbol(u"dangerIsland"));
    ASSERT_NE(danger, nullptr);
    item::Item* door = danger->firstItemNamed(Symbol(u"doorElements"));
    item::Item* foliage = danger->firstItemNamed(Symbol(u"doorFoliage"));
    ASSERT_TRUE(door && foliage);
    const int RED_GEM[] = {220, 40, 50}, GOLDEN_FACE[] = {240, 196, 60}, SAD_CRAB[] = {115, 120, 140};
    const int BLUE_GEM[] = {60, 120, 230}, YELLOW_GEM[] = {250, 220, 60}, SAD_PENGUIN[] = {89, 97, 115};
    const int PURPLE_GEM[] = {150, 70, 200}, SAD_MONKEY[] = {128, 115, 107};
    const struct {
        const char16_t* task;
        bool foliage, redGem, purpleGem, blueGem, yellowGem;
    } STAGES[] = {
        {u"digCannon", true, false, false, false, false},
        {u"clearSpiders", true, false, false, false, false},
        {u"jellyfishDance", false, false, true, false, false},
        {u"repairPalace", false, false, true, false, false},
        {u"growPurpleAndOrangeFlower", false, false, true, true, false},
        {u"caveCrystals", false, false, true, true, false},
        {u"startWaterfall", false, false, true, true, true},
        {u"elderGame", false, true, true, true, true},
        {u"enjoyOutsetIsland", false, true, true, true, true},
    };
    for (const auto& stage : STAGES) {
        SCOPED_TRACE(String(stage.task).toUtf8());
        runScript(u"'" + std::u16string(stage.task) + u"' resetAndStartTask");
        frames(1);
        ASSERT_EQ(currentTaskName(), String(stage.task).toUtf8());
        EXPECT_EQ(drawsAnything(*foliage), stage.foliage);
        EXPECT_EQ(drawsColour(*door, RED_GEM[0], RED_GEM[1], RED_GEM[2]), stage.redGem);
        // The crab's face: golden with the gem, sad without it.
        EXPECT_EQ(drawsColour(*door, SAD_CRAB[0], SAD_CRAB[1], SAD_CRAB[2]), !stage.redGem);
        EXPECT_EQ(drawsColour(*door, PURPLE_GEM[0], PURPLE_GEM[1], PURPLE_GEM[2]), stage.purpleGem);
        EXPECT_EQ(drawsColour(*door, SAD_MONKEY[0], SAD_MONKEY[1], SAD_MONKEY[2]), !stage.purpleGem);
        // The turtles' monkey face turns golden once that quest, the first of
        // the five, is done: every face is sad before it.
        const bool turtlesDone = std::u16string(stage.task) != u"digCannon";
        EXPECT_EQ(drawsColour(*door, GOLDEN_FACE[0], GOLDEN_FACE[1], GOLDEN_FACE[2]), turtlesDone) << "the golden faces";
        EXPECT_EQ(drawsColour(*door, BLUE_GEM[0], BLUE_GEM[1], BLUE_GEM[2]), stage.blueGem);
        // The penguin's face on the right of the door (drawn about (400, 300)).
        EXPECT_EQ(drawsColour(*door, SAD_PENGUIN[0], SAD_PENGUIN[1], SAD_PENGUIN[2], 420.0f), !stage.blueGem);
        EXPECT_EQ(drawsColour(*door, YELLOW_GEM[0], YELLOW_GEM[1], YELLOW_GEM[2]), stage.yellowGem);
        // The penguin's face on the left.
        EXPECT_EQ(drawsColour(*door, SAD_PENGUIN[0], SAD_PENGUIN[1], SAD_PENGUIN[2], -1.0f, 380.0f), !stage.yellowGem);
    }
}

// The elders' game: the chest brings their torch; once it has landed every
// animal waits, and the task completes at once.
TEST_F(DangerQuestsTest, AfterTheEldersTorchLandsEveryAnimalWaitsAndTheTaskCompletesAtOnce) {
    ASSERT_TRUE(startAtTask(u"elderGame")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(currentDefinition(), "dangerIsland");
    ASSERT_TRUE(playElderGame());
    EXPECT_LT(elderGameCompletedAfter, 1.0f) << "the task waits after the gift";
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen() << " " << currentTaskName();
}

}  // namespace marova2_testing
