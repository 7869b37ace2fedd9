// The garden's and the quest items' interactions: who may saw the boat and
// when the saw's dust and sound come, the rocket swap that puts down what the
// monkey holds and lets nobody but the director interrupt it, sitting in the
// cannon flower and aiming and firing it, when watering is proposed and how
// the waterer ends facing the plant, the band of the wind song, and standing
// still while a task is skipped.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "animal/Behaviors.h"
#include "bang/Dictionary.h"
#include "framework/InputEvent.h"
#include "interaction/DirectorTaskSkip.h"
#include "interaction/GardenInteractions.h"
#include "interaction/InteractionKindTesting.h"
#include "interaction/ItemHandlingInteractions.h"
#include "interaction/SawBoatInteraction.h"
#include "interaction/WindSongInteraction.h"
#include "island/IslandDefinition.h"
#include "item/AttachLine.h"
#include "item/ItemCannonFlower.h"
#include "item/ItemDatabase.h"
#include "item/ItemGeneticPlant.h"
#include "item/ItemRocket.h"
#include "item/ItemTypes.h"
#include "math/Vector2D.h"
#include "support/TestSupport.h"
#include "video/Camera.h"

namespace interaction_kind_testing {

// Each test builds its own animals and items. Two effects are scripted to log themselves, and the
// garden item types are registered only for the fixture's lifetime.
class GardenInteractionsTest : public InteractionKindTest {
protected:
    void SetUp() override {
        InteractionKindTest::SetUp();
        requestWorld();
        // Each effect is defined as a script that records its own name, for example "'sawSound'
        // recordEffect". When the saw fires it, g_animalLog gains a line such as "sawSound at 0 0
        // 0", which the sawing test compares.
        for (const char16_t* effect : {u"sawDustClouds", u"sawSound"}) {
            const std::u16string body = u"'" + std::u16string(effect) + u"' recordEffect";
            define(effect, body.c_str());
        }
        // These factories let typedKind turn a script's type field into the right definition
        // class. Without them, placeTyped's dynamic_cast to the launcher, flower or plant class
        // would fail.
        item::registerItemType(Symbol(u"geneticPlant"), &item::ItemGeneticPlantDefinition::make);
        item::registerItemType(Symbol(u"rocketLauncher"), &item::ItemRocketLauncherDefinition::make);
        item::registerItemType(Symbol(u"cannonFlower"), &item::ItemCannonFlowerDefinition::make);
        // A pickUpable item that is neither a saw nor a can. The tests use it as the wrong tool,
        // and, when held with the special flag, as an item that blocks proposals and the band.
        ballKind = &noticingKind(u"( name: 'ball' pickUpable: 'true' )");
    }
    void TearDown() override {
        // The base teardown runs first, while the types are still known, and the types are then
        // dropped in reverse order of registration.
        InteractionKindTest::TearDown();
        item::unregisterItemType(Symbol(u"cannonFlower"));
        item::unregisterItemType(Symbol(u"rocketLauncher"));
        item::unregisterItemType(Symbol(u"geneticPlant"));
    }

    // An animal of the definition name whose every action plays a second.
    animal::Animal& named(const char16_t* name, const Vector3D& at = Vector3D(0, 0, 0)) {
        // With six actions all on the 'second' skeleton, every animation the interactions play
        // lasts about one second. The swap test's 1.2 s bound rests on this.
        std::u16string actions;
        for (const char16_t* action : {u"default", u"stand", u"pickUpItem", u"waterItem", u"strum", u"strumResting"})
            actions += std::u16string(action) + u": ( skeleton: 'second' ) ";
        // For "monkey" the script reads ( name: 'monkey' walkSpeed: 100 attachments: [ 'heldItem'
        // 'hat' 'saddle' ] actions: ( default: ( skeleton: 'second' ) … ) ). The 'saddle'
        // attachment is the one the wind song's congas name.
        const std::u16string script = u"( name: '" + std::u16string(name) +
                                      u"' walkSpeed: 100 attachments: [ 'heldItem' 'hat' 'saddle' ] actions: ( " +
                                      actions + u") )";
        animal::Animal& made = animalAt(addDefinition(script.c_str()), at);
        area().addOccupant(&made);
        return made;
    }
    // A kind of the database's own types, read from the script.
    item::ItemDefinition& typedKind(const char16_t* script) {
        // The script must parse to a dictionary with a name field, because the definition is found
        // again by that name after createDefinition enters it.
        const bang::Token t = value(script);
        EXPECT_EQ(t.type(), bang::TYPE_DICT);
        item::ItemDatabase::instance().createDefinition(t.dictionary());
        const bang::Token* name = t.dictionary().lookup(Symbol(u"name"));
        return *item::ItemDatabase::instance().definition(name->symbol());
    }
    // A new item of the kind on the island at the point; the warnings of what
    // it misses here (pictures, the launcher's rockets) are not shown.
    template <class Kind>
    Kind& placeTyped(item::ItemDefinition& kind, const Vector3D& at) {
        // The capture lives only until the return, so only the warnings from creating and
        // inserting the item are kept from the output.
        testing_support::CaptureStream warnings;
        // The cast checks that the registered factory for the definition's type built an item of
        // Kind.
        auto* made = dynamic_cast<Kind*>(kind.createItem());
        EXPECT_NE(made, nullptr);
        made->setPosition(at);
        // The item is inserted into the current island so that queries searching the island, such
        // as watering's search for a sprout, can find it.
        island::Islands::instance().currentIsland()->insertObject(made);
        return *made;
    }
    item::ItemRocketLauncher& placeLauncher() {
        // The launcher sits at x -50, away from the animals at the origin, so the swap needs a
        // walk to its swap point.
        return placeTyped<item::ItemRocketLauncher>(typedKind(u"( type: 'rocketLauncher' name: 'launcher' )"),
                                                    Vector3D(-50, 0, 0));
    }
    // A genetic plant on the island in the state.
    item::ItemGeneticPlant& plantAt(std::int32_t state, const Vector3D& at) {
        // The daisy definition is made once per test and shared by every later plant, so the
        // database never gets a second definition named 'daisy'.
        if (!daisy)
            daisy = &typedKind(u"( type: 'geneticPlant' name: 'daisy' dna: [ ( matureRate: [ 0.5 0.5 ] ) ] )");
        auto& made = placeTyped<item::ItemGeneticPlant>(*daisy, at);
        // The state is set after placement. The watering tests depend on it to tell SEED, SPROUT
        // and MATURE plants apart.
        made.setState(state);
        return made;
    }

    NoticingKind* ballKind = nullptr;
    // Null until plantAt first runs, and reset with each new fixture.
    item::ItemDefinition* daisy = nullptr;
};

// ---- the queries ----------------------------------------------------------------------------------

TEST_F(GardenInteractionsTest, EachQueryItsNameGoalAndNoProposalButWatering) {
    animal::Animal& monkey = named(u"monkey");
    interaction::InteractionQuerySawBoat saw;
    interaction::InteractionQuerySwapRockets swap;
    interaction::InteractionQueryUseCannonFlower flower;
    interaction::InteractionQueryWaterPlant water;
    interaction::InteractionQueryWindSong song;
    interaction::InteractionQueryTaskSkip skip;
    const struct {
        interaction::InteractionQuery* query;
        const char* name;
        std::int32_t goal;
    } cases[] = {
        {&saw, "sawBoat", interaction::GOAL_NONE},          {&swap, "swapRockets", interaction::GOAL_NONE},
        {&flower, "useCannonFlower", interaction::GOAL_NONE}, {&water, "waterPlant", interaction::GOAL_SLEEP},
        {&song, "windSong", interaction::GOAL_NONE},         {&skip, "taskSkip", interaction::GOAL_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(c.query->name()), c.name);
        // The loop stops below GOAL_NONE, so each query must serve exactly its own goal. For the
        // GOAL_NONE rows no goal matches, and every check expects false.
        for (std::int32_t goal = 0; goal < interaction::GOAL_NONE; ++goal)
            EXPECT_EQ(c.query->servesGoal(goal), goal == c.goal) << c.name << " " << goal;
        // Level 0 on an island with no can and no sprout, so even waterPlant, the only one that
        // may propose, finds nothing.
        std::unique_ptr<interaction::InteractionArgs> proposed(c.query->propose(monkey, 0));
        EXPECT_EQ(proposed, nullptr) << c.name << " (no can, no sprout on the island)";
    }
}

// ---- sawing the boat ------------------------------------------------------------------------------

TEST_F(GardenInteractionsTest, OnlyHannahWithASawSawsTheBoat) {
    NoticingKind& sawKind = noticingKind(u"( name: 'saw' pickUpable: 'true' )");
    NoticingItem* boat = place(u"( name: 'wreck' )", Vector3D(100, 0, 0));
    animal::Animal& hannah = named(u"hannah");
    animal::Animal& monkey = named(u"monkey", Vector3D(20, 0, 0));
    interaction::InteractionQuerySawBoat query;
    // Builds a fresh SawBoat record for each check and frees whatever validate returns. The result
    // is true only when validate accepts.
    const auto accepted = [&](animal::Animal& sawyer, std::int32_t level = 0) {
        interaction::InteractionArgsSawBoat args(&sawyer, boat);
        return std::unique_ptr<interaction::InteractionArgs>(query.validate(args, level)) != nullptr;
    };
    EXPECT_FALSE(accepted(hannah)) << "no saw";
    hold(hannah, *ballKind);
    EXPECT_FALSE(accepted(hannah)) << "a ball is no saw";
    hold(monkey, sawKind);
    EXPECT_FALSE(accepted(monkey)) << "only hannah saws";
    // Hannah still holds the ball, so it is dropped before she takes the saw.
    hannah.dropHeld();
    hold(hannah, sawKind);
    EXPECT_TRUE(accepted(hannah));
    // The same animal and boat in a record of another kind are refused, so validate checks the
    // kind of record and not only what it points to.
    interaction::InteractionArgsAnimalItem otherKind(&hannah, boat);
    EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.validate(otherKind, 0)), nullptr);
    interaction::InteractionArgsSawBoat noBoat(&hannah, nullptr);
    EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.validate(noBoat, 0)), nullptr);
}

TEST_F(GardenInteractionsTest, TheSawsDustAndSoundComeOnlyDuringTheSawAnimations) {
    // The line named hannahSaw runs from the boat's origin 20 units along x. The walk's target
    // below is its first point, offset by the boat's position.
    NoticingItem* boat = place(u"( name: 'wreck' attachLines: [ ( name: 'hannahSaw' "
                               u"points: [ [ 0 0 0 ] [ 20 0 0 ] ] ) ] )",
                               Vector3D(100, 0, 0));
    animal::Animal& hannah = named(u"hannah");
    hold(hannah, noticingKind(u"( name: 'saw' pickUpable: 'true' )"));
    interaction::InteractionQuerySawBoat query;
    interaction::InteractionArgsSawBoat args(&hannah, boat);
    auto* sawing = dynamic_cast<interaction::InteractionSawBoat*>(start(query, args, interaction::INTERRUPT_DIRECTOR));
    ASSERT_NE(sawing, nullptr);
    EXPECT_EQ(queueOf(hannah), (std::vector<std::string>{"moveToNode", "setOrientation", "simpleSkeleton sawBoatBegin",
                                                         "simpleSkeleton sawBoat"}));
    const auto* walk = static_cast<const animal::BehaviorMoveToNode*>(hannah.currentBehavior());
    EXPECT_EQ(walk->node(), boat->attachLineNamed(Symbol(u"hannahSaw")));
    // The boat at (100, 0, 0) plus the line's first point (0, 0, 0) gives "100 0 0".
    EXPECT_EQ(placeText(walk->point()), "100 0 0") << "to the boat's position on its line";
    EXPECT_TRUE(sawing->interruptibleAtLevel2());
    EXPECT_TRUE(sawing->interruptibleAtLevel1());

    // A walk under way (no route is walked here: the animal is not updated).
    hannah.currentBehavior()->setState(animal::Behavior::RUNNING);
    g_animalLog.clear();
    // Two seconds of updates log nothing while the walk is still the front behaviour.
    for (int i = 0; i < 20; ++i) manager().update(0.1f);
    EXPECT_TRUE(g_animalLog.empty()) << "nothing during the walk";
    // The first completion ends the walk and the second ends the turn, leaving the begin animation
    // at the front.
    completeFront(hannah);
    completeFront(hannah);
    ASSERT_EQ(queueOf(hannah).front(), "simpleSkeleton sawBoatBegin");
    EXPECT_EQ(hannah.orientation(), island::Object::RIGHT);

    // Both start a second into the sawing, then come again within their ranges.
    g_animalLog.clear();
    // Nine updates of 0.1 s reach 0.9 s with no effect. The tenth reaches 1.0 s and fires dust and
    // sound together.
    for (int i = 0; i < 9; ++i) manager().update(0.1f);
    EXPECT_TRUE(g_animalLog.empty());
    manager().update(0.1f);
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"sawDustClouds at 0 0 0", "sawSound at 0 0 0"}));
    // After firing, each timer is set again within its own range: 0.3 to 1.4 s for dust and 0.5 to
    // 1.5 s for sound.
    EXPECT_GE(sawing->dustTimer(), 0.3f);
    EXPECT_LE(sawing->dustTimer(), 1.4f);
    EXPECT_GE(sawing->soundTimer(), 0.5f);
    EXPECT_LE(sawing->soundTimer(), 1.5f);
    // The endless sawing goes on making dust until the interaction is ended from outside.
    completeFront(hannah);
    ASSERT_EQ(queueOf(hannah), std::vector<std::string>{"simpleSkeleton sawBoat"});
    g_animalLog.clear();
    // If each gap stays within the ranges checked above, three seconds hold at least two dust
    // clouds and two sounds, hence at least 4 entries.
    for (int i = 0; i < 30; ++i) manager().update(0.1f);
    EXPECT_GE(g_animalLog.size(), 4u);
    EXPECT_FALSE(sawing->isFinished());
}

// ---- swapping rockets -----------------------------------------------------------------------------

TEST_F(GardenInteractionsTest, TheSwapPutsDownWhatTheMonkeyHoldsAndNobodyButTheDirectorInterruptsIt) {
    animal::Animal& monkey = named(u"monkey");
    animal::Animal& crab = named(u"crab");
    hold(monkey, *ballKind);
    item::ItemRocketLauncher* launcher = &placeLauncher();
    interaction::InteractionQuerySwapRockets query;
    interaction::InteractionArgsSwapRockets byCrab(&crab, launcher);
    // The crab is refused even at level 2, because only the monkey may swap.
    EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.validate(byCrab, 2)), nullptr) << "the monkey's";
    interaction::InteractionArgsSwapRockets noLauncher(&monkey, nullptr);
    EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.validate(noLauncher, 2)), nullptr);

    interaction::InteractionArgsSwapRockets args(&monkey, launcher);
    interaction::Interaction* swapping = start(query, args, interaction::INTERRUPT_USER);
    ASSERT_NE(swapping, nullptr);
    // The ball the monkey holds is put down first, and only then does the walk start.
    EXPECT_EQ(queueOf(monkey), (std::vector<std::string>{"putDownItem", "moveToNode"}));
    const auto* walk = static_cast<const animal::BehaviorMoveToNode*>(monkey.behaviorAt(1));
    EXPECT_EQ(walk->node(), island::Islands::instance().currentIsland()->area());
    // The walk goes to the launcher's swap point on the island's area node, not to an attach line
    // of the launcher.
    EXPECT_EQ(placeText(walk->point()), placeText(launcher->swapPoint()));
    // For the whole swap the monkey can be taken only at INTERRUPT_DIRECTOR. Every lower level,
    // from INTERRUPT_NONE up, finds it unavailable.
    for (std::int32_t level = interaction::INTERRUPT_NONE; level <= interaction::INTERRUPT_DIRECTOR; ++level)
        EXPECT_EQ(monkey.isAvailable(level), level == interaction::INTERRUPT_DIRECTOR) << level;

    completeFront(monkey);
    completeFront(monkey);
    EXPECT_EQ(queueOf(monkey), std::vector<std::string>{"simpleSkeleton swapRockets"});
    // The animation played once ends the swap.
    EXPECT_LE(runUntilFree(monkey, 3.0f), 1.2f);
    EXPECT_EQ(monkey.currentInteraction(), nullptr);
}

TEST_F(GardenInteractionsTest, ALauncherGoneDuringTheWalkLeavesNothingToSwap) {
    animal::Animal& monkey = named(u"monkey");
    item::ItemRocketLauncher* launcher = &placeLauncher();
    interaction::InteractionQuerySwapRockets query;
    interaction::InteractionArgsSwapRockets args(&monkey, launcher);
    ASSERT_NE(start(query, args, interaction::INTERRUPT_USER), nullptr);
    // The launcher is gone while the walk is still queued. Completing the front behaviour must
    // still lead on to the animation.
    island::Islands::instance().currentIsland()->removeObject(launcher);  // deletes it
    completeFront(monkey);
    EXPECT_EQ(queueOf(monkey), std::vector<std::string>{"simpleSkeleton swapRockets"});
}

// ---- the cannon flower ----------------------------------------------------------------------------

TEST_F(GardenInteractionsTest, TheFlowersSitterIsWalkedInUnlessSeatedAndAimsAndFiresIt) {
    animal::Animal& monkey = named(u"monkey");
    // The head line starts at (0, 50, 0). With the flower at x 40, the seat point is (40, 50, 0),
    // which the walk check below compares.
    item::ItemDefinition& flowerKind = typedKind(
        u"( type: 'cannonFlower' name: 'cannonFlower' stemLength: 50 minAngle: -90 maxAngle: 90 "
        u"attachLines: [ ( name: 'head' points: [ [ 0 50 0 ] [ 10 50 0 ] ] ) ] )");
    item::ItemCannonFlower* flower = &placeTyped<item::ItemCannonFlower>(flowerKind, Vector3D(40, 0, 0));
    interaction::InteractionQueryUseCannonFlower query;
    NoticingItem* rock = place(u"( name: 'rock' )", Vector3D(0, 0, 0));
    interaction::InteractionArgsAnimalItem notAFlower(&monkey, rock);
    // A rock is not a cannon flower, so an AnimalItem record naming it is refused.
    EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.validate(notAFlower, 2)), nullptr);

    interaction::InteractionArgsAnimalItem args(&monkey, flower);
    interaction::Interaction* sitting = start(query, args, interaction::INTERRUPT_USER);
    ASSERT_NE(sitting, nullptr);
    EXPECT_EQ(queueOf(monkey), (std::vector<std::string>{"moveToNode", "simpleSkeleton waitInCannonFlower"}));
    const auto* walk = static_cast<const animal::BehaviorMoveToNode*>(monkey.currentBehavior());
    EXPECT_EQ(walk->node(), flower->attachLine(0));
    EXPECT_EQ(placeText(walk->point()), "40 50 0") << "the line's first point";

    // Pointer events while it is not yet in the flower do nothing.
    interaction::InteractionQueryRegistry::instance().add(new interaction::InteractionQueryLaunch);
    const float angleBefore = flower->headAngle();
    // A motion event before the monkey sits is not consumed, and the flower's angle stays where it
    // was.
    const framework::Event moved(framework::Event::MOUSE_MOTION, math::Point(0, 0), 0);
    EXPECT_FALSE(sitting->handleInput(moved));
    EXPECT_EQ(flower->headAngle(), angleBefore);

    // Seated: no walk; moves aim, a left press fires, and neither is consumed.
    monkey.setCurrentNode(flower->attachLine(0));
    interaction::Interaction* seated = start(query, args, interaction::INTERRUPT_USER);
    ASSERT_NE(seated, nullptr);
    EXPECT_EQ(queueOf(monkey), std::vector<std::string>{"simpleSkeleton waitInCannonFlower"});
    // The head is projected to screen space so the aiming event can land 300 px to its right. A
    // move that far from the head is expected to change the angle.
    const math::Vector2D head = island::Islands::instance().currentIsland()->camera().project(flower->headPoint());
    const framework::Event aimRight(framework::Event::MOUSE_MOTION,
                                    math::Point(static_cast<int>(head.x) + 300, static_cast<int>(head.y) + 1), 0);
    EXPECT_FALSE(seated->handleInput(aimRight));
    EXPECT_NE(flower->headAngle(), angleBefore) << "aimed";
    // A right press neither fires nor is consumed, so the request log stays empty.
    framework::Event rightPress(framework::Event::MOUSE_BUTTON_DOWN, math::Point(0, 0), framework::MOUSE_BUTTON_RIGHT);
    rightPress.setButton(framework::MOUSE_BUTTON_RIGHT);
    EXPECT_FALSE(seated->handleInput(rightPress));
    EXPECT_TRUE(g_requestLog.empty()) << "only the left button fires";
    framework::Event leftPress(framework::Event::MOUSE_BUTTON_DOWN, math::Point(0, 0), framework::MOUSE_BUTTON_LEFT);
    leftPress.setButton(framework::MOUSE_BUTTON_LEFT);
    EXPECT_FALSE(seated->handleInput(leftPress));
    // The left press fires once, and one launch request is logged. Like the aiming move, the press
    // is not consumed.
    EXPECT_EQ(g_requestLog, std::vector<std::string>{"launch at 2"});
    interaction::InteractionQueryRegistry::instance().remove(Symbol(u"launch"));
}

// ---- watering -------------------------------------------------------------------------------------

TEST_F(GardenInteractionsTest, WateringIsProposedForASproutAndACanOnlyWhileFewerThanElevenPlantsAreMature) {
    animal::Animal& monkey = named(u"monkey");
    interaction::InteractionQueryWaterPlant query;
    const auto proposed = [&]() { return std::unique_ptr<interaction::InteractionArgs>(query.propose(monkey, 0)); };
    NoticingKind& canKind = noticingKind(u"( name: 'wateringCan' pickUpable: 'true' )");
    // A mature plant alone never draws a proposal, even once a can lies on the island.
    item::ItemGeneticPlant& grown = plantAt(item::ItemGeneticPlant::MATURE, Vector3D(-60, 0, 0));
    EXPECT_EQ(proposed(), nullptr) << "no sprout, no can";
    item::ItemGeneticPlant& sprout = plantAt(item::ItemGeneticPlant::SPROUT, Vector3D(60, 0, 0));
    EXPECT_EQ(proposed(), nullptr) << "no can";
    NoticingItem* can = place(canKind, Vector3D(20, 0, 0));
    std::unique_ptr<interaction::InteractionArgs> made = proposed();
    auto* record = dynamic_cast<interaction::InteractionArgsWaterPlant*>(made.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->animal, &monkey);
    EXPECT_EQ(record->can, can);
    EXPECT_EQ(record->plant, &sprout) << "never the mature one";
    (void)grown;

    // Holding the ball as a special item blocks any proposal. The ball is dropped again before the
    // count checks.
    hold(monkey, *ballKind, true);
    EXPECT_EQ(proposed(), nullptr) << "a special item in its hands";
    monkey.dropHeld();
    // Nine more mature plants beside the first make ten, and watering is still proposed. The
    // eleventh, added next, stops it.
    for (int i = 0; i < 9; ++i) plantAt(item::ItemGeneticPlant::MATURE, Vector3D(-80, 0, 10.0f * i));
    EXPECT_NE(proposed(), nullptr) << "ten mature plants";
    plantAt(item::ItemGeneticPlant::MATURE, Vector3D(-90, 0, 0));
    EXPECT_EQ(proposed(), nullptr) << "eleven";
}

TEST_F(GardenInteractionsTest, TheWatererFetchesALyingCanAndEndsFacingThePlantFromTheCentresSide) {
    island::Island& island = *island::Islands::instance().currentIsland();
    // The centre of the animal area decides which side of the plant the waterer stands on.
    const float centreX = island.definition()->animalArea().center.x;
    NoticingKind& canKind = noticingKind(u"( name: 'wateringCan' pickUpable: 'true' )");
    interaction::InteractionQueryWaterPlant query;
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        animal::Animal& monkey = named(u"monkey");
        item::ItemGeneticPlant& sprout = plantAt(item::ItemGeneticPlant::SPROUT, Vector3D(centreX + side * 50, 0, 0));
        NoticingItem* can = place(canKind, Vector3D(centreX, 0, 0));
        interaction::InteractionArgsWaterPlant fetching(&monkey, can, &sprout);
        // The interaction is made straight from the query and added to the manager, so validate is
        // bypassed. The monkey must fetch the can lying at the centre.
        auto* made = query.create(new interaction::InteractionArgsWaterPlant(&monkey, can, &sprout), false);
        ASSERT_NE(made, nullptr);
        manager().add(made);
        EXPECT_EQ(queueOf(monkey), (std::vector<std::string>{"moveToObject", "pickUpItem", "moveToObject",
                                                             "setOrientation", "waterItem"}));
        const auto* toCan = static_cast<const animal::BehaviorMoveToObject*>(monkey.behaviorAt(0));
        EXPECT_EQ(toCan->object(), can);
        EXPECT_EQ(toCan->radius(), 30.0f);
        const auto* toPlant = static_cast<const animal::BehaviorMoveToObject*>(monkey.behaviorAt(2));
        EXPECT_EQ(toPlant->object(), &sprout);
        EXPECT_EQ(toPlant->radius(), 10.0f);
        // For side -1 the sprout lies at centre - 50 and the offset is +80, so the monkey stands
        // right of it, nearer the centre. For side +1 the offset is -80.
        EXPECT_EQ(toPlant->offset().x, -side * 80.0f) << "on the centre's side";
        const auto* turn = static_cast<const animal::BehaviorSetOrientation*>(monkey.behaviorAt(3));
        // Standing left of the plant it faces right, and the other way round.
        EXPECT_EQ(turn->facing(), side > 0 ? island::Object::RIGHT : island::Object::LEFT);
        // Clearing the manager and the queue lets the second pass start with no interaction and no
        // behaviours left over.
        manager().clear();
        monkey.clearBehaviors();
    }
}

TEST_F(GardenInteractionsTest, ThePlayersWateringNeedsACanInHandAndAPlantThatTakesWater) {
    animal::Animal& monkey = named(u"monkey");
    interaction::InteractionQueryWaterPlant query;
    item::ItemGeneticPlant& sprout = plantAt(item::ItemGeneticPlant::SPROUT, Vector3D(60, 0, 0));
    item::ItemGeneticPlant& seed = plantAt(item::ItemGeneticPlant::SEED, Vector3D(-60, 0, 0));
    interaction::InteractionArgsAnimalItem onSprout(&monkey, &sprout);
    interaction::InteractionArgsAnimalItem onSeed(&monkey, &seed);
    // With no can in hand, an AnimalItem record aimed at the sprout is refused even at level 2.
    EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.validate(onSprout, 2)), nullptr) << "no can";
    hold(monkey, noticingKind(u"( name: 'wateringCan' pickUpable: 'true' )"));
    EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.validate(onSeed, 2)), nullptr)
        << "a seed takes no water";
    ASSERT_NE(start(query, onSprout, interaction::INTERRUPT_USER), nullptr);
    // The can is already held, so the fetch walk and the pickUpItem step are left out of the
    // queue.
    EXPECT_EQ(queueOf(monkey), (std::vector<std::string>{"moveToObject", "setOrientation", "waterItem"}))
        << "the can is in hand already";
}

// ---- the wind song --------------------------------------------------------------------------------

class WindSongTest : public GardenInteractionsTest {
protected:
    void SetUp() override {
        GardenInteractionsTest::SetUp();
        // The animals stand 20 units apart. The monkey and the crab hold the guitar and the
        // maracas, while Hannah and Horatio have empty hands.
        monkey = &named(u"monkey");
        crab = &named(u"crab", Vector3D(20, 0, 0));
        hannah = &named(u"hannah", Vector3D(40, 0, 0));
        horatio = &named(u"horatio", Vector3D(60, 0, 0));
        hold(*monkey, noticingKind(u"( name: 'guitar' pickUpable: 'true' playAction: 'strum' )"));
        hold(*crab, noticingKind(u"( name: 'maracas' pickUpable: 'true' playAction: 'strum' )"));
        // The steel drums lie pickUpable at x -60 for Hannah to fetch. The congas are not
        // pickUpable and hang on the 'saddle' attachment, so Horatio walks to them.
        drums = place(u"( name: 'steelDrums' pickUpable: 'true' playAction: 'strum' )", Vector3D(-60, 0, 0));
        congas = place(u"( name: 'congas' playAction: 'strum' accessoryAttachment: 'saddle' )", Vector3D(80, 0, 0));
    }
    // The record's order is guitar player, maracas player, Hannah, Horatio, drums, congas.
    // Validation depends on it.
    interaction::InteractionArgsWindSong band() {
        return interaction::InteractionArgsWindSong(monkey, crab, hannah, horatio, drums, congas);
    }

    animal::Animal* monkey = nullptr;
    animal::Animal* crab = nullptr;
    animal::Animal* hannah = nullptr;
    animal::Animal* horatio = nullptr;
    NoticingItem* drums = nullptr;
    NoticingItem* congas = nullptr;
};

TEST_F(WindSongTest, TheBandNeedsTheGuitarTheMaracasAndFreeHands) {
    interaction::InteractionQueryWindSong query;
    const auto accepted = [&](interaction::InteractionArgsWindSong args) {
        return std::unique_ptr<interaction::InteractionArgs>(query.validate(args, interaction::INTERRUPT_DIRECTOR)) !=
               nullptr;
    };
    EXPECT_TRUE(accepted(band()));
    // The same band with the first two swapped is refused, because the guitar must be held by the
    // first member.
    EXPECT_FALSE(accepted(interaction::InteractionArgsWindSong(crab, monkey, hannah, horatio, drums, congas)))
        << "the guitar player first";
    EXPECT_FALSE(accepted(interaction::InteractionArgsWindSong(monkey, crab, hannah, horatio, drums, nullptr)));
    // A special item in Horatio's hands blocks the band, but an ordinary one, held with the flag
    // false, is accepted.
    hold(*horatio, *ballKind, true);
    EXPECT_FALSE(accepted(band())) << "the fourth holds a special item";
    horatio->dropHeld();
    hold(*horatio, *ballKind, false);
    EXPECT_TRUE(accepted(band())) << "an ordinary one is put aside";
    interaction::InteractionArgsAnimal alone(monkey);
    // A plain animal record is not a band record and is refused at level 3.
    EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.validate(alone, 3)), nullptr);
}

TEST_F(WindSongTest, EachPlaysAtOnceFetchesOrWalksToAStandingInstrumentAndTheSongIsReadyAfterThreeSeconds) {
    interaction::InteractionQueryWindSong query;
    interaction::InteractionArgsWindSong args = band();
    interaction::Interaction* song = start(query, args, interaction::INTERRUPT_DIRECTOR);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->participants(), (std::vector<animal::Animal*>{monkey, crab, hannah, horatio}));
    EXPECT_EQ(queueOf(*monkey), std::vector<std::string>{"playAccessory"});
    EXPECT_EQ(queueOf(*crab), std::vector<std::string>{"playAccessory"});
    // Hannah fetches the lying drums before playing. Horatio walks to the standing congas and
    // plays them in place.
    EXPECT_EQ(queueOf(*hannah), (std::vector<std::string>{"moveToObject", "pickUpItem", "playAccessory"}));
    EXPECT_EQ(queueOf(*horatio), (std::vector<std::string>{"moveToObject", "fixAndPlayItem"}));
    const auto* play = static_cast<const animal::BehaviorPlayAccessory*>(monkey->currentBehavior());
    // A negative duration makes the playing last until the interaction ends it.
    EXPECT_LT(play->duration(), 0.0f) << "with no end";
    for (animal::Animal* musician : {monkey, crab, hannah, horatio})
        EXPECT_FALSE(musician->isAvailable(interaction::INTERRUPT_USER));

    // Thirty updates of 0.1 s make exactly 3.0 s, which is not yet enough. The thirty-first update
    // passes three seconds and the song is ready.
    for (int i = 0; i < 30; ++i) manager().update(0.1f);
    EXPECT_FALSE(song->readyForTaskComplete()) << "not before 3 seconds are over";
    manager().update(0.1f);
    EXPECT_TRUE(song->readyForTaskComplete());
    // Showing the completed task ends the song, after which it no longer reports ready.
    song->taskCompleteShown();
    EXPECT_TRUE(song->isFinished());
    EXPECT_FALSE(song->readyForTaskComplete());
}

// ---- skipping a task ------------------------------------------------------------------------------

TEST_F(GardenInteractionsTest, WhileATaskIsSkippedEveryFreeAnimalStandsStill) {
    island::Island& island = *island::Islands::instance().currentIsland();
    interaction::InteractionQueryRegistry::instance().add(new interaction::InteractionQueryTaskSkip);
    // A test-only director name is used here, and it is unregistered at the end.
    interaction::registerDirector(Symbol(u"taskSkipUnderTest"), &interaction::DirectorTaskSkip::make);
    animal::AnimalDefinition* kind = addMover(u"gecko", 100, 100, 0);
    animal::Animal* gecko = kind->createAnimal();
    island.insertObject(gecko);
    island.interactionManager().setDirector(Symbol(u"taskSkipUnderTest"));
    // One update lets the director hand the free gecko a taskSkip interaction that queues a single
    // wait.
    island.interactionManager().update(0.1f);
    ASSERT_NE(gecko->currentInteraction(), nullptr);
    EXPECT_EQ(gecko->currentInteraction()->name(), Symbol(u"taskSkip"));
    EXPECT_EQ(queueOf(*gecko), std::vector<std::string>{"wait"});
    // Fifty seconds later the wait has still not ended the interaction.
    for (int i = 0; i < 50; ++i) island.interactionManager().update(1.0f);
    EXPECT_EQ(gecko->currentInteraction()->name(), Symbol(u"taskSkip")) << "it waits with no end";
    // While waiting, the gecko stays free at both the user and the reaction level.
    EXPECT_TRUE(gecko->isAvailable(interaction::INTERRUPT_USER));
    EXPECT_TRUE(gecko->isAvailable(interaction::INTERRUPT_REACTION));
    // The interactions are cleared before the director is switched back to requestLogging. Only
    // then are the test director and the taskSkip query removed.
    island.interactionManager().clear();
    island.interactionManager().setDirector(Symbol(u"requestLogging"));
    interaction::unregisterDirector(Symbol(u"taskSkipUnderTest"));
    interaction::InteractionQueryRegistry::instance().remove(Symbol(u"taskSkip"));
}

}  // namespace interaction_kind_testing
