// The story's quests on the home island, in process on data/, each from a
// profile saved at its task: the forget-me-not brew in the cauldron and the
// cannon dug up with the shovel. The player fills the task's chest with
// purchases in the shop, the chest brings the quest's things, and the
// quest is played by the player's clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Marova2/StoryFixture.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "interaction/QuestDirector.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "gui/Label.h"
#include "interaction/Interaction.h"
#include "item/Item.h"
#include "item/ItemCauldron.h"
#include "user/Profile.h"
#include "video/Camera.h"
#include "texture/TextureManager.h"
#include "bang/KorveldDatabase.h"

namespace marova2_testing {

namespace {

// Where the monkey digs: on the beach in front of the grass, a new spot each time.
const math::Vector3D DIGS[] = {math::Vector3D(-60.0f, 30.0f, 220.0f), math::Vector3D(40.0f, 30.0f, 230.0f),
                               math::Vector3D(-130.0f, 30.0f, 200.0f)};

// Where the purchases are put down: on the grass at the front.
const math::Vector2D PUT_DOWN_LEFT(300.0f, 200.0f);
const math::Vector2D PUT_DOWN_RIGHT(500.0f, 200.0f);

}  // namespace

class HomeQuestsTest : public StoryFixture {
protected:
    // The shovel (25) and the ball (20) bought and put down, which fill a
    // chest of 40 sand dollars; back on the island the chest brings the
    // task's things. Whether the task is then being played.
    bool fillTheChestWithAShovelAndABall() {
        if (!buyNamedFromDock(1, u"shovel", PUT_DOWN_LEFT)) return false;
        if (!buyNamedFromDock(1, u"beachBall", PUT_DOWN_RIGHT)) return false;
        leaveTheShop();
        return secondsUntil([] { return currentScreen() == "task"; }, 20.0f).has_value();
    }
};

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
    ASSERT_TRUE(fillTheChestWithAShovelAndABall()) << currentScreen();
    ASSERT_TRUE(secondsUntil([] { return itemsOf(u"forgetMeNot").size() == 3 && itemNamed(u"cauldron"); }, 10.0f));
    auto* cauldron = dynamic_cast<item::ItemCauldron*>(itemNamed(u"cauldron"));
    ASSERT_NE(cauldron, nullptr);
    interaction::QuestDirector* director = questDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->name(), Symbol(u"cookForgetMeNots"));
    EXPECT_EQ(director->state(), 0);

    // Each flower: a click picks it up, a click on the cauldron throws it in.
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    for (unsigned thrown = 0; thrown < 3; ++thrown) {
        std::vector<item::Item*> flowers = itemsOf(u"forgetMeNot");
        ASSERT_FALSE(flowers.empty()) << thrown;
        item::Item* flower = flowers.front();
        clickWorld(flower->position() + math::Vector3D(0.0f, 10.0f, 0.0f));
        ASSERT_TRUE(secondsUntil([&] { return monkey->firstHeld() == flower; }, 20.0f)) << thrown << interactionOf(*monkey);
        clickWorld(cauldron->position() + math::Vector3D(0.0f, 20.0f, 0.0f));
        ASSERT_TRUE(secondsUntil([&] { return monkey->firstHeld() == nullptr; }, 20.0f)) << thrown << interactionOf(*monkey);
    }
    // The brew bursts into its cloud and the monkey admires it; the task is
    // complete and the quest log shows it done (the recording canvas takes
    // no photo).
    ASSERT_TRUE(secondsUntil([&] { return director->state() == 1; }, 15.0f)) << cauldron->state();
    EXPECT_NE(itemNamed(u"forgetMeNotVapor"), nullptr);
    // "Close": the quest's things go and the next task's film begins (with
    // a director of its own).
    ASSERT_TRUE(closeTheDoneTask(u"introDigCannon")) << currentScreen();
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
    ASSERT_TRUE(fillTheChestWithAShovelAndABall()) << currentScreen();
    ASSERT_TRUE(secondsUntil([] { return itemsOf(u"shovel").size() == 2; }, 10.0f));
    item::Item* bought = nullptr;
    item::Item* brought = nullptr;
    for (item::Item* shovel : itemsOf(u"shovel")) (shovel->isTaskDelivery() ? brought : bought) = shovel;
    ASSERT_TRUE(bought && brought);
    interaction::QuestDirector* director = questDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->name(), Symbol(u"digCannon"));

    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    clickWorld(brought->position() + math::Vector3D(0.0f, 20.0f, 0.0f));
    ASSERT_TRUE(secondsUntil([&] { return monkey->firstHeld() == brought; }, 20.0f)) << interactionOf(*monkey);
    const char* const finds[] = {"A sand dollar", "10 sand dollars", "The ship's cannon"};
    for (unsigned dig = 0; dig < 3; ++dig) {
        SCOPED_TRACE(finds[dig]);
        EXPECT_EQ(director->state(), 0);
        ASSERT_TRUE(secondsUntil([&] {
            interaction::Interaction* doing = monkey->currentInteraction();
            return !doing || doing->interruptibleAtLevel2();
        }, 20.0f));
        clickWorld(DIGS[dig]);
        ASSERT_TRUE(secondsUntil([] { return currentScreen() == "itemDiscovered"; }, 30.0f)) << interactionOf(*monkey);
        auto* name = dynamic_cast<GUI::Label*>(widget(u"itemDiscovered", u"itemName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text().text().toUtf8(), finds[dig]);
        play(3.0f);   // the find comes up under its page
        clickWidget(u"itemDiscovered", u"ok");
        ASSERT_TRUE(secondsUntil([&] { return currentScreen() == "task" && !monkey->isInInteraction(Symbol(u"dig")); }, 30.0f))
            << currentScreen();
    }
    ASSERT_TRUE(secondsUntil([&] { return director->state() == 1; }, 10.0f));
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
