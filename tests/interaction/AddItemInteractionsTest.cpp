// Adding items to the blender, the cauldron and the raft, and switching the
// blender on: who the queries accept, the autonomous choice of a blender,
// the walk and the adding behaviour queued, the switch animation starting a
// blender that is still ready (and leaving one gone or no longer ready alone).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "animal/Monkey.h"
#include "interaction/AddItemInteractions.h"
#include "interaction/Director.h"
#include "interaction/EatingTesting.h"
#include "interaction/InteractionStartBlender.h"
#include "item/ItemBananaBoatWrecked.h"
#include "item/ItemBlender.h"
#include "item/ItemCauldron.h"
#include "item/ItemRaft.h"
#include "math/Random.h"

namespace add_item_testing {

using namespace eating_testing;
using interaction::INTERRUPT_USER;

// Tests the add-item queries for the blender, the cauldron and the raft, and the start-blender
// query, on top of the eating fixture. Each test registers the three container item types first
// and unregisters them only after ending any running interactions. Helpers build containers by
// type, make animals whose actions play given skeletons, and check a query's acceptance through
// validate at the user level. A typical test places animals and containers and checks validate or
// propose. It then starts an interaction with startWith and inspects the queued behaviours,
// finishing with endEatingCase.
class AddItemTest : public EatingTest {
protected:
    void SetUp() override {
        EatingTest::SetUp();
        // The symbols registered here are the ones container() writes into the type field of its
        // definitions. Each definition it creates is therefore built by the matching make
        // function, which its dynamic_cast depends on.
        item::registerItemType(Symbol(u"blender"), &item::ItemBlenderDefinition::make);
        item::registerItemType(Symbol(u"cauldron"), &item::ItemCauldronDefinition::make);
        item::registerItemType(Symbol(u"raft"), &item::ItemRaftDefinition::make);
    }
    void TearDown() override {
        // Running interactions are ended before anything is unregistered, and the steps undo SetUp
        // in reverse order.
        endInteractions();
        item::unregisterItemType(Symbol(u"blender"));
        item::unregisterItemType(Symbol(u"cauldron"));
        item::unregisterItemType(Symbol(u"raft"));
        EatingTest::TearDown();
    }
    // A container of the type (its kind read once) on the island.
    template <class Container>
    Container* container(const char16_t* type, const Vector3D& at) {
        const Symbol name(type);
        // A definition is created only on the first call for a type, and every later container of
        // that type comes from it. For example, u"cauldron" builds ( name: 'cauldron' type:
        // 'cauldron' ).
        if (!item::ItemDatabase::instance().definition(name)) {
            const std::u16string script = u"( name: '" + std::u16string(type) + u"' type: '" + type + u"' )";
            item::ItemDatabase::instance().createDefinition(dictionary(script.c_str()));
        }
        item::Item* made = item::ItemDatabase::instance().definition(name)->createItem();
        made->setPosition(at);
        currentIsland().insertObject(made);
        // This gives null when the made item is not a Container, which the tests catch with
        // ASSERT_NE.
        return dynamic_cast<Container*>(made);
    }
    item::ItemBlender* blenderAt(const Vector3D& at) { return container<item::ItemBlender>(u"blender", at); }
    // A monkey whose switch animation lasts half a second.
    animal::Animal& switchingMonkey() {
        // world() runs before the monkey kind is added and placed at the origin.
        world();
        // The extra action text maps startBlender to the 'halfSecond' skeleton. The switch test's
        // duration of 0.5 and its step count rest on that.
        return animalAt(addMover(u"monkey", 100, 100, 100, u"startBlender: ( skeleton: 'halfSecond' ) "),
                        Vector3D(0, 0, 0));
    }
    animal::Animal& crab() {
        // The crab's knockRaftItem action plays the 'second' skeleton, and the crab stands at the
        // origin like the monkey.
        return animalAt(addMover(u"crab", 100, 100, 100, u"knockRaftItem: ( skeleton: 'second' ) "), Vector3D(0, 0, 0));
    }
    // Only the mango is blendable. The rock is a held item that no query here takes as an
    // ingredient, and the cauldron test accepts the forgetMeNot.
    static constexpr const char16_t* mango = u"( name: 'mango' blendable: 'true' pickUpable: 'true' )";
    static constexpr const char16_t* rock = u"( name: 'rock' pickUpable: 'true' )";
    static constexpr const char16_t* flower = u"( name: 'forgetMeNot' pickUpable: 'true' )";

    // The query's copy of the record at the player's level, or null.
    static bool accepts(interaction::InteractionQuery& query, interaction::InteractionArgs& args) {
        // When validate accepts, it returns a new record that the caller owns. The unique_ptr
        // frees that record, so the helper reports acceptance and nothing else.
        std::unique_ptr<interaction::InteractionArgs> accepted(query.validate(args, INTERRUPT_USER));
        return accepted != nullptr;
    }
    // The walk queued first and the adding behaviour after it.
    static void expectWalkThenAdd(const animal::Animal& animal, const island::Object* target, const Vector3D& offset,
                                  float radius, std::int32_t adding) {
        // Exactly two behaviours are required, so an extra put-down or turn step fails the check.
        ASSERT_EQ(animal.behaviorCount(), 2u);
        auto* walk = dynamic_cast<const animal::BehaviorMoveToObject*>(animal.behaviorAt(0));
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->object(), target);
        // The offset is compared within 1e-3 instead of exactly, because it is a float vector.
        EXPECT_NEAR((walk->offset() - offset).length(), 0.0f, 1e-3f);
        EXPECT_EQ(walk->radius(), radius);
        EXPECT_EQ(animal.behaviorAt(1)->kind(), adding);
    }
};

TEST_F(AddItemTest, TheBlenderTakesAHeldIngredientItAccepts) {
    animal::Animal& monkey = monkeyInWorld();
    item::ItemBlender* blender = blenderAt(Vector3D(-100, 0, 0));
    interaction::InteractionQueryAddItemToBlender query;
    interaction::InteractionArgsBlender args(&monkey, blender);
    EXPECT_FALSE(accepts(query, args)) << "holding nothing";
    item::Item* held = holdNew(monkey, rock);
    EXPECT_FALSE(accepts(query, args)) << "a rock does not blend";
    monkey.removeHeld();
    // removeHeld comes between the two holds, so only one item is in the hand at each check.
    held = holdNew(monkey, mango);
    EXPECT_TRUE(accepts(query, args));
    // BLENDED refuses even with a blendable fruit in hand. The state is set back to EMPTY so that
    // the later checks and the start see an empty blender.
    blender->setState(item::ItemBlender::BLENDED);
    EXPECT_FALSE(accepts(query, args)) << "a blender with a finished drink takes nothing";
    blender->setState(item::ItemBlender::EMPTY);
    // This record has the same animal and container but a different args class, and it is refused.
    // Validate therefore checks the record's type as well as its fields.
    interaction::InteractionArgsAddToCauldron wrongRecord(&monkey, blender);
    EXPECT_FALSE(accepts(query, wrongRecord));
    EXPECT_TRUE(query.servesGoal(interaction::GOAL_EAT));

    interaction::Interaction* adding = startWith(query, args);
    ASSERT_NE(adding, nullptr);
    EXPECT_EQ(adding->name(), Symbol(u"addItemToBlender"));
    // The blender's behaviour reports the cauldron's kind number.
    expectWalkThenAdd(monkey, blender, Vector3D(70, 0, 0), 20.0f, animal::ADD_ITEM_TO_CAULDRON);
    // Although its kind number matches the cauldron's, the queued behaviour's dynamic type is the
    // blender's own class.
    EXPECT_NE(dynamic_cast<const animal::BehaviorAddItemToBlender*>(monkey.behaviorAt(1)), nullptr);
    (void)held;
    // Clearing the monkey's behaviours empties the queue the interaction follows, so one update of
    // 0.01 s is enough for it to finish.
    monkey.clearBehaviors();
    adding->update(0.01f);
    EXPECT_TRUE(adding->isFinished()) << "ends with its queue";
    endEatingCase(monkey);
}

TEST_F(AddItemTest, TheChoiceSendsABlendableFruitToEachAcceptingBlenderAlike) {
    animal::Animal& monkey = monkeyInWorld();
    interaction::InteractionQueryAddItemToBlender query;
    holdNew(monkey, mango);
    std::unique_ptr<interaction::InteractionArgs> none(query.propose(monkey, interaction::INTERRUPT_NONE));
    EXPECT_EQ(none, nullptr) << "no blender on the island";
    std::map<item::Item*, int> chosen;
    // Three blenders that accept the fruit, at x -300, -100 and 100, are the tally's keys and each
    // starts at zero. The fourth blender, set to EXPLODING, is left out, so any proposal of it
    // fails the count check.
    for (float x : {-300.0f, -100.0f, 100.0f}) chosen[blenderAt(Vector3D(x, 0, 0))] = 0;
    item::ItemBlender* busy = blenderAt(Vector3D(300, 0, 0));
    busy->setState(item::ItemBlender::EXPLODING);
    // The fixed seed makes the 600 random choices repeat from run to run.
    math::seedRandom(11);
    constexpr int proposals = 600;
    for (int i = 0; i < proposals; ++i) {
        std::unique_ptr<interaction::InteractionArgs> made(query.propose(monkey, interaction::INTERRUPT_NONE));
        auto* record = dynamic_cast<interaction::InteractionArgsBlender*>(made.get());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->animal, &monkey);
        ASSERT_EQ(chosen.count(record->blender), 1u) << "only blenders that accept the fruit";
        ++chosen[record->blender];
    }
    for (const auto& [blender, times] : chosen) {
        // With three blenders each one expects 600 / 3 = 200 picks. The band is 140 to 260
        // exclusive, so the choice may not favour any blender by its position.
        EXPECT_GT(times, proposals / 3 - 60);
        EXPECT_LT(times, proposals / 3 + 60);
    }
    monkey.removeHeld();
    // With a rock in hand, propose gives null even though three blenders still accept fruit.
    holdNew(monkey, rock);
    std::unique_ptr<interaction::InteractionArgs> notBlendable(query.propose(monkey, interaction::INTERRUPT_NONE));
    EXPECT_EQ(notBlendable, nullptr);
    endEatingCase(monkey);
}

TEST_F(AddItemTest, OnlyTheMonkeyAddsToTheCauldronAndOnlyTheCrabToTheRaft) {
    animal::Animal& monkey = monkeyInWorld();
    animal::Animal& theCrab = crab();
    auto* cauldron = container<item::ItemCauldron>(u"cauldron", Vector3D(0, 0, -100));
    auto* raft = container<item::ItemRaft>(u"raft", Vector3D(200, 0, 0));
    ASSERT_NE(cauldron, nullptr);
    ASSERT_NE(raft, nullptr);
    // The raft query takes the barrel and refuses the bamboo, because barrels come first.
    NoticingItem* barrel = placeOnce(u"( name: 'barrel' )", Vector3D(100, 0, 0));
    NoticingItem* bamboo = placeOnce(u"( name: 'bamboo' )", Vector3D(-100, 0, 0));

    interaction::InteractionQueryAddItemToCauldron toCauldron;
    interaction::InteractionArgsAddToCauldron monkeyAtCauldron(&monkey, cauldron);
    interaction::InteractionArgsAddToCauldron crabAtCauldron(&theCrab, cauldron);
    EXPECT_FALSE(accepts(toCauldron, monkeyAtCauldron)) << "holding nothing";
    holdNew(monkey, rock);
    EXPECT_FALSE(accepts(toCauldron, monkeyAtCauldron)) << "not a forget-me-not";
    monkey.removeHeld();
    holdNew(monkey, flower);
    EXPECT_TRUE(accepts(toCauldron, monkeyAtCauldron));
    EXPECT_FALSE(accepts(toCauldron, crabAtCauldron));

    interaction::InteractionQueryAddItemToRaft toRaft;
    interaction::InteractionArgsAddItemToRaft crabWithBarrel(&theCrab, barrel, raft);
    interaction::InteractionArgsAddItemToRaft crabWithBamboo(&theCrab, bamboo, raft);
    interaction::InteractionArgsAddItemToRaft monkeyWithBarrel(&monkey, barrel, raft);
    EXPECT_TRUE(accepts(toRaft, crabWithBarrel));
    EXPECT_FALSE(accepts(toRaft, crabWithBamboo)) << "barrels come first";
    // The monkey is refused the same barrel and raft the crab is given, so the raft query depends
    // on the record's animal.
    EXPECT_FALSE(accepts(toRaft, monkeyWithBarrel));

    interaction::Interaction* cooking = startWith(toCauldron, monkeyAtCauldron);
    ASSERT_NE(cooking, nullptr);
    EXPECT_EQ(cooking->name(), Symbol(u"addItemToCauldron"));
    // The cauldron stands at (0,0,-100) and gets offset (0,0,70). That is the blender's distance
    // of 70 and radius of 20, along z instead of x.
    expectWalkThenAdd(monkey, cauldron, Vector3D(0, 0, 70), 20.0f, animal::ADD_ITEM_TO_CAULDRON);

    interaction::Interaction* building = startWith(toRaft, crabWithBarrel);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->name(), Symbol(u"addItemToRaft"));
    // The raft walk goes to the barrel, not to the raft, with offset (-20,0,40) and a smaller
    // radius of 10.
    expectWalkThenAdd(theCrab, barrel, Vector3D(-20, 0, 40), 10.0f, animal::ADD_ITEM_TO_RAFT);
    // The crab's queue is cleared by hand because endEatingCase is given only the monkey.
    theCrab.clearBehaviors();
    endEatingCase(monkey);
}

TEST_F(AddItemTest, StartBlenderWaitsForAReadyBlenderAndAnIngredientInHand) {
    animal::Animal& monkey = monkeyInWorld();
    item::ItemBlender* blender = blenderAt(Vector3D(-100, 0, 0));
    item::ItemBlender* other = blenderAt(Vector3D(100, 0, 0));
    interaction::InteractionQueryStartBlender query;
    interaction::InteractionArgsBlender args(&monkey, blender);
    // A newly made blender is refused until its state is FILLED.
    EXPECT_FALSE(accepts(query, args)) << "nothing in the jar";
    std::unique_ptr<interaction::InteractionArgs> none(query.propose(monkey, interaction::INTERRUPT_NONE));
    EXPECT_EQ(none, nullptr);
    blender->setState(item::ItemBlender::FILLED);
    EXPECT_TRUE(accepts(query, args));
    holdNew(monkey, mango);
    // A blendable fruit in hand blocks the start, while a held rock does not. An empty hand is
    // accepted too.
    EXPECT_FALSE(accepts(query, args)) << "the mango goes in first";
    monkey.removeHeld();
    holdNew(monkey, rock);
    EXPECT_TRUE(accepts(query, args)) << "a rock is no ingredient";
    // All twenty proposals must name the FILLED blender at -100. The other blender keeps its
    // initial state and is never chosen.
    for (int i = 0; i < 20; ++i) {
        std::unique_ptr<interaction::InteractionArgs> made(query.propose(monkey, interaction::INTERRUPT_NONE));
        auto* record = dynamic_cast<interaction::InteractionArgsBlender*>(made.get());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->blender, blender) << "only the ready blender";
    }
    (void)other;
    EXPECT_TRUE(query.servesGoal(interaction::GOAL_EAT));
    endEatingCase(monkey);
}

// A director that starts what the player asks for when the query accepts it.
class PlayerRequestDirector : public interaction::Director {
public:
    using interaction::Director::Director;
    // The name matches the "default" symbol the click test registers. The class adds only this
    // name and the make function that registerDirector is given.
    Symbol name() const override { return Symbol(u"default"); }
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new PlayerRequestDirector(manager);
    }
};

// The player's click on a container with its ingredient in the monkey's hand
// goes through the monkey's commands and the real item kinds to the adding.
TEST_F(AddItemTest, AClickOnAContainerWithItsIngredientInHandStartsTheAdding) {
    // The default director and the wrecked boat type are registered for this test alone and
    // unregistered at its end.
    interaction::registerDirector(Symbol(u"default"), &PlayerRequestDirector::make);
    item::registerItemType(Symbol(u"bananaBoatWrecked"), &item::ItemBananaBoatWreckedDefinition::make);
    world();
    // A real MonkeyDefinition is used so that the click runs through Monkey::commandOnItem. Its
    // single default action plays the 'second' skeleton.
    auto* kind = new animal::MonkeyDefinition();
    kind->read(dictionary(u"( name: 'monkey' actions: ( default: ( skeleton: 'second' ) ) )"));
    animal::AnimalDatabase::instance().insertDefinition(kind);
    // AI records are created after the kind has been inserted into the database.
    animal::AnimalDatabase::instance().createAIRecords();
    // The static_cast to Monkey relies on this kind creating Monkey objects.
    auto& monkey = static_cast<animal::Monkey&>(animalAt(kind, Vector3D(0, 0, 0)));
    const struct {
        item::Item* container;
        const char16_t* held;
        const char16_t* started;
    } cases[] = {
        {blenderAt(Vector3D(-100, 0, 0)), mango, u"addItemToBlender"},
        {container<item::ItemCauldron>(u"cauldron", Vector3D(0, 0, -100)), flower, u"addItemToCauldron"},
        {container<item::ItemBananaBoatWrecked>(u"bananaBoatWrecked", Vector3D(100, 0, 0)),
         u"( name: 'paint' pickUpable: 'true' )", u"paintBoat"},
    };
    // Each case puts the container's ingredient in hand and clicks the container at its own
    // position. It then expects exactly one running interaction, of the case's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.started).toUtf8());
        ASSERT_NE(c.container, nullptr);
        holdNew(monkey, c.held);
        EXPECT_TRUE(monkey.commandOnItem(c.container, c.container->position()));
        interaction::InteractionManager& manager = currentIsland().interactionManager();
        EXPECT_EQ(manager.interactionCount(), 1u);
        EXPECT_NE(manager.findRunning(Symbol(c.started)), nullptr);
        // Interactions, the queue and the held item are all cleared, so the next case starts with
        // a count of zero and empty hands.
        endInteractions();
        monkey.clearBehaviors();
        monkey.removeHeld();
    }
    endEatingCase(monkey);
    item::unregisterItemType(Symbol(u"bananaBoatWrecked"));
    interaction::unregisterDirector(Symbol(u"default"));
}

// How the switching ends: the blender still ready, no longer ready, or gone.
TEST_F(AddItemTest, TheSwitchAnimationStartsTheBlenderOnlyWhenItIsStillThereAndReady) {
    enum class Meanwhile { NOTHING, EMPTIED, REMOVED };
    // Each pass builds a fresh monkey and blender, so nothing from the previous pass takes part.
    for (Meanwhile meanwhile : {Meanwhile::NOTHING, Meanwhile::EMPTIED, Meanwhile::REMOVED}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        animal::Animal& monkey = switchingMonkey();
        item::ItemBlender* blender = blenderAt(Vector3D(-100, 0, 0));
        blender->setState(item::ItemBlender::FILLED);
        item::Item* rockHeld = holdNew(monkey, rock);
        interaction::InteractionQueryStartBlender query;
        interaction::InteractionArgsBlender args(&monkey, blender);
        interaction::Interaction* switching = startWith(query, args);
        ASSERT_NE(switching, nullptr);
        auto& start = dynamic_cast<interaction::InteractionStartBlender&>(*switching);
        EXPECT_EQ(start.state(), interaction::InteractionStartBlender::APPROACH);
        EXPECT_FALSE(monkey.hasItem(rockHeld)) << "put back before the walk";
        ASSERT_EQ(monkey.behaviorCount(), 1u);
        auto* walk = dynamic_cast<animal::BehaviorMoveToObject*>(monkey.currentBehavior());
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->object(), blender);
        // The switch walk aims at offset (30,0,0) with radius 10, closer than the adding walk's 70
        // and 20.
        EXPECT_NEAR((walk->offset() - Vector3D(30, 0, 0)).length(), 0.0f, 1e-3f);
        EXPECT_EQ(walk->radius(), 10.0f);

        // Marking the walk DONE and updating once moves the interaction from APPROACH to SWITCH_ON
        // and queues the startBlender skeleton.
        monkey.currentBehavior()->setState(animal::Behavior::DONE);
        switching->update(0.01f);
        EXPECT_EQ(start.state(), interaction::InteractionStartBlender::SWITCH_ON);
        auto* play = dynamic_cast<animal::BehaviorSimpleSkeleton*>(monkey.currentBehavior());
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->actionName(), Symbol(u"startBlender"));
        EXPECT_FLOAT_EQ(play->duration(), 0.5f) << "played once";

        // The blender is changed only after SWITCH_ON has begun. The outcome therefore follows the
        // blender's condition when the animation ends.
        if (meanwhile == Meanwhile::EMPTIED) blender->setState(item::ItemBlender::EMPTY);
        if (meanwhile == Meanwhile::REMOVED) {
            // The animation goes on without the blender.
            currentIsland().removeObject(blender);
            // The pointer is nulled because the state checks below are skipped in the REMOVED
            // case.
            blender = nullptr;
        }
        // Steps of 0.05 s are capped at 100 (5 s). A 0.5 s animation needs about 10 steps, and the
        // 0.11 tolerance allows 8 to 12, that is 0.4 to 0.6 s.
        int steps = 0;
        for (; steps < 100 && !switching->isFinished(); ++steps) {
            // The monkey's behaviour is advanced first, then the interaction sees its progress in
            // the same step.
            monkey.update(0.05f);
            switching->update(0.05f);
        }
        EXPECT_TRUE(switching->isFinished());
        EXPECT_NEAR(steps * 0.05f, 0.5f, 0.11f);
        if (meanwhile == Meanwhile::NOTHING) {
            EXPECT_EQ(blender->state(), item::ItemBlender::BLENDING);
        }
        if (meanwhile == Meanwhile::EMPTIED) {
            EXPECT_EQ(blender->state(), item::ItemBlender::EMPTY);
        }
        endEatingCase(monkey);
    }
}

}  // namespace add_item_testing
