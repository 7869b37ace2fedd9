// The director's own choice for a free animal: the monkey's reaction to a
// newly placed item, the desired item, being satisfied, and the needs, with
// the interactions serving the neediest goal first in about 40 % of the
// choices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animal/AnimalText.h"
#include "interaction/DirectorDefault.h"
#include "interaction/DirectorTesting.h"
#include "math/Random.h"

namespace director_testing {

using math::Vector3D;

// Every test gets a fresh island and a DirectorDefault named testDefault to call chooseNext on.
class DirectorChoiceTest : public DirectorFixture {
protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        director = &useDirector<interaction::DirectorDefault>(u"testDefault", *island);
    }
    // The animal is free again.
    void free() { island->interactionManager().clear(); }
    // Every goal listed is full (capacity 1 at level 0).
    static void fill(animal::Animal& animal, std::initializer_list<std::int32_t> goals) {
        // addPoint is called once for each goal listed.
        for (std::int32_t goal : goals) animal.ai()->addPoint(goal);
    }

    // Set in SetUp and owned by the fixture's director setup.
    interaction::Director* director = nullptr;
};

TEST_F(DirectorChoiceTest, OnlyTheMonkeyReactsToANewItemWhichStaysMarkedUntilSomethingProposes) {
    animal::Animal* crab = putAnimal(u"crab", *island);
    animal::Animal* monkey = putAnimal(u"monkey", *island);
    DirectorTestQuery& admire = query(u"lookAt");
    LoggingItem* plain = placeItem(addKind(u"( name: 'stone' )"), Vector3D());
    LoggingItem* shiny = placeItem(addKind(u"( name: 'shiny' associatedInteractions: [ 'lookAt' ] )"), Vector3D());

    // stone has no associated interactions, so the monkey finds nothing to do, and the item stays
    // marked as newly placed.
    island->setNewlyPlaced(plain);
    EXPECT_FALSE(director->chooseNext(*monkey));
    EXPECT_EQ(island->newlyPlaced(), plain) << "nothing to do with it: still marked";

    island->setNewlyPlaced(shiny);
    // shiny's lookAt is tried, but its query does not propose, so nothing is chosen and the mark
    // stays.
    EXPECT_FALSE(director->chooseNext(*monkey)) << "its interaction proposes nothing";
    EXPECT_EQ(island->newlyPlaced(), shiny);
    admire.proposes = true;
    // The crab's choice succeeds through its needs and leaves the mark alone.
    EXPECT_TRUE(director->chooseNext(*crab)) << "the crab chooses by its needs";
    EXPECT_EQ(island->newlyPlaced(), shiny) << "only the monkey reacts to a new item";
    // Clearing the interaction manager frees the monkey again. Each g_made entry reads "name
    // animal proposed auto".
    free();
    g_made.clear();
    EXPECT_TRUE(director->chooseNext(*monkey));
    EXPECT_EQ(g_made, std::vector<std::string>{"lookAt monkey proposed auto"});
    // The mark is cleared only after the monkey's lookAt has proposed.
    EXPECT_EQ(island->newlyPlaced(), nullptr);
}

TEST_F(DirectorChoiceTest, ADesiredItemDrawsTheAnimalOnlyOnceTheDesireHasBeenShown) {
    animal::Animal* crab = putAnimal(u"crab", *island, u"defaultInteractions: [ 'wander' ]");
    query(u"eatFake").proposes = true;
    query(u"wander").proposes = true;
    query(u"desire");
    addKind(u"( name: 'banana' associatedInteractions: [ 'eatFake' ] )");
    animal::AnimalAI& ai = *crab->ai();
    // banana is a known kind but is not on the island yet.
    ai.setDesire(Symbol(u"banana"));

    // Not on the island: the wish is shown when due.
    ai.setShowTimer(5.0f);
    EXPECT_TRUE(director->chooseNext(*crab));
    ai.setShowTimer(0.0f);
    free();
    EXPECT_TRUE(director->chooseNext(*crab));
    EXPECT_EQ(g_made, (std::vector<std::string>{"wander crab proposed auto", "desire crab 0 auto"}));

    // On the island but not shown yet: passed over.
    placeItem(*static_cast<LoggingItemKind*>(item::ItemDatabase::instance().definition(Symbol(u"banana"))),
              Vector3D());
    free();
    g_made.clear();
    EXPECT_TRUE(director->chooseNext(*crab));
    EXPECT_EQ(g_made, std::vector<std::string>{"wander crab proposed auto"});
    EXPECT_EQ(ai.desire(), Symbol(u"banana"));

    // After restartShowTimer the banana draws the crab: eatFake is made, the desire is cleared and
    // no longer marked as shown.
    ai.restartShowTimer();
    free();
    g_made.clear();
    EXPECT_TRUE(director->chooseNext(*crab));
    EXPECT_EQ(g_made, std::vector<std::string>{"eatFake crab proposed auto"});
    EXPECT_FALSE(ai.desireShown());
    EXPECT_TRUE(animal::isBlank(ai.desire())) << "the wish is fulfilled";
}

TEST_F(DirectorChoiceTest, ASatisfiedAnimalCelebratesBeforeAnyNeedAndNeedingNothingStillChooses) {
    animal::Animal* crab = putAnimal(u"crab", *island, u"defaultInteractions: [ 'wander' ]");
    query(u"wander").proposes = true;
    DirectorTestQuery& satisfied = query(u"satisfied");
    // With goals 0 to 2 full, neediestGoal reports GOAL_OTHER, and the satisfied query is tried
    // ahead of the needs.
    fill(*crab, {0, 1, 2});
    EXPECT_EQ(crab->ai()->neediestGoal(), interaction::GOAL_OTHER);
    EXPECT_TRUE(director->chooseNext(*crab));
    fill(*crab, {3});
    // Once satisfied refuses, the choice carries on to the crab's own wander.
    satisfied.accepts = false;
    free();
    EXPECT_TRUE(director->chooseNext(*crab)) << "goal 4: no query serves it, every one is still tried";
    EXPECT_EQ(g_made, (std::vector<std::string>{"satisfied crab 0 auto", "wander crab proposed auto"}));
}

TEST_F(DirectorChoiceTest, ANameOfferedTwiceIsTriedOnceAndUnknownNamesAreSkipped) {
    // poke is offered twice by the crab and once by each of the two shells. noSuchQuery is listed
    // but has no query.
    animal::Animal* crab = putAnimal(u"crab", *island, u"defaultInteractions: [ 'poke' 'noSuchQuery' 'poke' ]");
    DirectorTestQuery& poke = query(u"poke");
    LoggingItemKind& shell = addKind(u"( name: 'shell' associatedInteractions: [ 'poke' 'noSuchQuery' ] )");
    placeItem(shell, Vector3D());
    placeItem(shell, Vector3D(10, 0, 0));

    std::vector<Symbol> names;
    // The two shells together yield two names, so duplicates across items are dropped.
    director->surroundingInteractions(*crab, names);
    EXPECT_EQ(names.size(), 2u) << "poke and noSuchQuery, once each";
    // names is refilled, not appended to: the crab carries nothing, so the vector ends empty.
    director->carriedInteractions(*crab, names);
    EXPECT_TRUE(names.empty());
    // poke does not propose, so nothing is chosen, and its single proposal shows it was tried once
    // despite four offers.
    EXPECT_FALSE(director->chooseNext(*crab));
    EXPECT_EQ(poke.proposals, 1);
}

TEST_F(DirectorChoiceTest, TheQueriesServingTheNeediestGoalComeFirstInFortyPercentOfTheChoices) {
    // Eating is needed most; "snack" serves it and lies around, "stroll" does
    // not and is the crab's own.
    animal::Animal* crab = putAnimal(u"crab", *island, u"defaultInteractions: [ 'stroll' ]");
    DirectorTestQuery& snack = query(u"snack");
    snack.proposes = true;
    snack.goals = {interaction::GOAL_EAT};
    query(u"stroll").proposes = true;
    placeItem(addKind(u"( name: 'nut' associatedInteractions: [ 'snack' ] )"), Vector3D());
    ASSERT_EQ(crab->ai()->neediestGoal(), interaction::GOAL_EAT);

    // A fixed seed keeps the 1000 random choices repeatable.
    math::seedRandom(104);
    const int choices = 1000;
    int snacks = 0;
    for (int i = 0; i < choices; ++i) {
        g_made.clear();
        ASSERT_TRUE(director->chooseNext(*crab));
        // A choice counts as a snack when the first interaction made starts with "snack";
        // otherwise the crab strolls.
        snacks += g_made.front().rfind("snack", 0) == 0;
        free();
    }
    // 400 of 1000, with ±50 allowed.
    EXPECT_NEAR(snacks, choices * 0.4, choices * 0.05);
}

}  // namespace director_testing
