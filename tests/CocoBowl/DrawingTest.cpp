// The level's drawing: the lane's blocks, then the coconut and the pins; the
// physics' debug view in place of the lane's own geometry; the aim line, the
// stroke's read-outs and the view from above.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/LaneBlock.h"
#include "CocoBowl/source/LaneDock.h"
#include "CocoBowl/source/LaneLava.h"
#include "CocoBowlTesting.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "sceneItems/Octopus.h"
#include "sceneItems/OctopusArm.h"
#include "texture/Texture.h"
#include "video/VertexBatch.h"
#include "video/VideoTesting.h"

namespace cocoBowl_testing {

namespace {

// A recording canvas that also notes the meshes it is asked to draw, and in
// drawing order what it drew: each mesh by its parts' textures, each batch of
// quads by its texture.
class MeshCanvas : public video_testing::RecordingCanvas {
public:
    void renderMesh(mesh::Mesh& drawn) override {
        // What was queued before the mesh comes before it.
        flushBatch();
        meshes.push_back(drawn.definition());
        std::string textures;
        for (unsigned i = 0; drawn.definition() && i < drawn.definition()->partCount(); ++i)
            textures += " " + nameOf(drawn.definition()->part(i)->texture());
        drawnInOrder.push_back("mesh" + textures);
    }
    void renderVertexBatch(video::VertexBatch& batch) override {
        drawnInOrder.push_back("quads " + nameOf(batch.settings().m_texture) + " " +
                               std::to_string(batch.vertexCount() / 4));
        RecordingCanvas::renderVertexBatch(batch);
    }
    unsigned vertexCount() const {
        unsigned count = 0;
        for (const video_testing::RecordedBatch& batch : batches) count += batch.vertices.size();
        return count;
    }
    // The quads drawn with a texture whose name begins with the prefix.
    unsigned quadsOf(const std::string& prefix) {
        flushBatch();
        unsigned count = 0;
        for (const std::string& line : drawnInOrder)
            if (line.rfind("quads " + prefix, 0) == 0) count += std::stoul(line.substr(line.rfind(' ') + 1));
        return count;
    }
    // The meshes drawn with a part of that texture.
    unsigned meshesWith(const std::string& texture) {
        unsigned count = 0;
        for (const std::string& line : drawnInOrder)
            count += line.rfind("mesh", 0) == 0 && (line + " ").find(" " + texture + " ") != std::string::npos;
        return count;
    }
    // Where in the drawing order the first line that begins with the text comes (its size when none does).
    std::size_t firstOf(const std::string& start) const {
        for (std::size_t i = 0; i < drawnInOrder.size(); ++i)
            if (drawnInOrder[i].rfind(start, 0) == 0) return i;
        return drawnInOrder.size();
    }
    std::vector<const mesh::MeshDefinition*> meshes;
    std::vector<std::string> drawnInOrder;

private:
    static std::string nameOf(const Texture* texture) {
        return texture ? texture->name().toNonNullString().toUtf8() : std::string("none");
    }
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

// The themed lanes' drawings: the dock's plank sections, the octopus under
// the water and what of it reaches the surface; the lava pit's layers, the
// lifters' blocks and columns; each other lane's own meshes and pictures; the
// pins' shadows and the pickups in both passes.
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
    auto& dock = static_cast<cocoBowl::LaneDock&>(lane());
    ASSERT_NE(dock.octopus(), nullptr);
    frames(20);
    // The reaching arms stretch up from the octopus's place under the water
    // towards the surface; the others hang below it.
    game::Octopus& octopus = dock.octopus()->octopus();
    unsigned reachingUp = 0;
    for (unsigned i = 0; i < octopus.armCount(); ++i)
        reachingUp += octopus.arm(i)->bounds().maximum().y >= level().waterLevel();
    ASSERT_EQ(octopus.armCount(), 8u);
    ASSERT_GT(reachingUp, 0u);
    ASSERT_LT(reachingUp, 8u);

    const auto drawn = draw();
    ASSERT_GE(drawn->meshes.size(), 2u);
    const std::size_t planks = drawn->firstOf("mesh tepuiPlank");
    EXPECT_EQ(drawn->meshes[0], dock.preGap().meshData.get()) << "the plank sections first";
    EXPECT_EQ(drawn->meshes[1], dock.postGap().meshData.get());
    EXPECT_EQ(drawn->meshesWith("tepuiPlank"), 2u);
    // Each arm drawn ends in one tip: the whole octopus under the water
    // before the planks, the arms that reach the water again among the
    // lane's objects after them.
    unsigned below = 0, above = 0;
    for (std::size_t i = 0; i < drawn->drawnInOrder.size(); ++i) {
        const std::string& line = drawn->drawnInOrder[i];
        if (line.find("Tip ") == std::string::npos) continue;
        (i < planks ? below : above) += static_cast<unsigned>(std::stoul(line.substr(line.rfind(' ') + 1)));
    }
    EXPECT_EQ(below, 8u);
    EXPECT_EQ(above, reachingUp);

    cocoBowl::engineOptions().viewRollParameters = true;
    EXPECT_GT(draw()->vertexCount(), drawn->vertexCount()) << "the splines as curves";
}

TEST_F(ThemedDrawingTest, TheLavaLaneDrawsItsPitLiftersAndPickups) {
    testing_support::CaptureStream quiet;
    makeLevel(LAVA);
    auto& lava = static_cast<cocoBowl::LaneLava&>(lane());
    ASSERT_EQ(lava.lifterCount(), 5u);
    const auto resting = draw();
    unsigned pitLayers = 0;
    for (const mesh::MeshDefinition* drawn : resting->meshes) pitLayers += drawn->vertexCount() == 4u && drawn->hasColors();
    EXPECT_EQ(pitLayers, 4u) << "two lava layers, the haze and its wall";
    EXPECT_EQ(resting->meshesWith("b"), 5u) << "the lifters' blocks";
    EXPECT_EQ(resting->quadsOf("lavaColumn"), 0u) << "no column while every lifter rests";
    EXPECT_EQ(resting->quadsOf("sandDollarGold"), 6u) << "three coins, each with its shadow";
    frames(90);   // the lifters rise and show their columns
    unsigned moving = 0;
    for (unsigned i = 0; i < lava.lifterCount(); ++i) moving += lava.lifter(i).phase() != cocoBowl::Lifter::RESTING;
    ASSERT_GT(moving, 0u);
    EXPECT_EQ(draw()->quadsOf("lavaColumn"), moving);
    lane().onStrike();
    frames(3);
    draw();
}

// Each lane drawn after its scenery has moved a while and celebrated a strike
// shows what is its own: its meshes and pictures, its pins' shadows in the
// shadow pass and its coins in both passes.
TEST_F(ThemedDrawingTest, EveryOtherLaneDrawsItsSceneryInBothPasses) {
    struct Case {
        const char16_t* level;
        std::vector<std::string> meshTextures;
        std::vector<std::pair<std::string, unsigned>> leastQuads;
    };
    const Case cases[] = {
        {u"( lane: ( type: 'tiki' ) numPickups: [ 2 ] )",
         {"tikiLane0", "tikiLane1", "lavaStone1"},
         {{"water", 6}, {"sandDollarGold", 4}}},
        {u"( lane: ( type: 'underwater' ) numPickups: [ 2 ] )", {}, {{"caustics_", 1}, {"sandDollarGold", 4}}},
        {u"( lane: ( type: 'tepui' distortionLists: [ ( distortions: [ ( type: 'twist' magnitude: 8 ) ] ) ] ) )",
         {"tepuiPlank", "bridgeRope"},
         {}},
        {u"( lane: ( type: 'pirate' chunkDefinitions: [ ( textureTop: 'deckPlanks' ) ] "
         u"  chickConfigurations: [ ( position: [ 0 0 -400 ] ) ] ) )",
         {"deckPlanks"},
         {}},
        {u"( lane: ( type: 'moai' moaiLists: [ ( moais: [ ( position: [ -150 0 -300 ] windRadius: 100 startOn: 'true' ) "
         u"  ( position: [ 150 0 -500 ] windDirection: [ -1 0 0 ] ) ( position: [ -150 0 -700 ] ) ] ) ] ) )",
         {},
         {{"grassClump", 20}, {"windStreaks", 1}}},
    };
    for (const Case& c : cases) {
        testing_support::CaptureStream quiet;
        makeLevel(c.level);
        const std::string name = lane().typeName().toNonNullString().toUtf8();
        frames(40);
        lane().onStrike();
        frames(5);
        const auto drawn = draw();
        for (const std::string& texture : c.meshTextures)
            EXPECT_GE(drawn->meshesWith(texture), 1u) << name << ": " << texture;
        for (const auto& [texture, least] : c.leastQuads) EXPECT_GE(drawn->quadsOf(texture), least) << name << ": " << texture;
        unsigned standing = 0;
        for (unsigned i = 0; i < 10; ++i) standing += pin(i).isActive();
        EXPECT_GE(drawn->quadsOf("dot"), standing) << name << ": every pin's shadow";
    }
}

}  // namespace cocoBowl_testing
