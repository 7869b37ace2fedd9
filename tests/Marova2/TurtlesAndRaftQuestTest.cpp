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

#include "Marova2/StoryFixture.h"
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

namespace {

// Where the purchases are put down: on the shoal's sand at the front.
const math::Vector2D RAFT_SHOAL_PUT_DOWN_LEFT(330.0f, 170.0f);
const math::Vector2D RAFT_SHOAL_PUT_DOWN_RIGHT(470.0f, 170.0f);

}  // namespace

class TurtlesAndRaftQuestTest : public StoryFixture {
protected:
    // The items of the name on the shoal, whichever island is current.
    static std::vector<item::Item*> shoalItemsOf(const char16_t* name) {
        std::vector<item::Item*> items;
        island::Island* shoal = island::Islands::instance().islandNamed(Symbol(u"shipwreckShoal"));
        EXPECT_NE(shoal, nullptr);
        if (shoal) shoal->itemsNamed(Symbol(name), items);
        return items;
    }
    static std::vector<item::ItemGull*> gulls() {
        std::vector<item::ItemGull*> found;
        for (item::Item* gull : itemsOf(u"gull"))
            if (auto* kind = dynamic_cast<item::ItemGull*>(gull)) found.push_back(kind);
        return found;
    }
    static std::vector<item::ItemGull*> gullsCarryingTurtles() {
        std::vector<item::ItemGull*> hunters;
        for (item::ItemGull* gull : gulls())
            if (gull->carriedPet() && gull->carriedPet()->definitionName() == Symbol(u"turtle")) hunters.push_back(gull);
        return hunters;
    }
    static item::ItemGull* gullCarryingATurtle() {
        const std::vector<item::ItemGull*> hunters = gullsCarryingTurtles();
        return hunters.empty() ? nullptr : hunters.front();
    }
    // Where the gull shows on the screen: the middle of its body.
    math::Vector2D gullPoint(const item::ItemGull& gull) {
        return project(gull.position() + math::Vector3D(0.0f, 12.0f, 0.0f));
    }

    // The task's film and the quest log played through to the shoal, where a
    // shovel (25) and a ball (20) bought in its shop fill the chest of 40
    // sand dollars; the chest then brings the quest's things. Whether the
    // task is being played.
    bool reachTheQuest() {
        if (!reachTaskHome()) return false;
        if (!buyNamedFromDock(1, u"shovel", RAFT_SHOAL_PUT_DOWN_LEFT)) return false;
        if (!buyNamedFromDock(1, u"beachBall", RAFT_SHOAL_PUT_DOWN_RIGHT)) return false;
        leaveTheShop();
        return secondsUntil([] { return currentScreen() == "task"; }, 20.0f).has_value();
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
    ASSERT_TRUE(reachTheQuest()) << currentScreen();
    ASSERT_TRUE(secondsUntil([] { return itemsOf(u"turtle").size() == 6; }, 10.0f)) << itemsOf(u"turtle").size();
    auto* director = dynamic_cast<interaction::DirectorHatchTurtles*>(questDirector());
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->state(), 0);
    EXPECT_EQ(director->remainingTurtles(), 6);

    // The first gull that comes is clicked: it is smacked away.
    ASSERT_TRUE(secondsUntil([] { return !gulls().empty() && gulls().front()->state() == item::ItemGull::GLIDING; }, 20.0f));
    {
        item::ItemGull* first = gulls().front();
        ASSERT_TRUE(secondsUntil([&] {
            const math::Vector2D at = gullPoint(*first);
            return at.x > 60.0f && at.x < 740.0f && at.y > 60.0f && at.y < 540.0f;
        }, 20.0f));
        click(gullPoint(*first));
        const std::vector<item::ItemGull*> left = gulls();
        ASSERT_NE(std::find(left.begin(), left.end(), first), left.end());
        EXPECT_TRUE(first->state() == item::ItemGull::SMACKED || first->state() == item::ItemGull::TAKE_OFF ||
                    first->state() == item::ItemGull::FLAPPING_AWAY)
            << first->state();
    }

    // Left alone, the gulls carry babies off; the quest goes on while the
    // others all reach the water's edge.
    ASSERT_TRUE(secondsUntil([] { return gullCarryingATurtle() != nullptr; }, 90.0f)) << director->remainingTurtles();
    ASSERT_TRUE(secondsUntil([&] {
        const std::size_t carried = gullsCarryingTurtles().size();
        return carried > 0 && director->remainingTurtles() == static_cast<std::int32_t>(carried);
    }, 90.0f)) << director->remainingTurtles();
    play(3.0f);
    EXPECT_EQ(director->state(), 0);
    EXPECT_EQ(currentScreen(), "task");

    // A click on a gull that carries one: the baby drops and makes for the
    // water's edge. Once no gull has a baby any more, the monkey admires
    // the turtles.
    item::ItemGull* hunter = gullCarryingATurtle();
    ASSERT_NE(hunter, nullptr);
    click(gullPoint(*hunter));
    EXPECT_EQ(hunter->carriedPet(), nullptr);
    ASSERT_TRUE(secondsUntil([&] {
        if (item::ItemGull* another = gullCarryingATurtle()) click(gullPoint(*another));
        return director->state() == 1;
    }, 60.0f)) << director->remainingTurtles();
    for (item::Item* turtle : itemsOf(u"turtle"))
        EXPECT_EQ(dynamic_cast<item::ItemPet*>(turtle)->state(), item::ItemPet::AT_BASE);
    frames(1);
    EXPECT_TRUE(animalNamed(u"monkey")->isInInteraction(Symbol(u"admireTurtles"))) << interactionOf(*animalNamed(u"monkey"));
    for (const char16_t* celebrant : {u"crab", u"hannah", u"horatio"}) {
        animal::Animal* animal = animalNamed(celebrant);
        ASSERT_NE(animal, nullptr) << String(celebrant).toUtf8();
        EXPECT_TRUE(animal->isInInteraction(Symbol(u"celebrate"))) << String(celebrant).toUtf8() << interactionOf(*animal);
    }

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
    ASSERT_TRUE(reachTheQuest()) << currentScreen();
    ASSERT_TRUE(secondsUntil([] { return itemsOf(u"barrel").size() == 3 && itemsOf(u"bamboo").size() == 1; }, 10.0f));
    interaction::QuestDirector* director = questDirector();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->name(), Symbol(u"buildRaft"));
    auto* raft = dynamic_cast<item::ItemRaft*>(itemNamed(u"raft"));
    ASSERT_NE(raft, nullptr);
    animal::Animal* monkey = animalNamed(u"monkey");
    animal::Animal* crab = animalNamed(u"crab");
    ASSERT_TRUE(monkey && crab);

    const char16_t* const parts[] = {u"barrel", u"barrel", u"barrel", u"bamboo"};
    for (unsigned stage = 0; stage < 4; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(director->state(), 0);
        std::vector<item::Item*> left = itemsOf(parts[stage]);
        ASSERT_FALSE(left.empty());
        item::Item* part = left.front();
        ASSERT_TRUE(secondsUntil([&] {
            interaction::Interaction* doing = monkey->currentInteraction();
            return !doing || doing->interruptibleAtLevel2();
        }, 20.0f));
        clickWorld(part->position() + math::Vector3D(0.0f, 15.0f, 0.0f));
        ASSERT_TRUE(secondsUntil([&] { return monkey->firstHeld() == part; }, 20.0f)) << interactionOf(*monkey);
        click(project(crab->position()) + math::Vector2D(0.0f, 10.0f));
        ASSERT_TRUE(secondsUntil([&] { return raft->stage() == static_cast<std::int32_t>(stage) + 1; }, 40.0f))
            << interactionOf(*monkey) << " / " << interactionOf(*crab);
        // The part is off: the crab's knock plays on to its end.
        EXPECT_TRUE(crab->isInInteraction(Symbol(u"addItemToRaft"))) << interactionOf(*crab);
        if (stage < 3) {
            ASSERT_TRUE(secondsUntil([&] { return !raft->isAnyComponentFlying(); }, 5.0f));
        }
    }
    // The bamboo is still in the air: the admiring waits for it to land.
    EXPECT_TRUE(raft->isAnyComponentFlying());
    EXPECT_EQ(director->state(), 0);
    ASSERT_TRUE(secondsUntil([&] { return director->state() == 1; }, 5.0f));
    EXPECT_FALSE(raft->isAnyComponentFlying());
    EXPECT_EQ(raft->componentCount(), 4u);

    const std::uint32_t done = metagame::Progression::instance()->currentTaskIndex();
    ASSERT_TRUE(closeTheDoneTask()) << currentScreen();
    EXPECT_EQ(metagame::Progression::instance()->currentTaskIndex(), done + 1) << currentTaskName();
    for (const char16_t* gone : {u"raft", u"barrel", u"bamboo"}) EXPECT_TRUE(shoalItemsOf(gone).empty()) << String(gone).toUtf8();
}

}  // namespace marova2_testing
