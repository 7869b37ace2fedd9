// Putting down, throwing and water-balloon fights: what each query asks of
// the held item, what is queued, who may fight, where a fighter's balloon
// comes from and what happens without anybody to throw at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/CarryingInteractions.h"
#include "interaction/InteractionKindTesting.h"
#include "item/ItemBall.h"
#include "item/ItemDatabase.h"

namespace interaction_kind_testing {

// Each test starts with a monkey (carrying a 'heldItem' attachment) standing in the test area,
// three pick-up kinds, and a water balloon definition registered in the item database.
class CarryingTest : public InteractionKindTest {
protected:
    void SetUp() override {
        InteractionKindTest::SetUp();
        requestWorld();
        // The balloon tests attach balloons under the 'heldItem' symbol, so this attachment has to
        // exist before any fight starts.
        animal = &monkey(u"second", u"attachments: [ 'heldItem' ]");
        area().addOccupant(animal);
        // Only the coconut is marked throwable. The barrel and bamboo can only be put down, and
        // the throw cases in the table below depend on that split.
        barrelKind = &noticingKind(u"( name: 'barrel' pickUpable: 'true' )");
        bambooKind = &noticingKind(u"( name: 'bamboo' pickUpable: 'true' )");
        coconutKind = &noticingKind(u"( name: 'coconut' pickUpable: 'true' throwable: 'true' )");
        // The balloon kind is a ball definition read from a dictionary and inserted into the
        // ItemDatabase singleton. balloonKind keeps a pointer to it so balloonAt can create items
        // from it.
        auto* balloons = new item::ItemBallDefinition();
        balloons->read(dictionary(u"( name: 'waterBalloon' type: 'ball' pickUpable: 'true' canPop: 'true' )"));
        item::ItemDatabase::instance().insertDefinition(balloons);
        balloonKind = balloons;
    }

    // Forwards to the base helper with the fixture's animal. The special flag gives the held item
    // the special mark that decides which put-down query applies.
    NoticingItem* hold(NoticingKind& kind, bool special = false) {
        return InteractionKindTest::hold(*animal, kind, special);
    }
    // A water balloon on the current island at the point.
    item::Item* balloonAt(const Vector3D& at) {
        item::Item* made = balloonKind->createItem();
        made->setPosition(at);
        // Balloons go onto the current island, not into the test area, and that is where a fighter
        // has to find them.
        island::Islands::instance().currentIsland()->insertObject(made);
        return made;
    }
    // Another animal of the island (the island owns it), its head 40 above it.
    animal::Animal* islander(const Vector3D& at) {
        animal::Animal* made = monkeyKind->createAnimal();
        made->setPosition(at);
        island::Islands::instance().currentIsland()->insertObject(made);
        return made;
    }
    // Validates at the given level (the user level by default) against a fixed point 50 along x.
    // Only whether a copy comes back matters; the unique_ptr frees that copy.
    bool accepts(interaction::InteractionQuery& query, std::int32_t level = interaction::INTERRUPT_USER) {
        interaction::InteractionArgsAnimalAreaPoint args(animal, &area(), Vector3D(50, 0, 0));
        std::unique_ptr<interaction::InteractionArgs> copy(query.validate(args, level));
        return copy != nullptr;
    }
    // The fight query takes only the animal, with no area or point, and the started interaction
    // comes back null when it is refused.
    interaction::Interaction* fight() {
        interaction::InteractionQueryWaterBalloonFight query;
        interaction::InteractionArgsAnimal args(animal);
        return start(query, args);
    }

    animal::Animal* animal = nullptr;
    NoticingKind* barrelKind = nullptr;
    NoticingKind* bambooKind = nullptr;
    NoticingKind* coconutKind = nullptr;
    item::ItemDefinition* balloonKind = nullptr;
};

// Only throwItem and waterBalloonFight serve a goal, and that goal is GOAL_PLAY. The inner loop
// checks every goal from 0 up to and including GOAL_NONE, so a query that answers yes to GOAL_NONE
// also fails.
TEST_F(CarryingTest, EachQueryItsNameAndGoal) {
    interaction::InteractionQueryPutDownItem putDown;
    interaction::InteractionQueryPutDownRaftItem putDownRaft;
    interaction::InteractionQueryThrowItem throwIt;
    interaction::InteractionQueryWaterBalloonFight fightQuery;
    const struct {
        interaction::InteractionQuery* query;
        const char* name;
        bool play;
    } cases[] = {{&putDown, "putDownItem", false},
                 {&putDownRaft, "putDownRaftItem", false},
                 {&throwIt, "throwItem", true},
                 {&fightQuery, "waterBalloonFight", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(c.query->name()), c.name);
        for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
            EXPECT_EQ(c.query->servesGoal(goal), c.play && goal == interaction::GOAL_PLAY) << c.name << goal;
    }
}

// With empty hands all three queries refuse. A special item may only go down onto a raft, an
// ordinary barrel may go down either way, and the coconut may go down or be thrown but not onto a
// raft.
TEST_F(CarryingTest, WhatIsHeldDecidesWhichWayItMayLeaveTheHands) {
    interaction::InteractionQueryPutDownItem putDown;
    interaction::InteractionQueryPutDownRaftItem putDownRaft;
    interaction::InteractionQueryThrowItem throwIt;
    EXPECT_FALSE(accepts(putDown)) << "empty hands";
    EXPECT_FALSE(accepts(putDownRaft));
    EXPECT_FALSE(accepts(throwIt));
    const struct {
        const char* what;
        NoticingKind* kind;
        bool special;
        bool putDown;
        bool raft;
        bool thrown;
    } cases[] = {
        {"a barrel", barrelKind, false, true, true, false},
        {"a special barrel", barrelKind, true, false, true, false},
        {"a special bamboo", bambooKind, true, false, true, false},
        {"a coconut", coconutKind, false, true, false, true},
    };
    for (const auto& c : cases) {
        hold(*c.kind, c.special);
        EXPECT_EQ(accepts(putDown), c.putDown) << c.what;
        EXPECT_EQ(accepts(putDownRaft), c.raft) << c.what;
        EXPECT_EQ(accepts(throwIt), c.thrown) << c.what;
        // Hands are emptied after each row, so the next row's hold starts from nothing.
        animal->dropHeld();
    }
}

TEST_F(CarryingTest, PuttingDownWalksFirstAndAThrowKeepsThePlayerOut) {
    interaction::InteractionQueryPutDownItem putDown;
    interaction::InteractionQueryPutDownRaftItem putDownRaft;
    interaction::InteractionQueryThrowItem throwIt;
    hold(*barrelKind);
    interaction::InteractionArgsAnimalAreaPoint args(animal, &area(), Vector3D(50, 0, 0));
    // Both put-down queries queue a walk to the node before the put-down, and the player may still
    // interrupt at level 2. The manager is cleared between the two so the second starts on an
    // empty queue.
    for (interaction::InteractionQuery* query : {static_cast<interaction::InteractionQuery*>(&putDown),
                                                 static_cast<interaction::InteractionQuery*>(&putDownRaft)}) {
        interaction::Interaction* made = start(*query, args, interaction::INTERRUPT_USER);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(queueOf(*animal), (std::vector<std::string>{"moveToNode", "putDownItem"}));
        EXPECT_TRUE(made->interruptibleAtLevel2());
        manager().clear();
    }
    // The barrel is dropped first so the coconut is the only thing held for the throw.
    animal->dropHeld();
    hold(*coconutKind);
    interaction::Interaction* thrown = start(throwIt, args, interaction::INTERRUPT_USER);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(queueOf(*animal), (std::vector<std::string>{"throwItem"}));
    // The throw is the first and only queued behavior, and it must be overhand.
    const auto* throwing = dynamic_cast<const animal::BehaviorThrowItem*>(animal->behaviorAt(0));
    ASSERT_NE(throwing, nullptr);
    EXPECT_TRUE(throwing->overhand());
    EXPECT_FALSE(thrown->interruptibleAtLevel2()) << "no other player request until the throw is done";
    EXPECT_TRUE(thrown->interruptibleAtLevel1()) << "a reaction may";
}

// The monkey gets a proposal. The crab's definition has a wind-up for an overhand throw but no
// throwItemOverhand action, so it gets none. A special held item then makes validation fail even
// for the monkey.
TEST_F(CarryingTest, OnlyAnimalsThatThrowOverhandFight) {
    interaction::InteractionQueryWaterBalloonFight query;
    interaction::InteractionArgsAnimal args(animal);
    std::unique_ptr<interaction::InteractionArgs> proposed(query.propose(*animal, 0));
    EXPECT_NE(proposed, nullptr);
    animal::Animal& crab = animalAt(addDefinition(u"( name: 'crab' actions: ( default: ( skeleton: 'second' ) "
                                                  u"windUpForThrowOverhand: ( skeleton: 'second' ) ) )"),
                                    Vector3D(0, 0, 0));
    std::unique_ptr<interaction::InteractionArgs> crabProposed(query.propose(crab, 0));
    EXPECT_EQ(crabProposed, nullptr) << "no throwItemOverhand";
    hold(*barrelKind, true);
    std::unique_ptr<interaction::InteractionArgs> withSpecial(query.validate(args, 0));
    EXPECT_EQ(withSpecial, nullptr) << "a special item in its hands";
}

// The balloons at x 60 and -60 are the tie the test name refers to, and -200 is never the nearest.
// The expected pick is the one at 60, which was inserted before its mirror.
TEST_F(CarryingTest, AFighterFetchesTheNearestBalloonTheFirstAmongEquals) {
    balloonAt(Vector3D(-200, 0, 0));
    item::Item* first = balloonAt(Vector3D(60, 0, 0));
    balloonAt(Vector3D(-60, 0, 0));
    ASSERT_NE(fight(), nullptr);
    // The fetch is a move to the object followed by a pick-up, so the pick-up sits at index 1 and
    // must name the first balloon.
    EXPECT_EQ(queueOf(*animal), (std::vector<std::string>{"moveToObject", "pickUpItem"}));
    const auto* pick = dynamic_cast<const animal::BehaviorPickUpItem*>(animal->behaviorAt(1));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->item(), first);
}

// Holding a balloon when the fight starts sends it straight to the THROW state. The throw targets
// the islander's 'head' node, and one play point is granted at that moment.
TEST_F(CarryingTest, AFighterHoldingABalloonThrowsAtAnotherAnimalsHead) {
    animal::Animal* other = islander(Vector3D(100, 0, 0));
    item::Item* balloon = balloonAt(animal->position());
    ASSERT_TRUE(animal->attachItem(balloon, Symbol(u"heldItem")));
    interaction::Interaction* made = fight();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<interaction::InteractionWaterBalloonFight*>(made)->state(),
              interaction::InteractionWaterBalloonFight::THROW);
    EXPECT_EQ(queueOf(*animal), (std::vector<std::string>{"throwItem"}));
    const auto* throwing = dynamic_cast<const animal::BehaviorThrowItem*>(animal->behaviorAt(0));
    ASSERT_NE(throwing, nullptr);
    EXPECT_EQ(throwing->target(), other->nodePosition(Symbol(u"head")));
    EXPECT_EQ(animal->ai()->points(interaction::GOAL_PLAY), 1.0f);
}

// Without another animal no throw is queued. One manager update with zero time is enough to end
// the interaction.
TEST_F(CarryingTest, WithNobodyElseOnTheIslandTheThrowIsSkippedAndTheFightEnds) {
    item::Item* balloon = balloonAt(animal->position());
    ASSERT_TRUE(animal->attachItem(balloon, Symbol(u"heldItem")));
    ASSERT_NE(fight(), nullptr);
    EXPECT_TRUE(queueOf(*animal).empty());
    manager().update(0.0f);
    EXPECT_EQ(animal->currentInteraction(), nullptr);
    EXPECT_EQ(animal->firstHeld(), balloon) << "the balloon stays in hand";
}

// An islander is present but there is no balloon, so the fighter only waits. Completing that wait
// ends the interaction.
TEST_F(CarryingTest, WithoutABalloonTheFighterWaitsASecondAndGivesUp) {
    islander(Vector3D(100, 0, 0));
    ASSERT_NE(fight(), nullptr);
    EXPECT_EQ(queueOf(*animal), (std::vector<std::string>{"wait"}));
    completeFront(*animal);
    EXPECT_EQ(animal->currentInteraction(), nullptr);
}

}  // namespace interaction_kind_testing
