// The dock lane: its two plank sections from their splines, what lies on the
// lane over the water, the octopus of each frame, the dolphin's jumps and the
// pickups between the sections.

#include <gtest/gtest.h>

#include "CocoBowl/source/LaneBlock.h"
#include "CocoBowl/source/LaneDock.h"
#include "CocoBowl/source/LaneGeometry.h"
#include "CocoBowlTesting.h"
#include "math/Spline3D.h"
#include "mesh/MeshDefinition.h"

namespace cocoBowl_testing {

namespace {

// A straight spline along the lane from z0, its control points `spacing`
// apart (the first and last only steer the ends), `segments` of them.
std::u16string straightSpline(float z0, float spacing, int segments, float y = 0.0f) {
    std::u16string points;
    // The loop runs k from -1 to segments + 1, so it writes segments + 3 points, and only the
    // curve between k = 0 and k = segments is the section. With z0 = 0, spacing 100 and 4
    // segments, the points sit at z = 100, 0, ..., -500 and the planks run from 0 to -400.
    for (int k = -1; k <= segments + 1; ++k) {
        const std::string point =
            "[ 0 " + std::to_string(y) + " " + std::to_string(z0 - static_cast<float>(k) * spacing) + " ] ";
        // The digits and brackets are ASCII, so widening each byte into a char16_t keeps them as
        // they are.
        points += std::u16string(point.begin(), point.end());
    }
    return u"( type: 'catmullRom3D' points: [ " + points + u"] )";
}

// An empty spline string leaves its key out of the lane entirely, which is how a section is left
// unset. `more` lands inside the lane's dictionary, before its closing parenthesis.
std::u16string dockLevel(const std::u16string& preGap, const std::u16string& postGap,
                         const std::u16string& more = u"") {
    std::u16string lane = u"( lane: ( type: 'dock' chunkDefinitions: [ ( textureTop: 'laneTop' ) ] ";
    if (!preGap.empty()) lane += u"splinePreGap: " + preGap + u" ";
    if (!postGap.empty()) lane += u"splinePostGap: " + postGap + u" ";
    return lane + more + u") cameraPosition: [ 0 120 250 ] cameraPitch: 15 )";
}

}  // namespace

class DockTest : public CocoBowlFixture {
protected:
    // The cast holds only for a lane that makeDock has checked to be of the dock type.
    cocoBowl::LaneDock& dock() { return static_cast<cocoBowl::LaneDock&>(lane()); }
    void makeDock(const std::u16string& script) {
        makeLevel(script.c_str());
        ASSERT_EQ(lane().typeName(), Symbol(u"dock"));
    }
    // The two sections of the level file: planks from the foul line to -400
    // and from -500 to the far end, 10 units up.
    void makeStandardDock(const std::u16string& more = u"") {
        // The gap between the sections is the 100 units from -400 to -500, where the second
        // spline's first point only steers.
        makeDock(dockLevel(straightSpline(0.0f, 100.0f, 4, 10.0f), straightSpline(-500.0f, 100.0f, 4, 10.0f), more));
    }
};

TEST_F(DockTest, ASectionHasAPairOfPointsEveryFiftyUnitsHalvesRoundingDown) {
    struct Case {
        float spacing;
        int segments;
        unsigned points;
        std::vector<float> stations;
    };
    // The expected pair count is the length over 50, halves rounding down and never below two, and
    // pair k sits at z = -k * length / pairs. So 175 / 50 = 3.5 gives 3 pairs at 0, -58.33 and
    // -116.67, and 10 / 50 = 0.2 still gives 2 pairs 5 apart.
    const Case cases[] = {
        {40.0f, 3, 4, {0.0f, -60.0f}},                         // 120 long
        {43.75f, 4, 6, {0.0f, -58.3333f, -116.6667f}},          // 175 long
        {10.0f, 1, 4, {0.0f, -5.0f}},                           // 10 long: at least two pairs
    };
    for (const Case& c : cases) {
        makeDock(dockLevel(straightSpline(0.0f, c.spacing, c.segments), straightSpline(-500.0f, 100.0f, 2)));
        // Not even the 10-unit section, raised to two pairs, warns.
        EXPECT_EQ(warned("WARNING\n"), 0u) << warnings;
        const cocoBowl::DockSection& section = dock().preGap();
        ASSERT_NE(section.spline, nullptr);
        EXPECT_NEAR(section.spline->length(), c.spacing * c.segments, 1e-3f);
        ASSERT_EQ(section.points, c.points);
        const container::Vector<math::Vector3D>& points = section.geometry->points();
        ASSERT_EQ(points.size(), c.points);
        for (unsigned k = 0; k < c.stations.size(); ++k) {
            // Points come in pairs at one z, the even index on the left edge and the odd one on
            // the right.
            EXPECT_NEAR(points.get(2 * k).z, c.stations[k], 1e-2f) << k;
            EXPECT_FLOAT_EQ(points.get(2 * k).x, -lane().width() / 2.0f);
            EXPECT_FLOAT_EQ(points.get(2 * k + 1).x, lane().width() / 2.0f);
            EXPECT_EQ(points.get(2 * k).z, points.get(2 * k + 1).z);
        }
        ASSERT_NE(section.meshData, nullptr);
        // The mesh takes the geometry's points one for one, in the same order.
        EXPECT_EQ(section.meshData->vertexCount(), c.points);
        EXPECT_EQ(section.meshData->position(2).z, points.get(2).z);
    }
}

TEST_F(DockTest, ALongSplineIsCappedAtFiveHundredTwelvePoints) {
    testing_support::CaptureStream log;
    // A 60000-unit section would get 1200 pairs, that is 2400 points, well over the cap.
    makeDock(dockLevel(straightSpline(0.0f, 20000.0f, 3), straightSpline(-500.0f, 100.0f, 2)));
    EXPECT_EQ(dock().preGap().points, 512u);
    EXPECT_EQ(dock().preGap().geometry->points().size(), 512u);
    // The message may go to the log stream or to the fixture's warnings, so both are searched, and
    // it must appear just once.
    EXPECT_EQ(testing_support::countOf(log.text() + warnings, "it gets 512 points"), 1u) << log.text() << warnings;
}

TEST_F(DockTest, OnThePlanksIsOnTheLaneAHairBelowOrOverTheGapIsNot) {
    makeStandardDock();
    // Without a solid floor, being on the lane depends on the planks and the approach, not on a
    // plane under everything.
    EXPECT_FALSE(lane().hasSolidFloor());
    EXPECT_EQ(lane().sandDollarBonus(), 100);
    struct Case {
        math::Vector3D at;
        bool off;
    };
    // The planks are 10 units up, so y = 10 is on them and y = 9.999 is already off. The approach
    // in front of the foul line ends at y = 0 and counts as on the lane even at x = 300.
    const Case cases[] = {
        {{0.0f, 10.0f, -200.0f}, false},     // exactly on the first section
        {{0.0f, 9.999f, -200.0f}, true},     // a hair below it
        {{0.0f, 10.0f, -600.0f}, false},     // on the second
        {{0.0f, 30.0f, -450.0f}, true},      // over the gap
        {{80.0f, 30.0f, -200.0f}, true},     // beside the planks
        {{300.0f, 1.0f, 40.0f}, false},      // the approach above the water, whatever x
        {{0.0f, -1.0f, 40.0f}, true},        // below it
    };
    for (const Case& c : cases) EXPECT_EQ(lane().isOffLane(c.at), c.off) << c.at.x << " " << c.at.y << " " << c.at.z;
    EXPECT_FLOAT_EQ(lane().surfaceHeight(math::Vector3D(0.0f, 0.0f, -200.0f)), 10.0f);
    // Over the gap the surface height falls to 0, against the planks' 10.
    EXPECT_FLOAT_EQ(lane().surfaceHeight(math::Vector3D(0.0f, 0.0f, -450.0f)), 0.0f);
    // The approach block and the posts.
    ASSERT_EQ(lane().blockCount(), 1u);
    // The one block lies in front of the foul line, at z = 50.
    EXPECT_FLOAT_EQ(lane().block(0).position().z, 50.0f);
    EXPECT_EQ(lane().geometryCount(), 2u);
}

TEST_F(DockTest, AMissingSplineLeavesItsSectionOutWithOneWarning) {
    // No splinePostGap key is written, so only the first section is built.
    makeDock(dockLevel(straightSpline(0.0f, 100.0f, 4, 10.0f), u""));
    EXPECT_EQ(warned("WARNING\n"), 1u) << warnings;
    EXPECT_NE(warnings.find("splinePostGap"), std::string::npos);
    EXPECT_EQ(dock().postGap().geometry, nullptr);
    EXPECT_EQ(dock().postGap().mesh, nullptr);
    // Where the second section would be is now off the lane, while the first section still holds.
    EXPECT_TRUE(lane().isOffLane(math::Vector3D(0.0f, 10.0f, -600.0f)));
    EXPECT_FALSE(lane().isOffLane(math::Vector3D(0.0f, 10.0f, -200.0f)));
    // It still racks and plays a frame.
    lane().resetForFrame();
    frames(5);
}

TEST_F(DockTest, EachFrameHasTheOctopusOfItsSettingsShorterListsKeepTheRest) {
    // The first frame reads the 8 reaching arms and the path start, and the second switches the
    // octopus off.
    makeStandardDock(
        u"octopusConfigurations: [ ( numReachingArms: 8 pathStart: [ -300 -150 -400 ] ) ( active: 'false' ) ]");
    // Two settings cover only two of the ten frames, and the warning says so.
    EXPECT_NE(warnings.find("2 octopus configurations for 10 frames"), std::string::npos) << warnings;
    ASSERT_NE(dock().octopus(), nullptr);
    EXPECT_EQ(dock().octopus()->reachingArmCount(), 8u);
    EXPECT_FLOAT_EQ(dock().octopus()->position().x, -300.0f);
    ASSERT_NE(dock().octopusAbove(), nullptr);
    EXPECT_TRUE(dock().octopusAbove()->isAboveWater());
    EXPECT_FALSE(dock().octopusBelow()->isAboveWater());
    const unsigned withOctopus = level().world().geometryCount();
    // A roll of 10 closes the frame, so the reset that follows racks the next one.
    level().scoreSheet().addRoll(10);
    lane().resetForFrame();
    // An inactive setting leaves the dock with no octopus and no part below the water.
    EXPECT_EQ(dock().octopus(), nullptr);
    EXPECT_EQ(dock().octopusBelow(), nullptr);
    EXPECT_LT(level().world().geometryCount(), withOctopus) << "its shapes left the world";
    level().scoreSheet().addRoll(10);
    lane().resetForFrame();
    ASSERT_NE(dock().octopus(), nullptr) << "frame 3 keeps its default: active";
    // The default third frame has no reaching arms.
    EXPECT_EQ(dock().octopus()->reachingArmCount(), 0u);
    frames(10);
}

TEST_F(DockTest, AStrikeThenASpareInTheNextFrameShowsTheDolphinAgain) {
    makeStandardDock();
    EXPECT_FALSE(dock().dolphin().isActive());
    // A strike starts the double flip at the water level, at z = -550.
    lane().onStrike();
    EXPECT_TRUE(dock().dolphin().isActive());
    EXPECT_EQ(dock().dolphin().animation(), Symbol(u"dolphinFlipTwice"));
    EXPECT_FLOAT_EQ(dock().dolphin().position().y, level().waterLevel());
    EXPECT_FLOAT_EQ(dock().dolphin().position().z, -550.0f);
    frames(3);
    // Three frames of updates move the animation's clock forward.
    EXPECT_GT(dock().dolphin().time(), 0.0f);
    level().scoreSheet().addRoll(10);
    lane().resetForFrame();
    // Racking the next frame hides the dolphin again.
    EXPECT_FALSE(dock().dolphin().isActive());
    lane().onSpare();
    EXPECT_TRUE(dock().dolphin().isActive());
    EXPECT_EQ(dock().dolphin().animation(), Symbol(u"dolphinFlip"));
    // A spare restarts the clock from zero with the single flip.
    EXPECT_FLOAT_EQ(dock().dolphin().time(), 0.0f);
    engine->update(0.033f);
    // Each animation's note went out once, the double flip's from the strike and the single flip's
    // from the spare.
    EXPECT_EQ(countNotes("dolphinFlipTwice"), 1u);
    EXPECT_EQ(countNotes("dolphinFlip"), 1u);
}

TEST_F(DockTest, PickupsFloatBetweenTheFirstSectionsEndAndAFifthOfTheLane) {
    // Here the first section is 50 × 4 = 200 units long and ends at z = -200.
    makeDock(dockLevel(straightSpline(0.0f, 50.0f, 4, 10.0f), straightSpline(-500.0f, 100.0f, 4, 10.0f)));
    level().read(dictionary(u"( numPickups: [ 20 ] )"));
    ASSERT_EQ(lane().pickupCount(), 20u);
    for (unsigned i = 0; i < lane().pickupCount(); ++i) {
        const math::Vector3D at = lane().pickup(i).position();
        // No pickup lies past z = -180, 20 units short of the first section's end, nor nearer the
        // foul line than a fifth of the lane's length. Each stays within the middle half of the
        // width.
        EXPECT_GE(at.z, -200.0f + 20.0f - 1e-3f);
        EXPECT_LE(at.z, -0.2f * lane().length() + 1e-3f);
        EXPECT_LE(std::abs(at.x), 0.25f * lane().width() + 1e-3f);
    }
}

}  // namespace cocoBowl_testing
