// Digging and planting: who may dig, what the ground decides, when the dig
// scripts run, the find and its special flag, a treasure of no known kind,
// when a dig may be replaced, and where a seed is planted.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "interaction/DiggingInteractions.h"
#include "interaction/InteractionKindTesting.h"
#include "island/Region.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"

namespace interaction_kind_testing {

namespace {

// Names what lies buried and logs "found" when a dig enters its end pose.
class TreasureDirector : public RequestLoggingDirector {
public:
    using RequestLoggingDirector::RequestLoggingDirector;
    // Returns whatever the test has set in treasure, which may also be an empty symbol or an
    // unknown name.
    Symbol chooseDigTreasure() override { return treasure; }
    // Logs "found" on the same request log the base director writes, so tests can count the calls.
    void digTreasureFound() override { g_requestLog.push_back("found"); }
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new TreasureDirector(manager);
    }
    // The static is shared between the director the factory makes and the tests. SetUp resets it
    // to 'pearl' for every test.
    static inline Symbol treasure;
};

// ON_LAND lies inside the beach square (x 100 to 200, z 0 to -100). ON_ROCK lies inside the reef
// triangle: at x 550 that triangle spans z -50 to 0. IN_WATER lies on neither.
const Vector3D ON_LAND(150, 0, -50);
const Vector3D ON_ROCK(550, 0, -20);
const Vector3D IN_WATER(-300, 0, -50);

}  // namespace

class DiggingTest : public InteractionKindTest {
protected:
    // After the base SetUp, the 'treasure' factory is registered (digWorld selects it by name),
    // and each dig script is defined to record an effect under its own name, which logged()
    // counts. The shovel and the pearl, the default find, become item kinds.
    void SetUp() override {
        InteractionKindTest::SetUp();
        interaction::registerDirector(Symbol(u"treasure"), &TreasureDirector::make);
        TreasureDirector::treasure = Symbol(u"pearl");
        for (const char16_t* effect : {u"dig", u"digFail", u"digUncover", u"dugItemRevealed"}) {
            const std::u16string body = u"'" + std::u16string(effect) + u"' recordEffect";
            define(effect, body.c_str());
        }
        shovelKind = &noticingKind(u"( name: 'shovel' pickUpable: 'true' )");
        noticingKind(u"( name: 'pearl' )");
    }
    // Unregistering keeps the 'treasure' director from outliving this fixture.
    void TearDown() override {
        InteractionKindTest::TearDown();
        interaction::unregisterDirector(Symbol(u"treasure"));
    }

    // Region 0 is the sea around a beach (land) and a reef (rock).
    void digWorld(bool underwater = false) {
        // One island definition: sea level -50 over a sea floor at 0, a 10 by 10 grid of cells 100
        // wide, and three regions (sea, beach as land, reef as rock). The underwater flag changes
        // where a seed may be planted.
        const std::u16string definitions =
            std::u16string(u"[ ( name: 'dig' seaFloor: 0 seaLevel: -50 gridSize: [ 10 10 ] gridScale: 100 "
                           u"gridOrigin: [ -500 0 500 ] ") +
            (underwater ? u"underwater: 'true' " : u"") +
            u"regions: [ ( name: 'sea' type: 'water' lineMask: ( points: [ [ -1000 0 0 ] [ 1000 0 0 ] "
            u"[ 1000 0 -100 ] ] ) ) "
            u"( name: 'beach' type: 'land' lineMask: ( points: [ [ 100 0 0 ] [ 200 0 0 ] [ 200 0 -100 ] "
            u"[ 100 0 -100 ] ] ) ) "
            u"( name: 'reef' type: 'rock' lineMask: ( points: [ [ 500 0 0 ] [ 600 0 0 ] [ 600 0 -100 ] ] ) ) ] ) ]";
        island::Island* island = makeIslands(definitions.c_str(), u"[ ( definition: 'dig' ) ]");
        ASSERT_NE(island, nullptr);
        // The director is set once the island exists, so chooseDigTreasure and digTreasureFound
        // come from TreasureDirector.
        island->interactionManager().setDirector(Symbol(u"treasure"));
    }
    // A monkey comes from the shared helper. Any other name gets a definition with a 'heldItem'
    // attachment and a default 'second' skeleton, placed at the origin. Each digger is added to
    // the area because the dig records name the area.
    animal::Animal& digger(const char16_t* name = u"monkey") {
        animal::Animal& made =
            std::u16string(name) == u"monkey"
                ? monkey(u"second", u"attachments: [ 'heldItem' ]")
                : animalAt(addDefinition((u"( name: '" + std::u16string(name) +
                                          u"' attachments: [ 'heldItem' ] actions: ( default: ( skeleton: 'second' ) ) )")
                                             .c_str()),
                           Vector3D(0, 0, 0));
        area().addOccupant(&made);
        return made;
    }
    // Starts a dig at the point through the query, at INTERRUPT_NONE unless a level is given, and
    // returns the interaction or null.
    interaction::InteractionDig* dig(animal::Animal& animal, const Vector3D& at,
                                     std::int32_t level = interaction::INTERRUPT_NONE) {
        interaction::InteractionQueryDig query;
        interaction::InteractionArgsAnimalAreaPoint args(&animal, &area(), at);
        return static_cast<interaction::InteractionDig*>(start(query, args, level));
    }
    // Steps the manager alone (the animal's actions stand still).
    void step(float dt, int times) {
        for (int i = 0; i < times; ++i) manager().update(dt);
    }
    // Counts log lines beginning with prefix + " at". For example, "dig" matches "dig at ..." but
    // not "digFail at ...", so each script is counted apart.
    static int logged(const std::string& prefix) {
        return static_cast<int>(std::count_if(g_animalLog.begin(), g_animalLog.end(), [&](const std::string& line) {
            return line.rfind(prefix + " at", 0) == 0;
        }));
    }

    NoticingKind* shovelKind = nullptr;
};

// Each case builds a new world. The monkey and hannah dig with a shovel, while the monkey without
// one and the crab with one do not.
TEST_F(DiggingTest, OnlyTheMonkeyAndHannahDigAndOnlyWithAShovel) {
    const struct {
        const char16_t* animal;
        bool shovel;
        bool digs;
    } cases[] = {
        {u"monkey", true, true}, {u"hannah", true, true}, {u"monkey", false, false}, {u"crab", true, false}};
    for (const auto& c : cases) {
        digWorld();
        animal::Animal& animal = digger(c.animal);
        if (c.shovel) hold(animal, *shovelKind);
        interaction::InteractionQueryDig query;
        interaction::InteractionArgsAnimalAreaPoint args(&animal, &area(), ON_LAND);
        std::unique_ptr<interaction::InteractionArgs> accepted(query.validate(args, 0));
        EXPECT_EQ(accepted != nullptr, c.digs) << utf8(Symbol(c.animal)) << c.shovel;
        std::unique_ptr<interaction::InteractionArgs> proposed(query.propose(animal, 0));
        EXPECT_EQ(proposed != nullptr, c.digs) << utf8(Symbol(c.animal)) << c.shovel;
        // Any proposed dig spot must fall in a LAND region.
        if (proposed) {
            const Vector3D spot = static_cast<interaction::InteractionArgsAnimalAreaPoint&>(*proposed).point;
            EXPECT_EQ(island::Islands::instance().currentIsland()->definition()->regionAtPoint(spot)->type,
                      island::Region::LAND)
                << placeText(spot);
        }
        // The interactions are cleared and the animal is ended before the next case rebuilds the
        // world.
        manager().clear();
        endCase(animal);
    }
    interaction::InteractionQueryDig query;
    EXPECT_TRUE(query.servesGoal(interaction::GOAL_PLAY));
    EXPECT_FALSE(query.servesGoal(interaction::GOAL_SLEEP));
}

// One digger tries three grounds in turn: land digs, rock fails, and water ends at once.
TEST_F(DiggingTest, TheGroundDecidesAndEachScriptRunsOnceOnTime) {
    digWorld();
    animal::Animal& animal = digger();
    hold(animal, *shovelKind);
    interaction::InteractionDig* onLand = dig(animal, ON_LAND);
    ASSERT_NE(onLand, nullptr);
    EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"moveToNode"}));
    completeFront(animal);
    EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"simpleSkeleton dig"}));
    // After 0.25 s the dig script has not run; by 1.0 s it has run exactly once.
    step(0.25f, 1);
    EXPECT_EQ(logged("dig"), 0);
    step(0.25f, 3);
    EXPECT_EQ(logged("dig"), 1) << "once, half a second in";
    manager().clear();

    interaction::InteractionDig* onRock = dig(animal, ON_ROCK);
    ASSERT_NE(onRock, nullptr);
    completeFront(animal);
    EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"simpleSkeleton digFail"}));
    // After 0.6 s digFail has not run; by 1.5 s it has run exactly once.
    step(0.3f, 2);
    EXPECT_EQ(logged("digFail"), 0);
    step(0.3f, 3);
    EXPECT_EQ(logged("digFail"), 1) << "once, 0.9 seconds in";
    completeFront(animal);
    EXPECT_EQ(animal.currentInteraction(), nullptr) << "the failed dig is over";
    manager().clear();

    ASSERT_NE(dig(animal, IN_WATER), nullptr);
    completeFront(animal);
    EXPECT_EQ(animal.currentInteraction(), nullptr) << "nothing to dig in the water";
    // Still 1: digFail lines do not match the "dig at" prefix, and the water dig ran no script.
    EXPECT_EQ(logged("dig"), 1);
}

TEST_F(DiggingTest, TheFindInheritsTheShovelsSpecialFlagAndTheAnimalPosesTwoSeconds) {
    digWorld();
    animal::Animal& animal = digger();
    // The third argument makes the held shovel special, which the find should inherit.
    hold(animal, *shovelKind, true);
    interaction::InteractionDig* digging = dig(animal, ON_LAND);
    ASSERT_NE(digging, nullptr);
    // The first completion ends the walk and the second ends the dig animation, which enters
    // UNCOVERING and awards 1 play point.
    completeFront(animal);
    completeFront(animal);
    EXPECT_EQ(digging->state(), interaction::InteractionDig::UNCOVERING);
    EXPECT_EQ(animal.ai()->points(interaction::GOAL_PLAY), 1.0f);
    // Two updates of 0.1 s give two digUncover effects, one per update.
    step(0.1f, 2);
    EXPECT_EQ(logged("digUncover"), 2) << "on every update while uncovering";
    // Ending the uncover makes the pearl 5 in z from the dig point, starts its reveal, and calls
    // the director's found hook once.
    completeFront(animal);
    EXPECT_EQ(digging->state(), interaction::InteractionDig::SHOWING);
    item::Item* found = island::Islands::instance().currentIsland()->firstItemNamed(Symbol(u"pearl"));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isSpecial());
    EXPECT_EQ(found->position(), ON_LAND + Vector3D(0, 0, 5));
    EXPECT_EQ(found->revealState(), item::Item::REVEALING);
    EXPECT_EQ(logged("dugItemRevealed"), 1);
    EXPECT_EQ(std::count(g_requestLog.begin(), g_requestLog.end(), "found"), 1);
    const auto* pose = dynamic_cast<const animal::BehaviorSimpleSkeleton*>(animal.currentBehavior());
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(utf8(pose->actionName()), "dugUpItem");
    // The pose runs 2 seconds for an animal's own find; the player's find differs (see the
    // presentation test).
    EXPECT_EQ(pose->duration(), 2.0f) << "the animal's own find";
    // The pose can be interrupted at level 1 but not at level 2.
    EXPECT_TRUE(digging->interruptibleAtLevel1());
    EXPECT_FALSE(digging->interruptibleAtLevel2());
}

// The director names a kind no definition has, so nothing is made or revealed, yet the dig still
// passes through SHOWING and ends.
TEST_F(DiggingTest, ATreasureOfNoKnownKindIsNotFoundAndTheDigEndsNormally) {
    TreasureDirector::treasure = Symbol(u"unheardOf");
    digWorld();
    animal::Animal& animal = digger();
    hold(animal, *shovelKind);
    interaction::InteractionDig* digging = dig(animal, ON_LAND);
    ASSERT_NE(digging, nullptr);
    for (int i = 0; i < 3; ++i) completeFront(animal);
    EXPECT_EQ(digging->state(), interaction::InteractionDig::SHOWING);
    EXPECT_EQ(logged("dugItemRevealed"), 0);
    std::vector<std::string> items;
    for (item::Item* item = island::Islands::instance().currentIsland()->firstItem(); item;
         item = island::Islands::instance().currentIsland()->nextItem(item))
        items.push_back(utf8(item->definitionName()));
    // The island holds no items at all. The shovel in hand is not among them.
    EXPECT_TRUE(items.empty()) << "nothing made (the shovel is in hand)";
    completeFront(animal);
    EXPECT_EQ(animal.currentInteraction(), nullptr);
}

// An empty treasure gives FOUND_NOTHING. At INTERRUPT_USER the dig can be replaced at level 2
// while walking and while posing over nothing, but not while digging.
TEST_F(DiggingTest, FindingNothingEndsAfterItsPoseAndMayBeReplaced) {
    TreasureDirector::treasure = Symbol::empty();
    digWorld();
    animal::Animal& animal = digger();
    hold(animal, *shovelKind);
    interaction::InteractionDig* digging = dig(animal, ON_LAND, interaction::INTERRUPT_USER);
    ASSERT_NE(digging, nullptr);
    EXPECT_TRUE(digging->interruptibleAtLevel2()) << "walking";
    completeFront(animal);
    EXPECT_FALSE(digging->interruptibleAtLevel2()) << "digging";
    completeFront(animal);
    EXPECT_EQ(digging->state(), interaction::InteractionDig::FOUND_NOTHING);
    EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"simpleSkeleton dugUpNothing"}));
    EXPECT_TRUE(digging->interruptibleAtLevel2());
    // The found hook is called once even when nothing is found.
    EXPECT_EQ(std::count(g_requestLog.begin(), g_requestLog.end(), "found"), 1);
    completeFront(animal);
    EXPECT_EQ(animal.currentInteraction(), nullptr);
}

// With the island and itemDiscovered screens present, the player's find cannot be interrupted at
// level 1, and its pose has no time limit.
TEST_F(DiggingTest, ThePlayersFindIsPresentedAndTheDigEndsWhenThePresentationCloses) {
    digWorld();
    showScreen(u"island");
    screen::ScreenManager::instance()->addScreen(new screen::Screen(Symbol(u"itemDiscovered")));
    animal::Animal& animal = digger();
    hold(animal, *shovelKind);
    interaction::InteractionDig* digging = dig(animal, ON_LAND, interaction::INTERRUPT_USER);
    ASSERT_NE(digging, nullptr);
    completeFront(animal);
    completeFront(animal);
    EXPECT_FALSE(digging->interruptibleAtLevel1()) << "uncovering the player's find";
    completeFront(animal);
    EXPECT_FALSE(digging->interruptibleAtLevel1()) << "presenting it";
    const auto* pose = dynamic_cast<const animal::BehaviorSimpleSkeleton*>(animal.currentBehavior());
    ASSERT_NE(pose, nullptr);
    EXPECT_LT(pose->duration(), 0.0f) << "no time limit";
    // Ten seconds pass and the dig is still the animal's interaction, because only the screens end
    // it.
    step(5.0f, 2);
    EXPECT_EQ(animal.currentInteraction(), digging);
    screen::Screen* island = screen::ScreenManager::instance()->screen(Symbol(u"island"));
    // Moving from the island screen to itemDiscovered enters the presentation and does not finish
    // the dig.
    digging->screenNotification(island, Symbol(u"itemDiscovered"));
    EXPECT_FALSE(digging->isFinished()) << "entering the presentation";
    // Returning from itemDiscovered to the island screen finishes it.
    digging->screenNotification(screen::ScreenManager::instance()->screen(Symbol(u"itemDiscovered")),
                                Symbol(u"island"));
    EXPECT_TRUE(digging->isFinished()) << "leaving it";
}

// Planting is allowed on land, or anywhere when the island is underwater, but not in open water on
// a normal island. The query accepts only a held seed.
TEST_F(DiggingTest, ASeedIsPlantedOnLandOrAnywhereUnderwaterAndOnlyWhenStillHeld) {
    const struct {
        const char* what;
        bool underwater;
        Vector3D at;
        bool plants;
    } cases[] = {
        {"on land", false, ON_LAND, true},
        {"in the water", false, IN_WATER, false},
        {"under water", true, IN_WATER, true},
    };
    for (const auto& c : cases) {
        digWorld(c.underwater);
        animal::Animal& animal = digger();
        animal.setPosition(c.at);
        // Made directly: the hands are empty by the time the planting ends.
        auto* planting = new interaction::InteractionPlantSeed(
            new interaction::InteractionArgsAnimalAreaPoint(&animal, &area(), c.at), false);
        // Before its walk ends, the planting can be replaced at level 2.
        manager().add(planting);
        EXPECT_TRUE(planting->interruptibleAtLevel2()) << c.what;
        completeFront(animal);
        // Once the walk completes, an unfit spot ends the interaction at once, while a fit spot
        // starts plantSeed.
        EXPECT_EQ(animal.currentInteraction() != nullptr, c.plants) << c.what;
        if (c.plants) {
            EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"simpleSkeleton plantSeed"})) << c.what;
            EXPECT_FALSE(planting->interruptibleAtLevel2()) << c.what;
            completeFront(animal);
            EXPECT_EQ(animal.currentInteraction(), nullptr) << c.what << ": nothing to plant, no harm";
        }
        manager().clear();
        endCase(animal);
    }
    // A fresh world with only a shovel in hand checks the query itself.
    digWorld();
    animal::Animal& animal = digger();
    hold(animal, *shovelKind);
    interaction::InteractionQueryPlantSeed query;
    interaction::InteractionArgsAnimalAreaPoint args(&animal, &area(), ON_LAND);
    std::unique_ptr<interaction::InteractionArgs> accepted(query.validate(args, 0));
    EXPECT_EQ(accepted, nullptr) << "a shovel is no seed";
    // Planting serves sleep, not play, unlike digging.
    EXPECT_TRUE(query.servesGoal(interaction::GOAL_SLEEP));
    EXPECT_FALSE(query.servesGoal(interaction::GOAL_PLAY));
}

}  // namespace interaction_kind_testing
