// Item handling: what each query asks of the animal and the item, how near
// each walk goes, the play point of wearing, the three ways of playing an
// instrument, the mallet's side and its unbroken swing, the reactions to a
// ball's hit and the flight nothing but the director interrupts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/InteractionKindTesting.h"
#include "interaction/ItemHandlingInteractions.h"

namespace interaction_kind_testing {

namespace {

// An item that takes mallet blows, as crystal boulders do.
class MalletTargetItem : public NoticingItem {
public:
    using NoticingItem::NoticingItem;
    bool acceptsMallet() const override { return true; }
};

// A kind whose createItem returns MalletTargetItem, so every item placed from it takes mallet
// blows.
class MalletTargetKind : public NoticingKind {
public:
    item::Item* createItem() override { return new MalletTargetItem(this); }
};

// A query of the fight a hit animal is asked to start; it refuses.
class FightStandInQuery : public interaction::InteractionQuery {
public:
    // The name is the one the hit reaction asks for. TearDown removes a query of this name from
    // the registry, so one test's registration cannot reach the next test.
    Symbol name() const override { return Symbol(u"waterBalloonFight"); }
    // Every validation is refused. The test checks only that the request reaches the director's
    // log, not that a fight starts.
    interaction::InteractionArgs* validate(interaction::InteractionArgs&, std::int32_t) override { return nullptr; }
    // create takes ownership of the args, so it deletes them and returns no interaction.
    interaction::Interaction* create(interaction::InteractionArgs* args, bool) override {
        delete args;
        return nullptr;
    }
};

}  // namespace

class ItemHandlingTest : public InteractionKindTest {
protected:
    // Each test gets a fresh world and a monkey with three attachment points. The 'hat' and
    // 'saddle' points match the accessoryAttachment of the hat kind and the drum kind.
    void SetUp() override {
        InteractionKindTest::SetUp();
        requestWorld();
        animal = &monkey(u"second", u"attachments: [ 'heldItem' 'hat' 'saddle' ]");
        area().addOccupant(animal);
        // The kinds differ only in their flags. The guitar can be carried and played. The drum can
        // be played but not carried, so it must be fixed in place. The hat can be carried and
        // worn. The ball can only be carried. The rock has no flags, so no query can hold it.
        guitarKind = &noticingKind(u"( name: 'guitar' pickUpable: 'true' playAction: 'strum' "
                                   u"playRestAction: 'strumResting' )");
        drumKind = &noticingKind(u"( name: 'drum' playAction: 'strum' playRestAction: 'strumResting' "
                                 u"accessoryAttachment: 'saddle' )");
        hatKind = &noticingKind(u"( name: 'hat' pickUpable: 'true' accessoryAttachment: 'hat' )");
        ballKind = &noticingKind(u"( name: 'ball' pickUpable: 'true' )");
        rockKind = &noticingKind(u"( name: 'rock' )");
    }
    void TearDown() override {
        // This runs before the base TearDown, so the fight query is removed while the registry
        // singleton still holds it. It is harmless when the test never added one.
        interaction::InteractionQueryRegistry::instance().remove(Symbol(u"waterBalloonFight"));
        InteractionKindTest::TearDown();
    }

    // Holds a new item of the kind, special when told.
    NoticingItem* hold(NoticingKind& kind, bool special = false) {
        // Forwards to the base fixture with the monkey as the holder.
        return InteractionKindTest::hold(*animal, kind, special);
    }
    // Reads the front of the behavior queue. It returns -1 when the front is not a move-to-object
    // walk, so a missing walk fails the radius comparison instead of dereferencing null.
    static float walkRadius(const animal::Animal& animal) {
        auto* walk = dynamic_cast<const animal::BehaviorMoveToObject*>(animal.behaviorAt(0));
        return walk ? walk->radius() : -1.0f;
    }
    // The AI's points for GOAL_PLAY; they rise when an interaction completes a play step.
    float playPoints() { return animal->ai()->points(interaction::GOAL_PLAY); }

    animal::Animal* animal = nullptr;
    NoticingKind* guitarKind = nullptr;
    NoticingKind* drumKind = nullptr;
    NoticingKind* hatKind = nullptr;
    NoticingKind* ballKind = nullptr;
    NoticingKind* rockKind = nullptr;
};

TEST_F(ItemHandlingTest, EachQueryItsNameGoalAndProposal) {
    interaction::InteractionQueryPickUpItem pickUp;
    interaction::InteractionQueryDonItem don;
    interaction::InteractionQueryJuggleItem juggle;
    interaction::InteractionQueryPlayInstrument play;
    interaction::InteractionQueryHitItemWithMallet mallet;
    interaction::InteractionQueryHitByItem hit;
    interaction::InteractionQueryLaunch launch;
    // The one hat in reach is both carryable and wearable. Only pick-up and don are expected to
    // propose from it; the other five return null even with it nearby.
    place(*hatKind, Vector3D(40, 0, 0));
    const struct {
        interaction::InteractionQuery* query;
        const char* name;
        bool play;
        bool proposes;
    } cases[] = {
        {&pickUp, "pickUpItem", false, true}, {&don, "donItem", true, true},
        {&juggle, "juggleItem", true, false}, {&play, "playInstrument", true, false},
        {&mallet, "hitItemWithMallet", true, false}, {&hit, "hitByItem", false, false},
        {&launch, "launch", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(c.query->name()), c.name);
        // Goals run from 0 through GOAL_NONE inclusive. A query may serve GOAL_PLAY and only that
        // goal, and only when its row marks it as play.
        for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
            EXPECT_EQ(c.query->servesGoal(goal), c.play && goal == interaction::GOAL_PLAY) << c.name << goal;
        // The unique_ptr frees whatever args propose returns; it is null for the queries that do
        // not propose.
        std::unique_ptr<interaction::InteractionArgs> proposed(c.query->propose(*animal, 0));
        EXPECT_EQ(proposed != nullptr, c.proposes) << c.name;
    }
}

TEST_F(ItemHandlingTest, ProposalsTakeARandomItemThatPassesTheTest) {
    interaction::InteractionQueryPickUpItem pickUp;
    interaction::InteractionQueryDonItem don;
    // The rock can never be picked up. The ball and the hat both can, and only the hat can be
    // worn.
    place(*rockKind, Vector3D(-40, 0, 0));
    NoticingItem* ball = place(*ballKind, Vector3D(40, 0, 0));
    NoticingItem* hat = place(*hatKind, Vector3D(60, 0, 0));
    std::vector<island::Object*> pickedUp;
    // Across these six seeds the random pick must land on the ball at least once and on the hat at
    // least once. Don, with a single wearable candidate, must pick the hat every time.
    for (std::uint32_t seed : {1u, 9001u, 18001u, 27001u, 36001u, 45001u}) {
        math::seedRandom(seed);
        std::unique_ptr<interaction::InteractionArgs> proposed(pickUp.propose(*animal, 0));
        ASSERT_NE(proposed, nullptr);
        // The cast relies on pick-up proposing InteractionArgsAnimalItem.
        pickedUp.push_back(static_cast<interaction::InteractionArgsAnimalItem&>(*proposed).item);
        std::unique_ptr<interaction::InteractionArgs> worn(don.propose(*animal, 0));
        ASSERT_NE(worn, nullptr);
        EXPECT_EQ(static_cast<interaction::InteractionArgsAnimalItem&>(*worn).item, hat) << "the one wearable";
    }
    EXPECT_NE(std::find(pickedUp.begin(), pickedUp.end(), ball), pickedUp.end());
    EXPECT_NE(std::find(pickedUp.begin(), pickedUp.end(), hat), pickedUp.end());

    // Once a special item fills the hands, pick-up proposes nothing, even with the ball and the
    // hat still in reach.
    hold(*ballKind, true);
    EXPECT_EQ(pickUp.propose(*animal, 0), nullptr) << "a special item in its hands";
}

TEST_F(ItemHandlingTest, WalksGoTo30ForAPickUpAnd20ForTheOthers) {
    interaction::InteractionQueryPickUpItem pickUp;
    interaction::InteractionQueryDonItem don;
    interaction::InteractionQueryJuggleItem juggle;
    interaction::InteractionQueryPlayInstrument play;
    NoticingItem* hat = place(*hatKind, Vector3D(60, 0, 0));
    NoticingItem* guitar = place(*guitarKind, Vector3D(-60, 0, 0));
    // The play args carry a duration of 10 and the alternate flag. A later test shows both
    // reaching the play behavior.
    interaction::InteractionArgsAnimalItem onHat(animal, hat);
    interaction::InteractionArgsPlayInstrument onGuitar(animal, guitar, 10.0f, true);
    const struct {
        interaction::InteractionQuery* query;
        interaction::InteractionArgs* args;
        float radius;
        std::vector<std::string> queue;
    } cases[] = {
        {&pickUp, &onHat, 30.0f, {"moveToObject", "pickUpItem"}},
        {&don, &onHat, 20.0f, {"moveToObject", "pickUpItem"}},
        {&juggle, &onHat, 20.0f, {"moveToObject", "pickUpItem", "juggleItem", "putDownItem"}},
        {&play, &onGuitar, 20.0f, {"moveToObject", "pickUpItem", "playAccessory"}},
    };
    for (const auto& c : cases) {
        // Each case starts at user interrupt level and must queue a walk followed by a pick-up.
        ASSERT_NE(start(*c.query, *c.args, interaction::INTERRUPT_USER), nullptr) << utf8(c.query->name());
        EXPECT_EQ(queueOf(*animal), c.queue) << utf8(c.query->name());
        EXPECT_EQ(walkRadius(*animal), c.radius) << utf8(c.query->name());
        // In all four cases the second queued behavior is the pick-up. Its wear flag is set only
        // when the query is don.
        const auto* pick = dynamic_cast<const animal::BehaviorPickUpItem*>(animal->behaviorAt(1));
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->wear(), c.query == &don) << utf8(c.query->name());
        // Clears the queue so the next case starts from an empty queue.
        manager().clear();
    }
}

TEST_F(ItemHandlingTest, WearingGivesItsPlayPointOnlyOnceTheItemIsOn) {
    interaction::InteractionQueryDonItem don;
    NoticingItem* hat = place(*hatKind, Vector3D(10, 0, 0));  // within reach on arrival
    interaction::InteractionArgsAnimalItem args(animal, hat);
    ASSERT_NE(start(don, args), nullptr);
    // The first completion ends the walk and gives no play point. The second ends the wearing
    // pick-up, and only then does GOAL_PLAY reach 1.
    completeFront(*animal);
    EXPECT_EQ(playPoints(), 0.0f) << "arrived";
    completeFront(*animal);
    EXPECT_EQ(playPoints(), 1.0f) << "put on";
}

TEST_F(ItemHandlingTest, WhatTheHandsHoldDecidesWhichRequestsGoAhead) {
    interaction::InteractionQueryPickUpItem pickUp;
    interaction::InteractionQueryDonItem don;
    interaction::InteractionQueryJuggleItem juggle;
    interaction::InteractionQueryPlayInstrument play;
    NoticingItem* ball = place(*ballKind, Vector3D(40, 0, 0));
    NoticingItem* rock = place(*rockKind, Vector3D(-40, 0, 0));
    NoticingItem* guitar = place(*guitarKind, Vector3D(60, 0, 0));
    interaction::InteractionArgsAnimalItem onBall(animal, ball);
    interaction::InteractionArgsAnimalItem onRock(animal, rock);
    interaction::InteractionArgsPlayInstrument onGuitar(animal, guitar, 10.0f, true);
    // validate returns a new args object owned by the caller, or null on refusal. The lambda frees
    // the object and reports only whether one came back.
    auto accepted = [](interaction::InteractionQuery& query, interaction::InteractionArgs& args) {
        std::unique_ptr<interaction::InteractionArgs> copy(query.validate(args, interaction::INTERRUPT_USER));
        return copy != nullptr;
    };
    EXPECT_TRUE(accepted(pickUp, onBall));
    EXPECT_TRUE(accepted(juggle, onBall));
    EXPECT_FALSE(accepted(pickUp, onRock)) << "cannot be held";
    EXPECT_FALSE(accepted(juggle, onRock));
    EXPECT_FALSE(accepted(don, onBall)) << "cannot be worn";
    EXPECT_TRUE(accepted(play, onGuitar));

    // A special held ball blocks pick-up and juggling. It also blocks playing the guitar on the
    // ground, because the special item would have to leave the hands. The ball is still held
    // afterwards.
    NoticingItem* special = hold(*ballKind, true);
    EXPECT_FALSE(accepted(pickUp, onBall)) << "a special item in its hands";
    EXPECT_FALSE(accepted(juggle, onBall));
    EXPECT_FALSE(accepted(play, onGuitar)) << "the special item stays in its hands";
    EXPECT_EQ(animal->firstHeld(), special);
    animal->removeHeld();

    // When the special held item is itself the instrument, playing it is accepted.
    hold(*guitarKind, true);
    interaction::InteractionArgsPlayInstrument onHeld(animal, animal->firstHeld(), 10.0f, true);
    EXPECT_TRUE(accepted(play, onHeld)) << "the special item is the instrument";
}

TEST_F(ItemHandlingTest, AnInstrumentCarriedPlaysAtOnceAFixedOneIsFixedAndPlayed) {
    interaction::InteractionQueryPlayInstrument play;
    // The drum cannot be carried, so it is walked to (radius 20) and fixed and played. Its args
    // give a duration of 4 and no alternate flag.
    NoticingItem* drum = place(*drumKind, Vector3D(60, 0, 0));
    interaction::InteractionArgsPlayInstrument onDrum(animal, drum, 4.0f, false);
    ASSERT_NE(start(play, onDrum), nullptr);
    EXPECT_EQ(queueOf(*animal), (std::vector<std::string>{"moveToObject", "fixAndPlayItem"}));
    EXPECT_EQ(walkRadius(*animal), 20.0f);
    const auto* fixed = dynamic_cast<const animal::BehaviorFixAndPlayItem*>(animal->behaviorAt(1));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->item(), drum);
    EXPECT_EQ(fixed->duration(), 4.0f);
    EXPECT_FALSE(fixed->alternate());
    manager().clear();

    // A guitar already in the hands needs no walk and no pick-up. playAccessory is queued alone,
    // becomes current at once, and carries the duration of 10 and the alternate flag.
    NoticingItem* guitar = hold(*guitarKind);
    interaction::InteractionArgsPlayInstrument onGuitar(animal, guitar, 10.0f, true);
    ASSERT_NE(start(play, onGuitar), nullptr);
    EXPECT_EQ(queueOf(*animal), std::vector<std::string>{"playAccessory"});
    const auto* playing = dynamic_cast<const animal::BehaviorPlayAccessory*>(animal->currentBehavior());
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->duration(), 10.0f);
    EXPECT_TRUE(playing->alternate());
}

TEST_F(ItemHandlingTest, TheMalletApproachesFromTheAnimalAreasSideAndItsSwingIsNotInterruptedBeforeTheBlow) {
    // The kind goes into the item database under the name 'boulder', so placeItem and
    // firstItemNamed can find its items.
    auto* targets = new MalletTargetKind();
    targets->read(dictionary(u"( name: 'boulder' )"));
    item::ItemDatabase::instance().insertDefinition(targets);
    NoticingKind& mallets = noticingKind(u"( name: 'mallet' pickUpable: 'true' )");
    interaction::InteractionQueryHitItemWithMallet mallet;

    // The animal area's centre is at x 0.
    const struct {
        float x;
        float offset;
    } sides[] = {{50.0f, -90.0f}, {-50.0f, 90.0f}, {0.0f, 90.0f}};
    for (const auto& side : sides) {
        // Each round leaves its boulder on the island, so three boulders remain afterwards.
        item::Item* boulder = placeItem(*targets, Vector3D(side.x, 0, 0));
        EXPECT_EQ(interaction::InteractionHitItemWithMallet::sideOffset(*boulder).x, side.offset) << side.x;
    }

    // The walk offset of -90 expected below matches the boulder at x 50.
    item::Item* boulder = island::Islands::instance().currentIsland()->firstItemNamed(Symbol(u"boulder"));
    NoticingItem* rock = place(*rockKind, Vector3D(30, 0, 0));
    interaction::InteractionArgsAnimalItem onBoulder(animal, boulder);
    interaction::InteractionArgsAnimalItem onRock(animal, rock);
    // Validation is refused with empty hands, with a ball in the hands, and with a mallet held but
    // a rock as the target.
    EXPECT_EQ(mallet.validate(onBoulder, 0), nullptr) << "no mallet in its hands";
    hold(*ballKind);
    EXPECT_EQ(mallet.validate(onBoulder, 0), nullptr) << "something else in its hands";
    animal->removeHeld();
    hold(mallets);
    EXPECT_EQ(mallet.validate(onRock, 0), nullptr) << "a rock takes no blows";

    interaction::Interaction* swinging = start(mallet, onBoulder);
    ASSERT_NE(swinging, nullptr);
    EXPECT_EQ(queueOf(*animal), (std::vector<std::string>{"moveToObject", "swingMalletAtItem"}));
    const auto* walk = dynamic_cast<const animal::BehaviorMoveToObject*>(animal->behaviorAt(0));
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->radius(), 20.0f);
    EXPECT_EQ(walk->offset().x, -90.0f);
    // The walk can be interrupted at user level. Once the swing is current, only reaction-level
    // interrupts pass until setHit(true) marks the blow, after which user level passes again.
    EXPECT_TRUE(animal->isAvailable(interaction::INTERRUPT_USER)) << "while walking";
    completeFront(*animal);
    auto* swing = dynamic_cast<animal::BehaviorSwingMalletAtItem*>(animal->currentBehavior());
    ASSERT_NE(swing, nullptr);
    EXPECT_FALSE(animal->isAvailable(interaction::INTERRUPT_USER)) << "before the blow";
    EXPECT_TRUE(animal->isAvailable(interaction::INTERRUPT_REACTION));
    swing->setHit(true);
    EXPECT_TRUE(animal->isAvailable(interaction::INTERRUPT_USER)) << "struck";
}

TEST_F(ItemHandlingTest, AHitAbove5AlarmsAbove15HurtsMostlyMischievouslyThenAFightIsAskedFor) {
    interaction::InteractionQueryHitByItem hit;
    NoticingItem* ball = place(*ballKind, Vector3D(20, 0, 0));
    interaction::InteractionArgsHitByItem soft(animal, ball, 5.0f);
    // The threshold is strictly greater than 5, so a speed of exactly 5 is refused.
    EXPECT_EQ(hit.validate(soft, 0), nullptr) << "exactly 5";

    const struct {
        float speed;
        const char* action;
    } gentle[] = {{5.01f, "standAlert"}, {15.0f, "standAlert"}};
    for (const auto& c : gentle) {
        interaction::InteractionArgsHitByItem args(animal, ball, c.speed);
        ASSERT_NE(start(hit, args), nullptr) << c.speed;
        EXPECT_EQ(queueOf(*animal), std::vector<std::string>{std::string("simpleSkeleton ") + c.action}) << c.speed;
        manager().clear();
    }

    int mischievous = 0;
    const int rounds = 12;
    for (int round = 0; round < rounds; ++round) {
        // Seeds step by 2731 from 1. Each round seeds once to learn the first random draw: below
        // 0.75 means mischievous. It then reseeds with the same seed, so the interaction sees that
        // same first draw.
        const std::uint32_t seed = 1u + static_cast<std::uint32_t>(round) * 2731u;
        math::seedRandom(seed);
        const bool expected = math::randomFloat(0.0f, 1.0f) < 0.75f;
        math::seedRandom(seed);
        interaction::InteractionArgsHitByItem args(animal, ball, 15.5f);
        ASSERT_NE(start(hit, args), nullptr);
        EXPECT_EQ(queueOf(*animal), std::vector<std::string>{expected ? "simpleSkeleton hitByItemMischevious"
                                                                      : "simpleSkeleton hitByItem"})
            << seed;
        mischievous += expected ? 1 : 0;
        manager().clear();
    }
    // Mischief must win more than half of the 12 rounds but not all of them, which means 7 to 11.
    EXPECT_GT(mischievous, rounds / 2);
    EXPECT_LT(mischievous, rounds);

    // What it held goes back onto the island; after the action the fight is
    // asked for (when there is such an interaction).
    NoticingItem* held = hold(*hatKind);
    interaction::InteractionArgsHitByItem args(animal, ball, 10.0f);
    ASSERT_NE(start(hit, args), nullptr);
    EXPECT_FALSE(animal->hasHeld());
    EXPECT_EQ(island::Islands::instance().currentIsland()->firstItemNamed(Symbol(u"hat")), held);
    // With no fight query registered, finishing the action sends no request.
    completeFront(*animal);
    EXPECT_TRUE(g_requestLog.empty()) << "no fight registered";

    interaction::InteractionQueryRegistry::instance().add(new FightStandInQuery);
    animal::Animal* asked = nullptr;
    // The hook records the animal of any one-animal request the director receives.
    RequestLoggingDirector::onRequest = [&](interaction::InteractionArgs& request) {
        if (auto* one = dynamic_cast<interaction::InteractionArgsOneAnimal*>(&request)) asked = one->animal;
    };
    ASSERT_NE(start(hit, args), nullptr);
    // The animal is run for up to 3 s. It frees up after about one second, and the fight is logged
    // as asked for at 1.
    EXPECT_NEAR(runUntilFree(*animal, 3.0f), 1.0f, 0.15f) << "the action's second";
    EXPECT_EQ(g_requestLog, std::vector<std::string>{"waterBalloonFight at 1"});
    EXPECT_EQ(asked, animal);
}

TEST_F(ItemHandlingTest, ALaunchTakesTheAnimalAtThePlayersLevelAndOnlyTheDirectorTakesItOut) {
    interaction::InteractionQueryLaunch launch;
    interaction::InteractionQueryPickUpItem pickUp;
    NoticingItem* ball = place(*ballKind, Vector3D(40, 0, 0));
    interaction::InteractionArgsLaunch args(animal, Vector3D(100, 300, 0));
    interaction::Interaction* flight = start(launch, args, interaction::INTERRUPT_USER);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(queueOf(*animal), std::vector<std::string>{"launched"});
    interaction::InteractionArgsLaunch again(animal, Vector3D(0, 100, 0));
    interaction::InteractionArgsAnimalItem onBall(animal, ball);
    // While the animal is in flight, levels 0 to 2 are refused both for a second launch and for a
    // pick-up. Only INTERRUPT_DIRECTOR validates.
    for (std::int32_t level : {0, 1, 2}) {
        EXPECT_EQ(launch.validate(again, level), nullptr) << level;
        EXPECT_EQ(pickUp.validate(onBall, level), nullptr) << level;
    }
    std::unique_ptr<interaction::InteractionArgs> byDirector(launch.validate(again, interaction::INTERRUPT_DIRECTOR));
    EXPECT_NE(byDirector, nullptr);
}

}  // namespace interaction_kind_testing
