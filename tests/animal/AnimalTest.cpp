// The animal: its script manager, its frame update in order, its behaviour
// queue, the path walker's tests, jumps, facing, its node positions, its
// shadow and thought balloon, what a request level may take it from, and the
// island object's operations (start position, play and shop modes, clicks,
// hits and bounds).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "animal/Accessory.h"
#include "animal/AnimalAI.h"
#include "animal/AnimalTesting.h"
#include "bang/Database.h"
#include "bang/ScriptManager.h"
#include "bang/ScriptManagerTable.h"
#include "bindings/EngineBuiltins.h"
#include "island/Area.h"
#include "island/IslandDefinition.h"
#include "island/ItemTesting.h"
#include "item/AttachLine.h"
#include "math/Random.h"
#include "video/RenderState.h"
#include "video/Window.h"
#include "math/Sphere.h"
#include "support/TestSupport.h"
#include "video/VideoTesting.h"

namespace {

using namespace animal_testing;
using math::Vector2D;
using math::Vector3D;

// A body with a dot at (10, 0), a hand at (10, 20) and a head at (0, 40).
const char16_t* const DOTTED_BODY =
    u"( root: ( name: 'body' animation: ( initialTranslation: [ 10 0 ] ) "
    u"  billboardChannel: ( billboard: ( prototype: 'dot' ) ) children: [ "
    u"  ( name: 'hand' animation: ( initialTranslation: [ 0 20 ] ) ) "
    u"  ( name: 'head' animation: ( initialTranslation: [ -10 40 ] ) ) ] ) )";
// The monkey type that most tests use. Its jump speed of 300 sets the reach in the jump cases. The
// dot shadow is what the shadow test draws. Its stand and default actions use monkeyBody, and the
// empty hang, cling, recline, none, walk and brachiate actions are the postures and ways of moving
// that the line tests expect it to offer. Its one script, onTickle, holds `1 pop`, which the
// library test expects to have two elements.
const char16_t* const JUMPING_MONKEY =
    u"( name: 'monkey' jumpSpeed: 300 shadow: ( prototype: 'dot' ) "
    u"  actions: ( default: ( skeleton: 'monkeyBody' ) stand: ( skeleton: 'monkeyBody' ) hang: ( ) cling: ( ) "
    u"  recline: ( ) none: ( ) walk: ( ) brachiate: ( ) ) scripts: ( onTickle: { 1 pop } ) )";

// The fixture gives each test the same world: a dot prototype, the monkeyBody skeleton, the
// accessory attachments, two animal types and two item kinds. The monkey has actions for lines;
// the crab has only a default action and no shadow.
class AnimalTest : public AnimalFixture {
protected:
    // The dot and the monkeyBody skeleton are added before the types that name them. The log is
    // cleared last, so nothing that setup logs shows up in a test's expected log.
    void SetUp() override {
        AnimalFixture::SetUp();
        addDot();
        addSkeletonFrom(u"monkeyBody", DOTTED_BODY);
        defineAttachments();
        monkeyType = addDefinition(JUMPING_MONKEY);
        crabType = addDefinition(u"( name: 'crab' actions: ( default: ( skeleton: 'monkeyBody' ) ) )");
        umbrella = &addKind(u"( name: 'umbrella' pickUpable: 'true' )");
        saddle = &addKind(u"( name: 'saddle' accessoryAttachment: 'saddle' )");
        g_animalLog.clear();
    }

    // Wraps createAnimal in a unique_ptr, so the animal is destroyed when the test's scope ends or
    // on reset. Tests use that destruction to check that the script manager is unregistered and
    // that queued behaviours are deleted without being ended.
    std::unique_ptr<animal::Animal> make(animal::AnimalDefinition* type) {
        return std::unique_ptr<animal::Animal>(type->createAnimal());
    }
    // Returns only the text written while `act` runs: the capture is made just before the call and
    // read just after it.
    std::string reportedWhile(const std::function<void()>& act) {
        testing_support::CaptureStream stream;
        act();
        return stream.text();
    }

    // These four are set in SetUp. The kinds point into storage owned by the fixture, so tests may
    // keep pointers to them.
    animal::AnimalDefinition* monkeyType = nullptr;
    animal::AnimalDefinition* crabType = nullptr;
    LoggingItemKind* umbrella = nullptr;
    LoggingItemKind* saddle = nullptr;
};

// ---- the script manager --------------------------------------------------------------------------

TEST_F(AnimalTest, EachAnimalOwnsARegisteredScriptManagerNamedAfterItsTypeAndGuid) {
    // The guid counter runs for the whole test program: count from where it
    // stands, making objects until the next is the twelfth of the run.
    std::vector<std::unique_ptr<item::Item>> before;
    // One item is made first just to read where the shared guid counter stands. For example, if it
    // gets guid 4, next starts at 5 and the loop makes items with guids 5 to 10, so the monkey
    // gets 11. If the counter is already past 11, the loop makes nothing and next is one past that
    // first item.
    before.emplace_back(umbrella->createItem());
    std::int32_t next = before.back()->guid() + 1;
    for (; next < 11; ++next) before.emplace_back(umbrella->createItem());
    auto monkey = make(monkeyType);
    // The name checked below is built from this guid, so the test stops here if the animal did not
    // take the very next one.
    ASSERT_EQ(monkey->guid(), next);
    // The expected manager name is the type name followed by the guid, for example monkey plus 11
    // gives monkey11.
    const String name = String(u"monkey") + string::fromInt(next);
    // The literal spelling can only be checked when the counter reached exactly 11. In every other
    // run, only the built name is compared.
    if (next == 11) {
        EXPECT_EQ(name.toUtf8(), "monkey11");
    }
    EXPECT_EQ(monkey->scriptManager().name(), Symbol(name.text()));

    // The manager is looked up by name in the default database's table. It must be the very object
    // the animal owns, not a copy.
    ScriptManagerTable* managers = Database::defaultDatabase()->scriptManagers();
    EXPECT_EQ(managers->find(Symbol(name.text())), &monkey->scriptManager());
    // preludeLoaded and scriptsLoaded are globals that mark the two script loads having run.
    bang::Dictionary& globals = monkey->scriptManager().globals();
    EXPECT_NE(globals.lookup(Symbol(u"preludeLoaded")), nullptr);
    EXPECT_NE(globals.lookup(Symbol(u"scriptsLoaded")), nullptr);
    // The system dictionary must hold all three builtin groups. The engine group is probed at the
    // first and the last index of its table, so a group cut short at either end fails.
    bang::Dictionary& builtins = monkey->scriptManager().system();
    EXPECT_NE(builtins.lookup(Symbol(u"pop")), nullptr) << "the core builtins";
    EXPECT_NE(builtins.lookup(Symbol(bindings::engineBuiltin(0).name)), nullptr) << "the engine builtins";
    EXPECT_NE(builtins.lookup(Symbol(bindings::engineBuiltin(bindings::ENGINE_BUILTIN_COUNT - 1).name)), nullptr);
    EXPECT_NE(builtins.lookup(Symbol(u"gameBuiltinProbe")), nullptr) << "the game builtins";

    // Destroying the animal must take its manager out of the table, so the name no longer
    // resolves.
    monkey.reset();
    EXPECT_EQ(managers->find(Symbol(name.text())), nullptr) << "unregistered with its animal";
}

TEST_F(AnimalTest, AScriptLibraryThatDoesNotLoadIsReportedAndTheAnimalLivesOn) {
    // Both the script library and its .bin form are removed, so neither can be loaded.
    std::remove(dir.file("config/scripts.!").c_str());
    std::remove(dir.file("config/scripts.!.bin").c_str());
    std::unique_ptr<animal::Animal> monkey;
    // The failed load must be reported by file path, and creation must still finish with a usable
    // animal.
    const std::string reported = reportedWhile([&] { monkey = make(monkeyType); });
    EXPECT_NE(reported.find("config/scripts.! did not load"), std::string::npos) << reported;
    // The prelude still loads, and the type's own scripts from its definition are still there.
    EXPECT_NE(monkey->scriptManager().globals().lookup(Symbol(u"preludeLoaded")), nullptr);
    EXPECT_TRUE(monkey->hasScript(Symbol(u"onTickle")));
    EXPECT_EQ(monkey->script(Symbol(u"onTickle")).size(), 2u);
    // A script the type does not define gives an empty script of size 0, not an error.
    EXPECT_FALSE(monkey->hasScript(Symbol(u"onSneeze")));
    EXPECT_EQ(monkey->script(Symbol(u"onSneeze")).size(), 0u);
}

// ---- the frame -----------------------------------------------------------------------------------

TEST_F(AnimalTest, TheUpdateRunsClocksScriptsTheBehaviourTheAccessoriesAndTheNeedsInThatOrder) {
    // An island and the home screen are set up so that the update can reach the scene, the held
    // item and the needs.
    makeIsland();
    showScreen(u"home");
    auto monkey = make(monkeyType);
    animal::AnimalAI* needs = monkey->ai();
    ASSERT_NE(needs, nullptr);
    // The umbrella is placed at x 5 and held. It reads 5 while the behaviour runs and 10 when its
    // own update runs, so the held items are placed after the behaviour.
    LoggingItem* held = placeItem(*umbrella, Vector3D(5, 0, 0));
    ASSERT_TRUE(monkey->attachItem(held, Symbol(u"heldItem")));
    // A one-step script is spawned before the update. The count of 0 seen inside the behaviour
    // shows that scripts run and finish before the behaviour.
    ASSERT_TRUE(monkey->scriptManager().defineProcedureFromText(String(u"1 pop"), Symbol(u"probe")));
    ASSERT_NE(monkey->scriptManager().spawnByName(Symbol(u"probe")), nullptr);
    // The show timer is saved to show that the needs run after the behaviour: it is unchanged
    // inside the behaviour and 0.25 lower once the update returns.
    const float showTimer = needs->showTimer();

    // The front behaviour's update hook writes the state the animal is in at the moment the
    // behaviour runs.
    auto* front = new TestBehavior(*monkey, animal::WAIT, "wait");
    front->onUpdate = [&] {
        // All three clocks already read 0.25 inside the behaviour, so they advance before it.
        g_animalLog.push_back("clocks " + std::to_string(monkey->animationTime()) + " " +
                              std::to_string(monkey->actionTime()) + " " + std::to_string(monkey->timeOnNode()));
        g_animalLog.push_back("scripts left " + std::to_string(monkey->scriptManager().liveInterpreterCount()));
        g_animalLog.push_back("item x " + std::to_string(held->position().x));
        g_animalLog.push_back("show timer " + std::string(needs->showTimer() == showTimer ? "unchanged" : "changed"));
    };
    held->onUpdate = [](LoggingItem& item) {
        g_animalLog.push_back("item updated at x " + std::to_string(item.position().x));
    };
    monkey->pushBehavior(front);
    // Cleared after the push, so the "begin wait" that the push logs is not part of the expected
    // sequence.
    g_animalLog.clear();
    monkey->update(0.25f);
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"update wait", "clocks 0.250000 0.250000 0.250000",
                                                     "scripts left 0", "item x 5.000000", "show timer unchanged",
                                                     "item updated at x 10.000000"}));
    EXPECT_FLOAT_EQ(needs->showTimer(), showTimer - 0.25f);
    // The queue is emptied before the animal goes, so the front behaviour's end runs while the
    // held item and the needs still exist.
    monkey->clearBehaviors();
}

// ---- the behaviour queue -------------------------------------------------------------------------

TEST_F(AnimalTest, TheQueueBeginsItsFrontEndsWhatItPopsAndDeletesTheRest) {
    auto monkey = make(monkeyType);
    auto* first = new TestBehavior(*monkey, animal::WAIT, "a");
    auto* second = new TestBehavior(*monkey, animal::CELEBRATE, "b");
    auto* third = new TestBehavior(*monkey, animal::CELEBRATE, "c");
    // The second behaviour names the item "kite", which the name query matches. The third points
    // at the ball, which the item query matches by pointer.
    second->itemName = Symbol(u"kite");
    LoggingItem* ball = static_cast<LoggingItem*>(umbrella->createItem());
    // The test keeps ownership of the ball; the behaviour only points at it.
    std::unique_ptr<item::Item> owned(ball);
    third->used = ball;
    monkey->pushBehavior(first);
    monkey->pushBehavior(second);
    monkey->pushBehavior(third);
    // Only the first push begins its behaviour. The second and third are queued without beginning.
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"begin a"});
    EXPECT_EQ(monkey->behaviorCount(), 3u);
    EXPECT_EQ(monkey->currentBehavior(), first);
    EXPECT_EQ(monkey->behaviorAt(1), second);
    // Index 3 with three queued is past the end and gives null.
    EXPECT_EQ(monkey->behaviorAt(3), nullptr);
    EXPECT_TRUE(monkey->isFrontBehavior(animal::WAIT));
    EXPECT_FALSE(monkey->isFrontBehavior(animal::CELEBRATE));
    EXPECT_TRUE(monkey->anyBehaviorInvolvesItemNamed(Symbol(u"kite")));
    EXPECT_FALSE(monkey->anyBehaviorInvolvesItemNamed(Symbol(u"ball")));
    EXPECT_TRUE(monkey->anyBehaviorUsesItem(ball));

    monkey->update(0.1f);
    EXPECT_EQ(g_animalLog.back(), "update a") << "only the front runs";
    g_animalLog.clear();
    // Popping ends the front, deletes it, then begins the next one: "end a" comes before "begin
    // b".
    monkey->popBehavior();
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"end a", "begin b"}));
    g_animalLog.clear();
    // The last one queued, c, is removed with nothing logged. Since c was the only behaviour using
    // the ball, the ball query turns false.
    monkey->dropLastBehavior();
    EXPECT_TRUE(g_animalLog.empty()) << "the last goes without ending";
    EXPECT_FALSE(monkey->anyBehaviorUsesItem(ball));
    monkey->pushBehavior(new TestBehavior(*monkey, animal::WAIT, "d"));
    // Clearing ends only the front, b. The d behaviour queued behind it is deleted without an end.
    monkey->clearBehaviors();
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"end b"}) << "only the front ends";
    EXPECT_FALSE(monkey->hasBehaviors());
    EXPECT_EQ(monkey->currentBehavior(), nullptr);

    // The animal's end deletes what is queued without ending it.
    monkey->pushBehavior(new TestBehavior(*monkey, animal::WAIT, "e"));
    monkey->pushBehavior(new TestBehavior(*monkey, animal::WAIT, "f"));
    g_animalLog.clear();
    // Destroying the animal with e and f queued logs nothing: not even the front is ended.
    monkey.reset();
    EXPECT_TRUE(g_animalLog.empty());
}

TEST_F(AnimalTest, ABehavioursStateAndItsEnd) {
    makeIsland();
    auto monkey = make(monkeyType);
    TestBehavior behaviour(*monkey, animal::WAIT, "w");
    // Half a second of update gives the behaviour an elapsed time of 0.5.
    behaviour.update(0.5f);
    // Setting the state the behaviour already has keeps elapsed at 0.5. A different state, such as
    // FAILED, zeroes it.
    behaviour.setState(animal::Behavior::RUNNING);
    EXPECT_EQ(behaviour.elapsed(), 0.5f) << "the same state keeps its time";
    behaviour.setState(animal::Behavior::FAILED);
    EXPECT_EQ(behaviour.elapsed(), 0.0f);
    EXPECT_FALSE(behaviour.isRunning());

    // Ending any behaviour lets go of an item the animal is fixed to.
    ASSERT_TRUE(monkey->attachItem(placeItem(*saddle, Vector3D(0, 0, 0)), Symbol(u"saddle")));
    ASSERT_TRUE(monkey->attachItem(placeItem(*umbrella, Vector3D(0, 0, 0)), Symbol(u"heldItem")));
    g_animalLog.clear();
    behaviour.end();
    // Ending the behaviour drops the saddle the animal is fixed to, after "end w". The held
    // umbrella stays in the hand.
    EXPECT_EQ(g_animalLog, (std::vector<std::string>{"end w", "saddle dropped"}));
    EXPECT_TRUE(monkey->hasHeld());
}

// ---- availability --------------------------------------------------------------------------------

TEST_F(AnimalTest, WhichRequestLevelsMayTakeTheAnimal) {
    auto monkey = make(monkeyType);
    TestInteraction busy(u"eat");
    // A level2 interaction is one the player may interrupt. While it runs, only request levels 2
    // and 3 may take the animal; levels 0, 1 and 4 may not.
    busy.level2 = true;
    struct Case {
        const char* what;
        interaction::Interaction* interaction;
        bool finished;
        bool available[5];  // levels 0 to 4
    };
    // Each row gives the expected answer at levels 0 to 4. An idle animal and a finished
    // interaction are free at every level.
    const Case cases[] = {
        {"idle", nullptr, false, {true, true, true, true, true}},
        {"in an interaction the player may interrupt", &busy, false, {false, false, true, true, false}},
        {"in a finished interaction", &busy, true, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // finish is never undone, so the finished case has to come last in the table.
        if (c.finished) busy.finish();
        monkey->setCurrentInteraction(c.interaction);
        for (std::int32_t level = 0; level < 5; ++level) EXPECT_EQ(monkey->isAvailable(level), c.available[level]) << level;
    }
    // isInInteraction compares the name of the current interaction. Once the animal has no
    // interaction, it is false for every name.
    busy.level1 = true;
    EXPECT_TRUE(monkey->isInInteraction(Symbol(u"eat")));
    EXPECT_FALSE(monkey->isInInteraction(Symbol(u"desire")));
    monkey->setCurrentInteraction(nullptr);
    EXPECT_FALSE(monkey->isInInteraction(Symbol(u"eat")));
    monkey->setCommanded(true);
    EXPECT_TRUE(monkey->isCommanded());
}

// ---- the path walker ------------------------------------------------------------------------------

TEST_F(AnimalTest, UnderTheSeaAnAnimalLeavesALineOnlyForTheArea) {
    // Gravity 1000 with the monkey's jump speed 300 sets how far a jump from line to line can
    // reach.
    island::Island* island = makeIsland(u"gravity: 1000");
    auto monkey = make(monkeyType);
    StraightLine branch({Vector3D(0, -60, 0), Vector3D(50, -40, 0)});
    StraightLine vine({Vector3D(0, -40, 0), Vector3D(50, -40, 0)});
    StraightLine closed({Vector3D(0, -40, 0), Vector3D(50, -40, 0)});
    // Same points as the vine, but marked as not enterable, so entry fails wherever the animal
    // comes from.
    closed.enterable = false;
    island::WorldPathNode* area = island->area();
    struct Case {
        const char* what;
        island::WorldPathNode* from;
        island::WorldPathNode* to;
        Vector3D leave;
        Vector3D enter;
        bool taken;
    };
    // Going by the case names, leave points at y −60 are under the sea and those at −40 above it.
    // From under the sea only the area may be taken, while from the area a line may be entered.
    // Above the sea, a jump 10 across onto another line is taken, but 450 across is not.
    const Case cases[] = {
        {"off a line under the sea into the area", &branch, area, {0, -60, 0}, {0, -60, 0}, true},
        {"off a line under the sea onto another", &branch, &vine, {0, -60, 0}, {0, -40, 0}, false},
        {"off a line above the sea onto another in reach", &branch, &vine, {50, -40, 0}, {60, -40, 0}, true},
        {"off a line above the sea out of reach", &branch, &vine, {50, -40, 0}, {500, -40, 0}, false},
        {"from the area under the sea onto a line", area, &vine, {0, -60, 0}, {10, -55, 0}, true},
        {"onto a closed line", &branch, &closed, {50, -40, 0}, {50, -40, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh link for each case. Only its ends and its leave and enter points are set.
        island::WorldPathLink link;
        link.from = c.from;
        link.to = c.to;
        link.leavePoint = c.leave;
        link.enterPoint = c.enter;
        EXPECT_EQ(monkey->canTraverse(link), c.taken);
    }
}

TEST_F(AnimalTest, AnAnimalHoldingASpecialItemThatMustBePutDownStaysOffLines) {
    makeIsland();
    auto monkey = make(monkeyType);
    StraightLine vine({Vector3D(0, 0, 0), Vector3D(50, 0, 0)});
    island::Island* island = island::Islands::instance().currentIsland();
    // With nothing held, the monkey may enter the vine.
    EXPECT_TRUE(monkey->canEnter(vine));
    LoggingItem* held = placeItem(*umbrella, Vector3D(0, 0, 0));
    ASSERT_TRUE(monkey->attachItem(held, Symbol(u"heldItem")));
    EXPECT_TRUE(monkey->canEnter(vine)) << "an ordinary item";
    // Marking the held item special makes the vine refused, while the area stays open.
    held->setSpecial(true);
    EXPECT_FALSE(monkey->canEnter(vine));
    EXPECT_TRUE(monkey->canEnter(*island->area()));

    // The flag's kind says it need not be dropped before lines.
    LoggingItemKind& flag = addKind(u"( name: 'flag' pickUpable: 'true' dropBeforeAttachLines: 'false' )");
    LoggingItem* carried = placeItem(flag, Vector3D(0, 0, 0));
    carried->setSpecial(true);
    // The flag replaces the umbrella in the hand. Even though the flag is special, it no longer
    // keeps the monkey off the vine.
    ASSERT_TRUE(monkey->attachItem(carried, Symbol(u"heldItem")));
    EXPECT_TRUE(monkey->canEnter(vine)) << "an item that may go onto lines";
}

TEST_F(AnimalTest, AnAnimalEntersOnlyLinesThatOfferItAPostureAndAWayOfMoving) {
    makeIsland();
    // The crab's type has none of these actions, so it enters none of the lines, even the
    // unrestricted `( )`.
    auto monkey = make(monkeyType);   // hang, cling, stand, recline; walk, brachiate
    auto crab = make(crabType);       // none of them
    const struct {
        const char16_t* line;
        bool monkeyEnters;
    } cases[] = {
        {u"( )", true},
        {u"( stillBehaviors: [ 'sit' 'hang' ] moveBehaviors: [ 'walk' ] )", true},
        {u"( stillBehaviors: [ 'sit' ] )", false},
        {u"( moveBehaviors: [ 'swim' ] )", false},
        {u"( stillBehaviors: [ ] moveBehaviors: [ 'brachiate' ] )", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.line).toUtf8());
        // A fresh line kind for each case. The line is built with no owning item.
        item::AttachLineDefinition kind;
        kind.read(dictionary(c.line));
        item::AttachLine line(&kind, nullptr);
        line.setWorldPoints({Vector3D(0, 0, 0), Vector3D(50, 0, 0)});
        EXPECT_EQ(monkey->canEnter(line), c.monkeyEnters);
        // The type's own check agrees with the animal's for every case, since the monkey holds
        // nothing here.
        EXPECT_EQ(monkeyType->offersPostures(line), c.monkeyEnters);
        EXPECT_FALSE(crab->canEnter(line));
    }
}

TEST_F(AnimalTest, GettingOnALineTheAnimalTakesItsNearestPlaceAPostureAndAWayOfMoving) {
    makeIsland();
    // The palm's line has two segments: segment 0 runs from (0,0) to (100,0), and segment 1 runs
    // from (100,0) up to (100,100).
    LoggingItemKind& palm = addKind(
        u"( name: 'palm' attachLines: [ ( points: [ [ 0 0 0 ] [ 100 0 0 ] [ 100 100 0 ] ] "
        u"  stillBehaviors: [ 'hang' 'sit' 'cling' ] moveBehaviors: [ 'walk' 'brachiate' ] ) ] )");
    LoggingItem* tree = placeItem(palm, Vector3D(0, 0, 0));
    ASSERT_EQ(tree->attachLineCount(), 1u);
    item::AttachLine& branch = *tree->attachLine(0);
    auto monkey = make(monkeyType);
    // At (110,40), the nearest point is (100,40) on segment 1, 10 away and 0.4 of the way up it.
    // The nearest point on segment 0 is the corner, about 41 away.
    monkey->setPosition(Vector3D(110, 40, 0));
    std::vector<std::string> seen;
    // Twelve seeds, so that the random choice of posture and of way of moving shows each option it
    // has. Each time on the line logs exactly one seating.
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
        math::seedRandom(seed);
        g_animalLog.clear();
        branch.addOccupant(monkey.get());
        ASSERT_EQ(g_animalLog.size(), 1u);
        seen.push_back(g_animalLog[0]);
        // The monkey leaves the line after each seed, so the next addOccupant seats it afresh.
        branch.removeOccupant(monkey.get());
    }
    // The item hears of its occupant once the seat is taken: on the upright
    // segment, 0.4 of the way up, hanging or clinging (the monkey cannot
    // sit), walking or swinging, each of them drawn at some time.
    std::sort(seen.begin(), seen.end());
    // Sorted and deduplicated, only the distinct seatings remain. Still 1 and 4 are hang and
    // cling; moving 1 and 2 are walk and brachiate.
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "palm seats monkey at 1 0.4 still 1 moving 1", "palm seats monkey at 1 0.4 still 1 moving 2",
                        "palm seats monkey at 1 0.4 still 4 moving 1", "palm seats monkey at 1 0.4 still 4 moving 2"}));

    // A type that supports none of them gets neither.
    auto crab = make(crabType);
    g_animalLog.clear();
    branch.addOccupant(crab.get());
    // The crab gets segment 0, fraction 0 and zero for both postures.
    EXPECT_EQ(g_animalLog, std::vector<std::string>{"palm seats crab at 0 0 still 0 moving 0"});
    branch.removeOccupant(crab.get());
}

TEST_F(AnimalTest, ChangingNodesLeavesTheOldOneAndRestartsTheTimeOnTheNode) {
    island::Island* island = makeIsland();
    auto monkey = make(monkeyType);
    StraightLine vine({Vector3D(0, 0, 0), Vector3D(50, 0, 0)});
    island->area()->addOccupant(monkey.get());
    EXPECT_EQ(monkey->currentNode(), island->area());
    EXPECT_FALSE(monkey->isOnAttachLine());
    EXPECT_EQ(monkey->currentAttachLine(), nullptr);
    // A second on the area gives a time of 1 on it. Adding the animal to the node it is already on
    // keeps that time.
    monkey->update(1.0f);
    island->area()->addOccupant(monkey.get());
    EXPECT_EQ(monkey->timeOnNode(), 1.0f) << "the same node";
    // Moving to the vine takes the animal off the area's occupants and restarts its time at 0.
    vine.addOccupant(monkey.get());
    EXPECT_EQ(monkey->timeOnNode(), 0.0f);
    EXPECT_TRUE(island->area()->occupants().empty());
    EXPECT_TRUE(monkey->isOnAttachLine());
    EXPECT_EQ(monkey->currentAttachLine(), &vine);
    // Taken off the vine before the local line goes away.
    vine.removeOccupant(monkey.get());
}

TEST_F(AnimalTest, AJumpIsPossibleWhereTheJumpSpeedCarriesTheAnimalUnderTheIslandsGravity) {
    // The still type has no jump speed, and the light type has a speed of 100.
    animal::AnimalDefinition* still = addDefinition(u"( name: 'still' actions: ( default: ( ) ) )");
    animal::AnimalDefinition* light = addDefinition(u"( name: 'light' jumpSpeed: 100 actions: ( default: ( ) ) )");
    auto zero = make(still);
    auto slow = make(light);
    auto monkey = make(monkeyType);  // jump speed 300
    struct Case {
        const char* what;
        const char16_t* gravity;
        animal::Animal* animal;
        Vector3D to;
        bool possible;
    };
    // With speed 300 and gravity 1000, a ballistic jump rises at most 300²/(2·1000) = 45 and
    // reaches at most 300²/1000 = 90 on level ground. So 40 up and 50 across pass, and 100 up and
    // 100 across fail. The 100 across lies along z, so depth counts as across. Without gravity,
    // any speed above 0 reaches far points. Without speed, only the starting point can be reached.
    const Case cases[] = {
        {"no gravity, some speed", u"gravity: 0", slow.get(), {5000, 900, 0}, true},
        {"no gravity, no speed", u"gravity: 0", zero.get(), {10, 0, 0}, false},
        {"no gravity, no speed, the same point", u"gravity: 0", zero.get(), {0, 0, 0}, true},
        {"no speed", u"gravity: 1000", zero.get(), {10, 0, 0}, false},
        {"no speed, the same point", u"gravity: 1000", zero.get(), {0, 0, 0}, true},
        {"50 across", u"gravity: 1000", monkey.get(), {50, 0, -0.5f}, true},
        {"100 across", u"gravity: 1000", monkey.get(), {0, 0, 100}, false},
        {"40 up", u"gravity: 1000", monkey.get(), {0, 40, 0}, true},
        {"100 up", u"gravity: 1000", monkey.get(), {0, 100, 0}, false},
        {"far down", u"gravity: 1000", monkey.get(), {30, -500, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a new island, so the gravity in the case is the current one when
        // canJump reads it.
        makeIsland(c.gravity);
        EXPECT_EQ(c.animal->canJump(Vector3D(0, 0, 0), c.to), c.possible);
    }
}

// ---- facing, nodes, geometry -----------------------------------------------------------------------

TEST_F(AnimalTest, FacingTowardsAPointWithinOneAcrossChangesNothing) {
    auto monkey = make(monkeyType);
    monkey->setPosition(Vector3D(10, 0, 0));
    // The animal stands at x 10. A target closer than 1 across leaves the facing as it was, a
    // target exactly 1 across turns it, and y and z play no part. For example, 9.01 keeps RIGHT,
    // 9.0 turns LEFT, 10.99 keeps LEFT, and 11.0 turns RIGHT.
    const std::pair<float, std::int32_t> steps[] = {
        {10.5f, island::Object::RIGHT}, {9.01f, island::Object::RIGHT}, {9.0f, island::Object::LEFT},
        {10.99f, island::Object::LEFT}, {11.0f, island::Object::RIGHT}, {-100.0f, island::Object::LEFT}};
    for (const auto& [x, facing] : steps) {
        monkey->faceTowards(Vector3D(x, 50, -50));
        EXPECT_EQ(monkey->orientation(), facing) << x;
    }
}

TEST_F(AnimalTest, ANodesPositionInTheWorldAndTheWarningForAMissingNode) {
    makeIsland();
    auto monkey = make(monkeyType);
    animal::AnimalDefinition* big = addDefinition(u"( name: 'big' scale: 2 actions: ( default: ( skeleton: 'monkeyBody' ) ) )");
    auto giant = make(big);
    giant->setPosition(Vector3D(100, 0, -50));
    // The hand lies at (10,0) plus (0,20) from the root, that is (10,20). At scale 2 that is
    // (20,40), which added to (100,0,−50) gives (120,40,−50).
    expectNear(giant->nodePosition(Symbol(u"hand")), Vector3D(120, 40, -50));
    giant->setOrientation(island::Object::LEFT);
    // Facing left mirrors the offset across, so it becomes (−20,40).
    expectNear(giant->nodePosition(Symbol(u"hand")), Vector3D(80, 40, -50));
    giant->setRotation(90);
    // Turned by 90 while facing left, the offset becomes (40,20).
    expectNear(giant->nodePosition(Symbol(u"hand")), Vector3D(140, 20, -50));

    // The monkey's capsule runs from its position up to the head at (0,40): the body at (10,0)
    // plus (−10,40). Its radius is 20.
    const math::Capsule body = monkey->bodyCapsule();
    expectNear(body.start, Vector3D(0, 0, 0));
    expectNear(body.end, Vector3D(0, 40, 0));
    EXPECT_EQ(body.radius, 20.0f);
    // A body twice as large: twice as tall and twice as thick (a small
    // animal's does not fill its island and throw every ball off it).
    const math::Capsule giantBody = giant->bodyCapsule();
    // The radius grows with the scale: 20 at scale 1, 40 at scale 2, and 2 at scale 0.1.
    expectNear(giantBody.start, giant->position());
    EXPECT_EQ(giantBody.radius, 40.0f);
    EXPECT_FLOAT_EQ(make(addDefinition(u"( name: 'small' scale: 0.1 actions: ( default: ( skeleton: 'monkeyBody' ) ) )"))
                  ->bodyCapsule()
                  .radius,
              2.0f);

    Vector3D found;
    // A missing node is reported as a warning with the node, type and skeleton names. The animal's
    // own position is returned in its place.
    const std::string reported = reportedWhile([&] { found = giant->nodePosition(Symbol(u"tail")); });
    EXPECT_NE(reported.find("WARNING"), std::string::npos);
    EXPECT_NE(reported.find("Node 'tail' not found in animal 'big' skeleton 'monkeyBody'"), std::string::npos)
        << reported;
    EXPECT_EQ(found, giant->position());
}

TEST_F(AnimalTest, TheApproachOffsetPointsFromTheObjectToTheAnimal) {
    auto monkey = make(monkeyType);
    std::unique_ptr<item::Item> target(umbrella->createItem());
    const struct {
        Vector3D animal;
        Vector3D object;
        float distance;
        Vector3D offset;
    } cases[] = {{{10, 0, 0}, {0, 0, 0}, 5, {5, 0, 0}},
                 {{0, 3, 4}, {0, 0, 0}, 10, {0, 6, 8}},
                 {{-7, 1, 2}, {-7, 1, 2}, 30, {30, 0, 0}}};
    for (const auto& c : cases) {
        monkey->setPosition(c.animal);
        target->setPosition(c.object);
        expectNear(animal::approachOffset(*monkey, *target, c.distance), c.offset);
    }
}

TEST_F(AnimalTest, ASphereIsKeptOutside10AroundTheAnimal) {
    auto monkey = make(monkeyType);
    monkey->setPosition(Vector3D(100, 0, 0));
    // A sphere of radius 2 whose centre is 3 from the animal is pushed out along that direction to
    // 100 + 10 + 2 = 112. A sphere 50 away is left where it is.
    math::Sphere near(Vector3D(103, 0, 0), 2);
    monkey->keepSphereOut(near);
    expectNear(near.center, Vector3D(112, 0, 0));
    math::Sphere far(Vector3D(100, 50, 0), 2);
    monkey->keepSphereOut(far);
    expectNear(far.center, Vector3D(100, 50, 0));
}

TEST_F(AnimalTest, TheLinePosturesPickTheirActionsAndHoldTheAnimalUpright) {
    auto monkey = make(monkeyType);
    struct Case {
        std::int32_t posture;
        bool moving;
        const char* action;
        float rotation;
    };
    // Still postures 1, 4 and 32 pick hang, cling and recline, and walk and brachiate are move
    // postures 1 and 2. Any other value picks none. Off a line, hang, recline and brachiate set
    // the rotation to 0, while the others keep the 30 set before each case.
    const Case cases[] = {{1, false, "hang", 0},       {4, false, "cling", 30},     {32, false, "recline", 0},
                          {0, false, "none", 30},      {64, false, "none", 30},     {1, true, "walk", 30},
                          {2, true, "brachiate", 0},   {0, true, "none", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        monkey->setRotation(30);
        if (c.moving) {
            monkey->lineSeat().movePosture = c.posture;
            monkey->takeLineMovePosture();
        } else {
            monkey->lineSeat().stillPosture = c.posture;
            monkey->takeLinePosture();
        }
        EXPECT_EQ(utf8(monkey->action()->name()), c.action);
        EXPECT_EQ(monkey->rotation(), c.rotation);
    }

    // On a line rising at 45 degrees: clinging and walking lie along it,
    // reclining stands upright; all three face as the line says for the seat.
    makeIsland();
    // A line rising at 45 degrees, so a posture that lies along it reads as −45 or 135 depending
    // on the seat.
    StraightLine slope({Vector3D(0, 0, 0), Vector3D(10, 10, 0)});
    slope.addOccupant(monkey.get());
    const struct {
        std::int32_t side;
        std::int32_t towardsStart;
        std::int32_t facing;
        float along;
    } seats[] = {{2, 0, island::Object::RIGHT, -45}, {1, 0, island::Object::LEFT, 135}};
    for (const auto& seat : seats) {
        SCOPED_TRACE(seat.side);
        monkey->lineSeat().side = seat.side;
        monkey->lineSeat().towardsStart = seat.towardsStart;
        for (const auto& [posture, moving, rotation] :
             {std::tuple{4, false, seat.along}, std::tuple{32, false, 0.0f}, std::tuple{1, true, seat.along}}) {
            SCOPED_TRACE(posture);
            monkey->setRotation(30);
            // The animal starts each case facing the other way from what the seat expects, so a
            // pass shows that taking the posture set the facing.
            monkey->setOrientation(seat.facing == island::Object::LEFT ? island::Object::RIGHT : island::Object::LEFT);
            if (moving) {
                monkey->lineSeat().movePosture = posture;
                monkey->takeLineMovePosture();
            } else {
                monkey->lineSeat().stillPosture = posture;
                monkey->takeLinePosture();
            }
            EXPECT_NEAR(monkey->rotation(), rotation, 1e-3);
            EXPECT_EQ(monkey->orientation(), seat.facing);
        }
    }
    // Taken off the slope before the local line goes away.
    slope.removeOccupant(monkey.get());
}

// ---- drawing -------------------------------------------------------------------------------------

TEST_F(AnimalTest, TheShadowFadesOutOver200UnitsAboveTheGround) {
    island::Island* island = makeIsland();
    auto monkey = make(monkeyType);
    ASSERT_TRUE(monkey->attachItem(placeItem(*umbrella, Vector3D(0, 0, 0)), Symbol(u"heldItem")));
    // The alpha falls linearly from 255 on the ground to 0 at 200 up: at 100 it is 255 × 0.5,
    // which rounds to 127. Heights below 0 stay at 255, and heights above 200 stay at 0.
    const std::pair<float, int> heights[] = {{0, 255}, {100, 127}, {200, 0}, {350, 0}, {-20, 255}};
    for (const auto& [height, alpha] : heights) {
        SCOPED_TRACE(height);
        monkey->setPosition(Vector3D(-40, height, 20));
        g_animalLog.clear();
        DrawingRecorder canvas;
        monkey->renderShadow(canvas);
        // The held umbrella's shadow is drawn at every height, even where the animal's own shadow
        // has alpha 0.
        EXPECT_EQ(g_animalLog, std::vector<std::string>{"umbrella shadow"});
        const auto& drawn = canvas.drawn();
        if (alpha == 0) {
            EXPECT_TRUE(drawn.empty()) << "a shadow with nothing to show";
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        ASSERT_EQ(drawn[0].vertices.size(), 4u);
        Vector2D centre;
        for (const auto& vertex : drawn[0].vertices) {
            // The top byte of each vertex colour holds the alpha, allowed to be off by 1.
            EXPECT_NEAR(static_cast<int>(vertex.color >> 24), alpha, 1);
            const Vector3D at = drawn[0].world.transformPoint(Vector3D(vertex.x, vertex.y, vertex.z));
            // Averaging the four corners in world space gives the shadow's centre. It must land on
            // the camera's projection of the animal's position.
            centre += Vector2D(at.x / 4, at.y / 4);
        }
        expectNear(centre, island->camera().project(monkey->position()), 0.01f);
    }

    // A type without a shadow draws none, nor its accessories'.
    auto crab = make(crabType);
    DrawingRecorder canvas;
    crab->renderShadow(canvas);
    EXPECT_TRUE(canvas.drawn().empty());
}

TEST_F(AnimalTest, AnAnimalInTheSeaIsDrawnAgainInTheWaterTint) {
    // The ground lies at 0; the sea line at 40 is blue on the floor and
    // half-clear green at the line.
    island::Island* island = makeIsland(u"seaFloorWaterColor: [ 0 0 1 1 ] seaLevelWaterColor: [ 0 1 0 0.5 ]");
    island::IslandDefinition* ground = island->definition();
    auto monkey = make(monkeyType);
    // At y 20, between the ground at 0 and the sea line at 40, the animal is half-way up. So the
    // tint is half-way between the floor's blue and the line's green: 0.5 green, 0.5 blue.
    monkey->setPosition(Vector3D(0, 20, 0));
    const video::RenderState::TextureStyle NORMAL = video::RenderState::TEXTURE_STYLE_NORMAL;
    const video::RenderState::TextureStyle TINTED = video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY;
    const struct {
        const char* what;
        const char16_t* keys;
        std::vector<video::RenderState::TextureStyle> styles;
    } cases[] = {
        {"in the sea", u"( seaLevel: 40 underwater: 'false' )", {NORMAL, TINTED}},
        {"on dry land", u"( seaLevel: -50 underwater: 'false' )", {NORMAL}},
        {"on an island under water", u"( seaLevel: 40 underwater: 'true' )", {NORMAL}},
    };
    video::Window* window = video::Window::instance();
    const unsigned viewports = window->viewportCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same island definition is read over with each case's keys, changing the sea level
        // and the underwater flag in place.
        ground->read(dictionary(c.keys));
        QuadRecorder canvas;
        monkey->render3D(canvas, Symbol());
        const auto& quads = canvas.drawnQuads();
        std::vector<video::RenderState::TextureStyle> styles;
        for (const DrawnQuad& quad : quads) styles.push_back(quad.textureStyle);
        EXPECT_EQ(styles, c.styles);
        // In the sea, the body is drawn twice: first normally, then again over the same bounds in
        // a constant colour.
        if (quads.size() == 2) {
            EXPECT_EQ(quads[1].bounds, quads[0].bounds) << "the same body again";
            EXPECT_NEAR(quads[1].constantColor.m_g, 0.5f, 1e-5) << "in the water's colour half-way up";
            EXPECT_NEAR(quads[1].constantColor.m_b, 0.5f, 1e-5);
        }
        // After drawing, no texture style override is left on the canvas, and the viewport count
        // is back to what it was before the water's clip.
        EXPECT_FALSE(canvas.hasTextureStyleOverride());
        EXPECT_EQ(window->viewportCount(), viewports) << "the water's clip is taken back";
    }
}

TEST_F(AnimalTest, TheThoughtBalloonShowsTheDesiredItemAndTurnsAwayFromTheRightEdge) {
    island::Island* island = makeIsland();
    // A cloud at (40, 60) with the item's place on it.
    addSkeletonFrom(u"animalThoughtBalloon",
                    u"( root: ( name: 'cloud' animation: ( initialTranslation: [ 40 60 ] ) "
                    u"  billboardChannel: ( billboard: ( prototype: 'dot' ) ) children: [ ( name: 'item' ) ] ) )");
    LoggingItemKind& kite = addKind(u"( name: 'kite' cost: 5 )");
    auto monkey = make(monkeyType);
    monkey->ai()->setDesire(Symbol(u"kite"));
    auto* waiting = new TestBehavior(*monkey, animal::WAIT, "wait");
    monkey->pushBehavior(waiting);
    // While a Wait is in front, drawing the foreground previews no item.
    video_testing::RecordingCanvas idle;
    monkey->renderForeground(idle);
    EXPECT_TRUE(kite.previews.empty()) << "no balloon without a Desire in front";
    monkey->clearBehaviors();
    // With a Desire in front, the balloon shows the desired kite.
    monkey->pushBehavior(new TestBehavior(*monkey, animal::DESIRE, "desire"));

    for (float x : {0.0f, 270.0f}) {
        SCOPED_TRACE(x);
        monkey->setPosition(Vector3D(x, 0, 0));
        const Vector2D anchor = island->camera().project(monkey->nodePosition(Symbol(u"head")));
        // The cloud reaches 45 to the right of the anchor.
        const bool mirrored = anchor.x + 45 > 800;
        EXPECT_EQ(mirrored, x > 0);
        kite.previews.clear();
        video_testing::RecordingCanvas canvas;
        monkey->renderForeground(canvas);
        ASSERT_EQ(kite.previews.size(), 1u);
        EXPECT_EQ(kite.previewSizes[0], 80.0f);
        // The kite is previewed at size 80, 60 up and 40 off the head's screen position, on the
        // left of it when mirrored. A mirrored transform has a negative first element.
        expectNear(kite.previews[0].transformPoint(Vector2D(0, 0)), anchor + Vector2D(mirrored ? -40 : 40, 60));
        EXPECT_EQ(kite.previews[0].m[0] < 0, mirrored);
    }
    monkey->clearBehaviors();
}

TEST_F(AnimalTest, AnAccessoryIsDrawnInPlaceOfItsNodeUnlessTheActionShowsIt) {
    makeIsland();
    addSkeletonFrom(u"monkeyHolding",
                    u"( root: ( name: 'body' billboardChannel: ( billboard: ( prototype: 'dot' ) ) children: [ "
                    u"  ( name: 'hand' billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) ] ) )");
    // heldItem and ring and glove hang off the hand. The mitten's attachment is the hand node
    // itself.
    define(u"defineAccessoryAttachments",
           u"[ ( node: 'heldItem' parent: 'hand' type: 'held' ) ( node: 'hand' type: 'worn' ) "
           u"( node: 'ring' parent: 'hand' type: 'worn' ) ( node: 'glove' parent: 'hand' type: 'worn' ) ]");
    animal::defineAccessoryAttachments();
    // The holder type lists glove before ring, which sets the order in which they are drawn. Its
    // showing action includes the mitten and the ring in its own drawing.
    animal::AnimalDefinition* holder = addDefinition(
        u"( name: 'holder' attachments: [ 'glove' 'ring' ] actions: ( default: ( skeleton: 'monkeyHolding' ) "
        u"  showing: ( skeleton: 'monkeyHolding' accessoriesIncluded: [ 'mitten' 'ring' ] ) ) )");
    auto monkey = make(holder);
    LoggingItemKind& mitten = addKind(u"( name: 'mitten' accessoryAttachment: 'hand' )");
    LoggingItemKind& ring = addKind(u"( name: 'ring' accessoryAttachment: 'ring' )");
    LoggingItemKind& glove = addKind(u"( name: 'glove' accessoryAttachment: 'glove' )");
    for (LoggingItemKind* kind : {&ring, &glove, &mitten})
        ASSERT_TRUE(monkey->attachItem(placeItem(*kind, Vector3D(0, 0, 0)), kind->accessoryAttachment()));

    // The mitten sits at the hand node and is drawn instead of it; the ring and
    // the glove hang off the hand, drawn after it in the order of the type's
    // "attachments".
    const auto drawing = [&] {
        g_animalLog.clear();
        DrawingRecorder canvas;
        monkey->render3D(canvas, Symbol::empty());
        std::vector<std::string> log = g_animalLog;
        std::size_t vertices = 0;
        for (const auto& batch : canvas.drawn()) vertices += batch.vertices.size();
        // Each dot is drawn as four vertices, so vertices divided by 4 counts the dots. The count
        // is put at the front of the log.
        log.insert(log.begin(), std::to_string(vertices / 4) + " dots");
        return log;
    };
    // With the default action, only the body's dot is drawn, because the mitten is drawn in the
    // hand's place. Then come the mitten, the glove and the ring, in the type's order.
    EXPECT_EQ(drawing(), (std::vector<std::string>{"1 dots", "mitten drawn", "glove drawn", "ring drawn"}));
    monkey->selectAction(Symbol(u"showing"));
    // With the showing action, the mitten and the ring are part of the action. So the hand's dot
    // is drawn as well, and only the glove is drawn on its own.
    EXPECT_EQ(drawing(), (std::vector<std::string>{"2 dots", "glove drawn"}));
}

// ---- the island object's operations ----------------------------------------------------------------

TEST_F(AnimalTest, InsertedIntoAnIslandAnAnimalStandsOnTheCellOfItsStartPosition) {
    island::Island* island =
        makeIsland(u"animalStartPosition: ( monkey: [ 33 0 -47 ] crab: [ -1000 0 0 ] )");
    // The needs are fetched from the database by type name, before the animal exists. The test
    // then reads the same object after insertion to see the desire cleared.
    animal::AnimalAI* needs = animal::AnimalDatabase::instance().ai(Symbol(u"monkey"));
    needs->setDesire(Symbol(u"kite"));
    animal::Animal* monkey = monkeyType->createAnimal();
    island->insertObject(monkey);
    // The start position (33,0,−47) puts the monkey at (40,0,−40).
    EXPECT_EQ(monkey->position(), Vector3D(40, 0, -40));
    EXPECT_EQ(needs->desire(), Symbol()) << "the desire is forgotten";
    animal::Animal* crab = crabType->createAnimal();
    island->insertObject(crab);
    // The crab's start at x −1000 puts it at −100, the nearest cell.
    EXPECT_EQ(crab->position(), Vector3D(-100, 0, 0)) << "the nearest cell of the grid";
    EXPECT_FALSE(monkey->isSaved());
    EXPECT_EQ(monkey->typeName(), Symbol(u"animal"));
    EXPECT_TRUE(monkey->isAnimal());
    EXPECT_EQ(monkey->asAnimal(), monkey);
    EXPECT_FALSE(monkey->isItem());

    // Inserted, an animal stands on the area; taken off the island, it leaves it.
    EXPECT_EQ(monkey->currentNode(), island->area());
    // Removing the monkey leaves only the crab, both among the island's objects and on the area.
    island->removeObject(monkey);
    EXPECT_EQ(objectsOf(*island), std::vector<std::string>{"crab"});
    EXPECT_EQ(island->area()->occupants(), std::vector<island::WorldPathWalker*>{crab});
}

TEST_F(AnimalTest, PlayAndShopModesClicksAndANewGame) {
    island::Island* island = makeIsland();
    auto monkey = make(monkeyType);
    auto crab = make(crabType);
    // Places an umbrella at the animal's position and puts it in the hand. A failed assert leaves
    // only this lambda, not the test.
    const auto carrying = [&](animal::Animal& animal) {
        ASSERT_TRUE(animal.attachItem(placeItem(*umbrella, animal.position()), Symbol(u"heldItem")));
    };

    // Play mode: the scripts stop, the action is "default", the items go back.
    carrying(*monkey);
    monkey->selectAction(Symbol(u"stand"));
    ASSERT_TRUE(monkey->scriptManager().defineProcedureFromText(String(u"1 pop"), Symbol(u"probe")));
    monkey->scriptManager().spawnByName(Symbol(u"probe"));
    // Play mode stops every script interpreter and resets the action from stand to default. The
    // held umbrella goes back to the island as an object of its own.
    monkey->onPlayMode();
    EXPECT_EQ(monkey->scriptManager().interpreterCount(), 0u);
    EXPECT_EQ(monkey->action()->name(), Symbol(u"default"));
    EXPECT_FALSE(monkey->hasHeld());
    EXPECT_EQ(objectsOf(*island), std::vector<std::string>{"umbrella"});

    carrying(*monkey);
    // Shop mode also takes the held item from the hand.
    monkey->onShopMode();
    EXPECT_FALSE(monkey->hasHeld());

    // A click: the crab lets go, the monkey does not; neither consumes it.
    carrying(*monkey);
    carrying(*crab);
    // A click returns false for both animals. The crab drops what it holds; the monkey keeps it.
    EXPECT_FALSE(monkey->onClick(Vector2D(0, 0)));
    EXPECT_FALSE(crab->onClick(Vector2D(0, 0)));
    EXPECT_TRUE(monkey->hasHeld());
    EXPECT_FALSE(crab->hasHeld());

    // A new game: the monkey wishes for bananas, shown after 10 seconds.
    const float crabTimer = crab->ai()->showTimer();
    // A new game gives the monkey a desire for bananas, shown after 10 seconds. The crab's desire
    // and timer stay as they were.
    monkey->onNewGame();
    crab->onNewGame();
    EXPECT_EQ(monkey->ai()->desire(), Symbol(u"bananas"));
    EXPECT_EQ(monkey->ai()->showTimer(), 10.0f);
    EXPECT_EQ(crab->ai()->desire(), Symbol());
    EXPECT_EQ(crab->ai()->showTimer(), crabTimer);

    // The commands are the monkey's own: an animal refuses them.
    EXPECT_FALSE(monkey->commandMoveTo(Vector3D(0, 0, 0)));
    EXPECT_FALSE(monkey->commandOnAnimal(crab.get()));
}

TEST_F(AnimalTest, AHitIsOnADrawnNodeSeenWithTheAnimalsFacingAndTheBoundsFollow) {
    island::Island* island = makeIsland();
    animal::AnimalDefinition* big = addDefinition(u"( name: 'big' scale: 2 actions: ( default: ( skeleton: 'monkeyBody' ) ) )");
    auto giant = make(big);
    // The dot (10 across) at (10, 0), twice as large, at the window's centre.
    const float s = island->perspectiveScale(Vector3D(0, 0, 0)).x;
    const Vector2D centre = island->camera().project(Vector3D(0, 0, 0));
    // At scale 2, the dot spans 20 to 40 across...
    EXPECT_TRUE(giant->hitTest(centre + Vector2D(20 * s, 0)));
    EXPECT_TRUE(giant->hitTest(centre + Vector2D(11 * s, 9 * s)));
    EXPECT_FALSE(giant->hitTest(centre + Vector2D(31 * s, 0)));
    EXPECT_FALSE(giant->hitTest(centre + Vector2D(-20 * s, 0)));
    math::Rectangle bounds;
    giant->localBounds(bounds);
    EXPECT_EQ(bounds, math::Rectangle(10, -10, 20, 20));

    giant->setOrientation(island::Object::LEFT);
    EXPECT_TRUE(giant->hitTest(centre + Vector2D(-20 * s, 0)));
    EXPECT_FALSE(giant->hitTest(centre + Vector2D(20 * s, 0)));
    giant->localBounds(bounds);
    EXPECT_EQ(bounds, math::Rectangle(-30, -10, 20, 20));
}

}  // namespace
