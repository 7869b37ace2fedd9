// 3D quads: filled from a 2D billboard, their opacity, and how the canvas
// queues them.

#include <gtest/gtest.h>

#include "billboard/BillboardTesting.h"
#include "billboard/Quad3D.h"
#include "video/VideoTesting.h"

namespace {

using namespace billboard_testing;
using math::Vector2D;
using math::Vector3D;

// Checks Quad3D, a four-cornered quad with a position, normal, texture coordinate and colour for
// each corner, plus render settings. It covers the quad's defaults and how setFromBillboard copies
// a Billboard2D's rectangle, flip, rotation, texture and blend. It also covers when a quad counts
// as opaque and what a RecordingCanvas queues when drawing one.
class Quad3DTest : public BillboardFixture {};

// Compares within 1e-4 on each axis, since corners turned by a rotation can carry rounding error.
void expectQuadCorner(const Vector3D& actual, const Vector3D& expected, unsigned corner) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << corner;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << corner;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << corner;
}

TEST_F(Quad3DTest, ANewQuadCoversTheWholeTextureInWhite) {
    Quad3D quad;
    const Vector2D whole[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.texCoord(i), whole[i]);
        EXPECT_EQ(quad.color(i), Color(1, 1, 1, 1));
        EXPECT_EQ(quad.vertex(i), Vector3D(0, 0, 0));
    }
    // With no texture and all corners white, the new quad is opaque.
    EXPECT_TRUE(quad.isOpaque());
}

TEST_F(Quad3DTest, FilledFromABillboardItTakesItsRectanglePictureAndPlace) {
    Texture* stone = addTexture(u"stone", 16);
    Billboard2D billboard(stone);
    billboard.setSize(Vector2D(10, 20));
    billboard.setPosition(Vector2D(100, 50));
    billboard.setInitialColor(Color(1, 0.5f, 0.25f, 1));
    billboard.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
    Quad3D quad;
    quad.setFromBillboard(billboard);
    // Centred at (100, 50), the 10 by 20 rectangle spans x from 95 to 105 and y from 40 to 60, and
    // corner 0, with texture coordinate (0, 0), sits at y 60.
    const Vector3D corners[4] = {{95, 60, 0}, {95, 40, 0}, {105, 40, 0}, {105, 60, 0}};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(quad.vertex(i), corners[i]) << i;
        EXPECT_EQ(quad.normal(i), Vector3D(0, 0, 1)) << i;
    }
    const video::RenderSettings& settings = quad.renderSettings();
    EXPECT_EQ(settings.m_texture, stone);
    EXPECT_EQ(settings.m_blend, video::RenderState::BLEND_ADDITIVE);
    EXPECT_EQ(settings.m_color, Color(1, 0.5f, 0.25f, 1));
    EXPECT_FALSE(settings.m_lit);
    EXPECT_FALSE(settings.m_cull);
    EXPECT_FALSE(settings.m_depthTest);
    EXPECT_FALSE(settings.m_depthWrite);

    // Flipped horizontally: u exchanged between the left and right corners.
    billboard.setFlip(Billboard::FLIP_HORIZONTAL);
    quad.setFromBillboard(billboard);
    const Vector2D flipped[4] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(quad.texCoord(i), flipped[i]) << i;

    // Anchored at its lower-left corner and turned a quarter clockwise about it.
    billboard.setCentered(false);
    billboard.setCenter(Vector2D(0, 0));
    billboard.setInitialRotation(90);
    quad.setFromBillboard(billboard);
    // Corner 0 lies 20 above the anchor at (100, 50), and a quarter turn clockwise carries it 20
    // to the right, to (120, 50). Corner 2, 10 to the right, turns to 10 below, (100, 40).
    const Vector3D turned[4] = {{120, 50, 0}, {100, 50, 0}, {100, 40, 0}, {120, 40, 0}};
    for (unsigned i = 0; i < 4; ++i) expectQuadCorner(quad.vertex(i), turned[i], i);
}

TEST_F(Quad3DTest, OneTranslucentCornerBlendsTheWholeQuad) {
    Quad3D quad;
    quad.renderSettings().m_texture = addTexture(u"stone", 16);
    EXPECT_TRUE(quad.isOpaque());
    // A single corner with alpha below 1 is enough, and with all corners white again a texture
    // with alpha does the same.
    quad.color(2) = Color(1, 1, 1, 0.9f);
    EXPECT_FALSE(quad.isOpaque());
    quad.color(2) = Color(1, 1, 1, 1);
    quad.renderSettings().m_texture = addTexture(u"glass", 16, false);
    EXPECT_FALSE(quad.isOpaque());

    video_testing::RecordingCanvas canvas;
    quad.renderSettings().m_texture = manager()->texture(Symbol(u"stone"));
    quad.color(1) = Color(1, 1, 1, 0.9f);
    quad.render(canvas);
    EXPECT_TRUE(canvas.vertexBatch().needsBlending());
}

TEST_F(Quad3DTest, TheCanvasQueuesItsCornersWithTheirColours) {
    video_testing::RecordingCanvas canvas;
    Quad3D quad;
    for (unsigned i = 0; i < 4; ++i) quad.vertex(i) = Vector3D(static_cast<float>(i), 1, 2);
    quad.color(3) = Color(1, 0, 0, 1);
    quad.renderSettings().m_color = Color(1, 1, 1, 0.5f);
    canvas.pushColor();
    canvas.multiplyColor(Color(0, 1, 1, 1));
    canvas.translate(10, 0, 0);
    // Translation and colour apply at queue time, so corner i, at x = i, arrives at x = 10 + i.
    canvas.drawQuad3D(quad);
    canvas.popColor();

    const video::VertexBatch& batch = canvas.vertexBatch();
    ASSERT_EQ(batch.vertexCount(), 4u);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(batch.vertices().get(i).x, 10.0f + i) << i;
    // Each corner colour times the settings' colour times the colour-stack top.
    EXPECT_EQ(batch.vertices().get(0).color, Color(0, 1, 1, 0.5f).toPackedARGB());
    EXPECT_EQ(batch.vertices().get(3).color, Color(0, 0, 0, 0.5f).toPackedARGB());
    // Two triangles, 0 1 3 and 3 1 2, which share the diagonal from corner 1 to corner 3.
    const std::uint16_t indices[6] = {0, 1, 3, 3, 1, 2};
    for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(batch.indices().get(i), indices[i]) << i;
    EXPECT_TRUE(batch.needsBlending());
}

}  // namespace
