// 2D billboards: the texel under a screen point, their bounds on the screen,
// the position in both forms, and how the canvas queues them.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "billboard/BillboardTesting.h"
#include "video/VideoTesting.h"

namespace {

using namespace billboard_testing;
using math::Vector2D;

class Billboard2DTest : public BillboardFixture {
public:
    // A 4 by 4 texture whose texel (x, y) has red 10 + 60 x and green 10 + 60 y
    // (row 0 at the top of the picture).
    Texture* addTiles() {
        auto colour = [](std::uint32_t x, std::uint32_t y) {
            return std::vector<std::uint8_t>{static_cast<std::uint8_t>(10 + 60 * x),
                                             static_cast<std::uint8_t>(10 + 60 * y), 0, 255};
        };
        auto pixels = std::make_unique<surface::Surface>(paint(4, 4, surface::RGB888, colour));
        auto* texture = new TextureSimple(database, Symbol(u"tiles"), std::move(pixels));
        manager()->add(texture);
        return texture;
    }
    // Which texel a hit found, as (x, y); (-1, -1) for a miss.
    static std::pair<int, int> texelUnder(const Billboard2D& billboard, float x, float y) {
        Color colour;
        if (!billboard.hitTest(Vector2D(x, y), colour)) return {-1, -1};
        return {static_cast<int>((colour.m_r * 255 - 10) / 60 + 0.5f),
                static_cast<int>((colour.m_g * 255 - 10) / 60 + 0.5f)};
    }
};

void expectNearRectangle(const math::Rectangle& actual, float x, float y, float w, float h) {
    EXPECT_NEAR(actual.m_x, x, 1e-4f);
    EXPECT_NEAR(actual.m_y, y, 1e-4f);
    EXPECT_NEAR(actual.m_w, w, 1e-4f);
    EXPECT_NEAR(actual.m_h, h, 1e-4f);
}

// ---- hit test and bounds --------------------------------------------------------------------------

TEST_F(Billboard2DTest, AHitReadsTheTexelUnderThePoint) {
    // 40 by 40 pixels at (100, 100): ten pixels per texel.
    Billboard2D billboard(addTiles());
    billboard.setSize(Vector2D(40, 40));
    billboard.setPosition(Vector2D(100, 100));
    using Texel = std::pair<int, int>;
    const struct {
        const char* name;
        void (*change)(Billboard2D&);
        float x, y;
        Texel texel;
    } cases[] = {
        {"upper left", [](Billboard2D&) {}, 85, 115, {0, 0}},
        {"lower right", [](Billboard2D&) {}, 115, 85, {3, 3}},
        {"second column, third row", [](Billboard2D&) {}, 95, 95, {1, 2}},
        {"outside", [](Billboard2D&) {}, 121, 100, {-1, -1}},
        {"edge", [](Billboard2D&) {}, 120, 120, {0, 0}},   // wraps modulo the size
        {"flipped horizontally", [](Billboard2D& b) { b.setFlip(1); }, 85, 115, {3, 0}},
        {"flipped vertically", [](Billboard2D& b) { b.setFlip(2); }, 85, 115, {0, 3}},
        {"turned clockwise", [](Billboard2D& b) { b.setInitialRotation(90); }, 115, 115, {0, 0}},
        {"scaled twice", [](Billboard2D& b) { b.setInitialScale(Vector2D(2, 2)); }, 65, 135, {0, 0}},
        {"no width scale", [](Billboard2D& b) { b.setInitialScale(Vector2D(0, 1)); }, 100, 100, {-1, -1}},
        {"no height scale", [](Billboard2D& b) { b.setInitialScale(Vector2D(1, 0)); }, 100, 100, {-1, -1}},
        {"anchored at the lower left",
         [](Billboard2D& b) {
             b.setCentered(false);
             b.setCenter(Vector2D(0, 0));
         },
         105, 135, {0, 0}},
        {"anchor mirrored by the flip",
         [](Billboard2D& b) {
             b.setCentered(false);
             b.setCenter(Vector2D(0, 0));
             b.setFlip(1);
         },
         95, 135, {0, 0}},
        {"left of a mirrored anchor", [](Billboard2D& b) {
             b.setCentered(false);
             b.setCenter(Vector2D(0, 0));
             b.setFlip(1);
         },
         105, 135, {-1, -1}},
    };
    for (const auto& c : cases) {
        Billboard2D probe;
        probe.copyFrom(billboard);
        c.change(probe);
        EXPECT_EQ(texelUnder(probe, c.x, c.y), c.texel) << c.name;
    }
}

TEST_F(Billboard2DTest, BoundsHoldTheTurnedScaledBillboardAtItsPosition) {
    Billboard2D billboard;
    billboard.setSize(Vector2D(10, 20));
    billboard.setPosition(Vector2D(100, 50));
    expectNearRectangle(billboard.bounds(), 95, 40, 10, 20);
    billboard.setInitialRotation(90);
    expectNearRectangle(billboard.bounds(), 90, 45, 20, 10);

    // Anchored at its lower-left corner, a quarter turn swaps the sides about it.
    billboard.setCentered(false);
    billboard.setCenter(Vector2D(0, 0));
    billboard.setInitialScale(Vector2D(2, 1));
    expectNearRectangle(billboard.bounds(), 100, 30, 20, 20);
    billboard.setInitialRotation(0);
    expectNearRectangle(billboard.bounds(), 100, 50, 20, 20);
    // Flipped, the anchor is mirrored as it is drawn.
    billboard.setFlip(1);
    expectNearRectangle(billboard.bounds(), 80, 50, 20, 20);
}

// ---- the position ------------------------------------------------------------------------------------

TEST_F(Billboard2DTest, ThePositionIsWrittenOnlyWhenItDiffers) {
    addTexture(u"stone", 16);
    billboards()->addBillboard(Symbol(u"cursor"), dictionary("( texture: 'stone' position: [ 5 5 ] )"));
    EXPECT_EQ(billboards()->billboard(Symbol(u"cursor"))->position(), Vector2D(5, 5));

    // A definition lends the picture, not the place: a billboard built on it
    // starts at (0, 0), and that is what its record is compared with.
    Billboard2D billboard(database, Symbol(u"cursor"));
    EXPECT_EQ(billboard.position(), Vector2D(0, 0));
    EXPECT_EQ(record(billboard), "\x01" + nameBytes("cursor") + "\xFF");
    billboard.setPosition(5, 5);
    const std::string bytes = record(billboard);
    EXPECT_EQ(bytes, "\x01" + nameBytes("cursor") + "\x0A" + floatBytes({5, 5}) + "\xFF");
    Billboard2D read;
    ASSERT_TRUE(readRecord(read, bytes));
    EXPECT_EQ(read.position(), Vector2D(5, 5));
    billboard.setPosition(0, 0);

    bang::Dictionary written;
    billboard.write(written);
    EXPECT_EQ(written.lookup(Symbol(u"position")), nullptr);
    billboard.setPosition(-3, 4.5f);
    billboard.write(written);
    Billboard2D copy;
    copy.read(database, written);
    EXPECT_EQ(copy.position(), Vector2D(-3, 4.5f));
}

// ---- drawing ------------------------------------------------------------------------------------------

TEST_F(Billboard2DTest, TheCanvasQueuesItAtItsPositionWithTheDrawnAnchorAndCoordinates) {
    video_testing::RecordingCanvas canvas;
    Billboard2D billboard(addTexture(u"stone", 16));
    billboard.setSize(Vector2D(10, 4));
    billboard.setPosition(Vector2D(100, 50));
    billboard.render(canvas);
    const video::VertexBatch& batch = canvas.vertexBatch();
    ASSERT_EQ(batch.vertexCount(), 4u);
    const float centred[4][2] = {{95, 52}, {95, 48}, {105, 52}, {105, 48}};
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(batch.vertices().get(i).x, centred[i][0]) << i;
        EXPECT_FLOAT_EQ(batch.vertices().get(i).y, centred[i][1]) << i;
        EXPECT_EQ(batch.vertices().get(i).z, 0.0f) << i;
    }
    EXPECT_FALSE(batch.needsBlending());
    EXPECT_FALSE(batch.settings().m_depthTest);
    EXPECT_EQ(batch.settings().m_texture, billboard.texture());

    // Anchored at (2, 1) and flipped: the anchor is mirrored to (8, 1) and the
    // picture's u runs the other way.
    canvas.vertexBatch().reset();
    billboard.setCentered(false);
    billboard.setCenter(Vector2D(2, 1));
    billboard.setFlip(1);
    canvas.drawBillboard2D(billboard);
    EXPECT_FLOAT_EQ(batch.vertices().get(0).x, 92);
    EXPECT_FLOAT_EQ(batch.vertices().get(0).y, 53);
    EXPECT_EQ(batch.vertices().get(0).u, 1.0f);
    EXPECT_EQ(batch.vertices().get(3).u, 0.0f);

    // Half transparent: blended although the texture is opaque. Transparent: nothing.
    canvas.vertexBatch().reset();
    billboard.setInitialColor(Color(1, 1, 1, 0.5f));
    billboard.render(canvas);
    EXPECT_TRUE(batch.needsBlending());
    canvas.vertexBatch().reset();
    billboard.setInitialColor(Color(1, 1, 1, 1));
    canvas.pushColor();
    canvas.multiplyColor(Color(1, 1, 1, 0));
    billboard.render(canvas);
    canvas.popColor();
    EXPECT_TRUE(batch.isEmpty());
}

}  // namespace
