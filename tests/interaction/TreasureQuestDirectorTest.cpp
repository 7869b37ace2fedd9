// The treasure quests: the finds in their order (the quest object only while
// none lies on the island, the count kept across a restart), Moby only with
// the big pole and the fishing hat, the win only while the task screen shows
// (Moby only once landed or thrown back), the admire scene, the hint region,
// and what complete clears: of the tools, only the copies the task's chest
// brought.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/DirectorCatchMoby.h"
#include "interaction/DirectorDigCannon.h"
#include "interaction/DirectorSnorkelLocket.h"
#include "interaction/QuestDirectorTesting.h"
#include "island/GameServices.h"

namespace quest_director_testing {

namespace {

// One row per treasure quest. The search hooks are lambdas over the base Director, so one loop can
// drive all three quests. The two small finds come before the quest object, admired is the scene
// text the win must make first, and hint is the one rectangle the quest reports.
struct TreasureQuestCase {
    const char16_t* questName;
    interaction::DirectorMaker make;
    // What the search asks, and what it reports after a find.
    Symbol (*choose)(interaction::Director&);
    void (*found)(interaction::Director&);
    const char* firstFind;
    const char* secondFind;
    const char16_t* questObject;
    const char* admired;
    math::Rectangle hint;
};

// Valid indices are 0, 1 and 2, the three rows below, in the order catchMoby, digCannon,
// snorkelLocket; every test here stays within them.
const TreasureQuestCase& treasureQuestCase(int index) {
    // A function-local static, built on the first call, so the references handed out stay valid
    // for the whole run.
    static const TreasureQuestCase cases[] = {
        {u"catchMoby", &interaction::DirectorCatchMoby::make,
         [](interaction::Director& d) { return d.chooseFishCatch(true); }, [](interaction::Director& d) { d.fishCaught(); },
         "fishBlueTangSmall", "fishParrotSmall", u"fishMoby", "admireMoby monkey 3 auto",
         math::Rectangle(700, 150, 100, 50)},
        {u"digCannon", &interaction::DirectorDigCannon::make,
         [](interaction::Director& d) { return d.chooseDigTreasure(); },
         [](interaction::Director& d) { d.digTreasureFound(); }, "sandDollars1", "sandDollars10", u"shipwreckCannon",
         "admireCannon monkey 3 auto", math::Rectangle(300, 0, 200, 50)},
        {u"snorkelLocket", &interaction::DirectorSnorkelLocket::make,
         [](interaction::Director& d) { return d.chooseSnorkelTreasure(); },
         [](interaction::Director& d) { d.snorkelTreasureFound(); }, "sandDollars10", "sandDollars100", u"locket",
         "admireLocket monkey 3 auto", math::Rectangle(700, 150, 100, 50)},
    };
    return cases[index];
}

}  // namespace

class TreasureQuestTest : public QuestDirectorFixture {
protected:
    void SetUp() override {
        QuestDirectorFixture::SetUp();
        // The interactions the quests ask for: idle when they complete, celebrate, and one admire
        // scene per quest; the tests compare against these names in g_made.
        query(u"idle");
        query(u"celebrate");
        for (const char16_t* admire : {u"admireMoby", u"admireCannon", u"admireLocket"}) query(admire);
        monkey = putMonkey();
        itemKind(u"fishingHat");
        // Moby is a big fish; the grouper added in the Moby test lacks big: 'true', so it stays
        // the base choice.
        itemKind(u"fishMoby", u"type: 'fish' big: 'true'");
    }
    // The quest made current on the island (registered under its name for the test).
    interaction::TreasureQuestDirector& useQuest(const TreasureQuestCase& quest) {
        interaction::registerDirector(Symbol(quest.questName), quest.make);
        directors.push_back(Symbol(quest.questName));
        island->interactionManager().setDirector(Symbol(quest.questName));
        // EXPECT rather than ASSERT: gtest's ASSERT returns early and so can only be used in
        // functions returning void, not in one returning a reference.
        auto* made = dynamic_cast<interaction::TreasureQuestDirector*>(island->interactionManager().director());
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // The fishing hat on the monkey's head.
    void wearHat() {
        item::Item* hat = putItem(u"fishingHat", monkey->position());
        // ASSERT inside a void helper leaves only wearHat, so callers keep running after a failure
        // here.
        ASSERT_TRUE(monkey->attachItem(hat, Symbol(u"hat")));
    }
    // The quest object on the island; Moby landed.
    item::Item* putQuestObject(const TreasureQuestCase& quest) {
        item::Item* made = putItem(quest.questObject, math::Vector3D(20, 0, 0));
        // Only Moby is an ItemFish; the cannon and locket pass through unchanged. Landing it
        // matters because a fish in any state but LANDED or THROWN_BACK does not win (see the Moby
        // test).
        if (auto* fish = dynamic_cast<item::ItemFish*>(made)) fish->setState(item::ItemFish::LANDED);
        return made;
    }

    animal::Animal* monkey = nullptr;
};

TEST_F(TreasureQuestTest, TwoSmallFindsThenTheQuestObjectOnlyWhileNoneLiesOnTheIsland) {
    wearHat();
    for (int index = 0; index < 3; ++index) {
        const TreasureQuestCase& quest = treasureQuestCase(index);
        SCOPED_TRACE(String(quest.questName).toUtf8());
        interaction::TreasureQuestDirector& director = useQuest(quest);
        const std::string questObject = String(quest.questObject).toUtf8();
        EXPECT_EQ(utf8(quest.choose(director)), quest.firstFind);
        // Choosing alone moves nothing; only found advances the count.
        EXPECT_EQ(utf8(quest.choose(director)), quest.firstFind) << "asking alone counts nothing";
        quest.found(director);
        EXPECT_EQ(utf8(quest.choose(director)), quest.secondFind);
        quest.found(director);
        // After two finds the third choice is the quest object, and it stays so after a third find
        // while no object lies on the island.
        EXPECT_EQ(utf8(quest.choose(director)), questObject);
        quest.found(director);
        EXPECT_EQ(utf8(quest.choose(director)), questObject);

        putQuestObject(quest);
        EXPECT_EQ(quest.choose(director), Symbol::empty()) << "the object lies on the island";
        // A restart clears the object and keeps the count: the next find is the object again.
        director.begin();
        EXPECT_EQ(utf8(quest.choose(director)), questObject);
        // Three found calls were made above, and begin left the count at three.
        EXPECT_EQ(director.findCount(), 3);
    }
}

TEST_F(TreasureQuestTest, WonOnlyWhileTheTaskScreenShowsThenAdmiredAndCleared) {
    for (int index = 0; index < 3; ++index) {
        const TreasureQuestCase& quest = treasureQuestCase(index);
        SCOPED_TRACE(String(quest.questName).toUtf8());
        // The home screen first, so the first update below runs while another screen shows.
        screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
        interaction::TreasureQuestDirector& director = useQuest(quest);
        // Two rectangles go in and one comes out, so hintRegions replaces the list rather than
        // appending to it.
        std::vector<math::Rectangle> hints{math::Rectangle(1, 2, 3, 4), math::Rectangle()};
        director.hintRegions(hints);
        ASSERT_EQ(hints.size(), 1u);
        EXPECT_TRUE(hints[0] == quest.hint);

        item::Item* object = putQuestObject(quest);
        director.update(0.1f);
        EXPECT_EQ(director.state(), 0) << "another screen shows";
        // Cleared just before the task screen shows, so g_made[0] is the first thing the win
        // makes.
        g_made.clear();
        screen::ScreenManager::instance()->switchTo(Symbol(u"task"));
        director.update(0.1f);
        // State 1 is the win; it needs both the task screen and the object on the island.
        EXPECT_EQ(director.state(), 1);
        ASSERT_FALSE(g_made.empty());
        EXPECT_EQ(g_made[0], quest.admired);

        g_made.clear();
        director.complete();
        // complete moves to state 2, removes the placed object and makes only the idle scene.
        EXPECT_EQ(director.state(), 2);
        EXPECT_TRUE(object->isMarkedForRemoval());
        EXPECT_EQ(g_made, std::vector<std::string>{"idle monkey 3 auto"});
        // Clears the current director before the next case makes another current.
        island->interactionManager().clear();
    }
}

TEST_F(TreasureQuestTest, MobyBitesOnlyTheBigPoleWithTheHatOnAndWinsOnlyOnceLanded) {
    itemKind(u"fishGrouper", u"type: 'fish'");
    interaction::TreasureQuestDirector& director = useQuest(treasureQuestCase(0));
    // Two catches, so the next big-pole choice could be Moby.
    director.fishCaught();
    director.fishCaught();
    // Without the hat, or with the small pole, the base choice: the one other fish.
    EXPECT_EQ(utf8(director.chooseFishCatch(true)), "fishGrouper");
    wearHat();
    // false is the small pole: even with the hat on, the base choice.
    EXPECT_EQ(utf8(director.chooseFishCatch(false)), "fishGrouper");
    EXPECT_EQ(utf8(director.chooseFishCatch(true)), "fishMoby");

    // Placed without a state set; each row below sets it.
    auto* moby = dynamic_cast<item::ItemFish*>(putItem(u"fishMoby", math::Vector3D(20, 0, 0)));
    ASSERT_NE(moby, nullptr);
    const struct {
        std::int32_t fishState;
        std::int32_t questState;
    } states[] = {{item::ItemFish::NIBBLING, 0},      {item::ItemFish::SWIMMING_AWAY, 0}, {item::ItemFish::BITING, 0},
                  {item::ItemFish::CAUGHT, 0},        {item::ItemFish::THROWN_BACK, 1},   {item::ItemFish::LANDED, 1}};
    for (const auto& c : states) {
        // Reset to 0 each row, so a win in an earlier row does not carry into the next.
        director.setState(0);
        moby->setState(c.fishState);
        director.update(0.1f);
        EXPECT_EQ(director.state(), c.questState) << "fish state " << c.fishState;
    }
}

// The task whose chest brings the quest's tools: a quest's clearing takes
// only the copies the chest brought, never the player's own.
class ChestOfTools : public island::GameServices {
public:
    // True for the six tool names only; the quest objects, like every other name, come out false.
    bool currentTaskDelivers(Symbol itemName) const override {
        for (const char16_t* tool : {u"shovel", u"fishingPoleBig", u"fishingHat", u"snorkel", u"flipperLeft", u"flipperRight"})
            if (itemName == Symbol(tool)) return true;
        return false;
    }
};

TEST_F(TreasureQuestTest, StartAndEndClearTheToolsTheChestBroughtAndKeepThePlayersOwn) {
    // Installed for this test only and removed at its end.
    island::installGameServices(std::make_unique<ChestOfTools>());
    const struct {
        int quest;
        const char16_t* tool;
    } cases[] = {{0, u"fishingPoleBig"}, {0, u"fishingHat"}, {1, u"shovel"}, {2, u"snorkel"}, {2, u"flipperLeft"}};
    for (const auto& c : cases) {
        const TreasureQuestCase& quest = treasureQuestCase(c.quest);
        SCOPED_TRACE(String(c.tool).toUtf8());
        interaction::TreasureQuestDirector& director = useQuest(quest);
        // The same checks run once through begin and once through complete, called through a
        // member pointer.
        for (void (interaction::Director::*clear)() : {&interaction::Director::begin, &interaction::Director::complete}) {
            // Two copies of the same kind; only the one flagged with setTaskDelivery counts as
            // brought by the chest.
            item::Item* bought = putItem(c.tool, math::Vector3D(-20, 0, 0));
            item::Item* brought = putItem(c.tool, math::Vector3D(20, 0, 0));
            brought->setTaskDelivery(true);
            item::Item* object = putQuestObject(quest);
            (director.*clear)();
            EXPECT_FALSE(bought->isMarkedForRemoval());
            EXPECT_TRUE(brought->isMarkedForRemoval());
            EXPECT_TRUE(object->isMarkedForRemoval()) << "the chest brings no quest object: every copy goes";
            // The kept copy is taken away by hand, so the next pass starts with only fresh copies.
            island->removeObject(bought);
        }
        island->interactionManager().clear();
    }
    island::installGameServices(nullptr);
}

}  // namespace quest_director_testing
