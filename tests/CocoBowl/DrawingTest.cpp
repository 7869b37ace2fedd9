// The level's drawing: the lane's blocks, then the coconut and the pins; the
// physics' debug view in place of the lane's own geometry; the aim line, the
// stroke's read-outs and the view from above.

#include <gtest/gtest.h>

#include <vector>

#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/LaneBlock.h"
#include "CocoBowl/source/LaneDock.h"
#include "CocoBowlTesting.h"
#include "mesh/Mesh.h"
#include "video/VideoTesting.h"

namespace cocoBowl_testing {

namespace {

// A recording canvas that also notes the meshes it is asked to draw.
class MeshCanvas : public video_testing::RecordingCanvas {
public:
    void renderMesh(mesh::Mesh& drawn) override { meshes.push_back(drawn.definition()); }
    unsigned vertexCount() const {
        unsigned count = 0;
        for (const video_testing::RecordedBatch& batch : batches) count += batch.vertices.size();
        return count;
    }
    std::vector<const mesh::MeshDefinition*> meshes;
};

}  // namespace

class DrawingTest : public CocoBowlFixture {
protected:
    void SetUp() override {
        CocoBowlFixture::SetUp();
        makeLevel();
    }
    // One frame of the level drawn on a canvas of its own.
    std::unique_ptr<MeshCanvas> draw() {
        auto canvas = std::make_unique<MeshCanvas>();
        testing_support::CaptureStream quiet;   // the pictures are placeholders
        level().render(*canvas);
        canvas->flushBatch();
        return canvas;
    }
    const mesh::MeshDefinition* blockMesh() { return &lane().block(0).meshData(); }
    const mesh::MeshDefinition* coconutMesh() { return level().coconut().definition()->mesh()->definition(); }
};

TEST_F(DrawingTest, TheLanesBlocksComeBeforeTheCoconutAndTheDebugViewReplacesThem) {
    const auto plain = draw();
    ASSERT_EQ(plain->meshes.size(), 2u);
    EXPECT_EQ(plain->meshes[0], blockMesh());
    EXPECT_EQ(plain->meshes[1], coconutMesh());

    cocoBowl::engineOptions().debug3D = true;
    const auto debug = draw();
    ASSERT_EQ(debug->meshes.size(), 1u) << "no block, the coconut still";
    EXPECT_EQ(debug->meshes[0], coconutMesh());
    EXPECT_GT(debug->vertexCount(), plain->vertexCount()) << "the grid and the collision shapes";

    // Every frame the same: nothing stays queued from the last.
    cocoBowl::engineOptions().debug3D = false;
    EXPECT_EQ(draw()->meshes.size(), 2u);
    EXPECT_EQ(draw()->vertexCount(), plain->vertexCount());
}

TEST_F(DrawingTest, TheAimLineShowsOutsideARollAndTheReadoutsDuringOne) {
    const unsigned plain = draw()->vertexCount();
    cocoBowl::engineOptions().viewRollParameters = true;
    const unsigned aiming = draw()->vertexCount();
    EXPECT_GT(aiming, plain) << "the aim line";
    ASSERT_GT(throwCoconut(), 0u);
    const unsigned rolling = draw()->vertexCount();
    EXPECT_GT(rolling, plain) << "the samples and the stroke's lines";
    cocoBowl::engineOptions().viewRollParameters = false;
    EXPECT_EQ(draw()->vertexCount(), plain);
}

TEST_F(DrawingTest, TheViewFromAboveShowsTheLaneTheActivePinsAndTheCoconut) {
    const unsigned plain = draw()->vertexCount();
    cocoBowl::engineOptions().topView = true;
    const unsigned above = draw()->vertexCount();
    EXPECT_GT(above, plain);
    pin(0).setActive(false);
    EXPECT_LT(draw()->vertexCount(), above) << "an inactive pin is left out";
}

TEST_F(DrawingTest, OutOfPlayTheCoconutAndThePinsAreNotDrawn) {
    const unsigned plain = draw()->vertexCount();
    level().coconut().setActive(false);
    for (unsigned i = 0; i < 10; ++i) pin(i).setActive(false);
    const auto empty = draw();
    EXPECT_EQ(empty->meshes.size(), 1u) << "the lane's block only";
    EXPECT_LT(empty->vertexCount(), plain);
}

}  // namespace cocoBowl_testing

namespace cocoBowl_testing {

// The themed lanes' drawings: the dock's plank sections, the octopus over and
// under the water, the dolphin; the lava pit's layers, the lifters' columns
// and the gecko; the pickups in both passes.
class ThemedDrawingTest : public DrawingTest {
protected:
    const char16_t* const DOCK =
        u"( lane: ( type: 'dock' chunkDefinitions: [ ( textureTop: 'laneTop' ) ] "
        u"  splinePreGap: ( type: 'catmullRom3D' points: [ [ 0 0 100 ] [ 0 0 0 ] [ 0 0 -100 ] [ 0 0 -200 ] [ 0 0 -300 ] ] ) "
        u"  splinePostGap: ( type: 'catmullRom3D' points: [ [ 0 0 -200 ] [ 0 0 -300 ] [ 0 0 -600 ] [ 0 0 -900 ] [ 0 0 -1000 ] ] ) "
        u"  octopusConfigurations: [ ( numReachingArms: 4 pathStart: [ -200 -150 -300 ] ) ] ) "
        u"  numPickups: [ 3 ] cameraPosition: [ 0 120 250 ] cameraPitch: 15 )";
    const char16_t* const LAVA =
        u"( lane: ( type: 'lava' chunkDefinitions: [ ( textureTop: 'a' ) ( textureTop: 'b' ) ( textureTop: 'c' ) ] "
        u"  numLifters: [ 5 ] ) numPickups: [ 3 ] cameraPosition: [ 0 120 250 ] cameraPitch: 15 )";
};

TEST_F(ThemedDrawingTest, TheDockDrawsItsSectionsAndItsOctopusAboveAndBelowTheWater) {
    testing_support::CaptureStream quiet;
    makeLevel(DOCK);
    const auto still = draw();
    frames(20);
    lane().onStrike();
    frames(5);
    const auto later = draw();
    auto& dock = static_cast<cocoBowl::LaneDock&>(lane());
    ASSERT_GE(later->meshes.size(), 2u);
    EXPECT_EQ(later->meshes[0], dock.preGap().meshData.get()) << "the plank sections first";
    EXPECT_EQ(later->meshes[1], dock.postGap().meshData.get());
    EXPECT_GT(later->vertexCount(), 0u);
    cocoBowl::engineOptions().viewRollParameters = true;
    EXPECT_GT(draw()->vertexCount(), later->vertexCount()) << "the splines as curves";
}

TEST_F(ThemedDrawingTest, TheLavaLaneDrawsItsPitLiftersAndPickups) {
    testing_support::CaptureStream quiet;
    makeLevel(LAVA);
    const auto resting = draw();
    unsigned pitLayers = 0;
    for (const mesh::MeshDefinition* drawn : resting->meshes) pitLayers += drawn->vertexCount() == 4u && drawn->hasColors();
    EXPECT_EQ(pitLayers, 4u) << "two lava layers, the haze and its wall";
    frames(90);   // the lifters rise and show their columns
    const auto rising = draw();
    EXPECT_GT(rising->vertexCount(), 0u);
    lane().onStrike();
    frames(3);
    draw();
}

// The sanitizers watch these: every lane's scenery, creatures and pickups
// drawn after they have moved for a while and celebrated a strike.
TEST_F(ThemedDrawingTest, EveryOtherLaneDrawsItsSceneryInBothPasses) {
    const char16_t* const levels[] = {
        u"( lane: ( type: 'tiki' ) numPickups: [ 2 ] )",
        u"( lane: ( type: 'underwater' ) numPickups: [ 2 ] )",
        u"( lane: ( type: 'tepui' distortionLists: [ ( distortions: [ ( type: 'twist' magnitude: 8 ) ] ) ] ) )",
        u"( lane: ( type: 'pirate' chickConfigurations: [ ( position: [ 0 0 -400 ] ) ] ) )",
        u"( lane: ( type: 'moai' moaiLists: [ ( moais: [ ( position: [ -150 0 -300 ] windRadius: 100 startOn: 'true' ) "
        u"  ( position: [ 150 0 -500 ] windDirection: [ -1 0 0 ] ) ( position: [ -150 0 -700 ] ) ] ) ] ) )",
    };
    for (const char16_t* script : levels) {
        testing_support::CaptureStream quiet;
        makeLevel(script);
        frames(40);
        lane().onStrike();
        frames(5);
        const auto drawn = draw();
        EXPECT_GT(drawn->vertexCount() + static_cast<unsigned>(drawn->meshes.size()), 0u);
    }
}

}  // namespace cocoBowl_testing
