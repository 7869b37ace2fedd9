// The challenge level and its obstacles: reading, the spawner's clock,
// collecting, the chest and the level's end, and how boulders, puffers and
// sharks move and scare the school.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FishSwap/SwapLevelTesting.h"
#include "FishSwap/source/ChallengeLevel.h"
#include "FishSwap/source/ChallengeObstacles.h"
#include "FishSwap/source/ChallengeSandDollar.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "math/Point.h"
#include "minigame/Object.h"
#include "sceneItems/Fish.h"

namespace {

using namespace fishswap_testing;
using fishSwap::ChallengeLevel;

// Far from everything the tests place.
const Vector3D AWAY(-50000, 0, 0);

// SetUp defines a note procedure and the object definitions before defineObjects reads them, so
// every challenge the tests read can find its obstacles.
class ChallengeTest : public SwapLevelTest {
protected:
    void SetUp() override {
        SwapLevelTest::SetUp();
        // Each collected dollar runs this procedure, which leaves one 'grabbed' note for takeNotes
        // to count.
        define(u"challengeSandDollarGrabbed", u"pop 'grabbed' fishSwapNote");
        // Each obstacle touches what comes within 50 of its centre; its
        // behaviours last 1 s (the shark's bite 0.5 s).
        define(u"defineMinigameObjects",
               u"[ ( name: 'treasureChest' behaviors: [ ( name: 'default' steps: [ ( duration: -1 ) ] ) "
               u"    ( name: 'open' steps: [ ( duration: 2 ) ] ) ] ) "
               u"  ( name: 'boulder' controller: 'boulder' collisionSpheres: [ ( center: [ 0 0 0 ] radius: 50 ) ] "
               u"    behaviors: [ ( name: 'default' steps: [ ( duration: -1 ) ] ) ( name: 'hitFloor' steps: [ ( duration: 1 ) ] ) ] ) "
               u"  ( name: 'puffer' controller: 'puffer' collisionSpheres: [ ( center: [ 0 0 0 ] radius: 50 ) ] "
               u"    behaviors: [ ( name: 'default' steps: [ ( duration: -1 ) ] ) ( name: 'inflate' steps: [ ( duration: 1 ) ] ) ] ) "
               u"  ( name: 'shark' controller: 'shark' width: 200 collisionSpheres: [ ( center: [ 0 0 0 ] radius: 50 ) ] "
               u"    behaviors: [ ( name: 'default' steps: [ ( duration: -1 ) ] ) ( name: 'bite' steps: [ ( duration: 0.5 ) ] ) ] ) "
               u"  ( name: 'barePuffer' controller: 'puffer' collisionSpheres: [ ( center: [ 0 0 0 ] radius: 50 ) ] "
               u"    behaviors: [ ( name: 'default' steps: [ ( duration: -1 ) ] ) ] ) ]");
        // The output of defineObjects goes into this capture and is not checked.
        testing_support::CaptureStream quiet;
        engine->defineObjects();
    }
    // The engine's challenge level read from the script text's keys, its
    // dollars falling far away unless the keys say otherwise.
    ChallengeLevel& challenge(const std::string& keys) {
        engine->createLevel(Symbol(u"challenge"));
        ChallengeLevel& made = *engine->challengeLevel();
        // The base keys are read first, so the test's keys override them; a 1000 s spawn delay
        // keeps the spawner from adding dollars during a test, apart from the first one it makes.
        made.read(dictionary("( camera: ( position: [ 0 0 1500 ] clipFar: 100000 ) spawnCenter: [ -50000 100000 0 ] "
                             "spawnDelayRange: [ 1000 1000 ] )"));
        // The caller's keys are wrapped in parentheses to form one dictionary.
        made.read(dictionary("( " + keys + " )"));
        return made;
    }
    ChallengeLevel& level() { return *engine->challengeLevel(); }
    game::Fish& fish(unsigned i) { return *level().school().fish(i); }
    // Every fish far away but those listed, which stand at the point.
    void placeFish(const std::vector<unsigned>& at, const Vector3D& point) {
        // Each fish sent away is a further 1000 up, so the far fish never touch each other or
        // anything the test places.
        for (unsigned i = 0; i < level().school().fishCount(); ++i) fish(i).setPosition(AWAY + Vector3D(0, 1000.0f * i, 0));
        for (unsigned i : at) fish(i).setPosition(point);
    }
    unsigned darting() {
        unsigned count = 0;
        // The comparison counts 1 for each darting fish.
        for (unsigned i = 0; i < level().school().fishCount(); ++i) count += fish(i).state() == game::Fish::STATE_DART;
        return count;
    }
    // The objects are indexed in the order the keys list them, with unknown names left out.
    minigame::Object& object(unsigned i) { return *level().objects()[i]; }
};

TEST_F(ChallengeTest, ReadingKeepsTheKeysAndAnUnknownKindDrawsAsTheFirst) {
    testing_support::CaptureStream log;
    ChallengeLevel& made = challenge(
        "initialFish: 7 sandDollarGoal: 5 fishSpecies: 'clown' floorHeight: -30 floorDepth: 900 "
        "objects: [ ( name: 'puffer' position: [ 100 0 0 ] ) ( name: 'nothing' ) ( name: 'shark' position: [ 0 50 0 ] ) ]");
    // Reading 'clown' sets species 2 both on the level and on its school.
    EXPECT_EQ(made.school().fishCount(), 7u);
    EXPECT_EQ(made.sandDollarGoal(), 5);
    EXPECT_EQ(made.fishSpecies(), 2);
    EXPECT_EQ(made.school().species(), 2);
    EXPECT_FLOAT_EQ(made.floorHeight(), -30.0f);
    // 'nothing' names no definition, so it is logged and skipped, and the shark becomes
    // objects()[1]; the chest is held apart from this list.
    ASSERT_EQ(made.objects().size(), 2u) << "the unknown name makes nothing";
    EXPECT_NE(log.text().find("nothing"), std::string::npos);
    EXPECT_EQ(made.objects()[1]->worldPosition(), Vector3D(0, 50, 0));
    ASSERT_NE(made.chest(), nullptr);
    EXPECT_NE(dynamic_cast<fishSwap::ObjectControllerShark*>(made.objects()[1]->controller()), nullptr);

    // A second read without an objects key keeps the objects; an unknown species gives
    // UNKNOWN_SPECIES and school species 0, and 100000 fish are cut to MAX_FISH.
    made.read(dictionary("( fishSpecies: 'whale' initialFish: 100000 )"));
    EXPECT_EQ(made.fishSpecies(), ChallengeLevel::UNKNOWN_SPECIES);
    EXPECT_EQ(made.school().species(), 0);
    EXPECT_EQ(made.school().fishCount(), static_cast<unsigned>(ChallengeLevel::MAX_FISH));
    EXPECT_EQ(made.objects().size(), 2u) << "kept without the key";
}

TEST_F(ChallengeTest, DollarsComeOnTheFirstPlayStepKeepTheRemainderAndAtMostOneAFrame) {
    ChallengeLevel& made = challenge("initialFish: 1 spawnDelayRange: [ 0.5 0.5 ]");
    std::vector<unsigned> counts;
    for (int i = 0; i < 8; ++i) {
        // Each update makes at most one dollar, even when the timer has fallen more than one delay
        // below zero.
        made.update(0.25f);
        counts.push_back(static_cast<unsigned>(made.sandDollars().size()));
    }
    // Timer: -0.25 +0.5 | 0 +0.5 | 0.25 | 0 +0.5 | ...
    EXPECT_EQ(counts, (std::vector<unsigned>{1, 2, 2, 3, 3, 4, 4, 5}));
    // A long frame makes one dollar, its debt kept for the next frames.
    ChallengeLevel& slow = challenge("initialFish: 1 spawnDelayRange: [ 0.5 0.5 ]");
    // Each 2 s frame overdraws the 0.5 s delay, yet only one dollar comes per frame, and the
    // remaining debt leaves the timer negative.
    for (int i = 0; i < 3; ++i) slow.update(2.0f);
    EXPECT_EQ(slow.sandDollars().size(), 3u);
    EXPECT_LT(slow.spawnTimer(), 0.0f);
}

TEST_F(ChallengeTest, TwoFishOnOneDollarCollectItOnceAndFleeingFishCollectNothing) {
    ChallengeLevel& made = challenge("initialFish: 3 sandDollarGoal: 10");
    const Vector3D spot(0, 500, 0);
    placeFish({0, 1}, spot);
    // Two fish stand on one dollar, but it is counted once and sends one note.
    made.addSandDollar(spot);
    made.update(STEP);
    EXPECT_EQ(made.sandDollarsCollected(), 1);
    EXPECT_EQ(takeNotes(), (std::vector<std::string>{"grabbed"}));
    ASSERT_EQ(made.sandDollars().size(), 1u) << "only the one far away that the spawner made";

    placeFish({2}, spot);
    // The dart may move the fish, so it is put back on the spot; only its fleeing state then
    // differs, and that state stops it collecting.
    fish(2).dart(1000.0f);
    fish(2).setPosition(spot);
    made.addSandDollar(spot);
    made.update(STEP);
    EXPECT_EQ(made.sandDollarsCollected(), 1);
    EXPECT_TRUE(takeNotes().empty());
}

TEST_F(ChallengeTest, TheGoalIsTestedBeforeTheSchoolsEnd) {
    struct Case {
        const char* keys;
        int state;
    };
    // With no fish and a goal of 0, the goal is met first, so the chest opens instead of the level
    // failing; with fish left and the goal unmet, play goes on.
    const Case cases[] = {
        {"initialFish: 0 sandDollarGoal: 0", ChallengeLevel::CHEST_OPENING},
        {"initialFish: 0 sandDollarGoal: 1", ChallengeLevel::FAILED},
        {"initialFish: 2 sandDollarGoal: 1", ChallengeLevel::PLAYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ChallengeLevel& made = challenge(c.keys);
        made.update(STEP);
        EXPECT_EQ(made.state(), c.state);
        EXPECT_EQ(made.isFailed(), c.state == ChallengeLevel::FAILED);
    }
}

TEST_F(ChallengeTest, WhileTheChestOpensNothingMovesSpawnsOrIsCollectedAndThreeSecondsLaterTheLevelIsComplete) {
    ChallengeLevel& made = challenge("initialFish: 2 sandDollarGoal: 1 spawnDelayRange: [ 0.1 0.1 ] "
                                     "objects: [ ( name: 'boulder' position: [ 300 800 0 ] ) ]");
    const Vector3D spot(0, 500, 0);
    placeFish({0}, spot);
    made.addSandDollar(spot);
    made.update(STEP);
    ASSERT_EQ(made.state(), ChallengeLevel::CHEST_OPENING);
    EXPECT_EQ(made.chest()->behaviorName(), Symbol(u"open"));
    // The counts and positions are taken once the chest starts opening, and they are compared
    // after it finishes, to show that the opening froze them.
    const std::size_t dollars = made.sandDollars().size();
    const Vector3D fishAt = fish(1).position();
    const Vector3D boulderAt = object(0).worldPosition();
    // Fish 0 is moved onto the spawner's dollar, so any collection during the opening would raise
    // the count above 1.
    fish(0).setPosition(made.sandDollars().front()->position());
    unsigned updates = 0;
    while (!made.isComplete() && updates < 200) {
        made.update(STEP);
        ++updates;
    }
    EXPECT_EQ(updates, 91u) << "the first update after 3 s";
    EXPECT_EQ(made.sandDollars().size(), dollars);
    EXPECT_EQ(made.sandDollarsCollected(), 1);
    EXPECT_EQ(fish(1).position(), fishAt);
    EXPECT_EQ(object(0).worldPosition(), boulderAt);
}

TEST_F(ChallengeTest, AMouseRayThatMissesThePlaneIsReportedOnceAndThePointStays) {
    ChallengeLevel& made = challenge("initialFish: 1");
    // This first ray, from a camera at z 1500, meets the game plane near z 0.
    made.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(400, 300), 0));
    const Vector3D before = made.worldMouse();
    EXPECT_NEAR(before.z, 0.0f, 0.01f);
    // With the camera moved to z -20000 the ray misses the plane, so handleEvent returns false.
    made.read(dictionary("( camera: ( position: [ 0 0 -20000 ] ) )"));
    testing_support::CaptureStream log;
    EXPECT_FALSE(made.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(10, 20), 0)));
    made.handleEvent(framework::Event(framework::Event::MOUSE_MOTION, math::Point(30, 40), 0));
    // Two misses in a row log the failed intersection only once, and the world mouse keeps its
    // last hit.
    EXPECT_EQ(testing_support::countOf(log.text(), "mouseLine.intersectsPlane( gamePlane, m_worldMouse, mouseNormal, "
                                                   "distanceToPlane )"),
              1u)
        << log.text();
    EXPECT_NE(log.text().find("WARNING"), std::string::npos);
    EXPECT_EQ(made.worldMouse(), before);
}

TEST_F(ChallengeTest, TouchedFishFleeWithHalfTheUntouchedOnesButOnlyWhileTheObstacleIsAtRest) {
    struct Case {
        const char* what;
        unsigned alreadyFleeing;   // of the untouched
        unsigned scared;           // the new ones
    };
    // Worked: 9 fish, with fish 3 and 7 touched at distance 10 inside the 50 sphere; 7 untouched /
    // 2 = 3 in integer division, so 5 are scared. With 2 already fleeing, 5 / 2 = 2 of the rest
    // are added to the two touched, making 4.
    const Case cases[] = {
        {"2 of 9 touched: 2 + 7 / 2", 0, 5},
        {"fleeing fish are not counted", 2, 4},
    };
    for (const char* kind : {"puffer", "shark"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind) + ": " + c.what);
            challenge(std::string("initialFish: 9 objects: [ ( name: '") + kind + "' position: [ 0 0 0 ] ) ]");
            placeFish({3, 7}, Vector3D(10, 0, 0));
            for (unsigned i = 0; i < c.alreadyFleeing; ++i) fish(i).dart(1000.0f);
            EXPECT_EQ(fishSwap::scareFish(*object(0).controller()), static_cast<int>(c.scared));
            EXPECT_EQ(darting(), c.scared + c.alreadyFleeing);
            EXPECT_EQ(fish(3).state(), game::Fish::STATE_DART);
            EXPECT_EQ(fish(7).state(), game::Fish::STATE_DART);
        }
        // The controller's own update: the behaviour changes and then scares nobody.
        challenge(std::string("initialFish: 9 objects: [ ( name: '") + kind + "' position: [ 0 0 0 ] ) ]");
        placeFish({3, 7}, Vector3D(10, 0, 0));
        // The first update touches fish 3 and 7 and switches the controller to its busy behaviour.
        object(0).controller()->update(STEP);
        EXPECT_EQ(object(0).behaviorName(), Symbol(std::string(kind) == "puffer" ? u"inflate" : u"bite"));
        // With all nine in range and the controller busy, none of them is scared.
        for (unsigned i = 0; i < 9; ++i) fish(i).setPosition(Vector3D(10, 0, 0));
        const unsigned before = darting();
        object(0).controller()->update(STEP);
        EXPECT_EQ(darting(), before) << "busy: nobody is scared";
        // Back at rest, every fish is touched, so all 9 flee.
        object(0).setBehavior(Symbol(u"default"));
        object(0).controller()->update(STEP);
        EXPECT_EQ(darting(), 9u);
    }
}

TEST_F(ChallengeTest, ABehaviourTheDefinitionLacksIsReportedOnceThoughTheControllerAsksEveryFrame) {
    challenge("initialFish: 4 objects: [ ( name: 'barePuffer' position: [ 0 0 0 ] ) ]");
    testing_support::CaptureStream log;
    for (int frame = 0; frame < 10; ++frame) {
        // The school's count is set back to four before each frame, so placeFish always works on
        // four fish.
        level().school().setNumFish(4);
        placeFish({0}, Vector3D(10, 0, 0));
        object(0).update(STEP);
        EXPECT_EQ(fish(0).state(), game::Fish::STATE_DART) << frame;
    }
    // The definition has no 'inflate', so the controller asks for it every frame, but the failure
    // is logged once and the behaviour stays 'default'; fish are still scared each frame.
    EXPECT_EQ(testing_support::countOf(log.text(), "failed to find behavior: inflate"), 1u) << log.text();
    EXPECT_EQ(object(0).behaviorName(), Symbol(u"default"));
}

TEST_F(ChallengeTest, ASharkOffTheRightEdgeWaitsThreeToSixSecondsAndComesBackLeftwards) {
    ChallengeLevel& made = challenge("initialFish: 1 objects: [ ( name: 'shark' position: [ 0 0 0 ] ) ]");
    placeFish({}, Vector3D());
    minigame::Object& shark = object(0);
    auto* controller = static_cast<fishSwap::ObjectControllerShark*>(shark.controller());
    // The shark swims until it turns; it must first be wholly past the window's right edge.
    const float width = static_cast<float>(framework::videoServices().windowSize().w);
    unsigned frames = 0;
    while (shark.facingRight() && frames < 10000) {
        controller->update(STEP);
        ++frames;
    }
    ASSERT_FALSE(shark.facingRight());
    // The projected radius of a unit sphere times the shark's width of 200 gives its width on the
    // screen.
    const float size = made.camera()->projectSphere(shark.worldPosition(), 1.0f).m_radius * 200.0f;
    EXPECT_GT(made.camera()->project(shark.worldPosition()).x - size / 2, width) << "wholly off the right edge";
    // The wait is drawn from 3 to 6 s; the extra STEP allows for the last update.
    EXPECT_GE(controller->waitTimer(), 3.0f);
    EXPECT_LT(controller->waitTimer(), 6.0f + STEP);
    const float waited = controller->waitTimer();
    const Vector3D off = shark.worldPosition();
    float time = 0.0f;
    // The shark stays where it is until its wait has run out, and then it moves left.
    while (shark.worldPosition() == off && time < 10.0f) {
        controller->update(STEP);
        time += STEP;
    }
    EXPECT_NEAR(time, waited, STEP * 1.5f);
    EXPECT_LT(shark.worldPosition().x, off.x) << "leftwards";
}

TEST_F(ChallengeTest, ABoulderReachesItsTopSpeedAfterASecondAndRestsOnTheFloor) {
    challenge("initialFish: 1 floorHeight: 20 objects: [ ( name: 'boulder' position: [ 0 5000 0 ] ) ]");
    minigame::Object& boulder = object(0);
    auto* controller = static_cast<fishSwap::ObjectControllerBoulder*>(boulder.controller());
    for (int i = 0; i < 50; ++i) boulder.update(0.01f);
    // After 0.5 s the speed is 200, which is 400 per second squared from rest.
    EXPECT_NEAR(controller->velocity().length(), 200.0f, 0.01f);
    for (int i = 0; i < 50; ++i) boulder.update(0.01f);
    EXPECT_NEAR(controller->velocity().length(), 400.0f, 0.01f);
    boulder.update(0.01f);
    // The speed reaches its cap of 400 after 1 s and does not rise past it.
    EXPECT_NEAR(controller->velocity().length(), 400.0f, 0.01f) << "no faster";
    EXPECT_EQ(boulder.behaviorName(), Symbol(u"default"));
    for (int i = 0; i < 2000 && boulder.behaviorName() != Symbol(u"hitFloor"); ++i) boulder.update(0.01f);
    EXPECT_EQ(boulder.behaviorName(), Symbol(u"hitFloor"));
    // On landing, the boulder starts 'hitFloor' and is set exactly at the floor height of 20.
    EXPECT_FLOAT_EQ(boulder.worldPosition().y, 20.0f);
}

}  // namespace
