// The shipwreck search on the shoal, in process on data/, from a profile
// saved at its task: the chest brings the conch shell, the monkey blows it
// and a sea turtle swims in, the monkey rides the turtle down to the wreck,
// and the search itself is the pirate-scrolls microgame, whose five scrolls
// found take the task's photo and open the quest log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/StoryFixture.h"
#include "interaction/DirectorSearchShipwreck.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionArgs.h"
#include "interaction/InteractionManager.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "microgame/MicrogameManager.h"
#include "microgame/PirateScrolls.h"
#include "microgame/PirateScrollsLevel.h"
#include "microgame/Scroll.h"
#include "video/Camera.h"

namespace marova2_testing {

namespace {

using Quest = interaction::DirectorSearchShipwreck;

// Where the purchases are put down: on the shoal's beach at the front.
const math::Vector2D PUT_DOWN_LEFT(300.0f, 200.0f);
const math::Vector2D PUT_DOWN_RIGHT(500.0f, 200.0f);

microgame::pirateScrolls::Level* scrollsLevel() {
    auto* game = dynamic_cast<microgame::pirateScrolls::PirateScrolls*>(microgame::MicrogameManager::instance()->current());
    return game ? game->pirateLevel() : nullptr;
}

}  // namespace

class ShipwreckQuestTest : public StoryFixture {
protected:
    Quest* quest() { return dynamic_cast<Quest*>(island().interactionManager().director()); }

    // The task's film and quest log, then the shovel (25) and the ball (20)
    // bought and put down, which fill the chest of 40 sand dollars; back on
    // the shoal the chest brings the conch. Whether the quest is then played.
    bool reachTheQuest() {
        if (!startAtTask(u"searchShipwreck") || !reachTaskHome()) return false;
        if (&island() != island::Islands::instance().islandNamed(Symbol(u"shipwreckShoal"))) return false;
        if (!buyNamedFromDock(1, u"shovel", PUT_DOWN_LEFT) || !buyNamedFromDock(1, u"beachBall", PUT_DOWN_RIGHT))
            return false;
        leaveTheShop();
        if (!secondsUntil([] { return currentScreen() == "task"; }, 20.0f)) return false;
        return secondsUntil([] { return itemNamed(u"conchShell") != nullptr; }, 10.0f).has_value();
    }

    // The conch clicked: the monkey picks it up and blows it; the turtle
    // swims in and waits. Whether it is waiting.
    bool callTheTurtle(animal::Animal& monkey) {
        item::Item* conch = itemNamed(u"conchShell");
        if (!conch) return false;
        clickWorld(conch->position() + math::Vector3D(0.0f, 5.0f, 0.0f));
        if (!secondsUntil([&] { return monkey.firstHeld() == conch; }, 20.0f)) return false;
        return secondsUntil([&] { return quest() && quest()->state() == Quest::TURTLE_HERE; }, 20.0f).has_value();
    }
};

// A second blow while the turtle waits brings no second turtle.
TEST_F(ShipwreckQuestTest, ASecondBlowWhileTheTurtleWaitsBringsNoSecondTurtle) {
    ASSERT_TRUE(reachTheQuest()) << currentScreen() << " " << currentTaskName();
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    ASSERT_TRUE(callTheTurtle(*monkey)) << interactionOf(*monkey);
    ASSERT_EQ(itemsOf(u"seaTurtle").size(), 1u);

    interaction::InteractionArgsAnimal blowAgain(monkey);
    ASSERT_TRUE(secondsUntil([&] { return quest()->requestInteraction(Symbol(u"blowConch"), blowAgain,
                                                                      interaction::INTERRUPT_USER); }, 10.0f));
    ASSERT_TRUE(secondsUntil([&] { return quest()->blowTime() > 3.0f; }, 10.0f)) << interactionOf(*monkey);
    EXPECT_EQ(itemsOf(u"seaTurtle").size(), 1u);
    EXPECT_EQ(quest()->state(), Quest::TURTLE_HERE);
}

// The whole quest: the instruction shows while the turtle is called, the
// monkey rides the turtle off the screen, the screen fades into the
// microgame; "Start over" half way puts every scroll back; the five scrolls
// found take the photo and open the quest log, whose "Close" clears the
// conch and opens the next task's film.
TEST_F(ShipwreckQuestTest, TheMonkeyRidesTheTurtleToTheWreckAndFindsTheFiveScrolls) {
    ASSERT_TRUE(reachTheQuest()) << currentScreen() << " " << currentTaskName();
    ASSERT_NE(quest(), nullptr);
    std::vector<std::int32_t> states{quest()->state()};
    auto noteState = [&] {
        if (Quest* now = quest(); now && now->state() != states.back()) states.push_back(now->state());
    };
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    ASSERT_TRUE(callTheTurtle(*monkey)) << interactionOf(*monkey);
    noteState();

    item::Item* turtle = itemNamed(u"seaTurtle");
    ASSERT_NE(turtle, nullptr);
    ASSERT_TRUE(secondsUntil([&] { return turtle->skeletonName() == Symbol(u"itemTurtleIdle"); }, 20.0f))
        << "the turtle swims in and waits";
    clickWorld(turtle->position() + math::Vector3D(0.0f, 10.0f, 0.0f));
    bool rode = false;
    ASSERT_TRUE(secondsUntil([&] {
        noteState();
        rode = rode || monkey->isInInteraction(Symbol(u"rideTurtle"));
        return currentScreen() == "microgame";
    }, 60.0f)) << interactionOf(*monkey) << " state " << quest()->state();
    noteState();
    EXPECT_TRUE(rode);

    // Two scrolls found, then "Start over": all five are back.
    ASSERT_NE(scrollsLevel(), nullptr);
    ASSERT_TRUE(scrollsLevel()->isQuest());
    ASSERT_EQ(scrollsLevel()->scrollsRemaining(), 5u);
    auto findAScroll = [&] {
        microgame::pirateScrolls::Level* level = scrollsLevel();
        const unsigned before = level->scrollsRemaining();
        click(level->camera().project(level->scroll(0)->position()));
        return secondsUntil([&] { return !scrollsLevel() || scrollsLevel()->scrollsRemaining() < before; }, 20.0f)
            .has_value();
    };
    ASSERT_TRUE(findAScroll());
    ASSERT_TRUE(findAScroll());
    clickWidget(u"microgame", u"startOver");
    play(0.5f);
    ASSERT_NE(scrollsLevel(), nullptr);
    EXPECT_EQ(scrollsLevel()->scrollsRemaining(), 5u);

    for (unsigned found = 0; found < 5; ++found) ASSERT_TRUE(findAScroll()) << found;
    // The photo is the microgame's: the quest log opens without the task's
    // complete screen, and its "Close" opens the next task's film.
    ASSERT_TRUE(closeTheDoneTask(nullptr, false)) << currentScreen() << " " << currentTaskName();
    EXPECT_EQ(currentTaskName(), taskAfter(u"searchShipwreck"));
    const std::vector<std::int32_t> expected{Quest::BLOWING_CONCH, Quest::TURTLE_HERE, Quest::MONKEY_LEAVING,
                                             Quest::FADING_OUT, Quest::IN_MICROGAME};
    EXPECT_EQ(states, expected);
    island::Island* shoal = island::Islands::instance().islandNamed(Symbol(u"shipwreckShoal"));
    ASSERT_NE(shoal, nullptr);
    std::vector<item::Item*> conches;
    shoal->itemsNamed(Symbol(u"conchShell"), conches);
    EXPECT_TRUE(conches.empty());
}

}  // namespace marova2_testing
