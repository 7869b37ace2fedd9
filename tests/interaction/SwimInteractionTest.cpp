// Swimming: only on the coral-castle island; where the next spot lies (the
// whole animal-area box under water, the "waterItems" region, an empty deep
// cell, else where the animal is); the rest after each leg and the even odds
// of swimming on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interaction/InteractionKindTesting.h"
#include "interaction/SwimInteraction.h"
#include "island/IslandDefinition.h"

namespace interaction_kind_testing {

// Each test builds one flat island by name with `islandNamed`, then drives swimming through the
// query, the static `swimSpot` and the manager's updates.
class SwimInteractionTest : public InteractionKindTest {
protected:
    // A flat island of the name, ground at 0 and the sea at the level, a 10
    // by 10 grid of 20 from (-100, 0, 80), with the extra keys.
    island::Island& islandNamed(const char16_t* name, float seaLevel, const std::u16string& keys = u"") {
        const std::string level = std::to_string(seaLevel);
        // `std::to_string` writes six decimals, so 40.5 becomes "40.500000". The extra keys are
        // spliced in just before the closing parenthesis, so they can add an animal area, regions
        // or the underwater flag.
        const std::u16string definitions = u"[ ( name: '" + std::u16string(name) + u"' seaFloor: 0 seaLevel: " +
                                           std::u16string(level.begin(), level.end()) +
                                           u" gridSize: [ 10 10 ] gridScale: 20 gridOrigin: [ -100 0 80 ] " + keys +
                                           u" ) ]";
        const std::u16string islands = u"[ ( definition: '" + std::u16string(name) + u"' ) ]";
        island::Island* made = makeIslands(definitions.c_str(), islands.c_str());
        EXPECT_NE(made, nullptr);
        // The swim tests use the base request-logging director.
        made->interactionManager().setDirector(Symbol(u"requestLogging"));
        return *made;
    }
};

TEST_F(SwimInteractionTest, SwimmingIsForAnyAvailableAnimalOnTheCoralCastleIslandOnly) {
    interaction::InteractionQuerySwim swim;
    EXPECT_EQ(utf8(swim.name()), "swim");
    for (std::int32_t goal = 0; goal <= interaction::GOAL_NONE; ++goal)
        EXPECT_EQ(swim.servesGoal(goal), goal == interaction::GOAL_PLAY) << goal;

    // Only the island's name differs between the two passes. "world" gets the same flat sea, yet
    // both validate and propose refuse it.
    for (const char16_t* name : {u"world", u"coralCastle"}) {
        const bool coral = std::u16string(name) == u"coralCastle";
        islandNamed(name, 100.0f);
        animal::Animal& animal = monkey();
        interaction::InteractionArgsAnimal args(&animal);
        std::unique_ptr<interaction::InteractionArgs> validated(swim.validate(args, 0));
        std::unique_ptr<interaction::InteractionArgs> proposed(swim.propose(animal, 0));
        EXPECT_EQ(validated != nullptr, coral) << (coral ? "coralCastle" : "world");
        EXPECT_EQ(proposed != nullptr, coral) << (coral ? "coralCastle" : "world");
        // A monkey taken by another interaction is refused by both validate and propose.
        if (coral) {
            TestInteraction busy(u"busy");
            busy.assignParticipant(&animal);
            EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(swim.validate(args, 0)), nullptr);
            EXPECT_EQ(std::unique_ptr<interaction::InteractionArgs>(swim.propose(animal, 0)), nullptr);
            busy.releaseParticipants();
        }
        endCase(animal);
    }
}

// The cases check the choice of spot in order of priority: the underwater animal-area box, then
// the waterItems region, then deep cells, then the animal's own position.
TEST_F(SwimInteractionTest, TheSpotLiesInTheBoxUnderWaterElseInTheRegionElseOverADeepEmptyCellElseWhereTheAnimalIs) {
    const struct {
        const char* what;
        float seaLevel;
        const char16_t* keys;
        Vector3D low, high;  // the box every spot must lie in
        bool atAnimal;
    } cases[] = {
        {"underwater", 100.0f,
         u"underwater: 'true' animalArea: ( center: [ 50 -100 300 ] extents: [ 200 60 100 ] ) "
         u"regions: [ ( name: 'waterItems' type: 'water' lineMask: ( points: [ [ 0 0 0 ] [ 10 0 0 ] [ 10 0 10 ] ] ) ) ]",
         Vector3D(-150, -160, 200), Vector3D(250, -40, 400), false},
        {"region", 100.0f,
         u"regions: [ ( name: 'sand' type: 'land' ) ( name: 'waterItems' type: 'water' lineMask: ( points: [ "
         u"[ 200 0 -100 ] [ 300 0 -100 ] [ 300 0 0 ] [ 200 0 0 ] ] ) ) ]",
         Vector3D(200, 0, -100), Vector3D(300, 0, 0), false},
        {"deep cells", 40.5f, u"", Vector3D(-100, 0, -100), Vector3D(100, 0, 100), false},
        {"no deep cell", 40.0f, u"", Vector3D(7, 0, 9), Vector3D(7, 0, 9), true},
    };
    for (const auto& c : cases) {
        islandNamed(u"coralCastle", c.seaLevel, c.keys);
        animal::Animal& animal = monkey();
        animal.setPosition(Vector3D(7, 0, 9));
        Vector3D seenLow(1e9f, 1e9f, 1e9f), seenHigh(-1e9f, -1e9f, -1e9f);
        // Forty draws must all fall inside the box, and unless the spot is the animal's own, they
        // must spread in x and z.
        for (int draw = 0; draw < 40; ++draw) {
            const Vector3D spot = interaction::InteractionSwim::swimSpot(animal);
            EXPECT_TRUE(spot.x >= c.low.x && spot.x <= c.high.x && spot.y >= c.low.y && spot.y <= c.high.y &&
                        spot.z >= c.low.z && spot.z <= c.high.z)
                << c.what << ": " << placeText(spot);
            seenLow.set(std::min(seenLow.x, spot.x), std::min(seenLow.y, spot.y), std::min(seenLow.z, spot.z));
            seenHigh.set(std::max(seenHigh.x, spot.x), std::max(seenHigh.y, spot.y), std::max(seenHigh.z, spot.z));
        }
        if (!c.atAnimal) {
            EXPECT_GT(seenHigh.x - seenLow.x, 0.0f) << c.what << ": spots spread";
            EXPECT_GT(seenHigh.z - seenLow.z, 0.0f) << c.what << ": spots spread";
        }
        if (std::string(c.what) == "underwater") {
            // Over half of the 120-unit depth range must be covered, so the spots vary in height
            // too.
            EXPECT_GT(seenHigh.y - seenLow.y, 60.0f) << "the depth range too";
        }
        endCase(animal);
    }
}

TEST_F(SwimInteractionTest, EachLegEndsInARestAfterWhichTheAnimalSwimsOnOrStopsEvenOdds) {
    int swamOn = 0, stopped = 0;
    // The eight seeds are expected to give both outcomes, so each of them occurs at least once.
    for (std::uint32_t seed : {11u, 503u, 7919u, 12345u, 27183u, 31337u, 4242u, 999u}) {
        // No deep cell: the animal swims to where it is.
        islandNamed(u"coralCastle", 10.0f);
        animal::Animal& animal = monkey();
        // The animal is placed on the area node before the swim starts.
        animal.setCurrentNode(&area());
        math::seedRandom(seed);
        interaction::InteractionQuerySwim swim;
        interaction::InteractionArgsAnimal args(&animal);
        auto* swimming = static_cast<interaction::InteractionSwim*>(start(swim, args));
        ASSERT_NE(swimming, nullptr);
        EXPECT_EQ(swimming->state(), interaction::InteractionSwim::SWIMMING);
        ASSERT_EQ(queueOf(animal), std::vector<std::string>{"moveToNode"});
        EXPECT_TRUE(animal.currentBehavior()->isRunning());
        const auto* leg = static_cast<const animal::BehaviorMoveToNode*>(animal.currentBehavior());
        EXPECT_EQ(placeText(leg->point()), placeText(animal.position()));
        completeFront(animal);
        EXPECT_EQ(swimming->state(), interaction::InteractionSwim::RESTING);
        EXPECT_EQ(queueOf(animal), std::vector<std::string>{"wait"});

        float t = 0.0f;
        // The rest runs through both the animal's and the manager's updates in 0.25 s steps, with
        // a cap of 10 s. It is expected to last between 1 and 5.25 s.
        while (animal.isFrontBehavior(animal::WAIT) && t < 10.0f) {
            animal.update(0.25f);
            manager().update(0.25f);
            t += 0.25f;
        }
        EXPECT_GE(t, 1.0f) << seed;
        EXPECT_LE(t, 5.25f) << seed;
        // An interaction still attached means the animal chose to swim on and has queued a new
        // leg. Otherwise it stopped.
        if (animal.currentInteraction()) {
            ++swamOn;
            EXPECT_EQ(swimming->state(), interaction::InteractionSwim::SWIMMING);
            EXPECT_EQ(queueOf(animal), std::vector<std::string>{"moveToNode"});
        } else {
            ++stopped;
        }
        manager().clear();
        endCase(animal);
    }
    EXPECT_GT(swamOn, 0);
    EXPECT_GT(stopped, 0);
}

}  // namespace interaction_kind_testing
