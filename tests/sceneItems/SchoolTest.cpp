// Schools of fish: the species table, reading (the fish made last, with the
// school's settings), the wander direction, the follow step, drawing by depth
// with the species skeleton, and the box that wandering fish never leave.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sceneItems/CreatureTesting.h"
#include "sceneItems/Fish.h"
#include "sceneItems/School.h"
#include "support/TestSupport.h"

namespace {

using namespace creature_testing;
using game::Fish;
using game::School;
using math::Vector3D;

// Every test in this fixture draws through a canvas bound to the fixture's camera. The base set-up
// runs first, and then the camera is attached.
class SchoolTest : public CreatureTest {
protected:
    void SetUp() override {
        CreatureTest::SetUp();
        canvas.setCamera(&camera);
    }
};

// The table has eight entries, kept in the order of these two arrays. The name and skeleton at
// position i must match index i in both directions.
TEST_F(SchoolTest, TheSpeciesTableNamesTheSkeletons) {
    const char16_t* names[] = {u"blueTang", u"butterfly", u"clown", u"parrot",
                               u"sergeant", u"squirrel",  u"tetra", u"yellowTang"};
    const char16_t* skeletons[] = {u"fishBlueTang", u"fishButterfly", u"fishClown", u"fishParrot",
                                   u"fishSergeant", u"fishSquirrel",  u"fishTetra", u"fishYellowTang"};
    // For each of the eight entries, this checks a round trip: the name gives back i, and i gives
    // back that name and its skeleton.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(School::speciesIndex(Symbol(names[i])), i);
        EXPECT_EQ(School::speciesName(i), Symbol(names[i]));
        EXPECT_EQ(School::skeletonName(i), Symbol(skeletons[i]));
    }
    // An unknown name maps to 8, one past the last entry. Index 8 has no species name, so it gives
    // the empty symbol. Its skeleton falls back to the first entry's, fishBlueTang.
    EXPECT_EQ(School::speciesIndex(Symbol(u"shark")), 8);
    EXPECT_EQ(School::speciesName(8), Symbol::empty());
    EXPECT_EQ(School::skeletonName(8), Symbol(u"fishBlueTang"));
}

TEST_F(SchoolTest, ReadingSetsTheValuesAndMakesTheFishLast) {
    School school;
    school.read(dictionary(
        "( species: 'clown' position: [ 100 50 -20 ] fishScale: 2 shadowHeight: 7 attractorExtents: [ 30 20 10 ] "
        "  attractorMoveRange: [ 2 4 ] spacing: 5 acceleration: 3 followAcceleration: 4 followAccelerationMax: 6 "
        "  followSpeedMax: 8 drag: 0.9 meanderScale: [ 0.5 0.25 0 ] glideTweakDelayRange: [ 1 2 ] "
        "  noiseXSpeedRange: [ 3 3 ] noiseYSpeedRange: [ 4 4 ] noiseZSpeedRange: [ 5 5 ] speedRange: [ 10 20 ] "
        "  accelerationDurationRange: [ 0.5 1 ] meanderMagnitudeRange: [ 0.1 0.2 ] "
        "  directionChangeDelayRange: [ 0.25 0.75 ] numFish: 6 )"));
    // 'clown' is the third entry of the table, so its index is 2.
    EXPECT_EQ(school.species(), 2);
    EXPECT_EQ(school.position(), Vector3D(100, 50, -20));
    EXPECT_FLOAT_EQ(school.fishScale(), 2.0f);
    EXPECT_FLOAT_EQ(school.shadowHeight(), 7.0f);
    EXPECT_EQ(school.attractorExtents(), Vector3D(30, 20, 10));
    // The move range is read as a pair, and m_second holds its upper bound, here 4.
    EXPECT_FLOAT_EQ(school.attractorMoveRange().m_second, 4.0f);
    EXPECT_FLOAT_EQ(school.followSpeedMax(), 8.0f);
    EXPECT_FLOAT_EQ(school.drag(), 0.9f);
    EXPECT_EQ(school.meanderScale(), Vector3D(0.5f, 0.25f, 0));
    EXPECT_FLOAT_EQ(school.directionChangeDelayRange().m_first, 0.25f);
    // This is an ASSERT so that the loop below never reads fish that were not made.
    ASSERT_EQ(school.fishCount(), 6u);
    for (unsigned i = 0; i < school.fishCount(); ++i) {
        const Fish& fish = *school.fish(i);
        // Each within the spacing of the school's position, at its own offset.
        EXPECT_EQ(fish.position(), school.position() + fish.offset());
        // With spacing 5, each axis of an offset stays within plus or minus 5. For the school at
        // (100, 50, -20), that puts every fish between x 95 and 105.
        EXPECT_LE(std::fabs(fish.offset().x), 5.0f);
        EXPECT_LE(std::fabs(fish.offset().y), 5.0f);
        EXPECT_LE(std::fabs(fish.offset().z), 5.0f);
        // Fish made by read start in the glide state and active, before any update has run.
        EXPECT_EQ(fish.state(), Fish::STATE_GLIDE);
        EXPECT_TRUE(fish.active());
    }
    // Asking for index 6 when there are six fish gives nullptr rather than failing.
    EXPECT_EQ(school.fish(6), nullptr);
    // Absent keys keep their values; a new count replaces the fish.
    school.read(dictionary("( numFish: 2 )"));
    // The species stays 2 because the second dictionary has no species key.
    EXPECT_EQ(school.species(), 2);
    EXPECT_EQ(school.fishCount(), 2u);
}

TEST_F(SchoolTest, ASpeciesOutsideTheTableIsTheFirstWithALogLine) {
    School school;
    // The species starts away from 0, so the later value of 0 shows that the read itself reset it.
    school.setSpecies(5);
    std::string log;
    {
        testing_support::CaptureStream errors;
        school.read(dictionary("( species: 'shark' )"));
        // The text is copied while the capture still exists, inside this block.
        log = errors.text();
    }
    EXPECT_EQ(school.species(), 0);
    EXPECT_NE(log.find("WARNING - game::School: unknown fish species 'shark'"), std::string::npos) << log;
    // An index past the table also leaves the species at 0, as the read did.
    school.setSpecies(12);
    EXPECT_EQ(school.species(), 0);
}

TEST_F(SchoolTest, AHugeOrBrokenFishCountIsBounded) {
    School school;
    {
        // The capture keeps the log output of this oversized read out of the test output. Whether
        // a line is written is not checked.
        testing_support::CaptureStream errors;
        school.read(dictionary("( numFish: 1000000000 )"));
    }
    // A request for 1000000000 fish is bounded to 1000.
    EXPECT_EQ(school.fishCount(), 1000u);
    school.read(dictionary("( numFish: -3 )"));
    // A negative count gives no fish at all, not a huge unsigned count.
    EXPECT_EQ(school.fishCount(), 0u);
}

TEST_F(SchoolTest, TheWanderDirectionRunsLevelFromTheFishCentreToTheAttractor) {
    School school;
    school.setPosition(Vector3D(10, 5, 0));   // with no extents the attractor is the position
    school.setNumFish(3);
    school.fish(0)->setPosition(Vector3D(0, 0, 0));
    school.fish(1)->setPosition(Vector3D(3, 0, 0));
    // All three fish lie left of x 10, so their centre does too. Dropping the vertical part leaves
    // only +x, which normalises to (1, 0, 0). For example, the mean of all three, (3, 1, 0), gives
    // (7, 4, 0), which levels to (7, 0, 0).
    school.fish(2)->setPosition(Vector3D(6, 3, 0));
    // A dart of 5 s puts fish 2 in the dart state. The update must keep it there while the other
    // fish switch to wander.
    school.fish(2)->dart(5.0f);   // a darting fish is left alone
    // A zero step still runs the steering and restarts the attractor timer.
    school.update(0.0f);
    EXPECT_EQ(school.attractor(), Vector3D(10, 5, 0));
    EXPECT_NEAR(school.direction().x, 1.0f, 1e-6f);
    EXPECT_NEAR(school.direction().y, 0.0f, 1e-6f);
    EXPECT_NEAR(school.direction().z, 0.0f, 1e-6f);
    EXPECT_EQ(school.fish(0)->state(), Fish::STATE_WANDER);
    EXPECT_EQ(school.fish(1)->state(), Fish::STATE_WANDER);
    EXPECT_EQ(school.fish(2)->state(), Fish::STATE_DART);
    // The timer has restarted inside the move range (0 to 1 s).
    EXPECT_GE(school.attractorTimer(), 0.0f);
    EXPECT_LE(school.attractorTimer(), 1.0f);
}

TEST_F(SchoolTest, InFollowModeAllButTheDartingFishChaseTheAttractor) {
    School school;
    school.setNumFish(3);
    school.setMode(School::MODE_FOLLOW);
    // The attractor is placed far along +x, so every non-darting fish has a distant target to
    // chase.
    school.setAttractor(Vector3D(500, 0, 0));
    // This dart lasts 50 s, far longer than the 0.1 s update, so fish 1 is still darting when it
    // is checked.
    school.fish(1)->dart(50.0f);
    school.update(0.1f);
    EXPECT_EQ(school.fish(0)->state(), Fish::STATE_FOLLOW);
    EXPECT_EQ(school.fish(1)->state(), Fish::STATE_DART);
    EXPECT_EQ(school.fish(2)->state(), Fish::STATE_FOLLOW);
    // Another mode steers nobody.
    school.setMode(7);
    // Fish 0 is put back to gliding, so its unchanged state after the next update shows that no
    // steering happened.
    school.fish(0)->glide();
    school.update(0.1f);
    EXPECT_EQ(school.fish(0)->state(), Fish::STATE_GLIDE);
}

TEST_F(SchoolTest, AveragingTheOthersHeadings) {
    School school;
    school.setNumFish(1);
    // With only one fish there are no others to average, and the result falls back to (1, 0, 0).
    EXPECT_EQ(school.averageHeadingOfOthers(*school.fish(0)), Vector3D(1, 0, 0));
    school.setNumFish(3);
    // The two other fish are set darting before their headings are read. The expected mean is
    // their sum halved, with fish 0 itself left out.
    school.fish(1)->dart(1.0f);
    school.fish(2)->dart(1.0f);
    const Vector3D expected = school.fish(1)->heading() + school.fish(2)->heading();
    const Vector3D mean = school.averageHeadingOfOthers(*school.fish(0));
    // Only x and y are compared.
    EXPECT_NEAR(mean.x, expected.x / 2, 1e-6f);
    EXPECT_NEAR(mean.y, expected.y / 2, 1e-6f);
}

TEST_F(SchoolTest, TheFishAreDrawnBackToFrontWithTheSpeciesSkeleton) {
    // fishBlueTang, the first entry's skeleton, is present too. If the wrong species were picked,
    // the drawing would still happen, and the wrong texture would show it.
    addPictureSkeleton(u"fishTetra", 40, 20);
    addPictureSkeleton(u"fishBlueTang", 40, 20);
    School school;
    school.read(dictionary("( species: 'tetra' numFish: 3 )"));
    school.fish(0)->setPosition(Vector3D(-50, 0, -300));
    school.fish(1)->setPosition(Vector3D(0, 0, -900));
    school.fish(2)->setPosition(Vector3D(50, 0, -600));
    school.render3D(canvas, Symbol::empty());
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    // All three fish share one texture, so they come as a single batch of three quads, 12 vertices
    // in all.
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, texture(u"fishTetra"));
    ASSERT_EQ(batches[0].vertices.size(), 12u);
    // The farthest first: the picture at x 0, then at 50, then at -50.
    const float expectedX[] = {0.0f, 50.0f, -50.0f};
    // Quad i is vertices 4i to 4i+3, and its horizontal centre tells which fish it is. By depth
    // the order is z -900, -600, -300.
    for (unsigned i = 0; i < 3; ++i) {
        std::vector<video::ColoredTexturedVertex> quad(batches[0].vertices.begin() + 4 * i,
                                                       batches[0].vertices.begin() + 4 * i + 4);
        const Extent e = extentOf(quad);
        EXPECT_NEAR((e.left + e.right) / 2, expectedX[i], 1e-3f) << i;
    }
    // A pass of another name draws nothing.
    school.render3D(canvas, Symbol(u"foreground"));
    // The drawn batches are still one, because the foreground pass added none.
    EXPECT_EQ(canvas.drawnBatches().size(), 1u);
}

TEST_F(SchoolTest, ASchoolOfNoFishDrawsNothingAndNeverSteers) {
    School school;
    // The extents are nonzero, so the attractor could move. The ten updates of 1 s each pass
    // through several timer restarts, with no fish to steer.
    school.read(dictionary("( numFish: 0 attractorExtents: [ 10 10 10 ] )"));
    for (int i = 0; i < 10; ++i) school.update(1.0f);
    school.render3D(canvas, Symbol::empty());
    school.render3D(canvas, Symbol(u"shadow"));
    EXPECT_TRUE(canvas.drawnBatches().empty());
    EXPECT_EQ(school.activeFishCount(), 0u);
}

TEST_F(SchoolTest, WanderingFishNeverLeaveTheBox) {
    for (std::uint32_t seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE(seed);
        // The seed is set before the school is read, so the random fish offsets and the whole run
        // repeat for each seed.
        math::seedRandom(seed);
        School school;
        school.read(dictionary(
            "( position: [ 200 40 -300 ] attractorExtents: [ 120 30 60 ] attractorMoveRange: [ 0.5 2 ] "
            "  spacing: 40 acceleration: 200 drag: 0.98 meanderScale: [ 0.6 0.3 0.6 ] "
            "  glideTweakDelayRange: [ 1 3 ] noiseXSpeedRange: [ 0.5 2 ] noiseYSpeedRange: [ 0.5 2 ] "
            "  noiseZSpeedRange: [ 0.5 2 ] speedRange: [ 80 200 ] accelerationDurationRange: [ 0.5 1.5 ] "
            "  meanderMagnitudeRange: [ 1 3 ] directionChangeDelayRange: [ 0 0.5 ] numFish: 12 )"));
        // This runs 300 frames of 0.033 s each, about 10 s of swimming.
        for (int frame = 0; frame < 300; ++frame) {
            school.update(0.033f);
            for (unsigned i = 0; i < school.fishCount(); ++i) {
                // Positions are measured from the school's position, and the box reaches
                // attractorExtents [120 30 60] to each side of it.
                const Vector3D d = school.fish(i)->position() - school.position();
                // An extra 1e-3 is allowed on each axis for float rounding at the walls.
                ASSERT_LE(std::fabs(d.x), 120.0f + 1e-3f) << "frame " << frame << " fish " << i;
                ASSERT_LE(std::fabs(d.y), 30.0f + 1e-3f) << "frame " << frame << " fish " << i;
                ASSERT_LE(std::fabs(d.z), 60.0f + 1e-3f) << "frame " << frame << " fish " << i;
            }
        }
        // They did swim.
        EXPECT_EQ(school.fish(0)->state(), Fish::STATE_WANDER);
    }
}

}  // namespace
