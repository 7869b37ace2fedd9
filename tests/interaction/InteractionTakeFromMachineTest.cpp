// Taking from a food dispenser or a minibar at the player's command: who the
// queries accept, the walk, taking and consuming what is on offer (not
// interrupted by the player while consuming), the wait of 3 to 6 s for an
// offer that is taken in the very update that sees it, and the end without
// one or with one the animal cannot hold.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "interaction/EatingTesting.h"
#include "interaction/InteractionTakeFromMachine.h"

namespace eating_testing {

// One machine kind: its query, its record, its item type and list key, and
// the behaviours of taking and consuming.
struct MachineCase {
    // The type and list key are passed to the kit's machine() to build the machine and name the
    // list its products go in.
    const char16_t* type;
    const char16_t* list;
    // The behaviour kinds expected at the front and second in the queue once the animal arrives
    // with something on offer.
    std::int32_t taking;
    std::int32_t consuming;
    // Each call makes a new query or record that the caller owns; the tests hold them in
    // unique_ptr.
    std::function<interaction::InteractionQuery*()> query;
    std::function<interaction::InteractionArgs*(animal::Animal*, item::Item*)> record;
};

const std::vector<MachineCase>& machineCases() {
    // Built once on first use; the food dispenser pairs foods with eating, the minibar pairs
    // drinks with drinking.
    static const std::vector<MachineCase> cases = {
        {u"foodDispenser", u"foods", animal::TAKE_FOOD_FROM_DISPENSER, animal::EAT_ITEM,
         [] { return new interaction::InteractionQueryTakeFoodFromDispenser; },
         [](animal::Animal* a, item::Item* m) { return new interaction::InteractionArgsTakeFood(a, m); }},
        {u"minibar", u"drinks", animal::TAKE_MINIBAR_DRINK, animal::DRINK_ITEM,
         [] { return new interaction::InteractionQueryTakeMinibarDrink; },
         [](animal::Animal* a, item::Item* m) { return new interaction::InteractionArgsTakeMinibarDrink(a, m); }},
    };
    return cases;
}

class TakeFromMachineTest : public EatingTest {
protected:
    // A machine of the case's type offering the product (a kind read once).
    item::Item* machineOf(const MachineCase& c, const char16_t* product, const Vector3D& at, bool stocked) {
        // One coconut kind serves both machines because it is pickUpable, edible and drinkable at
        // once.
        const std::u16string kind = u"( name: 'coconut' pickUpable: 'true' edible: 'true' drinkable: 'true' )";
        // Definitions are created only when absent, so calling this for each case and each test
        // does not define the same name twice.
        if (!item::ItemDatabase::instance().definition(Symbol(u"coconut")))
            item::ItemDatabase::instance().createDefinition(dictionary(kind.c_str()));
        // The boulder is edible but not pickUpable; the last test offers it to show what happens
        // when the offer cannot be held.
        if (!item::ItemDatabase::instance().definition(Symbol(u"boulder")))
            item::ItemDatabase::instance().createDefinition(dictionary(u"( name: 'boulder' edible: 'true' )"));
        return machine(c.type, c.list, product, at, stocked);
    }
    interaction::Interaction* command(const MachineCase& c, animal::Animal& animal, item::Item* machine) {
        // The query and record are destroyed when this returns, so only what startWith makes from
        // them outlives the call.
        std::unique_ptr<interaction::InteractionQuery> query(c.query());
        std::unique_ptr<interaction::InteractionArgs> args(c.record(&animal, machine));
        return startWith(*query, *args);
    }
    // The walk to the machine ends.
    static void arrive(interaction::Interaction& taking, animal::Animal& animal) {
        // Marking the walk done and giving the interaction one short update is what moves it past
        // the walk to the machine.
        animal.currentBehavior()->setState(animal::Behavior::DONE);
        taking.update(0.01f);
    }
};

TEST_F(TakeFromMachineTest, TheQueriesAcceptTheirOwnMachinesForAnimalsWithoutSpecialItems) {
    // Each case gets a fresh monkey from monkeyInWorld and ends with endEatingCase, so the two
    // machine kinds do not share state.
    for (const MachineCase& c : machineCases()) {
        animal::Animal& monkey = monkeyInWorld();
        item::Item* machine = machineOf(c, u"coconut", Vector3D(-40, 0, 0), true);
        // The food item is not a machine of the case's type, so the query refuses it.
        NoticingItem* stone = food(Vector3D(40, 0, 0));
        std::unique_ptr<interaction::InteractionQuery> query(c.query());
        const auto accepts = [&](item::Item* target) {
            std::unique_ptr<interaction::InteractionArgs> args(c.record(&monkey, target));
            // Validation runs at the player's level; a non-null result is a new record, which the
            // unique_ptr deletes.
            std::unique_ptr<interaction::InteractionArgs> accepted(query->validate(*args, interaction::INTERRUPT_USER));
            return accepted != nullptr;
        };
        EXPECT_TRUE(accepts(machine));
        EXPECT_FALSE(accepts(stone)) << "no machine of the kind";
        EXPECT_FALSE(accepts(nullptr));
        EXPECT_TRUE(query->servesGoal(interaction::GOAL_EAT));
        EXPECT_FALSE(query->servesGoal(interaction::GOAL_PLAY));
        // Holding a special item makes the query refuse even the machine it accepted at 274.
        item::Item* treasure = holdNew(monkey, u"( name: 'idol' pickUpable: 'true' )");
        treasure->setSpecial(true);
        EXPECT_FALSE(accepts(machine));
        endEatingCase(monkey);
    }
}

TEST_F(TakeFromMachineTest, OnArrivalTheAnimalTakesTheOfferAndConsumesItUninterrupted) {
    for (const MachineCase& c : machineCases()) {
        animal::Animal& monkey = monkeyInWorld();
        item::Item* machine = machineOf(c, u"coconut", Vector3D(-40, 0, 0), true);
        interaction::Interaction* taking = command(c, monkey, machine);
        auto* walk = dynamic_cast<animal::BehaviorMoveToObject*>(monkey.currentBehavior());
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->object(), machine);
        // The walk aims 20 units along z from the machine and counts as arrived within a radius of
        // 20.
        EXPECT_EQ(walk->offset(), Vector3D(0, 0, 20));
        EXPECT_EQ(walk->radius(), 20.0f);
        EXPECT_TRUE(monkey.isAvailable(interaction::INTERRUPT_USER)) << "walking may be interrupted";
        arrive(*taking, monkey);
        ASSERT_EQ(monkey.behaviorCount(), 2u);
        EXPECT_EQ(monkey.behaviorAt(0)->kind(), c.taking);
        EXPECT_EQ(monkey.behaviorAt(1)->kind(), c.consuming);
        // Popping the taking behaviour makes consuming the front, and from then on the player
        // cannot interrupt.
        monkey.popBehavior();
        EXPECT_FALSE(monkey.isAvailable(interaction::INTERRUPT_USER)) << "consuming is not interrupted";
        endEatingCase(monkey);
    }
}

TEST_F(TakeFromMachineTest, WithNothingOnOfferTheAnimalWaitsAndTakesTheOfferTheMomentItComes) {
    for (const MachineCase& c : machineCases()) {
        animal::Animal& monkey = monkeyInWorld();
        // Unstocked, the machine has nothing on offer at arrival, so the interaction queues a wait
        // instead of taking.
        item::Item* machine = machineOf(c, u"coconut", Vector3D(-40, 0, 0), false);
        interaction::Interaction* taking = command(c, monkey, machine);
        arrive(*taking, monkey);
        ASSERT_EQ(monkey.behaviorCount(), 1u);
        EXPECT_EQ(monkey.currentBehavior()->kind(), animal::WAIT);
        // The wait is drawn per interaction and must lie between 3 and 6 s.
        const float wait = dynamic_cast<interaction::InteractionTakeFromMachine&>(*taking).waitSeconds();
        EXPECT_GE(wait, 3.0f);
        EXPECT_LE(wait, 6.0f);
        EXPECT_TRUE(monkey.isAvailable(interaction::INTERRUPT_USER)) << "waiting may be interrupted";
        // Half a second is below the 3 s minimum, so the animal is still waiting.
        taking->update(0.5f);
        EXPECT_EQ(monkey.currentBehavior()->kind(), animal::WAIT);
        machine->update(2.0f);  // the first offer comes
        // A 0.01 s update is enough: the offer that came at 321 is taken in the update that first
        // sees it, replacing the wait with taking and consuming.
        taking->update(0.01f);
        ASSERT_EQ(monkey.behaviorCount(), 2u);
        EXPECT_EQ(monkey.behaviorAt(0)->kind(), c.taking);
        EXPECT_EQ(monkey.behaviorAt(1)->kind(), c.consuming);
        endEatingCase(monkey);
    }
}

TEST_F(TakeFromMachineTest, TheAnimalGoesEmptyHandedWhenTheWaitRunsOutOrItCannotHoldTheOffer) {
    for (const MachineCase& c : machineCases()) {
        animal::Animal& monkey = monkeyInWorld();
        item::Item* empty = machineOf(c, u"coconut", Vector3D(-40, 0, 0), false);
        interaction::Interaction* waiting = command(c, monkey, empty);
        arrive(*waiting, monkey);
        const float wait = dynamic_cast<interaction::InteractionTakeFromMachine&>(*waiting).waitSeconds();
        int steps = 0;
        // Steps of 0.1 s for at most 100 steps, that is 10 s, well past the 6 s longest wait, so a
        // wait that never ends fails the test instead of looping.
        for (; steps < 100 && !waiting->isFinished(); ++steps) {
            monkey.update(0.1f);
            waiting->update(0.1f);
        }
        EXPECT_TRUE(waiting->isFinished());
        // A tolerance of one step: for a wait of 4.25 s, steps*0.1 must lie in 4.14 to 4.36, so
        // the loop must stop after 42 or 43 steps.
        EXPECT_NEAR(steps * 0.1f, wait, 0.11f);
        endEatingCase(monkey);
    }
    // The front case is the food dispenser, the only machine given a boulder.
    const MachineCase& dispenser = machineCases().front();
    animal::Animal& monkey = monkeyInWorld();
    item::Item* heavy = machineOf(dispenser, u"boulder", Vector3D(-40, 0, 0), true);
    // Checking that the boulder is really on offer shows that the end comes from not being able to
    // hold it, not from an empty machine.
    ASSERT_NE(dynamic_cast<item::ItemFoodDispenser*>(heavy)->food(), nullptr);
    interaction::Interaction* refused = command(dispenser, monkey, heavy);
    arrive(*refused, monkey);
    EXPECT_TRUE(refused->isFinished()) << "a boulder cannot be held: nothing to do";
    // Neither a take nor a consume is queued, and the walk is gone too.
    EXPECT_FALSE(monkey.hasBehaviors());
}

}  // namespace eating_testing
