// The shipwreck search on the shoal, in process on data/, from a profile
// saved at its task: the chest brings the conch shell, the monkey blows it
// and a sea turtle swims in, the monkey rides the turtle down to the wreck,
// and the search itself is the pirate-scrolls microgame, whose five scrolls
// found take the task's photo and open the quest log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Marova2/StoryPlays.h"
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

class ShipwreckQuestTest : public StoryPlayer {
protected:
    using Quest = ShipwreckQuest;
    static Quest* quest() { return shipwreckQuest(); }

    // The task's film and quest log, then the chest filled in the shoal's
    // shop; it brings the conch. Whether the quest is then played.
    bool reachTheQuest() {
        if (!startAtTask(u"searchShipwreck") || !reachTaskHome()) return false;
        if (&island() != island::Islands::instance().islandNamed(Symbol(u"shipwreckShoal"))) return false;
        return fillTheChestForTheConch();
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
    ASSERT_TRUE(startAtTask(u"searchShipwreck")) << currentTaskName();
    ASSERT_TRUE(reachTaskHome()) << currentScreen();
    ASSERT_EQ(&island(), island::Islands::instance().islandNamed(Symbol(u"shipwreckShoal")));
    ASSERT_TRUE(playSearchShipwreck());
    // The photo is the microgame's: the quest log opens without the task's
    // complete screen, and its "Close" opens the next task's film.
    ASSERT_TRUE(closeTheDoneTask(nullptr, false)) << currentScreen() << " " << currentTaskName();
    EXPECT_EQ(currentTaskName(), taskAfter(u"searchShipwreck"));
    const std::vector<std::int32_t> expected{Quest::BLOWING_CONCH, Quest::TURTLE_HERE, Quest::MONKEY_LEAVING,
                                             Quest::FADING_OUT, Quest::IN_MICROGAME};
    EXPECT_EQ(shipwreckStates, expected);
    island::Island* shoal = island::Islands::instance().islandNamed(Symbol(u"shipwreckShoal"));
    ASSERT_NE(shoal, nullptr);
    std::vector<item::Item*> conches;
    shoal->itemsNamed(Symbol(u"conchShell"), conches);
    EXPECT_TRUE(conches.empty());
}

}  // namespace marova2_testing
