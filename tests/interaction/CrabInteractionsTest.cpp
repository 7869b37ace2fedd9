// The crab's interactions: hiding and pinching are the crab's alone, the
// pinch target stands in water at most 1 deep, the crab walks behind it,
// turns to it and pinches every animal within 40 of its claw (also when the
// target has left meanwhile), and the hide lasts 5 to 10 seconds from when the
// crab starts digging in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/CrabInteractions.h"
#include "interaction/InteractionKindTesting.h"
#include "island/Islands.h"

namespace interaction_kind_testing {

// Fixture for the crab tests: SetUp adds the skeleton that every crab action uses, and the helpers
// build kinds, place animals and hand out a shell, so each test starts from requestWorld and the
// animals it needs.
class CrabInteractionsTest : public InteractionKindTest {
protected:
    // The base SetUp runs first. The 'crabBody' skeleton has to be added before crabKind() is
    // first called, because every crab action names it and the claw node 'leftClaw' comes from it.
    void SetUp() override {
        InteractionKindTest::SetUp();
        // The claw 30 ahead of the body, 10 up.
        addSkeletonFrom(u"crabBody",
                        u"( root: ( name: 'body' animation: ( channels: ( rotation: ( frames: [ ( time: 0 ) ( time: 1 "
                        u") ] ) ) ) children: [ ( name: 'leftClaw' animation: ( initialTranslation: [ 30 10 ] ) ) ] ) )");
    }

    // The crab's kind, every action playing the crab's one-second skeleton.
    animal::AnimalDefinition* crabKind() {
        // The definition is cached, so repeated calls within one test return the same kind instead
        // of adding a second 'crab' definition.
        if (m_crabKind) return m_crabKind;
        std::u16string actions;
        // These nine names are the actions that the hide and pinch interactions and the hit
        // reactions queue for the crab. Each becomes an entry "name: ( skeleton: 'crabBody' ) ",
        // so each one plays the one-second skeleton.
        for (const char16_t* name : {u"default", u"walk", u"stand", u"hideDigDown", u"hideDigUp", u"pinchAnimalStart",
                                     u"pinchAnimalEnd", u"hitByItem", u"hitByItemMischevious"})
            actions += std::u16string(name) + u": ( skeleton: 'crabBody' ) ";
        // walkSpeed 100 sets how fast the crab covers the moveToObject walk in the pinch tests.
        m_crabKind = addDefinition((u"( name: 'crab' walkSpeed: 100 actions: ( " + actions + u") )").c_str());
        return m_crabKind;
    }
    // The other animals get both hit actions, because a pinched animal reacts by playing one of
    // them (checked after the pinch).
    animal::AnimalDefinition* otherKind(const char16_t* name) {
        return addMover(name, 100, 100, 0,
                        u"hitByItem: ( skeleton: 'second' ) hitByItemMischevious: ( skeleton: 'second' ) ");
    }

    // An animal of the kind put on the current island (which owns it), then
    // moved to the point.
    animal::Animal& onIsland(animal::AnimalDefinition* kind, const Vector3D& at) {
        // The island takes the raw pointer from createAnimal. Position is set only after
        // insertion, so the animal is placed on the island it now belongs to.
        animal::Animal* made = kind->createAnimal();
        island::Islands::instance().currentIsland()->insertObject(made);
        made->setPosition(at);
        return *made;
    }

    // The shell kind is defined lazily once per fixture and then reused. The shell is placed at
    // the animal and attached to 'heldItem'. A failed attach is reported but does not stop the
    // test, and holding it makes hide and pinch begin with a putDownItem.
    NoticingItem* holdShell(animal::Animal& animal) {
        if (!m_shellKind) m_shellKind = &noticingKind(u"( name: 'shell' pickUpable: 'true' )");
        NoticingItem* shell = place(*m_shellKind, animal.position());
        EXPECT_TRUE(animal.attachItem(shell, Symbol(u"heldItem")));
        return shell;
    }

    animal::AnimalDefinition* m_crabKind = nullptr;
    NoticingKind* m_shellKind = nullptr;
};

// Checks the names, goals and proposals of all three queries, then which argument records and
// interrupt levels each query's validate accepts.
TEST_F(CrabInteractionsTest, HidingAndPinchingAreTheCrabsAloneAndPinchedIsNeverProposed) {
    requestWorld();
    animal::Animal& crab = onIsland(crabKind(), Vector3D(0, 0, 0));
    animal::Animal& gecko = onIsland(otherKind(u"gecko"), Vector3D(100, 0, 0));
    interaction::InteractionQueryCrabHide hide;
    interaction::InteractionQueryCrabPinch pinch;
    interaction::InteractionQueryPinched pinched;
    // One row per query: the name it must report and the only goal it may serve.
    const struct {
        interaction::InteractionQuery* query;
        const char* name;
        std::int32_t goal;
    } cases[] = {
        {&hide, "crabHide", interaction::GOAL_SLEEP},
        {&pinch, "crabPinch", interaction::GOAL_PLAY},
        {&pinched, "pinched", interaction::GOAL_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(c.query->name()), c.name);
        // Every goal from 0 to GOAL_NONE is tried. Only the row's own goal may be served, and
        // GOAL_NONE never is, so 'pinched' serves no goal at all. For crabPinch, only GOAL_PLAY
        // gives true.
        for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
            EXPECT_EQ(c.query->servesGoal(goal), goal == c.goal && goal != interaction::GOAL_NONE) << c.name << goal;
        // The gecko is no crab, so none of the three queries proposes anything for it.
        std::unique_ptr<interaction::InteractionArgs> forOther(c.query->propose(gecko, 0));
        EXPECT_EQ(forOther, nullptr) << c.name << " proposed for another animal";
    }

    // Hiding is proposed for the crab itself, and the record it returns names the crab.
    std::unique_ptr<interaction::InteractionArgs> hiding(hide.propose(crab, 0));
    ASSERT_NE(hiding, nullptr);
    EXPECT_EQ(static_cast<interaction::InteractionArgsAnimal&>(*hiding).animal, &crab);
    EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(pinched.propose(crab, 0)), nullptr);

    interaction::InteractionArgsAnimal geckoAlone(&gecko);
    interaction::InteractionArgsAnimal crabAlone(&crab);
    EXPECT_EQ(hide.validate(geckoAlone, 0), nullptr);
    // Validating 'pinched' at level 1 accepts the gecko, which is no crab, because the pinched
    // side is not limited to crabs.
    std::unique_ptr<interaction::InteractionArgs> geckoPinched(pinched.validate(geckoAlone, 1));
    EXPECT_NE(geckoPinched, nullptr) << "any available animal may be pinched";
    // The first argument is the pinching animal and the second the target. With the gecko first,
    // validation fails because the pincher is no crab.
    interaction::InteractionArgsCrabPinch byGecko(&gecko, &crab);
    EXPECT_EQ(pinch.validate(byGecko, 0), nullptr);
    interaction::InteractionArgsCrabPinch nobody(&crab, nullptr);
    EXPECT_EQ(pinch.validate(nobody, 0), nullptr) << "no target to walk to";
    // crabAlone is a plain InteractionArgsAnimal rather than a pinch record, so the pinch query
    // rejects it.
    EXPECT_EQ(pinch.validate(crabAlone, 0), nullptr) << "a record of another kind";

    // Busy in an interaction that lets only the director take it.
    TestInteraction busy(u"busy");
    // With the crab taken by TestInteraction, interrupt levels 0, 1 and 2 all fail for hide and
    // pinch, and propose fails too.
    busy.assignParticipant(&crab);
    interaction::InteractionArgsCrabPinch byCrab(&crab, &gecko);
    for (std::int32_t level : {0, 1, 2}) {
        EXPECT_EQ(hide.validate(crabAlone, level), nullptr) << level;
        EXPECT_EQ(pinch.validate(byCrab, level), nullptr) << level;
        EXPECT_EQ(pinch.propose(crab, level), nullptr) << level;
    }
    // Only INTERRUPT_DIRECTOR gets past the busy crab, and the record it returns still targets the
    // gecko.
    std::unique_ptr<interaction::InteractionArgs> taken(pinch.validate(byCrab, interaction::INTERRUPT_DIRECTOR));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(static_cast<interaction::InteractionArgsCrabPinch&>(*taken).target, &gecko);
}

// Ground lies at 0, so the sea level is the water depth. The cases bracket the limit: -50 is dry
// land, 1.0 is exactly the limit and accepted, 1.01 is just over and rejected.
TEST_F(CrabInteractionsTest, ThePinchTargetStandsInWaterAtMostOneDeep) {
    const struct {
        float seaLevel;  // over ground at 0: the water's depth everywhere
        bool targeted;
    } cases[] = {{-50.0f, true}, {1.0f, true}, {1.01f, false}, {30.0f, false}};
    interaction::InteractionQueryCrabPinch pinch;
    for (const auto& c : cases) {
        // Each case builds a fresh world at its own sea level. The crab kind stays cached across
        // cases.
        requestWorld(0.0f, c.seaLevel);
        animal::Animal& crab = onIsland(crabKind(), Vector3D(0, 0, 0));
        animal::Animal& gecko = onIsland(otherKind(u"gecko"), Vector3D(100, 0, 0));
        std::unique_ptr<interaction::InteractionArgs> proposed(pinch.propose(crab, 0));
        // A target is proposed only when the gecko's depth is at most 1.
        EXPECT_EQ(proposed != nullptr, c.targeted) << "sea level " << c.seaLevel;
        if (proposed) {
            const auto& record = static_cast<interaction::InteractionArgsCrabPinch&>(*proposed);
            EXPECT_EQ(record.animal, &crab);
            EXPECT_EQ(record.target, &gecko) << "never the crab itself";
        }
        // Destroying the islands removes this case's animals, so the next requestWorld starts
        // empty.
        island::Islands::destroyInstance();
    }
}

TEST_F(CrabInteractionsTest, TheCrabWalksBehindItsTargetTurnsToItAndPinchesEveryAnimalWithinFortyOfItsClaw) {
    requestWorld();
    // grants = true makes the director grant requests, so the pinched interaction can start on the
    // animals in reach and be logged in g_requestLog.
    RequestLoggingDirector::grants = true;
    animal::Animal& crab = onIsland(crabKind(), Vector3D(0, 0, 0));
    // The target is 90 to the crab's right. near and far start out of reach and are moved beside
    // the claw only once the pinch is under way.
    animal::Animal& target = onIsland(otherKind(u"gecko"), Vector3D(90, 0, 0));
    animal::Animal& near = onIsland(otherKind(u"newt"), Vector3D(-90, 0, 0));
    animal::Animal& far = onIsland(otherKind(u"toad"), Vector3D(-90, 0, 50));
    interaction::InteractionQueryCrabPinch pinch;

    // Behind the target: on the side it turns its back to.
    for (std::int32_t facing : {0, 1}) {
        target.setOrientation(facing);
        interaction::InteractionArgsCrabPinch args(&crab, &target);
        ASSERT_NE(start(pinch, args), nullptr);
        ASSERT_EQ(queueOf(crab), std::vector<std::string>{"moveToObject"});
        const auto* walk = static_cast<const animal::BehaviorMoveToObject*>(crab.currentBehavior());
        EXPECT_EQ(walk->object(), &target);
        EXPECT_EQ(walk->offset().x, facing == 1 ? 40.0f : -40.0f) << "facing " << facing;
        EXPECT_EQ(walk->radius(), 10.0f);
        // Clearing the manager ends this walk, so the next orientation starts a new pinch.
        manager().clear();
    }

    // Holding a shell makes the pinch begin with putDownItem. With the crab facing 1 and the
    // target facing 0, the crab arrives on the target's left and must turn to orientation 0.
    holdShell(crab);
    crab.setOrientation(1);
    target.setOrientation(0);
    interaction::InteractionArgsCrabPinch args(&crab, &target);
    auto* pinching = static_cast<interaction::InteractionCrabPinch*>(start(pinch, args));
    ASSERT_NE(pinching, nullptr);
    EXPECT_EQ(queueOf(crab), (std::vector<std::string>{"putDownItem", "moveToObject"}));
    // The first completion finishes the put-down and the crab is still APPROACHING. The second
    // finishes the walk, which turns the crab and starts the pinch animation.
    completeFront(crab);
    EXPECT_EQ(pinching->state(), interaction::InteractionCrabPinch::APPROACHING);
    completeFront(crab);
    EXPECT_EQ(pinching->state(), interaction::InteractionCrabPinch::PINCHING);
    EXPECT_EQ(crab.orientation(), 0) << "turned to the target on its right";
    EXPECT_EQ(queueOf(crab), std::vector<std::string>{"simpleSkeleton pinchAnimalStart"});
    // Nothing is pinched while pinchAnimalStart plays; the pinch happens when that animation
    // completes.
    EXPECT_TRUE(g_requestLog.empty()) << "nobody pinched before the pinch";

    // One exactly 40 from the claw, one just beyond.
    const Vector3D claw = crab.nodePosition(Symbol(u"leftClaw"));
    EXPECT_NE(claw, crab.position()) << "the claw is a node of its own";
    // near lies at exactly 40 from the claw, so the reach includes its bound. far lies at 40.01,
    // just outside.
    near.setPosition(claw + Vector3D(0, 0, 40));
    far.setPosition(claw + Vector3D(0, 0, -40.01f));
    // A finished pinch adds exactly 1 play point to the crab.
    const float playBefore = crab.ai()->points(interaction::GOAL_PLAY);
    completeFront(crab);
    // One entry only: near is pinched, while far and the target are not.
    EXPECT_EQ(g_requestLog, std::vector<std::string>{"pinched at 1"});
    EXPECT_EQ(crab.ai()->points(interaction::GOAL_PLAY), playBefore + 1.0f);
    ASSERT_NE(near.currentInteraction(), nullptr);
    EXPECT_EQ(utf8(near.currentInteraction()->name()), "pinched");
    ASSERT_EQ(near.behaviorCount(), 1u);
    // The reaction may be either hit animation, so the test accepts both.
    const std::string reaction = queueOf(near).front();
    EXPECT_TRUE(reaction == "simpleSkeleton hitByItem" || reaction == "simpleSkeleton hitByItemMischevious")
        << reaction;
    EXPECT_EQ(far.currentInteraction(), nullptr);
    // The target was the walk goal, but it stands more than 40 from the claw, so it is not
    // pinched.
    EXPECT_EQ(target.currentInteraction(), nullptr) << "the target itself was out of reach";

    EXPECT_EQ(pinching->state(), interaction::InteractionCrabPinch::RELEASING);
    EXPECT_EQ(queueOf(crab), std::vector<std::string>{"simpleSkeleton pinchAnimalEnd"});
    // runUntilFree is capped at 3 seconds, so a result under 3 means the release animation ended
    // the interaction on its own.
    EXPECT_LT(runUntilFree(crab, 3.0f), 3.0f) << "the release ends with its animation";
    EXPECT_LT(runUntilFree(near, 3.0f), 3.0f) << "the pinched reaction ends with its animation";
}

// The crab holds nothing, so its queue is just the walk, and one completion brings it to the
// pinch.
TEST_F(CrabInteractionsTest, ATargetGoneWhenThePinchStartsSkipsTheTurnAndThePinchGoesOn) {
    requestWorld();
    RequestLoggingDirector::grants = true;
    animal::Animal& crab = onIsland(crabKind(), Vector3D(0, 0, 0));
    animal::Animal& target = onIsland(otherKind(u"gecko"), Vector3D(90, 0, 0));
    crab.setOrientation(1);
    interaction::InteractionQueryCrabPinch pinch;
    interaction::InteractionArgsCrabPinch args(&crab, &target);
    auto* pinching = static_cast<interaction::InteractionCrabPinch*>(start(pinch, args));
    ASSERT_NE(pinching, nullptr);
    // The target leaves the island just as the crab arrives.
    target.markForRemoval();
    // Arrival with the target marked for removal still moves to PINCHING, but the turn toward the
    // target is skipped.
    completeFront(crab);
    EXPECT_EQ(pinching->state(), interaction::InteractionCrabPinch::PINCHING);
    EXPECT_EQ(crab.orientation(), 1) << "nothing to turn to";
    EXPECT_EQ(queueOf(crab), std::vector<std::string>{"simpleSkeleton pinchAnimalStart"});
    // The pinch animation completes with no target and the state still moves on to RELEASING.
    completeFront(crab);
    EXPECT_EQ(pinching->state(), interaction::InteractionCrabPinch::RELEASING);
}

// Four seeds give four hide times. Each one must lie in [5, 10], and the first and last must
// differ.
TEST_F(CrabInteractionsTest, TheHideLastsFiveToTenSecondsFromDiggingInThePutDownIncluded) {
    requestWorld();
    animal::Animal& crab = onIsland(crabKind(), Vector3D(0, 0, 0));
    interaction::InteractionQueryCrabHide hide;
    std::vector<float> hideTimes;
    for (std::uint32_t seed : {1u, 77u, 4242u, 31000u}) {
        math::seedRandom(seed);
        holdShell(crab);
        interaction::InteractionArgsAnimal args(&crab);
        auto* hiding = static_cast<interaction::InteractionCrabHide*>(start(hide, args));
        ASSERT_NE(hiding, nullptr);
        // The shell makes the hide begin with putDownItem before hideDigDown.
        EXPECT_EQ(queueOf(crab), (std::vector<std::string>{"putDownItem", "simpleSkeleton hideDigDown"}));
        const float hideSeconds = hiding->hideSeconds();
        EXPECT_GE(hideSeconds, 5.0f);
        EXPECT_LE(hideSeconds, 10.0f);
        hideTimes.push_back(hideSeconds);

        // The put-down never finishes here: its time counts all the same.
        float t = 0.0f;
        // The state must already be HIDDEN at t = 0, otherwise the loop exits at once and the next
        // check fails. Only the manager is updated, so the put-down never completes. For
        // hideSeconds 7.1 the loop stops at t = 7.25.
        while (hiding->state() == interaction::InteractionCrabHide::HIDDEN && t < 20.0f) {
            manager().update(0.25f);
            t += 0.25f;
        }
        // The window (hideSeconds, hideSeconds + 0.25] means the hide ends on the first update
        // after its time has passed, counted from the start with the put-down included.
        EXPECT_GT(t, hideSeconds) << seed;
        EXPECT_LE(t, hideSeconds + 0.25f) << seed;
        EXPECT_EQ(queueOf(crab), std::vector<std::string>{"simpleSkeleton hideDigUp"});
        EXPECT_LT(runUntilFree(crab, 3.0f), 3.0f) << "coming out ends with its animation";
        // The shell is dropped so the next seed's holdShell attaches a new one to empty hands.
        crab.dropHeld();
    }
    EXPECT_NE(hideTimes.front(), hideTimes.back()) << "drawn anew each time";
}

}  // namespace interaction_kind_testing
