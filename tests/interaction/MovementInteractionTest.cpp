// The simplest interactions: idling, waiting for the player, celebrating,
// walking up to another animal, walking to a position and wandering at
// random. Each is requested through its query and run by the island's
// interaction manager, as the director does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animal/AnimalAI.h"
#include "animal/Behaviors.h"
#include "animal/RouteTesting.h"
#include "interaction/InteractionAwaitUser.h"
#include "interaction/InteractionCelebrate.h"
#include "interaction/InteractionIdle.h"
#include "interaction/InteractionManager.h"
#include "interaction/InteractionMoveRandom.h"
#include "interaction/InteractionMoveToAnimal.h"
#include "interaction/InteractionMoveToPosition.h"
#include "interaction/GameQueriesTesting.h"
#include "interaction/InteractionRegistrations.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "math/Random.h"

namespace {

using namespace animal_testing;
using math::Vector3D;

// A flat world of 10 by 10 cells 20 apart from (-100, 0, 80) whose region
// "landItems" holds only x <= -80 and whose animal area spans x -60 .. 60 and
// z -30 .. 30.
const char16_t* const MOVEMENT_WORLD =
    u"[ ( name: 'world' seaFloor: 0 seaLevel: -50 gravity: 1000 "
    u"    gridSize: [ 10 10 ] gridScale: 20 gridOrigin: [ -100 0 80 ] "
    u"    animalArea: ( center: [ 0 0 0 ] extents: [ 60 100 30 ] ) "
    u"    regions: [ ( name: 'landItems' type: 'land' "
    u"                 lineMask: ( points: [ [ -1000 0 1000 ] [ -80 0 1000 ] [ -80 0 -1000 ] [ -1000 0 -1000 ] ] ) ) ] ) ]";

class MovementInteractionTest : public RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        // A fixed seed makes the random wander points and durations the same on every run.
        math::seedRandom(7);
        island = makeIslands(MOVEMENT_WORLD, u"[ ( definition: 'world' ) ]");
        ASSERT_NE(island, nullptr);
        fixCamera(island->camera());
        // Both movers are added with the same three figures, so only their starting positions set
        // them apart.
        monkeyType = addMover(u"monkey", 100, 50, 400);
        crabType = addMover(u"crab", 100, 50, 400);
        // The monkey starts at the area's left edge (x = -60) and the crab at x = 40, both inside
        // the animal area. Both are made occupants of the area node.
        monkey = &animalAt(monkeyType, Vector3D(-60, 0, 0));
        crab = &animalAt(crabType, Vector3D(40, 0, 0));
        area().addOccupant(monkey);
        area().addOccupant(crab);
    }
    void TearDown() override {
        // The interactions let go of their animals before these go.
        if (island::Island* current = island::Islands::instance().currentIsland())
            current->interactionManager().clear();
        RouteFixture::TearDown();
    }

    // What the query makes of the record at the level, added to the manager;
    // null when it is refused.
    interaction::Interaction* request(interaction::InteractionQuery& query, interaction::InteractionArgs& args,
                                      std::int32_t level) {
        // Follows the same sequence a real request takes: validate, then create, with the user
        // flag set only at INTERRUPT_USER, then add to the manager. A refusal from validate means
        // nothing is created or added.
        interaction::InteractionArgs* accepted = query.validate(args, level);
        if (!accepted) return nullptr;
        interaction::Interaction* made = query.create(accepted, level == interaction::INTERRUPT_USER);
        if (made) island->interactionManager().add(made);
        return made;
    }
    interaction::Interaction* requestFor(interaction::InteractionQuery& query, animal::Animal* animal,
                                         std::int32_t level) {
        // The record lives on the stack, and validate hands create the record it accepts.
        interaction::InteractionArgsAnimal args(animal);
        return request(query, args, level);
    }
    // Frames of 1/30 s, the animals first as the island runs them, for the
    // seconds or until the interaction is no longer its animal's.
    void run(float seconds) {
        // The frame count is seconds × 30, rounded: 1.9 s gives 57 frames, 0.2 s gives 6 and 1/30
        // s gives 1. The animals update before the manager in every frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 30.0f + 0.5f); ++frame) {
            monkey->update(1.0f / 30.0f);
            crab->update(1.0f / 30.0f);
            island->interactionManager().update(1.0f / 30.0f);
        }
    }
    // The time lies in [low, high], and the monkey's interaction of the name
    // runs until just before it and no longer just after it.
    void expectEndsAfter(const char16_t* name, float seconds, float low, float high) {
        // The time is first checked against its expected bounds. The interaction must then still
        // run 0.1 s before that time and be gone 0.1 s after it. For a 4.0 s time, 117 frames pass
        // with it running, and it must have ended after 6 more frames (4.1 s).
        EXPECT_GE(seconds, low);
        EXPECT_LE(seconds, high);
        run(seconds - 0.1f);
        EXPECT_TRUE(runs(*monkey, name)) << "before its time";
        run(0.2f);
        EXPECT_FALSE(runs(*monkey, name)) << "after its time";
    }
    static std::int32_t frontKind(const animal::Animal& animal) {
        // Returns -1 when the animal has no behavior, so the result never matches a real behavior
        // kind.
        return animal.currentBehavior() ? animal.currentBehavior()->kind() : -1;
    }
    // Whether the animal's current interaction is running and has the name.
    static bool runs(const animal::Animal& animal, const char16_t* name) {
        // An interaction that is finished but still attached to the animal does not count as
        // running.
        return animal.currentInteraction() && !animal.currentInteraction()->isFinished() &&
               animal.currentInteraction()->name() == Symbol(name);
    }

    island::Island* island = nullptr;
    animal::AnimalDefinition* monkeyType = nullptr;
    animal::AnimalDefinition* crabType = nullptr;
    animal::Animal* monkey = nullptr;
    animal::Animal* crab = nullptr;
};

// ---- the queries -----------------------------------------------------------------------------------

TEST_F(MovementInteractionTest, EachQueryHasItsNameGoalAndProposal) {
    interaction::InteractionQueryIdle idle;
    interaction::InteractionQueryAwaitUser awaitUser;
    interaction::InteractionQueryCelebrate celebrate;
    interaction::InteractionQueryMoveRandom moveRandom;
    interaction::InteractionQueryMoveToAnimal moveToAnimal;
    interaction::InteractionQueryMoveToPosition moveToPosition;
    const struct {
        interaction::InteractionQuery* query;
        const char* name;
        bool proposes;
        bool playOnly;
    } cases[] = {
        {&idle, "idle", true, false},           {&awaitUser, "awaitUser", false, false},
        {&celebrate, "celebrate", true, true},  {&moveRandom, "moveRandom", true, false},
        {&moveToAnimal, "moveToAnimal", false, false}, {&moveToPosition, "moveToPosition", false, false},
    };
    // The monkey is commanded here so that awaitUser's refusal to propose does not depend on that
    // flag.
    monkey->setCommanded(true);
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(c.query->name()), c.name);
        // Each query proposes at INTERRUPT_NONE. A proposal must be a plain animal record for the
        // monkey itself, and it is owned here and deleted after each case.
        std::unique_ptr<interaction::InteractionArgs> proposed(c.query->propose(*monkey, interaction::INTERRUPT_NONE));
        EXPECT_EQ(proposed != nullptr, c.proposes) << c.name;
        if (proposed) {
            auto* record = dynamic_cast<interaction::InteractionArgsAnimal*>(proposed.get());
            ASSERT_NE(record, nullptr) << c.name;
            EXPECT_EQ(record->animal, monkey);
        }
        // Walks every goal from GOAL_EAT through GOAL_NONE. Only celebrate serves a goal, and that
        // goal is GOAL_PLAY.
        for (std::int32_t goal = interaction::GOAL_EAT; goal <= interaction::GOAL_NONE; ++goal)
            EXPECT_EQ(c.query->servesGoal(goal), c.playOnly && goal == interaction::GOAL_PLAY) << c.name << " " << goal;
    }
}

TEST_F(MovementInteractionTest, TheStartUpCallRegistersEachQueryUnderItsName) {
    // The registry is searched while gameQueries is alive. Each of the six names must find a query
    // that reports the same name.
    game_queries_testing::RegisteredGameQueries gameQueries;
    interaction::InteractionQueryRegistry& registry = interaction::InteractionQueryRegistry::instance();
    const char16_t* const names[] = {u"awaitUser", u"celebrate", u"idle", u"moveRandom", u"moveToAnimal",
                                     u"moveToPosition"};
    for (const char16_t* name : names) {
        interaction::InteractionQuery* found = registry.find(Symbol(name));
        ASSERT_NE(found, nullptr) << String(name).toUtf8();
        EXPECT_EQ(found->name(), Symbol(name));
    }
}

TEST_F(MovementInteractionTest, ARecordOfAnotherKindOrABusyAnimalIsRefused) {
    interaction::InteractionQueryIdle idle;
    interaction::InteractionQueryMoveToPosition walk;
    interaction::InteractionQueryMoveToAnimal approach;
    // Each record is refused for its own reason: a record of the wrong class for idle, a plain
    // animal record or a null node for the walk, and for the approach a null target or the mover
    // aiming at itself.
    interaction::InteractionArgsAnimalItem otherKind(monkey, nullptr);
    interaction::InteractionArgsAnimalAnimal notAnAnimal(monkey, nullptr);
    interaction::InteractionArgsAnimalAnimal itself(monkey, monkey);
    interaction::InteractionArgsAnimal alone(monkey);
    interaction::InteractionArgsMoveToPosition nowhere(monkey, nullptr, Vector3D());
    EXPECT_EQ(idle.validate(otherKind, interaction::INTERRUPT_DIRECTOR), nullptr);
    EXPECT_EQ(walk.validate(alone, interaction::INTERRUPT_DIRECTOR), nullptr);
    EXPECT_EQ(walk.validate(nowhere, interaction::INTERRUPT_DIRECTOR), nullptr);
    EXPECT_EQ(approach.validate(notAnAnimal, interaction::INTERRUPT_DIRECTOR), nullptr);
    EXPECT_EQ(approach.validate(itself, interaction::INTERRUPT_DIRECTOR), nullptr);
    // create refuses a record of another kind too (and takes it).
    EXPECT_EQ(idle.create(new interaction::InteractionArgsAnimalItem(monkey, nullptr), false), nullptr);

    // The crab idles: the director's own choice (level 0) may not take it,
    // every level above may.
    ASSERT_NE(requestFor(idle, crab, interaction::INTERRUPT_NONE), nullptr);
    // The crab is now busy idling, which decides the level-0 outcome of this request.
    interaction::InteractionArgsAnimalAnimal toCrab(monkey, crab);
    EXPECT_EQ(approach.validate(toCrab, interaction::INTERRUPT_NONE), nullptr) << "the target is busy";
    for (std::int32_t level : {interaction::INTERRUPT_REACTION, interaction::INTERRUPT_USER,
                               interaction::INTERRUPT_DIRECTOR}) {
        // Every level above INTERRUPT_NONE accepts even though the target is busy. The accepted
        // record is owned here because nothing is created from it.
        std::unique_ptr<interaction::InteractionArgs> accepted(approach.validate(toCrab, level));
        EXPECT_NE(accepted, nullptr) << "level " << level;
    }
}

// ---- idling, waiting, celebrating ---------------------------------------------------------------

TEST_F(MovementInteractionTest, IdleNeverEndsUntilAnotherRequestTakesTheAnimal) {
    interaction::InteractionQueryIdle idle;
    interaction::Interaction* idling = requestFor(idle, monkey, interaction::INTERRUPT_NONE);
    ASSERT_NE(idling, nullptr);
    // Idling puts a single wait behavior on the monkey.
    EXPECT_EQ(frontKind(*monkey), animal::WAIT);
    // After 600 frames the idle is still running: it has no end of its own.
    run(20.0f);
    EXPECT_TRUE(runs(*monkey, u"idle"));
    // A second level-0 request is refused because the monkey is already busy.
    EXPECT_EQ(requestFor(idle, monkey, interaction::INTERRUPT_NONE), nullptr);

    interaction::InteractionQueryCelebrate celebrate;
    // A request at reaction level takes the monkey from idle. The celebration replaces both the
    // interaction and its wait, leaving one behavior.
    ASSERT_NE(requestFor(celebrate, monkey, interaction::INTERRUPT_REACTION), nullptr);
    EXPECT_TRUE(runs(*monkey, u"celebrate"));
    EXPECT_EQ(frontKind(*monkey), animal::CELEBRATE) << "the idle wait went with the idle interaction";
    EXPECT_EQ(monkey->behaviorCount(), 1u);
}

TEST_F(MovementInteractionTest, AwaitingTheUserNeedsTheCommandedFlagAndClearsItAfterTwoSeconds) {
    interaction::InteractionQueryAwaitUser awaitUser;
    // Without the commanded flag the request is refused even at the director's level.
    EXPECT_EQ(requestFor(awaitUser, monkey, interaction::INTERRUPT_DIRECTOR), nullptr) << "not commanded";
    // An item with no definition is used here only for its default interactionForAnimal.
    item::Item plain(nullptr);
    EXPECT_EQ(plain.interactionForAnimal(monkey), nullptr) << "an item's default is refused as well";

    monkey->setCommanded(true);
    interaction::Interaction* waiting = requestFor(awaitUser, monkey, interaction::INTERRUPT_NONE);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(frontKind(*monkey), animal::WAIT);
    // At 57 frames (1.9 s) the wait still runs and the flag is still set. After 6 more frames (2.1
    // s) the wait has ended and the flag is cleared.
    run(1.9f);
    EXPECT_TRUE(runs(*monkey, u"awaitUser"));
    EXPECT_TRUE(monkey->isCommanded());
    run(0.2f);
    EXPECT_FALSE(runs(*monkey, u"awaitUser")) << "finished (and gone) after two seconds";
    EXPECT_FALSE(monkey->isCommanded());

    // An item offers the same to a commanded animal, not yet running.
    monkey->setCommanded(true);
    // The offered interaction is never added to the manager, so it is owned here. It is not
    // user-initiated, its participant is the monkey, and a null animal gets nothing.
    std::unique_ptr<interaction::Interaction> offered(plain.interactionForAnimal(monkey));
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->name(), Symbol(u"awaitUser"));
    EXPECT_FALSE(offered->isUserInitiated());
    EXPECT_TRUE(offered->hasParticipant(monkey));
    EXPECT_EQ(plain.interactionForAnimal(nullptr), nullptr);
}

TEST_F(MovementInteractionTest, ACelebrationCountsAsPlayAndEndsAfterThreeToFiveSeconds) {
    animal::AnimalAI* needs = monkey->ai();
    ASSERT_NE(needs, nullptr);
    // Play points are read before the request, because requesting the celebration alone already
    // adds exactly 1.
    const float before = needs->points(animal::GOAL_PLAY);
    interaction::InteractionQueryCelebrate celebrate;
    auto* party = dynamic_cast<interaction::InteractionCelebrate*>(
        requestFor(celebrate, monkey, interaction::INTERRUPT_NONE));
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(needs->points(animal::GOAL_PLAY), before + 1.0f);
    // The celebration's own duration must lie between 3 and 5 s, and it is also the moment the
    // interaction ends.
    expectEndsAfter(u"celebrate", party->duration(), 3.0f, 5.0f);
}

// ---- walking -----------------------------------------------------------------------------------------

TEST_F(MovementInteractionTest, AMoverApproachesTheNearSideOfItsTargetWhichHoldsStill) {
    const struct {
        float moverX;
        float side;
    } cases[] = {{-60, -60}, {100, 60}, {40, 60}};
    interaction::InteractionQueryMoveToAnimal approach;
    for (const auto& c : cases) {
        monkey->setPosition(Vector3D(c.moverX, 0, 0));
        interaction::InteractionArgsAnimalAnimal args(monkey, crab);
        interaction::Interaction* going = request(approach, args, interaction::INTERRUPT_USER);
        ASSERT_NE(going, nullptr);
        // Both animals take part, and the crab is made to wait while the monkey approaches.
        EXPECT_TRUE(going->hasParticipant(monkey) && going->hasParticipant(crab));
        auto* move = dynamic_cast<animal::BehaviorMoveToObject*>(monkey->currentBehavior());
        ASSERT_NE(move, nullptr) << "mover at " << c.moverX;
        EXPECT_EQ(move->object(), crab);
        EXPECT_EQ(move->offset(), Vector3D(c.side, 0, 0)) << "mover at " << c.moverX;
        EXPECT_EQ(move->radius(), 10.0f);
        EXPECT_EQ(frontKind(*crab), animal::WAIT);
        // Aborting frees both animals, so the next case's request is accepted again.
        going->abort();
    }
    // Walked up, the interaction ends and both are free again.
    monkey->setPosition(Vector3D(-60, 0, 0));
    interaction::InteractionArgsAnimalAnimal args(monkey, crab);
    interaction::Interaction* going = request(approach, args, interaction::INTERRUPT_USER);
    ASSERT_NE(going, nullptr);
    // From x = -60 the monkey walks to the crab's left side, 40 - 60 = -20. After 90 frames it is
    // within 10 of that point, and the interaction has ended for both animals.
    run(3.0f);
    EXPECT_EQ(monkey->currentInteraction(), nullptr);
    EXPECT_EQ(crab->currentInteraction(), nullptr);
    EXPECT_NEAR(monkey->position().x, 40.0f - 60.0f, 10.0f);
}

TEST_F(MovementInteractionTest, TheFrameHoldsABoxOf200AroundEveryParticipant) {
    interaction::InteractionQueryMoveToAnimal approach;
    interaction::InteractionArgsAnimalAnimal args(monkey, crab);
    interaction::Interaction* going = request(approach, args, interaction::INTERRUPT_USER);
    ASSERT_NE(going, nullptr);
    // The monkey left of the crab, both on the ground.
    const math::Vector2D left = island->camera().project(monkey->position());
    const math::Vector2D right = island->camera().project(crab->position());
    ASSERT_LT(left.x, right.x);
    // The frame is the union of boxes reaching 100 to each side of every participant's projected
    // point, so it spans from the monkey's left edge to the crab's right edge.
    const math::Rectangle frame = going->boundingRectangle();
    EXPECT_NEAR(frame.m_x, left.x - 100.0f, 0.01f);
    EXPECT_NEAR(frame.right(), right.x + 100.0f, 0.01f);
    EXPECT_NEAR(frame.m_y, left.y - 100.0f, 0.01f);
    EXPECT_NEAR(frame.bottom(), left.y + 100.0f, 0.01f);
    EXPECT_EQ(interaction::objectScreenBox(*crab), math::Rectangle(right.x - 100.0f, right.y - 100.0f, 200.0f, 200.0f));
    EXPECT_EQ(going->director(), island->interactionManager().director());
    going->abort();
    // Once aborted, the interaction has no participants, and its frame is the empty rectangle.
    EXPECT_EQ(going->boundingRectangle(), math::Rectangle()) << "no participants left";
}

TEST_F(MovementInteractionTest, AWalkToAPositionEndsOnArrival) {
    interaction::InteractionQueryMoveToPosition walk;
    // The walk targets (0, 0, 20) inside the area node.
    interaction::InteractionArgsMoveToPosition args(monkey, &area(), Vector3D(0, 0, 20));
    interaction::Interaction* going = request(walk, args, interaction::INTERRUPT_USER);
    ASSERT_NE(going, nullptr);
    // Because the request was made at the user level, the interaction is user-initiated and the
    // monkey becomes commanded.
    EXPECT_TRUE(going->isUserInitiated());
    EXPECT_TRUE(monkey->isCommanded()) << "the player's walk commands the monkey";
    EXPECT_EQ(frontKind(*monkey), animal::MOVE_TO_NODE);
    // 90 frames are enough for the monkey to come within 5 of the target in x and in z, after
    // which the walk ends by itself.
    run(3.0f);
    EXPECT_EQ(monkey->currentInteraction(), nullptr);
    EXPECT_NEAR(monkey->position().x, 0.0f, 5.0f);
    EXPECT_NEAR(monkey->position().z, 20.0f, 5.0f);
}

// ---- wandering ---------------------------------------------------------------------------------------

TEST_F(MovementInteractionTest, AWanderPointIsMovedOntoTheLandItemsOutlineBeforeTheAnimalAreaClamp) {
    interaction::InteractionQueryMoveRandom wander;
    // Each draw is aborted before the next one, so the next level-0 request finds the monkey free.
    // The fixed seed makes all 20 draws the same on every run.
    for (int draw = 0; draw < 20; ++draw) {
        interaction::Interaction* going = requestFor(wander, monkey, interaction::INTERRUPT_NONE);
        ASSERT_NE(going, nullptr);
        auto* move = dynamic_cast<animal::BehaviorMoveToNode*>(monkey->currentBehavior());
        ASSERT_NE(move, nullptr) << "draw " << draw;
        // The wander goes to the area node, not to a path line, since this island has no lines.
        EXPECT_EQ(move->node(), &area());
        // Onto the outline at x = -80 first, then into the area's -60 .. 60.
        EXPECT_EQ(move->point().x, -60.0f) << "draw " << draw;
        EXPECT_GE(move->point().z, -30.0f);
        EXPECT_LE(move->point().z, 30.0f);
        going->abort();
    }
}

TEST_F(MovementInteractionTest, AWanderRestsOneToThreeSecondsAfterArriving) {
    interaction::InteractionQueryMoveRandom wander;
    auto* going = dynamic_cast<interaction::InteractionMoveRandom*>(
        requestFor(wander, monkey, interaction::INTERRUPT_NONE));
    ASSERT_NE(going, nullptr);
    float walked = 0.0f;
    // The loop is capped at 5 s, or 150 frames, so a monkey that never arrives fails the assert
    // below instead of looping forever.
    while (frontKind(*monkey) == animal::MOVE_TO_NODE && walked < 5.0f) {
        run(1.0f / 30.0f);
        walked += 1.0f / 30.0f;
    }
    ASSERT_EQ(frontKind(*monkey), animal::WAIT) << "arrived";
    // The rest begins on arrival, and its duration must lie between 1 and 3 s.
    expectEndsAfter(u"moveRandom", going->restDuration(), 1.0f, 3.0f);
    EXPECT_EQ(monkey->currentInteraction(), nullptr);
}

TEST_F(MovementInteractionTest, AWanderFromALineNeverGoesToALine) {
    // Both lines lie at height 30: one over x -20 .. 20, the other over x 30 .. 70.
    StraightLine first{{Vector3D(-20, 30, 0), Vector3D(20, 30, 0)}};
    StraightLine second{{Vector3D(30, 30, 0), Vector3D(70, 30, 0)}};
    island->addPathNode(&first);
    island->addPathNode(&second);
    interaction::InteractionQueryMoveRandom wander;
    // From the ground a line is drawn now and then; from a line never.
    for (const bool onLine : {false, true}) {
        if (onLine) {
            // For the second pass the monkey sits on the first line at (0, 30, 0) and occupies it.
            monkey->setPosition(Vector3D(0, 30, 0));
            first.addOccupant(monkey);
        }
        int toLines = 0;
        for (int draw = 0; draw < 30; ++draw) {
            interaction::Interaction* going = requestFor(wander, monkey, interaction::INTERRUPT_NONE);
            ASSERT_NE(going, nullptr);
            auto* move = dynamic_cast<animal::BehaviorMoveToNode*>(monkey->currentBehavior());
            // Any move to a node other than the area counts as a draw that went to a line.
            if (move && move->node() != &area()) ++toLines;
            going->abort();
        }
        if (onLine)
            EXPECT_EQ(toLines, 0);
        else
            EXPECT_GT(toLines, 0);
    }
    // The lines are locals, so the interactions are cleared and the occupant and both nodes are
    // removed from the island before the lines go out of scope.
    island->interactionManager().clear();
    first.removeOccupant(monkey);
    island->removePathNode(&first);
    island->removePathNode(&second);
}

TEST_F(MovementInteractionTest, AWanderWithNowhereToGoEndsAtOnce) {
    // No island at all, and an island without cells.
    monkey->setCurrentNode(nullptr);
    crab->setCurrentNode(nullptr);
    island::Islands::destroyInstance();
    interaction::InteractionQueryMoveRandom wander;
    interaction::InteractionArgsAnimal args(monkey);
    // With no current island, create still returns an interaction, but it is finished from the
    // start and gives the monkey no behavior. Because it was never added to the manager, it is
    // owned and deleted here.
    std::unique_ptr<interaction::Interaction> nowhere(wander.create(wander.validate(args, 0), false));
    ASSERT_NE(nowhere, nullptr);
    EXPECT_TRUE(nowhere->isFinished());
    EXPECT_FALSE(monkey->hasBehaviors());
    nowhere.reset();

    // An island with no grid gives the same result through the manager: the wander is finished at
    // once and leaves no behavior.
    island = makeIslands(u"[ ( name: 'bare' seaFloor: 0 seaLevel: -50 ) ]", u"[ ( definition: 'bare' ) ]");
    ASSERT_NE(island, nullptr);
    interaction::Interaction* going = requestFor(wander, monkey, interaction::INTERRUPT_NONE);
    ASSERT_NE(going, nullptr);
    EXPECT_TRUE(going->isFinished());
    EXPECT_FALSE(monkey->hasBehaviors());
}

}  // namespace
