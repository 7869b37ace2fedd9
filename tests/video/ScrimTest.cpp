// Filling the screen, and the scrim with a cut-out: the quads it queues, their
// colours and textures, and that they tile the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bang/KorveldDatabase.h"
#include "texture/TextureTesting.h"
#include "video/Scrim.h"
#include "video/SizedWindow.h"
#include "video/VertexBatch.h"
#include "video/VideoTesting.h"

namespace {

using math::Vector2D;

// One quad of the sprite batch: its corners as queued and the batch's state.
struct QueuedQuad {
    // Corners are kept in the order the batch queued them, so tests can check winding as well as
    // position.
    std::vector<Vector2D> corners;
    std::uint32_t color = 0;
    // Null means the quad was drawn without a texture, as the scrim bands are.
    Texture* texture = nullptr;
    // Defaults are true so that a test which reads the flags only passes if the batch really
    // turned them off.
    bool lit = true;
    bool depthTest = true;
    bool depthWrite = true;

    // The rectangle the corners span, as (x0, y0, x1, y1).
    std::vector<float> span() const {
        // Seeds the box with the first corner so min and max need no sentinel values. This needs
        // at least one corner, and every recorded quad has four.
        std::vector<float> box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
        for (const Vector2D& c : corners) {
            box[0] = std::min(box[0], c.x);
            box[1] = std::min(box[1], c.y);
            box[2] = std::max(box[2], c.x);
            box[3] = std::max(box[3], c.y);
        }
        return box;
    }
};

// Turns every four vertices of a sprite batch into one QueuedQuad, and keeps the last colour strip
// drawn through the vertex renderer.
class QuadCanvas : public video_testing::RecordingCanvas {
public:
    void renderVertexBatch(video::VertexBatch& batch) override {
        // Vertices are grouped in fours from the start. A trailing group of fewer than four is not
        // recorded.
        for (unsigned first = 0; first + 3 < batch.vertexCount(); first += 4) {
            QueuedQuad quad;
            for (unsigned i = 0; i < 4; ++i) {
                const video::ColoredTexturedVertex& v = batch.vertices().get(first + i);
                quad.corners.emplace_back(v.x, v.y);
            }
            // Only the first vertex's colour is kept, so a quad whose corners differ in colour is
            // recorded with that one colour.
            quad.color = batch.vertices().get(first).color;
            // Texture and flags are read from the batch's settings at flush time, so every quad of
            // a single flush gets the same values.
            quad.texture = batch.settings().m_texture;
            quad.lit = batch.settings().m_lit;
            quad.depthTest = batch.settings().m_depthTest;
            quad.depthWrite = batch.settings().m_depthWrite;
            quads.push_back(quad);
        }
        // The base call still runs, so the canvas state log also records the draw.
        RecordingCanvas::renderVertexBatch(batch);
    }
    void renderVertexRenderer(video::VertexRenderer& drawn) override {
        RecordingCanvas::renderVertexRenderer(drawn);
        // Cleared on each call, so only the most recent strip is kept.
        strip.clear();
        for (const auto& v : renderer.coloredVertices()) strip.emplace_back(v.x, v.y);
        // Uses 0 when the renderer holds no vertices, so an empty strip cannot be read past its
        // end.
        stripColor = renderer.coloredVertices().size() > 0 ? renderer.coloredVertices().get(0).color : 0;
    }

    std::vector<QueuedQuad> quads;
    std::vector<Vector2D> strip;
    std::uint32_t stripColor = 0;
};

// Each test gets an 800 by 600 window with one full viewport and a 16 by 16 white,
// half-transparent texture registered as "hole" for the cut-out.
class ScrimTest : public texture_testing::TextureFixture {
protected:
    void SetUp() override {
        TextureFixture::SetUp();
        video_testing::SizedWindow::install(800, 600);
        auto pixels = std::make_unique<surface::Surface>(texture_testing::plain(16, 16, 255, 255, 255, 128,
                                                                                 surface::RGBA8888));
        hole = new TextureSimple(database, Symbol(u"hole"), std::move(pixels));
        manager()->add(hole);
    }
    void TearDown() override {
        // The window is a process-wide instance, so it is destroyed here to keep it from outliving
        // the fixture's database.
        video::Window::destroyInstance();
        TextureFixture::TearDown();
    }

    Texture* hole = nullptr;
    QuadCanvas canvas;
};

// The strip runs (0,600), (0,0), (800,600), (800,0), two triangles spanning the window. "blend 1"
// in the log shows blending was switched on for the translucent colour.
TEST_F(ScrimTest, FillingTheScreenCoversTheWindow) {
    canvas.fillScreen(Color(0, 0, 0, 0.5f));
    EXPECT_EQ(canvas.strip, (std::vector<Vector2D>{{0, 600}, {0, 0}, {800, 600}, {800, 0}}));
    EXPECT_EQ(canvas.stripColor, Color(0, 0, 0, 0.5f).toPackedARGB());
    EXPECT_NE(std::find(canvas.state.log.begin(), canvas.state.log.end(), "blend 1"), canvas.state.log.end());
}

TEST_F(ScrimTest, TheCutOutAndFourBandsTileTheWindow) {
    const Color scrim(0, 0, 0, 0.6f);
    const Color tint(1, 0.5f, 0, 1);
    ASSERT_EQ(db(), database);
    // Centre (300,200) and size (100,50) give half-extents of 50 and 25, so the cut-out spans x
    // 250 to 350 and y 175 to 225.
    video::drawScrimWithCutout(canvas, scrim, Symbol(u"hole"), Vector2D(300, 200), Vector2D(100, 50), tint);
    ASSERT_EQ(canvas.quads.size(), 5u);   // all drawn: the batch was flushed
    // The cut-out first, in its texture and colour, corners from the upper left
    // turning down, right and up.
    EXPECT_EQ(canvas.quads[0].corners, (std::vector<Vector2D>{{250, 225}, {250, 175}, {300 + 50, 175}, {350, 225}}));
    EXPECT_EQ(canvas.quads[0].texture, hole);
    EXPECT_EQ(canvas.quads[0].color, tint.toPackedARGB());
    // Larger y is listed as "above", and the bands are the full-width strips above and below plus
    // the two pieces beside the cut-out.
    const std::vector<std::vector<float>> bands = {
        {0, 225, 800, 600},     // above, the whole width
        {0, 175, 250, 225},     // left
        {350, 175, 800, 225},   // right
        {0, 0, 800, 175},       // below, the whole width
    };
    // 5000 for the cut-out, plus 800·375, 250·50, 450·50 and 800·175 for the bands, makes 480000,
    // which is 800·600. So the five quads tile the window with no gap or overlap.
    float area = 100 * 50;
    for (unsigned i = 0; i < 4; ++i) {
        const QueuedQuad& band = canvas.quads[i + 1];
        EXPECT_EQ(band.span(), bands[i]) << i;
        EXPECT_EQ(band.texture, nullptr) << i;
        EXPECT_EQ(band.color, scrim.toPackedARGB()) << i;
        area += (band.span()[2] - band.span()[0]) * (band.span()[3] - band.span()[1]);
    }
    EXPECT_EQ(area, 800.0f * 600.0f);
    // Checked on all five quads, the cut-out included, so none is lit or touches the depth buffer.
    for (const QueuedQuad& quad : canvas.quads) {
        EXPECT_FALSE(quad.lit);
        EXPECT_FALSE(quad.depthTest);
        EXPECT_FALSE(quad.depthWrite);
    }
}

// A zero-size cut-out at (400,300) collapses to a point, so the top and bottom bands meet at y =
// 300 and the side bands have no height.
TEST_F(ScrimTest, AnEmptyCutOutLeavesTheBandsCoveringEverything) {
    video::drawScrimWithCutout(canvas, Color(0, 0, 0, 1), Symbol(u"hole"), Vector2D(400, 300), Vector2D(0, 0),
                               Color(1, 1, 1, 1));
    ASSERT_EQ(canvas.quads.size(), 5u);
    EXPECT_EQ(canvas.quads[1].span(), (std::vector<float>{0, 300, 800, 600}));
    EXPECT_EQ(canvas.quads[4].span(), (std::vector<float>{0, 0, 800, 300}));
}

// Centre 790 with half-width 20 puts the cut-out's right edge at 810. The right band runs from
// there back to the window edge at 800, and span() orders it as 800 to 810 rather than clamping it
// away.
TEST_F(ScrimTest, ACutOutPastTheEdgeGivesABandOutsideTheWindow) {
    video::drawScrimWithCutout(canvas, Color(0, 0, 0, 1), Symbol(u"hole"), Vector2D(790, 300), Vector2D(40, 40),
                               Color(1, 1, 1, 1));
    ASSERT_EQ(canvas.quads.size(), 5u);
    EXPECT_EQ(canvas.quads[3].span(), (std::vector<float>{800, 280, 810, 320}));   // right of the cut-out
}

TEST_F(ScrimTest, AMissingCutOutTextureIsThePlaceholder) {
    // Swallows the report printed for the missing texture.
    testing_support::CaptureStream quiet;
    video::drawScrimWithCutout(canvas, Color(0, 0, 0, 1), Symbol(u"nowhere"), Vector2D(400, 300), Vector2D(10, 10),
                               Color(1, 1, 1, 1));
    ASSERT_EQ(canvas.quads.size(), 5u);
    ASSERT_NE(canvas.quads[0].texture, nullptr);
    // The placeholder takes the missing name, so the cut-out still draws as one textured quad.
    EXPECT_EQ(canvas.quads[0].texture->name(), Symbol(u"nowhere"));
}

}  // namespace
