// The rest interactions: which needs they serve and when they take an animal,
// the points to sleep of sitting and sleeping, the held item put back before
// yawning and sleeping, and where an animal goes to sleep.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/InteractionKindTesting.h"
#include "interaction/RestInteractions.h"
#include "island/IslandDefinition.h"

namespace interaction_kind_testing {

namespace {

// The behaviour names expected on the animal's queue right after the interaction starts.
struct RestQueryCase {
    interaction::InteractionQuery* query;
    const char* name;
    // Stand has GOAL_NONE; the goal loop below expects servesGoal to be false for every goal,
    // GOAL_NONE included.
    std::int32_t goal;  // the one goal served; GOAL_NONE for none
    std::vector<std::string> queue;
};

}  // namespace

class RestInteractionsTest : public InteractionKindTest {
protected:
    // Read from the animal's AI for the sleep goal; the tests compare it before and after each
    // interaction.
    float sleepPoints(animal::Animal& animal) { return animal.ai()->points(interaction::GOAL_SLEEP); }
    // The stick kind is made on first use and reused; each call places a new stick at (5, 0, 0)
    // and attaches it to the heldItem attachment.
    NoticingItem* holdStick(animal::Animal& animal) {
        if (!stickKind) stickKind = &noticingKind(u"( name: 'stick' pickUpable: 'true' )");
        NoticingItem* stick = place(*stickKind, Vector3D(5, 0, 0));
        EXPECT_TRUE(animal.attachItem(stick, Symbol(u"heldItem")));
        return stick;
    }
    NoticingKind* stickKind = nullptr;
};

TEST_F(RestInteractionsTest, EachQueryServesItsGoalTakesAvailableAnimalsAndQueuesItsBehaviours) {
    requestWorld();
    animal::Animal& animal = monkey();
    interaction::InteractionQuerySit sit;
    interaction::InteractionQueryStand stand;
    interaction::InteractionQueryYawn yawn;
    interaction::InteractionQuerySleep sleep;
    interaction::InteractionQuerySatisfied satisfied;
    const RestQueryCase cases[] = {
        {&sit, "sit", interaction::GOAL_SLEEP, {"wait"}},
        {&stand, "stand", interaction::GOAL_NONE, {"wait"}},
        {&yawn, "yawn", interaction::GOAL_SLEEP, {"simpleSkeleton yawn"}},
        {&sleep, "sleep", interaction::GOAL_SLEEP,
         {"moveToNode", "simpleSkeleton sleep", "simpleSkeleton wake"}},
        {&satisfied, "satisfied", interaction::GOAL_PLAY, {"satisfied"}},
    };
    for (const RestQueryCase& c : cases) {
        EXPECT_EQ(utf8(c.query->name()), c.name);
        // Every goal from 0 up to GOAL_NONE is asked, so any goal served besides the listed one
        // would fail here.
        for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
            EXPECT_EQ(c.query->servesGoal(goal), goal == c.goal && goal != interaction::GOAL_NONE)
                << c.name << " goal " << goal;

        // Busy in an interaction that lets nothing take it but the director.
        TestInteraction busy(u"busy");
        busy.assignParticipant(&animal);
        interaction::InteractionArgsAnimal args(&animal);
        for (std::int32_t level : {0, 1, 2}) {
            EXPECT_EQ(c.query->validate(args, level), nullptr) << c.name << " at " << level;
            EXPECT_EQ(c.query->propose(animal, level), nullptr) << c.name << " at " << level;
        }
        // The proposed record is owned here and must name the same animal.
        std::unique_ptr<interaction::InteractionArgs> proposed(c.query->propose(animal, interaction::INTERRUPT_DIRECTOR));
        ASSERT_NE(proposed, nullptr);
        EXPECT_EQ(static_cast<interaction::InteractionArgsAnimal&>(*proposed).animal, &animal);

        // Starting at the director level aborts the busy interaction and makes the new one the
        // animal's current interaction.
        interaction::Interaction* made = start(*c.query, args, interaction::INTERRUPT_DIRECTOR);
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_TRUE(busy.isFinished()) << "the busy interaction was aborted";
        EXPECT_EQ(utf8(made->name()), c.name);
        EXPECT_EQ(animal.currentInteraction(), made);
        EXPECT_EQ(queueOf(animal), c.queue) << c.name;
        // Clearing the manager between cases lets the next query start on a free animal.
        manager().clear();
    }
}

TEST_F(RestInteractionsTest, ARecordOfAnotherKindIsRefused) {
    requestWorld();
    animal::Animal& animal = monkey();
    interaction::InteractionQuerySleep sleep;
    struct OtherRecord : interaction::InteractionArgs {
        void assignParticipants(interaction::Interaction&) override {}
    } other;
    // The sleep query refuses a record that is not an animal record.
    EXPECT_EQ(sleep.validate(other, interaction::INTERRUPT_DIRECTOR), nullptr);
    // create is given ownership of a new record and returns null for this kind.
    EXPECT_EQ(sleep.create(new OtherRecord, false), nullptr) << "the record is deleted (the leak check sees it)";
    EXPECT_FALSE(animal.hasBehaviors());
}

TEST_F(RestInteractionsTest, SitGivesItsPointWhenTheWaitIsDoneAndNoneWhenAborted) {
    requestWorld();
    animal::Animal& animal = monkey();
    interaction::InteractionQuerySit sit;
    interaction::InteractionQueryStand stand;
    interaction::InteractionArgsAnimal args(&animal);

    interaction::Interaction* aborted = start(sit, args);
    ASSERT_NE(aborted, nullptr);
    ASSERT_TRUE(animal.isFrontBehavior(animal::WAIT));
    aborted->abort();
    // A zero-length update follows the abort before the points are read, and the aborted sit gives
    // no point.
    manager().update(0.0f);
    EXPECT_EQ(sleepPoints(animal), 0.0f);

    ASSERT_NE(start(sit, args), nullptr);
    // Finishing the front wait ends the sit, and it gives exactly one sleep point.
    completeFront(animal);
    EXPECT_EQ(sleepPoints(animal), 1.0f);
    EXPECT_EQ(animal.currentInteraction(), nullptr) << "the sit ended with its wait and went";

    ASSERT_NE(start(stand, args), nullptr);
    completeFront(animal);
    // The point from the sit stays at 1.0 after the stand.
    EXPECT_EQ(sleepPoints(animal), 1.0f) << "standing gives nothing";
}

TEST_F(RestInteractionsTest, SittingAndStandingEndAfterOneToFiveSecondsAYawnAndSatisfactionWithTheirAnimation) {
    requestWorld();
    animal::Animal& animal = monkey();  // every action plays for a second
    interaction::InteractionQuerySit sit;
    interaction::InteractionQueryStand stand;
    interaction::InteractionQueryYawn yawn;
    interaction::InteractionQuerySatisfied satisfied;
    const struct {
        interaction::InteractionQuery* query;
        float shortest;
        float longest;
    } cases[] = {{&sit, 1.0f, 5.2f}, {&stand, 1.0f, 5.2f}, {&yawn, 1.0f, 1.2f},
                 {&satisfied, 1.0f, 1.2f}};
    for (const auto& c : cases) {
        interaction::InteractionArgsAnimal args(&animal);
        ASSERT_NE(start(*c.query, args), nullptr);
        const float took = runUntilFree(animal, 8.0f);
        EXPECT_GE(took, c.shortest) << utf8(c.query->name());
        EXPECT_LE(took, c.longest) << utf8(c.query->name());
    }
}

TEST_F(RestInteractionsTest, YawnAndSleepPutBackTheHeldItemFirstSitAndStandKeepIt) {
    requestWorld();
    animal::Animal& animal = monkey();
    interaction::InteractionQuerySit sit;
    interaction::InteractionQueryStand stand;
    interaction::InteractionQueryYawn yawn;
    interaction::InteractionQuerySleep sleep;
    const struct {
        interaction::InteractionQuery* query;
        bool putsBack;
    } cases[] = {{&sit, false}, {&stand, false}, {&yawn, true}, {&sleep, true}};
    island::Island* island = island::Islands::instance().currentIsland();
    for (const auto& c : cases) {
        NoticingItem* stick = holdStick(animal);
        interaction::InteractionArgsAnimal args(&animal);
        ASSERT_NE(start(*c.query, args), nullptr);
        // Putting the item back happens as soon as the interaction starts: right after start, a
        // yawn or sleep animal holds nothing and the stick is back on the island.
        EXPECT_EQ(animal.hasHeld(), !c.putsBack) << utf8(c.query->name());
        EXPECT_EQ(island->firstItemNamed(Symbol(u"stick")) == stick, c.putsBack) << utf8(c.query->name());
        manager().clear();
        // Cleanup differs by case: a kept stick is detached, and a stick that was put back is
        // removed from the island.
        if (animal.hasHeld()) animal.removeHeld();
        if (c.putsBack) island->removeObject(stick);  // deletes it
    }
}

TEST_F(RestInteractionsTest, SleepGivesItsPointAtOnceAndSitsDownFirstOnlyWithThatAction) {
    requestWorld();
    animal::Animal& plain = monkey();
    interaction::InteractionQuerySleep sleep;
    interaction::InteractionArgsAnimal args(&plain);
    interaction::Interaction* made = start(sleep, args);
    ASSERT_NE(made, nullptr);
    // The point is given when the sleep starts, not when it finishes, and the abort below does not
    // take it back.
    EXPECT_EQ(sleepPoints(plain), 1.0f);
    // Index 1 is the sleep skeleton behind the walk, and its length falls between 10 and 30
    // seconds.
    const auto* asleep = dynamic_cast<const animal::BehaviorSimpleSkeleton*>(plain.behaviorAt(1));
    ASSERT_NE(asleep, nullptr);
    EXPECT_GE(asleep->duration(), 10.0f);
    EXPECT_LE(asleep->duration(), 30.0f);
    made->abort();
    manager().update(0.0f);
    EXPECT_EQ(sleepPoints(plain), 1.0f) << "kept when aborted";

    animal::AnimalDefinition* sitter =
        addDefinition(u"( name: 'sitter' actions: ( default: ( ) sitToSleep: ( ) sleep: ( ) wake: ( ) ) )");
    animal::Animal& sitting = animalAt(sitter, Vector3D(0, 0, 0));
    interaction::InteractionArgsAnimal sitterArgs(&sitting);
    ASSERT_NE(start(sleep, sitterArgs), nullptr);
    EXPECT_EQ(queueOf(sitting), (std::vector<std::string>{"moveToNode", "simpleSkeleton sitToSleep",
                                                          "simpleSkeleton sleep", "simpleSkeleton wake"}));
}

TEST_F(RestInteractionsTest, TheSleepingSpotIs20FromTheNearestBedOnTheAnimalsSide) {
    requestWorld();
    animal::Animal& animal = monkey();
    animal.setPosition(Vector3D(0, 0, 0));
    NoticingKind& hammock = noticingKind(u"( name: 'hammock' sleepable: 'true' sleepOffset: [ 0 0 -10 ] )");
    NoticingKind& rock = noticingKind(u"( name: 'rock' )");
    // The rock has no sleepable key and is not chosen although it is nearest.
    place(rock, Vector3D(5, 0, 0));
    place(hammock, Vector3D(0, 0, 100));
    NoticingItem* first = place(hammock, Vector3D(60, 0, 0));
    place(hammock, Vector3D(-60, 0, 0));
    // Bed points include the offset: (60, 0, -10) and (-60, 0, -10) are both sqrt(3600 + 100) ≈
    // 60.8 away and (0, 0, 90) is 90 away, so the tie goes to the hammock placed first.
    const Vector3D spot = interaction::InteractionSleep::sleepingSpot(animal);
    // The bed point (60, 0, -10); the animal lies to its west-north.
    const Vector3D bed = first->position() + Vector3D(0, 0, -10);
    EXPECT_NEAR((spot - bed).length(), 20.0f, 1e-3f);
    // From the bed point (60, 0, -10), the animal at the origin lies along (-60, 0, 10), so the
    // spot 20 along that line has a smaller x and a larger z.
    EXPECT_LT(spot.x, bed.x) << "on the animal's side, at the first of the two equally near hammocks";
    EXPECT_GT(spot.z, bed.z);
    EXPECT_NEAR(spot.y, 0.0f, 1e-4f);

    interaction::InteractionQuerySleep sleep;
    interaction::InteractionArgsAnimal args(&animal);
    ASSERT_NE(start(sleep, args), nullptr);
    // The first queued behaviour walks on the test area to exactly that spot.
    const auto* walk = dynamic_cast<const animal::BehaviorMoveToNode*>(animal.behaviorAt(0));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->node(), &area());
    EXPECT_NEAR((walk->point() - spot).length(), 0.0f, 1e-4f);
}

TEST_F(RestInteractionsTest, InTheSeaWithoutABedTheSpotIsOnTheFirstLandRegionAtGroundHeight) {
    // Ground 0 everywhere under a sea at 50; a rock region, then two land ones.
    const char16_t* const definitions =
        u"[ ( name: 'sea' seaFloor: 0 seaLevel: 50 gridSize: [ 10 10 ] gridScale: 20 gridOrigin: [ -100 0 80 ] "
        u"regions: [ ( name: 'reef' type: 'rock' lineMask: ( points: [ [ 500 0 0 ] [ 600 0 0 ] [ 600 0 -100 ] ] ) ) "
        u"( name: 'beach' type: 'land' lineMask: ( points: [ [ 100 0 0 ] [ 200 0 0 ] [ 200 0 -100 ] [ 100 0 -100 ] ] ) ) "
        u"( name: 'cove' type: 'land' lineMask: ( points: [ [ -20 0 -20 ] [ 20 0 -20 ] [ 20 0 -60 ] ] ) ) ] ) ]";
    // A height of 30 lies under the sea level of 50, so both animals below are in the sea, and no
    // bed has been placed.
    island::Island* island = makeIslands(definitions, u"[ ( definition: 'sea' ) ]");
    ASSERT_NE(island, nullptr);
    animal::Animal& animal = monkey();
    const struct {
        Vector3D at;
        Vector3D spot;
    } cases[] = {
        {Vector3D(0, 30, -50), Vector3D(100, 0, -50)},  // the cove is nearer, but only the first land region counts
        {Vector3D(150, 30, -50), Vector3D(150, 0, -50)},  // inside the beach: stays, at the ground
    };
    for (const auto& c : cases) {
        animal.setPosition(c.at);
        const Vector3D spot = interaction::InteractionSleep::sleepingSpot(animal);
        EXPECT_NEAR((spot - c.spot).length(), 0.0f, 1e-3f) << placeText(c.at) << " gave " << placeText(spot);
    }
}

}  // namespace interaction_kind_testing
