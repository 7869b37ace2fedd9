// Climbing: which line point a click sends the monkey to, when the query
// refuses, the player's climb that ends on arrival and the animal's own climb
// that rests and then, half of the time, asks for another one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/ClimbItem.h"
#include "interaction/InteractionKindTesting.h"
#include "item/AttachLine.h"

namespace interaction_kind_testing {

// An animal that may not enter the lines it is told to refuse.
class LineRefusingAnimal : public animal::Animal {
public:
    using animal::Animal::Animal;
    // Refusal compares node addresses, so only the exact line objects listed are refused. Every
    // other node falls back to the base rule.
    bool canEnter(island::WorldPathNode& node) override {
        for (const island::WorldPathNode* refused : refusedLines)
            if (refused == &node) return false;
        return animal::Animal::canEnter(node);
    }
    std::vector<const island::WorldPathNode*> refusedLines;
};

// The climber is owned by the fixture. TearDown clears the island's interactions and removes the
// climber from the area before resetting it, so neither one is left pointing at a destroyed
// animal.
class ClimbItemTest : public InteractionKindTest {
protected:
    void SetUp() override {
        InteractionKindTest::SetUp();
        requestWorld();
        climber = std::make_unique<LineRefusingAnimal>(addMover(u"monkey", 100, 50, 300));
        climber->setPosition(Vector3D(0, 0, 0));
        area().addOccupant(climber.get());
        // Two parallel bars 50 apart, 20 up; the second kind lists them the other way round.
        bars = &noticingKind(u"( name: 'bars' attachLines: [ ( name: 'front' points: [ [ 0 20 0 ] [ 100 20 0 ] ] ) "
                             u"( name: 'back' points: [ [ 0 20 -50 ] [ 100 20 -50 ] ] ) ] )");
        barsBackFirst = &noticingKind(u"( name: 'barsBackFirst' attachLines: [ ( name: 'back' points: [ [ 0 20 -50 ] "
                                      u"[ 100 20 -50 ] ] ) ( name: 'front' points: [ [ 0 20 0 ] [ 100 20 0 ] ] ) ] )");
    }
    void TearDown() override {
        if (island::Island* island = island::Islands::instance().currentIsland()) {
            island->interactionManager().clear();
            if (island->area()) island->area()->removeOccupant(climber.get());
        }
        climber.reset();
        InteractionKindTest::TearDown();
    }

    // The line and point the climber's queued walk goes to ("front 10 20 0"), or "none".
    std::string walkOf(const animal::Animal& animal) {
        // Only the first queued BehaviorMoveToNode is reported. A node that is not an attach line
        // is written as "area".
        for (unsigned i = 0; i < animal.behaviorCount(); ++i)
            if (auto* walk = dynamic_cast<const animal::BehaviorMoveToNode*>(animal.behaviorAt(i))) {
                const item::AttachLine* line = walk->node()->asAttachLine();
                return (line ? utf8(line->name()) : std::string("area")) + " " + placeText(walk->point());
            }
        return "none";
    }
    // Play points come from the climber's AI. The resting test expects them to rise by one each
    // round.
    float playPoints() { return climber->ai()->points(interaction::GOAL_PLAY); }

    interaction::InteractionQueryClimbItem query;
    NoticingKind* bars = nullptr;
    NoticingKind* barsBackFirst = nullptr;
    std::unique_ptr<LineRefusingAnimal> climber;
};

// Click (10,20,-10) is 10 from the front and 40 from the back, so it goes to the front. Click
// (30,25,-40) is about 40.3 from the front and 11.2 from the back, so it goes to the back. Click
// (40,20,-25) is 25 from each, so the first listed line wins, which is front for bars and back for
// reversed. Click (150,20,-10) is clamped to x 100 on the front, about 51 away against 64 for the
// back.
TEST_F(ClimbItemTest, AClickGoesToTheNearestReachableLinePointTheFirstListedOnATie) {
    NoticingItem* item = place(*bars, Vector3D(0, 0, 0));
    NoticingItem* reversed = place(*barsBackFirst, Vector3D(0, 0, 0));
    const struct {
        NoticingItem* item;
        Vector3D click;
        bool refuseFront;
        const char* walk;
    } cases[] = {
        {item, Vector3D(10, 20, -10), false, "front 10 20 0"},
        {item, Vector3D(30, 25, -40), false, "back 30 20 -50"},
        {item, Vector3D(10, 20, -10), true, "back 10 20 -50"},  // the nearer one cannot be reached
        {item, Vector3D(40, 20, -25), false, "front 40 20 0"},
        {reversed, Vector3D(40, 20, -25), false, "back 40 20 -50"},
        {item, Vector3D(150, 20, -10), false, "front 100 20 0"},  // beyond the end: the line's last point
    };
    for (const auto& c : cases) {
        climber->refusedLines.clear();
        // The refused line is looked up by name on the item being clicked, so the refusal applies
        // to that item's own front bar.
        if (c.refuseFront) climber->refusedLines.push_back(c.item->attachLineNamed(Symbol(u"front")));
        interaction::InteractionArgsClimbItem args(climber.get(), c.item, false, true, c.click);
        interaction::Interaction* made = start(query, args, interaction::INTERRUPT_USER);
        ASSERT_NE(made, nullptr) << placeText(c.click);
        EXPECT_EQ(walkOf(*climber), c.walk) << placeText(c.click);
        manager().clear();
    }
}

TEST_F(ClimbItemTest, ValidateWantsAnAvailableAnimalAndAReachableFirstLinePoint) {
    NoticingItem* item = place(*bars, Vector3D(0, 0, 0));
    NoticingItem* bare = place(u"( name: 'stone' )", Vector3D(40, 0, 0));
    interaction::InteractionArgsClimbItem args(climber.get(), item, false, true, Vector3D(10, 20, 0));
    // At INTERRUPT_NONE the copy keeps the item, both flags and the clicked point as given.
    std::unique_ptr<interaction::InteractionArgs> copy(query.validate(args, interaction::INTERRUPT_NONE));
    ASSERT_NE(copy, nullptr);
    auto& copied = static_cast<interaction::InteractionArgsClimbItem&>(*copy);
    EXPECT_EQ(copied.item, item);
    EXPECT_FALSE(copied.firstFlag);
    EXPECT_TRUE(copied.secondFlag);
    EXPECT_EQ(placeText(copied.point), "10 20 0");

    climber->refusedLines = {item->attachLine(0)};
    EXPECT_NE(std::unique_ptr<interaction::InteractionArgs>(query.validate(args, 0)), nullptr) << "the back bar";
    climber->refusedLines = {item->attachLine(0), item->attachLine(1)};
    EXPECT_EQ(query.validate(args, 0), nullptr) << "no line to reach";
    climber->refusedLines.clear();

    interaction::InteractionArgsClimbItem onBare(climber.get(), bare, false, true, Vector3D());
    EXPECT_EQ(query.validate(onBare, 0), nullptr) << "an item without lines";

    // While the climber takes part in another interaction, validate at the user level and propose
    // both refuse. Once that interaction is interruptible at level 2, validate succeeds.
    TestInteraction busy(u"busy");
    busy.assignParticipant(climber.get());
    EXPECT_EQ(query.validate(args, interaction::INTERRUPT_USER), nullptr);
    EXPECT_EQ(query.propose(*climber, interaction::INTERRUPT_USER), nullptr);
    busy.level2 = true;
    EXPECT_NE(std::unique_ptr<interaction::InteractionArgs>(query.validate(args, interaction::INTERRUPT_USER)),
              nullptr);
    // Releasing the busy interaction leaves the climber free for the goal checks and for TearDown.
    busy.releaseParticipants();

    // Climbing serves GOAL_PLAY and no other goal from 0 through GOAL_NONE.
    for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
        EXPECT_EQ(query.servesGoal(goal), goal == interaction::GOAL_PLAY) << goal;
}

TEST_F(ClimbItemTest, TheProposalIsAReachableItemWithLinesAndWithoutOneThereIsNone) {
    place(u"( name: 'stone' )", Vector3D(40, 0, 0));
    // A stone without attach lines yields no proposal.
    EXPECT_EQ(query.propose(*climber, 0), nullptr) << "nothing to climb";
    NoticingItem* item = place(*bars, Vector3D(0, 0, 0));
    climber->refusedLines = {item->attachLine(0), item->attachLine(1)};
    EXPECT_EQ(query.propose(*climber, 0), nullptr) << "nothing reachable";
    climber->refusedLines = {item->attachLine(0)};
    // With the front refused, the proposal names the climber and the bars, sets the first flag
    // (keep climbing), clears the second flag (no click target) and leaves the point at the
    // origin.
    std::unique_ptr<interaction::InteractionArgs> proposed(query.propose(*climber, 0));
    ASSERT_NE(proposed, nullptr);
    auto& args = static_cast<interaction::InteractionArgsClimbItem&>(*proposed);
    EXPECT_EQ(args.animal, climber.get());
    EXPECT_EQ(args.item, item);
    EXPECT_TRUE(args.firstFlag) << "keeps climbing";
    EXPECT_FALSE(args.secondFlag) << "no target";
    EXPECT_EQ(placeText(args.point), "0 0 0");

    // Its climb goes to a random point of the one line it can reach.
    interaction::Interaction* made = query.create(proposed.release(), false);
    ASSERT_NE(made, nullptr);
    manager().add(made);
    EXPECT_EQ(walkOf(*climber).substr(0, 4), "back");
}

// When both lines are refused, adding the climb to the manager finishes it immediately and queues
// nothing.
TEST_F(ClimbItemTest, AClimbWithNoReachableLineIsFinishedAtOnce) {
    NoticingItem* item = place(*bars, Vector3D(0, 0, 0));
    climber->refusedLines = {item->attachLine(0), item->attachLine(1)};
    interaction::Interaction* made =
        query.create(new interaction::InteractionArgsClimbItem(climber.get(), item, true, false, Vector3D()), false);
    ASSERT_NE(made, nullptr);
    manager().add(made);
    EXPECT_TRUE(made->isFinished());
    EXPECT_FALSE(climber->hasBehaviors());
}

// A player's climb ends when the walk completes, earns one play point and logs no further request.
TEST_F(ClimbItemTest, ThePlayersClimbEndsOnArrivalWithAPointToPlay) {
    NoticingItem* item = place(*bars, Vector3D(0, 0, 0));
    interaction::InteractionArgsClimbItem args(climber.get(), item, false, true, Vector3D(10, 20, 0));
    interaction::Interaction* made = start(query, args, interaction::INTERRUPT_USER);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isUserInitiated());
    completeFront(*climber);
    EXPECT_EQ(playPoints(), 1.0f);
    EXPECT_EQ(climber->currentInteraction(), nullptr) << "ended and gone";
    EXPECT_TRUE(g_requestLog.empty());
}

TEST_F(ClimbItemTest, TheAnimalsOwnClimbRestsThenHalfOfTheTimeAsksForAnotherAtTheReactionLevel) {
    NoticingItem* item = place(*bars, Vector3D(0, 0, 0));
    int continued = 0;
    const int rounds = 8;
    // Each round starts an autonomous climb on the same bars. Arrival leaves it RESTING with a
    // wait queued, and play points keep growing, so after round n they equal n.
    for (int seed = 1; seed <= rounds; ++seed) {
        g_requestLog.clear();
        interaction::InteractionArgsClimbItem args(climber.get(), item, true, false, Vector3D());
        auto* made = static_cast<interaction::InteractionClimbItem*>(start(query, args));
        ASSERT_NE(made, nullptr);
        EXPECT_NE(walkOf(*climber), "none");
        completeFront(*climber);
        EXPECT_EQ(made->state(), interaction::InteractionClimbItem::RESTING);
        EXPECT_EQ(queueOf(*climber), std::vector<std::string>{"wait"});
        EXPECT_EQ(playPoints(), static_cast<float>(seed));

        // The random generator is seeded, one draw predicts the outcome, and then it is reseeded
        // so the interaction's own draw at the end of the wait is that same value. The prediction
        // only holds if that draw is the first after seeding.
        const std::uint32_t spread = static_cast<std::uint32_t>(seed) * 3001u;
        math::seedRandom(spread);
        const bool expected = math::randomFloat(0.0f, 1.0f) < 0.5f;
        math::seedRandom(spread);
        // Requests are granted only while the wait completes, so a requested climb can actually
        // take over.
        RequestLoggingDirector::grants = true;
        completeFront(*climber);
        RequestLoggingDirector::grants = false;
        if (expected) {
            ++continued;
            EXPECT_EQ(g_requestLog, std::vector<std::string>{"climbItem at 1"}) << seed;
            ASSERT_NE(climber->currentInteraction(), nullptr);
            EXPECT_NE(climber->currentInteraction(), static_cast<interaction::Interaction*>(made))
                << "a new climb took over";
            EXPECT_EQ(utf8(climber->currentInteraction()->name()), "climbItem");
            // A queued walk means the new climb started moving at once.
            EXPECT_EQ(walkOf(*climber).find("none"), std::string::npos);
        } else {
            EXPECT_TRUE(g_requestLog.empty()) << seed;
            EXPECT_EQ(climber->currentInteraction(), nullptr) << "ended";
        }
        // Clearing the manager lets the next round start with no interaction and an empty queue.
        manager().clear();
    }
    // Across the eight seeds both outcomes must occur, which shows the continuation is a coin flip
    // and not fixed.
    EXPECT_GT(continued, 0);
    EXPECT_LT(continued, rounds);
}

TEST_F(ClimbItemTest, TheRestLastsHalfASecondToTwoSeconds) {
    NoticingItem* item = place(*bars, Vector3D(0, 0, 0));
    interaction::InteractionArgsClimbItem args(climber.get(), item, true, false, Vector3D());
    ASSERT_NE(start(query, args), nullptr);
    completeFront(*climber);
    ASSERT_TRUE(climber->isFrontBehavior(animal::WAIT));
    float rested = 0.0f;
    // Time advances in 0.05-second steps, at most 3 seconds, while the wait is still at the front.
    // The 2.1 upper bound leaves room for the steps overshooting 2 seconds.
    for (; rested < 3.0f && climber->isFrontBehavior(animal::WAIT); rested += 0.05f) {
        climber->update(0.05f);
        manager().update(0.05f);
    }
    EXPECT_GE(rested, 0.5f);
    EXPECT_LE(rested, 2.1f);
}

}  // namespace interaction_kind_testing
