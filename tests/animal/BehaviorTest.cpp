// The behaviour kinds and the animal's hooks for them: names and kinds, the
// state and which hooks run, what each kind answers about the objects it
// uses, waiting, celebrating, hitting, watering, throwing, flying, taking from
// a dispenser, carrying, eating, wishing, satisfaction and walking.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "animal/BehaviorTesting.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"

namespace behavior_testing {

// ---- kinds, states and hooks ------------------------------------------------------------------

TEST_F(BehaviorTest, KindNamesAndTheBlenderThatReportsTheCauldronsKind) {
    const struct {
        std::int32_t kind;
        const char* name;
    } cases[] = {{0, "moveToNode"},          {13, "wait"},      {15, "addItemToCauldron"}, {16, "addItemToBlender"},
                 {17, ""},                   {18, "celebrate"}, {32, "satisfied"},         {33, ""},
                 {-1, ""},                   {30, "takeFoodFromDispenser"}};
    // Kinds 17, 33 and -1 have no name, and each one yields an empty string.
    for (const auto& c : cases) EXPECT_EQ(utf8(animal::behaviorKindName(c.kind)), c.name) << c.kind;

    world();
    monkey();
    HookLoggingAnimal logging(monkeyKind);
    // The blender gets no item to work on, which is enough to check which kind it reports and
    // which hooks run.
    auto* blender = new animal::BehaviorAddItemToBlender(logging, nullptr);
    EXPECT_EQ(blender->kind(), 15) << "the cauldron's number";
    logging.pushBehavior(blender);
    logging.update(0.1f);
    // Two updates log only a begin and one update, so after its first update the blender is done
    // and gets no more hook calls.
    logging.update(0.1f);
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"begin blender", "update blender"}))
        << "the blender's own pair; once done no more hook calls";
    // The blender counts as front behaviour kind 15, the same number as the cauldron.
    EXPECT_TRUE(logging.isFrontBehavior(15));
    logging.clearBehaviors();
}

TEST_F(BehaviorTest, SettingTheSameStateKeepsTheTimeInIt) {
    world();
    animal::Animal& animal = monkey();
    // The wait is made on the stack and updated directly, without the animal, so only its own
    // timer is checked.
    animal::BehaviorWait wait(animal, 0.0f);
    wait.update(0.25f);
    wait.setState(animal::Behavior::RUNNING);
    EXPECT_FLOAT_EQ(wait.elapsed(), 0.25f);
    // Moving to a different state resets the elapsed time to 0.
    wait.setState(animal::Behavior::DONE);
    EXPECT_FLOAT_EQ(wait.elapsed(), 0.0f);
}

TEST_F(BehaviorTest, WhatEachKindAnswersAboutTheObjectsItUses) {
    world();
    animal::Animal& animal = monkey();
    NoticingItem* ball = place(u"( name: 'ball' pickUpable: 'true' )", Vector3D(5, 0, 0));
    NoticingItem* other = place(u"( name: 'rock' )", Vector3D(-5, 0, 0));
    // Setting the food here makes the dispenser offer the rock, which the checks after the table
    // rely on.
    items->food = other;

    animal::BehaviorPickUpItem pickUp(animal, ball, false);
    animal::BehaviorFixAndPlayItem play(animal, ball, 1.0f, false);
    // The walk goes to the ball itself, with no offset and an arrival radius of 10.
    animal::BehaviorMoveToObject walk(animal, ball, Vector3D(), 10.0f);
    animal::BehaviorAddItemToRaft raft(animal, ball, other);
    animal::BehaviorTakeFoodFromDispenser dispenser(animal, ball);
    animal::BehaviorSwingMalletAtItem mallet(animal, ball);
    animal::BehaviorThrowItem toss(animal, Vector3D(1, 2, 3), false);
    animal::BehaviorWait wait(animal, 0.0f);
    const struct {
        const animal::Behavior* behavior;
        bool looks;
        // Each case gives, in order, the answers to `hasLookTarget`, `involvesObject`,
        // `isGoingToObject`, `isInvalidatedBy`, `involvesItemNamed` and `isUsingItem`, all asked
        // about the ball.
        bool involves, goingTo, invalidated, named, using_;
    } cases[] = {
        {&pickUp, true, true, false, true, true, true},          {&play, true, true, false, true, true, true},
        {&walk, true, false, true, true, false, false},          {&raft, true, true, false, true, false, false},
        {&dispenser, true, true, false, true, false, false},     {&mallet, false, true, false, true, false, false},
        {&toss, true, false, false, false, false, false},        {&wait, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // The kind's name labels any failure, so a wrong row can be spotted.
        const std::string kind = utf8(animal::behaviorKindName(c.behavior->kind()));
        EXPECT_EQ(c.behavior->hasLookTarget(), c.looks) << kind;
        EXPECT_EQ(c.behavior->involvesObject(ball), c.involves) << kind;
        EXPECT_EQ(c.behavior->isGoingToObject(ball), c.goingTo) << kind;
        EXPECT_EQ(c.behavior->isInvalidatedBy(ball), c.invalidated) << kind;
        EXPECT_EQ(c.behavior->involvesItemNamed(Symbol(u"ball")), c.named) << kind;
        EXPECT_EQ(c.behavior->isUsingItem(ball), c.using_) << kind;
    }
    // The pickup looks at the ball's position, while the throw looks at the target it was given.
    EXPECT_EQ(pickUp.lookTarget(), Vector3D(5, 0, 0));
    EXPECT_EQ(toss.lookTarget(), Vector3D(1, 2, 3));
    // The dispenser answers about the food it offers rather than about the ball it was built with.
    EXPECT_TRUE(dispenser.involvesItemNamed(Symbol(u"rock"))) << "the food it offers";
    EXPECT_TRUE(dispenser.isUsingItem(other));
    EXPECT_TRUE(raft.involvesObject(other)) << "the raft as well";
}

// ---- waiting and celebrating --------------------------------------------------------------------

TEST_F(BehaviorTest, WaitingStandsFloatsOrPlaysAWaitActionByWhereTheAnimalIs) {
    const struct {
        const char* where;
        float seaFloor, seaLevel, y;
        bool holding;
        const char16_t* waitActions;
        const char* action;
        float duration, endY;
    } cases[] = {
        {"dry, whole animation", 0, -50, 30, false, u"[ ( action: 'yawn' ) ]", "yawn", 1.0f, 0},
        {"dry, a range", 0, -50, 30, false, u"[ ( action: 'yawn' durationRange: [ 2 2 ] ) ]", "yawn", 2.0f, 0},
        {"shallow water", -30, 0, 5, false, u"[ ( action: 'yawn' ) ]", "yawn", 1.0f, -30},
        {"dry, holding", 0, -50, 30, true, u"[ ( action: 'yawn' ) ]", "stand", -1.0f, 0},
        {"deep, near the surface", -200, 0, -30, false, u"[ ]", "floatAtSurface", -1.0f, 0},
        {"deep, far below", -200, 0, -100, false, u"[ ]", "float", -1.0f, -100},
    };
    NoticingKind& stickKind = noticingKind(u"( name: 'stick' pickUpable: 'true' )");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        world(c.seaFloor, c.seaLevel);
        // The second argument adds the case's `waitActions` list to the monkey's description.
        animal::Animal& animal = monkey(u"second", u"waitActions: " + std::u16string(c.waitActions));
        animal.setPosition(Vector3D(0, c.y, 0));
        if (c.holding) {
            NoticingItem* stick = place(stickKind, Vector3D(0, c.y, 0));
            ASSERT_TRUE(animal.attachItem(stick, Symbol(u"heldItem")));
        }
        auto* wait = new animal::BehaviorWait(animal, 0.0f);
        animal.pushBehavior(wait);
        EXPECT_EQ(actionOf(animal), c.action);
        // A duration of -1 means the stand or float has no end of its own; a wait action lasts its
        // whole one-second animation unless a `durationRange` sets it.
        EXPECT_FLOAT_EQ(wait->duration(), c.duration);
        // When floating near the surface the animal is put at sea level 0, while far below it
        // stays at -100.
        EXPECT_FLOAT_EQ(animal.position().y, c.endY);
        endCase(animal);
    }
}

TEST_F(BehaviorTest, AWaitOrCelebrationPicksAgainOnlyAfterItsTime) {
    world();
    animal::Animal& animal = monkey(u"second", u"celebrateActions: [ ( action: 'dance' durationRange: [ 2 3 ] ) ]");
    auto* celebrate = new animal::BehaviorCelebrate(animal, 0.0f);
    animal.pushBehavior(celebrate);
    EXPECT_EQ(actionOf(animal), "dance");
    // The first pick falls between 2 and 3 s, the bounds of the `durationRange`.
    const float first = celebrate->duration();
    EXPECT_GE(first, 2.0f);
    EXPECT_LE(first, 3.0f);
    runFor(animal, *celebrate, first - 0.1f);
    // Until the picked time has passed, the duration stays exactly the same value.
    EXPECT_EQ(celebrate->duration(), first) << "not yet";
    runFor(animal, *celebrate, 0.3f);
    EXPECT_NE(celebrate->duration(), first) << "a new pick once the action time passed it";
    // Celebrating never ends by itself; it only makes a new pick each time the picked time runs
    // out.
    EXPECT_TRUE(celebrate->isRunning()) << "never done by itself";
    animal.clearBehaviors();
}

// ---- items --------------------------------------------------------------------------------------

TEST_F(BehaviorTest, TheMalletHitsOnceAfterTwoThirdsOfASecondOrAtTheEndOfAShorterSwing) {
    const struct {
        const char16_t* skeleton;
        float hitAfter;
    } cases[] = {{u"second", 0.7f}, {u"halfSecond", 0.5f}};
    NoticingKind& stakeKind = noticingKind(u"( name: 'stake' )");
    for (const auto& c : cases) {
        world();
        animal::Animal& animal = monkey(c.skeleton);
        // The stake at -20 is to the left of the animal, so the swing turns the animal to face
        // left.
        NoticingItem* stake = place(stakeKind, Vector3D(-20, 0, 0));
        auto* swing = new animal::BehaviorSwingMalletAtItem(animal, stake);
        animal.pushBehavior(swing);
        EXPECT_EQ(animal.orientation(), island::Object::LEFT) << "faces the item";
        g_animalLog.clear();
        float t = 0.0f;
        // The loop steps 0.05 s at a time until the first line is logged, giving up at 2 s, so `t`
        // is the time of the hit.
        while (g_animalLog.empty() && t < 2.0f) {
            animal.update(0.05f);
            t += 0.05f;
        }
        EXPECT_NEAR(t, c.hitAfter, 0.06f);
        runFor(animal, *swing, 2.0f);
        EXPECT_EQ(swing->state(), animal::Behavior::DONE);
        EXPECT_EQ(g_animalLog, std::vector<std::string>{"stake hit"}) << "exactly once";
        endCase(animal);
    }
}

TEST_F(BehaviorTest, WateringSprinklesOnceOnTheSideFacedThenWatersWhenPlayed) {
    world();
    animal::Animal& animal = monkey(u"twoSeconds");
    auto* plant = place(u"( name: 'plant' )", Vector3D(40, 0, 0));
    animal.setOrientation(island::Object::LEFT);
    auto* water = new animal::BehaviorWaterItem(animal, plant);
    animal.pushBehavior(water);
    g_animalLog.clear();
    // After 1.35 s of the two-second skeleton nothing has been sprinkled yet; the sprinkle comes
    // within the next 0.1 s.
    runFor(animal, *water, 1.35f);
    EXPECT_TRUE(g_animalLog.empty()) << ::testing::PrintToString(g_animalLog);
    runFor(animal, *water, 0.1f);
    // The sprinkle is placed at the animal's node, mirrored because the animal faces left, not at
    // the plant at 40.
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"wateringCanSprinkleLeft at -10 30 0"}) << "at the node, mirrored";
    runFor(animal, *water, 1.0f);
    EXPECT_EQ(water->state(), animal::Behavior::DONE);
    EXPECT_EQ(g_animalLog.back(), "plant watered");
    // Exactly two lines in all: one sprinkle, then the plant being watered as the behaviour ends.
    EXPECT_EQ(g_animalLog.size(), 2u);
    animal.clearBehaviors();
}

TEST_F(BehaviorTest, AThrowLaunchesTheHeldItemAtTheLeastSpeedThatReachesUnlessOverhand) {
    world();
    animal::Animal& animal = monkey(u"halfSecond");
    const struct {
        bool overhand;
        Vector3D target;
    } cases[] = {{false, Vector3D(100, 0, 0)}, {true, Vector3D(100, 0, 0)}, {false, Vector3D(100000, 0, 0)}};
    NoticingKind& ballKind = noticingKind(u"( name: 'ball' pickUpable: 'true' )");
    // Thrown balls pile up on the island, so the expected count grows by one in each case.
    std::int32_t thrown = 0;
    for (const auto& c : cases) {
        NoticingItem* ball = place(ballKind, Vector3D(0, 0, 0));
        ASSERT_TRUE(animal.attachItem(ball, Symbol(u"heldItem")));
        auto* toss = new animal::BehaviorThrowItem(animal, c.target, c.overhand);
        animal.pushBehavior(toss);
        g_animalLog.clear();
        runFor(animal, *toss, 0.6f, 0.1f);
        ASSERT_TRUE(toss->thrown());
        EXPECT_FALSE(animal.hasHeld());
        EXPECT_EQ(island::Islands::instance().currentIsland()->itemCount(Symbol(u"ball")), ++thrown)
            << "back on the island";
        EXPECT_EQ(ball->throwerGuid(), static_cast<std::uint32_t>(animal.guid()));
        Vector3D launched;
        std::int32_t launches = 0;
        for (const std::string& line : g_animalLog)
            launches += std::sscanf(line.c_str(), "ball launched %f %f %f", &launched.x, &launched.y, &launched.z) == 3;
        ASSERT_EQ(launches, 1) << ::testing::PrintToString(g_animalLog);
        const float speed = launched.length() / 0.1f;
        // An overhand throw always uses the full 500; a target out of reach does too, because at
        // 45 degrees 500 carries only 500²/1000 = 250.
        if (c.overhand || c.target.x > 1000) {
            EXPECT_NEAR(speed, 500.0f, 1.0f) << "full speed";
        } else {
            // At 45 degrees 100 across on flat ground takes sqrt(100 g) = 316.2.
            EXPECT_GT(speed, 316.0f);
            EXPECT_LT(speed, 318.5f);
        }
        runFor(animal, *toss, 1.0f, 0.1f);
        EXPECT_EQ(toss->state(), animal::Behavior::DONE);
        animal.popBehavior();
    }
}

TEST_F(BehaviorTest, ALaunchedAnimalFliesUnderGravityAndLandsOnTheSurface) {
    world();
    animal::Animal& animal = monkey();
    animal.setPosition(Vector3D(0, 10, 0));
    auto* launched = new animal::BehaviorLaunched(animal, Vector3D(0, 100, 0));
    animal.pushBehavior(launched);
    // Pushing the behaviour moves the animal at once by half the velocity, 100 to 50, so from y 10
    // it reaches 60.
    EXPECT_EQ(placeText(animal.position()), "0 60 0") << "moved 50 along the velocity";
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"animalLaunched at 0 60 0"});
    animal.update(0.1f);
    // One 0.1 s update under gravity 1000 takes 100 off the upward speed of 100, leaving it at
    // rest.
    EXPECT_EQ(placeText(launched->velocity()), "0 0 0") << "gravity 1000 for 0.1 s";
    EXPECT_TRUE(launched->isRunning());
    animal.update(0.1f);
    animal.update(0.1f);
    animal.update(0.1f);
    // Three more updates bring the animal down to the surface at y 0, and the behaviour ends on
    // the update that reaches it.
    EXPECT_EQ(launched->state(), animal::Behavior::DONE) << "down the same frame it met the ground";
    EXPECT_FLOAT_EQ(animal.position().y, 0.0f);
    animal.clearBehaviors();
}

TEST_F(BehaviorTest, ALaunchedAnimalCatchesALinePassedOnItsWay) {
    world();
    animal::Animal& animal = monkey();
    const bang::Dictionary all = dictionary(u"( )");
    // The line runs level at y 200 from x -50 to 50, straight across the animal's upward path from
    // y 100.
    SidedLine line(all, {Vector3D(-50, 200, 0), Vector3D(50, 200, 0)});
    island::Islands::instance().currentIsland()->addPathNode(&line.line);
    animal.setPosition(Vector3D(0, 100, 0));
    auto* launched = new animal::BehaviorLaunched(animal, Vector3D(0, 1000, 0));
    animal.pushBehavior(launched);
    runFor(animal, *launched, 0.5f, 0.02f);
    EXPECT_EQ(launched->state(), animal::Behavior::DONE);
    EXPECT_EQ(animal.currentNode(), &line.line);
    EXPECT_FLOAT_EQ(animal.position().y, 200.0f);
    animal.clearBehaviors();
    // The line is a local, so it is taken off the island and the animal is taken off the line
    // before it goes out of scope.
    island::Islands::instance().currentIsland()->removePathNode(&line.line);
    if (animal.currentNode()) animal.currentNode()->removeOccupant(&animal);
}

// A director that lets no launched animal catch a line.
class NoCatchDirector : public interaction::Director {
public:
    using interaction::Director::Director;
    // The name must match the one it is registered under below.
    Symbol name() const override { return Symbol(u"behaviorNoCatch"); }
    void update(float) override {}
    // Every line is refused, so a launched animal never catches one.
    bool canCatchLaunched(item::AttachLine&) override { return false; }
};

TEST_F(BehaviorTest, ALaunchedAnimalFliesPastALineTheDirectorKeepsItFrom) {
    world();
    // The factory has to be registered before `setDirector` looks the name up.
    interaction::registerDirector(Symbol(u"behaviorNoCatch"), [](interaction::InteractionManager& manager) {
        return static_cast<interaction::Director*>(new NoCatchDirector(manager));
    });
    island::Island* island = island::Islands::instance().currentIsland();
    island->interactionManager().setDirector(Symbol(u"behaviorNoCatch"));
    // The name is unregistered once the island has made its director from it.
    interaction::unregisterDirector(Symbol(u"behaviorNoCatch"));
    animal::Animal& animal = monkey();
    const bang::Dictionary all = dictionary(u"( )");
    SidedLine line(all, {Vector3D(-50, 200, 0), Vector3D(50, 200, 0)});
    island->addPathNode(&line.line);
    animal.setPosition(Vector3D(0, 100, 0));
    auto* launched = new animal::BehaviorLaunched(animal, Vector3D(0, 1000, 0));
    animal.pushBehavior(launched);
    runFor(animal, *launched, 0.5f, 0.02f);
    EXPECT_NE(animal.currentNode(), &line.line);
    // Refused the catch, the animal keeps rising past the line's height of 200.
    EXPECT_GT(animal.position().y, 200.0f) << "on past the line";
    animal.clearBehaviors();
    island->removePathNode(&line.line);
    // The occupant is removed only if the animal ended up on the line, since the line goes out of
    // scope here.
    if (animal.currentNode() == &line.line) line.line.removeOccupant(&animal);
}

TEST_F(BehaviorTest, AFlightSnapsTheWholeSpiderThreadsItsSphereMeets) {
    const struct {
        const char* what;
        bool whole;
        float reach;
        std::vector<std::string> log;
    } cases[] = {
        {"met", true, 55.0f, {"thread snapped at 0 60 0"}},
        {"out of reach", true, 45.0f, {}},
        {"already snapped", false, 55.0f, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world();
        animal::Animal& animal = monkey();
        place(u"( name: 'spider' )", Vector3D(0, 0, 0));
        place(u"( name: 'fly' )", Vector3D(0, 60, 0));
        // Whether the thread is still whole and how far it reaches are set for each case before
        // the launch.
        items->threadWhole = c.whole;
        items->threadReach = c.reach;
        animal.setPosition(Vector3D(0, 10, 0));
        auto* launched = new animal::BehaviorLaunched(animal, Vector3D(0, 100, 0));
        animal.pushBehavior(launched);
        g_animalLog.clear();
        animal.update(0.1f);
        EXPECT_EQ(g_animalLog, c.log) << "at the animal, once per spider";
        endCase(animal);
    }
}

TEST_F(BehaviorTest, WalkingToAnObjectArrivesWithinItsRadiusAndAHundredAboveOrBelow) {
    const struct {
        const char* what;
        Vector3D item;
        float radius;
        // True means the walk is done after a single 0.01 s update.
        bool atOnce;  // else still on its way after 0.01 s
    } cases[] = {
        {"within the radius", Vector3D(30, 0, 0), 40.0f, true},
        {"beyond the radius", Vector3D(30, 0, 0), 20.0f, false},
        {"floating 90 above", Vector3D(0, 90, 0), 10.0f, true},
        {"floating 110 above", Vector3D(0, 110, 0), 10.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A sea level of 200 over a floor of 0 puts the goals under water, where `swimSpeed` is
        // given alongside `walkSpeed`.
        world(0.0f, 200.0f);
        animal::Animal& animal = monkey(u"second", u"walkSpeed: 100 swimSpeed: 100");
        // The animal is put on the area node first and taken off it again at the end of each case.
        area().addOccupant(&animal);
        NoticingItem* goal = place(u"( name: 'goal' )", c.item);
        auto* go = new animal::BehaviorMoveToObject(animal, goal, Vector3D(), c.radius);
        animal.pushBehavior(go);
        animal.update(0.01f);
        // 30 across lies inside a radius of 40 but outside one of 20, and 90 above is within the
        // hundred allowed while 110 is not.
        EXPECT_EQ(go->state(), c.atOnce ? animal::Behavior::DONE : animal::Behavior::RUNNING) << placeText(animal.position());
        animal.clearBehaviors();
        area().removeOccupant(&animal);
        endCase(animal);
    }
}

TEST_F(BehaviorTest, TheDispensersFoodIsHeldWithoutAReachTestAndNothingOfferedFails) {
    world();
    animal::Animal& animal = monkey();
    auto* dispenser = place(u"( name: 'dispenser' )", Vector3D(500, 0, 0));
    NoticingItem* food = place(u"( name: 'banana' pickUpable: 'true' )", Vector3D(900, 0, 0));
    // The banana is detached at 900, far from the animal, and the dispenser hands it over all the
    // same.
    island::Islands::instance().currentIsland()->detachObject(food);
    items->food = food;
    auto* take = new animal::BehaviorTakeFoodFromDispenser(animal, dispenser);
    animal.pushBehavior(take);
    EXPECT_EQ(animal.firstHeld(), food) << "far away, and held all the same";
    EXPECT_EQ(actionOf(animal), "takeFoodFromDispenser");
    runFor(animal, *take, 2.0f);
    EXPECT_EQ(take->state(), animal::Behavior::DONE);
    animal.popBehavior();

    auto* nothing = new animal::BehaviorTakeFoodFromDispenser(animal, dispenser);
    animal.pushBehavior(nothing);
    // `items->food` is not reset, so this failure shows the earlier hand-over left the dispenser
    // with nothing to offer.
    EXPECT_EQ(nothing->state(), animal::Behavior::FAILED);
    EXPECT_EQ(animal.firstHeld(), food) << "keeps what it holds";
    animal.clearBehaviors();
}

TEST_F(BehaviorTest, PickingUpFailsOutOfReachAndEatingUsesTheHeldItemUp) {
    world();
    animal::Animal& animal = monkey();
    NoticingItem* far = place(u"( name: 'apple' pickUpable: 'true' )", Vector3D(300, 0, 0));
    auto* reach = new animal::BehaviorPickUpItem(animal, far, false);
    animal.pushBehavior(reach);
    EXPECT_EQ(reach->state(), animal::Behavior::FAILED);
    animal.popBehavior();

    NoticingItem* near = place(u"( name: 'apple' pickUpable: 'true' )", Vector3D(5, 0, 0));
    auto* pick = new animal::BehaviorPickUpItem(animal, near, false);
    animal.pushBehavior(pick);
    // The near apple is held as soon as the pickup is pushed, before any update.
    EXPECT_EQ(animal.firstHeld(), near);
    runFor(animal, *pick, 2.0f);
    EXPECT_EQ(pick->state(), animal::Behavior::DONE);
    animal.popBehavior();

    auto* eat = new animal::BehaviorEatItem(animal);
    animal.pushBehavior(eat);
    runFor(animal, *eat, 0.5f);
    EXPECT_TRUE(animal.hasHeld()) << "not before the animation has played";
    runFor(animal, *eat, 1.0f);
    EXPECT_EQ(eat->state(), animal::Behavior::DONE);
    EXPECT_FALSE(animal.hasHeld());
    // The count of 1 is the far apple left on the island; the eaten one is gone rather than
    // dropped.
    EXPECT_EQ(island::Islands::instance().currentIsland()->itemCount(Symbol(u"apple")), 1) << "only the far one";
    animal.clearBehaviors();
}

TEST_F(BehaviorTest, ABlenderThatRefusesTheItemFailsTheThrow) {
    world();
    animal::Animal& animal = monkey(u"halfSecond");
    NoticingItem* blender = place(u"( name: 'blender' )", Vector3D(50, 0, 0));
    NoticingItem* fruit = place(u"( name: 'mango' pickUpable: 'true' )", Vector3D(0, 0, 0));
    ASSERT_TRUE(animal.attachItem(fruit, Symbol(u"heldItem")));
    // The refusing case runs first, so the mango is still in hand for the case that accepts.
    for (bool accepts : {false, true}) {
        items->accepts = accepts;
        auto* add = new animal::BehaviorAddItemToBlender(animal, blender);
        animal.pushBehavior(add);
        g_animalLog.clear();
        runFor(animal, *add, 2.0f);
        EXPECT_EQ(add->state(), accepts ? animal::Behavior::DONE : animal::Behavior::FAILED);
        EXPECT_EQ(animal.hasHeld(), !accepts);
        if (accepts) {
            EXPECT_EQ(g_animalLog.back(), "blender takes mango");
        }
        animal.popBehavior();
    }
}

TEST_F(BehaviorTest, DesireStandsByTheWishedItemsKindAndEndsWhenOneIsOnTheIsland) {
    world();
    animal::Animal& animal = monkey();
    auto& kind = addKind(u"( name: 'cake' edible: 'true' )");
    animal::AnimalAI* needs = animal.ai();
    ASSERT_NE(needs, nullptr);
    needs->setDesire(Symbol(u"cake"));
    // Setting the show timer to 0 shows that pushing the desire restarts it at 180 or more.
    needs->setShowTimer(0.0f);
    auto* desire = new animal::BehaviorDesire(animal, 0.0f);
    animal.pushBehavior(desire);
    EXPECT_EQ(actionOf(animal), "standHungry");
    EXPECT_GE(needs->showTimer(), 180.0f) << "the show timer restarts";
    animal.update(0.1f);
    EXPECT_TRUE(desire->isRunning());
    // Once an item of the wished kind is placed, the next update ends the desire.
    placeItem(kind, Vector3D(30, 0, 0));
    animal.update(0.1f);
    EXPECT_EQ(desire->state(), animal::Behavior::DONE);
    animal.clearBehaviors();
}

TEST_F(BehaviorTest, TheWishedItemsKindChoosesHowTheAnimalStands) {
    const struct {
        const char16_t* kind;
        const char* action;
    } cases[] = {
        {u"( name: 'soup' edible: 'true' drinkable: 'true' )", "standHungry"},
        {u"( name: 'tea' drinkable: 'true' sleepable: 'true' )", "standThirsty"},
        {u"( name: 'hammock' sleepable: 'true' )", "yawn"},
        {u"( name: 'kite' )", "standBored"},
    };
    world();
    animal::Animal& animal = monkey();
    for (const auto& c : cases) {
        const Symbol name = addKind(c.kind).name();
        animal.ai()->setDesire(name);
        animal.pushBehavior(new animal::BehaviorDesire(animal, 0.0f));
        EXPECT_EQ(actionOf(animal), c.action) << utf8(name);
        animal.popBehavior();
    }
    animal.ai()->setDesire(Symbol(u"nothingSold"));
    animal.pushBehavior(new animal::BehaviorDesire(animal, 0.0f));
    EXPECT_EQ(actionOf(animal), "standBored") << "an unknown item";
    animal.clearBehaviors();
}

TEST_F(BehaviorTest, SatisfactionRunsItsEffectAtTheHeadAndLevelsUpWhenFull) {
    world();
    animal::Animal& animal = monkey();
    animal::AnimalAI* needs = animal.ai();
    ASSERT_NE(needs, nullptr);
    // A point for each of the goals 0, 1 and 2 fills the animal's needs, so the satisfaction
    // pushed next raises the level to 1 at once.
    for (std::int32_t goal : {0, 1, 2}) needs->addPoint(goal);
    auto* satisfied = new animal::BehaviorSatisfied(animal);
    animal.pushBehavior(satisfied);
    // The effect is placed at the animal's head, 40 above its feet.
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"animalSatisfied at 0 40 0"});
    EXPECT_EQ(needs->level(), 1);
    // The one-second pose plays once and then ends, so the animal can choose again.
    animal.update(0.5f);
    EXPECT_TRUE(satisfied->isRunning()) << "half way through the pose";
    animal.update(0.6f);
    EXPECT_EQ(satisfied->state(), animal::Behavior::DONE);
    // The level stays at 1 after the pose ends, so no second level comes from the same
    // satisfaction.
    EXPECT_EQ(needs->level(), 1) << "one level per satisfaction";
    animal.clearBehaviors();
}

TEST_F(BehaviorTest, MovingToWhereTheAnimalStandsSucceedsAtOnce) {
    world();
    animal::Animal& animal = monkey();
    area().addOccupant(&animal);
    auto* go = new animal::BehaviorMoveToNode(animal, &area(), animal.position());
    animal.pushBehavior(go);
    // Even with nowhere to go, the move is still running right after the push and ends on the
    // first update.
    EXPECT_TRUE(go->isRunning());
    animal.update(0.05f);
    EXPECT_EQ(go->state(), animal::Behavior::DONE);
    animal.popBehavior();

    // A line that is not in the island's path graph cannot be reached.
    SidedLine apart(dictionary(u"( )"), {Vector3D(0, 300, 0), Vector3D(10, 300, 0)});
    auto* nowhere = new animal::BehaviorMoveToNode(animal, &apart.line, Vector3D(0, 300, 0));
    animal.pushBehavior(nowhere);
    // The line was never added to the island, so there is no route to it and the move fails at the
    // push.
    EXPECT_EQ(nowhere->state(), animal::Behavior::FAILED) << "no route";
    animal.clearBehaviors();
    area().removeOccupant(&animal);
}

}  // namespace behavior_testing
