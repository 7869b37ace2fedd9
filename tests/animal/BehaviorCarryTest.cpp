// The behaviours that carry, wear, ride and hand over items: playing an item
// fixed to the animal, putting an item on, the minibar and drinking, the raft,
// the fishing pole, riding the turtle, and playing an action for the length
// of its skeleton.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animal/BehaviorTesting.h"

namespace behavior_testing {

// The kinds of item these tests carry: a guitar played fixed at the saddle,
// hats worn at the head, a plank and a raft, a pole, a turtle ridden at the
// saddle.
class BehaviorCarryTest : public BehaviorTest {
protected:
    // Each call describes the same guitar: 'strum' and 'strumResting' are the play and rest
    // actions the tests expect to see, and the saddle is where the animal fixes it.
    NoticingKind& guitarKind() {
        return noticingKind(
            u"( name: 'guitar' pickUpable: 'true' playAction: 'strum' playRestAction: 'strumResting' "
            u"accessoryAttachment: 'saddle' )");
    }
    // Counts items of this name on the current island, so a count of 0 means the item sits on the
    // animal and a count of 1 means it has been dropped back.
    static std::int32_t countOnIsland(const char16_t* name) {
        return island::Islands::instance().currentIsland()->itemCount(Symbol(name));
    }
};

TEST_F(BehaviorCarryTest, AFixedItemPlaysItsActionUntilItsTimeThenGoesBackToTheIsland) {
    // Each case picks the plain or resting play action through `rests` and gives the time `runFor`
    // should report in `doneAfter`; a zero duration is expected to end within the first updates,
    // about 0.05 s.
    const struct {
        const char* what;
        bool rests;
        float duration;
        const char* action;
        float doneAfter;
    } cases[] = {
        {"playing for a second", false, 1.0f, "strum", 1.0f},
        {"resting for a second", true, 1.0f, "strumResting", 1.0f},
        {"for no time", false, 0.0f, "strum", 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world and monkey come first in every case, because the counts of 0 and then 1
        // below hold only if no guitar is left on the island from an earlier case.
        world();
        animal::Animal& animal = monkey();
        NoticingItem* guitar = place(guitarKind(), Vector3D(10, 0, 0));
        // The behaviour is handed to `pushBehavior` as a raw pointer, and the test never deletes
        // it.
        auto* play = new animal::BehaviorFixAndPlayItem(animal, guitar, c.duration, c.rests);
        animal.pushBehavior(play);
        // A failure here stops the case, since every later check would be reading a behaviour that
        // has already ended.
        ASSERT_TRUE(play->isRunning());
        EXPECT_EQ(actionOf(animal), c.action);
        EXPECT_EQ(countOnIsland(u"guitar"), 0) << "on the animal";
        // The value `runFor` returns, with runs capped at 3 s, is checked against `doneAfter`
        // within 0.06 s, so it stands for how long the behaviour ran.
        EXPECT_NEAR(runFor(animal, *play, 3.0f), c.doneAfter, 0.06f);
        EXPECT_EQ(play->state(), animal::Behavior::DONE);
        EXPECT_EQ(countOnIsland(u"guitar"), 1) << "dropped when its time is up";
        endCase(animal);
    }
}

TEST_F(BehaviorCarryTest, PlayingAnItemFailsWhenItCannotBeUsedOrReachedAndEndingDropsAFixedOne) {
    world();
    animal::Animal& animal = monkey();
    // The drum has no `playAction` or `playRestAction`, so there is nothing to play, and the
    // behaviour fails as soon as it is pushed.
    NoticingItem* silent = place(u"( name: 'drum' pickUpable: 'true' accessoryAttachment: 'saddle' )", Vector3D(5, 0, 0));
    auto* unusable = new animal::BehaviorFixAndPlayItem(animal, silent, 1.0f, false);
    animal.pushBehavior(unusable);
    EXPECT_EQ(unusable->state(), animal::Behavior::FAILED) << "no play actions";
    // Each failed behaviour is popped before the next push, so the next one starts at the front.
    animal.popBehavior();

    NoticingKind& guitars = guitarKind();
    // At 300 away the guitar is out of reach, while the items at 5 and 10 in these tests are
    // reached.
    NoticingItem* far = place(guitars, Vector3D(300, 0, 0));
    auto* unreachable = new animal::BehaviorFixAndPlayItem(animal, far, 1.0f, false);
    animal.pushBehavior(unreachable);
    EXPECT_EQ(unreachable->state(), animal::Behavior::FAILED) << "attaching fails";
    animal.popBehavior();
    // The one guitar counted is the far one, which stays on the island because attaching it
    // failed.
    EXPECT_EQ(countOnIsland(u"guitar"), 1);

    NoticingItem* near = place(guitars, Vector3D(5, 0, 0));
    auto* endless = new animal::BehaviorFixAndPlayItem(animal, near, -1.0f, false);
    animal.pushBehavior(endless);
    runFor(animal, *endless, 2.0f);
    EXPECT_TRUE(endless->isRunning()) << "a negative duration plays until ended";
    // Still 1, because the near guitar is fixed to the animal and only the far one remains on the
    // island.
    EXPECT_EQ(countOnIsland(u"guitar"), 1);
    animal.popBehavior();
    // Popping the endless behaviour puts the near guitar back, so both guitars are now counted.
    EXPECT_EQ(countOnIsland(u"guitar"), 2) << "ending the behaviour drops the fixed item";
}

TEST_F(BehaviorCarryTest, WearingAnItemDropsWhatIsWornThereAndPutsTheNewOneOn) {
    world();
    animal::Animal& animal = monkey();
    NoticingKind& hats = noticingKind(u"( name: 'hat' pickUpable: 'true' accessoryAttachment: 'hat' )");
    NoticingItem* first = place(hats, Vector3D(5, 0, 0));
    // The `true` argument makes this a wear rather than a hold, which shows as the `donItemFinish`
    // action and, after the pickup, an empty hand.
    auto* donFirst = new animal::BehaviorPickUpItem(animal, first, true);
    animal.pushBehavior(donFirst);
    EXPECT_EQ(actionOf(animal), "donItemFinish");
    EXPECT_EQ(countOnIsland(u"hat"), 0);
    runFor(animal, *donFirst, 2.0f);
    EXPECT_EQ(donFirst->state(), animal::Behavior::DONE);
    animal.popBehavior();
    EXPECT_FALSE(animal.hasHeld()) << "worn, not held";

    NoticingItem* second = place(hats, Vector3D(-5, 0, 0));
    // The log is cleared here so that only what the second hat's pickup writes is checked.
    g_animalLog.clear();
    auto* donSecond = new animal::BehaviorPickUpItem(animal, second, true);
    animal.pushBehavior(donSecond);
    EXPECT_TRUE(donSecond->isRunning());
    // The only line logged is the new hat being picked up; taking the first hat off writes
    // nothing.
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"hat picked up"});
    EXPECT_EQ(countOnIsland(u"hat"), 1);
    // Taking the first hat off the head puts that same object back, so it is the one the island
    // finds by name.
    EXPECT_EQ(island::Islands::instance().currentIsland()->firstItemNamed(Symbol(u"hat")), first)
        << "the first hat is back on the island";
    animal.popBehavior();

    NoticingItem* far = place(hats, Vector3D(300, 0, 0));
    auto* reach = new animal::BehaviorPickUpItem(animal, far, true);
    animal.pushBehavior(reach);
    EXPECT_EQ(reach->state(), animal::Behavior::FAILED);
    // `clearBehaviors` drops the failed pickup together with anything else still on the stack.
    animal.clearBehaviors();
}

TEST_F(BehaviorCarryTest, TheMinibarsDrinkIsHeldInPlaceOfWhatWasHeldAndDrinkingUsesItUp) {
    world();
    animal::Animal& animal = monkey();
    NoticingItem* minibar = place(u"( name: 'minibar' )", Vector3D(400, 0, 0));
    NoticingItem* stick = place(u"( name: 'stick' pickUpable: 'true' )", Vector3D(5, 0, 0));
    // The stick fills the `heldItem` slot, so the minibar has to deal with an item that is already
    // held.
    ASSERT_TRUE(animal.attachItem(stick, Symbol(u"heldItem")));

    // What the minibar offers but the animal cannot hold stays with the minibar.
    NoticingItem* fixedDrink = place(u"( name: 'tap' )", Vector3D(900, 0, 0));
    // Detaching the tap leaves it only as the minibar's offer; it is not pickUpable, so the animal
    // cannot take it.
    island::Islands::instance().currentIsland()->detachObject(fixedDrink);
    items->drink = fixedDrink;
    auto* refused = new animal::BehaviorTakeMinibarDrink(animal, minibar);
    animal.pushBehavior(refused);
    EXPECT_EQ(refused->state(), animal::Behavior::FAILED);
    EXPECT_EQ(animal.firstHeld(), stick);
    EXPECT_EQ(items->drink, fixedDrink) << "not handed over";
    animal.popBehavior();
    // The tap was detached and never handed over, so nothing else holds it and the test deletes it
    // itself.
    delete fixedDrink;

    NoticingItem* juice = place(u"( name: 'juice' pickUpable: 'true' drinkable: 'true' )", Vector3D(900, 0, 0));
    island::Islands::instance().currentIsland()->detachObject(juice);
    items->drink = juice;
    auto* take = new animal::BehaviorTakeMinibarDrink(animal, minibar);
    animal.pushBehavior(take);
    EXPECT_EQ(animal.firstHeld(), juice);
    EXPECT_EQ(actionOf(animal), "takeMinibarDrink");
    // The stick goes back to the island before the juice takes its place in the hand.
    EXPECT_EQ(countOnIsland(u"stick"), 1) << "the stick is put down first";
    runFor(animal, *take, 2.0f);
    EXPECT_EQ(take->state(), animal::Behavior::DONE);
    animal.popBehavior();

    auto* drink = new animal::BehaviorDrinkItem(animal);
    animal.pushBehavior(drink);
    EXPECT_EQ(actionOf(animal), "drinkItem");
    // Half a second in, the juice is still held; it is used up only once the drink has played
    // further, checked after another second.
    runFor(animal, *drink, 0.5f);
    EXPECT_TRUE(animal.hasHeld());
    runFor(animal, *drink, 1.0f);
    EXPECT_EQ(drink->state(), animal::Behavior::DONE);
    EXPECT_FALSE(animal.hasHeld()) << "drunk";
    // A count of 0 shows the juice was used up rather than dropped.
    EXPECT_EQ(countOnIsland(u"juice"), 0);
    animal.clearBehaviors();
}

TEST_F(BehaviorCarryTest, AnItemKnockedOntoTheRaftGoesAfterFourTenthsOfASecond) {
    world();
    animal::Animal& animal = monkey();
    NoticingItem* raft = place(u"( name: 'raft' )", Vector3D(30, 0, 0));
    NoticingItem* plank = place(u"( name: 'plank' )", Vector3D(10, 0, 0));
    auto* knock = new animal::BehaviorAddItemToRaft(animal, plank, raft);
    animal.pushBehavior(knock);
    EXPECT_EQ(actionOf(animal), "knockRaftItem");
    g_animalLog.clear();
    // After four 0.1 s steps nothing has been logged; the hand-over to the raft happens on the
    // following step.
    runFor(animal, *knock, 0.4f, 0.1f);
    EXPECT_TRUE(g_animalLog.empty()) << "not yet";
    EXPECT_FALSE(knock->added());
    runFor(animal, *knock, 0.1f, 0.1f);
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"raft takes plank"});
    EXPECT_TRUE(knock->added());
    // Once the raft takes the plank, the behaviour lets go of it: `item()` turns null and the
    // plank no longer counts as involved.
    EXPECT_EQ(knock->item(), nullptr) << "the raft's now";
    EXPECT_FALSE(knock->involvesObject(plank));
    EXPECT_EQ(countOnIsland(u"plank"), 0);
    runFor(animal, *knock, 1.0f, 0.1f);
    EXPECT_EQ(knock->state(), animal::Behavior::DONE);
    // Running a further second logs nothing more, so the raft takes the plank exactly once.
    EXPECT_EQ(g_animalLog.size(), 1u) << "once";
    animal.clearBehaviors();
}

TEST_F(BehaviorCarryTest, ThePoleIsReadiedCastOnceAfterTheSwingAndReeledInByItsState) {
    world();
    // The half-second skeleton sets how long the cast swing lasts, and so when the line goes out.
    animal::Animal& animal = monkey(u"halfSecond");
    NoticingItem* pole = place(u"( name: 'pole' pickUpable: 'true' )", Vector3D(5, 0, 0));
    ASSERT_TRUE(animal.attachItem(pole, Symbol(u"heldItem")));
    g_animalLog.clear();

    animal.pushBehavior(new animal::BehaviorWaitToCast(animal));
    EXPECT_EQ(actionOf(animal), "waitToCast");
    // Pushing `BehaviorWaitToCast` readies the pole straight away, before any update has run.
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"pole ready"});
    animal.popBehavior();

    g_animalLog.clear();
    auto* cast = new animal::BehaviorCast(animal);
    animal.pushBehavior(cast);
    runFor(animal, *cast, 0.45f, 0.1f);
    EXPECT_TRUE(g_animalLog.empty()) << "not before the swing has played";
    // The cast is logged only after the swing has played, some time between 0.45 s and 0.95 s.
    runFor(animal, *cast, 0.5f, 0.1f);
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"pole cast"});
    EXPECT_TRUE(cast->isRunning()) << "until the line is out";
    // The cast ends only when the pole's own state says the line is out, not when its animation
    // ends.
    items->pole = item::ItemSide::POLE_CAST;
    animal.update(0.1f);
    EXPECT_EQ(cast->state(), animal::Behavior::DONE);
    EXPECT_EQ(g_animalLog.size(), 1u) << "cast once";
    animal.popBehavior();

    auto* reel = new animal::BehaviorReel(animal);
    animal.pushBehavior(reel);
    EXPECT_EQ(actionOf(animal), "reel");
    // Reeling runs for as long as the pole is not reeled in, however much time passes.
    runFor(animal, *reel, 1.0f, 0.1f);
    EXPECT_TRUE(reel->isRunning());
    items->pole = item::ItemSide::POLE_REELED_IN;
    animal.update(0.1f);
    EXPECT_EQ(reel->state(), animal::Behavior::DONE);
    animal.clearBehaviors();
}

TEST_F(BehaviorCarryTest, TheRiderGoesWhereTheTurtleTakesItAndFacesLeftWhenTurnedAround) {
    world();
    animal::Animal& animal = monkey();
    NoticingKind& turtles = noticingKind(u"( name: 'turtle' accessoryAttachment: 'saddle' )");
    NoticingItem* far = place(turtles, Vector3D(300, 0, 0));
    auto* unreachable = new animal::BehaviorFixAndRideTurtle(animal, far);
    animal.pushBehavior(unreachable);
    // The turtle at 300 cannot be reached, so fixing it fails before anything is said to it.
    EXPECT_EQ(unreachable->state(), animal::Behavior::FAILED);
    // The log is not cleared first, so this also requires it to start empty after `world()`.
    EXPECT_TRUE(g_animalLog.empty()) << "the turtle hears nothing";
    animal.popBehavior();

    NoticingItem* turtle = place(turtles, Vector3D(10, 0, 0));
    auto* ride = new animal::BehaviorFixAndRideTurtle(animal, turtle);
    animal.pushBehavior(ride);
    EXPECT_EQ(actionOf(animal), "ride");
    // A successful mount first picks the turtle up and then rides it, in that order.
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"turtle picked up", "turtle ridden"}));
    const struct {
        float turtleDegrees;
        island::Object::Orientation facing;
        float degrees;
    } cases[] = {{60.0f, island::Object::RIGHT, 60.0f},
                 {90.0f, island::Object::RIGHT, 90.0f},
                 {120.0f, island::Object::LEFT, 300.0f},
                 {270.0f, island::Object::RIGHT, 270.0f}};
    for (const auto& c : cases) {
        items->riderRotation = c.turtleDegrees;
        items->riderPosition = Vector3D(c.turtleDegrees, 0, -5);
        // Each update copies the turtle's rider position and rotation onto the animal.
        animal.update(0.1f);
        EXPECT_EQ(animal.orientation(), c.facing) << c.turtleDegrees;
        EXPECT_FLOAT_EQ(animal.rotation(), c.degrees) << c.turtleDegrees;
        EXPECT_EQ(animal.position(), items->riderPosition);
    }
    EXPECT_TRUE(ride->isRunning());
    animal.clearBehaviors();
}

TEST_F(BehaviorCarryTest, ASimpleSkeletonLastsAsGivenOrAsLongAsItsActionsSkeleton) {
    world();
    // A two-second skeleton sets the length of any action that is given no time of its own.
    animal::Animal& animal = monkey(u"twoSeconds", u"");
    const struct {
        const char16_t* action;
        bool given;
        float duration;
    } cases[] = {{u"yawn", false, 2.0f}, {u"yawn", true, 0.5f}, {u"noSuchAction", false, 2.0f}};
    for (const auto& c : cases) {
        // These behaviours are never pushed, so `unique_ptr` frees them at the end of each loop
        // turn.
        const auto played = c.given
                                ? std::make_unique<animal::BehaviorSimpleSkeleton>(animal, Symbol(c.action), false, c.duration)
                                : std::make_unique<animal::BehaviorSimpleSkeleton>(animal, Symbol(c.action), false);
        EXPECT_FLOAT_EQ(played->duration(), c.duration) << utf8(Symbol(c.action));
    }

    // A restart plays the animation from its beginning even when it is on already.
    auto* first = new animal::BehaviorSimpleSkeleton(animal, Symbol(u"yawn"), false);
    animal.pushBehavior(first);
    // Half a second of the yawn has played before the first behaviour is popped, so the next push
    // can show whether the time carries over.
    animal.update(0.5f);
    animal.popBehavior();
    animal.pushBehavior(new animal::BehaviorSimpleSkeleton(animal, Symbol(u"yawn"), false));
    EXPECT_FLOAT_EQ(animal.animationTime(), 0.5f) << "no restart";
    animal.popBehavior();
    animal.pushBehavior(new animal::BehaviorSimpleSkeleton(animal, Symbol(u"yawn"), true));
    EXPECT_FLOAT_EQ(animal.animationTime(), 0.0f) << "restarted";
    animal.clearBehaviors();
}

}  // namespace behavior_testing
