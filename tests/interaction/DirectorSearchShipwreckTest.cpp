// The shipwreck search quest with a fake microgame manager: the conch blown
// (a busy monkey switched to it), one sea turtle summoned after the blow, the
// wait for the monkey to leave the screen, the fade, the microgame started
// with the screen switched, and the scrolls admired without a new request
// each frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animal/BehaviorTesting.h"
#include "interaction/DirectorSearchShipwreck.h"
#include "interaction/QuestDirectorTesting.h"

namespace quest_director_testing {

// A game that records the microgames the quest starts.
class ShipwreckGameServices : public TestGameServices {
public:
    // Records "fileName mode" for each start and always reports success.
    bool startMicrogame(const String& fileName, std::int32_t mode) override {
        started.push_back(fileName.toUtf8() + " " + std::to_string(mode));
        return true;
    }
    std::vector<std::string> started;
};

class SearchShipwreckTest : public QuestDirectorFixture {
protected:
    void SetUp() override {
        QuestDirectorFixture::SetUp();
        // The island takes ownership of the services; microgames keeps a raw pointer for reading
        // what was started.
        auto made = std::make_unique<ShipwreckGameServices>();
        microgames = made.get();
        island::installGameServices(std::move(made));
        // The conch-blowing body lasts 0.5 s, which fixes when the turtle can arrive.
        addSkeletonFrom(u"monkeyBlowConch", behavior_testing::bodyLasting(u"0.5").c_str());
        // A screen named "microgame" exists so the switch to it can be checked.
        screen::ScreenManager::instance()->addScreen(new screen::Screen(Symbol(u"microgame")));
        itemKind(u"seaTurtle", u"type: 'seaTurtle'");
        query(u"idle");
        query(u"celebrate");
        query(u"blowConch");
        query(u"admirePirateScrolls");
        monkey = putMonkey();
        conch = putItem(u"conchShell", monkey->position(), u"pickUpable: 'true'");
        // The quest starts last, after the monkey and conch exist, so its opening idle of the
        // monkey is logged.
        quest = &useDirector<interaction::DirectorSearchShipwreck>(u"searchShipwreck", *island);
    }
    // Despite the name, keeps every g_made line that starts with the given prefix; "blowConch"
    // matches "blowConch monkey 3 auto".
    std::vector<std::string> monkeyMade(const char* name) const {
        std::vector<std::string> lines;
        for (const std::string& line : g_made)
            if (line.rfind(name, 0) == 0) lines.push_back(line);
        return lines;
    }
    int turtles() const {
        int count = 0;
        for (item::Item* it = island->firstItem(); it; it = island->nextItem(it))
            count += it->definitionName() == Symbol(u"seaTurtle") && !it->isMarkedForRemoval();
        return count;
    }

    ShipwreckGameServices* microgames = nullptr;
    animal::Animal* monkey = nullptr;
    item::Item* conch = nullptr;
    interaction::DirectorSearchShipwreck* quest = nullptr;
};

TEST_F(SearchShipwreckTest, TheBusyMonkeyBlowsTheConchAndOneTurtleComesAfterTheBlow) {
    EXPECT_EQ(monkeyMade("idle monkey"), std::vector<std::string>{"idle monkey 3 auto"}) << "idled at the start";
    // Holding the conch is what the quest responds to on the next update.
    ASSERT_TRUE(monkey->attachItem(conch, Symbol(u"heldItem")));
    quest->update(0.1f);
    EXPECT_EQ(monkeyMade("blowConch"), std::vector<std::string>{"blowConch monkey 3 auto"});
    // With the first update, 0.5 s has now passed, which is the length of the blow, and still no
    // turtle has come.
    for (int frame = 0; frame < 4; ++frame) quest->update(0.1f);
    EXPECT_EQ(turtles(), 0) << "the blow lasts half a second";
    // At 0.7 s the blow is over and exactly one turtle has been summoned.
    quest->update(0.2f);
    EXPECT_EQ(turtles(), 1);
    item::Item* turtle = quest->questItem(Symbol(u"seaTurtle"));
    ASSERT_NE(turtle, nullptr);
    EXPECT_TRUE(turtle->isSpecial());
    // The monkey was not asked to blow again while the first blow ran.
    EXPECT_EQ(monkeyMade("blowConch").size(), 1u);

    // Blowing again while the turtle is here brings no second one.
    quest->update(0.1f);
    EXPECT_EQ(quest->state(), interaction::DirectorSearchShipwreck::TURTLE_HERE);
    // The manager is cleared so the user-level request below is not refused by the finished blow.
    island->interactionManager().clear();
    interaction::InteractionArgsAnimal blowAgain(monkey);
    ASSERT_TRUE(quest->requestInteraction(Symbol(u"blowConch"), blowAgain, interaction::INTERRUPT_USER));
    for (int frame = 0; frame < 10; ++frame) quest->update(0.1f);
    // A blow time past 0.5 s shows this second blow ran its course, yet no second turtle came.
    EXPECT_GT(quest->blowTime(), 0.5f);
    EXPECT_EQ(turtles(), 1);
}

TEST_F(SearchShipwreckTest, AfterTheTurtleTheMonkeyLeavesTheScreenAndTheMicrogameStarts) {
    quest->setState(interaction::DirectorSearchShipwreck::TURTLE_HERE);
    quest->update(0.1f);
    // With no turtle item on the island, TURTLE_HERE moves straight on to waiting for the monkey
    // to leave.
    EXPECT_EQ(quest->state(), interaction::DirectorSearchShipwreck::MONKEY_LEAVING) << "no turtle on the island";
    // Twenty seconds with the monkey still on screen do not move the quest on.
    for (int frame = 0; frame < 20; ++frame) quest->update(1.0f);
    EXPECT_EQ(quest->state(), interaction::DirectorSearchShipwreck::MONKEY_LEAVING) << "the monkey is on screen";

    // Moved until it shows past the top of the screen.
    math::Vector3D away = monkey->position();
    // Steps of 200 in y, at most 100 of them, until the projected point is above -100.
    for (int step = 0; step < 100 && island->camera().project(away).y >= -100.0f; ++step) away.y -= 200.0f;
    ASSERT_LT(island->camera().project(away).y, -100.0f);
    monkey->setPosition(away);
    quest->update(0.1f);
    EXPECT_EQ(quest->state(), interaction::DirectorSearchShipwreck::FADING_OUT);
    // A second of fading has not yet started the microgame.
    quest->update(1.0f);
    EXPECT_EQ(quest->state(), interaction::DirectorSearchShipwreck::FADING_OUT);
    EXPECT_TRUE(microgames->started.empty());
    interaction::InteractionArgsAnimal blowing(monkey);
    // A running blowConch interaction shows that starting the microgame breaks off whatever the
    // monkey is doing.
    ASSERT_TRUE(quest->requestInteraction(Symbol(u"blowConch"), blowing, interaction::INTERRUPT_DIRECTOR));
    quest->update(0.1f);
    EXPECT_EQ(quest->state(), interaction::DirectorSearchShipwreck::IN_MICROGAME);
    // One start, with mode 0.
    EXPECT_EQ(microgames->started, std::vector<std::string>{"pirateScrolls.! 0"});
    EXPECT_EQ(screen::ScreenManager::instance()->currentName(), Symbol(u"microgame"));
    ASSERT_NE(monkey->currentInteraction(), nullptr);
    EXPECT_EQ(monkey->currentInteraction()->name(), Symbol(u"idle")) << "its interaction was broken off";

    // Back on the island the monkey admires the scrolls, one request while it lasts.
    g_made.clear();
    // Three updates back on the island reach ADMIRING_SCROLLS but log only one admire request.
    quest->update(0.1f);
    quest->update(0.1f);
    quest->update(0.1f);
    EXPECT_EQ(quest->state(), interaction::DirectorSearchShipwreck::ADMIRING_SCROLLS);
    EXPECT_EQ(monkeyMade("admirePirateScrolls"), std::vector<std::string>{"admirePirateScrolls monkey 3 auto"});
    quest->complete();
    EXPECT_EQ(quest->state(), interaction::DirectorSearchShipwreck::RESTING);
    // Completing rests the quest and removes the conch.
    EXPECT_TRUE(conch->isMarkedForRemoval());
}

}  // namespace quest_director_testing
