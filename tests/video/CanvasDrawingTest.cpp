// The canvas's drawing operations on a canvas that records what it is asked to
// draw: the render state each draw sees, the runs of the vertex renderer with
// their vertices, and the geometry of rectangles, lines, circles, strips,
// curves, boxes and height-map grids.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bang/DatabaseRegistry.h"
#include "bang/KorveldDatabase.h"
#include "container/Vector.h"
#include "math/Box.h"
#include "math/CatmullRomSpline2D.h"
#include "math/CatmullRomSpline3D.h"
#include "math/HeightMap.h"
#include "math/Rectangle.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/DirectXCanvas.h"
#include "video/LineStyle.h"
#include "video/VertexRenderer.h"
#include "video/VideoTesting.h"
#include "video/View2D.h"

namespace {

using math::Vector2D;
using math::Vector3D;
using video::Canvas;
using video::LineStyle;
using video::RenderState;

// One run of the vertex renderer as the canvas was asked to draw it, with the
// states that were in force.
struct DrawRun {
    // One run as this canvas saw it. vertexType and primitive are what the renderer reports.
    // Vertices come from both of the renderer's vertex lists. Normals are filled only from the
    // normal-coloured list. The remaining fields are the render states at draw time.
    // transformsApplied records whether applyAllTransforms ran since the previous run.
    std::int32_t vertexType = 0;
    std::int32_t primitive = 0;
    std::vector<Vector3D> positions;
    std::vector<Vector3D> normals;
    std::vector<std::uint32_t> colors;
    std::vector<Vector2D> uvs;
    bool blend = false;
    RenderState::BlendStyle blendStyle = 0;
    bool lighting = false;
    bool culling = false;
    RenderState::CullFace cullFace = 0;
    bool depthTest = false;
    bool depthWrite = false;
    RenderState::CompareFunction depthFunction = 0;
    bool alphaTest = false;
    RenderState::CompareFunction alphaFunction = 0;
    float alphaReference = -1;
    RenderState::ShadeModel shadeModel = 0;
    Texture* texture = nullptr;
    bool transformsApplied = false;

    // The middle of vertex pair k (a strip's two edge points at one point).
    Vector3D pairCentre(unsigned k) const {
        // Averages vertices 2k and 2k + 1, so 2k + 1 must be below the number of positions. For
        // example, a line from (0, 0) to (0, 10) of width 2 has first pair (2, 0, 0) and (-2, 0,
        // 0), with centre (0, 0, 0).
        Vector3D centre = positions[2 * k] + positions[2 * k + 1];
        centre *= 0.5f;
        return centre;
    }
};

class DrawingCanvas : public video_testing::RecordingCanvas {
public:
    // The flag stays set until the next run copies it. renderVertexRenderer then clears it, so a
    // run shows only transforms applied since the run before it.
    void applyAllTransforms() override {
        RecordingCanvas::applyAllTransforms();
        transformsApplied = true;
    }
    void renderVertexRenderer(video::VertexRenderer& renderer) override {
        RecordingCanvas::renderVertexRenderer(renderer);
        // The static cast requires every renderer here to be a DirectXVertexRenderer.
        const auto& collected = static_cast<video::DirectXVertexRenderer&>(renderer);
        DrawRun run;
        run.vertexType = renderer.vertexType();
        run.primitive = renderer.primitiveKind();
        for (const auto& v : collected.coloredVertices()) {
            run.positions.emplace_back(v.x, v.y, v.z);
            run.colors.push_back(v.color);
            run.uvs.emplace_back(v.u, v.v);
        }
        // Both lists are appended in turn. The index of a normal matches the index of its position
        // only when every vertex of the run has a normal, as in the box test.
        for (const auto& v : collected.normalColoredVertices()) {
            run.positions.emplace_back(v.x, v.y, v.z);
            run.normals.emplace_back(v.nx, v.ny, v.nz);
            run.colors.push_back(v.color);
            run.uvs.emplace_back(v.u, v.v);
        }
        const RenderState& s = renderState();
        run.blend = s.blend();
        run.blendStyle = s.blendStyle();
        run.lighting = s.lighting();
        run.culling = s.culling();
        run.cullFace = s.cullFace();
        run.depthTest = s.depthTest();
        run.depthWrite = s.depthWrite();
        run.depthFunction = s.depthFunction();
        run.alphaTest = s.alphaTest();
        run.alphaFunction = s.alphaFunction();
        run.alphaReference = s.alphaReference();
        run.shadeModel = s.shadeModel();
        run.texture = s.texture();
        run.transformsApplied = transformsApplied;
        runs.push_back(run);
        transformsApplied = false;
    }

    std::vector<DrawRun> runs;
    bool transformsApplied = false;
};

::testing::AssertionResult nearPoint(const Vector3D& actual, const Vector3D& expected, float tolerance = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The right-handed cross product, used to check which way a face's first triangle turns.
Vector3D cross(const Vector3D& a, const Vector3D& b) {
    return Vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float dot(const Vector3D& a, const Vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// ARGB packing puts alpha in the top byte, which tests read with >> 24, and the colour in the low
// 24 bits.
std::uint32_t packed(const Color& color) { return color.toPackedARGB(); }

template <class T>
container::Vector<T> listOf(std::initializer_list<T> items) {
    container::Vector<T> list;
    for (const T& item : items) list.put(item);
    return list;
}

class CanvasDrawingTest : public ::testing::Test {
protected:
    // Resetting the state makes each test start from default render states. The engine view is
    // static on Canvas and one test points it at a local View2D, so TearDown clears it before that
    // view is gone.
    void SetUp() override { canvas.state.reset(); }
    void TearDown() override { Canvas::setEngineView(nullptr); }

    // Expects exactly one run. When there is none, it returns a static empty run so the test fails
    // without reading past the list. The reference is to the list itself, so a caller that clears
    // the runs must copy the run first, as the test at 624 does.
    const DrawRun& onlyRun() {
        EXPECT_EQ(canvas.runs.size(), 1u);
        static const DrawRun none;
        return canvas.runs.empty() ? none : canvas.runs.front();
    }
    // A line style in the x-y plane, unlit, untextured.
    static LineStyle flatStyle(float width) {
        // The strip lies in the x-y plane. Start and end widths are equal, so the width is the
        // same along the whole line.
        LineStyle style;
        style.m_alignment = LineStyle::ALIGN_XY;
        style.m_lineWidthStart = width;
        style.m_lineWidthEnd = width;
        return style;
    }

    DrawingCanvas canvas;
};

// ---- rectangles -----------------------------------------------------------------------------------------

TEST_F(CanvasDrawingTest, BlendingIsOnExactlyWhenSomethingMayBeTranslucentOrTheStyleIsNotNormal) {
    // Each case is drawn once with blending off and once with it on beforehand, so the blend flag
    // must come from the draw itself and not be left over. The last fillRectangle argument picks
    // the blend style. With 1, only translucency turns blending on. With 0 and 2, blending is on
    // even for opaque white.
    const Color white(1, 1, 1, 1);
    const Color half(1, 1, 1, 0.5f);
    struct Case {
        const char* what;
        std::function<void(Canvas&)> draw;
        bool blend;
    };
    const std::vector<Case> cases = {
        {"opaque rectangle", [&](Canvas& c) { c.fillRectangle(10, 20, 100, 50, white, 1); }, false},
        {"translucent rectangle", [&](Canvas& c) { c.fillRectangle(10, 20, 100, 50, half, 1); }, true},
        {"additive rectangle", [&](Canvas& c) { c.fillRectangle(10, 20, 100, 50, white, 2); }, true},
        {"source-only rectangle", [&](Canvas& c) { c.fillRectangle(10, 20, 100, 50, white, 0); }, true},
        {"under a translucent tint",
         [&](Canvas& c) {
             c.pushColor();
             c.multiplyColor(half);
             c.fillRectangle(10, 20, 100, 50, white, 1);
             c.popColor();
         },
         true},
        {"under a blend-style override",
         [&](Canvas& c) {
             c.pushBlendStyleOverride(RenderState::BLEND_ADDITIVE);
             c.fillRectangle(10, 20, 100, 50, white, 1);
             c.popBlendStyleOverride();
         },
         true},
        {"gradient with one translucent corner",
         [&](Canvas& c) { c.fillRectangleGradient(0, 0, 10, 10, white, white, white, half, 1); }, true},
        {"opaque gradient", [&](Canvas& c) { c.fillRectangleGradient(0, 0, 10, 10, white, white, white, white); },
         false},
        {"opaque triangle", [&](Canvas& c) { c.fillTriangle3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, white); }, false},
        {"translucent triangle", [&](Canvas& c) { c.fillTriangle3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, half); }, true},
        {"opaque box", [&](Canvas& c) { c.fillBox3D(math::Box({0, 0, 0}, {1, 1, 1}), white, false, true); }, false},
        {"translucent box", [&](Canvas& c) { c.fillBox3D(math::Box({0, 0, 0}, {1, 1, 1}), half, false, true); },
         true},
    };
    for (const Case& c : cases) {
        for (bool before : {false, true}) {
            canvas.runs.clear();
            canvas.state.setBlend(before);
            c.draw(canvas);
            ASSERT_FALSE(canvas.runs.empty()) << c.what;
            for (const DrawRun& run : canvas.runs) EXPECT_EQ(run.blend, c.blend) << c.what << ", blending before " << before;
        }
    }
}

TEST_F(CanvasDrawingTest, AFilledRectangleIsOneUntexturedStripWithoutDepthAfterTheBatch) {
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(4, 4, surface::RGB888);
    TextureSimple stone(nullptr, Symbol(u"stone"), std::move(pixels));
    // A texture and a queued vertex are left behind on purpose. The rectangle must flush the batch
    // before anything else and must not draw with the stale texture or depth test.
    canvas.state.setTexture(&stone);   // left behind by an earlier drawing
    canvas.queueVertex();
    canvas.setDepthTest(true);
    canvas.fillRectangle(math::Rectangle(10, 20, 100, 50), Color(1, 0, 0, 1));
    EXPECT_EQ(canvas.log.front(), "renderVertexBatch 1");
    const DrawRun& run = onlyRun();
    EXPECT_EQ(run.vertexType, 1);
    EXPECT_EQ(run.primitive, video::VertexRenderer::STRIP);
    ASSERT_EQ(run.positions.size(), 4u);
    // Rectangle(10, 20, 100, 50) spans x 10 to 110 and y 20 to 70. The strip goes from the high-y
    // left corner down, then across to the right side.
    const Vector3D corners[] = {{10, 70, 0}, {10, 20, 0}, {110, 70, 0}, {110, 20, 0}};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_TRUE(nearPoint(run.positions[i], corners[i])) << i;
        // Opaque red packs to 0xFFFF0000.
        EXPECT_EQ(run.colors[i], 0xFFFF0000u) << i;
    }
    EXPECT_EQ(run.texture, nullptr);
    EXPECT_FALSE(run.lighting);
    EXPECT_FALSE(run.culling);
    EXPECT_FALSE(run.depthTest);
    EXPECT_FALSE(run.depthWrite);
    EXPECT_TRUE(run.transformsApplied);
}

TEST_F(CanvasDrawingTest, AGradientGivesEachCornerItsColourSmoothlyShaded) {
    const Color upperLeft(1, 0, 0, 1), lowerLeft(0, 1, 0, 1), upperRight(0, 0, 1, 1), lowerRight(1, 1, 0, 1);
    // A flat shade model is left behind so the test can check that the gradient sets smooth
    // shading itself.
    canvas.state.setShadeModel(RenderState::SHADE_FLAT);   // left behind by an earlier drawing
    canvas.pushColor();
    canvas.multiplyColor(Color(1, 1, 1, 0.5f));
    canvas.fillRectangleGradient(math::Rectangle(0, 0, 20, 10), upperLeft, lowerLeft, upperRight, lowerRight);
    canvas.popColor();
    const DrawRun& run = onlyRun();
    ASSERT_EQ(run.colors.size(), 4u);
    const Color expected[] = {upperLeft, lowerLeft, upperRight, lowerRight};
    for (unsigned i = 0; i < 4; ++i) {
        // The tint's rgb is 1, so only alpha changes: each corner's alpha of 1 becomes 0.5.
        Color tinted = expected[i];
        tinted.m_a = 0.5f;
        EXPECT_EQ(run.colors[i], packed(tinted)) << i;
    }
    // The "upper" corners are at the larger y: upper-left is (0, 10) and lower-right is (20, 0).
    EXPECT_TRUE(nearPoint(run.positions[0], {0, 10, 0}));
    EXPECT_TRUE(nearPoint(run.positions[3], {20, 0, 0}));
    EXPECT_EQ(run.shadeModel, RenderState::SHADE_SMOOTH);
}

// ---- lines, outlines and circles --------------------------------------------------------------------------

TEST_F(CanvasDrawingTest, ALineIsATexturedQuadTwiceItsWidthAcross) {
    // A width of 2 puts each edge 2 from the centre line, so the quad is 4 across.
    canvas.drawLine({0, 0}, {0, 10}, Color(1, 1, 1, 1), 2);
    const DrawRun& run = onlyRun();
    ASSERT_EQ(run.positions.size(), 4u);
    // u across the line, v along it from 1 at the start to 0 at the end.
    const Vector3D corners[] = {{2, 0, 0}, {-2, 0, 0}, {2, 10, 0}, {-2, 10, 0}};
    const Vector2D uvs[] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_TRUE(nearPoint(run.positions[i], corners[i])) << i;
        EXPECT_EQ(run.uvs[i], uvs[i]) << i;
    }
    // The alpha test, which passes alpha greater than 0, is on only while the line draws and is
    // off again afterwards.
    EXPECT_TRUE(run.alphaTest);
    EXPECT_EQ(run.alphaFunction, RenderState::COMPARE_GREATER);
    EXPECT_EQ(run.alphaReference, 0.0f);
    EXPECT_TRUE(run.blend);
    EXPECT_EQ(run.depthFunction, RenderState::COMPARE_LESS_OR_EQUAL);
    EXPECT_FALSE(canvas.state.alphaTest()) << "the alpha test is off after the line";
}

TEST_F(CanvasDrawingTest, LinesInAnyDirectionReachTheirWidthSquareToEitherSide) {
    struct Case {
        Vector2D from, to;
        float width;
    };
    // The cases cover horizontal, slanted, backward diagonal and downward lines with different
    // widths, so no direction is special-cased.
    const Case cases[] = {{{0, 0}, {10, 0}, 1}, {{5, 5}, {8, 9}, 3}, {{0, 0}, {-4, -4}, 0.5f}, {{1, 2}, {1, -7}, 2}};
    for (const Case& c : cases) {
        canvas.runs.clear();
        // The extra arguments ask for depth and the additive style; the run must then have depth
        // test and depth write on.
        canvas.drawLine(c.from, c.to, Color(1, 1, 1, 1), c.width, true, RenderState::BLEND_ADDITIVE);
        const DrawRun& run = onlyRun();
        ASSERT_EQ(run.positions.size(), 4u);
        const Vector3D from(c.from.x, c.from.y, 0), to(c.to.x, c.to.y, 0);
        EXPECT_TRUE(nearPoint(run.pairCentre(0), from));
        EXPECT_TRUE(nearPoint(run.pairCentre(1), to));
        Vector3D along = to - from;
        along.normalize();
        for (unsigned i = 0; i < 4; ++i) {
            // The first pair belongs to the start point and the second to the end. Each corner
            // must be a full width away from its point and square to the line's direction.
            const Vector3D side = run.positions[i] - (i < 2 ? from : to);
            EXPECT_NEAR(side.length(), c.width, 1e-4f);
            EXPECT_NEAR(dot(side, along), 0.0f, 1e-4f);
        }
        EXPECT_TRUE(run.depthTest);
        EXPECT_TRUE(run.depthWrite);
        EXPECT_EQ(run.blendStyle, RenderState::BLEND_ADDITIVE);
    }
}

// The quads of a strip of joined quads: quad q at vertex 6q (each after the
// first joined by two repeated vertices).
std::vector<std::vector<Vector3D>> joinedQuads(const DrawRun& run) {
    // Takes vertices 6q to 6q + 3 as quad q, and stops when fewer than four remain. For example,
    // 28 vertices give quads starting at 0, 6, 12, 18 and 24.
    std::vector<std::vector<Vector3D>> quads;
    for (std::size_t first = 0; first + 4 <= run.positions.size(); first += 6)
        quads.emplace_back(run.positions.begin() + static_cast<std::ptrdiff_t>(first),
                           run.positions.begin() + static_cast<std::ptrdiff_t>(first + 4));
    return quads;
}

// A strip of joined quads: between two quads the last vertex of the one and
// the first of the next, repeated, and nothing else.
void expectJoinedQuads(const DrawRun& run, std::size_t quads) {
    // For five quads that is 4 + 6 x 4 = 28 vertices. Vertex 6q - 2 repeats the previous quad's
    // last vertex and 6q - 1 repeats the next quad's first, so the joining triangles have no area.
    ASSERT_EQ(run.positions.size(), 4 + 6 * (quads - 1));
    EXPECT_EQ(run.primitive, video::VertexRenderer::STRIP);
    for (std::size_t q = 1; q < quads; ++q) {
        EXPECT_EQ(run.positions[6 * q - 2], run.positions[6 * q - 3]) << "quad " << q;
        EXPECT_EQ(run.positions[6 * q - 1], run.positions[6 * q]) << "quad " << q;
    }
}

TEST_F(CanvasDrawingTest, ARectangleOutlineIsFourLinesAlongTheEdgesMovedOutByHalfTheThickness) {
    // With thickness 2 on a 0-to-10 square, each edge's centre line is moved out by 1. The edges
    // run up the left side, right along the top, down the right side and back along the bottom.
    canvas.drawRectangleOutline(0, 0, 10, 10, 2, Color(0, 1, 0, 1));
    ASSERT_EQ(canvas.runs.size(), 4u);
    const Vector3D ends[4][2] = {{{-1, -1, 0}, {-1, 11, 0}},
                                 {{-1, 11, 0}, {11, 11, 0}},
                                 {{11, 11, 0}, {11, -1, 0}},
                                 {{11, -1, 0}, {-1, -1, 0}}};
    for (unsigned e = 0; e < 4; ++e) {
        const DrawRun& run = canvas.runs[e];
        EXPECT_TRUE(nearPoint(run.pairCentre(0), ends[e][0])) << "edge " << e;
        EXPECT_TRUE(nearPoint(run.pairCentre(1), ends[e][1])) << "edge " << e;
        // Four across is twice the thickness, matching a line's quad being twice its width across.
        EXPECT_NEAR((run.positions[0] - run.positions[1]).length(), 4.0f, 1e-4f) << "2 x thickness across";
        EXPECT_EQ(run.colors[0], 0xFF00FF00u);
        EXPECT_FALSE(run.depthTest);
        EXPECT_EQ(run.blendStyle, RenderState::BLEND_NORMAL);
    }
}

TEST_F(CanvasDrawingTest, AnOutlinedRectangleIsItsFillThenItsOutlineInOneStripOfTheLineTexture) {
    canvas.fillRectangleOutlined(0, 0, 10, 20, Color(1, 0, 0, 1), 2, Color(0, 0, 1, 1));
    // A copy, because the runs are cleared below to draw the parts on their own for comparison.
    const DrawRun box = onlyRun();
    expectJoinedQuads(box, 5);
    const std::vector<std::vector<Vector3D>> quads = joinedQuads(box);
    // The fill: fillRectangle's corners, every one at the middle of the line
    // texture (opaque white there), in the fill's colour.
    canvas.runs.clear();
    canvas.fillRectangle(0, 0, 10, 20, Color(1, 0, 0, 1));
    EXPECT_EQ(quads[0], onlyRun().positions);
    for (unsigned i = 0; i < 4; ++i) {
        // Texture coordinate (0.5, 0.5) is the middle of the line texture, so the fill is drawn
        // with that texture and still shows its own colour.
        EXPECT_EQ(box.uvs[i], Vector2D(0.5f, 0.5f)) << i;
        EXPECT_EQ(box.colors[i], 0xFFFF0000u) << i;
    }
    // Then the outline's four edges as drawRectangleOutline draws them, each
    // with its corners and texture coordinates in the same order.
    canvas.runs.clear();
    canvas.drawRectangleOutline(0, 0, 10, 20, 2, Color(0, 0, 1, 1));
    ASSERT_EQ(canvas.runs.size(), 4u);
    for (unsigned e = 0; e < 4; ++e) {
        const DrawRun& edge = canvas.runs[e];
        EXPECT_EQ(quads[1 + e], edge.positions) << "edge " << e;
        for (unsigned i = 0; i < 4; ++i) {
            // Edge e is quad 1 + e, starting at vertex 6(1 + e).
            EXPECT_EQ(box.uvs[6 * (1 + e) + i], edge.uvs[i]) << "edge " << e;
            EXPECT_EQ(box.colors[6 * (1 + e) + i], 0xFF0000FFu) << "edge " << e;
        }
        EXPECT_EQ(box.texture, edge.texture) << "the lines' texture";
    }
    EXPECT_TRUE(box.blend);
    EXPECT_TRUE(box.alphaTest);
    EXPECT_FALSE(box.depthTest);
    EXPECT_FALSE(box.depthWrite);
    EXPECT_FALSE(canvas.state.alphaTest());
}

TEST_F(CanvasDrawingTest, ACircleOutlineIs48ClosedSegmentsAroundTheOrigin) {
    // With 48 segments each spans 7.5 degrees. For radius 20 each chord is 2 x 20 x sin 3.75
    // degrees, about 2.617. The first point is straight up at (0, 20).
    canvas.drawCircleOutline(20, Color(1, 1, 1, 1), 1);
    ASSERT_EQ(canvas.runs.size(), 48u);
    EXPECT_TRUE(nearPoint(canvas.runs.front().pairCentre(0), {0, 20, 0}));
    for (unsigned k = 0; k < 48; ++k) {
        const DrawRun& run = canvas.runs[k];
        const Vector3D start = run.pairCentre(0), end = run.pairCentre(1);
        EXPECT_NEAR(start.length(), 20.0f, 1e-3f) << k;
        EXPECT_NEAR((end - start).length(), 2 * 20 * std::sin(3.75f * 3.14159265f / 180), 1e-3f) << k;
        EXPECT_TRUE(nearPoint(canvas.runs[(k + 1) % 48].pairCentre(0), end, 1e-3f))
            << "segment " << k << " joins the next";
    }
    // The circle closes exactly: the last segment's end is the first point.
    const DrawRun& last = canvas.runs.back();
    const DrawRun& first = canvas.runs.front();
    // The pair sums are compared without halving, so the equality is exact rather than within a
    // tolerance.
    EXPECT_EQ(last.positions[2].x + last.positions[3].x, first.positions[0].x + first.positions[1].x);
    EXPECT_EQ(last.positions[2].y + last.positions[3].y, first.positions[0].y + first.positions[1].y);
}

TEST_F(CanvasDrawingTest, LinesUseTheLineTextureOrItsPlaceholder) {
    // A database registered as the default supplies the texture manager the canvas looks up the
    // line texture in. Reporting of missing textures is switched off because the first line runs
    // before the texture exists.
    auto* database = new KorveldDatabase(Symbol(u"drawing"), String(u"."));
    DatabaseRegistry::instance().add(database);
    DatabaseRegistry::instance().setDefaultName(Symbol(u"drawing"));
    TextureManager& textures = *database->textureManager();
    textures.setReportMissing(false);

    canvas.drawLine({0, 0}, {1, 0}, Color(1, 1, 1, 1), 1);
    // Looked up after the draw, so this is the same placeholder the line used.
    Texture* placeholder = textures.texture(Symbol(u"korveldCanvasLine"));
    EXPECT_TRUE(placeholder->isPlaceholder());
    EXPECT_EQ(onlyRun().texture, placeholder);

    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(16, 16, surface::RGBA8888);
    auto* line = new TextureSimple(database, Symbol(u"korveldCanvasLine"), std::move(pixels));
    // Once a real texture with that name is in the manager, later lines must pick it up instead of
    // the placeholder.
    textures.add(line);
    canvas.runs.clear();
    canvas.drawStyledLine({0, 0, 0}, {1, 0, 0}, Color(1, 1, 1, 1), 1);
    EXPECT_EQ(onlyRun().texture, line);
    // The registry is torn down so later tests do not see this default database.
    DatabaseRegistry::destroyInstance();
}

// ---- 2D strips --------------------------------------------------------------------------------------------

TEST_F(CanvasDrawingTest, A2DStripHasAPairOfEdgePointsSquareToEachSegment) {
    LineStyle style = flatStyle(2);
    style.m_lineWidthEnd = 4;
    // With fading from the start, alpha falls from 255 to 0 across the strip's points; the middle
    // point gets 127.
    style.m_fadeOutStart = 0;   // fading out along the whole strip
    style.m_tOffset = 0.25f;
    style.m_sLeft = 0.125f;
    style.m_sRight = 0.875f;
    canvas.drawLineStrip2D(listOf<Vector2D>({{0, 0}, {0, 10}, {10, 10}}), style, false);
    const DrawRun& run = onlyRun();
    EXPECT_EQ(run.primitive, video::VertexRenderer::STRIP);
    ASSERT_EQ(run.positions.size(), 6u);
    // Widths 2, 3 and 4; the first two points are reached going up, the last going right.
    const Vector3D expected[] = {{1, 0, 0}, {-1, 0, 0}, {1.5f, 10, 0}, {-1.5f, 10, 0}, {10, 8, 0}, {10, 12, 0}};
    // Each pair's even vertex lies to the right of the direction of travel. Going up, that is +x,
    // so (1, 0, 0) comes first. Going right, it is -y, so (10, 8, 0) comes first.
    const std::uint8_t alphas[] = {255, 127, 0};
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_TRUE(nearPoint(run.positions[i], expected[i])) << i;
        EXPECT_EQ(run.colors[i] >> 24, alphas[i / 2]) << i;
        // Without a texture v stays at its start.
        EXPECT_EQ(run.uvs[i], Vector2D(i % 2 == 0 ? 0.125f : 0.875f, 0.25f)) << i;
    }
    // The strip must leave the colour stack empty and the alpha test off.
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_FALSE(canvas.state.alphaTest());
}

TEST_F(CanvasDrawingTest, A2DStripOnScreenGoesThroughTheEngineViewAndItsTextureRunsByScreenLength) {
    video::View2D view;
    // 25 x 18.75 world units map onto 800 x 600 pixels, which is 32 pixels a unit. The origin at
    // screen y 600 flips y. For example, (1, 1) becomes (32, 568), and the half width of 0.5 units
    // becomes 16 pixels.
    view.setSizes(Vector2D(25, 18.75f), Vector2D(800, 600));
    view.m_screenOrigin = Vector2D(0, 600);   // world y up, screen y down from the top
    Canvas::setEngineView(&view);
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(64, 64, surface::RGB888);
    TextureSimple texture(nullptr, Symbol(u"rope"), std::move(pixels));
    LineStyle style = flatStyle(1);
    style.m_texture = &texture;
    style.m_tScale = 2;

    canvas.drawLineStrip2D(listOf<Vector2D>({{1, 1}, {1, 3}}), style, true);
    const DrawRun& run = onlyRun();
    ASSERT_EQ(run.positions.size(), 4u);
    // The strip from (1, 1) to (1, 3) goes up in the world, so the end point (1, 3) lands at
    // screen y 600 - 96 = 504.
    EXPECT_TRUE(nearPoint(run.positions[0], {32 + 16, 600 - 32, 0}));
    EXPECT_TRUE(nearPoint(run.positions[3], {32 - 16, 600 - 96, 0}));
    // Two world units are 64 pixels: v advances 64 x tScale / 64.
    EXPECT_FLOAT_EQ(run.uvs[2].y, 2.0f);

    canvas.runs.clear();
    // Without the view, the same strip is in world units: half width 0.5, and v advances 2 x 2 /
    // 64 = 0.0625.
    canvas.drawLineStrip2D(listOf<Vector2D>({{1, 1}, {1, 3}}), style, false);
    EXPECT_TRUE(nearPoint(onlyRun().positions[0], {1.5f, 1, 0}));
    EXPECT_FLOAT_EQ(onlyRun().uvs[2].y, 2.0f * 2 / 64);
}

TEST_F(CanvasDrawingTest, A2DSplineIsSampledInTheStyleStepsPerSegment) {
    math::CatmullRomSpline2D spline;
    // Five evenly spaced points give two drawable segments, between 0 and 1 and between 1 and 2.
    // Four steps each plus the start make 9 pairs, 0.25 apart.
    for (float x : {-1.0f, 0.0f, 1.0f, 2.0f, 3.0f}) spline.m_point.put(Vector2D(x, 0));
    spline.rebuild();
    LineStyle style = flatStyle(1);
    style.m_steps = 4;
    canvas.drawSpline2D(spline, style, false);
    const DrawRun& run = onlyRun();
    // The start and four points in each of the two segments.
    ASSERT_EQ(run.positions.size(), 18u);
    for (unsigned k = 0; k < 9; ++k) EXPECT_TRUE(nearPoint(run.pairCentre(k), {0.25f * k, 0, 0})) << k;
}

// ---- what draws nothing -------------------------------------------------------------------------------------

TEST_F(CanvasDrawingTest, ListsTooShortAndInvisibleStylesDrawNothingAndLeaveTheBatch) {
    // Each case runs with one queued vertex. The log must stay empty and the batch must still hold
    // that vertex, which shows that nothing was flushed or drawn. The cases are: too few points, a
    // fully transparent style, and a curve whose points all coincide.
    math::CatmullRomSpline3D threePoints;
    for (float x : {0.0f, 1.0f, 2.0f}) threePoints.m_point.put(Vector3D(x, 0, 0));
    threePoints.rebuild();
    math::CatmullRomSpline3D fivePoints;
    for (float x : {-1.0f, 0.0f, 1.0f, 2.0f, 3.0f}) fivePoints.m_point.put(Vector3D(x, 0, 0));
    fivePoints.rebuild();
    math::CatmullRomSpline3D allAtOnePoint;
    for (int i = 0; i < 5; ++i) allAtOnePoint.m_point.put(Vector3D(0, 0, 0));
    allAtOnePoint.rebuild();
    math::CatmullRomSpline2D threePoints2D;
    for (float x : {0.0f, 1.0f, 2.0f}) threePoints2D.m_point.put(Vector2D(x, 0));
    threePoints2D.rebuild();
    LineStyle transparent = flatStyle(1);
    transparent.m_color = Color(1, 1, 1, 0);
    const LineStyle style = flatStyle(1);

    struct Case {
        const char* what;
        std::function<void(Canvas&)> draw;
    };
    const std::vector<Case> cases = {
        {"polyline of one point", [&](Canvas& c) { c.drawPolyline(listOf<Vector3D>({{0, 0, 0}}), style); }},
        {"empty polyline", [&](Canvas& c) { c.drawPolyline(container::Vector<Vector3D>(), style); }},
        {"curve of three points", [&](Canvas& c) { c.drawCurve(threePoints, style); }},
        {"curve in a transparent style", [&](Canvas& c) { c.drawCurve(fivePoints, transparent); }},
        {"curve of no length", [&](Canvas& c) { c.drawCurve(allAtOnePoint, style); }},
        {"2D strip of one point", [&](Canvas& c) { c.drawLineStrip2D(listOf<Vector2D>({{0, 0}}), style, false); }},
        {"2D spline of three points", [&](Canvas& c) { c.drawSpline2D(threePoints2D, style, false); }},
    };
    for (const Case& c : cases) {
        canvas.log.clear();
        canvas.vertexBatch().reset();
        canvas.queueVertex();
        c.draw(canvas);
        EXPECT_TRUE(canvas.log.empty()) << c.what;
        EXPECT_EQ(canvas.vertexBatch().vertexCount(), 1u) << c.what;
    }
    // The batch is cleared so the queued vertex is not counted when checking that no run was
    // drawn.
    canvas.vertexBatch().reset();
    EXPECT_TRUE(canvas.runs.empty());

    // The same five-point curve does draw in a visible style, so the transparent case was skipped
    // for its alpha alone.
    canvas.drawCurve(fivePoints, style);
    EXPECT_EQ(canvas.runs.size(), 1u) << "the same curve draws in a visible style";
}

// ---- 3D strips and curves ------------------------------------------------------------------------------------

TEST_F(CanvasDrawingTest, APolylineIsOneStripInTheStyleAndTheCurrentColour) {
    LineStyle style = flatStyle(2);
    // The style's lighting, culling and blend settings must reach the run. The shade model left at
    // flat must be replaced by smooth.
    style.m_lit = true;
    style.m_cull = false;
    style.m_blend = RenderState::BLEND_ADDITIVE;
    canvas.state.setShadeModel(RenderState::SHADE_FLAT);
    canvas.drawPolyline(listOf<Vector3D>({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}), style);
    const DrawRun& run = onlyRun();
    ASSERT_EQ(run.positions.size(), 6u);
    EXPECT_TRUE(nearPoint(run.pairCentre(1), {4, 0, 0}));
    // Width 2 gives half width 1. The first vertex lies right of the +x direction, at y = -1.
    EXPECT_TRUE(nearPoint(run.positions[0], {0, -1, 0}));
    EXPECT_TRUE(run.lighting);
    EXPECT_FALSE(run.culling);
    EXPECT_EQ(run.blendStyle, RenderState::BLEND_ADDITIVE);
    EXPECT_EQ(run.shadeModel, RenderState::SHADE_SMOOTH);
    EXPECT_TRUE(run.transformsApplied);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
}

TEST_F(CanvasDrawingTest, AStyledLineIsAFlatTwoPointStripWithTheAlphaTestWithoutACamera) {
    // No camera is set in this fixture, so the line stays flat in the x-y plane. The width of 2
    // gives edges at y = plus or minus 1.
    canvas.drawStyledLine({0, 0, 0}, {4, 0, 0}, Color(1, 0, 0, 1), 2, true, RenderState::BLEND_MODULATE);
    const DrawRun& run = onlyRun();
    ASSERT_EQ(run.positions.size(), 4u);
    const Vector3D expected[] = {{0, -1, 0}, {0, 1, 0}, {4, -1, 0}, {4, 1, 0}};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_TRUE(nearPoint(run.positions[i], expected[i])) << i;
        EXPECT_EQ(run.colors[i], 0xFFFF0000u) << i;
    }
    EXPECT_FALSE(run.lighting);
    EXPECT_FALSE(run.culling);
    EXPECT_TRUE(run.depthTest);
    EXPECT_TRUE(run.depthWrite);
    EXPECT_TRUE(run.alphaTest);
    EXPECT_EQ(run.alphaFunction, RenderState::COMPARE_GREATER);
    EXPECT_EQ(run.blendStyle, RenderState::BLEND_MODULATE);
    EXPECT_FALSE(canvas.state.alphaTest());
}

TEST_F(CanvasDrawingTest, ACurveIsSampledPerSegmentWithItsFadesAlongTheLength) {
    math::CatmullRomSpline3D spline;
    for (float x : {-1.0f, 0.0f, 1.0f, 2.0f, 3.0f}) spline.m_point.put(Vector3D(x, 0, 0));
    spline.rebuild();
    LineStyle style = flatStyle(1);
    style.m_steps = 4;
    style.m_fadeOutStart = 0;
    style.m_color = Color(0, 1, 0, 1);
    canvas.state.setShadeModel(RenderState::SHADE_FLAT);
    canvas.drawCurve(spline, style);
    const DrawRun& run = onlyRun();
    ASSERT_EQ(run.positions.size(), 18u);
    for (unsigned k = 0; k < 9; ++k) {
        EXPECT_TRUE(nearPoint(run.pairCentre(k), {0.25f * k, 0, 0})) << k;
        EXPECT_EQ(run.colors[2 * k] & 0xFFFFFFu, 0x00FF00u) << "the style's colour, " << k;
        // The alpha falls linearly with length, from 255 at the first pair to 0 at the ninth,
        // within 1 for rounding.
        EXPECT_NEAR(static_cast<float>(run.colors[2 * k] >> 24), 255.0f * (1 - k / 8.0f), 1.0f) << k;
    }
    EXPECT_EQ(run.shadeModel, RenderState::SHADE_SMOOTH);
}

// ---- triangles and boxes ---------------------------------------------------------------------------------------

TEST_F(CanvasDrawingTest, ATriangleIsOneUntexturedListWithDepth) {
    // Depth is switched off beforehand, and the triangle must still draw with depth test and depth
    // write on.
    canvas.setDepthTest(false);
    canvas.fillTriangle3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Color(0, 0, 1, 1));
    const DrawRun& run = onlyRun();
    // A triangle uses primitive code 0, not STRIP.
    EXPECT_EQ(run.primitive, 0);
    ASSERT_EQ(run.positions.size(), 3u);
    EXPECT_TRUE(nearPoint(run.positions[1], {1, 0, 0}));
    EXPECT_EQ(run.colors[2], 0xFF0000FFu);
    EXPECT_TRUE(run.depthTest);
    EXPECT_TRUE(run.depthWrite);
    EXPECT_FALSE(run.lighting);
    EXPECT_EQ(run.texture, nullptr);
}

TEST_F(CanvasDrawingTest, ABoxHasSixOutwardFacesCulledFromInside) {
    // Centre (1, 2, 3) with extents 0.5, 1 and 2. The faces are expected in the order +z, -z, -x,
    // +x, +y, -y.
    const math::Box box(Vector3D(1, 2, 3), Vector3D(0.5f, 1, 2));
    const Vector3D normals[] = {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (bool withNormals : {false, true}) {
        canvas.runs.clear();
        canvas.fillBox3D(box, Color(1, 1, 0, 1), withNormals, false);
        ASSERT_EQ(canvas.runs.size(), 6u);
        for (unsigned f = 0; f < 6; ++f) {
            const DrawRun& run = canvas.runs[f];
            // With normals the vertices come in format 3, and lighting is on; without normals they
            // come in format 1.
            EXPECT_EQ(run.vertexType, withNormals ? 3 : 1);
            EXPECT_EQ(run.primitive, video::VertexRenderer::STRIP);
            ASSERT_EQ(run.positions.size(), 4u);
            Vector3D reach = normals[f];
            reach *= box.extents;
            for (unsigned i = 0; i < 4; ++i) {
                // On the face's plane, at a corner of the box.
                const Vector3D offset = run.positions[i] - box.center;
                // A vertex is on the face's plane when its offset along the normal equals the
                // extent. It is at a corner when each offset component has the size of the
                // matching extent.
                EXPECT_NEAR(dot(offset, normals[f]), dot(reach, normals[f]), 1e-5f) << f << " " << i;
                EXPECT_NEAR(std::fabs(offset.x), 0.5f, 1e-5f);
                EXPECT_NEAR(std::fabs(offset.y), 1.0f, 1e-5f);
                EXPECT_NEAR(std::fabs(offset.z), 2.0f, 1e-5f);
                if (withNormals) {
                    EXPECT_TRUE(nearPoint(run.normals[i], normals[f])) << f;
                }
            }
            // The first triangle turns counter-clockwise seen from outside, and
            // the four corners are distinct.
            const Vector3D turn = cross(run.positions[1] - run.positions[0], run.positions[2] - run.positions[0]);
            // The first triangle turns counter-clockwise from outside while clockwise faces are
            // culled, so faces seen from inside the box are dropped.
            EXPECT_GT(dot(turn, normals[f]), 0.0f) << "face " << f;
            EXPECT_GT((run.positions[3] - run.positions[0]).length(), 0.0f);
            EXPECT_TRUE(run.culling);
            EXPECT_EQ(run.cullFace, RenderState::CULL_CLOCKWISE);
            EXPECT_EQ(run.shadeModel, RenderState::SHADE_FLAT);
            EXPECT_EQ(run.lighting, withNormals);
            // With the last argument false, the runs have depth testing off.
            EXPECT_FALSE(run.depthTest);
        }
    }
}

TEST_F(CanvasDrawingTest, ABoxOutlineIsItsTwelveEdges) {
    const math::Box box(Vector3D(0, 0, 0), Vector3D(1, 2, 3));
    // Extents 1, 2 and 3 give edges of length 2, 4 and 6, which is 2 x (axis + 1).
    canvas.drawBox3DOutline(box, 0.5f, Color(1, 1, 1, 1), true);
    ASSERT_EQ(canvas.runs.size(), 12u);
    unsigned alongAxis[3] = {0, 0, 0};
    for (const DrawRun& run : canvas.runs) {
        const Vector3D edge = run.pairCentre(1) - run.pairCentre(0);
        const float lengths[3] = {std::fabs(edge.x), std::fabs(edge.y), std::fabs(edge.z)};
        for (unsigned axis = 0; axis < 3; ++axis)
            if (lengths[axis] > 1e-4f) {
                ++alongAxis[axis];
                EXPECT_NEAR(lengths[axis], 2 * (axis + 1.0f), 1e-4f);
            }
        EXPECT_TRUE(run.depthTest);
    }
    EXPECT_EQ(alongAxis[0], 4u);
    EXPECT_EQ(alongAxis[1], 4u);
    EXPECT_EQ(alongAxis[2], 4u);
}

// ---- height-map grids -------------------------------------------------------------------------------------------

TEST_F(CanvasDrawingTest, HeightMapGridsDrawEveryEdgeColouredAgainstTheLevel) {
    // Three rows of two samples: 2 x 2 edges along the rows, 3 across.
    math::HeightMap map(Size2D(3, 2), Vector3D(1, 1, 1));
    map.setHeight(0, 0, 0);
    map.setHeight(0, 1, 0);
    map.setHeight(1, 0, 0);
    map.setHeight(1, 1, 5);
    map.setHeight(2, 0, 5);
    map.setHeight(2, 1, 5);
    map.computeVertices();

    canvas.drawHeightMapGrid(map);
    ASSERT_EQ(canvas.runs.size(), 7u);
    // Only the rgb is compared, so the plain grid's colour is checked whatever its alpha.
    for (const DrawRun& run : canvas.runs) EXPECT_EQ(run.colors[0] & 0xFFFFFFu, packed(Color(0.6f, 0.25f, 0.25f, 1)) & 0xFFFFFFu);

    const std::uint32_t blue = 0xFF0000FFu, magenta = 0xFFFF00FFu, red = 0xFFFF0000u;
    struct Case {
        float level;
        // The world matrix lift is added to every height before the comparison. For example, with
        // lift 3 the heights 0 and 5 become 3 and 8, both above level 1, so all 7 edges are red.
        float lift;   // the world matrix's y translation
        unsigned blues, magentas, reds;
    };
    // Edges by their two heights: (0, 0) twice, (0, 5) three times, (5, 5) twice.
    const Case cases[] = {{1, 0, 2, 3, 2}, {10, 0, 7, 0, 0}, {-1, 0, 0, 0, 7}, {1, 3, 0, 0, 7}, {-3, -6, 2, 3, 2}};
    for (const Case& c : cases) {
        canvas.runs.clear();
        canvas.pushMatrix();
        canvas.translate(0, c.lift, 0);
        canvas.drawHeightMapGridAgainstLevel(map, c.level);
        canvas.popMatrix();
        unsigned counts[3] = {0, 0, 0};
        for (const DrawRun& run : canvas.runs) {
            counts[0] += run.colors[0] == blue;
            counts[1] += run.colors[0] == magenta;
            counts[2] += run.colors[0] == red;
        }
        EXPECT_EQ(counts[0], c.blues) << "level " << c.level << " lift " << c.lift;
        EXPECT_EQ(counts[1], c.magentas) << "level " << c.level << " lift " << c.lift;
        EXPECT_EQ(counts[2], c.reds) << "level " << c.level << " lift " << c.lift;
    }
}

// ---- the debug draw queue ---------------------------------------------------------------------------------------

TEST_F(CanvasDrawingTest, TheDebugQueueDrawsItsLinesThenItsTriangles) {
    // The triangle is queued first, yet both lines are drawn before it, in the order they were
    // added. The triangle comes last as a list.
    video::DebugDrawQueue& queue = canvas.debugDrawQueue();
    queue.addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Color(0, 1, 0, 1));
    queue.addLine({0, 0, 0}, {1, 0, 0}, Color(1, 0, 0, 1));
    queue.addLine({0, 0, 0}, {0, 1, 0}, Color(0, 0, 1, 1));
    queue.render(canvas);
    ASSERT_EQ(canvas.runs.size(), 3u);
    EXPECT_EQ(canvas.runs[0].colors[0], 0xFFFF0000u);
    EXPECT_EQ(canvas.runs[1].colors[0], 0xFF0000FFu);
    EXPECT_EQ(canvas.runs[2].primitive, 0);
    EXPECT_EQ(canvas.runs[2].colors[0], 0xFF00FF00u);
    canvas.runs.clear();
    // After a render the queue is empty, so a second render draws nothing.
    queue.render(canvas);
    EXPECT_TRUE(canvas.runs.empty()) << "each record is drawn once";
}

// ---- on the recording device ----------------------------------------------------------------------------------

class CanvasDrawingDeviceTest : public video_testing::FakeDeviceTest {};

TEST_F(CanvasDrawingDeviceTest, EachPrimitiveIsOneDeviceDrawAndBlendingFollowsTheColour) {
    // A real DirectX canvas on the fake device. Calls are cleared after the window opens, so only
    // the drawing's own device calls are counted.
    auto* canvas = new video::DirectXCanvas();
    Canvas::setInstance(canvas);
    openWindow();
    fake->calls.clear();
    namespace g = platform::graphics;

    canvas->fillRectangle(0, 0, 10, 10, Color(1, 1, 1, 1));
    EXPECT_EQ(fake->renderStates[g::RS_ALPHA_BLEND_ENABLE], 0u);
    canvas->fillRectangle(0, 0, 10, 10, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(fake->renderStates[g::RS_ALPHA_BLEND_ENABLE], 1u);
    // Each rectangle is exactly one device draw call, and both calls are identical whatever their
    // alpha.
    EXPECT_EQ(fake->callsStartingWith("drawPrimitive"),
              (std::vector<std::string>{"drawPrimitive 5 142 4", "drawPrimitive 5 142 4"}));

    fake->calls.clear();
    canvas->drawCircleOutline(50, Color(1, 1, 1, 1), 2);
    // Each of the circle's 48 segments is its own device draw call.
    EXPECT_EQ(fake->countCalls("drawPrimitive"), 48u);
}

}  // namespace
