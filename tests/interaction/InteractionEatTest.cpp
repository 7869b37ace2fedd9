// Eating, drinking, Horatio's fishing and showing a wish: who the queries
// accept, what an animal that holds food or drink does, which source it
// fetches from (the nearest, the first of equally near ones, a dispenser or a
// minibar when nothing lies about, a 3 s wait when there is nothing), the
// points for its "eat" need, and when a player's request may take it.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "interaction/EatingTesting.h"
#include "interaction/InteractionDesire.h"
#include "interaction/InteractionEat.h"
#include "interaction/InteractionHoratioEat.h"
#include "island/Area.h"
#include "island/IslandDefinition.h"

namespace eating_testing {

// Each query is checked two ways, by validating explicit args and by proposing from the animal
// alone; the helper expects both to accept or both to refuse before it counts an acceptance.
TEST_F(EatingTest, TheQueriesAcceptWhomTheyServe) {
    animal::Animal& monkey = monkeyInWorld();
    // A second animal whose definition is named 'horatio', placed 20 along x from the monkey.
    animal::Animal& horatio = animalAt(addDefinition(u"( name: 'horatio' actions: ( default: ( skeleton: 'second' ) ) )"),
                                       Vector3D(20, 0, 0));
    interaction::InteractionQueryEat eat;
    interaction::InteractionQueryDrink drink;
    interaction::InteractionQueryDesire desire;
    // The returned args are owned by unique_ptr here; when accepted, the args must carry the very
    // animal asked about.
    const auto accepts = [](interaction::InteractionQuery& query, animal::Animal& animal) {
        InteractionArgsAnimal args(&animal);
        std::unique_ptr<interaction::InteractionArgs> validated(query.validate(args, interaction::INTERRUPT_NONE));
        std::unique_ptr<interaction::InteractionArgs> proposed(query.propose(animal, interaction::INTERRUPT_NONE));
        EXPECT_EQ(validated != nullptr, proposed != nullptr);
        if (validated) {
            EXPECT_EQ(static_cast<InteractionArgsAnimal&>(*validated).animal, &animal);
        }
        return validated != nullptr;
    };
    EXPECT_TRUE(accepts(eat, monkey));
    EXPECT_FALSE(accepts(eat, horatio)) << "Horatio eats fish only";
    EXPECT_TRUE(accepts(drink, horatio));
    EXPECT_FALSE(accepts(desire, monkey)) << "no wish yet";
    // Setting a desire is what turns the desire query from refusing the monkey to accepting it.
    monkey.ai()->setDesire(Symbol(u"hammock"));
    EXPECT_TRUE(accepts(desire, monkey));

    // Holding an item marked special makes eat and drink both refuse the monkey, which eating
    // accepted before.
    item::Item* treasure = holdNew(monkey, u"( name: 'idol' pickUpable: 'true' )");
    treasure->setSpecial(true);
    EXPECT_FALSE(accepts(eat, monkey));
    EXPECT_FALSE(accepts(drink, monkey));

    // Drinking and Horatio's fishing report that they serve the eat goal, while the plain eat
    // query and the desire query report they do not.
    EXPECT_FALSE(eat.servesGoal(interaction::GOAL_EAT));
    EXPECT_TRUE(drink.servesGoal(interaction::GOAL_EAT));
    EXPECT_FALSE(drink.servesGoal(interaction::GOAL_SLEEP));
    EXPECT_TRUE(interaction::InteractionQueryHoratioEat().servesGoal(interaction::GOAL_EAT));
    EXPECT_FALSE(desire.servesGoal(interaction::GOAL_EAT));
}

// Food may pause anywhere from 0 to 1 s before eating; drink pauses exactly 3 s. The last field is
// the behavior kind expected once consuming.
TEST_F(EatingTest, HeldFoodIsEatenAtOnceOrAfterAShortPauseAndHeldDrinkAfterThreeSeconds) {
    const struct {
        const char16_t* held;
        bool drinking;
        float pauseFrom, pauseTo;
        std::int32_t consuming;
    } cases[] = {
        {u"( name: 'banana' edible: 'true' pickUpable: 'true' )", false, 0.0f, 1.0f, animal::EAT_ITEM},
        {u"( name: 'juice' drinkable: 'true' pickUpable: 'true' )", true, 3.0f, 3.0f, animal::DRINK_ITEM},
    };
    for (const auto& c : cases) {
        // Collects the state each seeded run starts in; over the twelve seeds both PAUSE and
        // CONSUME must turn up for each case.
        std::set<std::int32_t> states;
        // The run-time generator's first value grows with small seeds: seeds far apart.
        for (std::uint32_t seed = 1000; seed <= 12000; seed += 1000) {
            // A fresh monkey per seed, each released again by endEatingCase at the end of the run.
            animal::Animal& monkey = monkeyInWorld();
            holdNew(monkey, c.held);
            // Seeding after the item is held and before the start makes the pause draw depend on
            // this seed only.
            math::seedRandom(seed);
            interaction::Interaction* made = c.drinking ? start<interaction::InteractionQueryDrink>(monkey)
                                                        : start<interaction::InteractionQueryEat>(monkey);
            // A reference dynamic_cast throws std::bad_cast if the started interaction is not a
            // consume.
            auto& consuming = dynamic_cast<interaction::InteractionConsume&>(*made);
            states.insert(consuming.state());
            // In a pause the front behavior is a WAIT whose length lies in the case's range, and a
            // user request may still take the monkey.
            if (consuming.state() == interaction::InteractionConsume::PAUSE) {
                EXPECT_EQ(frontKind(monkey), animal::WAIT);
                const float pause = consuming.waitSeconds();
                EXPECT_GE(pause, c.pauseFrom);
                EXPECT_LE(pause, c.pauseTo);
                EXPECT_TRUE(monkey.isAvailable(interaction::INTERRUPT_USER)) << "pausing may be interrupted";
                float waited = 0.0f;
                // Steps of 0.05 s, capped at 5 s; e.g. a 0.42 s pause ends after 9 steps, waited
                // 0.45, inside the 0.06 tolerance of one step.
                for (; waited < 5.0f && consuming.state() == interaction::InteractionConsume::PAUSE; waited += 0.05f) {
                    monkey.update(0.05f);
                    made->update(0.05f);
                }
                EXPECT_NEAR(waited, pause, 0.06f);
            }
            EXPECT_EQ(consuming.state(), interaction::InteractionConsume::CONSUME);
            // The last queued behavior is the eating or drinking one, and either gives one point
            // toward the eat goal.
            EXPECT_EQ(monkey.behaviorAt(monkey.behaviorCount() - 1)->kind(), c.consuming);
            EXPECT_EQ(monkey.ai()->points(interaction::GOAL_EAT), 1.0f);
            // While consuming only the director level may interrupt, not the user level.
            EXPECT_FALSE(monkey.isAvailable(interaction::INTERRUPT_USER)) << "consuming is not interrupted";
            EXPECT_TRUE(monkey.isAvailable(interaction::INTERRUPT_DIRECTOR));
            endEatingCase(monkey);
        }
        EXPECT_EQ(states.size(), 2u) << "both at once and after a pause";
    }
}

// The food at -40 and the one at +40 are equally near; the one added first must win. The one at 60
// is farther.
TEST_F(EatingTest, AnAnimalFetchesTheNearestFoodAndTheFirstOfEquallyNearOnes) {
    animal::Animal& monkey = monkeyInWorld();
    NoticingItem* left = food(Vector3D(-40, 0, 0));
    food(Vector3D(40, 0, 0));
    food(Vector3D(60, 0, 0));
    interaction::Interaction* eating = start<interaction::InteractionQueryEat>(monkey);
    // Fetching lying food means walking to it within 20 with no offset, then a pick-up queued
    // behind the walk.
    auto* walk = dynamic_cast<animal::BehaviorMoveToObject*>(monkey.currentBehavior());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->object(), left);
    EXPECT_EQ(walk->radius(), 20.0f);
    EXPECT_EQ(walk->offset(), Vector3D(0, 0, 0));
    ASSERT_EQ(monkey.behaviorCount(), 2u);
    EXPECT_EQ(monkey.behaviorAt(1)->kind(), animal::PICK_UP_ITEM);
    EXPECT_EQ(dynamic_cast<interaction::InteractionConsume&>(*eating).state(), interaction::InteractionConsume::FETCH);

    // Behaviors are cleared and the interaction aborted so the next start begins from an idle
    // monkey.
    monkey.clearBehaviors();
    eating->abort();
    // Food at 10 is strictly nearer than 40 and added last, so distance outranks list order.
    NoticingItem* nearer = food(Vector3D(10, 0, 0));
    start<interaction::InteractionQueryEat>(monkey);
    walk = dynamic_cast<animal::BehaviorMoveToObject*>(monkey.currentBehavior());
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->object(), nearer) << "strictly nearer, later in the list";
}

// Each case pairs a machine type and its product list with the behavior that takes from it.
TEST_F(EatingTest, WithNothingLyingAboutTheAnimalTakesFromAMachineOrWaitsThreeSeconds) {
    const struct {
        bool drinking;
        const char16_t* type;
        const char16_t* list;
        const char16_t* product;
        std::int32_t taking;
    } cases[] = {
        {false, u"foodDispenser", u"foods", u"banana", animal::TAKE_FOOD_FROM_DISPENSER},
        {true, u"minibar", u"drinks", u"juice", animal::TAKE_MINIBAR_DRINK},
    };
    for (const auto& c : cases) {
        animal::Animal& monkey = monkeyInWorld();
        // The product is both edible and drinkable, so one definition serves either case.
        const std::u16string product =
            u"( name: '" + std::u16string(c.product) + u"' edible: 'true' drinkable: 'true' pickUpable: 'true' )";
        // The definition is created only when the database has none under that name.
        if (!item::ItemDatabase::instance().definition(Symbol(c.product)))
            item::ItemDatabase::instance().createDefinition(dictionary(product.c_str()));
        // Two machines, at 80 and at -40; the one at 40 away is expected, walked to with offset
        // (0, 0, 20) and radius 10, unlike lying food.
        machine(c.type, c.list, c.product, Vector3D(80, 0, 0));
        item::Item* near = machine(c.type, c.list, c.product, Vector3D(-40, 0, 0));
        if (c.drinking)
            start<interaction::InteractionQueryDrink>(monkey);
        else
            start<interaction::InteractionQueryEat>(monkey);
        auto* walk = dynamic_cast<animal::BehaviorMoveToObject*>(monkey.currentBehavior());
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->object(), near);
        EXPECT_EQ(walk->offset(), Vector3D(0, 0, 20));
        EXPECT_EQ(walk->radius(), 10.0f);
        ASSERT_EQ(monkey.behaviorCount(), 2u);
        EXPECT_EQ(monkey.behaviorAt(1)->kind(), c.taking);
        endEatingCase(monkey);

        // This monkey is expected to find no source, so it starts with a WAIT instead of a walk.
        animal::Animal& alone = monkeyInWorld();
        interaction::Interaction* waiting = c.drinking ? start<interaction::InteractionQueryDrink>(alone)
                                                       : start<interaction::InteractionQueryEat>(alone);
        EXPECT_EQ(frontKind(alone), animal::WAIT);
        // The expected count is 31 updates, one more than the thirty tenths that make the 3 s
        // wait.
        int steps = 0;
        for (; steps < 100 && !waiting->isFinished(); ++steps) {
            alone.update(0.1f);
            waiting->update(0.1f);
        }
        EXPECT_EQ(steps, 31) << "3 s of waiting, then the end";
        // Waiting without food earns no eat point.
        EXPECT_EQ(alone.ai()->points(interaction::GOAL_EAT), 0.0f);
        endEatingCase(alone);
    }
}

// Drives the eating by hand through onBehaviorFinished calls in the order the behaviors would end.
TEST_F(EatingTest, PickingUpTheFoodLeadsToEatingItAndOnePoint) {
    animal::Animal& monkey = monkeyInWorld();
    food(Vector3D(-40, 0, 0));
    math::seedRandom(3);
    interaction::Interaction* eating = start<interaction::InteractionQueryEat>(monkey);
    auto& consuming = dynamic_cast<interaction::InteractionConsume&>(*eating);
    // Finishing the walk alone leaves the state at FETCH; the pick-up's end is what moves it on.
    eating->onBehaviorFinished(monkey, animal::MOVE_TO_OBJECT);
    EXPECT_EQ(consuming.state(), interaction::InteractionConsume::FETCH) << "only the pick-up moves it on";
    eating->onBehaviorFinished(monkey, animal::PICK_UP_ITEM);
    if (consuming.state() == interaction::InteractionConsume::PAUSE) eating->onBehaviorFinished(monkey, animal::WAIT);
    EXPECT_EQ(consuming.state(), interaction::InteractionConsume::CONSUME);
    EXPECT_EQ(monkey.ai()->points(interaction::GOAL_EAT), 1.0f);
    EXPECT_EQ(eating->name(), Symbol(u"eat"));
}

// ---- Horatio -----------------------------------------------------------------------------------------------

class HoratioEatTest : public EatingTest {
protected:
    // Horatio at (0, -100, 0) in a sea 100 deep over a 10 by 10 grid of cells
    // 20 apart from (-100, 0, 100), on an island of the name.
    animal::Animal& horatioAt(const char16_t* islandName, const char16_t* extra = u"") {
        // The extra text is spliced inside the island definition's parentheses, so it adds fields
        // such as an animal area or regions.
        const std::u16string definitions = u"[ ( name: '" + std::u16string(islandName) +
                                           u"' seaFloor: -100 seaLevel: 0 gridSize: [ 10 10 ] gridScale: 20 "
                                           u"gridOrigin: [ -100 0 100 ] " + extra + u" ) ]";
        const std::u16string islands = u"[ ( definition: '" + std::u16string(islandName) + u"' ) ]";
        // The definition and placement texts are handed over together, making an island set with
        // just this island.
        makeIslands(String(definitions.c_str()).text(), String(islands.c_str()).text());
        // AI records are built for the new island set before Horatio is defined and placed on the
        // sea floor.
        animal::AnimalDatabase::instance().createAIRecords();
        // The eatFishInWater action uses the 'twoSeconds' skeleton, which the meal test relies on
        // for a 2 s meal.
        return animalAt(addDefinition(u"( name: 'horatio' actions: ( default: ( skeleton: 'second' ) "
                                      u"eatFishInWater: ( skeleton: 'twoSeconds' ) ) )"),
                        Vector3D(0, -100, 0));
    }
};

TEST_F(HoratioEatTest, HoratioFishesOnlyOnTheIslandsWhereHeLives) {
    // Of the four islands only lagoonReef is expected to refuse his fishing.
    for (const char16_t* home : {u"outsetIsland", u"shipwreckShoal", u"glowwormCave", u"lagoonReef"}) {
        animal::Animal& horatio = horatioAt(home);
        InteractionArgsAnimal args(&horatio);
        std::unique_ptr<interaction::InteractionArgs> accepted(
            interaction::InteractionQueryHoratioEat().validate(args, interaction::INTERRUPT_NONE));
        // On failure the message names the island being tried.
        EXPECT_EQ(accepted != nullptr, std::u16string(home) != u"lagoonReef") << String(home).toUtf8();
        endEatingCase(horatio);
    }
}

TEST_F(HoratioEatTest, HeSwimsToAnEmptyDeepCellOfTheAnimalAreaAndEatsThere) {
    // The area spans 5 to 55 on x and z around (30, 30), holding the cell spots 20 and 40 on each
    // axis: four candidate cells.
    animal::Animal& horatio = horatioAt(u"outsetIsland", u"animalArea: ( center: [ 30 0 30 ] extents: [ 25 300 25 ] )");
    island::Island& island = currentIsland();
    // An item on the one cell of the animal area but (40, 40).
    NoticingItem* rock = place(u"( name: 'rock' geometry: [ ( geometry: ( type: 'sphere' radius: 5 ) ) ] )",
                               Vector3D(20, -100, 20));
    // Paths are rebuilt after placing the rock so cell occupancy takes it into account.
    island.rebuildPaths();
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        math::seedRandom(seed);
        const Vector3D spot = interaction::InteractionHoratioEat::feedingPoint(island, horatio);
        // If the rock's cell lists no occupants all four spots are allowed; otherwise (20, 20)
        // must be left out. Spots lie at sea level, y 0.
        const bool rockCellFree = island.area()->cellAt(rock->position())->occupants.empty();
        if (rockCellFree)
            EXPECT_TRUE(spot == Vector3D(20, 0, 20) || spot == Vector3D(40, 0, 40) || spot == Vector3D(20, 0, 40) ||
                        spot == Vector3D(40, 0, 20))
                << placeText(spot);
        else
            EXPECT_TRUE(spot == Vector3D(40, 0, 40) || spot == Vector3D(20, 0, 40) || spot == Vector3D(40, 0, 20))
                << placeText(spot);
    }

    // Fishing starts by swimming to the feeding point as a move to the island's area node.
    interaction::Interaction* fishing = start<interaction::InteractionQueryHoratioEat>(horatio);
    auto& eating = dynamic_cast<interaction::InteractionHoratioEat&>(*fishing);
    EXPECT_EQ(eating.state(), interaction::InteractionHoratioEat::GO_TO_FEEDING_POINT);
    auto* swim = dynamic_cast<animal::BehaviorMoveToNode*>(horatio.currentBehavior());
    ASSERT_NE(swim, nullptr);
    EXPECT_EQ(swim->node(), island.area());
    // Ending the swim switches to EAT, queues the eatFishInWater animation and gives one eat
    // point.
    fishing->onBehaviorFinished(horatio, animal::MOVE_TO_NODE);
    EXPECT_EQ(eating.state(), interaction::InteractionHoratioEat::EAT);
    auto* meal = dynamic_cast<animal::BehaviorSimpleSkeleton*>(horatio.behaviorAt(horatio.behaviorCount() - 1));
    ASSERT_NE(meal, nullptr);
    EXPECT_EQ(meal->actionName(), Symbol(u"eatFishInWater"));
    EXPECT_EQ(horatio.ai()->points(interaction::GOAL_EAT), 1.0f);
}

// The meal lasts as long as its animation (two seconds here), and then the
// fishing is over: he used to go on eating his fish for ever.
TEST_F(HoratioEatTest, TheMealEndsWithItsAnimation) {
    animal::Animal& horatio = horatioAt(u"outsetIsland");
    interaction::Interaction* fishing = start<interaction::InteractionQueryHoratioEat>(horatio);
    auto& eating = dynamic_cast<interaction::InteractionHoratioEat&>(*fishing);
    // He is at the feeding point at once.
    ASSERT_EQ(frontKind(horatio), animal::MOVE_TO_NODE);
    // Marking the swim done by hand lets the next update move the fishing on to eating.
    horatio.currentBehavior()->setState(animal::Behavior::DONE);
    int steps = 0;
    int eatingFrom = -1;
    for (; steps < 100 && !fishing->isFinished(); ++steps) {
        horatio.update(0.1f);
        fishing->update(0.1f);
        // Records the first step seen in EAT so the meal length can be measured from there.
        if (eatingFrom < 0 && eating.state() == interaction::InteractionHoratioEat::EAT) eatingFrom = steps;
    }
    ASSERT_GE(eatingFrom, 0) << "he never ate";
    EXPECT_TRUE(fishing->isFinished()) << "still eating after 10 s";
    // 20 to 22 steps of 0.1 s: the two-second animation plus slack for the step that switches
    // state and the one that finishes.
    EXPECT_GE(steps - eatingFrom, 20);
    EXPECT_LE(steps - eatingFrom, 22) << "two seconds of eating, then the end";
}

TEST_F(HoratioEatTest, WithoutADeepEmptyCellHeStaysWhereHeIsAndAWaterRegionGivesItsPoint) {
    // An animal area far outside the grid holds no cell, so the feeding point falls back to
    // Horatio's own position.
    animal::Animal& horatio = horatioAt(u"outsetIsland", u"animalArea: ( center: [ 900 0 900 ] extents: [ 5 5 5 ] )");
    EXPECT_EQ(interaction::InteractionHoratioEat::feedingPoint(currentIsland(), horatio), horatio.position());
    endEatingCase(horatio);

    // Another region is no water to fish in (the island hands out its first
    // region for a name it lacks).
    animal::Animal& ashore = horatioAt(
        u"outsetIsland",
        u"animalArea: ( center: [ 900 0 900 ] extents: [ 5 5 5 ] ) "
        u"regions: [ ( name: 'sand' type: 'land' lineMask: ( points: [ [ 50 0 50 ] [ 60 0 50 ] [ 60 0 40 ] [ 50 0 40 ] ] ) ) ]");
    EXPECT_EQ(interaction::InteractionHoratioEat::feedingPoint(currentIsland(), ashore), ashore.position());
    endEatingCase(ashore);

    // On glowwormCave the water region named 'waterItems' supplies the spot, which must fall
    // inside its square mask, x 50 to 60 and z 40 to 50.
    animal::Animal& fisher = horatioAt(
        u"glowwormCave",
        u"regions: [ ( name: 'waterItems' type: 'water' lineMask: ( points: [ [ 50 0 50 ] [ 60 0 50 ] [ 60 0 40 ] [ 50 0 40 ] ] ) ) ]");
    const Vector3D spot = interaction::InteractionHoratioEat::feedingPoint(currentIsland(), fisher);
    EXPECT_GE(spot.x, 50.0f);
    EXPECT_LE(spot.x, 60.0f);
    EXPECT_GE(spot.z, 40.0f);
    EXPECT_LE(spot.z, 50.0f);
}

// ---- desire ------------------------------------------------------------------------------------------------

TEST_F(EatingTest, AWishShownForTenSecondsCannotBeInterruptedInItsFirstFour) {
    animal::Animal& monkey = monkeyInWorld();
    monkey.ai()->setDesire(Symbol(u"hammock"));
    // Started at INTERRUPT_NONE, the wish shows a desire behavior lasting 10 s.
    interaction::Interaction* wishing = start<interaction::InteractionQueryDesire>(monkey, interaction::INTERRUPT_NONE);
    auto* shown = dynamic_cast<animal::BehaviorDesire*>(monkey.currentBehavior());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->duration(), 10.0f);
    EXPECT_EQ(wishing->name(), Symbol(u"desire"));
    // After 3.9 s a user request still cannot take the monkey; after 4.1 s it can, while the NONE
    // level stays refused for the rest of the wish.
    for (int i = 0; i < 39; ++i) monkey.update(0.1f);
    EXPECT_FALSE(monkey.isAvailable(interaction::INTERRUPT_USER));
    for (int i = 0; i < 2; ++i) monkey.update(0.1f);
    EXPECT_TRUE(monkey.isAvailable(interaction::INTERRUPT_USER));
    EXPECT_FALSE(monkey.isAvailable(interaction::INTERRUPT_NONE));
}

// A wish nobody answers ends after its ten seconds, so the animal chooses
// again; it used to stand with its balloon until the item was bought.
TEST_F(EatingTest, AWishNobodyAnswersEndsAfterItsTenSeconds) {
    animal::Animal& monkey = monkeyInWorld();
    monkey.ai()->setDesire(Symbol(u"hammock"));
    interaction::Interaction* wishing = start<interaction::InteractionQueryDesire>(monkey, interaction::INTERRUPT_NONE);
    int steps = 0;
    // Capped at 20 s so a wish that never ends fails the count instead of hanging.
    for (; steps < 200 && !wishing->isFinished(); ++steps) {
        monkey.update(0.1f);
        wishing->update(0.1f);
    }
    EXPECT_GE(steps, 100);
    // 100 to 102 updates: ten seconds of the wish with slack for the finishing step, after which
    // the monkey is free at every level.
    EXPECT_LE(steps, 102) << "ten seconds of the wish, then the end";
    EXPECT_TRUE(monkey.isAvailable(interaction::INTERRUPT_NONE));
}

}  // namespace eating_testing
