// Riding the sea turtle: the monkey alone rides, puts down what it holds
// first, walks up to the turtle and climbs on; only a quest director's
// request takes it off again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/GameQueriesTesting.h"
#include "interaction/InteractionKindTesting.h"
#include "interaction/RideTurtleInteraction.h"

namespace interaction_kind_testing {

// The sea turtle kind is made on first use and shared by every turtle placed in a test.
class RideTurtleTest : public InteractionKindTest {
protected:
    NoticingItem* turtleAt(const Vector3D& at) {
        if (!m_turtleKind) m_turtleKind = &noticingKind(u"( name: 'seaTurtle' )");
        return place(*m_turtleKind, at);
    }
    NoticingKind* m_turtleKind = nullptr;
};

TEST_F(RideTurtleTest, OnlyTheMonkeyRidesAndOnlyWhenAvailable) {
    const struct {
        const char* what;
        bool crab;
        bool withTurtle;
        bool busy;
        std::int32_t level;
        bool rides;
    } cases[] = {
        {"monkey", false, true, false, 2, true},      {"crab", true, true, false, 2, false},
        {"no turtle", false, false, false, 2, false}, {"busy, player", false, true, true, 2, false},
        {"busy, quest", false, true, true, 3, true},
    };
    for (const auto& c : cases) {
        requestWorld();
        animal::Animal& animal =
            c.crab ? animalAt(addMover(u"crab", 100, 100, 0), Vector3D(0, 0, 0)) : monkey();
        NoticingItem* turtle = turtleAt(Vector3D(100, 0, 0));
        TestInteraction busy(u"busy");
        if (c.busy) busy.assignParticipant(&animal);
        interaction::InteractionQueryRideTurtle query;
        interaction::InteractionArgsRideTurtle args(&animal, c.withTurtle ? turtle : nullptr);
        // An accepted record is a new ride record owned here, carrying the same animal and turtle.
        std::unique_ptr<interaction::InteractionArgs> accepted(query.validate(args, c.level));
        EXPECT_EQ(accepted != nullptr, c.rides) << c.what;
        if (accepted) {
            auto* copy = dynamic_cast<interaction::InteractionArgsRideTurtle*>(accepted.get());
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->animal, &animal);
            EXPECT_EQ(copy->turtle, turtle);
        }
        // The query never proposes a ride on its own, in any of the cases.
        EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.propose(animal, 0)), nullptr) << c.what;
        // The busy interaction is a local object, so its participant is released before the animal
        // is removed for the next case.
        busy.releaseParticipants();
        endCase(animal);
    }
    interaction::InteractionQueryRideTurtle query;
    EXPECT_EQ(utf8(query.name()), "rideTurtle");
    for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
        EXPECT_EQ(query.servesGoal(goal), goal == interaction::GOAL_PLAY) << goal;
}

TEST_F(RideTurtleTest, AHeldItemIsPutDownFirstThenTheMonkeyWalksUpToTheTurtleAndRidesIt) {
    for (const bool holding : {false, true}) {
        SCOPED_TRACE(holding ? "holding" : "empty-handed");
        requestWorld();
        animal::Animal& rider = monkey(u"second", u"attachments: [ 'heldItem' ]");
        if (holding) {
            NoticingItem* ball = place(u"( name: 'ball' pickUpable: 'true' )", rider.position());
            ASSERT_TRUE(rider.attachItem(ball, Symbol(u"heldItem")));
        }
        NoticingItem* turtle = turtleAt(Vector3D(100, 0, 0));
        interaction::InteractionQueryRideTurtle query;
        interaction::InteractionArgsRideTurtle args(&rider, turtle);
        interaction::Interaction* riding = start(query, args, interaction::INTERRUPT_USER);
        ASSERT_NE(riding, nullptr);
        EXPECT_EQ(utf8(riding->name()), "rideTurtle");
        std::vector<std::string> expected{"moveToObject", "fixAndRideTurtle"};
        // When the monkey holds something, putting it down comes before the walk, which moves the
        // walk from index 0 to index 1.
        if (holding) expected.insert(expected.begin(), "putDownItem");
        EXPECT_EQ(queueOf(rider), expected);
        const auto* walk = dynamic_cast<const animal::BehaviorMoveToObject*>(rider.behaviorAt(holding ? 1 : 0));
        ASSERT_NE(walk, nullptr);
        EXPECT_EQ(walk->object(), turtle);
        // The walk ends within 20 of the turtle, with no offset from it.
        EXPECT_EQ(walk->radius(), 20.0f);
        EXPECT_EQ(placeText(walk->offset()), placeText(Vector3D(0, 0, 0)));
        // The ride is always the last behaviour, whether or not there was something to put down.
        const auto* ride = dynamic_cast<const animal::BehaviorFixAndRideTurtle*>(rider.behaviorAt(expected.size() - 1));
        ASSERT_NE(ride, nullptr);
        EXPECT_EQ(ride->turtle(), turtle);

        // The player's commands and reactions cannot take the rider off.
        EXPECT_FALSE(riding->interruptibleAtLevel2());
        EXPECT_FALSE(riding->interruptibleAtLevel1());
        EXPECT_FALSE(rider.isAvailable(interaction::INTERRUPT_USER));
        EXPECT_FALSE(rider.isAvailable(interaction::INTERRUPT_REACTION));
        EXPECT_TRUE(rider.isAvailable(interaction::INTERRUPT_DIRECTOR));
        manager().clear();
        endCase(rider);
    }
}

TEST_F(RideTurtleTest, TheStartUpCallRegistersTurtleRiding) {
    // Creating this object registers the game queries, and rideTurtle has to be found among them
    // with the ride query's type.
    game_queries_testing::RegisteredGameQueries gameQueries;
    interaction::InteractionQueryRegistry& registry = interaction::InteractionQueryRegistry::instance();
    EXPECT_NE(dynamic_cast<interaction::InteractionQueryRideTurtle*>(registry.find(Symbol(u"rideTurtle"))), nullptr);
}

}  // namespace interaction_kind_testing
