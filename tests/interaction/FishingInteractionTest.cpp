// Fishing: who may fish where, the walk to the shore when the monkey stands
// too near the centre line or on the wrong side of it, the clicks that cast
// and reel in, a bite that escapes after two seconds, an empty line reeled in
// early, a catch that is no fish, letting go of the pole, and the view that
// goes back to the centre whenever the fishing ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/InputEvent.h"
#include "interaction/FishingInteraction.h"
#include "interaction/GameQueriesTesting.h"
#include "interaction/InteractionKindTesting.h"
#include "island/ViewController.h"
#include "item/ItemDatabase.h"
#include "item/ItemFish.h"
#include "item/ItemFishingPole.h"
#include "item/ItemSide.h"
#include "item/ItemTypes.h"
#include "math/Rectangle.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"

namespace interaction_kind_testing {

namespace {

// Names the catch, says whether an early click reels in, and logs "choose
// big|small" and "caught".
class FishingDirector : public RequestLoggingDirector {
public:
    using RequestLoggingDirector::RequestLoggingDirector;
    // Logs the pole size the catch is chosen for ("choose big" when the big pole fishes, as the
    // landing case expects) and returns catchName, which cases set to an empty, unknown or
    // non-fish name to make a bite that lands nothing.
    Symbol chooseFishCatch(bool includeBig) override {
        g_requestLog.push_back(includeBig ? "choose big" : "choose small");
        return catchName;
    }
    // Logs "caught"; the landing case expects it only after the reel behaviour completes,
    // following the "choose" entry.
    void fishCaught() override { g_requestLog.push_back("caught"); }
    // Answers whether a click before any bite reels in the empty line; the early-click case runs
    // once with it false and once with it true.
    bool mayReelIn() override { return reelsIn; }
    // The factory registered under "fishing" in SetUp, so each call to shore() can make a new
    // director of this kind current.
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new FishingDirector(manager);
    }
    // Class-wide settings read by every director made; SetUp resets them to trout and true, so a
    // case that changes them affects only itself.
    static inline Symbol catchName;
    static inline bool reelsIn = true;
};

// The sand is the strip -300 < x < 300 across the island; the sea is all
// around it. The animal area is centred on x = 0.
const Vector3D SEA_RIGHT(400, 0, 0);
// Beyond the sand's left edge at x = -300, so in the sea on the other side of the centre line.
const Vector3D SEA_LEFT(-400, 0, 0);
// Inside the sand strip, so a fishing point here is refused as not water.
const Vector3D ON_SAND(150, 0, 0);

}  // namespace

// Fishing cases on the shore island: a monkey holding a pole starts fishing through the query at
// the player's level, and the fishing is driven with projected mouse presses, completed behaviours
// and manager updates.
class FishingTest : public InteractionKindTest {
protected:
    // The item side goes in before the item types, and the director is registered before shore()
    // makes it current. The pole kinds get skeletons with a 'lineAttach' bone lifted 10 above the
    // root, and each fish pose gets a body from bodyLasting("1").
    void SetUp() override {
        InteractionKindTest::SetUp();
        // The real pole answers the casting and reeling behaviours.
        item::installItemSide(nullptr);
        interaction::registerDirector(Symbol(u"fishing"), &FishingDirector::make);
        FishingDirector::catchName = Symbol(u"trout");
        FishingDirector::reelsIn = true;
        item::registerItemType(Symbol(u"fishingPole"), &item::ItemFishingPoleDefinition::make);
        item::registerItemType(Symbol(u"fish"), &item::ItemFishDefinition::make);
        for (const char16_t* name : {u"fishingPoleSmall", u"fishingPoleSmallBend", u"fishingPoleSmallOnIsland",
                                     u"fishingPoleBig", u"fishingPoleBigBend", u"fishingPoleBigOnIsland"})
            addSkeletonFrom(name, u"( root: ( name: 'lineAttach' animation: ( initialTranslation: [ 0 10 ] ) ) )");
        for (const char16_t* name : {u"fishNibble", u"fishSwimAway", u"fishBite", u"fishFloat", u"fishThrowBack"})
            addSkeletonFrom(name, bodyLasting(u"1").c_str());
        for (const char16_t* kind : {u"( name: 'fishingPoleSmall' type: 'fishingPole' pickUpable: 'true' )",
                                     u"( name: 'fishingPoleBig' type: 'fishingPole' big: 'true' pickUpable: 'true' )",
                                     u"( name: 'trout' type: 'fish' value: 7 )"})
            item::ItemDatabase::instance().createDefinition(dictionary(kind));
        // A pickUpable kind that is neither pole nor fish: held, it is refused for fishing, and
        // named as the catch, it makes a missed bite.
        noticingKind(u"( name: 'pebble' pickUpable: 'true' )");
        // The two screens the fishing uses; home is made current so that reeling in a catch shows
        // as a change to itemDiscovered.
        for (const char16_t* name : {u"itemDiscovered", u"home"})
            screen::ScreenManager::instance()->addScreen(new screen::Screen(Symbol(name)));
        screen::ScreenManager::instance()->switchTo(Symbol(u"home"));
    }
    // The base tear-down runs before the pole and fish types and the director are unregistered.
    void TearDown() override {
        InteractionKindTest::TearDown();
        item::unregisterItemType(Symbol(u"fishingPole"));
        item::unregisterItemType(Symbol(u"fish"));
        interaction::unregisterDirector(Symbol(u"fishing"));
    }

    // Ground at 0 under a sea 100 deep, the sand strip and the sea around it.
    island::Island& shore() {
        // A 10 by 10 grid of 100-unit cells from x = -500 covers -500..500. With the sea floor at
        // 0 and sea level 100, presses aimed at y = 100 land on the water surface. The sand mask
        // spans -300 < x < 300 over the whole depth, and the rest is sea.
        island::Island* made = makeIslands(
            u"[ ( name: 'shore' seaFloor: 0 seaLevel: 100 gridSize: [ 10 10 ] gridScale: 100 "
            u"gridOrigin: [ -500 0 500 ] animalArea: ( center: [ 0 0 0 ] extents: [ 600 200 600 ] ) "
            u"regions: [ ( name: 'sea' type: 'water' ) ( name: 'sand' type: 'land' lineMask: ( points: [ "
            u"[ -300 0 -500 ] [ 300 0 -500 ] [ 300 0 500 ] [ -300 0 500 ] ] ) ) ] ) ]",
            u"[ ( definition: 'shore' ) ]");
        EXPECT_NE(made, nullptr);
        fixCamera(made->camera());
        // A backdrop twice the window's size: the view may pan to either side.
        made->viewController().setBounds(math::Rectangle(0.0f, 0.0f, 1600.0f, 1200.0f));
        // Set on each new island, since cases call shore() once per loop iteration and each call
        // makes the islands afresh.
        made->interactionManager().setDirector(Symbol(u"fishing"));
        return *made;
    }
    // The monkey at the point, holding an item of the kind (none for an empty name).
    animal::Animal& angler(const Vector3D& at, const char16_t* held = u"fishingPoleSmall") {
        // The 'heldItem' attachment is what attachItem uses below to give the monkey its pole.
        animal::Animal& made = monkey(u"second", u"attachments: [ 'heldItem' ]");
        made.setPosition(at);
        // Placing it in the area and adding it as an occupant lets the query find the animal in
        // the area it is given.
        made.setCurrentNode(&area());
        area().addOccupant(&made);
        // An empty name leaves the hands empty, the case where fishing must be refused.
        if (*held) {
            item::Item* item = item::ItemDatabase::instance().definition(Symbol(held))->createItem();
            item->setPosition(at);
            island::Islands::instance().currentIsland()->insertObject(item);
            // The streamed kind name tells which held kind failed to attach.
            EXPECT_TRUE(made.attachItem(item, Symbol(u"heldItem"))) << utf8(Symbol(held));
        }
        return made;
    }
    // Null when the monkey holds nothing or holds something other than a fishing pole, as after
    // the pole is let go.
    item::ItemFishingPole* poleOf(animal::Animal& animal) {
        return dynamic_cast<item::ItemFishingPole*>(animal.firstHeld());
    }
    // Starts the fishing toward the point at the player's interrupt level; the cast relies on the
    // fishing query making only fishing interactions, and a refusal gives null.
    interaction::InteractionFish* fish(animal::Animal& animal, const Vector3D& at) {
        interaction::InteractionQueryFish query;
        interaction::InteractionArgsAnimalAreaPoint args(&animal, &area(), at);
        return static_cast<interaction::InteractionFish*>(start(query, args, interaction::INTERRUPT_USER));
    }
    // A press of the mouse where the camera shows the point.
    static framework::Event pressAt(const Vector3D& point) {
        // Projects the world point through the current island's camera and truncates to whole
        // pixels; the event is a press of button 1.
        const math::Vector2D at = island::Islands::instance().currentIsland()->camera().project(point);
        return framework::Event(framework::Event::MOUSE_BUTTON_DOWN,
                                math::Point(static_cast<int>(at.x), static_cast<int>(at.y)), 1);
    }
    // The fishing ready to cast at SEA_RIGHT, cast, and waiting for a bite.
    interaction::InteractionFish* castAndWait(animal::Animal& animal) {
        // The press at (450, 100, 0) is on the water surface to the right, beyond SEA_RIGHT;
        // completing the front behaviour finishes the cast.
        interaction::InteractionFish* fishing = fish(animal, SEA_RIGHT);
        EXPECT_NE(fishing, nullptr);
        if (!fishing) return nullptr;
        EXPECT_EQ(fishing->state(), interaction::InteractionFish::READY_TO_CAST);
        EXPECT_TRUE(fishing->handleInput(pressAt(Vector3D(450, 100, 0))));
        EXPECT_EQ(fishing->state(), interaction::InteractionFish::CASTING);
        completeFront(animal);
        EXPECT_EQ(fishing->state(), interaction::InteractionFish::WAITING_FOR_BITE);
        return fishing;
    }
    // Steps the manager until the fishing leaves the state or the time is up.
    float stepWhile(interaction::InteractionFish& fishing, std::int32_t state, float seconds, float dt = 0.05f) {
        // Returns the time stepped, a whole number of dt steps. With a bite time of 0.73 and dt
        // 0.05, the state changes in the update that takes t from 0.70 to 0.75, so 0.75 is
        // returned, within the 0.06 the landing case allows.
        float t = 0.0f;
        for (; t < seconds && fishing.state() == state && !fishing.isFinished(); t += dt) manager().update(dt);
        return t;
    }
    // The centre the view is moving toward; cases expect (400, 300) at rest, x 800 when fishing to
    // the right and 0 to the left.
    static math::Vector2D viewTarget() {
        return island::Islands::instance().currentIsland()->viewController().targetCentre();
    }
};

// Each case remakes the shore and asks the query directly. A busy interaction holding the monkey
// blocks level 1 but not level 3, and a free monkey is accepted at levels 0 and 2. The pebble,
// empty hands and a sand point are refused, propose never offers fishing, and of all goals up to
// GOAL_NONE only GOAL_PLAY is served.
TEST_F(FishingTest, OnlyAnAvailableAnimalHoldingAFishingPoleFishesAndOnlyInWater) {
    const struct {
        const char16_t* held;
        Vector3D at;
        std::int32_t level;
        bool busy;
        bool fishes;
    } cases[] = {
        {u"fishingPoleSmall", SEA_RIGHT, 2, false, true}, {u"fishingPoleBig", SEA_LEFT, 0, false, true},
        {u"pebble", SEA_RIGHT, 2, false, false},          {u"", SEA_RIGHT, 2, false, false},
        {u"fishingPoleSmall", ON_SAND, 2, false, false},  {u"fishingPoleSmall", SEA_RIGHT, 1, true, false},
        {u"fishingPoleSmall", SEA_RIGHT, 3, true, true},
    };
    for (const auto& c : cases) {
        shore();
        animal::Animal& animal = angler(Vector3D(100, 0, 0), c.held);
        // Made in every iteration but given the monkey only in busy cases, then released before
        // endCase so it holds nothing when the monkey goes.
        TestInteraction busy(u"busy");
        if (c.busy) busy.assignParticipant(&animal);
        interaction::InteractionQueryFish query;
        interaction::InteractionArgsAnimalAreaPoint args(&animal, &area(), c.at);
        // The accepted arguments are owned here and freed at the end of each iteration.
        std::unique_ptr<interaction::InteractionArgs> accepted(query.validate(args, c.level));
        EXPECT_EQ(accepted != nullptr, c.fishes) << utf8(Symbol(c.held)) << " " << placeText(c.at) << " " << c.level;
        EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(query.propose(animal, c.level)), nullptr);
        busy.releaseParticipants();
        endCase(animal);
    }
    interaction::InteractionQueryFish query;
    EXPECT_EQ(utf8(query.name()), "fish");
    for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
        EXPECT_EQ(query.servesGoal(goal), goal == interaction::GOAL_PLAY) << goal;
}

// The monkey fishes from where it stands only when it is at least 50 from the centre line on the
// target's side: x = 50 and -50 stay, 49.9 and 0 walk. A monkey on the other side (-100 toward the
// right sea, 100 toward the left) walks too, to the sand's edge at x = ±300 on the target's side.
TEST_F(FishingTest, TooNearTheCentreLineOrOnTheOtherSideTheMonkeyWalksToTheSandFirst) {
    const struct {
        float x;
        Vector3D target;
        bool walks;
        bool facesLeft;
    } cases[] = {
        {100.0f, SEA_RIGHT, false, false}, {50.0f, SEA_RIGHT, false, false}, {-50.0f, SEA_LEFT, false, true},
        {49.9f, SEA_RIGHT, true, false},   {0.0f, SEA_RIGHT, true, false},   {-100.0f, SEA_RIGHT, true, false},
        {100.0f, SEA_LEFT, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from x " + std::to_string(c.x) + " to " + placeText(c.target));
        shore();
        animal::Animal& animal = angler(Vector3D(c.x, 0, 0));
        interaction::InteractionFish* fishing = fish(animal, c.target);
        ASSERT_NE(fishing, nullptr);
        if (c.walks) {
            EXPECT_EQ(fishing->state(), interaction::InteractionFish::WALKING_TO_SHORE);
            ASSERT_EQ(queueOf(animal), std::vector<std::string>{"moveToNode"});
            const auto* walk = static_cast<const animal::BehaviorMoveToNode*>(animal.currentBehavior());
            // The edge of the sand nearest the water point.
            EXPECT_EQ(placeText(walk->point()), placeText(Vector3D(c.target.x > 0 ? 300.0f : -300.0f, 0, 0)));
            // The walk is completed directly, so the monkey is first moved to its end point and
            // stands at the sand's edge when the walk is reported done.
            animal.setPosition(walk->point());
            completeFront(animal);
        }
        EXPECT_EQ(fishing->state(), interaction::InteractionFish::READY_TO_CAST);
        EXPECT_EQ(queueOf(animal), std::vector<std::string>{"waitToCast"});
        EXPECT_EQ(animal.orientation() == island::Object::LEFT, c.facesLeft);
        EXPECT_EQ(viewTarget().x, c.facesLeft ? 0.0f : 800.0f) << "the view pans toward the water";
        // Only x changes with the side; y stays at the rest value 300.
        EXPECT_EQ(viewTarget().y, 300.0f);
        // The fishing is ended before the monkey so the interaction lets go of it first.
        manager().clear();
        endCase(animal);
    }
}

// Follows a catch from cast to landing with the big pole, so the director is asked for a big
// catch.
TEST_F(FishingTest, AFishReeledInWithinTwoSecondsIsLandedAndLeavingTheCatchScreenEndsTheFishing) {
    shore();
    animal::Animal& animal = angler(Vector3D(100, 0, 0), u"fishingPoleBig");
    interaction::InteractionFish* fishing = fish(animal, SEA_RIGHT);
    ASSERT_NE(fishing, nullptr);
    ASSERT_EQ(fishing->state(), interaction::InteractionFish::READY_TO_CAST);
    // Clicks on the sand or on the water behind the monkey are the director's.
    EXPECT_FALSE(fishing->handleInput(pressAt(Vector3D(150, 100, 0))));
    EXPECT_FALSE(fishing->handleInput(pressAt(Vector3D(-450, 100, 0))));
    // An event type other than a button press is not handled either, and none of these three
    // presses changes the state.
    EXPECT_FALSE(fishing->handleInput(
        framework::Event(framework::Event::MOUSE_BUTTON_DOWN + 1, math::Point(0, 0), 1)));
    EXPECT_EQ(fishing->state(), interaction::InteractionFish::READY_TO_CAST);
    EXPECT_TRUE(fishing->handleInput(pressAt(Vector3D(450, 100, 0))));
    EXPECT_EQ(fishing->state(), interaction::InteractionFish::CASTING);
    EXPECT_EQ(queueOf(animal), std::vector<std::string>{"cast"});
    completeFront(animal);
    ASSERT_EQ(fishing->state(), interaction::InteractionFish::WAITING_FOR_BITE);
    EXPECT_EQ(queueOf(animal), std::vector<std::string>{"simpleSkeleton waitForBite"});
    // The first bite comes between 0.5 and 1 second after the cast; the escape case checks the
    // range of later bites.
    EXPECT_GE(fishing->biteTime(), 0.5f);
    EXPECT_LE(fishing->biteTime(), 1.0f);

    // Up to five seconds, far beyond the longest first wait, so stopping early means the nibble
    // began.
    const float waited = stepWhile(*fishing, interaction::InteractionFish::WAITING_FOR_BITE, 5.0f);
    EXPECT_NEAR(waited, fishing->biteTime(), 0.06f);
    ASSERT_EQ(fishing->state(), interaction::InteractionFish::NIBBLING);
    // The catch is chosen when the nibble starts, and the big pole asks for a big one.
    EXPECT_EQ(g_requestLog, std::vector<std::string>{"choose big"});
    item::ItemFishingPole* pole = poleOf(animal);
    ASSERT_NE(pole, nullptr);
    ASSERT_NE(pole->fish(), nullptr);
    EXPECT_EQ(utf8(pole->fish()->definitionName()), "trout");

    // The fish bites: the pole bends and the fish is on the line.
    pole->fish()->setState(item::ItemFish::BITING);
    // The pole notices its biting fish on its own update, and only then does the manager's update
    // move the fishing to FISH_ON_LINE.
    pole->update(0.01f);
    ASSERT_EQ(pole->state(), item::ItemFishingPole::BITING);
    manager().update(0.01f);
    ASSERT_EQ(fishing->state(), interaction::InteractionFish::FISH_ON_LINE);
    EXPECT_EQ(queueOf(animal), std::vector<std::string>{"simpleSkeleton fishOnLine"});
    EXPECT_FALSE(animal.isAvailable(interaction::INTERRUPT_USER)) << "the player's commands wait";
    // With a fish on the line the monkey is held against player and reaction interrupts but stays
    // free at the director's level.
    EXPECT_FALSE(animal.isAvailable(interaction::INTERRUPT_REACTION));
    EXPECT_TRUE(animal.isAvailable(interaction::INTERRUPT_DIRECTOR));

    EXPECT_TRUE(fishing->handleInput(pressAt(Vector3D(-450, 100, 0)))) << "any click reels in";
    EXPECT_EQ(fishing->state(), interaction::InteractionFish::REELING_IN_CATCH);
    EXPECT_EQ(queueOf(animal), std::vector<std::string>{"reel"});
    EXPECT_EQ(pole->state(), item::ItemFishingPole::REELING);
    ASSERT_NE(pole->fish(), nullptr);
    EXPECT_EQ(pole->fish()->state(), item::ItemFish::CAUGHT);
    // Reeling in a catch brings up the itemDiscovered screen at once, before the reel behaviour
    // ends.
    EXPECT_EQ(utf8(screen::ScreenManager::instance()->currentScreen()->name()), "itemDiscovered");

    // Completing the reel lands the fish: the director hears "caught", the pole is ready again and
    // the monkey holds the retrieved-fish pose.
    completeFront(animal);
    EXPECT_EQ(fishing->state(), interaction::InteractionFish::SHOWING_CATCH);
    EXPECT_EQ(queueOf(animal), std::vector<std::string>{"simpleSkeleton fishingRetrievedFish"});
    EXPECT_EQ(g_requestLog, (std::vector<std::string>{"choose big", "caught"}));
    EXPECT_EQ(pole->state(), item::ItemFishingPole::READY);
    // Three seconds of updates do not end the pose, since only the screen change does.
    stepWhile(*fishing, interaction::InteractionFish::SHOWING_CATCH, 3.0f);
    EXPECT_EQ(fishing->state(), interaction::InteractionFish::SHOWING_CATCH) << "the pose lasts until the screen goes";

    // The change that passes the home screen and the name itemDiscovered leaves the fishing
    // running; the one passing the itemDiscovered screen and the name home ends it and pans the
    // view back to (400, 300).
    manager().screenChanging(screen::ScreenManager::instance()->screen(Symbol(u"home")), Symbol(u"itemDiscovered"));
    EXPECT_FALSE(fishing->isFinished());
    manager().screenChanging(screen::ScreenManager::instance()->screen(Symbol(u"itemDiscovered")), Symbol(u"home"));
    EXPECT_TRUE(fishing->isFinished());
    EXPECT_EQ(viewTarget(), math::Vector2D(400.0f, 300.0f));
    // One more manager update removes the finished fishing, leaving the monkey with no
    // interaction.
    manager().update(0.0f);
    EXPECT_EQ(animal.currentInteraction(), nullptr);
}

TEST_F(FishingTest, AFishNotReeledInWithinTwoSecondsEscapesAndTheNextBiteTakesOneToFourSeconds) {
    shore();
    animal::Animal& animal = angler(Vector3D(100, 0, 0));
    interaction::InteractionFish* fishing = castAndWait(animal);
    ASSERT_NE(fishing, nullptr);
    stepWhile(*fishing, interaction::InteractionFish::WAITING_FOR_BITE, 5.0f);
    item::ItemFishingPole* pole = poleOf(animal);
    ASSERT_NE(pole->fish(), nullptr);
    item::ItemFish* escaping = pole->fish();
    escaping->setState(item::ItemFish::BITING);
    pole->update(0.01f);
    ASSERT_EQ(pole->state(), item::ItemFishingPole::BITING);
    // The fish goes on the line in a zero-length update, so the two seconds are counted from here.
    manager().update(0.0f);
    ASSERT_EQ(fishing->state(), interaction::InteractionFish::FISH_ON_LINE);
    // 19 steps of 0.1 plus 0.09 make 1.99 seconds, just short of the limit; the following 0.02
    // brings 2.01 and the fish escapes.
    for (int i = 0; i < 19; ++i) manager().update(0.1f);
    manager().update(0.09f);
    EXPECT_EQ(fishing->state(), interaction::InteractionFish::FISH_ON_LINE) << "two seconds are not yet over";
    manager().update(0.02f);
    ASSERT_EQ(fishing->state(), interaction::InteractionFish::WAITING_FOR_BITE);
    // The escape empties the pole and returns it to the water, sets the fish swimming away as an
    // object on the island, and starts a new wait of 1 to 4 seconds.
    EXPECT_EQ(pole->fish(), nullptr);
    EXPECT_EQ(pole->state(), item::ItemFishingPole::IN_WATER);
    EXPECT_EQ(escaping->state(), item::ItemFish::SWIMMING_AWAY);
    const std::vector<std::string> onIsland = objectsOf(*island::Islands::instance().currentIsland());
    EXPECT_NE(std::find(onIsland.begin(), onIsland.end(), "trout"), onIsland.end()) << "it swims away on the island";
    EXPECT_GE(fishing->biteTime(), 1.0f);
    EXPECT_LE(fishing->biteTime(), 4.0f);
    EXPECT_EQ(queueOf(animal), std::vector<std::string>{"simpleSkeleton waitForBite"});
}

// Run once with the director refusing the early reel and once allowing it. While waiting for a
// bite the fishing cannot be interrupted at level 1 or 2; a refused click is not handled and the
// wait goes on.
TEST_F(FishingTest, AClickBeforeABiteReelsInNothingWhenTheDirectorAllowsIt) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        shore();
        FishingDirector::reelsIn = allowed;
        animal::Animal& animal = angler(Vector3D(100, 0, 0));
        interaction::InteractionFish* fishing = castAndWait(animal);
        ASSERT_NE(fishing, nullptr);
        EXPECT_FALSE(fishing->interruptibleAtLevel2());
        EXPECT_FALSE(fishing->interruptibleAtLevel1());
        EXPECT_EQ(fishing->handleInput(pressAt(SEA_RIGHT)), allowed);
        if (allowed) {
            EXPECT_EQ(fishing->state(), interaction::InteractionFish::REELING_IN_NOTHING);
            EXPECT_EQ(queueOf(animal), std::vector<std::string>{"reel"});
            EXPECT_EQ(poleOf(animal)->state(), item::ItemFishingPole::REELING);
            EXPECT_EQ(utf8(screen::ScreenManager::instance()->currentScreen()->name()), "home") << "nothing to show";
            completeFront(animal);
            EXPECT_EQ(fishing->state(), interaction::InteractionFish::SHOWING_EMPTY_HOOK);
            EXPECT_EQ(queueOf(animal), std::vector<std::string>{"simpleSkeleton fishingRetrievedNothing"});
            EXPECT_EQ(poleOf(animal)->state(), item::ItemFishingPole::READY);
            // The pose plays once (one second), then the monkey may cast again.
            for (int i = 0; i < 12 && fishing->state() == interaction::InteractionFish::SHOWING_EMPTY_HOOK; ++i) {
                // The animal's own update plays the pose and the manager's update then sees it
                // end; up to 12 steps of 0.1 s cover the one second.
                animal.update(0.1f);
                manager().update(0.1f);
            }
            EXPECT_EQ(fishing->state(), interaction::InteractionFish::READY_TO_CAST);
            EXPECT_EQ(queueOf(animal), std::vector<std::string>{"waitToCast"});
            // Back at READY_TO_CAST the fishing can be interrupted again at both levels.
            EXPECT_TRUE(fishing->interruptibleAtLevel2());
            EXPECT_TRUE(fishing->interruptibleAtLevel1());
        } else {
            EXPECT_EQ(fishing->state(), interaction::InteractionFish::WAITING_FOR_BITE);
        }
        // Reeling in nothing returns the fishing to casting rather than ending it, and no catch
        // was chosen since no bite came.
        EXPECT_FALSE(fishing->isFinished());
        EXPECT_EQ(g_requestLog, std::vector<std::string>{}) << "no catch was chosen";
        manager().clear();
        endCase(animal);
    }
}

// The monkey stands at x = ±100 and z = 20, and the lure ends about 60 further out on the side it
// faces, at height 60 and the monkey's z: (160, 60, 20) facing right, (-160, 60, 20) facing left.
TEST_F(FishingTest, TheLineIsReeledInBesideTheMonkeyOnTheSideItFaces) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        shore();
        animal::Animal& animal = angler(Vector3D(left ? -100.0f : 100.0f, 0, 20));
        interaction::InteractionFish* fishing = fish(animal, left ? SEA_LEFT : SEA_RIGHT);
        ASSERT_NE(fishing, nullptr);
        ASSERT_EQ(fishing->state(), interaction::InteractionFish::READY_TO_CAST);
        EXPECT_TRUE(fishing->handleInput(pressAt(Vector3D(left ? -450.0f : 450.0f, 100, 0))));
        completeFront(animal);
        // The press is to the right even when facing left; the early reel is allowed because SetUp
        // leaves reelsIn true.
        ASSERT_TRUE(fishing->handleInput(pressAt(SEA_RIGHT))) << "reels in the empty line";
        item::ItemFishingPole* pole = poleOf(animal);
        ASSERT_EQ(pole->state(), item::ItemFishingPole::REELING);
        Vector3D lure = pole->lurePosition();
        // Up to one second of 1/60 s updates; the lure is read before each update, so after the
        // loop it holds the last position seen while still reeling.
        for (int i = 0; i < 60 && pole->state() == item::ItemFishingPole::REELING; ++i) {
            lure = pole->lurePosition();
            pole->update(1.0f / 60.0f);
        }
        EXPECT_EQ(pole->state(), item::ItemFishingPole::REELED_IN);
        const Vector3D landing(left ? -160.0f : 160.0f, 60, 20);
        EXPECT_LT((lure - landing).length(), 5.0f) << placeText(lure);
        manager().clear();
        endCase(animal);
    }
}

// Sets up the game queries through the game_queries_testing helper, then expects the registry's
// "fish" entry to be a fishing query.
TEST_F(FishingTest, TheStartUpCallRegistersFishing) {
    game_queries_testing::RegisteredGameQueries gameQueries;
    interaction::InteractionQueryRegistry& registry = interaction::InteractionQueryRegistry::instance();
    EXPECT_NE(dynamic_cast<interaction::InteractionQueryFish*>(registry.find(Symbol(u"fish"))), nullptr);
}

// Three catch names that give no fish: empty, a name no kind has, and the pebble kind, which
// exists but is not a fish. The small pole asks for a small catch.
TEST_F(FishingTest, ACatchThatIsNoFishIsAMissedBiteAndTheLineStaysInTheWater) {
    for (const char16_t* name : {u"", u"unknown", u"pebble"}) {
        SCOPED_TRACE(utf8(Symbol(name)));
        shore();
        FishingDirector::catchName = Symbol(name);
        animal::Animal& animal = angler(Vector3D(100, 0, 0));
        interaction::InteractionFish* fishing = castAndWait(animal);
        ASSERT_NE(fishing, nullptr);
        // Up to 1.5 seconds of updates, past the first wait's 1-second limit, stopping at the
        // first update that logs the choice.
        for (int i = 0; i < 30 && g_requestLog.empty(); ++i) manager().update(0.05f);
        EXPECT_EQ(g_requestLog, std::vector<std::string>{"choose small"});
        EXPECT_EQ(fishing->state(), interaction::InteractionFish::WAITING_FOR_BITE);
        EXPECT_EQ(poleOf(animal)->fish(), nullptr);
        EXPECT_LT(fishing->stateTime(), 0.1f) << "a new wait began";
        EXPECT_EQ(queueOf(animal), std::vector<std::string>{"simpleSkeleton waitForBite"});
        EXPECT_FALSE(fishing->isFinished());
        manager().clear();
        // The log is shared by all iterations, so it is cleared before the next name.
        g_requestLog.clear();
        endCase(animal);
    }
}

// In the walk case the monkey starts at x = 0 and must walk to the shore; the view is panned to
// (0, 300) first so its return to the centre can be seen. In the other case the view is already at
// x = 800 from the cast.
TEST_F(FishingTest, AFailedWalkOrLettingGoOfThePoleEndsTheFishingAndTheViewGoesBackToTheCentre) {
    for (const bool walkFails : {true, false}) {
        SCOPED_TRACE(walkFails ? "the walk to the shore fails" : "the pole is let go");
        shore();
        animal::Animal& animal = angler(Vector3D(walkFails ? 0.0f : 100.0f, 0, 0));
        if (walkFails) {
            interaction::InteractionFish* fishing = fish(animal, SEA_RIGHT);
            ASSERT_NE(fishing, nullptr);
            ASSERT_EQ(fishing->state(), interaction::InteractionFish::WALKING_TO_SHORE);
            island::Islands::instance().currentIsland()->viewController().panTo(math::Vector2D(0.0f, 300.0f), 1.0f,
                                                                               1.0f, true);
            // Marking the walk FAILED is enough; the next manager update ends the fishing.
            animal.currentBehavior()->setState(animal::Behavior::FAILED);
        } else {
            interaction::InteractionFish* fishing = castAndWait(animal);
            ASSERT_NE(fishing, nullptr);
            EXPECT_EQ(viewTarget().x, 800.0f);
            // Dropping the pole mid-wait leaves the monkey empty-handed, which also ends the
            // fishing on the next update.
            animal.dropHeld();
            EXPECT_EQ(animal.firstHeld(), nullptr);
        }
        manager().update(0.1f);
        EXPECT_EQ(animal.currentInteraction(), nullptr) << "the fishing is over";
        EXPECT_EQ(viewTarget(), math::Vector2D(400.0f, 300.0f));
        EXPECT_EQ(g_requestLog, std::vector<std::string>{}) << "nothing bit";
        endCase(animal);
    }
}

}  // namespace interaction_kind_testing
