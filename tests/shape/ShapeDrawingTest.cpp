// The canvas's drawing of shapes on a recording canvas: the render state, the
// placement, the colours and one vertex-renderer run per strip and fan.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "math/Matrix.h"
#include "shape/IndexStrip.h"
#include "shape/Shape.h"
#include "support/TestSupport.h"
#include "texture/TextureTesting.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector2D;
using math::Vector3D;

// One captured vertex-renderer call: the primitive kind and, in vertex order, the points in world
// space, the packed colours and the texture coordinates.
struct ShapeRun {
    std::int32_t primitive;
    std::vector<Vector3D> points;   // in the world
    std::vector<std::uint32_t> colors;
    std::vector<Vector2D> uvs;
};

// Keeps every run of the vertex renderer with its points taken into the world.
class ShapeCanvas : public video_testing::RecordingCanvas {
public:
    // Calls the recording canvas first so its log still counts the call for countLog, then copies
    // every vertex in renderer's coloured list into a new ShapeRun appended to runs.
    void renderVertexRenderer(video::VertexRenderer& vertices) override {
        RecordingCanvas::renderVertexRenderer(vertices);
        ShapeRun run;
        run.primitive = vertices.primitiveKind();
        const auto& colored = renderer.coloredVertices();
        for (unsigned i = 0; i < colored.size(); ++i) {
            const video::ColoredTexturedVertex& v = colored.get(i);
            // The world matrix is read during the call, while the shape's own placement is on the
            // stack, so the stored points show where the shape was drawn even after render
            // restores the stack.
            run.points.push_back(topMatrix(WORLD).transformPoint(Vector3D(v.x, v.y, v.z)));
            run.colors.push_back(v.color);
            run.uvs.emplace_back(v.u, v.v);
        }
        runs.push_back(run);
    }
    std::vector<ShapeRun> runs;
};

// Builds a strip holding the indices in list order, so strip({0, 1, 2, 3}) holds exactly those
// four; the tests hand the raw pointer straight to addStrip or addFan and never delete it
// themselves.
shape::IndexStrip* strip(std::initializer_list<std::uint32_t> indices) {
    auto* made = new shape::IndexStrip();
    made->allocate(static_cast<std::uint32_t>(indices.size()));
    std::uint32_t at = 0;
    for (std::uint32_t index : indices) made->set(at++, index);
    return made;
}

// Four vertices of a unit square with their own colours and coordinates.
std::unique_ptr<shape::Shape> square() {
    // Vertex order (0,1), (0,0), (1,1), (1,0) makes the indices 0 1 2 3 cover the square as one
    // strip; each texture coordinate equals its corner's x and y.
    auto shape = std::make_unique<shape::Shape>();
    shape->allocate(4);
    const Vector3D corners[4] = {{0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        shape->vertex(i) = corners[i];
        shape->texCoord(i) = Vector2D(corners[i].x, corners[i].y);
    }
    // Only vertex 1 is made red; the other three keep the colour allocate gave them, which the
    // colour checks below show to be opaque white.
    shape->color(1) = Color(1, 0, 0, 1);
    return shape;
}

// The points pass through a 90-degree rotation, so each axis is compared within 1e-4 rather than
// exactly.
void expectNearShapePoint(const Vector3D& a, const Vector3D& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Lighting and depth test are switched on before render, and the shape is expected to set its own
// state over them and leave the colour and matrix stacks as it found them.
TEST(ShapeDrawing, StateColourAndPlacement) {
    ShapeCanvas canvas;
    auto shape = square();
    shape->addStrip(strip({0, 1, 2, 3}));
    shape->setPosition(Vector2D(100, 50));
    shape->setScale(Vector2D(10, 20));
    shape->setRotation(90);
    shape->setColor(Color(1, 1, 1, 0.5f));
    shape->setBlendStyle(video::RenderState::BLEND_ADDITIVE);
    shape->setTextureStyle(video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    // Adds one colour level with a half-red top, so the run's colours show the multiplication and
    // the stack depth can be checked after render; popped at the test's end.
    canvas.pushColor();
    canvas.multiplyColor(Color(0.5f, 1, 1, 1));
    canvas.renderState().setLighting(true);
    canvas.renderState().setDepthTest(true);

    shape->render(canvas);

    const video::RenderState& state = canvas.renderState();
    EXPECT_FALSE(state.lighting());
    EXPECT_FALSE(state.culling());
    EXPECT_FALSE(state.depthTest());
    EXPECT_FALSE(state.depthWrite());
    EXPECT_TRUE(state.blend());
    EXPECT_EQ(state.blendStyle(), video::RenderState::BLEND_ADDITIVE);
    EXPECT_EQ(state.textureStyle(), video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    EXPECT_EQ(state.shadeModel(), video::RenderState::SHADE_SMOOTH);
    // The colour and matrix stacks as they were.
    EXPECT_EQ(canvas.colorStackSize(), 1u);
    EXPECT_EQ(canvas.topColor(), Color(0.5f, 1, 1, 1));
    EXPECT_EQ(canvas.topMatrix(video::Canvas::WORLD), math::Matrix());

    ASSERT_EQ(canvas.runs.size(), 1u);
    const ShapeRun& run = canvas.runs[0];
    EXPECT_EQ(run.primitive, video::VertexRenderer::STRIP);
    ASSERT_EQ(run.points.size(), 4u);
    // Scaled, then turned a quarter clockwise, then moved: (x, y) -> (100 + 20 y, 50 - 10 x).
    expectNearShapePoint(run.points[0], Vector3D(120, 50, 0));
    expectNearShapePoint(run.points[3], Vector3D(100, 40, 0));
    // Vertex colour x shape colour x the stack's top.
    EXPECT_EQ(run.colors[0], Color(0.5f, 1, 1, 0.5f).toPackedARGB());
    EXPECT_EQ(run.colors[1], Color(0.5f, 0, 0, 0.5f).toPackedARGB());
    // Vertex 2's coordinates (1, 1) reach the renderer unchanged.
    EXPECT_EQ(run.uvs[2], Vector2D(1, 1));
    canvas.popColor();
}

// Strips {0,1} and fan {3} have fewer than three indices and give no run; the rest come strips
// first, then fans, in the order they were added.
TEST(ShapeDrawing, OneRunPerStripThenPerFanAndShortStripsAreSkipped) {
    ShapeCanvas canvas;
    auto shape = square();
    shape->addStrip(strip({0, 1, 2}));
    shape->addStrip(strip({0, 1}));
    shape->addStrip(strip({1, 2, 3}));
    shape->addFan(strip({1, 0, 2, 3}));
    shape->addFan(strip({3}));
    shape->render(canvas);

    ASSERT_EQ(canvas.runs.size(), 3u);
    EXPECT_EQ(canvas.runs[0].primitive, video::VertexRenderer::STRIP);
    EXPECT_EQ(canvas.runs[1].primitive, video::VertexRenderer::STRIP);
    // The second run is strip {1,2,3}; with no placement set, its first point is vertex 1 at the
    // origin.
    EXPECT_EQ(canvas.runs[1].points[0], Vector3D(0, 0, 0));
    EXPECT_EQ(canvas.runs[2].primitive, video::VertexRenderer::FAN);
    EXPECT_EQ(canvas.runs[2].points.size(), 4u);
    // The log names the vertex count, so the two three-vertex strips match "renderVertexRenderer
    // 3" and the four-vertex fan does not.
    EXPECT_EQ(canvas.countLog("renderVertexRenderer 3"), 2u);
}

// Index 4 lies past the square's four vertices, so that strip is dropped. Rendering twice draws
// the good strip twice but logs the bad one only once.
TEST(ShapeDrawing, AStripNamingAMissingVertexIsSkippedWithOneLogLine) {
    ShapeCanvas canvas;
    auto shape = square();
    shape->setName(Symbol(u"kite"));
    shape->addStrip(strip({0, 1, 4}));
    shape->addStrip(strip({0, 1, 2}));
    testing_support::CaptureStream log;
    shape->render(canvas);
    shape->render(canvas);
    const std::string text = log.text();
    ASSERT_EQ(canvas.runs.size(), 2u);
    // The first run is strip {0,1,2} from the first render.
    EXPECT_EQ(canvas.runs[0].points.size(), 3u);
    EXPECT_EQ(texture_testing::countOf(text, "shape 'kite'"), 1u) << text;
}

// A pushed first-state flag keeps depth test on although the shape turns it off, and the
// blend-style override wins over the shape's own style. The overrides are popped in reverse order.
TEST(ShapeDrawing, TheCanvasOverridesTheDepthAndBlendSettings) {
    ShapeCanvas canvas;
    auto shape = square();
    shape->addStrip(strip({0, 1, 2}));
    canvas.pushFirstStateFlag(true);
    canvas.pushBlendStyleOverride(video::RenderState::BLEND_MODULATE);
    shape->render(canvas);
    EXPECT_TRUE(canvas.renderState().depthTest());
    EXPECT_EQ(canvas.renderState().blendStyle(), video::RenderState::BLEND_MODULATE);
    canvas.popBlendStyleOverride();
    canvas.popFirstStateFlag();
}

}  // namespace
