// Snorkelling: who may snorkel where; the player's dive from the swim out to
// the find on the item-discovered screen, its clicks and the view; the
// animals' own dive with the gear fetched from the island; a dive that finds
// nothing (or a treasure of no known kind).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/InputEvent.h"
#include "interaction/InteractionKindTesting.h"
#include "interaction/SnorkelInteractions.h"
#include "island/IslandDefinition.h"
#include "island/Region.h"
#include "island/ViewController.h"
#include "math/Rectangle.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"

namespace interaction_kind_testing {

namespace {

// Names the treasure of every dive and logs what it hears.
class SnorkelTreasureDirector : public RequestLoggingDirector {
public:
    using RequestLoggingDirector::RequestLoggingDirector;
    // Every dive asks for its find here, so the static `treasure` decides what comes up. SetUp
    // resets it to `pearl`; one test sets an empty symbol and an unknown name instead.
    Symbol chooseSnorkelTreasure() override { return treasure; }
    // Each call adds one "snorkel found" line to the request log, and `logged` counts those lines
    // to check the find was reported exactly once.
    void snorkelTreasureFound() override { g_requestLog.push_back("snorkel found"); }
    // A dive that brings up nothing is expected to report here, the same way a dig does. The tests
    // count "dig found" to tell that case apart from a real find.
    void digTreasureFound() override { g_requestLog.push_back("dig found"); }
    // When this returns false, the view keeps its centre and zoom after the snorkelling ends.
    bool recentresAfterSnorkel() override { return recentres; }
    // Factory that SetUp registers under the name `snorkelTreasure`. `reef` then selects it as the
    // island's director.
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new SnorkelTreasureDirector(manager);
    }
    // Shared by every director instance and by the fixture. SetUp resets both statics, so a value
    // set in one test never reaches the next.
    static inline Symbol treasure;
    static inline bool recentres = true;
};

// The sea fills the animal area (x and z from -400 to 400) but for a beach.
const Vector3D DEEP(-150, 0, 50);
// Inside the beach polygon, which spans x 100 to 200 and z -100 to 0. DEEP at (-150, 50) lies in
// neither the beach nor either snorkelling region, so it is plain sea.
const Vector3D ON_BEACH(150, 0, -50);
// x 450 is past the animal area's x extent of 400 from centre 0.
const Vector3D OUTSIDE_AREA(450, 0, 50);
// Water in every reef.
const Vector3D IN_SNORKEL_REGION(-250, 0, 150);
// A press in the middle of the window.
const framework::Event WINDOW_CENTRE_PRESS(framework::Event::MOUSE_BUTTON_DOWN, math::Point(400, 300), 1);

// Bit i stands for `gear[i]` and for the i-th attachment point in `wear`: bit 1 is the snorkel on
// the hat, bit 2 the left flipper on the necklace, bit 4 the right flipper on the shoes.
enum SnorkelGearMask : unsigned { SNORKEL = 1, FLIPPER_LEFT = 2, FLIPPER_RIGHT = 4, ALL_GEAR = 7 };

}  // namespace

// Each test builds its islands with `reef` (or its own definition) and its animals with `diver`.
// It then drives the interaction by completing the front behaviour or stepping the manager.
class SnorkelTest : public InteractionKindTest {
protected:
    void SetUp() override {
        InteractionKindTest::SetUp();
        // Registering before any island is made lets `reef` select this director by name.
        interaction::registerDirector(Symbol(u"snorkelTreasure"), &SnorkelTreasureDirector::make);
        // Reset here because one test overwrites both statics.
        SnorkelTreasureDirector::treasure = Symbol(u"pearl");
        SnorkelTreasureDirector::recentres = true;
        // Each effect script records its own name, and `effects` later finds those entries as
        // "<name> at <place>". The effects are defined before any island is made.
        for (const char16_t* effect : {u"snorkelDive", u"snorkelSurface", u"snorkelBlow", u"snorkelItemRevealed"}) {
            const std::u16string body = u"'" + std::u16string(effect) + u"' recordEffect";
            define(effect, body.c_str());
        }
        // The order must match the bits of SnorkelGearMask, because `wear` indexes `gear` by bit
        // number.
        gear[0] = &noticingKind(u"( name: 'snorkel' pickUpable: 'true' accessoryAttachment: 'hat' )");
        gear[1] = &noticingKind(u"( name: 'flipperLeft' pickUpable: 'true' accessoryAttachment: 'necklace' )");
        gear[2] = &noticingKind(u"( name: 'flipperRight' pickUpable: 'true' accessoryAttachment: 'shoes' )");
        // The kind the default treasure names. An unknown name such as "unheardOf" finds nothing
        // instead.
        noticingKind(u"( name: 'pearl' )");
        // Held by the animal in the animals' own dive, to show that the held item is put down
        // first.
        ballKind = &noticingKind(u"( name: 'ball' pickUpable: 'true' )");
    }
    void TearDown() override {
        InteractionKindTest::TearDown();
        // Unregistered after the base teardown, so the island and its director are gone before the
        // name is removed.
        interaction::unregisterDirector(Symbol(u"snorkelTreasure"));
    }

    // Sea over flat ground at 0, as deep as the sea level; a beach (or
    // beach everywhere but the two snorkelling regions); the two snorkelling
    // regions left and right.
    island::Island& reef(float seaLevel = 100.0f, bool beachEverywhere = false) {
        // `std::to_string` writes six decimals, so 39.5 becomes "39.500000". The string is all
        // ASCII, which lets the byte-wise copy into a u16string below keep it exact.
        const std::string level = std::to_string(seaLevel);
        const std::u16string definitions =
            u"[ ( name: 'reef' seaFloor: 0 seaLevel: " + std::u16string(level.begin(), level.end()) +
            u" gridSize: [ 10 10 ] gridScale: 100 gridOrigin: [ -500 0 500 ] cameraPosition: [ 0 400 1500 ] "
            u"animalArea: ( center: [ 0 0 0 ] extents: [ 400 300 400 ] ) "
            u"regions: [ ( name: 'sea' type: 'water' ) " +
            std::u16string(beachEverywhere ? u"( name: 'beach' type: 'land' lineMask: ( points: [ [ -2000 0 -2000 ] [ 2000 0 -2000 ] "
                               u"[ 2000 0 2000 ] [ -2000 0 2000 ] ] ) ) "
                             : u"( name: 'beach' type: 'land' lineMask: ( points: [ [ 100 0 -100 ] [ 200 0 -100 ] "
                               u"[ 200 0 0 ] [ 100 0 0 ] ] ) ) ") +
            u"( name: 'snorkelLeft' type: 'water' lineMask: ( points: [ [ -300 0 100 ] [ -200 0 100 ] "
            u"[ -200 0 200 ] [ -300 0 200 ] ] ) ) "
            u"( name: 'snorkelRight' type: 'water' lineMask: ( points: [ [ 200 0 100 ] [ 300 0 100 ] "
            u"[ 300 0 200 ] [ 200 0 200 ] ] ) ) ] ) ]";
        // One island from one definition; it becomes the current island that `current()` returns.
        island::Island* island = makeIslands(definitions.c_str(), u"[ ( definition: 'reef' ) ]");
        EXPECT_NE(island, nullptr);
        // Without this, the find would not come from SnorkelTreasureDirector and the log lines
        // would not appear.
        island->interactionManager().setDirector(Symbol(u"snorkelTreasure"));
        // A backdrop wide enough for the view to go anywhere in the window.
        island->viewController().setBounds(math::Rectangle(0, 0, 1600, 1200));
        return *island;
    }
    island::Island& current() { return *island::Islands::instance().currentIsland(); }

    // A monkey comes from the base `monkey` helper. Any other name gets a fresh definition at the
    // origin, using skeleton 'second' and the same four attachment points.
    animal::Animal& diver(const char16_t* name = u"monkey") {
        const std::u16string attachments = u"attachments: [ 'heldItem' 'hat' 'necklace' 'shoes' ]";
        animal::Animal& made =
            std::u16string(name) == u"monkey"
                ? monkey(u"second", attachments)
                : animalAt(addDefinition((u"( name: '" + std::u16string(name) + u"' " + attachments +
                                          u" actions: ( default: ( skeleton: 'second' ) ) )")
                                             .c_str()),
                           Vector3D(0, 0, 0));
        // The animal is added to the area's occupants so that area-based checks and queries can
        // see it.
        area().addOccupant(&made);
        return made;
    }
    // Puts on the pieces of the mask (the snorkel special when told).
    void wear(animal::Animal& animal, unsigned mask, bool specialSnorkel = false) {
        static const char16_t* const attachments[] = {u"hat", u"necklace", u"shoes"};
        // Only the set bits place a piece. Each piece is placed at the animal's position and then
        // attached, and every attach is expected to succeed.
        for (unsigned i = 0; i < 3; ++i) {
            if (!(mask & (1u << i))) continue;
            NoticingItem* piece = place(*gear[i], animal.position());
            // Only the snorkel (bit 0) can be special, and only when the caller asks. The flippers
            // are always reset to not special.
            piece->setSpecial(i == 0 && specialSnorkel);
            EXPECT_TRUE(animal.attachItem(piece, Symbol(attachments[i])));
        }
    }
    interaction::InteractionSnorkel* snorkel(animal::Animal& animal, const Vector3D& at) {
        interaction::InteractionQuerySnorkel query;
        interaction::InteractionArgsAnimalAreaPoint args(&animal, &area(), at);
        // Started at the user's interrupt level, as the player's request is. A refused request
        // comes back null, and the callers' ASSERT_NE checks for that.
        return static_cast<interaction::InteractionSnorkel*>(start(query, args, interaction::INTERRUPT_USER));
    }
    // Steps the manager alone (the animal's actions stand still).
    void step(float dt, int times) {
        // The animal's own behaviours are not updated, so timers inside the interaction advance
        // while the front behaviour stays unfinished.
        for (int i = 0; i < times; ++i) manager().update(dt);
    }
    // Counts whole-line matches only.
    static int logged(const std::string& line) {
        return static_cast<int>(std::count(g_requestLog.begin(), g_requestLog.end(), line));
    }
    static std::vector<std::string> effects(const std::string& name) {
        std::vector<std::string> found;
        for (const std::string& line : g_animalLog)
            if (line.rfind(name + " at", 0) == 0) found.push_back(line);
        return found;
    }
    std::vector<std::string> itemsOnIsland() {
        std::vector<std::string> names;
        // Walks the current island's item list, collecting definition names.
        for (item::Item* item = current().firstItem(); item; item = current().nextItem(item))
            names.push_back(utf8(item->definitionName()));
        return names;
    }

    NoticingKind* gear[3] = {};
    NoticingKind* ballKind = nullptr;
};

// Exactly 40 of depth (sea level 40 over a floor at 0) is deep enough, while 39.5 is not. The
// player's own request is accepted even in that shallower water.
TEST_F(SnorkelTest, TheGearTheAreaTheWaterAndItsDepthDecideWhereAnAnimalMaySnorkel) {
    interaction::InteractionQuerySnorkel query;
    EXPECT_EQ(utf8(query.name()), "snorkel");
    const struct {
        const char* what;
        unsigned worn;
        Vector3D at;
        float seaLevel;
        bool deepWaterRequired;
        bool snorkels;
        bool requestAccepted;  // the player's request needs no deep water
    } cases[] = {
        {"all gear in deep water", ALL_GEAR, DEEP, 100.0f, true, true, true},
        {"no snorkel", FLIPPER_LEFT | FLIPPER_RIGHT, DEEP, 100.0f, false, false, false},
        {"no right flipper", SNORKEL | FLIPPER_LEFT, DEEP, 100.0f, false, false, false},
        {"outside the animal area", ALL_GEAR, OUTSIDE_AREA, 100.0f, false, false, false},
        {"on the beach", ALL_GEAR, ON_BEACH, 100.0f, false, false, false},
        {"exactly 40 deep", ALL_GEAR, DEEP, 40.0f, true, true, true},
        {"under 40 deep", ALL_GEAR, DEEP, 39.5f, true, false, true},
        {"under 40 deep, shallow allowed", ALL_GEAR, DEEP, 39.5f, false, true, true},
    };
    // Each case gets a fresh reef at its own sea level, and the case is cleared before the next
    // one starts.
    for (const auto& c : cases) {
        reef(c.seaLevel);
        animal::Animal& animal = diver();
        wear(animal, c.worn);
        // `deepWaterRequired` only matters for depth. Missing gear, the beach and points outside
        // the area fail whichever way it is set.
        EXPECT_EQ(interaction::canSnorkel(animal, c.at, c.deepWaterRequired), c.snorkels) << c.what;
        interaction::InteractionArgsAnimalAreaPoint args(&animal, &area(), c.at);
        std::unique_ptr<interaction::InteractionArgs> accepted(query.validate(args, 0));
        EXPECT_EQ(accepted != nullptr, c.requestAccepted) << c.what;
        // The player's query never proposes a dive on its own, in any case.
        EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.propose(animal, 0)), nullptr) << c.what;
        manager().clear();
        endCase(animal);
    }
    // The loop runs from goal 0 up to and including GOAL_NONE, and only GOAL_PLAY is served.
    for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
        EXPECT_EQ(query.servesGoal(goal), goal == interaction::GOAL_PLAY) << goal;
}

// The AI query needs each of the three pieces either worn or lying on the island, and it accepts
// only the monkey and hannah.
TEST_F(SnorkelTest, OnlyTheMonkeyAndHannahSnorkelOnTheirOwnAndOnlyWithGearWornOrOnTheIsland) {
    interaction::InteractionQuerySnorkelAI query;
    EXPECT_EQ(utf8(query.name()), "snorkelAI");
    const struct {
        const char* what;
        const char16_t* animal;
        unsigned worn;
        unsigned lying;  // on the island
        bool accepted;
    } cases[] = {
        {"monkey wearing it all", u"monkey", ALL_GEAR, 0, true},
        {"hannah, all on the island", u"hannah", 0, ALL_GEAR, true},
        {"monkey, part worn and the rest lying about", u"monkey", SNORKEL, FLIPPER_LEFT | FLIPPER_RIGHT, true},
        {"crab wearing it all", u"crab", ALL_GEAR, 0, false},
        {"a right flipper nowhere", u"monkey", SNORKEL, FLIPPER_LEFT, false},
    };
    for (const auto& c : cases) {
        reef();
        animal::Animal& animal = diver(c.animal);
        wear(animal, c.worn);
        for (unsigned i = 0; i < 3; ++i)
            if (c.lying & (1u << i)) place(*gear[i], Vector3D(-100.0f * static_cast<float>(i + 1), 0, 0));
        interaction::InteractionArgsAnimal args(&animal);
        std::unique_ptr<interaction::InteractionArgs> accepted(query.validate(args, 0));
        EXPECT_EQ(accepted != nullptr, c.accepted) << c.what;
        std::unique_ptr<interaction::InteractionArgs> proposed(query.propose(animal, 0));
        EXPECT_EQ(proposed != nullptr, c.accepted) << c.what;
        // An animal already taken by another interaction is refused. Releasing it afterwards keeps
        // `endCase` and the next case clean.
        if (c.accepted) {
            TestInteraction busy(u"busy");
            busy.assignParticipant(&animal);
            EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.validate(args, 0)), nullptr) << c.what;
            busy.releaseParticipants();
        }
        manager().clear();
        endCase(animal);
    }
    for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
        EXPECT_EQ(query.servesGoal(goal), goal == interaction::GOAL_PLAY) << goal;
}

TEST_F(SnorkelTest, ThePlayersDiveSurfacesWithItsEffectsAndShowsItsFindUntilTheScreenIsLeft) {
    for (const bool specialSnorkel : {false, true}) {
        SCOPED_TRACE(specialSnorkel ? "special snorkel" : "ordinary snorkel");
        reef();
        showScreen(u"island");
        // The find switches to this screen, so it has to exist before the dive reaches FOUND.
        screen::ScreenManager::instance()->addScreen(new screen::Screen(Symbol(u"itemDiscovered")));
        animal::Animal& animal = diver();
        wear(animal, ALL_GEAR, specialSnorkel);
        interaction::InteractionSnorkel* diving = snorkel(animal, DEEP);
        ASSERT_NE(diving, nullptr);
        // The player's dive is not interruptible at either level from the start.
        EXPECT_FALSE(diving->interruptibleAtLevel1());
        EXPECT_FALSE(diving->interruptibleAtLevel2());
        EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"moveToNode"}));
        // The view's resting centre is (400, 300) (see the recentring test). DEEP is left of the
        // island's centre, so the target centre moves left to x 0.
        EXPECT_EQ(current().viewController().targetCentre(), math::Vector2D(0, 300)) << "the target lies left";

        // Completing the walk puts the animal in 100-deep water, so the dive begins at once and
        // plays its effect at DEEP.
        completeFront(animal);  // arrived (the animal stands in deep water)
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::DIVING);
        EXPECT_EQ(effects("snorkelDive"), (std::vector<std::string>{"snorkelDive at " + placeText(DEEP)}));
        EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"simpleSkeleton snorkelDive"}));
        // Returning false means the press is not consumed, and the state stays unchanged.
        EXPECT_FALSE(diving->handleInput(WINDOW_CENTRE_PRESS)) << "a click while diving passes";

        completeFront(animal);
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::SURFACING);
        EXPECT_FALSE(diving->handleInput(WINDOW_CENTRE_PRESS)) << "and while surfacing";
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::SURFACING);
        // 3 × 0.25 = 0.75 s is still short of 0.9 s. The fourth step reaches 1.0 s, where the
        // surfacing effect fires once.
        step(0.25f, 3);
        EXPECT_TRUE(effects("snorkelSurface").empty()) << "not before 0.9 seconds";
        step(0.25f, 1);
        EXPECT_EQ(effects("snorkelSurface").size(), 1u);
        // Two more steps reach 1.5 s, which is not yet past the blow's time. One more step reaches
        // 1.75 s, and the blow fires once.
        step(0.25f, 2);
        EXPECT_TRUE(effects("snorkelBlow").empty()) << "not at 1.5 seconds";
        step(0.25f, 1);
        EXPECT_EQ(effects("snorkelSurface").size(), 1u) << "once";
        EXPECT_EQ(effects("snorkelBlow").size(), 1u) << "after 1.5 seconds, once";

        // Completing the surfacing brings up the find.
        completeFront(animal);
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::FOUND);
        item::Item* found = current().firstItemNamed(Symbol(u"pearl"));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->isSpecial(), specialSnorkel);
        // The find appears one unit in z beyond the dive point.
        EXPECT_EQ(found->position(), DEEP + Vector3D(0, 0, 1));
        EXPECT_EQ(found->revealState(), item::Item::REVEALING);
        EXPECT_TRUE(found->isHeld()) << "it stays where it came up";
        EXPECT_EQ(effects("snorkelItemRevealed").size(), 1u);
        EXPECT_EQ(logged("snorkel found"), 1);
        EXPECT_EQ(logged("dig found"), 0);
        ASSERT_NE(screen::ScreenManager::instance()->currentScreen(), nullptr);
        EXPECT_EQ(utf8(screen::ScreenManager::instance()->currentScreen()->name()), "itemDiscovered");
        EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"simpleSkeleton snorkelAdmireItem"}));
        // Ten seconds pass without a change: FOUND lasts until the item-discovered screen is left,
        // not for a fixed time.
        step(5.0f, 2);
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::FOUND) << "admired until the screen closes";

        // The first argument is the screen being left. Leaving the island screen keeps the find
        // shown; only leaving the item-discovered screen moves on to AFTER_DIVE.
        diving->screenNotification(screen::ScreenManager::instance()->screen(Symbol(u"island")),
                                   Symbol(u"itemDiscovered"));
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::FOUND) << "another screen left";
        diving->screenNotification(screen::ScreenManager::instance()->screen(Symbol(u"itemDiscovered")),
                                   Symbol(u"island"));
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::AFTER_DIVE);
        EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"wait"}));
        // A full minute of waiting does not end the interaction. Only a click does, as the next
        // test shows.
        step(30.0f, 2);
        EXPECT_EQ(animal.currentInteraction(), diving) << "treading water until the next click";
        manager().clear();
        endCase(animal);
        // Clearing both logs lets the second pass expect counts of one again.
        g_animalLog.clear();
        g_requestLog.clear();
    }
}

// On land, the walk takes half a second and the wait about 1.5 s, which makes up the two-second
// minimum. The sea's wait instead ends in AFTER_DIVE again, since 30 deep is still too shallow.
TEST_F(SnorkelTest, ShallowWaterIsNoDiveAndClicksWhileTreadingWaterSwimOnOrEndTheSnorkelling) {
    const framework::Event& press = WINDOW_CENTRE_PRESS;
    for (const bool onLand : {false, true}) {
        SCOPED_TRACE(onLand ? "the click lands on the beach" : "the click lands in the sea");
        // Sea level 30 is below the 40 needed for a dive. With `onLand`, the beach covers
        // everything except the two snorkelling regions.
        reef(30.0f, onLand);
        animal::Animal& animal = diver();
        wear(animal, ALL_GEAR);
        // IN_SNORKEL_REGION lies in snorkelLeft (x -300 to -200, z 100 to 200). The request needs
        // no deep water, so it is accepted.
        interaction::InteractionSnorkel* swimming = snorkel(animal, IN_SNORKEL_REGION);
        ASSERT_NE(swimming, nullptr) << "shallow water may be swum to";
        completeFront(animal);
        EXPECT_EQ(swimming->state(), interaction::InteractionSnorkelDive::AFTER_DIVE) << "30 deep: no dive";
        EXPECT_TRUE(effects("snorkelDive").empty());
        EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"wait"}));

        EXPECT_FALSE(
            swimming->handleInput(framework::Event(framework::Event::MOUSE_BUTTON_UP, math::Point(400, 300), 1)))
            << "only a press counts";
        // The point the press lands on. The ASSERT confirms each pass really tests the region kind
        // it claims.
        const Vector3D under = current().surfaceAt(press.position());
        ASSERT_EQ(current().definition()->regionAtPoint(under)->isWater(), !onLand) << placeText(under);
        EXPECT_TRUE(swimming->handleInput(press));
        EXPECT_EQ(swimming->target(), under);
        // Both branches first queue a swim toward the pressed point.
        EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"moveToNode"}));
        if (!onLand) {
            EXPECT_EQ(swimming->state(), interaction::InteractionSnorkelDive::APPROACHING);
            completeFront(animal);
            EXPECT_EQ(swimming->state(), interaction::InteractionSnorkelDive::AFTER_DIVE);
        } else {
            // Where no snorkelling is possible the animal swims there for at
            // least two seconds and stops.
            EXPECT_EQ(swimming->state(), interaction::InteractionSnorkelDive::SWIMMING_ONLY);
            step(0.5f, 1);
            completeFront(animal);
            EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"wait"})) << "arrived after half a second";
            // `runUntilFree` returns the time until the animal has no interaction. About 1.5 s
            // after the half second already spent gives roughly two seconds in all.
            const float waited = runUntilFree(animal, 5.0f);
            EXPECT_NEAR(waited, 1.5f, 0.15f);
            EXPECT_EQ(animal.currentInteraction(), nullptr);
        }
        manager().clear();
        endCase(animal);
    }
}

// An empty symbol and a name with no defined kind are both expected to end in FOUND_NOTHING.
TEST_F(SnorkelTest, ADiveThatFindsNothingOrATreasureOfNoKnownKindShrugsAndTellsTheDirectorAsADigDoes) {
    for (const char16_t* treasure : {u"", u"unheardOf"}) {
        SCOPED_TRACE(utf8(Symbol(treasure)));
        SnorkelTreasureDirector::treasure = Symbol(treasure);
        reef();
        animal::Animal& animal = diver();
        wear(animal, ALL_GEAR);
        interaction::InteractionSnorkel* diving = snorkel(animal, DEEP);
        ASSERT_NE(diving, nullptr);
        // The three completions finish the swim out, the dive and the surfacing.
        for (int i = 0; i < 3; ++i) completeFront(animal);
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::FOUND_NOTHING);
        EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"simpleSkeleton snorkelShrug"}));
        EXPECT_EQ(logged("dig found"), 1);
        EXPECT_EQ(logged("snorkel found"), 0);
        EXPECT_TRUE(effects("snorkelItemRevealed").empty());
        // The worn gear is not expected among the island's items, so an empty list means no find
        // was placed.
        EXPECT_EQ(itemsOnIsland(), std::vector<std::string>{}) << "the gear is worn; nothing came up";
        // Completing the shrug leads to AFTER_DIVE.
        completeFront(animal);
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::AFTER_DIVE);
        manager().clear();
        endCase(animal);
        // The request log is cleared so the second pass again counts exactly one "dig found".
        g_requestLog.clear();
    }
}

TEST_F(SnorkelTest, TheViewReturnsToTheCentreWhenTheSnorkellingEndsUnlessTheDirectorKeepsIt) {
    for (const bool recentres : {true, false}) {
        SCOPED_TRACE(recentres ? "recentres" : "keeps the view");
        SnorkelTreasureDirector::recentres = recentres;
        reef();
        animal::Animal& animal = diver();
        wear(animal, ALL_GEAR);
        interaction::InteractionSnorkel* diving = snorkel(animal, DEEP);
        ASSERT_NE(diving, nullptr);
        // The view is moved off centre with zoom 1.5, so the test can see whether ending the
        // interaction resets it.
        current().viewController().jumpTo(math::Vector2D(300, 250), 1.5f);
        // Aborting ends the snorkelling, which is when the director's `recentresAfterSnorkel` is
        // consulted.
        diving->abort();
        EXPECT_EQ(current().viewController().targetCentre(),
                  recentres ? math::Vector2D(400, 300) : math::Vector2D(300, 250));
        // Recentring restores zoom 1 as well as the centre (400, 300).
        EXPECT_EQ(current().viewController().targetZoom(), recentres ? 1.0f : 1.5f);
        manager().clear();
        endCase(animal);
    }
}

// Hannah starts at x -50, wearing a special snorkel and holding the ball. The flippers lie 50 and
// 100 away, at x -100 and -150.
TEST_F(SnorkelTest, TheAnimalsOwnDiveFetchesTheGearSwimsOutDivesOnceAndEnds) {
    reef();
    animal::Animal& animal = diver(u"hannah");
    animal.setPosition(Vector3D(-50, 0, 0));
    wear(animal, SNORKEL, true);
    NoticingItem* ball = place(*ballKind, animal.position());
    ASSERT_TRUE(animal.attachItem(ball, Symbol(u"heldItem")));
    NoticingItem* left = place(*gear[1], Vector3D(-100, 0, 0));
    NoticingItem* right = place(*gear[2], Vector3D(-150, 0, 0));
    interaction::InteractionQuerySnorkelAI query;
    interaction::InteractionArgsAnimal args(&animal);
    auto* diving = static_cast<interaction::InteractionSnorkelAI*>(start(query, args));
    ASSERT_NE(diving, nullptr);
    // Starting the interaction puts the ball down before any gear is fetched.
    EXPECT_FALSE(animal.hasHeld()) << "the ball is put down first";
    // The test expects the left flipper (50 away) to be fetched before the right one (100 away).
    // Each fetch is a walk to within 20 of the piece followed by a pick-up that wears it.
    for (NoticingItem* piece : {left, right}) {
        SCOPED_TRACE(utf8(piece->definitionName()));
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::APPROACHING);
        EXPECT_EQ(queueOf(animal), (std::vector<std::string>{"moveToObject", "pickUpItem"}));
        const auto* walk = dynamic_cast<const animal::BehaviorMoveToObject*>(animal.behaviorAt(0));
        const auto* pickUp = dynamic_cast<const animal::BehaviorPickUpItem*>(animal.behaviorAt(1));
        ASSERT_TRUE(walk && pickUp);
        EXPECT_EQ(walk->object(), piece);
        EXPECT_EQ(walk->radius(), 20.0f);
        EXPECT_TRUE(pickUp->wear());
        // Moving the animal onto the piece stands in for the finished walk, so the pick-up starts
        // right at it.
        animal.setPosition(piece->position());
        // The first completion ends the walk, and the piece is already worn as the pick-up starts.
        // The second completion ends the pick-up.
        completeFront(animal);
        EXPECT_TRUE(animal.hasWornNamed(piece->definitionName())) << "put on as the pick-up begins";
        completeFront(animal);
    }
    EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::SWIMMING_ONLY);
    const auto* swim = dynamic_cast<const animal::BehaviorMoveToNode*>(animal.currentBehavior());
    ASSERT_NE(swim, nullptr);
    // The animal is now at x -150, left of the centre, so the spot it swims to lies in
    // snorkelLeft.
    const Vector3D out = swim->lookTarget();
    EXPECT_TRUE(out.x >= -300 && out.x <= -200 && out.z >= 100 && out.z <= 200)
        << "left of the centre: snorkelLeft, " << placeText(out);
    // While only swimming out, the dive can still be interrupted at level 2.
    EXPECT_TRUE(diving->interruptibleAtLevel2());

    // Placing the animal at the spot makes the completed swim arrive exactly there.
    animal.setPosition(out);
    completeFront(animal);
    EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::DIVING);
    EXPECT_EQ(effects("snorkelDive"), (std::vector<std::string>{"snorkelDive at " + placeText(out)}));
    EXPECT_FALSE(diving->interruptibleAtLevel1());
    EXPECT_FALSE(diving->interruptibleAtLevel2());
    completeFront(animal);
    EXPECT_FALSE(diving->interruptibleAtLevel2()) << "surfacing";
    completeFront(animal);
    EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::FOUND);
    item::Item* found = current().firstItemNamed(Symbol(u"pearl"));
    ASSERT_NE(found, nullptr);
    // The special snorkel worn here does not pass specialness on to the animals' own find.
    EXPECT_FALSE(found->isSpecial()) << "the animals' own finds never are";
    EXPECT_EQ(found->position(), out + Vector3D(0, 0, 1));
    EXPECT_EQ(logged("snorkel found"), 1);
    const auto* admire = dynamic_cast<const animal::BehaviorSimpleSkeleton*>(animal.currentBehavior());
    ASSERT_NE(admire, nullptr);
    EXPECT_EQ(utf8(admire->actionName()), "snorkelAdmireItem");
    // The animal's own admiring lasts a fixed 2 s, unlike the player's, which waits for the
    // screen.
    EXPECT_EQ(admire->duration(), 2.0f);
    completeFront(animal);
    EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::AFTER_DIVE);
    // After the dive the animal rests, interruptible at level 1. The rest is expected to last
    // about one to two seconds before the interaction ends.
    EXPECT_TRUE(diving->interruptibleAtLevel1());
    const float waited = runUntilFree(animal, 5.0f);
    EXPECT_GE(waited, 0.95f);
    EXPECT_LE(waited, 2.15f);
}

TEST_F(SnorkelTest, OnAnIslandWithoutTheSnorkellingRegionsTheAnimalDivesWhereItStands) {
    // Both points are sea, outside the beach polygon's x range of 100 to 200.
    for (const Vector3D& at : {Vector3D(-50, 0, 0), Vector3D(50, 0, 20)}) {
        SCOPED_TRACE(placeText(at));
        // Land first, as the islands' own definitions have it: the look-up of
        // a region the island lacks answers that one.
        island::Island* island = makeIslands(
            u"[ ( name: 'shoal' seaFloor: 0 seaLevel: 100 gridSize: [ 10 10 ] gridScale: 100 gridOrigin: [ -500 0 500 ] "
            u"cameraPosition: [ 0 400 1500 ] animalArea: ( center: [ 0 0 0 ] extents: [ 400 300 400 ] ) "
            u"regions: [ ( name: 'beach' type: 'land' lineMask: ( points: [ [ 100 0 -100 ] [ 200 0 -100 ] "
            u"[ 200 0 0 ] [ 100 0 0 ] ] ) ) ( name: 'sea' type: 'water' ) ] ) ]",
            u"[ ( definition: 'shoal' ) ]");
        ASSERT_NE(island, nullptr);
        animal::Animal& animal = diver(u"hannah");
        animal.setPosition(at);
        wear(animal, ALL_GEAR);
        interaction::InteractionQuerySnorkelAI query;
        interaction::InteractionArgsAnimal args(&animal);
        auto* diving = static_cast<interaction::InteractionSnorkelAI*>(start(query, args));
        ASSERT_NE(diving, nullptr);
        // With no snorkelling region found, the animal goes straight to SWIMMING_ONLY without
        // fetching anything, since all its gear is worn.
        EXPECT_EQ(diving->state(), interaction::InteractionSnorkelDive::SWIMMING_ONLY);
        const auto* swim = dynamic_cast<const animal::BehaviorMoveToNode*>(animal.currentBehavior());
        ASSERT_NE(swim, nullptr);
        // The swim aims at where the animal already stands.
        EXPECT_EQ(placeText(swim->lookTarget()), placeText(at));
        manager().clear();
        endCase(animal);
    }
}

TEST_F(SnorkelTest, TheAnimalsOwnDiveEndsAtOnceWhenAMissingPieceHasGone) {
    reef();
    animal::Animal& animal = diver();
    // The interaction is built directly, with false as its second argument, for a monkey wearing
    // no gear and with none on the island.
    auto* diving = new interaction::InteractionSnorkelAI(new interaction::InteractionArgsAnimal(&animal), false);
    manager().add(diving);
    // Being added to the manager is enough for it to finish, leaving no behaviours queued.
    EXPECT_TRUE(diving->isFinished());
    EXPECT_FALSE(animal.hasBehaviors());
}

}  // namespace interaction_kind_testing
