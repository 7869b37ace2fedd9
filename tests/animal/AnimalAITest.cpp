// Animal needs: the capacity per level, the neediest goal, a complete level,
// the desire chosen from the shop's offer, its timers, and the records in the
// player's profile.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animal/AnimalAI.h"
#include "animal/AnimalTesting.h"
#include "bang/Array.h"
#include "math/Random.h"
#include "support/TestSupport.h"

namespace {

using namespace animal_testing;
using animal::AnimalAI;

// A record at the level with the points, read as from a profile.
AnimalAI recordWith(int level, std::vector<float> points) {
    // Builds the dictionary a profile holds for one record, with the level as a float and the
    // points as an array of floats in goal order, then reads it into a fresh AnimalAI.
    bang::Dictionary saved;
    saved.insert(Symbol(u"level"), bang::Token(static_cast<float>(level)));
    bang::Array array;
    for (float value : points) array.append(bang::Token(value));
    saved.insert(Symbol(u"points"), bang::Token(array));
    AnimalAI record;
    record.read(saved);
    return record;
}

// Fixture whose monkey has a minimal definition. needs points at the record that monkey->ai()
// returns, and each test stops at once if that is null.
class AnimalAITest : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        addDefinition(u"( name: 'monkey' actions: ( default: ( ) ) )");
        monkey.reset(animal::AnimalDatabase::instance().definition(Symbol(u"monkey"))->createAnimal());
        needs = monkey->ai();
        ASSERT_NE(needs, nullptr);
    }
    void TearDown() override {
        monkey.reset();
        AnimalFixture::TearDown();
    }

    // Shop items of a cost, with items of the names on the island or held.
    void offer(std::vector<std::pair<const char16_t*, int>> items) {
        // Replaces the shop's offer. Each entry defines a pickUpable item kind with that cost and
        // appends its name, so the vector's order becomes the shop's order.
        services->offered.clear();
        for (const auto& [name, cost] : items) {
            // For example, ("hat", 5) builds "( name: 'hat' cost: 5 pickUpable: 'true' )".
            const String script = String(u"( name: '") + String(name) + String(u"' cost: ") +
                                  string::fromInt(cost) + String(u" pickUpable: 'true' )");
            addKind(script.text());
            services->offered.push_back(Symbol(name));
        }
    }

    LoggingItemKind& kind(const char16_t* name) {
        // Looks up a kind added earlier through addKind; the cast relies on that kind having been
        // made there.
        return static_cast<LoggingItemKind&>(*item::ItemDatabase::instance().definition(Symbol(name)));
    }

    std::unique_ptr<animal::Animal> monkey;
    AnimalAI* needs = nullptr;
};

// ---- goals --------------------------------------------------------------------------------------

TEST_F(AnimalAITest, CapacityIsTheLevelPlusOneUpToTen) {
    // Capacity is min(level + 1, 10) for every goal: level 8 gives 9, level 9 gives 10, and levels
    // 10 and 25 stay at 10.
    const std::pair<int, float> cases[] = {{0, 1}, {1, 2}, {8, 9}, {9, 10}, {10, 10}, {25, 10}};
    for (const auto& [level, capacity] : cases) {
        SCOPED_TRACE(level);
        const AnimalAI record = recordWith(level, {});
        for (std::int32_t goal = animal::GOAL_EAT; goal <= animal::GOAL_OTHER; ++goal)
            EXPECT_EQ(record.capacity(goal), capacity);
    }
    // The largest level a profile can hold: still 10, and no level beyond it.
    AnimalAI top = recordWith(2147483647, {10, 10, 10, 10});
    EXPECT_EQ(top.level(), 2147483647);
    EXPECT_EQ(top.capacity(animal::GOAL_PLAY), 10.0f);
    ASSERT_TRUE(top.isLevelComplete());
    top.levelUp();
    EXPECT_EQ(top.level(), 2147483647);
}

TEST_F(AnimalAITest, TheNeediestGoalHasTheSmallestShareAndFullGoalsDoNotCount) {
    struct Case {
        int level;
        std::vector<float> points;
        std::int32_t neediest;
    };
    // The neediest goal is the one that is not full and has the smallest points-to-capacity share,
    // with ties going to the lower goal. For example, at level 1 (capacity 2), {2, 1.5, 2, 1.5}
    // leaves eat and play full, and sleep and other tie at 0.75, so sleep wins. Points above
    // capacity, as in {3, 2, 1, 5} at level 0, count as full.
    const Case cases[] = {
        {0, {1, 0, 0, 0}, animal::GOAL_SLEEP},        // the first empty one after the full eat
        {0, {0.5f, 0.5f, 0.9f, 0}, animal::GOAL_OTHER},
        {0, {0.5f, 0.5f, 0.9f, 0.5f}, animal::GOAL_EAT},  // equal shares: the lower goal
        {0, {1, 1, 1, 1}, animal::GOAL_NONE},
        {0, {3, 2, 1, 5}, animal::GOAL_NONE},          // beyond the capacity is full
        {1, {2, 1.5f, 2, 1.5f}, animal::GOAL_SLEEP},
        {0, {0, 0, 0, 0}, animal::GOAL_EAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.points));
        EXPECT_EQ(recordWith(c.level, c.points).neediestGoal(), c.neediest);
    }
}

TEST_F(AnimalAITest, ALevelIsCompleteWhenEatSleepAndPlayAreFull) {
    // Level 0 has capacity 1, so eat, sleep and play at 1 complete it whatever other holds. At
    // level 2 (capacity 3), an eat of 2 is short.
    EXPECT_TRUE(recordWith(0, {1, 1, 1, 0}).isLevelComplete()) << "other does not count";
    EXPECT_FALSE(recordWith(0, {1, 1, 0.9f, 1}).isLevelComplete());
    EXPECT_FALSE(recordWith(2, {2, 3, 3, 3}).isLevelComplete());

    AnimalAI record = recordWith(2, {3, 3, 3, 1});
    // addPoint adds one, taking other from 1 to 2. Goal 7 is ignored, and its points read 0.
    record.addPoint(animal::GOAL_OTHER);
    EXPECT_EQ(record.points(animal::GOAL_OTHER), 2.0f);
    record.addPoint(7);  // no goal: nothing
    EXPECT_EQ(record.points(7), 0.0f);
    // levelUp moves to level 3 (capacity 4) and clears every goal's points, so the new level is
    // not complete.
    record.levelUp();
    EXPECT_EQ(record.level(), 3);
    EXPECT_EQ(record.capacity(animal::GOAL_EAT), 4.0f);
    for (std::int32_t goal = animal::GOAL_EAT; goal <= animal::GOAL_OTHER; ++goal) EXPECT_EQ(record.points(goal), 0.0f);
    EXPECT_FALSE(record.isLevelComplete());
}

TEST_F(AnimalAITest, GoalNamesAndNumbers) {
    // Unknown names map to GOAL_NONE, and GOAL_NONE maps back to the empty Symbol.
    EXPECT_EQ(animal::goalIndex(Symbol(u"eat")), animal::GOAL_EAT);
    EXPECT_EQ(animal::goalIndex(Symbol(u"other")), animal::GOAL_OTHER);
    EXPECT_EQ(animal::goalIndex(Symbol(u"swim")), animal::GOAL_NONE);
    EXPECT_EQ(animal::goalName(animal::GOAL_PLAY), Symbol(u"play"));
    EXPECT_EQ(animal::goalName(animal::GOAL_NONE), Symbol());
}

// ---- the desire ----------------------------------------------------------------------------------

TEST_F(AnimalAITest, ADesireIsChosenUniformlyAmongTheAffordableItemsNotAroundCheapestFirst) {
    island::Island* island = makeIsland();
    ASSERT_NE(island, nullptr);
    // With money 9, the kite (40) is too dear, the ball is excluded because it lies on the island,
    // and the boat is excluded because it is held. That leaves shell, hat and drum, ordered by
    // cost and then by shop order.
    offer({{u"hat", 5}, {u"kite", 40}, {u"shell", 2}, {u"drum", 5}, {u"ball", 3}, {u"boat", 9}});
    services->money = 9;
    // A ball lies on the island and the monkey holds the boat: the choice is
    // shell (2), hat and drum (5, in the shop's order); the kite costs too much.
    placeItem(kind(u"ball"), math::Vector3D(50, 0, 0));
    defineAttachments();
    ASSERT_TRUE(monkey->attachItem(placeItem(kind(u"boat"), math::Vector3D(0, 0, 0)), Symbol(u"heldItem")));
    const std::vector<Symbol> choice{Symbol(u"shell"), Symbol(u"hat"), Symbol(u"drum")};
    for (std::uint32_t seed : {1u, 2u, 7u, 99u, 1234u}) {
        SCOPED_TRACE(seed);
        math::seedRandom(seed);
        // Reseeding with the same seed makes math::random() repeat its first value, so the
        // expected pick is that value modulo the three candidates. The test expects chooseDesire
        // to draw exactly that way.
        const Symbol expected = choice[static_cast<std::size_t>(math::random()) % choice.size()];
        math::seedRandom(seed);
        ASSERT_TRUE(monkey->chooseDesire());
        EXPECT_EQ(needs->desire(), expected) << utf8(needs->desire());
    }

    // Too little money for anything: no desire, and the old one is gone.
    services->money = 1;
    EXPECT_FALSE(monkey->chooseDesire());
    EXPECT_EQ(needs->desire(), Symbol());
    // Everything in reach is around: none either.
    services->money = 2;
    placeItem(kind(u"shell"), math::Vector3D(10, 0, 0));
    EXPECT_FALSE(monkey->chooseDesire());
}

TEST_F(AnimalAITest, WithNothingToWishForTheChoiceIsTriedAgainAtEveryUpdateOnTheHomeScreen) {
    showScreen(u"home");
    services->money = 100;
    // With nothing offered, one 0.1 s update chooses nothing and leaves the desire timer at 60
    // minus the 0.1 just passed.
    monkey->update(0.1f);
    EXPECT_EQ(needs->desire(), Symbol());
    EXPECT_NEAR(needs->desireTimer(), 59.9f, 1e-4f);

    offer({{u"bananas", 3}});
    // With bananas offered, the next update picks them, sets the desire timer somewhere in [120,
    // 300], and leaves the desire not yet shown.
    monkey->update(0.1f);
    EXPECT_EQ(needs->desire(), Symbol(u"bananas"));
    EXPECT_GE(needs->desireTimer(), 120.0f);
    EXPECT_LE(needs->desireTimer(), 300.0f);
    EXPECT_FALSE(needs->desireShown());

    // Elsewhere than "home" the needs stand still.
    showScreen(u"shop");
    const float showTimer = needs->showTimer();
    monkey->update(1.0f);
    EXPECT_EQ(needs->showTimer(), showTimer);
}

TEST_F(AnimalAITest, TheTimersStopWhileTheDesireIsShown) {
    showScreen(u"home");
    offer({{u"bananas", 0}});
    const float showTimer = needs->showTimer();
    // While the current interaction is named "desire", a 2 s update leaves the show timer, the
    // desire timer (still 60) and the empty desire untouched, even though free bananas are on
    // offer.
    TestInteraction showing(u"desire");
    monkey->setCurrentInteraction(&showing);
    monkey->update(2.0f);
    EXPECT_EQ(needs->showTimer(), showTimer);
    EXPECT_EQ(needs->desireTimer(), 60.0f);
    EXPECT_EQ(needs->desire(), Symbol()) << "no desire is chosen meanwhile";

    // Any other interaction, here "eat", lets time run: the show timer drops by exactly 2 and the
    // bananas are chosen.
    TestInteraction eating(u"eat");
    monkey->setCurrentInteraction(&eating);
    monkey->update(2.0f);
    EXPECT_EQ(needs->showTimer(), showTimer - 2.0f);
    EXPECT_EQ(needs->desire(), Symbol(u"bananas"));
    // Cleared before the stack-held interactions go out of scope.
    monkey->setCurrentInteraction(nullptr);
}

TEST_F(AnimalAITest, ShowingTheDesireMarksItShownUntilANewOneIsSet) {
    // The show timer starts within [180, 300]; restartShowTimer marks the desire shown and redraws
    // the timer within [180, 600].
    EXPECT_GE(needs->showTimer(), 180.0f);
    EXPECT_LE(needs->showTimer(), 300.0f);
    needs->setDesire(Symbol(u"kite"));
    needs->restartShowTimer();
    EXPECT_TRUE(needs->desireShown());
    EXPECT_GE(needs->showTimer(), 180.0f);
    EXPECT_LE(needs->showTimer(), 600.0f);
    // Setting the same name keeps the shown flag, while a different name clears it.
    needs->setDesire(Symbol(u"kite"));
    EXPECT_TRUE(needs->desireShown()) << "the same desire again";
    needs->setDesire(Symbol(u"drum"));
    EXPECT_FALSE(needs->desireShown());
}

// ---- the profile ---------------------------------------------------------------------------------

TEST_F(AnimalAITest, TheProfileKeepsLevelAndPointsOfEveryRecordAndAddsNewNames) {
    animal::AnimalDatabase& animals = animal::AnimalDatabase::instance();
    // Records for crab, hannah and horatio exist without any profile being read; the crab gets one
    // play point to show it survives.
    AnimalAI* crab = animals.ai(Symbol(u"crab"));
    ASSERT_NE(crab, nullptr);
    crab->addPoint(animal::GOAL_PLAY);
    for (const char16_t* name : {u"hannah", u"horatio"}) EXPECT_NE(animals.ai(Symbol(name)), nullptr);

    // The profile lacks the crab and holds a parrot besides.
    animals.readAI(dictionary(u"( monkey: ( level: 3 points: [ 1 2 3 4 ] ) parrot: ( level: 1 ) )"));
    EXPECT_EQ(animals.ai(Symbol(u"crab")), crab) << "kept as it was";
    EXPECT_EQ(crab->points(animal::GOAL_PLAY), 1.0f);
    const AnimalAI* monkeyNeeds = animals.ai(Symbol(u"monkey"));
    ASSERT_NE(monkeyNeeds, nullptr);
    EXPECT_EQ(monkeyNeeds->level(), 3);
    EXPECT_EQ(monkeyNeeds->points(animal::GOAL_OTHER), 4.0f);
    // Fields the profile does not hold, such as the desire timer, go back to their start values.
    EXPECT_EQ(monkeyNeeds->desireTimer(), 60.0f) << "what is not saved starts anew";
    ASSERT_NE(animals.ai(Symbol(u"parrot")), nullptr);
    EXPECT_EQ(animals.ai(Symbol(u"parrot"))->level(), 1);

    bang::Dictionary saved;
    // writeAI writes every record sorted by name, each with its level and all four points; the
    // crab's play point is the third entry.
    animals.writeAI(saved);
    EXPECT_EQ(bang::Token(saved).toDisplayString().toUtf8(),
              "(crab: (level: 0 points: [0 0 1 0]) hannah: (level: 0 points: [0 0 0 0]) "
              "horatio: (level: 0 points: [0 0 0 0]) monkey: (level: 3 points: [1 2 3 4]) "
              "parrot: (level: 1 points: [0 0 0 0]))");

    // A new game makes the four records afresh.
    animals.createAIRecords();
    EXPECT_EQ(animals.ai(Symbol(u"parrot")), nullptr);
    EXPECT_EQ(animals.ai(Symbol(u"monkey"))->level(), 0);
}

TEST_F(AnimalAITest, ARecordThatIsNoDictionaryIsSkippedAndMissingNumbersStayZero) {
    animal::AnimalDatabase& animals = animal::AnimalDatabase::instance();
    AnimalAI* crab = animals.ai(Symbol(u"crab"));
    testing_support::CaptureStream log;
    // "crab: 3" is no dictionary. Monkey has a non-number among its points, hannah's points are
    // not an array, and horatio's record is empty.
    animals.readAI(dictionary(u"( crab: 3 monkey: ( points: [ 1 'x' 3 ] ) hannah: ( points: 2 level: 4 ) "
                              u"horatio: ( ) )"));
    // The skipped crab is named in the log, and its record stays the same object.
    EXPECT_NE(log.text().find("crab"), std::string::npos);
    EXPECT_EQ(animals.ai(Symbol(u"crab")), crab);

    const AnimalAI* monkeyNeeds = animals.ai(Symbol(u"monkey"));
    EXPECT_EQ(monkeyNeeds->level(), 0);
    const float expected[] = {1, 0, 3, 0};
    // The non-number 'x' leaves the sleep goal at 0, while the numbers on either side are read;
    // the unnamed level stays 0.
    for (std::int32_t goal = 0; goal < animal::GOAL_COUNT; ++goal) EXPECT_EQ(monkeyNeeds->points(goal), expected[goal]);
    // Hannah's level is read even though her points are not an array, so all her points stay zero.
    EXPECT_EQ(animals.ai(Symbol(u"hannah"))->level(), 4);
    EXPECT_EQ(animals.ai(Symbol(u"hannah"))->points(animal::GOAL_EAT), 0.0f);
    // All-zero points tie on share, so the lowest goal, eat, is the neediest.
    EXPECT_EQ(animals.ai(Symbol(u"horatio"))->neediestGoal(), animal::GOAL_EAT);
}

}  // namespace
