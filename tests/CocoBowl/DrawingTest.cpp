// The level's drawing: the lane's blocks, then the coconut and the pins; the
// physics' debug view in place of the lane's own geometry; the aim line, the
// stroke's read-outs and the view from above.

#include <gtest/gtest.h>

#include <vector>

#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/LaneBlock.h"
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
