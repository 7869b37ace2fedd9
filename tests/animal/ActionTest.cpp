// Animal actions: the action table and its fallback, the behaviour kinds'
// actions, selecting an action (its clock and skeleton) and the actions that
// carried items put in place of others.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animal/Action.h"
#include "animal/AnimalTesting.h"
#include "support/TestSupport.h"

namespace {

using namespace animal_testing;

// The monkey's actions: "stand" with its replacements for a held umbrella, a
// worn hat and a worn cap, and the action of the kind "eatItem".
const char16_t* const ACTING_MONKEY =
    u"( name: 'monkey' actions: ( default: ( skeleton: 'monkeyIdle' ) stand: ( skeleton: 'monkeyStand' ) "
    u"  standUmbrella: ( skeleton: 'monkeyUmbrella' swapHead: 'false' accessoriesIncluded: [ 'umbrella' ] ) "
    u"  standHat: ( skeleton: 'monkeyHat' ) eatItem: ( skeleton: 'monkeyEat' attachmentsSupported: [ 'hat' ] ) "
    u"  broken: 3 ) )";

// Fixture giving each test a monkey made from ACTING_MONKEY on a fresh island. It also defines
// three item kinds whose held or worn action maps replace "stand". The fixture owns the monkey and
// resets it in TearDown.
class ActionTest : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        makeIsland();
        defineAttachments();
        monkey.reset(addDefinition(ACTING_MONKEY)->createAnimal());
        // The umbrella is held and maps "stand" to "standUmbrella". The cap is worn on the same
        // "hat" attachment as the hat, but it maps "stand" to that same "standUmbrella", which the
        // conflict case relies on.
        umbrella = &addKind(u"( name: 'umbrella' pickUpable: 'true' heldActions: ( stand: 'standUmbrella' ) )");
        hat = &addKind(u"( name: 'hat' accessoryAttachment: 'hat' wornActions: ( stand: 'standHat' ) )");
        cap = &addKind(u"( name: 'cap' accessoryAttachment: 'hat' wornActions: ( stand: 'standUmbrella' ) )");
    }
    void TearDown() override {
        // The monkey is destroyed before the base fixture's own TearDown runs, so it goes while
        // the island and databases it came from are still set up.
        monkey.reset();
        AnimalFixture::TearDown();
    }

    // Runs act while a CaptureStream is alive and returns everything written in the meantime;
    // tests search this text for warning lines.
    std::string warningsWhile(const std::function<void()>& act) {
        testing_support::CaptureStream stream;
        act();
        return stream.text();
    }

    std::unique_ptr<animal::Animal> monkey;
    LoggingItemKind* umbrella = nullptr;
    LoggingItemKind* hat = nullptr;
    LoggingItemKind* cap = nullptr;
};

TEST_F(ActionTest, TheTableReadsItsActionsAndFallsBackToDefault) {
    const animal::ActionTable& actions = monkey->definition()->actions();
    std::vector<std::string> names;
    for (Symbol name : actions.names()) names.push_back(utf8(name));
    // Five of the six entries in the monkey's actions come back, in alphabetical rather than
    // script order.
    EXPECT_EQ(names, (std::vector<std::string>{"default", "eatItem", "stand", "standHat", "standUmbrella"}))
        << "sorted; an entry that is no dictionary is left out";

    const animal::Action* umbrellaStand = actions.action(Symbol(u"standUmbrella"));
    ASSERT_NE(umbrellaStand, nullptr);
    EXPECT_EQ(umbrellaStand->skeleton(), Symbol(u"monkeyUmbrella"));
    // swapHead: 'false' turns head swapping off here, while "stand", which has no swapHead key,
    // does swap the head.
    EXPECT_FALSE(umbrellaStand->swapsHead());
    // accessoriesIncluded lists only 'umbrella', so a hat is not included.
    EXPECT_TRUE(umbrellaStand->includesAccessory(Symbol(u"umbrella")));
    EXPECT_FALSE(umbrellaStand->includesAccessory(Symbol(u"hat")));
    EXPECT_TRUE(actions.action(Symbol(u"stand"))->swapsHead());
    EXPECT_TRUE(actions.action(Symbol(u"eatItem"))->supportsAttachment(Symbol(u"hat")));

    const animal::Action* fallback = nullptr;
    // An unknown name returns the "default" entry rather than null and logs a WARNING that names
    // the missing action.
    const std::string reported = warningsWhile([&] { fallback = actions.action(Symbol(u"swim")); });
    EXPECT_EQ(fallback, actions.action(Symbol(u"default")));
    EXPECT_NE(reported.find("WARNING"), std::string::npos);
    EXPECT_NE(reported.find("Action 'swim' does not exist.  Using default."), std::string::npos) << reported;

    // Without a "default" there is nothing to fall back on.
    animal::ActionTable bare;
    // This table has no "default", so an unknown name yields null; the warning is captured only to
    // keep it out of the test output.
    bare.read(dictionary(u"( stand: ( ) )"));
    warningsWhile([&] { EXPECT_EQ(bare.action(Symbol(u"swim")), nullptr); });
}

TEST_F(ActionTest, SelectingAnActionPutsOnItsSkeletonAndRestartsTheActionTimeOnlyWhenItChanges) {
    EXPECT_EQ(monkey->action()->name(), Symbol(u"default"));
    EXPECT_EQ(monkey->skeletonName(), Symbol(u"monkeyIdle"));
    monkey->selectAction(Symbol(u"stand"));
    EXPECT_EQ(monkey->skeletonName(), Symbol(u"monkeyStand"));
    // After 0.5 s, selecting the running action again leaves both clocks at 0.5, while switching
    // to "standHat" resets both to zero.
    monkey->update(0.5f);
    monkey->selectAction(Symbol(u"stand"));
    EXPECT_FLOAT_EQ(monkey->actionTime(), 0.5f) << "the same action keeps running";
    EXPECT_FLOAT_EQ(monkey->animationTime(), 0.5f);
    monkey->selectAction(Symbol(u"standHat"));
    EXPECT_EQ(monkey->actionTime(), 0.0f);
    EXPECT_EQ(monkey->animationTime(), 0.0f);

    // An unknown action plays "default".
    warningsWhile([&] { monkey->selectAction(Symbol(u"fly")); });
    EXPECT_EQ(monkey->action()->name(), Symbol(u"default"));
}

TEST_F(ActionTest, ABehaviourKindPlaysTheActionOfItsNameOrKeepsTheCurrentOne) {
    // EAT_ITEM's kind name is "eatItem", which the monkey's table holds, so that action starts.
    monkey->selectBehaviorAction(animal::EAT_ITEM);
    EXPECT_EQ(monkey->action()->name(), Symbol(u"eatItem"));

    struct Case {
        std::int32_t kind;
        const char* message;
    };
    // SATISFIED names an action the monkey lacks, and 17 has no kind name, so its message ends in
    // an empty name before the full stop. Either way "eatItem" keeps playing.
    const Case cases[] = {
        {animal::SATISFIED, "Animal monkey has no default action for behavior satisfied."},
        {17, "Animal monkey has no default action for behavior ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string reported = warningsWhile([&] { monkey->selectBehaviorAction(c.kind); });
        EXPECT_NE(reported.find(c.message), std::string::npos) << reported;
        EXPECT_EQ(monkey->action()->name(), Symbol(u"eatItem"));
    }
}

TEST_F(ActionTest, AMissingActionIsToldOncePerNameHoweverOftenItIsAsked) {
    // A hundred frames of asking for the same missing actions.
    const std::string reported = warningsWhile([&] {
        for (int frame = 0; frame < 100; ++frame) {
            monkey->selectAction(Symbol(u"fly"));
            monkey->selectBehaviorAction(animal::SATISFIED);
            monkey->update(0.033f);
        }
        monkey->selectAction(Symbol(u"swim"));
    });
    EXPECT_EQ(testing_support::countOf(reported, "Action 'fly' does not exist.  Using default."), 1u) << reported;
    EXPECT_EQ(testing_support::countOf(reported, "has no default action for behavior satisfied."), 1u) << reported;
    EXPECT_EQ(testing_support::countOf(reported, "Action 'swim' does not exist."), 1u) << "another name is told";
    EXPECT_EQ(monkey->action()->name(), Symbol(u"default"));
}

TEST_F(ActionTest, KindNames) {
    // Values 17, 33 and -1 have no kind name and give an empty string.
    const std::pair<std::int32_t, const char*> names[] = {
        {animal::MOVE_TO_NODE, "moveToNode"}, {animal::ADD_ITEM_TO_CAULDRON, "addItemToCauldron"},
        {animal::ADD_ITEM_TO_BLENDER, "addItemToBlender"}, {17, ""}, {animal::CELEBRATE, "celebrate"},
        {animal::DESIRE, "desire"}, {animal::SATISFIED, "satisfied"}, {33, ""}, {-1, ""}};
    for (const auto& [kind, name] : names) EXPECT_EQ(utf8(animal::behaviorKindName(kind)), name) << kind;
}

TEST_F(ActionTest, CarriedItemsReplaceActionsAndTheLastReplacementWins) {
    // The held umbrella maps "stand" to "standUmbrella". accessorizedAction passes names missing
    // from the map through unchanged, and selectAction applies the mapping before looking the
    // action up.
    ASSERT_TRUE(monkey->attachItem(placeItem(*umbrella, math::Vector3D(0, 0, 0)), Symbol(u"heldItem")));
    EXPECT_EQ(monkey->accessorizedAction(Symbol(u"stand")), Symbol(u"standUmbrella"));
    EXPECT_EQ(monkey->accessorizedAction(Symbol(u"eatItem")), Symbol(u"eatItem")) << "not in the map";
    monkey->selectAction(Symbol(u"stand"));
    EXPECT_EQ(monkey->action()->name(), Symbol(u"standUmbrella"));

    // A worn cap puts in the same action: no conflict.
    ASSERT_TRUE(monkey->attachItem(placeItem(*cap, math::Vector3D(0, 0, 0)), Symbol(u"hat")));
    // The cap's mapping equals the umbrella's, so asking for "stand" logs no "Conflicting"
    // warning.
    std::string reported = warningsWhile([&] { EXPECT_EQ(monkey->accessorizedAction(Symbol(u"stand")), Symbol(u"standUmbrella")); });
    EXPECT_EQ(reported.find("Conflicting"), std::string::npos) << reported;

    // A worn hat instead, after the umbrella: the hat's wins, with one warning
    // naming both.
    monkey->dropAccessory(Symbol(u"hat"));
    ASSERT_TRUE(monkey->attachItem(placeItem(*hat, math::Vector3D(0, 0, 0)), Symbol(u"hat")));
    reported = warningsWhile([&] { EXPECT_EQ(monkey->accessorizedAction(Symbol(u"stand")), Symbol(u"standHat")); });
    EXPECT_NE(reported.find("Conflicting accessory actions: standUmbrella and standHat"), std::string::npos)
        << reported;
    // Searching for a second WARNING after the first one finds none.
    EXPECT_EQ(reported.find("WARNING", reported.find("WARNING") + 1), std::string::npos) << "one warning";
}

}  // namespace
