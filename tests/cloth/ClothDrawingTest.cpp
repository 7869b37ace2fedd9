// The drawing of cloth on a recording canvas: the light around it, the render
// state and material, and the one strip with its joining vertices.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "billboard/BillboardTesting.h"
#include "cloth/Cloth.h"
#include "video/VideoTesting.h"

namespace {

using cloth::Cloth;
using math::Vector2D;
using math::Vector3D;

struct ClothVertex {
    Vector3D position;
    Vector3D normal;
    Vector2D uv;
};

class ClothCanvas : public video_testing::RecordingCanvas {
public:
    void renderVertexRenderer(video::VertexRenderer& vertices) override {
        RecordingCanvas::renderVertexRenderer(vertices);
        primitive = vertices.primitiveKind();
        type = vertices.vertexType();
        const auto& drawn = renderer.normalVertices();
        strip.clear();
        for (unsigned i = 0; i < drawn.size(); ++i) {
            const video::NormalTexturedVertex& v = drawn.get(i);
            strip.push_back({Vector3D(v.x, v.y, v.z), Vector3D(v.nx, v.ny, v.nz), Vector2D(v.u, v.v)});
        }
    }
    std::int32_t primitive = -1;
    std::int32_t type = -1;
    std::vector<ClothVertex> strip;
};

class ClothDrawingTest : public billboard_testing::BillboardFixture {};

TEST_F(ClothDrawingTest, OneLitStripWithTwoJoiningVerticesPerRowPair) {
    Cloth cloth(3, 2, Vector3D(1, 2, 1));
    cloth.setColor(Color(1, 0.5f, 0, 1));
    cloth.setTexture(addTexture(u"sail", 16));
    ClothCanvas canvas;
    cloth.render(canvas);

    const video::RenderState& state = canvas.renderState();
    EXPECT_TRUE(state.lighting());
    EXPECT_FALSE(state.culling());
    EXPECT_TRUE(state.depthTest());
    EXPECT_TRUE(state.depthWrite());
    EXPECT_TRUE(state.blend());
    EXPECT_EQ(state.blendStyle(), video::RenderState::BLEND_NORMAL);
    EXPECT_EQ(state.texture(), cloth.texture());
    EXPECT_EQ(canvas.lastMaterial.m_ambient, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(canvas.lastMaterial.m_diffuse, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(canvas.countLog("applyMaterial"), 1u);
    EXPECT_EQ(std::count(canvas.state.log.begin(), canvas.state.log.end(), "applyLight"), 1);
    EXPECT_EQ(std::count(canvas.state.log.begin(), canvas.state.log.end(), "unapplyLight"), 1);

    EXPECT_EQ(canvas.primitive, video::VertexRenderer::STRIP);
    EXPECT_EQ(canvas.type, 2);
    // Row pairs (0, 1) and (1, 2), column by column, each followed by the last
    // and first atoms of its second row.
    const std::vector<std::pair<int, int>> order = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0},
                                                    {1, 0}, {2, 0}, {1, 1}, {2, 1}, {2, 1}, {2, 0}};
    ASSERT_EQ(canvas.strip.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(canvas.strip[i].position, cloth.atomPosition(order[i].first, order[i].second)) << i;
    // The joining vertices carry the normal and coordinate of the last atom.
    EXPECT_EQ(canvas.strip[5].uv, cloth.vertexTexCoord(1, 1));
    EXPECT_EQ(canvas.strip[11].uv, Vector2D(1, 1));
    EXPECT_EQ(canvas.strip[7].uv, Vector2D(1, 0));
    EXPECT_EQ(canvas.strip[7].normal, Vector3D(0, 1, 0));
}

TEST_F(ClothDrawingTest, AnEnvironmentMapTakesItsCoordinatesFromTheNormals) {
    Cloth cloth(2, 2, Vector3D(1, 1, 1));
    cloth.setEnvironmentMap(addTexture(u"sky", 16));
    ClothCanvas canvas;
    canvas.renderCloth(cloth);
    EXPECT_EQ(canvas.renderState().texture(), cloth.environmentMap());
    ASSERT_EQ(canvas.strip.size(), 6u);
    for (const ClothVertex& vertex : canvas.strip) EXPECT_EQ(vertex.uv, Vector2D(0.5f, 1));

    // Without any texture none is bound; an empty cloth draws no strip.
    Cloth empty;
    ClothCanvas bare;
    bare.renderCloth(empty);
    EXPECT_EQ(bare.renderState().texture(), nullptr);
    EXPECT_EQ(bare.primitive, -1);
}

}  // namespace
