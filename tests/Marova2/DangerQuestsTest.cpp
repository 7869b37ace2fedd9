// The story's quests on the danger island, in process on data/, each from a
// profile saved at its task: the spiders before the great door, shot down by
// the monkey fired from the chest's cannon flower. The player fills the
// task's chest with purchases in the island's shop, the chest brings the
// quest's things, and the quest is played by the player's clicks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Marova2/StoryFixture.h"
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

namespace {

// Where the purchases that fill the chests are put down (a beach ball of 20
// and a kite of 25 for the chests of 40): on the danger island's flat top,
// either side of the door.
const math::Vector2D DANGER_PUT_DOWN_LEFT(300.0f, 330.0f);
const math::Vector2D DANGER_PUT_DOWN_RIGHT(500.0f, 330.0f);

}  // namespace

class DangerQuestsTest : public StoryFixture {
protected:
    static std::string currentDefinition() {
        return island::Islands::instance().currentIsland()->definition()->name().toString().toUtf8();
    }
    // Whether the director draws anything (its instruction) on the recording canvas.
    bool directorDraws() {
        canvas->batches.clear();
        questDirector()->draw(*canvas);
        canvas->flushBatch();
        return !canvas->batches.empty();
    }

    // A beach ball and a kite bought from the fun dock and put down fill the
    // chest; back on the island the chest brings the task's things. Whether
    // the task is then being played.
    bool fillTheChestWithABallAndAKite() {
        if (!buyNamedFromDock(1, u"beachBall", DANGER_PUT_DOWN_LEFT) || !buyNamedFromDock(1, u"kite", DANGER_PUT_DOWN_RIGHT))
            return false;
        leaveTheShop();
        return secondsUntil([] { return currentScreen() == "task"; }, 20.0f).has_value();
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
    ASSERT_TRUE(fillTheChestWithABallAndAKite()) << currentScreen();
    ASSERT_TRUE(secondsUntil([] { return !itemsOf(u"cannonFlowerMedium").empty(); }, 10.0f));
    auto* flower = dynamic_cast<item::ItemCannonFlower*>(itemsOf(u"cannonFlowerMedium").front());
    ASSERT_NE(flower, nullptr);
    play(2.0f);   // the flower lands from the chest

    auto* director = dynamic_cast<interaction::DirectorClearSpiders*>(questDirector());
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->state(), 0);
    EXPECT_TRUE(directorDraws()) << "no instruction while the spiders hang";

    std::vector<item::ItemSpider*> spiders;
    for (const char16_t* name : {u"spider0", u"spider1", u"spider2", u"spider3"}) {
        std::vector<item::Item*> found = itemsOf(name);
        ASSERT_EQ(found.size(), 1u) << String(name).toUtf8();
        spiders.push_back(dynamic_cast<item::ItemSpider*>(found.front()));
        ASSERT_NE(spiders.back(), nullptr);
        EXPECT_TRUE(spiders.back()->isDangling());
    }
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);

    // Right, then left: each side's two spiders, a shot at a time (a thread
    // reeled up lets the monkey pass; the player fires again).
    const struct {
        float side;
        unsigned nearer, farther;
    } SIDES[] = {{1.0f, 2, 3}, {-1.0f, 0, 1}};
    bool allDownInFlight = false;
    for (const auto& aim : SIDES) {
        SCOPED_TRACE(aim.side > 0.0f ? "right" : "left");
        for (unsigned shot = 0; spiders[aim.nearer]->isDangling() || spiders[aim.farther]->isDangling(); ++shot) {
            ASSERT_LT(shot, 6u) << "the threads are never hit";
            ASSERT_TRUE(secondsUntil([&] {
                interaction::Interaction* doing = monkey->currentInteraction();
                return !doing || doing->interruptibleAtLevel2();
            }, 20.0f)) << interactionOf(*monkey);
            click(project(flower->headPoint()));
            ASSERT_TRUE(secondsUntil([&] { return flower->state() == item::ItemCannonFlower::ATTACHED; }, 30.0f))
                << interactionOf(*monkey);
            const math::Vector2D head = project(flower->headPoint());
            const math::Vector2D aimed = head + math::Vector2D(aim.side * 300.0f, 20.0f);
            moveMouse(aimed);
            click(aimed);
            ASSERT_TRUE(secondsUntil([&] { return monkey->isInInteraction(Symbol(u"launch")); }, 1.0f))
                << interactionOf(*monkey);
            // While the monkey flies, the quest goes on even once the last spider fell.
            while (monkey->isInInteraction(Symbol(u"launch"))) {
                EXPECT_EQ(director->state(), 0);
                allDownInFlight = allDownInFlight || director->hangingSpiders() == 0;
                frames(1);
            }
        }
    }
    EXPECT_TRUE(allDownInFlight) << "the last spider fell only as the monkey landed";
    ASSERT_TRUE(secondsUntil([&] { return director->state() == 1; }, 5.0f));
    EXPECT_TRUE(monkey->isInInteraction(Symbol(u"admireDoor"))) << interactionOf(*monkey);
    EXPECT_FALSE(directorDraws()) << "the instruction outlives the quest";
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
// ahead and its red gem from its start on; the coral castle's garden its
// sad penguin face on the right, then its blue gem; the waterfall's quest
// its sad penguin face on the left, then its yellow gem.
TEST_F(DangerQuestsTest, TheDoorShowsTheFoliageUntilTheSpidersAreGoneAndTheRedGemFromTheEldersGameOn) {
    newPlayer(PLAYER);
    ASSERT_TRUE(reachHomeIsland());
    island::Island* danger = island::Islands::instance().islandNamed(Symbol(u"dangerIsland"));
    ASSERT_NE(danger, nullptr);
    item::Item* door = danger->firstItemNamed(Symbol(u"doorElements"));
    item::Item* foliage = danger->firstItemNamed(Symbol(u"doorFoliage"));
    ASSERT_TRUE(door && foliage);
    const int RED_GEM[] = {220, 40, 50}, GOLDEN_FACE[] = {240, 196, 60}, SAD_CRAB[] = {115, 120, 140};
    const int BLUE_GEM[] = {60, 120, 230}, YELLOW_GEM[] = {250, 220, 60}, SAD_PENGUIN[] = {89, 97, 115};
    const struct {
        const char16_t* task;
        bool foliage, redGem, blueGem, yellowGem;
    } STAGES[] = {
        {u"digCannon", true, false, false, false},
        {u"clearSpiders", true, false, false, false},
        {u"repairPalace", false, false, false, false},
        {u"growPurpleAndOrangeFlower", false, false, true, false},
        {u"caveCrystals", false, false, true, false},
        {u"startWaterfall", false, false, true, true},
        {u"elderGame", false, true, true, true},
        {u"enjoyOutsetIsland", false, true, true, true},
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
        EXPECT_TRUE(drawsColour(*door, GOLDEN_FACE[0], GOLDEN_FACE[1], GOLDEN_FACE[2])) << "the other faces";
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
    ASSERT_TRUE(fillTheChestWithABallAndAKite()) << currentScreen();
    const auto torchLanded = [] {
        for (item::Item* torch : itemsOf(u"tikiTorch"))
            if (torch->isTaskDelivery()) return island().state() == island::Island::TASK_PLAY;
        return false;
    };
    ASSERT_TRUE(secondsUntil(torchLanded, 15.0f)) << island().state();
    EXPECT_EQ(island().interactionManager().director()->name(), Symbol(u"taskSkip"));
    const std::optional<float> completed = secondsUntil([] { return currentScreen() == "taskComplete"; }, 10.0f);
    ASSERT_TRUE(completed.has_value()) << currentScreen();
    EXPECT_LT(*completed, 1.0f) << "the task waits after the gift";
    for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"}) {
        animal::Animal* animal = animalNamed(name);
        ASSERT_NE(animal, nullptr) << String(name).toUtf8();
        EXPECT_TRUE(animal->isInInteraction(Symbol(u"taskSkip"))) << String(name).toUtf8() << " " << interactionOf(*animal);
    }
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen() << " " << currentTaskName();
}

}  // namespace marova2_testing
