// The line-strip builder: the strip vertices for each alignment, widths and
// fades along the line, the texture coordinate along a textured line, and the
// move to the screen under a view camera. The strips are caught where the
// canvas would draw them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/KorveldDatabase.h"
#include "framework/Shell.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/Camera.h"
#include "video/LineStripBuilder.h"
#include "video/LineStyle.h"
#include "video/SizedWindow.h"
#include "video/VertexRenderer.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector3D;
using video::LineStripBuilder;
using video::LineStyle;

// A recording canvas with a real vertex renderer whose drawn strips it keeps.
class StripCanvas : public video_testing::RecordingCanvas {
public:
    // The primitive kind and vertex type come from the renderer passed in; the vertices are a copy
    // of the coloured vertices at the moment of the draw.
    struct Strip {
        std::int32_t primitiveKind;
        std::int32_t vertexType;
        std::vector<video::ColoredTexturedVertex> vertices;
    };

    // The builder fetches the renderer through this method, so its vertices land in m_renderer,
    // which renderVertexRenderer then reads.
    video::VertexRenderer& vertexRenderer() override { return m_renderer; }
    void renderVertexRenderer(video::VertexRenderer& renderer) override {
        const auto& colored = m_renderer.coloredVertices();
        // The copy keeps each strip readable after the renderer moves on to later draws.
        strips.push_back({renderer.primitiveKind(), renderer.vertexType(),
                          std::vector<video::ColoredTexturedVertex>(colored.begin(), colored.end())});
    }

    std::vector<Strip> strips;

private:
    // The renderer is built with this canvas, which is where its draws arrive.
    video::DirectXVertexRenderer m_renderer{this};
};

class LineStripBuilderTest : public ::testing::Test {
protected:
    // Installs a test shell and an 800 by 600 window before each test; TearDown destroys the
    // window first, then the shell.
    void SetUp() override {
        shell = new video_testing::TestShell();
        framework::Shell::setInstance(shell);
        video_testing::SizedWindow::install(800, 600);
    }
    void TearDown() override {
        video::Window::destroyInstance();
        framework::Shell::destroyInstance();
    }

    // Draws the polyline with the style; positions along the line by point index.
    const StripCanvas::Strip& draw(const std::vector<Vector3D>& points, const LineStyle& style,
                                   const Color& color = Color(1, 1, 1, 1)) {
        // begin takes the first point without a position, and each later point i gets i/(n−1);
        // three points give 0.5 and 1. The expected values in the tests treat the first point as
        // position 0.
        LineStripBuilder builder;
        builder.begin(canvas, points[0], style, color);
        for (unsigned i = 1; i < points.size(); ++i)
            builder.addPoint(canvas, points[i], style, static_cast<float>(i) / static_cast<float>(points.size() - 1));
        builder.end(canvas);
        // One draw must give exactly one strip and leave the renderer idle, which shows that end
        // sent all the vertices.
        EXPECT_EQ(canvas.strips.size(), 1u);
        EXPECT_TRUE(canvas.vertexRenderer().isIdle());
        // The reference points into canvas.strips, so a later clear or push can invalidate it.
        return canvas.strips.back();
    }

    video_testing::TestShell* shell = nullptr;
    StripCanvas canvas;
};

void expectPositions(const StripCanvas::Strip& strip, const std::vector<Vector3D>& expected, const std::string& what) {
    // The ASSERT leaves only this helper when the counts differ; the test itself goes on.
    ASSERT_EQ(strip.vertices.size(), expected.size()) << what;
    for (unsigned i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(strip.vertices[i].x, expected[i].x, 1e-4f) << what << " vertex " << i;
        EXPECT_NEAR(strip.vertices[i].y, expected[i].y, 1e-4f) << what << " vertex " << i;
        EXPECT_NEAR(strip.vertices[i].z, expected[i].z, 1e-4f) << what << " vertex " << i;
    }
}

TEST_F(LineStripBuilderTest, EachAlignmentPutsTheHalfWidthsSquareToTheLine) {
    struct Case {
        const char* name;
        std::int32_t alignment;
        Vector3D from, to;
        std::vector<Vector3D> vertices;   // left and right at the start, then at the end
    };
    // The default style gives half-widths of 0.5. The left edge is the direction turned clockwise
    // in the plane: (1,0) gives (0,−0.5) and (0,1) gives (+0.5,0). For xz the same rule uses x and
    // z, and the remaining axis is copied from the points.
    const Case cases[] = {
        // The horizontal line in the xy plane: the left edge is below the line.
        {"xy along +x", LineStyle::ALIGN_XY, {0, 0, 0}, {10, 0, 0},
         {{0, -0.5f, 0}, {0, 0.5f, 0}, {10, -0.5f, 0}, {10, 0.5f, 0}}},
        {"xy along +y", LineStyle::ALIGN_XY, {0, 0, 0}, {0, 4, 0},
         {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0.5f, 4, 0}, {-0.5f, 4, 0}}},
        {"xy keeps z", LineStyle::ALIGN_XY, {1, 1, 7}, {1, 5, 7},
         {{1.5f, 1, 7}, {0.5f, 1, 7}, {1.5f, 5, 7}, {0.5f, 5, 7}}},
        {"xz along +x", LineStyle::ALIGN_XZ, {0, 2, 0}, {10, 2, 0},
         {{0, 2, -0.5f}, {0, 2, 0.5f}, {10, 2, -0.5f}, {10, 2, 0.5f}}},
        {"xz along +z", LineStyle::ALIGN_XZ, {0, 0, 0}, {0, 0, 10},
         {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0.5f, 0, 10}, {-0.5f, 0, 10}}},
        // Seen by the default camera a line to the right of the screen: the strip
        // stands up in the screen's plane.
        {"facing the camera", LineStyle::ALIGN_FACE_CAMERA, {0, 0, -10}, {5, 0, -10},
         {{0, -0.5f, -10}, {0, 0.5f, -10}, {5, -0.5f, -10}, {5, 0.5f, -10}}},
    };
    video::Camera camera;
    // A camera is needed for the face-camera case; the test removes it again at the end.
    canvas.setCamera(&camera);
    for (const Case& c : cases) {
        // Clearing first lets draw's one-strip check hold for every case.
        canvas.strips.clear();
        LineStyle style;
        style.m_alignment = c.alignment;
        const StripCanvas::Strip& strip = draw({c.from, c.to}, style);
        EXPECT_EQ(strip.primitiveKind, video::VertexRenderer::STRIP);
        EXPECT_EQ(strip.vertexType, 1);
        expectPositions(strip, c.vertices, c.name);
        // Colours are packed with alpha in the top byte, so opaque white is 0xFFFFFFFF.
        for (const auto& vertex : strip.vertices) EXPECT_EQ(vertex.color, 0xFFFFFFFFu) << c.name;
    }
    canvas.clearCamera();
}

TEST_F(LineStripBuilderTest, WidthAndFadeFollowThePositionAlongTheLine) {
    LineStyle style;
    style.m_alignment = LineStyle::ALIGN_XY;
    style.m_lineWidthStart = 2.0f;
    style.m_lineWidthEnd = 4.0f;
    style.m_fadeInStart = 0.0f;
    style.m_fadeInEnd = 0.5f;
    const StripCanvas::Strip& strip =
        draw({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, style, Color(1.0f, 0.0f, 0.0f, 0.8f));
    // Width goes from 2 to 4 over positions 0, 0.5 and 1, giving half-widths 1, 1.5 and 2 on
    // either side of each point.
    expectPositions(strip, {{0, -1, 0}, {0, 1, 0}, {1, -1.5f, 0}, {1, 1.5f, 0}, {2, -2, 0}, {2, 2, 0}}, "widths");
    // Alpha: the colour's 0.8 times the fade at 0, 0.5 and 1; colour stays red.
    const std::uint32_t alphas[] = {0, 0, 204, 204, 204, 204};
    for (unsigned i = 0; i < 6; ++i) {
        // The top byte holds alpha and the low three bytes the colour, here pure red.
        EXPECT_EQ(strip.vertices[i].color >> 24, alphas[i]) << "vertex " << i;
        EXPECT_EQ(strip.vertices[i].color & 0x00FFFFFFu, 0x00FF0000u) << "vertex " << i;
    }
    // The texture coordinates across the strip; without a texture t stays put.
    for (unsigned i = 0; i < 6; ++i) {
        // Without a texture, the left vertices get u 0 and the right ones u 1.
        EXPECT_EQ(strip.vertices[i].u, i % 2 == 0 ? 0.0f : 1.0f);
        EXPECT_EQ(strip.vertices[i].v, 0.0f);
    }
}

TEST_F(LineStripBuilderTest, TheColourStackTintsTheStrip) {
    LineStyle style;
    canvas.pushColor();
    // White multiplied by (0, 1, 1, 0.5) gives no red, full green and blue, and alpha 0.5, which
    // is packed as 0x7F.
    canvas.multiplyColor(Color(0.0f, 1.0f, 1.0f, 0.5f));
    const StripCanvas::Strip& strip = draw({{0, 0, 0}, {0, 0, 3}}, style);
    // The colour is popped after the draw, so it applies to this strip only.
    canvas.popColor();
    for (const auto& vertex : strip.vertices) EXPECT_EQ(vertex.color, 0x7F00FFFFu);
}

TEST_F(LineStripBuilderTest, TheTextureRunsAlongTheLineByDistance) {
    KorveldDatabase database(Symbol(u"strips"), String(u"."));
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(256, 256, surface::RGB888);
    // The texture is 256 pixels on a side; the test hands it to the database's texture manager.
    auto* texture = new TextureSimple(&database, Symbol(u"rope"), std::move(pixels));
    database.textureManager()->add(texture);

    LineStyle style;
    style.m_alignment = LineStyle::ALIGN_XY;
    style.m_texture = texture;
    style.m_tOffset = 0.25f;
    style.m_sLeft = 0.125f;
    style.m_sRight = 0.875f;
    // The segments are 5 long (3, 4) and then 10 long, so the distances along the line are 0, 5
    // and 15.
    const StripCanvas::Strip& strip = draw({{0, 0, 0}, {3, 4, 0}, {3, 14, 0}}, style);
    ASSERT_EQ(strip.vertices.size(), 6u);
    // t is tOffset plus distance divided by the texture size: 0.25 + 5/256 and 0.25 + 15/256.
    const float t[] = {0.25f, 0.25f + 5.0f / 256, 0.25f + 15.0f / 256};
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(strip.vertices[i].v, t[i / 2]) << "vertex " << i;
        // u takes sLeft on the left vertices and sRight on the right ones.
        EXPECT_EQ(strip.vertices[i].u, i % 2 == 0 ? 0.125f : 0.875f) << "vertex " << i;
    }

    // tScale repeats the texture that many times per texture size.
    canvas.strips.clear();
    style.m_tScale = 2.0f;
    const StripCanvas::Strip& scaled = draw({{0, 0, 0}, {256, 0, 0}}, style);
    EXPECT_FLOAT_EQ(scaled.vertices[3].v, 2.25f);
}

TEST_F(LineStripBuilderTest, AViewCameraMovesTheVerticesToTheScreen) {
    video::Camera view;
    canvas.setViewCamera(&view);
    LineStyle style;
    style.m_alignment = LineStyle::ALIGN_XY;
    // With a view camera set, the strip is built in world space, then x and y are replaced by the
    // camera's projection while z stays −10.
    const StripCanvas::Strip& strip = draw({{0, 0, -10}, {5, 0, -10}}, style);
    const Vector3D world[] = {{0, -0.5f, -10}, {0, 0.5f, -10}, {5, -0.5f, -10}, {5, 0.5f, -10}};
    ASSERT_EQ(strip.vertices.size(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        const math::Vector2D pixel = view.project(world[i]);
        EXPECT_NEAR(strip.vertices[i].x, pixel.x, 1e-3f) << "vertex " << i;
        EXPECT_NEAR(strip.vertices[i].y, pixel.y, 1e-3f) << "vertex " << i;
        EXPECT_EQ(strip.vertices[i].z, -10.0f) << "vertex " << i;
    }
    // The right vertex, at world y +0.5, ends up with a larger screen y than the left one at −0.5.
    EXPECT_GT(strip.vertices[1].y, strip.vertices[0].y);
    canvas.clearViewCamera();
}

TEST_F(LineStripBuilderTest, FacingTheCameraWithoutACameraDrawsAFlatStrip) {
    LineStyle style;
    style.m_alignment = LineStyle::ALIGN_FACE_CAMERA;
    // No camera is set here, so the face-camera alignment has zero width and both vertices of each
    // pair sit on the line.
    const StripCanvas::Strip& strip = draw({{0, 0, 0}, {1, 0, 0}}, style);
    expectPositions(strip, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, "no camera");
}

TEST_F(LineStripBuilderTest, AStripWithoutPointsDrawsNothing) {
    LineStyle style;
    LineStripBuilder builder;
    builder.begin(canvas, Vector3D(1, 2, 3), style, Color(1, 1, 1, 1));
    builder.end(canvas);
    // begin followed directly by end may record no strip or an empty one; either passes.
    EXPECT_TRUE(canvas.strips.empty() || canvas.strips.back().vertices.empty());
}

}  // namespace
