// Caustic light: the picture of the time, the two tinted quads from the near
// edge to the far edge, the alpha factor, what draws nothing, and the caustics
// scene item.

#include <gtest/gtest.h>

#include <string>

#include "bang/Dictionary.h"
#include "sceneItems/Caustics.h"
#include "sceneItems/Scene3D.h"
#include "sceneItems/Scene3DEffects.h"
#include "sceneItems/SceneItemsTesting.h"

namespace {

using namespace sceneitems_testing;

// Registers two textures of size 8 for pictures 0 and 1. TearDown clears the scene before the base
// class tears down.
class CausticsTest : public SceneItemsTest {
protected:
    void SetUp() override {
        SceneItemsTest::SetUp();
        addTexture(u"caustics_001", 8);
        addTexture(u"caustics_002", 8);
    }
    void TearDown() override {
        scene.clear();
        SceneItemsTest::TearDown();
    }

    video::Scene3D scene;
};

TEST_F(CausticsTest, ThePictureChangesThirtyTwoTimesASecond) {
    struct Case {
        float time;
        int index;
    };
    // A time of one second returns to picture 0. 2.25 s is 72 steps of 1/32, so picture 8 (72 −
    // 64). A negative time wraps round to the last picture, 31.
    const Case cases[] = {{0.0f, 0},          {1.0f / 32, 1},  {1.0f, 0},   {1.5f / 32, 1},
                          {2.5f / 32, 2},     {31.6f / 32, 0}, {-1.0f / 32, 31}, {2.25f, 8}};
    for (const Case& c : cases) EXPECT_EQ(video::Caustics::pictureIndex(c.time), c.index) << c.time;
}

TEST_F(CausticsTest, TwoQuadsFadeFromTheMiddleLineToBothEdges) {
    video::Caustics caustics;
    // Expected geometry: x runs 10 ± 100, so from −90 to 110. z runs from 0 to −200, and a
    // midPercent of 0.75 puts the brightest line at −150.
    caustics.read(dictionary("( position: [ 10 0 0 ] scale: [ 100 1 200 ] midPercent: 0.75 tiles: [ 2 4 ] )"));
    caustics.setTime(1.0f / 32);
    caustics.render3D(canvas, Symbol::empty());
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    // A time of 1/32 s selects picture 1, which is the second texture.
    EXPECT_EQ(batches[0].texture, texture(u"caustics_002"));
    EXPECT_FALSE(batches[0].depthTest);
    EXPECT_FALSE(batches[0].depthWrite);
    const std::vector<video::ColoredTexturedVertex>& v = batches[0].vertices;
    // Eight vertices: one quad from the near edge to the middle line and one from the middle line
    // to the far edge.
    ASSERT_EQ(v.size(), 8u);
    float nearAlpha = 1.0f;
    float farthestZ = 0.0f;
    for (const video::ColoredTexturedVertex& vertex : v) {
        EXPECT_TRUE(vertex.x == -90.0f || vertex.x == 110.0f) << vertex.x;
        farthestZ = std::min(farthestZ, vertex.z);
        if (vertex.z == 0.0f || vertex.z == -200.0f) nearAlpha = std::min(nearAlpha, static_cast<float>(alphaOf(vertex.color)));
        if (vertex.z == -150.0f) {
            EXPECT_EQ(alphaOf(vertex.color), 255u) << "the middle line is the brightest";
        }
    }
    EXPECT_EQ(nearAlpha, 0.0f) << "both edges fade to nothing";
    EXPECT_EQ(farthestZ, -200.0f);
}

TEST_F(CausticsTest, AnotherPassOrNoAlphaDrawsNothing) {
    video::Caustics caustics;
    // Only the pass with the empty symbol draws. A colorMid with alpha 0 then draws nothing in
    // that pass either.
    caustics.render3D(canvas, Symbol(u"shadow"));
    EXPECT_TRUE(canvas.drawnBatches().empty());
    caustics.read(dictionary("( colorMid: [ 1 1 1 0 ] )"));
    caustics.render3D(canvas, Symbol::empty());
    EXPECT_TRUE(canvas.drawnBatches().empty());
}

TEST_F(CausticsTest, TheAlphaFactorScalesEveryColour) {
    video::Caustics caustics;
    caustics.read(dictionary("( colorNear: [ 1 1 1 0.5 ] colorFar: [ 1 1 1 0.5 ] )"));
    // Expected alphas: 255 × 0.5 = 127.5 comes out as 127 at the brightest vertex. 255 × 0.5 × 0.5
    // = 63.75 comes out as 63 where the near and far colours are at half alpha.
    caustics.setAlpha(0.5f);
    caustics.render3D(canvas, Symbol::empty());
    ASSERT_EQ(canvas.drawnBatches().size(), 1u);
    unsigned strongest = 0, weakest = 255;
    for (const video::ColoredTexturedVertex& vertex : canvas.drawnBatches()[0].vertices) {
        strongest = std::max(strongest, alphaOf(vertex.color));
        weakest = std::min(weakest, alphaOf(vertex.color));
    }
    EXPECT_EQ(strongest, 127u);
    EXPECT_EQ(weakest, 63u);

    video::Caustics faded;
    // A factor of 0 draws nothing, so the count stays at the one batch drawn above.
    faded.setAlpha(0.0f);
    faded.render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.drawnBatches().size(), 1u) << "nothing more";
}

TEST_F(CausticsTest, TheSceneItemRunsItsCausticsAtTheirSpeedAndMovesThem) {
    video::Scene3DItem* made = video::createScene3DItem(
        dictionary("( type: 'caustics' translation: [ 1 2 3 ] pitch: 10 caustics: ( speed: 2 ) )"), &scene);
    scene.add(made);
    ASSERT_NE(made->asCaustics(), nullptr);
    video::Caustics* caustics = made->asCaustics()->caustics();
    ASSERT_NE(caustics, nullptr);
    EXPECT_EQ(caustics->position(), math::Vector3D(1, 2, 3));
    scene.setTime(1.5f);
    EXPECT_EQ(caustics->time(), 3.0f);
    made->setPosition(math::Vector3D(4, 5, 6));
    EXPECT_EQ(caustics->position(), math::Vector3D(4, 5, 6));
    // Rendering the item must leave the world matrix stack as deep as it found it.
    const unsigned matrices = canvas.matrixStack(video::Canvas::WORLD).size();
    made->render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.drawnBatches().size(), 1u);
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), matrices);

    // With no caustics dictionary, setting the time or position and rendering add nothing to the
    // canvas.
    video::Scene3DItem* empty = video::createScene3DItem(dictionary("( type: 'caustics' )"), &scene);
    scene.add(empty);
    scene.setTime(2.0f);
    empty->setPosition(math::Vector3D(0, 0, 0));
    empty->render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.drawnBatches().size(), 1u) << "without its dictionary the item does nothing";
}

}  // namespace
