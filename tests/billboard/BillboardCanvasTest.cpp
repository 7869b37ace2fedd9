// Billboards and quads drawn by the canvas: on the recording fake device (the
// draws and device states they cause) and on the OpenGL device of an offscreen
// window (the pixels they cover, read back with a tolerance).

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "billboard/Billboard3D.h"
#include "billboard/BillboardTesting.h"
#include "billboard/Quad3D.h"
#include "video/DirectXCanvas.h"
#include "video/GLCanvasTesting.h"
#include "video/VideoTesting.h"

namespace {

using namespace billboard_testing;
using math::Vector2D;
using video::Canvas;
namespace g = platform::graphics;

// A 2 by 2 texture: red, green in the top row, blue, white in the bottom row.
TextureSimple* addQuadrants(KorveldDatabase* database) {
    auto pixels = std::make_unique<surface::Surface>(paint(2, 2, surface::RGB888, [](std::uint32_t x, std::uint32_t y) {
        static const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        const std::uint8_t* c = colours[y * 2 + x];
        return std::vector<std::uint8_t>{c[0], c[1], c[2], 255};
    }));
    auto* texture = new TextureSimple(database, Symbol(u"quadrants"), std::move(pixels));
    texture->setMipmap(false);
    database->textureManager()->add(texture);
    return texture;
}

// ---- the recording fake device -------------------------------------------------------------------------

class BillboardFakeDeviceTest : public video_testing::FakeDeviceTest {
protected:
    void SetUp() override {
        FakeDeviceTest::SetUp();
        startUp = new bang::FrameworkStartUp(false);
        database = &startUp->database();
        canvas = new video::DirectXCanvas();
        Canvas::setInstance(canvas);
        openWindow(800, 600);
        fake->calls.clear();
    }
    void TearDown() override {
        delete startUp;   // the textures go before the device
        FakeDeviceTest::TearDown();
    }

    bang::FrameworkStartUp* startUp = nullptr;
    KorveldDatabase* database = nullptr;
    video::DirectXCanvas* canvas = nullptr;
};

// The value one device state had at each draw of the recorded calls, from
// the states set before it (`value` as the calls begin).
std::vector<std::uint32_t> stateAtEachDraw(const video::FakeGraphicsDevice& device, g::RenderStateType state,
                                           std::uint32_t value) {
    const std::string set = "setRenderState " + std::to_string(state) + " ";
    std::vector<std::uint32_t> values;
    for (const std::string& call : device.calls) {
        if (call.rfind(set, 0) == 0) value = static_cast<std::uint32_t>(std::stoul(call.substr(set.size())));
        if (call.rfind("drawIndexedPrimitive", 0) == 0) values.push_back(value);
    }
    return values;
}

TEST_F(BillboardFakeDeviceTest, EachChangeOfStateBetweenQueuedPicturesIsOneDraw) {
    TextureSimple* texture = addQuadrants(database);
    std::map<std::uint32_t, std::uint32_t> before = fake->renderStates;
    ASSERT_TRUE(canvas->beginScene());
    Billboard2D first(texture);
    first.setPosition(Vector2D(10, 10));
    Billboard2D second(first);
    second.setPosition(Vector2D(50, 10));
    canvas->drawBillboard2D(first);
    canvas->drawBillboard2D(second);

    Billboard3D tested(texture);
    tested.setDepthTest(true);
    tested.setDepthWrite(true);
    canvas->drawBillboard3D(tested);   // other depth states: a group of its own

    Quad3D quad;
    quad.setFromBillboard(first);
    quad.color(0) = Color(1, 1, 1, 0.5f);
    canvas->drawQuad3D(quad);   // blended: another group, drawn after the 3D billboard
    EXPECT_EQ(fake->countCalls("drawIndexedPrimitive"), 0u);   // queued, not drawn
    canvas->endScene();
    EXPECT_EQ(fake->callsStartingWith("drawIndexedPrimitive"),
              (std::vector<std::string>{"drawIndexedPrimitive 4 142 8 12", "drawIndexedPrimitive 4 142 4 6",
                                        "drawIndexedPrimitive 4 142 4 6"}));
    // The two 2D ones: opaque texture, opaque colour, no depth; the 3D one with
    // depth on; the quad's translucent corner blends.
    EXPECT_EQ(stateAtEachDraw(*fake, g::RS_ALPHA_BLEND_ENABLE, before[g::RS_ALPHA_BLEND_ENABLE]), (std::vector<std::uint32_t>{0, 0, 1}));
    EXPECT_EQ(stateAtEachDraw(*fake, g::RS_ZENABLE, before[g::RS_ZENABLE]), (std::vector<std::uint32_t>{0, 1, 0}));
    EXPECT_EQ(stateAtEachDraw(*fake, g::RS_ZWRITE_ENABLE, before[g::RS_ZWRITE_ENABLE]), (std::vector<std::uint32_t>{0, 1, 0}));
    ASSERT_NE(fake->boundTexture, nullptr);
    EXPECT_EQ(fake->renderStates[g::RS_ALPHA_BLEND_ENABLE], 1u);
    EXPECT_EQ(fake->renderStates[g::RS_ZENABLE], 0u);
    EXPECT_TRUE(canvas->vertexBatch().isEmpty());
}

// ---- the OpenGL device ----------------------------------------------------------------------------------

using video_testing::Rgb;

class BillboardGLTest : public video_testing::GLCanvas2DTest {};

TEST_F(BillboardGLTest, ABillboardCoversItsPixelsWithItsPicture) {
    TextureSimple* texture = addQuadrants(database);
    // 200 by 200 pixels centred on (200, 300); flipped horizontally, so green
    // is at the upper left.
    Billboard2D billboard(texture);
    billboard.setSize(Vector2D(200, 200));
    billboard.setPosition(Vector2D(200, 300));
    billboard.setFlip(Billboard::FLIP_HORIZONTAL);
    billboard.render(*canvas);
    // A quad filled from a half-transparent white billboard at (500, 300).
    Billboard2D veil(texture);
    veil.setSize(Vector2D(60, 60));
    veil.setPosition(Vector2D(500, 300));
    veil.setTexCoord(0, Vector2D(0.75f, 0.75f));
    veil.setTexCoord(1, Vector2D(0.75f, 0.75f));
    veil.setTexCoord(2, Vector2D(0.75f, 0.75f));
    veil.setTexCoord(3, Vector2D(0.75f, 0.75f));
    veil.setInitialColor(Color(1, 1, 1, 0.5f));
    Quad3D quad;
    quad.setFromBillboard(veil);
    quad.render(*canvas);
    canvas->endScene();

    EXPECT_TRUE(near(at(149, 349), {0, 255, 0}));
    EXPECT_TRUE(near(at(249, 349), {255, 0, 0}));
    EXPECT_TRUE(near(at(149, 249), {255, 255, 255}));
    EXPECT_TRUE(near(at(249, 249), {0, 0, 255}));
    EXPECT_TRUE(near(at(95, 300), background));
    EXPECT_TRUE(near(at(305, 300), background));
    EXPECT_TRUE(near(at(200, 195), background));
    EXPECT_TRUE(near(at(200, 405), background));
    // White at half alpha over the background.
    EXPECT_TRUE(near(at(500, 300), {153, 179, 204}));
    EXPECT_TRUE(near(at(535, 300), background));
}

}  // namespace
