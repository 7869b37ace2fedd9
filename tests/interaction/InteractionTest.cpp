// Running interactions: assigning participants takes them from their old
// interaction, the base update moves each queue on and ends the interaction,
// an object that goes purges the behaviours it made impossible, and the query
// registry finds queries by name.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animal/AnimalTesting.h"
#include "animal/Behaviors.h"
#include "interaction/Director.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"

namespace {

using namespace animal_testing;

// A skeleton with a single root named body, shared by the monkey and the crab definitions.
const char16_t* const PLAIN_BODY = u"( root: ( name: 'body' ) )";

// One animal, or two, as the participants.
struct InteractionTestPair : interaction::InteractionArgs {
    InteractionTestPair(animal::Animal* a, animal::Animal* b) : first(a), second(b) {}
    // Participants are assigned in the order first, then second, and this is the order
    // participants() reports at 540; a null second is skipped.
    void assignParticipants(interaction::Interaction& interaction) override {
        interaction.assignParticipant(first);
        if (second) interaction.assignParticipant(second);
    }
    animal::Animal* first;
    animal::Animal* second;
};

// An interaction that logs the behaviours it hears finish and how often it
// finishes.
class LoggedInteraction : public interaction::Interaction {
public:
    LoggedInteraction(animal::Animal* a, animal::Animal* b, bool user)
        : interaction::Interaction(new InteractionTestPair(a, b), user) {}
    Symbol name() const override { return Symbol(u"logged"); }
    // Every call is counted before the base finish runs, so repeated finishes show up; the update
    // test expects two.
    void finish() override {
        ++finishes;
        interaction::Interaction::finish();
    }
    // The hook runs after the base update has moved the queues on, so the manager tests can
    // finish, abort or add interactions from inside the manager's loop.
    void update(float dt) override {
        ++updates;
        interaction::Interaction::update(dt);
        if (onUpdate) onUpdate();
    }
    void screenNotification(screen::Screen*, Symbol next) override { screens.push_back(utf8(next)); }
    // "after" means the interaction was already finished when it heard the behaviour end, "before"
    // that it was still running.
    void onBehaviorFinished(animal::Animal&, std::int32_t kind) override {
        heard.push_back("finished " + std::to_string(kind) + (isFinished() ? " after" : " before"));
    }
    std::vector<std::string> heard;
    std::vector<std::string> screens;
    std::function<void()> onUpdate;
    int finishes = 0;
    int updates = 0;
};

// A behaviour that the one object makes impossible.
class InvalidatedBehavior : public TestBehavior {
public:
    InvalidatedBehavior(animal::Animal& animal, std::string tag, const island::Object* object)
        : TestBehavior(animal, animal::WAIT, std::move(tag)), m_object(object) {}
    // Only the exact object pointer given at construction invalidates it.
    bool isInvalidatedBy(const island::Object* object) const override { return object == m_object; }

private:
    const island::Object* m_object;
};

class InteractionTest : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        addSkeletonFrom(u"plainBody", PLAIN_BODY);
        monkeyType = addDefinition(u"( name: 'monkey' actions: ( default: ( skeleton: 'plainBody' ) ) )");
        crabType = addDefinition(u"( name: 'crab' actions: ( default: ( skeleton: 'plainBody' ) ) )");
        // Both animals come from definitions whose default action uses the plain skeleton, so they
        // differ only in type.
        monkey.reset(monkeyType->createAnimal());
        crab.reset(crabType->createAnimal());
    }
    void TearDown() override {
        // Interactions before their animals.
        interactions.clear();
        // The animals go before the base teardown runs its own cleanup.
        monkey.reset();
        crab.reset();
        AnimalFixture::TearDown();
    }
    // Constructing the interaction assigns its participants at once; the fixture owns it, so
    // TearDown can delete it before the animals.
    LoggedInteraction& start(animal::Animal* a, animal::Animal* b = nullptr, bool user = false) {
        interactions.push_back(std::make_unique<LoggedInteraction>(a, b, user));
        return *interactions.back();
    }

    animal::AnimalDefinition* monkeyType = nullptr;
    animal::AnimalDefinition* crabType = nullptr;
    std::unique_ptr<animal::Animal> monkey;
    std::unique_ptr<animal::Animal> crab;
    std::vector<std::unique_ptr<LoggedInteraction>> interactions;
};

// ---- the manager ---------------------------------------------------------------------------------

class InteractionManagerRunTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        // A fresh island per test gives each one its own interaction manager.
        owned = std::make_unique<island::Island>();
    }
    void TearDown() override {
        // Its interactions go before the animals.
        owned.reset();
        InteractionTest::TearDown();
    }
    // A new interaction of the manager (no participants unless given).
    LoggedInteraction* added(animal::Animal* a = nullptr) {
        // The interaction is handed to the manager, which keeps it; the test holds only a raw
        // pointer, which is not valid after the manager drops it.
        auto* made = new LoggedInteraction(a, nullptr, false);
        owned->interactionManager().add(made);
        return made;
    }
    std::unique_ptr<island::Island> owned;
};

TEST_F(InteractionManagerRunTest, FinishedInteractionsGoInTheUpdateThatFindsThem) {
    interaction::InteractionManager& manager = owned->interactionManager();
    LoggedInteraction* first = added();
    LoggedInteraction* second = added();
    LoggedInteraction* third = added();
    LoggedInteraction* fourth = added();
    second->finish();
    // The third finishes itself from its own update, so it is finished by the time the manager
    // looks at it after updating it.
    third->onUpdate = [third] { third->finish(); };
    // The fourth aborts the first, which the loop has passed: that one goes next frame.
    fourth->onUpdate = [first] { first->abort(); };
    // The second (finished beforehand) and the third go in this update; the first, aborted after
    // the loop passed it, stays, leaving 4 - 2 = 2.
    manager.update(0.1f);
    EXPECT_EQ(manager.interactionCount(), 2u) << "two finished neighbours go in one update";
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(manager.findRunning(Symbol(u"logged")), fourth) << "the first was aborted";
    fourth->onUpdate = nullptr;
    // This update removes the aborted first; the fourth, updated in both frames, is the only one
    // left.
    manager.update(0.1f);
    EXPECT_EQ(manager.interactionCount(), 1u);
    EXPECT_EQ(fourth->updates, 2);
}

TEST_F(InteractionManagerRunTest, AFinishedInteractionReleasesItsAnimalsBeforeTheDirectorRuns) {
    interaction::InteractionManager& manager = owned->interactionManager();
    LoggedInteraction* eat = added(crab.get());
    crab->pushBehavior(new TestBehavior(*crab, animal::WAIT, "chew"));
    // A failed behaviour ends the interaction in the update that sees it (see 619), so the manager
    // removes it and frees the crab in this same update.
    crab->currentBehavior()->setState(animal::Behavior::FAILED);
    // One added while the loop runs is updated in the same loop.
    LoggedInteraction* later = nullptr;
    eat->onUpdate = [&] { later = added(); };
    // The interaction added by the hook is updated in this same loop and survives; the eat
    // interaction does not.
    manager.update(0.1f);
    EXPECT_EQ(crab->currentInteraction(), nullptr);
    EXPECT_FALSE(crab->hasBehaviors());
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->updates, 1);
    EXPECT_EQ(manager.interactionCount(), 1u);
    EXPECT_EQ(manager.findRunning(Symbol(u"logged")), later);
    EXPECT_EQ(manager.findRunning(Symbol(u"eat")), nullptr);
}

TEST_F(InteractionManagerRunTest, ScreenChangesReachFinishedInteractionsAndClearKeepsTheDirector) {
    registerRecordingDirectors();
    interaction::InteractionManager& manager = owned->interactionManager();
    manager.setDirector(Symbol(u"recording"));
    LoggedInteraction* done = added();
    LoggedInteraction* running = added(monkey.get());
    done->finish();
    // Both the finished and the running interaction hear the screen change.
    manager.screenChanging(nullptr, Symbol(u"map"));
    EXPECT_EQ(done->screens, std::vector<std::string>{"map"});
    EXPECT_EQ(running->screens, std::vector<std::string>{"map"});

    // Clearing drops every interaction and frees their animals but keeps the director set at 523.
    manager.clear();
    EXPECT_EQ(manager.interactionCount(), 0u);
    EXPECT_EQ(monkey->currentInteraction(), nullptr) << "the animals are free";
    ASSERT_NE(manager.director(), nullptr);
    EXPECT_EQ(manager.director()->name(), Symbol(u"recording"));
}

TEST_F(InteractionTest, ParticipantsLeaveTheirOldInteractionWhichFreesItsOtherAnimals) {
    LoggedInteraction& walk = start(monkey.get(), crab.get());
    EXPECT_EQ(walk.participants(), (std::vector<animal::Animal*>{monkey.get(), crab.get()}));
    EXPECT_EQ(monkey->currentInteraction(), &walk);
    crab->pushBehavior(new TestBehavior(*crab, animal::WAIT, "crab waits"));
    monkey->pushBehavior(new TestBehavior(*monkey, animal::WAIT, "monkey waits"));
    // An animal with queued behaviours in a running interaction is not free at level 0.
    EXPECT_FALSE(monkey->isAvailable(interaction::INTERRUPT_NONE));

    g_animalLog.clear();
    // Starting a new interaction with the monkey takes it from the walk, which finishes, empties
    // its participants, frees the crab and clears both queues.
    LoggedInteraction& taken = start(monkey.get(), nullptr);
    EXPECT_TRUE(walk.isFinished());
    EXPECT_TRUE(walk.participants().empty());
    EXPECT_EQ(crab->currentInteraction(), nullptr) << "the other participant is free at once";
    EXPECT_FALSE(crab->hasBehaviors());
    EXPECT_FALSE(monkey->hasBehaviors());
    EXPECT_EQ(monkey->currentInteraction(), &taken);
    EXPECT_TRUE(taken.hasParticipant(monkey.get()));
    EXPECT_FALSE(taken.hasParticipant(crab.get()));

    // A finished interaction that is still the animal's leaves it free at level
    // 0.
    taken.finish();
    // The finished interaction stays the animal's current one until it is deleted, yet the animal
    // counts as free.
    EXPECT_EQ(monkey->currentInteraction(), &taken);
    EXPECT_TRUE(monkey->isAvailable(interaction::INTERRUPT_NONE));
}

TEST_F(InteractionTest, LeftoverBehavioursAreReportedAndStayInFront) {
    crab->pushBehavior(new TestBehavior(*crab, animal::WAIT, "left over"));
    testing_support::CaptureStream warnings;
    // A behaviour left in the queue is reported with the animal's type name but kept; it stays at
    // the front of the new interaction.
    LoggedInteraction& eat = start(crab.get());
    EXPECT_NE(warnings.text().find("Animal behavior should be empty: crab"), std::string::npos);
    EXPECT_EQ(crab->behaviorCount(), 1u);
    EXPECT_EQ(crab->currentInteraction(), &eat);
}

TEST_F(InteractionTest, OnlyTheMonkeyIsCommandedAndOnlyByThePlayer) {
    struct Case {
        bool monkey;
        bool user;
        bool commanded;
    };
    // Of the three cases only the monkey started by the player ends up commanded; a monkey not
    // started by the player or a crab started by the player does not.
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        animal::Animal* animal = c.monkey ? monkey.get() : crab.get();
        // The same animals are reused across cases, so the flag is cleared each time.
        animal->setCommanded(false);
        start(animal, nullptr, c.user);
        EXPECT_EQ(animal->isCommanded(), c.commanded) << "monkey " << c.monkey << " user " << c.user;
    }
}

TEST_F(InteractionTest, TheUpdateTellsEachFinishedBehaviourAndEndsWhenAQueueRunsOut) {
    LoggedInteraction& play = start(monkey.get(), crab.get());
    // Behaviours are pushed to the back, so first is the monkey's front, with second behind it.
    auto* first = new TestBehavior(*monkey, animal::CELEBRATE, "first");
    monkey->pushBehavior(first);
    monkey->pushBehavior(new TestBehavior(*monkey, animal::WAIT, "second"));
    crab->pushBehavior(new TestBehavior(*crab, animal::WAIT, "crab"));

    play.updateIfRunning(0.1f);
    EXPECT_TRUE(play.heard.empty());
    EXPECT_FALSE(play.isFinished());

    first->setState(animal::Behavior::DONE);
    // Only the monkey's front is done, so just the CELEBRATE end is heard, and the interaction
    // runs on because the monkey still has a behaviour.
    play.updateIfRunning(0.1f);
    EXPECT_EQ(play.heard, std::vector<std::string>{"finished " + std::to_string(animal::CELEBRATE) + " before"});
    EXPECT_FALSE(play.isFinished());

    monkey->currentBehavior()->setState(animal::Behavior::DONE);
    crab->currentBehavior()->setState(animal::Behavior::DONE);
    // In one update the monkey's last behaviour is heard, its empty queue finishes the
    // interaction, and the crab's is then heard as after the finish.
    play.updateIfRunning(0.1f);
    const std::string wait = "finished " + std::to_string(animal::WAIT);
    EXPECT_EQ(play.heard, (std::vector<std::string>{"finished " + std::to_string(animal::CELEBRATE) + " before",
                                                    wait + " before", wait + " after"}))
        << "the monkey's last behaviour is heard before its empty queue "
           "finishes; the crab is still visited";
    EXPECT_TRUE(play.isFinished());
    EXPECT_EQ(play.finishes, 2) << "each empty queue finishes it";
    EXPECT_EQ(monkey->currentInteraction(), &play) << "a finished interaction keeps its animals until deleted";

    // updateIfRunning skips a finished interaction, so nothing more is counted.
    play.updateIfRunning(0.1f);
    EXPECT_EQ(play.finishes, 2) << "a finished interaction no longer updates";
}

TEST_F(InteractionTest, AFailedBehaviourEndsTheInteractionUnheard) {
    LoggedInteraction& play = start(crab.get());
    crab->pushBehavior(new TestBehavior(*crab, animal::WAIT, "fails"));
    crab->currentBehavior()->setState(animal::Behavior::FAILED);
    // A failed behaviour finishes the interaction without reaching onBehaviorFinished and is left
    // in the queue.
    play.updateIfRunning(0.1f);
    EXPECT_TRUE(play.isFinished());
    EXPECT_TRUE(play.heard.empty());
    EXPECT_EQ(crab->behaviorCount(), 1u);
}

TEST_F(InteractionTest, AnObjectTakenByAnotherAnimalPurgesFromTheFirstBehaviourItInvalidates) {
    std::unique_ptr<animal::Animal> other(crabType->createAnimal());
    LoggedInteraction& fetch = start(monkey.get());
    island::Object* ball = other.get();  // any object will do as the thing taken
    monkey->pushBehavior(new TestBehavior(*monkey, animal::WAIT, "walk"));
    monkey->pushBehavior(new InvalidatedBehavior(*monkey, "take", ball));
    monkey->pushBehavior(new TestBehavior(*monkey, animal::WAIT, "carry"));

    // The monkey is fetch's own participant, so its taking the object purges nothing.
    fetch.objectTaken(ball, monkey.get());
    EXPECT_EQ(monkey->behaviorCount(), 3u) << "the interaction took it itself";
    // Taken by the crab, which is not in fetch, the object purges the queue from take onward, take
    // and carry, leaving only walk at the front.
    fetch.objectTaken(ball, crab.get());
    EXPECT_EQ(monkey->behaviorCount(), 1u) << "the invalidated behaviour and those behind it go";
    // One behaviour left keeps the interaction running.
    EXPECT_FALSE(fetch.isFinished());

    // Invalidating the front empties the queue and finishes.
    monkey->clearBehaviors();
    monkey->pushBehavior(new InvalidatedBehavior(*monkey, "take", ball));
    // Removal purges from the front here, so the queue empties and that finishes the interaction.
    fetch.objectRemoved(ball);
    EXPECT_FALSE(monkey->hasBehaviors());
    EXPECT_TRUE(fetch.isFinished());
    // The interactions go here, while the local animal still exists, rather than in TearDown after
    // it has been destroyed.
    interactions.clear();
}

TEST_F(InteractionTest, TheRegistryFindsTheLastQueryOfAName) {
    struct NamedQuery : interaction::InteractionQuery {
        explicit NamedQuery(int tag) : tag(tag) {}
        Symbol name() const override { return Symbol(u"interactionTestQuery"); }
        interaction::InteractionArgs* validate(interaction::InteractionArgs&, std::int32_t) override { return nullptr; }
        // Create is handed the record and deletes it, returning no interaction.
        interaction::Interaction* create(interaction::InteractionArgs* args, bool) override {
            delete args;
            return nullptr;
        }
        int tag;
    };
    interaction::InteractionQueryRegistry& registry = interaction::InteractionQueryRegistry::instance();
    EXPECT_EQ(registry.find(Symbol(u"interactionTestQuery")), nullptr);
    registry.add(new NamedQuery(1));
    registry.add(new NamedQuery(2));
    // Two queries of the same name were added; find returns the later one, tag 2.
    auto* found = dynamic_cast<NamedQuery*>(registry.find(Symbol(u"interactionTestQuery")));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->tag, 2);
    // NamedQuery does not override servesGoal and serves no goal here.
    EXPECT_FALSE(found->servesGoal(interaction::GOAL_EAT));
    // One remove by name leaves none of that name found, though two were added.
    registry.remove(Symbol(u"interactionTestQuery"));
    EXPECT_EQ(registry.find(Symbol(u"interactionTestQuery")), nullptr);
}

}  // namespace
