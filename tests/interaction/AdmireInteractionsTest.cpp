// The admire interactions: only the director's level takes the animal, the
// time each kind waits before the task-complete screen, the end when that
// screen has been shown, the first behaviours and the photo frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/AdmireInteractions.h"
#include "interaction/InteractionKindTesting.h"
#include "interaction/GameQueriesTesting.h"
#include "interaction/InteractionRegistrations.h"
#include "interaction/QuestDirector.h"

namespace interaction_kind_testing {

namespace {

// Tests each admire kind's query and interaction through the InteractionKindTest fixture. A record
// is built for each kind and started at the director's level. The test then checks that lower
// levels are refused, when the task-complete screen becomes ready, the first queued behaviours,
// and the screen rectangles used as photo frames. AdmireTimingCase pairs a kind with its query
// name and its wait. FramingFirefliesDirector is a quest director named caveFireflies whose
// admired items are whatever its static list holds, which lets the frame test add a firefly.
struct AdmireTimingCase {
    interaction::AdmireKind kind;
    const char* name;
    float readyAfter;  // 0: at once
};

// A cave fireflies quest that frames the items it is given.
class FramingFirefliesDirector : public interaction::QuestDirector {
public:
    explicit FramingFirefliesDirector(interaction::InteractionManager& manager)
        : interaction::QuestDirector(manager, StartAnimals::LEAVE) {}
    Symbol name() const override { return Symbol(u"caveFireflies"); }
    // The static list is copied as it stands, including any null entries, as in the frame test.
    void admiredItems(std::vector<island::Object*>& items) const override { items = framed; }
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new FramingFirefliesDirector(manager);
    }
    // Being static, the list can be set before the registry makes the director and cleared
    // afterwards.
    static inline std::vector<island::Object*> framed;
};

}  // namespace

class AdmireInteractionsTest : public InteractionKindTest {
protected:
    // A record the kind takes, for the animal (and the item, the crab).
    interaction::InteractionArgs* record(interaction::AdmireKind kind, animal::Animal& animal) {
        // Banana boat, cannon, locket and moby take the animal and the shared item, and the raft
        // also takes the crab. Every other kind takes only the animal.
        switch (kind) {
        case interaction::AdmireKind::BANANA_BOAT:
        case interaction::AdmireKind::CANNON:
        case interaction::AdmireKind::LOCKET:
        case interaction::AdmireKind::MOBY:
            return new interaction::InteractionArgsAnimalItem(&animal, thing());
        case interaction::AdmireKind::RAFT:
            return new interaction::InteractionArgsAdmireRaft(&animal, &crab(), thing());
        default: return new interaction::InteractionArgsAnimal(&animal);
        }
    }
    NoticingItem* thing() {
        // The item and the crab are each made once per test and reused, so repeated admire calls
        // refer to the same objects.
        if (!m_thing) m_thing = place(u"( name: 'admired' )", Vector3D(30, 0, 0));
        return m_thing;
    }
    animal::Animal& crab() {
        if (!m_crab) m_crab = &animalAt(monkeyKind, Vector3D(-30, 0, 0));
        return *m_crab;
    }
    interaction::InteractionAdmire* admire(interaction::AdmireKind kind, animal::Animal& animal) {
        interaction::InteractionQueryAdmire query(kind);
        std::unique_ptr<interaction::InteractionArgs> args(record(kind, animal));
        // The start is made at INTERRUPT_DIRECTOR, the level the first test shows to be the one
        // the kinds take. The static_cast assumes start returns an InteractionAdmire or null.
        return static_cast<interaction::InteractionAdmire*>(start(query, *args, interaction::INTERRUPT_DIRECTOR));
    }
    NoticingItem* m_thing = nullptr;
    animal::Animal* m_crab = nullptr;
};

TEST_F(AdmireInteractionsTest, OnlyTheDirectorTakesTheAnimalAndEachKindIsReadyAfterItsTime) {
    requestWorld();
    animal::Animal& animal = monkey();
    const AdmireTimingCase cases[] = {
        {interaction::AdmireKind::BANANA_BOAT, "admireBananaBoat", 4.0f},
        {interaction::AdmireKind::CANNON, "admireCannon", 0.0f},
        {interaction::AdmireKind::CAULDRON, "admireCauldron", 5.0f},
        {interaction::AdmireKind::CRYSTALS, "admireCrystals", 0.0f},
        {interaction::AdmireKind::DOOR, "admireDoor", 0.0f},
        {interaction::AdmireKind::FIREFLIES, "admireFireflies", 0.0f},
        {interaction::AdmireKind::GEM_FLOWER, "admireGemFlower", 2.0f},
        {interaction::AdmireKind::JELLYFISH, "admireJellyfish", 0.0f},
        {interaction::AdmireKind::LOCKET, "admireLocket", 0.0f},
        {interaction::AdmireKind::MOBY, "admireMoby", 0.0f},
        {interaction::AdmireKind::PALACE, "admirePalace", 0.0f},
        {interaction::AdmireKind::PIRATE_SCROLLS, "admirePirateScrolls", 0.0f},
        {interaction::AdmireKind::RAFT, "admireRaft", 0.0f},
        {interaction::AdmireKind::TURTLES, "admireTurtles", 0.0f},
        {interaction::AdmireKind::WATERFALL, "admireWaterfall", 2.0f},
    };
    // The table must have one row for each admire kind.
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(interaction::ADMIRE_KIND_COUNT));
    for (const AdmireTimingCase& c : cases) {
        interaction::InteractionQueryAdmire query(c.kind);
        EXPECT_EQ(utf8(query.name()), c.name);
        {
            // A record of another kind is refused.
            interaction::InteractionArgsMoveToPosition wrong(&animal, nullptr, Vector3D());
            // A move-to-position record is refused even at the director's level.
            EXPECT_EQ(query.validate(wrong, interaction::INTERRUPT_DIRECTOR), nullptr) << c.name;
        }
        interaction::InteractionAdmire* made = admire(c.kind, animal);
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(animal.currentInteraction(), made);
        std::unique_ptr<interaction::InteractionArgs> again(record(c.kind, animal));
        // A fresh record for the same animal is refused at both the reaction and the user level.
        for (std::int32_t level : {interaction::INTERRUPT_REACTION, interaction::INTERRUPT_USER})
            EXPECT_EQ(query.validate(*again, level), nullptr) << c.name << " at " << level;

        // Steps of 0.5 s: ready once more than its time has gone by.
        for (int step = 0; step <= 12; ++step) {
            // With readyAfter 2, step 4 (2.0 s) is not ready and step 5 (2.5 s) is, while kinds
            // with 0 are ready from step 0. Thirteen steps cover 6 s, past the longest wait of 5.
            const float elapsed = 0.5f * static_cast<float>(step);
            const bool ready = c.readyAfter <= 0.0f || elapsed > c.readyAfter;
            EXPECT_EQ(made->readyForTaskComplete(), ready) << c.name << " at " << elapsed;
            manager().update(0.5f);
            ASSERT_EQ(manager().findRunning(query.name()), made) << c.name << " runs with no time limit";
        }
        // taskCompleteShown takes the interaction out of the running list at once. The animal's
        // current interaction is cleared only by the next manager update.
        made->taskCompleteShown();
        EXPECT_FALSE(made->readyForTaskComplete()) << c.name;
        EXPECT_EQ(manager().findRunning(query.name()), nullptr) << c.name;
        manager().update(0.0f);
        EXPECT_EQ(animal.currentInteraction(), nullptr) << c.name;
        // The manager and the queues are reset so the next kind starts on an idle monkey and crab.
        manager().clear();
        animal.clearBehaviors();
        if (m_crab) m_crab->clearBehaviors();
    }
}

TEST_F(AdmireInteractionsTest, FirstBehavioursOfTheKinds) {
    requestWorld();
    animal::Animal& animal = monkey();
    // The manager is not cleared between these kinds, yet each queue holds only the newest kind's
    // behaviours.
    admire(interaction::AdmireKind::LOCKET, animal);
    EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"simpleSkeleton snorkelAdmireItem"}));
    admire(interaction::AdmireKind::MOBY, animal);
    EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"simpleSkeleton celebrate"}));
    admire(interaction::AdmireKind::DOOR, animal);
    EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"celebrate"}));
    admire(interaction::AdmireKind::RAFT, animal);
    EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"celebrate"}));
    EXPECT_EQ(queueOf(crab()), (std::vector<std::string>{"celebrate"}));
    // The raft's crab takes part in the same interaction as the monkey.
    EXPECT_EQ(crab().currentInteraction(), animal.currentInteraction());

    // The gem flower's admirer puts down what it holds first.
    NoticingItem* stick = place(u"( name: 'stick' pickUpable: 'true' )", Vector3D(5, 0, 0));
    ASSERT_TRUE(animal.attachItem(stick, Symbol(u"heldItem")));
    admire(interaction::AdmireKind::GEM_FLOWER, animal);
    EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"putDownItem", "celebrate"}));
    manager().clear();
    animal.clearBehaviors();
    crab().clearBehaviors();
}

TEST_F(AdmireInteractionsTest, PhotoFramesOfTheKinds) {
    requestWorld();
    animal::Animal& animal = monkey();
    // The monkey's own screen box is the frame that several kinds fall back to.
    const math::Rectangle around = interaction::objectScreenBox(animal);
    auto frameOf = [&](interaction::AdmireKind kind) {
        interaction::InteractionAdmire* made = admire(kind, animal);
        const math::Rectangle frame = made ? made->boundingRectangle() : math::Rectangle();
        manager().clear();
        animal.clearBehaviors();
        return frame;
    };
    // Banana boat and palace give fixed rectangles, and the palace one spans 800 by 600.
    EXPECT_EQ(frameOf(interaction::AdmireKind::BANANA_BOAT), math::Rectangle(300, 105, 450, 338));
    EXPECT_EQ(frameOf(interaction::AdmireKind::PALACE), math::Rectangle(0, 0, 800, 600));
    EXPECT_EQ(frameOf(interaction::AdmireKind::CAULDRON), around) << "no snake: the admirer";
    EXPECT_EQ(frameOf(interaction::AdmireKind::FIREFLIES), around) << "not the fireflies quest";

    const math::Rectangle waterfall = frameOf(interaction::AdmireKind::WATERFALL);
    // The waterfall frame keeps the monkey's top-left corner and stretches to 800 and 600.
    EXPECT_FLOAT_EQ(waterfall.m_x, around.m_x);
    EXPECT_FLOAT_EQ(waterfall.m_y, around.m_y);
    EXPECT_FLOAT_EQ(waterfall.right(), 800.0f);
    EXPECT_FLOAT_EQ(waterfall.bottom(), 600.0f);

    NoticingItem* snake = place(u"( name: 'snake' )", Vector3D(60, 0, 0));
    // A snake on the island becomes the cauldron's frame in place of the admirer, and it is
    // ignored once marked for removal.
    EXPECT_EQ(frameOf(interaction::AdmireKind::CAULDRON), interaction::objectScreenBox(*snake));
    snake->markForRemoval();
    EXPECT_EQ(frameOf(interaction::AdmireKind::CAULDRON), around) << "a snake marked for removal is gone";

    // Moby's frame holds the fish; the gem flower's frame is twice as high.
    math::Rectangle withFish = around;
    interaction::includeObjectScreenBox(withFish, *thing());
    EXPECT_EQ(frameOf(interaction::AdmireKind::MOBY), withFish);
    const math::Rectangle gem = frameOf(interaction::AdmireKind::GEM_FLOWER);
    EXPECT_EQ(gem, math::Rectangle(around.m_x, around.m_y, around.m_w, 2.0f * around.m_h));

    // The fireflies quest's own fireflies join the frame.
    interaction::registerDirector(Symbol(u"caveFireflies"), &FramingFirefliesDirector::make);
    island::Islands::instance().currentIsland()->interactionManager().setDirector(Symbol(u"caveFireflies"));
    NoticingItem* firefly = place(u"( name: 'firefly' )", Vector3D(-80, 0, 0));
    // The list carries a null entry, and the frame still covers just the monkey and the firefly.
    FramingFirefliesDirector::framed = {firefly, nullptr};
    math::Rectangle withFirefly = around;
    interaction::includeObjectScreenBox(withFirefly, *firefly);
    EXPECT_EQ(frameOf(interaction::AdmireKind::FIREFLIES), withFirefly);
    EXPECT_EQ(frameOf(interaction::AdmireKind::JELLYFISH), around) << "not the jellyfish quest";
    FramingFirefliesDirector::framed.clear();
    // The manager is switched back to requestLogging before caveFireflies is unregistered.
    island::Islands::instance().currentIsland()->interactionManager().setDirector(Symbol(u"requestLogging"));
    interaction::unregisterDirector(Symbol(u"caveFireflies"));
}

TEST_F(AdmireInteractionsTest, TheStartUpCallRegistersEachAdmireQueryUnderItsName) {
    // This object keeps the game's queries registered for the scope of the test.
    game_queries_testing::RegisteredGameQueries gameQueries;
    interaction::InteractionQueryRegistry& registry = interaction::InteractionQueryRegistry::instance();
    const char16_t* const names[] = {u"admireBananaBoat", u"admireCannon",    u"admireCauldron",
                                     u"admireCrystals",   u"admireDoor",      u"admireFireflies",
                                     u"admireGemFlower",  u"admireJellyfish", u"admireLocket",
                                     u"admireMoby",       u"admirePalace",    u"admirePirateScrolls",
                                     u"admireRaft",       u"admireTurtles",   u"admireWaterfall"};
    for (const char16_t* name : names) {
        auto* found = dynamic_cast<interaction::InteractionQueryAdmire*>(registry.find(Symbol(name)));
        // A name that is missing, or that is not an admire query, adds a failure and the loop goes
        // on to the next name.
        if (found) {
            EXPECT_EQ(found->name(), Symbol(name));
        } else {
            ADD_FAILURE() << String(name).toUtf8();
        }
    }
}

}  // namespace interaction_kind_testing
