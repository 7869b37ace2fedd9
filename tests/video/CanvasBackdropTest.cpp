// The canvas's sky box and sea drawing on a canvas that records the runs of its
// vertex renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "math/CatmullRomSpline2D.h"
#include "surface/Surface.h"
#include "texture/TextureSimple.h"
#include "video/Camera.h"
#include "video/RenderSettings.h"
#include "video/VertexRenderer.h"
#include "video/VideoTesting.h"
#include "video/WaterSurface.h"

namespace {

using math::Vector2D;
using math::Vector3D;
using video::Canvas;

// A snapshot of one run of the vertex renderer. The vertices are split into position, texture
// coordinate and packed colour. The flags and shade model are the render states in force when the
// run was drawn. worldTranslation is where the world matrix puts the origin. clipFar is the
// camera's far clip at that moment, or 0 when the canvas has no camera.
struct DrawnRun {
    std::vector<Vector3D> positions;
    std::vector<Vector2D> uvs;
    std::vector<std::uint32_t> colors;
    Texture* texture = nullptr;
    bool lighting = true;
    bool culling = true;
    bool depthTest = true;
    bool depthWrite = true;
    bool blend = false;
    video::RenderState::ShadeModel shadeModel = 0;
    Vector3D worldTranslation;
    float clipFar = 0.0f;
};

class BackdropCanvas : public video_testing::RecordingCanvas {
public:
    // Calls the recording base first, so its log still gets the entry, and then copies the run.
    // The static cast requires that every renderer handed to the canvas here is a
    // DirectXVertexRenderer. Only the coloured-vertex list is read, so a run in another vertex
    // format records no positions.
    void renderVertexRenderer(video::VertexRenderer& renderer) override {
        RecordingCanvas::renderVertexRenderer(renderer);
        const auto& collected = static_cast<video::DirectXVertexRenderer&>(renderer);
        DrawnRun run;
        for (const auto& v : collected.coloredVertices()) {
            run.positions.emplace_back(v.x, v.y, v.z);
            run.uvs.emplace_back(v.u, v.v);
            run.colors.push_back(v.color);
        }
        const video::RenderState& s = renderState();
        run.texture = s.texture();
        run.lighting = s.lighting();
        run.culling = s.culling();
        run.depthTest = s.depthTest();
        run.depthWrite = s.depthWrite();
        run.blend = s.blend();
        run.shadeModel = s.shadeModel();
        // Transforming the origin gives the translation part of the world matrix. For example, a
        // sky box drawn around the camera at (1, 2, 3) records (1, 2, 3).
        run.worldTranslation = topMatrix(WORLD).transformPoint(Vector3D(0, 0, 0));
        // Read at draw time, so the sea test can see the far clip the sea sets while it draws, not
        // the 250 that SetUp set.
        run.clipFar = camera() ? camera()->clipFar() : 0.0f;
        runs.push_back(run);
    }
    std::vector<DrawnRun> runs;
};

::testing::AssertionResult nearVertex(const Vector3D& actual, const Vector3D& expected, float tolerance = 1e-3f) {
    // Each axis is checked on its own against an absolute tolerance. The failure message prints
    // both points so a wrong corner can be found at once.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// A 4 x 4 RGBA texture with no database; the texture takes the pixel surface. Each call makes a
// distinct texture, so tests can tell faces apart by pointer.
std::unique_ptr<Texture> backdropTexture() {
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(4, 4, surface::RGBA8888);
    return std::make_unique<TextureSimple>(nullptr, Symbol(u"backdrop"), std::move(pixels));
}

// A water given as lists.
class TestWater : public video::WaterSurface {
public:
    // Every override answers straight from the public lists below. An index must be below the
    // matching count, because the lists are read without a check.
    unsigned resolution() const override { return cells; }
    unsigned layerCount() const override { return static_cast<unsigned>(layers.size()); }
    const video::RenderSettings& layer(unsigned index) const override { return layers[index]; }
    unsigned quadCount() const override { return static_cast<unsigned>(quads.size()); }
    video::WaterQuad quad(unsigned index) const override { return quads[index]; }
    unsigned ribbonCount() const override { return static_cast<unsigned>(ribbons.size()); }
    video::WaterRibbon ribbon(unsigned index) const override { return ribbons[index]; }

    // Defaults to one cell, which the first sea test relies on.
    unsigned cells = 1;
    std::vector<video::RenderSettings> layers;
    std::vector<video::WaterQuad> quads;
    std::vector<video::WaterRibbon> ribbons;
};

class CanvasBackdropTest : public ::testing::Test {
protected:
    // The state is reset so no test inherits render states. The camera values feed the numbers the
    // tests expect: the sky box's half size 130 is (10 + 250) / 2, and its world translation is
    // the camera position (1, 2, 3).
    void SetUp() override {
        canvas.state.reset();
        camera.setPosition(Vector3D(1, 2, 3));
        camera.setClipNear(10);
        camera.setClipFar(250);
        canvas.setCamera(&camera);
    }

    BackdropCanvas canvas;
    video::Camera camera;
};

// ---- the sky box ----------------------------------------------------------------------------

TEST_F(CanvasBackdropTest, TheSkyBoxDrawsItsFacesAroundTheCameraInItsOrder) {
    // The vector owns the six textures, while faces holds the raw pointers renderSkyBox takes.
    std::vector<std::unique_ptr<Texture>> textures;
    Texture* faces[6];
    for (Texture*& face : faces) {
        textures.push_back(backdropTexture());
        face = textures.back().get();
    }
    canvas.renderSkyBox(faces);
    ASSERT_EQ(canvas.runs.size(), 6u);
    // The faces come out in this order, so run k draws faces[order[k]]. For example, the first run
    // is face 2.
    const int order[] = {2, 1, 3, 0, 4, 5};
    // The half size is the mean of the clip distances.
    const float s = 130.0f;
    // Each face's first and last corner.
    const Vector3D first[] = {{-s, s, -s}, {s, s, s}, {-s, s, s}, {s, s, -s}, {-s, s, -s}, {-s, -s, -s}};
    // These corners are relative to the camera, since each run's world translation already carries
    // the camera position.
    const Vector3D last[] = {{-s, -s, s}, {s, -s, -s}, {s, -s, s}, {-s, -s, -s}, {s, s, s}, {s, -s, s}};
    for (int k = 0; k < 6; ++k) {
        const DrawnRun& run = canvas.runs[k];
        const int face = order[k];
        EXPECT_EQ(run.texture, faces[face]) << k;
        ASSERT_EQ(run.positions.size(), 4u);
        EXPECT_TRUE(nearVertex(run.positions[0], first[face])) << face;
        EXPECT_TRUE(nearVertex(run.positions[3], last[face])) << face;
        EXPECT_TRUE(nearVertex(run.worldTranslation, Vector3D(1, 2, 3)));
        // The texture runs from u = 1, v = 0 at the first corner to u = 0, v = 1 at the last.
        EXPECT_EQ(run.uvs[0].x, 1.0f);
        EXPECT_EQ(run.uvs[0].y, 0.0f);
        EXPECT_EQ(run.uvs[3].x, 0.0f);
        EXPECT_EQ(run.uvs[3].y, 1.0f);
        // With depth writes off, anything drawn after the sky is never hidden by it. With culling
        // off, the faces show from inside the box.
        EXPECT_FALSE(run.lighting || run.culling || run.depthTest || run.depthWrite);
        // Opaque white leaves each face's texture unchanged.
        EXPECT_EQ(run.colors[0], 0xFFFFFFFFu);
    }
    // The sky box must leave the world matrix back at identity after drawing.
    EXPECT_TRUE(canvas.topMatrix(Canvas::WORLD) == math::Matrix());
}

// Faces 4 and 5 come last in the drawing order, so with only those set, the two runs are top then
// bottom.
TEST_F(CanvasBackdropTest, MissingSkyFacesAreSkipped) {
    auto top = backdropTexture();
    auto bottom = backdropTexture();
    Texture* faces[6] = {nullptr, nullptr, nullptr, nullptr, top.get(), bottom.get()};
    canvas.renderSkyBox(faces);
    ASSERT_EQ(canvas.runs.size(), 2u);
    EXPECT_EQ(canvas.runs[0].texture, top.get());
    EXPECT_EQ(canvas.runs[1].texture, bottom.get());
}

TEST_F(CanvasBackdropTest, AnOrthographicCameraOrNoneShowsNoSkyAndFlushesNothing) {
    auto texture = backdropTexture();
    Texture* faces[6] = {texture.get(), nullptr, nullptr, nullptr, nullptr, nullptr};
    camera.setProjection(video::Camera::ORTHOGRAPHIC);
    canvas.setCamera(&camera);
    // A queued vertex would be flushed, and logged, by any drawing. An empty log at the end shows
    // that the sky box without a camera touched neither the batch nor the renderer.
    canvas.queueVertex();
    canvas.log.clear();
    canvas.renderSkyBox(faces);
    canvas.clearCamera();
    canvas.log.clear();
    canvas.renderSkyBox(faces);
    EXPECT_TRUE(canvas.runs.empty());
    EXPECT_TRUE(canvas.log.empty());
}

// ---- the sea ----------------------------------------------------------------------------------

TEST_F(CanvasBackdropTest, AWaterOfResolutionOneIsOneCellPerLayer) {
    // Two layers with resolution 1. Only the second has a texture, yet both are drawn, each as its
    // own run.
    TestWater water;
    auto texture = backdropTexture();
    water.layers.resize(2);
    water.layers[1].m_texture = texture.get();
    canvas.renderWater(water);
    ASSERT_EQ(canvas.runs.size(), 2u);
    // With one cell, that cell spans the whole sea, 30000 on each side.
    const float c = 30000.0f;
    // The first four vertices are the cell's strip. The last two repeat vertices to stitch the row
    // to a next one, and they are present even with a single row.
    const Vector3D expected[] = {{0, 0, 0}, {c, 0, 0}, {0, 0, c}, {c, 0, c}, {c, 0, c}, {c, 0, 0}};
    for (const DrawnRun& run : canvas.runs) {
        ASSERT_EQ(run.positions.size(), 6u);
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(nearVertex(run.positions[i], expected[i])) << i;
        // The grid starts 15,000 back in x and z, drawn while the far clip is 10,000.
        EXPECT_TRUE(nearVertex(run.worldTranslation, Vector3D(-15000, 0, -15000)));
        // The far clip is raised to 10000 while the sea draws. The test at 210 checks that it goes
        // back to 250.
        EXPECT_EQ(run.clipFar, 10000.0f);
        EXPECT_FALSE(run.culling || run.depthTest || run.depthWrite);
        EXPECT_EQ(run.shadeModel, video::RenderState::SHADE_FLAT);
    }
    // The textured layer maps the whole sea once.
    const DrawnRun& textured = canvas.runs[1];
    // The far corner (c, 0, c) gets texture coordinates (1, 1) and the corner (0, 0, c) gets (0,
    // 1), so the texture spans the grid exactly once.
    EXPECT_EQ(textured.uvs[3].x, 1.0f);
    EXPECT_EQ(textured.uvs[3].y, 1.0f);
    EXPECT_EQ(textured.uvs[2].x, 0.0f);
    EXPECT_EQ(textured.uvs[2].y, 1.0f);
}

TEST_F(CanvasBackdropTest, EachLayerIsOneStripOfRowsStitchedTogether) {
    TestWater water;
    // With n = 3: three rows of 2 x 4 = 8 vertices make 24, and two stitching vertices per row add
    // 6, giving 30.
    water.cells = 3;
    water.layers.resize(1);
    canvas.renderWater(water);
    ASSERT_EQ(canvas.runs.size(), 1u);
    // 2n(n + 1) + 2n vertices.
    EXPECT_EQ(canvas.runs[0].positions.size(), 30u);
}

// After the sea, the camera's far clip, the projection matrix and the world stack depth must all
// be as they were before it.
TEST_F(CanvasBackdropTest, TheFarClipAndTheWorldMatrixAreAsTheyWereAfterTheSea) {
    TestWater water;
    water.layers.resize(1);
    canvas.renderWater(water);
    EXPECT_EQ(camera.clipFar(), 250.0f);
    EXPECT_TRUE(canvas.topMatrix(Canvas::PROJECTION) == camera.matrices().m_projectionMatrix);
    EXPECT_TRUE(nearVertex(canvas.topMatrix(Canvas::WORLD).transformPoint(Vector3D(0, 0, 0)), Vector3D(0, 0, 0)));
    EXPECT_EQ(canvas.matrixStack(Canvas::WORLD).size(), 1u);
}

// A quad's corners are drawn about its own centre, at plus or minus halfX in x and halfZ in z,
// with y = 0. Its position goes into the world matrix instead.
TEST_F(CanvasBackdropTest, WaterQuadsLieFlatAtTheirPlace) {
    TestWater water;
    video::RenderSettings settings;
    video::WaterQuad quad;
    quad.settings = &settings;
    quad.position = Vector3D(5, 0, 7);
    quad.halfX = 2;
    quad.halfZ = 3;
    water.quads.push_back(quad);
    canvas.renderWater(water);
    ASSERT_EQ(canvas.runs.size(), 1u);
    const DrawnRun& run = canvas.runs[0];
    const Vector3D expected[] = {{-2, 0, 3}, {2, 0, 3}, {-2, 0, -3}, {2, 0, -3}};
    ASSERT_EQ(run.positions.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(nearVertex(run.positions[i], expected[i])) << i;
    // A looser tolerance is used for the translation here than for the corners.
    EXPECT_TRUE(nearVertex(run.worldTranslation, Vector3D(5, 0, 7), 1e-2f));
    EXPECT_FALSE(run.depthTest || run.depthWrite);
}

TEST_F(CanvasBackdropTest, ARibbonFollowsItsLineWithPairsOfVertices) {
    TestWater water;
    math::CatmullRomSpline2D line;
    for (const Vector2D& point : {Vector2D(0, 0), Vector2D(10, 0), Vector2D(20, 0), Vector2D(30, 0)})
        line.m_point.put(point);
    // Four points along x give the spline one segment, the one between the middle two points.
    line.rebuild();
    video::RenderSettings settings;
    video::WaterRibbon ribbon;
    ribbon.settings = &settings;
    ribbon.color = Color(1, 1, 1, 0.5f);
    ribbon.spline = &line;
    ribbon.offset = Vector2D(0, 4);
    water.ribbons.push_back(ribbon);
    // A copy of the same ribbon without a spline checks that such a ribbon is skipped rather than
    // drawn.
    ribbon.spline = nullptr;   // no line: not drawn
    water.ribbons.push_back(ribbon);
    canvas.renderWater(water);

    ASSERT_EQ(canvas.runs.size(), 1u);
    const DrawnRun& run = canvas.runs[0];
    // The start of the one segment, then six steps along it: seven pairs.
    ASSERT_EQ(run.positions.size(), 14u);
    for (unsigned k = 0; k < 7; ++k) {
        const Vector3D& onLine = run.positions[2 * k];
        const Vector3D& across = run.positions[2 * k + 1];
        EXPECT_EQ(onLine.z, 0.0f);
        // Each pair's second vertex is the line point moved by the ribbon's offset (0, 4) in the
        // x-y plane.
        EXPECT_TRUE(nearVertex(across, Vector3D(onLine.x, onLine.y + 4, 0))) << k;
        // v is 0 along the line and 1 across it.
        EXPECT_EQ(run.uvs[2 * k].y, 0.0f);
        EXPECT_EQ(run.uvs[2 * k + 1].y, 1.0f);
        // The colour's alpha of 0.5 packs to 127 in the top byte.
        EXPECT_EQ(run.colors[2 * k] >> 24, 127u);
    }
    EXPECT_EQ(run.uvs[0].x, 0.0f);
    // u grows along the line from 0 at the start to about 1 at the seventh pair; the 0.02
    // tolerance allows for uneven spline steps.
    EXPECT_NEAR(run.uvs[12].x, 1.0f, 0.02f);
    // Blending is on and depth writes are off for the translucent ribbon.
    EXPECT_TRUE(run.blend);
    EXPECT_FALSE(run.depthWrite);
}

}  // namespace
