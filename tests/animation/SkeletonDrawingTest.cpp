// Skeletons drawn by the things that show them: the scene's skeleton
// component and a drop with a "skeleton" (through the installed skeleton
// services), and the flat-coloured outline of a whole skeleton.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/SkeletonAssets.h"
#include "animation/SkeletonOutline.h"
#include "animation/SkeletonTesting.h"
#include "particleSystem/Drop.h"
#include "particleSystem/DropDefinition.h"
#include "scene/ComponentServices.h"
#include "scene/SkeletonComponent.h"
#include "video/VideoTesting.h"

namespace {

using namespace skeleton_testing;
using animation::Skeleton;

// A recording canvas that keeps the vertices of every batch it draws, with the
// texture style each was drawn in.
class KeepingCanvas : public video_testing::RecordingCanvas {
public:
    void renderVertexBatch(video::VertexBatch& batch) override {
        RecordingCanvas::renderVertexBatch(batch);
        for (const video::ColoredTexturedVertex& vertex : batch.vertices()) {
            kept.push_back(vertex);
            styles.push_back(batch.settings().m_textureStyle);
        }
    }
    std::vector<video::ColoredTexturedVertex> kept;
    std::vector<video::RenderState::TextureStyle> styles;
};

class SkeletonDrawingTest : public SkeletonFixture {
public:
    void SetUp() override {
        SkeletonFixture::SetUp();
        animation::installSkeletonServices();
        addDot();
        // "slider": a dot that moves 10 along x per second.
        slider = database->skeletonManager()->skeleton(Symbol(u"slider"));
        slider->read(database, dictionary("( name: 'slider' root: ( name: 'dot' "
                                          "  billboardChannel: ( billboard: ( prototype: 'dot' ) ) "
                                          "  animation: ( channels: ( translationX: ( frames: [ ( time: 0 value: 0 ) "
                                          "                                                     ( time: 10 value: 100 ) ] ) ) ) ) )"));
        canvas.resetMatrices();
    }
    void TearDown() override {
        game::installSkeletonServices(nullptr);
        SkeletonFixture::TearDown();
    }

    // The x of the centre of what the batch holds.
    float drawnCentreX() {
        const auto& vertices = canvas.vertexBatch().vertices();
        float sum = 0.0f;
        for (const auto& vertex : vertices) sum += vertex.x;
        return vertices.isEmpty() ? -1.0f : sum / static_cast<float>(vertices.size());
    }

    Skeleton* slider = nullptr;
    video_testing::RecordingCanvas canvas;
};

TEST_F(SkeletonDrawingTest, TheServicesFindNameAndDrawTheManagersSkeletons) {
    game::SkeletonServices& services = game::skeletonServices();
    EXPECT_EQ(services.skeleton(database, Symbol(u"slider")), slider);
    EXPECT_EQ(services.name(*slider), Symbol(u"slider"));
    EXPECT_EQ(services.skeleton(nullptr, Symbol(u"slider")), nullptr);
    services.render(*slider, 2.0f, canvas);
    EXPECT_FLOAT_EQ(drawnCentreX(), 20.0f);
}

TEST_F(SkeletonDrawingTest, TheServicesGiveTheDurationAndDrawANodeOverrideOnce) {
    // A renderable that counts its drawings.
    struct Stand : video::Renderable {
        void render(video::Canvas&) override { ++drawn; }
        int drawn = 0;
    } stand;
    game::SkeletonServices& services = game::skeletonServices();
    EXPECT_FLOAT_EQ(services.duration(*slider), 10.0f);
    EXPECT_FALSE(services.setNodeOverride(*slider, Symbol(u"noSuchNode"), &stand));
    ASSERT_TRUE(services.setNodeOverride(*slider, Symbol(u"dot"), &stand));
    services.render(*slider, 2.0f, canvas);
    EXPECT_EQ(stand.drawn, 1);
    EXPECT_TRUE(canvas.vertexBatch().vertices().isEmpty());   // the stand in place of the dot
    services.render(*slider, 2.0f, canvas);
    EXPECT_EQ(stand.drawn, 1);
    EXPECT_FLOAT_EQ(drawnCentreX(), 20.0f);   // the dot again
}

TEST_F(SkeletonDrawingTest, ASkeletonComponentDrawsItsSkeletonPosedAtItsOwnClock) {
    game::SkeletonComponent component(nullptr);
    component.read(database, dictionary("( skeleton: 'slider' scale: [ 2 2 ] )"));
    ASSERT_EQ(component.skeleton(), slider);
    component.update(1.5f);
    component.render(canvas);
    EXPECT_FLOAT_EQ(drawnCentreX(), 2 * 15.0f);
    EXPECT_EQ(canvas.vertexBatch().vertexCount(), 4u);
    EXPECT_EQ(canvas.matrixStack(video::Canvas::WORLD).size(), 1u);
}

TEST_F(SkeletonDrawingTest, ADropDrawsItsSkeletonPosedAtItsAge) {
    DropDefinition definition;
    definition.read(database, dictionary("( skeleton: 'slider' lifespan: 10 )"));
    ASSERT_EQ(definition.skeleton(), slider);
    Drop drop(definition, math::Vector2D(300, 0));
    drop.update(0.5f);
    drop.render(canvas);
    EXPECT_FLOAT_EQ(drawnCentreX(), 305.0f);
}

TEST_F(SkeletonDrawingTest, AnOutlineDrawsEveryNodeGrownInTheConstantColourAndRecursesIntoNestedSkeletons) {
    // "pair": a dot of its own and, 50 to the right, the slider.
    Skeleton* pair = database->skeletonManager()->skeleton(Symbol(u"pair"));
    pair->read(database, dictionary("( root: ( name: 'own' billboardChannel: ( billboard: ( prototype: 'dot' ) ) "
                                    "  children: [ ( name: 'nested' animation: ( initialTranslation: [ 50 0 ] ) "
                                    "                skeletonChannel: ( frames: [ ( skeleton: 'slider' skeletonAge: 1 ) ] ) ) ] ) )"));
    pair->pose(0.0f);
    KeepingCanvas outlined;
    outlined.resetMatrices();
    drawSkeletonOutline(*pair, outlined, 2.0f, Color(0, 1, 0, 1));
    outlined.flushBatch();
    const std::vector<video::ColoredTexturedVertex>& quads = outlined.kept;
    ASSERT_EQ(quads.size(), 8u);
    // Both dots grown by 2 on every side: 14 wide, the nested one at 50 + 10.
    EXPECT_FLOAT_EQ(quads[2].x - quads[0].x, 14.0f);
    EXPECT_FLOAT_EQ(quads[6].x - quads[4].x, 14.0f);
    EXPECT_FLOAT_EQ((quads[4].x + quads[6].x) / 2, 60.0f);
    for (video::RenderState::TextureStyle style : outlined.styles)
        EXPECT_EQ(style, video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    EXPECT_EQ(outlined.constantSourceColor(), Color(0, 1, 0, 1));
    EXPECT_FALSE(outlined.hasTextureStyleOverride());
    EXPECT_EQ(outlined.matrixStack(video::Canvas::WORLD).size(), 1u);

    // An override that is a billboard is outlined in place of the node's own.
    Billboard2D wide(database, Symbol(u"dot"));
    wide.setSize(math::Vector2D(30, 10));
    pair->node(Symbol(u"own"))->setOverride(&wide);
    KeepingCanvas other;
    other.resetMatrices();
    drawSkeletonOutline(*pair, other, 0.0f, Color(1, 0, 0, 1));
    other.flushBatch();
    ASSERT_EQ(other.kept.size(), 8u);
    EXPECT_FLOAT_EQ(other.kept[2].x - other.kept[0].x, 30.0f);
}

}  // namespace
