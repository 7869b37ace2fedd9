// The story's quests on the home island, in process on data/, each from a
// profile saved at its task: the forget-me-not brew in the cauldron and the
// cannon dug up with the shovel. The player fills the task's chest with
// purchases in the shop, the chest brings the quest's things, and the
// quest is played by the player's clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "interaction/QuestDirector.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "gui/Label.h"
#include "gui/game/QuestLog.h"
#include "interaction/Interaction.h"
#include "item/Item.h"
#include "item/ItemCauldron.h"
#include "user/Profile.h"
#include "video/Camera.h"
#include "texture/TextureManager.h"
#include "bang/KorveldDatabase.h"

namespace marova2_testing {

class HomeQuestsTest : public StoryPlayer {};

// A new player has no key to the parlour; the brew's task gives it, and the
// world map then reveals the parlour's button.
TEST_F(HomeQuestsTest, TheBrewTaskOpensTheParlour) {
    newPlayer(PLAYER);
    ASSERT_TRUE(reachHomeIsland());
    ASSERT_NE(player(), nullptr);
    EXPECT_FALSE(player()->hasKey(Symbol(u"iceCreamParlour")));

    runScript(u"'forgetMeNot' resetAndStartTask");
    EXPECT_TRUE(player()->hasKey(Symbol(u"iceCreamParlour")));
    EXPECT_FALSE(player()->isGameRevealed(Symbol(u"iceCreamParlour")));
    screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
    EXPECT_TRUE(secondsUntil([] { return player()->isGameRevealed(Symbol(u"iceCreamParlour")); }, 20.0f));
}

TEST_F(HomeQuestsTest, TheCannonQuestClearsTheShovelItBroughtAndKeepsTheOneThePlayerBought) {
    ASSERT_TRUE(startAtTask(u"digCannon")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_TRUE(fillTheChestWithAShovelAndABall()) << currentScreen();
    // The chest's shovel lands beside the bought one.
    ASSERT_TRUE(secondsUntil([] { return itemsOf(u"shovel").size() == 2; }, 10.0f)) << itemsOf(u"shovel").size();
    item::Item* bought = nullptr;
    item::Item* brought = nullptr;
    for (item::Item* shovel : itemsOf(u"shovel")) (shovel->isTaskDelivery() ? brought : bought) = shovel;
    ASSERT_NE(bought, nullptr);
    ASSERT_NE(brought, nullptr);

    // The quest's clearing, at its start and at its end, takes away the
    // chest's shovel and the cannon, never the player's own shovel.
    interaction::QuestDirector* director = questDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->name(), Symbol(u"digCannon"));
    director->complete();
    frames(2);
    const std::vector<item::Item*> left = itemsOf(u"shovel");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), bought);
}

TEST_F(HomeQuestsTest, ThreeForgetMeNotsInTheCauldronMakeTheBrewThatTheMonkeyAdmires) {
    ASSERT_TRUE(startAtTask(u"forgetMeNot")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    // The brew is made and admired; the task is complete, its photo is taken
    // and written to the player's file, and the quest log shows it done
    // with that photo.
    takePlainPhotos();
    ASSERT_TRUE(playForgetMeNot());
    EXPECT_NE(dynamic_cast<item::ItemCauldron*>(itemNamed(u"cauldron")), nullptr);
    auto* book = dynamic_cast<GUI::QuestLog*>(widget(u"questLog", u"book"));
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(secondsUntil([&] { return currentScreen() == "questLog" && book->mode() == GUI::QuestLog::MODE_COMPLETE; },
                             30.0f))
        << currentScreen();
    const std::uint32_t brew = metagame::Progression::instance()->currentTaskIndex();
    EXPECT_TRUE(plainPhotoWritten(brew));
    EXPECT_EQ(book->taskIndex(), brew);
    EXPECT_TRUE(book->hasPhoto());
    // "Close": the quest's things go and the next task's film begins (with
    // a director of its own).
    ASSERT_TRUE(closeTheDoneTask(u"introDigCannon", false)) << currentScreen();
    EXPECT_EQ(currentTaskName(), "digCannon");
    for (const char16_t* gone : {u"cauldron", u"forgetMeNotVapor"}) EXPECT_TRUE(itemsOf(gone).empty()) << String(gone).toUtf8();
}

// The chest's snake lies by the cauldron while the brew is the task: its body
// is drawn at the snake's own place and size, not at the island's centre; and
// once the next task begins it is no longer drawn.
TEST_F(HomeQuestsTest, TheSnakeLiesByTheCauldronOnlyWhileTheBrewIsTheTask) {
    ASSERT_TRUE(startAtTask(u"forgetMeNot")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_TRUE(fillTheChestWithAShovelAndABall()) << currentScreen();
    ASSERT_TRUE(secondsUntil([] { return itemNamed(u"snake") && itemNamed(u"cauldron"); }, 10.0f));
    item::Item* snake = itemNamed(u"snake");
    play(1.0f);

    KorveldDatabase* database = db();
    ASSERT_NE(database, nullptr);
    const Texture* skin = database->textureManager()->texture(Symbol(u"snakeBody"));
    ASSERT_NE(skin, nullptr);
    const auto bodyOnScreen = [&] {
        draw();
        std::vector<math::Vector2D> points;
        for (const video_testing::RecordedBatch& batch : canvas->batches)
            if (batch.texture == skin)
                for (const video_testing::RecordedVertex& v : batch.vertices)
                    points.push_back(island().camera().project(batch.world.transformPoint(math::Vector3D(v.x, v.y, 0.0f))));
        return points;
    };
    const std::vector<math::Vector2D> body = bodyOnScreen();
    ASSERT_FALSE(body.empty()) << "the snake's body is drawn during the brew";
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const math::Vector2D& p : body) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    // 150 island units long at the cauldron's depth, from its head rightwards.
    const math::Vector2D head = island().camera().project(snake->position());
    EXPECT_NEAR(left, head.x, 30.0f);
    EXPECT_GT(right - left, 60.0f);
    EXPECT_LT(right - left, 300.0f);
    EXPECT_LT(top - bottom, 60.0f);
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(right, 800.0f);

    // The brew is over: the snake stays, hidden.
    runScript(u"'digCannon' resetAndStartTask");
    play(0.5f);
    EXPECT_TRUE(bodyOnScreen().empty());
}

// The digs find a sand dollar, then ten, then the ship's cannon; the monkey
// admires it, the task is done, and "Close" on the quest log clears the
// cannon and the chest's shovel (the player's own stays) and starts the
// next task's film.
TEST_F(HomeQuestsTest, TheDigsFindASandDollarThenTenThenTheCannonThatTheMonkeyAdmires) {
    ASSERT_TRUE(startAtTask(u"digCannon")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_TRUE(playDigCannon());
    const std::vector<std::string> finds{"A sand dollar", "10 sand dollars", "The ship's cannon"};
    EXPECT_EQ(cannonFinds, finds);
    // The monkey holds the chest's shovel; the player's own lies there.
    const std::vector<item::Item*> lying = itemsOf(u"shovel");
    ASSERT_EQ(lying.size(), 1u);
    item::Item* bought = lying.front();
    EXPECT_FALSE(bought->isTaskDelivery());
    ASSERT_NE(animalNamed(u"monkey")->firstHeld(), nullptr);
    EXPECT_TRUE(animalNamed(u"monkey")->firstHeld()->isTaskDelivery());
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(currentTaskName(), taskAfter(u"digCannon"));
    // The next task may begin on another island: the home island is looked at.
    island::Islands& islands = island::Islands::instance();
    const island::Island& home = *islands.island(islands.indexOfDefinition(Symbol(u"outsetIsland")));
    std::vector<item::Item*> left;
    home.itemsNamed(Symbol(u"shipwreckCannon"), left);
    EXPECT_TRUE(left.empty());
    home.itemsNamed(Symbol(u"shovel"), left);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), bought);
}

}  // namespace marova2_testing
