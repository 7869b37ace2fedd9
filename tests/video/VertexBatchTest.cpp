// The sprite batch on a canvas that records its draws.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "surface/Surface.h"
#include "texture/TextureSimple.h"
#include "video/Camera.h"
#include "video/VertexBatch.h"
#include "video/VideoTesting.h"

namespace {

using video::BillboardItem;
using video::RenderState;
using video::VertexBatch;
using video_testing::RecordingCanvas;

// Builds a texture over a 2 by 2 RGB888 surface under the given name. Two calls give two distinct
// texture pointers, and the batch treats sprites on them as differing in state.
std::unique_ptr<TextureSimple> batchTexture(const char16_t* name) {
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(2, 2, surface::RGB888);
    return std::make_unique<TextureSimple>(nullptr, Symbol(name), std::move(pixels));
}

// An opaque 10 by 4 billboard at (100, 50) with the texture corners 0 to 3.
BillboardItem billboard(Texture* texture = nullptr) {
    BillboardItem item;
    item.texture = texture;
    item.size = math::Vector2D(10, 4);
    item.position = math::Vector3D(100, 50, 0);
    item.opaque = true;
    // Corner i gets the texture coordinates (i, 10 + i), so each vertex's u names the texture
    // corner it received and v is 10 more than that.
    for (int i = 0; i < 4; ++i) item.texCoords[i] = math::Vector2D(static_cast<float>(i), static_cast<float>(10 + i));
    return item;
}

// Positions go through float arithmetic, including rotation, so they are compared within 1e-4. u
// is copied straight from a texture corner, so it must match exactly.
void expectVertex(const video::ColoredTexturedVertex& v, float x, float y, float z, float u) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
    EXPECT_EQ(v.u, u);
}

// Queues sprites into the recording canvas's own vertex batch. Drawing shows up only as log lines,
// so each test checks what was drawn, and how many vertices each draw carried, through
// `canvas.log`.
class SpriteBatchTest : public ::testing::Test {
protected:
    VertexBatch& batch() { return canvas.vertexBatch(); }
    void add(const BillboardItem& item) { batch().addBillboard(canvas, item); }
    unsigned draws() const {
        unsigned count = 0;
        // rfind from position 0 is a prefix test, so the line counts with its vertex count
        // attached, and other logged operations are ignored.
        for (const std::string& line : canvas.log)
            if (line.rfind("renderVertexBatch", 0) == 0) ++count;
        return count;
    }

    RecordingCanvas canvas;
};

TEST_F(SpriteBatchTest, ACentredBillboardBecomesFourCornersAndTwoTriangles) {
    // Half the 10 by 4 size is (5, 2), so the corners lie at x 95 and 105 and y 48 and 52 around
    // (100, 50).
    add(billboard());
    ASSERT_EQ(batch().vertexCount(), 4u);
    const auto& v = batch().vertices();
    // The corners in order, with the texture corners 0, 1, 3 and 2.
    expectVertex(v.get(0), 95, 52, 0, 0);
    expectVertex(v.get(1), 95, 48, 0, 1);
    expectVertex(v.get(2), 105, 52, 0, 3);
    expectVertex(v.get(3), 105, 48, 0, 2);
    // v of corner 0 is 10 + 0. With no tint on the canvas and the default item colour, the packed
    // colour is opaque white.
    EXPECT_EQ(v.get(0).v, 10.0f);
    EXPECT_EQ(v.get(0).color, 0xFFFFFFFFu);
    add(billboard());
    // Each quad adds the triangles (0, 1, 2) and (2, 1, 3), offset by 4 per quad already queued,
    // so the second quad uses vertices 4 to 7.
    const std::vector<std::uint16_t> expected = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    ASSERT_EQ(batch().indexCount(), expected.size());
    for (unsigned i = 0; i < expected.size(); ++i) EXPECT_EQ(batch().indices().get(i), expected[i]) << i;
    // Compatible sprites only queue. Nothing reaches the canvas until state changes or the batch
    // is flushed.
    EXPECT_EQ(draws(), 0u);
}

TEST_F(SpriteBatchTest, HotSpotsScaleRotationAndTheFlatOrientationPlaceTheCorners) {
    BillboardItem item = billboard();
    item.centered = false;
    // Uncentred, the anchor (2, 1) is subtracted from the corners (0, 0) to (10, 4). The quad
    // spans x -2 to 8 and y -1 to 3 around the position: corner 0 is (98, 53) and corner 3 is
    // (108, 49).
    item.anchor = math::Vector2D(2, 1);
    add(item);
    expectVertex(batch().vertices().get(0), 98, 53, 0, 0);
    expectVertex(batch().vertices().get(3), 108, 49, 0, 2);

    // Resetting empties the batch, so each part below reads its sprite from vertex 0.
    batch().reset();
    item.orientation = BillboardItem::FLAT;
    item.position = math::Vector3D(0, 0, 0);
    add(item);
    // (x, y) lies flat as (x, 0, -y).
    expectVertex(batch().vertices().get(0), -2, 0, -3, 0);
    expectVertex(batch().vertices().get(3), 8, 0, 1, 2);

    batch().reset();
    item = billboard();
    item.position = math::Vector3D(0, 0, 0);
    item.scale = math::Vector2D(2, 3);
    item.angle = 90;   // about (0, 0, -1): clockwise seen from the front
    add(item);
    // (-5, 2) scaled to (-10, 6), then turned clockwise by 90 degrees.
    expectVertex(batch().vertices().get(0), 6, 10, 0, 0);

    // Facing the camera: turned by the camera's rotation.
    batch().reset();
    // The camera turns 90 degrees about the y axis. Corner (-5, 2, 0) turned that way becomes (0,
    // 2, 5), which is what the facing-camera sprite gets.
    video::Camera camera;
    camera.m_transform.setAxis(math::Vector3D(0, 1, 0));
    camera.m_transform.setAngle(90);
    camera.matrices().m_valid = true;
    canvas.setCamera(&camera);
    item = billboard();
    item.position = math::Vector3D(0, 0, 0);
    item.orientation = BillboardItem::FACING_CAMERA;
    add(item);
    expectVertex(batch().vertices().get(0), 0, 2, 5, 0);
    // Removing the camera keeps its rotation out of the world-matrix part below.
    canvas.clearCamera();

    // The canvas's world matrix applies as well.
    batch().reset();
    // The world translation moves every corner by 7 along z: corner 0 goes from (95, 52, 0) to
    // (95, 52, 7).
    canvas.translate(0, 0, 7);
    add(billboard());
    expectVertex(batch().vertices().get(0), 95, 52, 7, 0);
}

TEST_F(SpriteBatchTest, SpritesSharingTextureAndStateAreOneDraw) {
    auto first = batchTexture(u"first");
    auto second = batchTexture(u"second");
    add(billboard(first.get()));
    add(billboard(first.get()));
    EXPECT_EQ(draws(), 0u);
    // The new texture differs, so the 8 queued vertices are drawn first. The new sprite then
    // starts the batch alone, with its own texture as the batch settings.
    add(billboard(second.get()));
    EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 8"});
    EXPECT_EQ(batch().vertexCount(), 4u);
    EXPECT_EQ(batch().settings().m_texture, second.get());
    // Flushing draws the last 4 vertices, making two draws in all, and leaves the batch empty.
    batch().flush(canvas);
    EXPECT_EQ(draws(), 2u);
    EXPECT_TRUE(batch().isEmpty());
}

TEST_F(SpriteBatchTest, The251stQuadDrawsTheFirst250) {
    // 250 quads fill the batch with 1000 vertices without drawing.
    for (int i = 0; i < 250; ++i) add(billboard());
    EXPECT_EQ(batch().vertexCount(), 1000u);
    EXPECT_EQ(draws(), 0u);
    // The 251st quad does not fit, so the 1000 vertices are drawn. The new quad starts again at
    // vertex 0 with its indices restarting from 0.
    add(billboard());
    EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 1000"});
    EXPECT_EQ(batch().vertexCount(), 4u);
    EXPECT_EQ(batch().indices().get(0), 0u);
}

TEST_F(SpriteBatchTest, AnyDifferenceInStateDrawsWhatWasQueued) {
    struct Case {
        const char* what;
        void (*change)(BillboardItem&);
    };
    const Case cases[] = {
        {"blend style", [](BillboardItem& b) { b.blendStyle = RenderState::BLEND_ADDITIVE; }},
        {"texture style", [](BillboardItem& b) { b.textureStyle = RenderState::TEXTURE_STYLE_ADD_COLOR; }},
        {"blending need", [](BillboardItem& b) { b.opaque = false; }},
        {"translucent colour", [](BillboardItem& b) { b.color = Color(1, 1, 1, 0.5f); }},
        {"depth test", [](BillboardItem& b) { b.depthTest = true; }},
        {"depth write", [](BillboardItem& b) { b.depthWrite = true; }},
        {"alpha test", [](BillboardItem& b) { b.alphaTest = true; }},
        {"alpha function", [](BillboardItem& b) { b.alphaFunction = RenderState::COMPARE_GREATER; }},
        {"alpha reference", [](BillboardItem& b) { b.alphaReference = 0.5f; }},
    };
    // The log is cleared and the batch reset for each case, so each one sees only the draw its own
    // change causes.
    for (const Case& c : cases) {
        canvas.log.clear();
        batch().reset();
        add(billboard());
        BillboardItem changed = billboard();
        c.change(changed);
        // The changed sprite differs from the queued one, so exactly the first sprite's 4 vertices
        // are drawn.
        add(changed);
        EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 4"}) << c.what;
    }
    // A different colour alone is no difference.
    canvas.log.clear();
    batch().reset();
    add(billboard());
    BillboardItem red = billboard();
    red.color = Color(1, 0, 0, 1);
    // An opaque red leaves the state as it was, so both sprites stay queued. The batch only stops
    // treating its colour as uniform.
    add(red);
    EXPECT_TRUE(canvas.log.empty());
    EXPECT_FALSE(batch().isUniformColor());
}

TEST_F(SpriteBatchTest, AnInvisibleBillboardAddsNothingAndDrawsNothing) {
    add(billboard());
    canvas.pushColor();
    // The tint's zero alpha makes the next sprite invisible. It is dropped before it is compared,
    // so its additive blend does not draw the queued sprite.
    canvas.multiplyColor(Color(1, 1, 1, 0));
    BillboardItem other = billboard();
    other.blendStyle = RenderState::BLEND_ADDITIVE;
    add(other);
    EXPECT_EQ(batch().vertexCount(), 4u);
    EXPECT_TRUE(canvas.log.empty());
    // Popping restores the colour stack for the tests that share this canvas type.
    canvas.popColor();
}

TEST_F(SpriteBatchTest, TheColourStackTintsAndTheOverridesWinAsTheyStandWhenQueued) {
    canvas.pushColor();
    canvas.multiplyColor(Color(0.5f, 1, 1, 1));
    // Judging by the checks below, the two pushed flags come out in the recorded settings as depth
    // test and depth write.
    canvas.pushFirstStateFlag(true);
    canvas.pushSecondStateFlag(true);
    canvas.pushTextureStyleOverride(RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    canvas.pushBlendStyleOverride(RenderState::BLEND_MODULATE);
    canvas.pushDepthFunctionOverride(RenderState::COMPARE_ALWAYS);
    // The overrides and tint are read as the sprite is queued and stored in the batch settings.
    add(billboard());
    const video::RenderSettings& recorded = batch().settings();
    EXPECT_TRUE(recorded.m_depthTest);
    EXPECT_TRUE(recorded.m_depthWrite);
    EXPECT_EQ(recorded.m_textureStyle, RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    EXPECT_EQ(recorded.m_blend, RenderState::BLEND_MODULATE);
    EXPECT_EQ(recorded.m_depthFunction, RenderState::COMPARE_ALWAYS);
    // Billboards record no lighting and no culling here, whatever the overrides are.
    EXPECT_FALSE(recorded.m_lit);
    EXPECT_FALSE(recorded.m_cull);
    // A red channel of 0.5 packs to 0x7F, so the white sprite becomes 0xFF7FFFFF.
    EXPECT_EQ(batch().vertices().get(0).color, 0xFF7FFFFFu);
    canvas.popDepthFunctionOverride();
    canvas.popBlendStyleOverride();
    canvas.popTextureStyleOverride();
    canvas.popSecondStateFlag();
    canvas.popFirstStateFlag();
    canvas.popColor();
    // Without the overrides the next sprite differs and draws the first.
    add(billboard());
    EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 4"});
}

TEST_F(SpriteBatchTest, QuadsTakeTheirSettingsAndCornerColours) {
    video::RenderSettings settings;
    // The settings colour multiplies the corner colours: red at full alpha times alpha 0.5 gives
    // 0x7FFF0000.
    settings.m_color = Color(1, 1, 1, 0.5f);
    settings.m_lit = false;
    video::QuadItem quad;
    quad.settings = &settings;
    quad.opaque = true;
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = math::Vector3D(static_cast<float>(i), 0, 0);
        quad.cornerColors[i] = Color(1, 0, 0, 1);
    }
    // Quads index their corners as (0, 1, 3) and (3, 1, 2), unlike billboards, with the same
    // offset of 4 per quad.
    batch().addQuad(canvas, quad);
    batch().addQuad(canvas, quad);
    const std::vector<std::uint16_t> expected = {0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6};
    for (unsigned i = 0; i < expected.size(); ++i) EXPECT_EQ(batch().indices().get(i), expected[i]) << i;
    EXPECT_EQ(batch().vertices().get(0).color, 0x7FFF0000u);
    // Blending is needed because the colour's alpha is 0.5, even though the quad is marked opaque.
    EXPECT_TRUE(batch().needsBlending());   // opaque quad, translucent colour
    EXPECT_FALSE(batch().settings().m_lit);
    EXPECT_TRUE(canvas.log.empty());

    video::RenderSettings other = settings;
    other.m_blend = RenderState::BLEND_ADDITIVE;
    quad.settings = &other;
    // Different settings draw the two matching quads, 8 vertices, and keep the new quad queued.
    batch().addQuad(canvas, quad);
    EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 8"});
    // A billboard after a quad never shares its draw when the quad was lit.
    batch().reset();
    canvas.log.clear();
    // Judging by the comment above, default settings are lit. Billboards record no lighting, so
    // the billboard cannot join the quad and the quad's 4 vertices are drawn.
    video::RenderSettings lit;
    quad.settings = &lit;
    batch().addQuad(canvas, quad);
    add(billboard());
    EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 4"});
}

TEST_F(SpriteBatchTest, AFlushWhileBeingDrawnDoesNothing) {
    // The canvas now calls back into the flush from inside its draw.
    canvas.flushWhileDrawing = true;
    add(billboard());
    batch().flush(canvas);
    // The nested flush draws nothing more: there is one draw, and afterwards the batch is empty
    // and no longer marked as being drawn.
    EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 4"});
    EXPECT_TRUE(batch().isEmpty());
    EXPECT_FALSE(batch().isBeingDrawn());
}

// With several groups allowed, a sprite joins an earlier group of its picture
// only where it shares no pixel with what was queued after that group. The
// view and projection are identity here: positions are screen coordinates.
TEST_F(SpriteBatchTest, GroupedSpritesPassOnlyWhatTheyDoNotTouch) {
    struct Step {
        int picture;   // 0 or 1
        float x;
        float z;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<std::string> drawn;
    };
    // Each sprite is 10 wide, centred on x; w = z through the projection below.
    const Case cases[] = {
        {"apart: one draw a picture", {{0, 0, 1}, {1, 20, 1}, {0, 40, 1}, {1, 60, 1}},
         {"renderVertexBatch 8", "renderVertexBatch 8"}},
        {"on top of each other: in order", {{0, 0, 1}, {1, 0, 1}, {0, 0, 1}},
         {"renderVertexBatch 4", "renderVertexBatch 4", "renderVertexBatch 4"}},
        {"edges touching count as touching", {{0, 0, 1}, {1, 10, 1}, {0, 20, 1}},
         {"renderVertexBatch 4", "renderVertexBatch 4", "renderVertexBatch 4"}},
        {"past the sprites it does not touch, not past one it touches",
         {{0, 0, 1}, {1, 100, 1}, {1, 0, 1}, {0, 50, 1}, {0, 0, 1}},
         {"renderVertexBatch 8", "renderVertexBatch 8", "renderVertexBatch 4"}},
        {"behind the eye: no place on the screen", {{0, 0, 1}, {1, 100, -1}, {0, 200, 1}},
         {"renderVertexBatch 4", "renderVertexBatch 4", "renderVertexBatch 4"}},
    };
    auto pictures = std::vector<std::unique_ptr<TextureSimple>>();
    pictures.push_back(batchTexture(u"first"));
    pictures.push_back(batchTexture(u"second"));
    // With m[14] set to 1 and m[15] to 0, w takes the value of z. Positions are scaled by z in the
    // loop, so after the divide by w each sprite's screen x is the step's x.
    math::Matrix projection;
    projection.m[14] = 1.0f;
    projection.m[15] = 0.0f;
    // Tracing the fourth case: the picture 1 sprites at 100 and 0 form one group. The picture 0
    // sprite at 50, spanning 45 to 55, touches neither, so it joins the first group. The picture 0
    // sprite at 0 overlaps the picture 1 sprite at 0 and must start a new group. That gives draws
    // of 8, 8 and 4.
    for (const Case& c : cases) {
        // Allowing the most groups is done at the start of each case, before the projection is
        // loaded for it.
        batch().setGroupLimit(canvas, VertexBatch::MAX_GROUPS);
        canvas.loadMatrix(projection, RecordingCanvas::PROJECTION);
        canvas.log.clear();
        for (const Step& step : c.steps) {
            BillboardItem item = billboard(pictures[step.picture].get());
            // With z = -1, w is negative and the sprite has no place on the screen. It then blocks
            // the later sprite from passing it, giving three separate draws.
            item.position = math::Vector3D(step.x * step.z, 0, step.z);
            add(item);
        }
        // Grouping holds every sprite back until the flush.
        EXPECT_EQ(draws(), 0u) << c.what;
        batch().flush(canvas);
        EXPECT_EQ(canvas.log, c.drawn) << c.what;
    }
}

// Past the rectangles a group keeps one by one, its last rectangle grows to
// hold the rest: what lies between those sprites no longer passes them.
TEST_F(SpriteBatchTest, AGroupsLastRectangleHoldsTheSpritesPastItsCount) {
    batch().setGroupLimit(canvas, VertexBatch::MAX_GROUPS);
    auto first = batchTexture(u"first");
    auto second = batchTexture(u"second");
    BillboardItem item = billboard(first.get());
    item.position = math::Vector3D(0, 0, 0);
    // The lone first-picture sprite at x 0 opens the first group. The 200 second-picture sprites
    // at x 40 to 8000 all go into a second group.
    add(item);
    item.texture = second.get();
    const int kept = 200;   // more than a group keeps one by one
    for (int i = 1; i <= kept; ++i) {
        item.position.x = 40.0f * static_cast<float>(i);
        add(item);
    }
    item.texture = first.get();
    // At x 100 the sprite spans 95 to 105, clear of the kept sprites at 80 and 120, so it joins
    // the first group, which then draws 8 vertices.
    item.position.x = 40.0f * 2.5f;   // between two kept ones: passes them
    add(item);
    // At x 7980 the sprite falls inside the grown last rectangle, which covers the sprites at 7960
    // and 8000. It counts as touching and gets a third group of 4 vertices.
    item.position.x = 40.0f * (static_cast<float>(kept) - 0.5f);   // between the last two: does not
    add(item);
    batch().flush(canvas);
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"renderVertexBatch 8", "renderVertexBatch " +
                                                                                std::to_string(4 * kept),
                                                    "renderVertexBatch 4"}));
}

TEST_F(SpriteBatchTest, GroupsBeyondTheLimitDrawTheOldestAndAViewChangeDrawsAll) {
    batch().setGroupLimit(canvas, 2);
    auto first = batchTexture(u"first");
    auto second = batchTexture(u"second");
    auto third = batchTexture(u"third");
    BillboardItem item = billboard(first.get());
    add(item);
    item.texture = second.get();
    item.position.x += 100;
    // The sprite is moved 100 along x, so it touches nothing earlier. Each texture therefore opens
    // its own group.
    add(item);
    EXPECT_EQ(draws(), 0u);
    item.texture = third.get();
    item.position.x += 100;
    // A third group exceeds the limit of 2, so the oldest group, 4 vertices, is drawn and two
    // groups stay pending.
    add(item);
    EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 4"});
    EXPECT_EQ(batch().pendingGroups(), 2u);
    // Changing the view draws both pending groups, for three draws in all, and empties the batch.
    canvas.translateView(1, 0, 0);
    EXPECT_EQ(draws(), 3u);
    EXPECT_TRUE(batch().isEmpty());
}

}  // namespace
