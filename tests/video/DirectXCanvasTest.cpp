// The canvas's frame cycle, device loss and device state on the recording fake
// device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bang/Database.h"
#include "bang/KorveldDatabase.h"
#include "framework/Framework.h"
#include "math/Rectangle.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "texture/TextureManager.h"
#include "texture/TextureSimple.h"
#include "video/DirectXCanvas.h"
#include "video/Material.h"
#include "video/VertexBuffer.h"
#include "video/VertexRenderer.h"
#include "video/VideoTesting.h"

namespace {

namespace g = platform::graphics;
using Lines = std::vector<std::string>;
using video::Canvas;

class CanvasApplication : public Framework {
public:
    String applicationName() override { return String(u"DirectXCanvasTest"); }
};

class DirectXCanvasTest : public video_testing::FakeDeviceTest {
protected:
    void TearDown() override {
        // The framework first: it gives its render group back to the video
        // services that made it, which the fixture then removes.
        if (Framework::exists()) Framework::destroyInstance();
        FakeDeviceTest::TearDown();
    }
    // Puts a new DirectXCanvas in place as the canvas instance before the window opens, so each
    // test works on a fresh canvas and device. The three flags go straight to openWindow. By
    // default the window is not full screen and has a depth buffer but no stencil buffer.
    void open(bool fullScreen = false, bool depthBuffer = true, bool stencil = false) {
        canvas = new video::DirectXCanvas();
        Canvas::setInstance(canvas);
        openWindow(800, 600, fullScreen, depthBuffer, stencil);
        // Clearing the record after opening drops the calls made while the device was set up, so
        // every expectation counts only what the test itself caused.
        fake->calls.clear();
    }
    // The recorded calls whose names are listed, in order.
    Lines callsNamed(const std::vector<std::string>& names) const {
        Lines found;
        for (const std::string& call : fake->calls)
            for (const std::string& name : names)
                if (call.substr(0, call.find(' ')) == name) found.push_back(call);
        return found;
    }
    // A billboard of the batch: a white 10 by 10 square at (x, y).
    static video::BillboardItem square(float x, float y) {
        // The item is opaque and untextured. So in the batch test, blending comes only from the
        // additive style the test sets.
        video::BillboardItem item;
        item.size = math::Vector2D(10, 10);
        item.position = math::Vector3D(x, y, 0);
        item.opaque = true;
        return item;
    }

    // Null until open runs. The tests reach the canvas through this pointer and also through
    // Canvas::instance().
    video::DirectXCanvas* canvas = nullptr;
};

// ---- the frame ---------------------------------------------------------------------------------

TEST_F(DirectXCanvasTest, AFrameBeginsClearsEndsAndPresents) {
    open();
    // A red clear colour shows in the clear call as FFFF0000: alpha, red, green and blue, one byte
    // each in hex.
    canvas->setClearColor(Color(1, 0, 0, 1));
    ASSERT_TRUE(canvas->beginScene());
    // All three buffers are asked for, but the default window has no stencil buffer. So the
    // expected clear carries flags 3, colour and depth only.
    canvas->clearBuffers(Canvas::CLEAR_COLOR | Canvas::CLEAR_DEPTH | Canvas::CLEAR_STENCIL);
    // One billboard queues four vertices and six indices, which is where "4 6" in the
    // drawIndexedPrimitive line comes from. It is drawn when endScene flushes the batch.
    canvas->vertexBatch().addBillboard(*canvas, square(10, 10));
    canvas->endScene();
    // endScene draws and empties the batch before it ends the device's scene, so nothing queued
    // carries over into the next frame.
    EXPECT_TRUE(canvas->vertexBatch().isEmpty());
    EXPECT_EQ(canvas->swapBackBuffer(), g::OK);
    // No stencil buffer: colour and depth are cleared; the capped, windowed game
    // waits for the vertical blank.
    EXPECT_EQ(callsNamed({"testCooperativeLevel", "beginScene", "clear", "drawIndexedPrimitive", "endScene",
                          "waitForVerticalBlank", "blitToWindow"}),
              (Lines{"testCooperativeLevel", "beginScene", "clear 3 FFFF0000 1 0", "drawIndexedPrimitive 4 142 4 6",
                     "endScene", "waitForVerticalBlank", "blitToWindow 100 50 900 650"}));
}

TEST_F(DirectXCanvasTest, OnlyACappedWindowedGameWaitsForTheVerticalBlank) {
    open();
    // The frame cap is read from the framework instance, so the test installs one before changing
    // it.
    Framework::setInstance(new CanvasApplication());
    Framework::instance()->setFramerateCapped(false);
    canvas->swapBackBuffer();
    EXPECT_EQ(fake->countCalls("waitForVerticalBlank"), 0u);
    Framework::instance()->setFramerateCapped(true);
    // The wait is made to answer UNSUPPORTED. The swap must still report OK and write nothing, and
    // the wait is still tried once.
    fake->fail("waitForVerticalBlank", g::UNSUPPORTED);
    testing_support::CaptureStream errors;
    EXPECT_EQ(canvas->swapBackBuffer(), g::OK);
    EXPECT_EQ(errors.text(), "");   // an unsupported wait is no error
    EXPECT_EQ(fake->countCalls("waitForVerticalBlank"), 1u);

    // In full screen the swap flips instead of blitting. It skips the vertical-blank wait even
    // though the frame rate is still capped.
    video::KorveldD3DX::instance().setFullscreen(true);
    fake->calls.clear();
    EXPECT_EQ(canvas->swapBackBuffer(), g::OK);
    EXPECT_EQ(callsNamed({"waitForVerticalBlank", "flip"}), Lines{"flip"});
}

TEST_F(DirectXCanvasTest, LosingExclusiveModeSkipsTheFrame) {
    struct Case {
        // The result that testCooperativeLevel is made to return for the case.
        platform::GraphicsResult result;
        bool fullScreen;
        // Whether beginScene should return true after the failure.
        bool begins;
        // Text that must appear in the error output after the fixed prefix checked below.
        const char* written;
    };
    // Full screen gives up the frame on every exclusive-mode result. A windowed WRONG_MODE
    // rebuilds the 3D environment and goes on. A generic failure in a window gives up the frame.
    const Case cases[] = {
        {g::NO_EXCLUSIVE_MODE, true, false, "  DDERR_NOEXCLUSIVEMODE\n"},
        {g::EXCLUSIVE_MODE_ALREADY_SET, true, false, "  DDERR_EXCLUSIVEMODEALREADYSET\n"},
        {g::WRONG_MODE, true, false, "  DDERR_WRONGMODE\n"},
        {g::WRONG_MODE, false, true, "  DDERR_WRONGMODE\n  change3DEnvironment()\n"},
        {g::FAILED, false, false, "  default: hr: DDERR_GENERIC\n"},
    };
    for (const Case& c : cases) {
        open(c.fullScreen);
        // Fails only the next testCooperativeLevel call, so any rebuild that follows runs against
        // a device that answers normally.
        fake->fail("testCooperativeLevel", c.result, 1);
        // Device creations are counted before the call, so a rise afterwards shows that beginScene
        // rebuilt the environment.
        const unsigned devices = fake->countCalls("createDevice");
        testing_support::CaptureStream errors;
        EXPECT_EQ(canvas->beginScene(), c.begins) << c.written;
        const std::string written = errors.text();
        // rfind starting at position 0 can only match at the very start, so this checks that the
        // output begins with the prefix.
        EXPECT_EQ(written.rfind("DirectXCanvas::beginScene() TestCooperativeLevel failed\n  hr: ", 0), 0u) << written;
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
        // A changed desktop mode in a window rebuilds the environment and the frame goes on.
        EXPECT_EQ(fake->countCalls("createDevice") > devices, c.begins) << c.written;
        // Either way the device's scene is not begun.
        EXPECT_EQ(fake->countCalls("beginScene"), 0u) << c.written;
        // Tearing down and setting up again gives the next case its own fake device. Open also
        // makes a new canvas on each pass.
        TearDown();
        SetUp();
    }
}

TEST_F(DirectXCanvasTest, ClearingTakesOnlyTheBuffersTheDeviceHas) {
    // No depth and no stencil buffer. So a depth-and-stencil clear has nothing left to clear, a
    // zero mask asks for nothing, and neither reaches the device.
    open(false, false, false);
    canvas->clearBuffers(Canvas::CLEAR_DEPTH | Canvas::CLEAR_STENCIL);
    canvas->clearBuffers(0);
    EXPECT_EQ(fake->countCalls("clear"), 0u);
    canvas->clearBuffers(Canvas::CLEAR_COLOR | Canvas::CLEAR_DEPTH);
    // Only the colour bit survives, giving flags 1. The clear colour is still the default opaque
    // black, FF000000.
    EXPECT_EQ(callsNamed({"clear"}), Lines{"clear 1 FF000000 1 0"});
    TearDown();
    SetUp();

    // With a depth buffer, clearing depth switches depth writes on first.
    open(false, true, true);
    // Depth writes are switched off first, so the clear below has to turn them back on before it
    // clears.
    canvas->renderState().setDepthWrite(false);
    fake->calls.clear();
    canvas->clearBuffers(Canvas::CLEAR_DEPTH | Canvas::CLEAR_STENCIL);
    // With both depth and stencil present the flags are 6. The depth-write render state goes out
    // just before the clear, and the cache records it as on.
    EXPECT_EQ(callsNamed({"setRenderState", "clear"}), (Lines{"setRenderState 14 1", "clear 6 FF000000 1 0"}));
    EXPECT_TRUE(canvas->renderState().depthWrite());
}

TEST_F(DirectXCanvasTest, AnEndSceneFailureIsWrittenNotReported) {
    open();
    // The 1 fails only this one endScene. endScene returns nothing, so the failure can only be
    // seen in the written text.
    fake->fail("endScene", g::FAILED, 1);
    testing_support::CaptureStream errors;
    canvas->endScene();
    EXPECT_EQ(errors.text(), "DirectXCanvas::endScene() EndScene() error: DDERR_GENERIC\n");
}

// ---- device loss -----------------------------------------------------------------------------------

TEST_F(DirectXCanvasTest, ALostPresentDropsTexturesAndVertexBuffersWhichComeBackOnTheirNextUse) {
    // Unlike the frame tests, this one installs a framework before opening, as the tests that lose
    // surfaces all do.
    Framework::setInstance(new CanvasApplication());
    open();
    KorveldDatabase* assets = Database::defaultDatabase()->asKorveldDatabase();
    ASSERT_NE(assets, nullptr);
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(8, 8, surface::RGBA8888);
    TextureSimple* texture = new TextureSimple(assets, Symbol(u"lossTest"), std::move(pixels));
    assets->textureManager()->add(texture);
    canvas->renderState().setTexture(texture);
    // Binding the texture makes its device texture, so the loss below has one to drop.
    ASSERT_NE(texture->currentDeviceTexture(), nullptr);
    video::VertexBuffer* buffer = video::VertexBuffer::createBuffer(6, video::FORMAT_COLORED_TEXTURED);
    buffer->create();
    ASSERT_TRUE(buffer->hasDeviceBuffer());

    // The blit fails once with a lost surface. swapBackBuffer hands that result back, while the
    // recovery itself writes nothing.
    fake->fail("blitToWindow", g::SURFACE_LOST, 1);
    testing_support::CaptureStream errors;
    EXPECT_EQ(canvas->swapBackBuffer(), g::SURFACE_LOST);
    EXPECT_EQ(errors.text(), "");
    // Restored by the recovery and once more afterwards.
    EXPECT_EQ(fake->countCalls("restoreSurfaces"), 2u);
    // The buffer loses only its device object. Its vertex count stays, which is what lets create
    // remake it later.
    EXPECT_FALSE(buffer->hasDeviceBuffer());
    EXPECT_EQ(buffer->vertexCount(), 6u);
    EXPECT_EQ(texture->currentDeviceTexture(), nullptr);
    // The dropped texture is also forgotten by the render state's cache and unbound on the device,
    // so neither keeps a pointer to the released device texture.
    EXPECT_EQ(canvas->renderState().texture(), nullptr);
    EXPECT_EQ(fake->boundTexture, nullptr);

    const unsigned made = fake->countCalls("createTexture");
    // Binding the same texture again makes exactly one new device texture, without any other call.
    canvas->renderState().setTexture(texture);
    EXPECT_EQ(fake->countCalls("createTexture"), made + 1);
    EXPECT_NE(fake->boundTexture, nullptr);
    buffer->create();
    EXPECT_TRUE(buffer->hasDeviceBuffer());
    // Unbinding before releasing and removing keeps the render state from pointing at a texture
    // that no longer exists.
    canvas->renderState().setTexture(nullptr);
    video::VertexBuffer::releaseBuffer(buffer);
    assets->textureManager()->remove(Symbol(u"lossTest"));
}

TEST_F(DirectXCanvasTest, ADrawThatFindsTheSurfacesLostRestoresThem) {
    Framework::setInstance(new CanvasApplication());
    open();
    video::VertexBuffer* buffer = video::VertexBuffer::createBuffer(6, video::FORMAT_COLORED_TEXTURED);
    buffer->create();
    canvas->vertexBatch().addBillboard(*canvas, square(0, 0));
    fake->fail("drawIndexedPrimitive", g::SURFACE_LOST, 1);
    testing_support::CaptureStream errors;
    // flushBatch draws the queued billboard. The one lost draw restores the surfaces once and
    // drops the device buffer, writing nothing.
    canvas->flushBatch();
    EXPECT_EQ(errors.text(), "");
    EXPECT_EQ(fake->countCalls("restoreSurfaces"), 1u);
    EXPECT_FALSE(buffer->hasDeviceBuffer());
    video::VertexBuffer::releaseBuffer(buffer);

    // Any other failure is reported with the operation, and drawing goes on.
    canvas->vertexBatch().addBillboard(*canvas, square(0, 0));
    // A plain failure, also only once. The report must still name both the method and the source
    // file.
    fake->fail("drawIndexedPrimitive", g::FAILED, 1);
    testing_support::CaptureStream more;
    canvas->flushBatch();
    const std::string reported = more.text();
    EXPECT_NE(reported.find("video::DirectXCanvas::renderVertexBatch"), std::string::npos) << reported;
    EXPECT_NE(reported.find("video/DirectXCanvas"), std::string::npos) << reported;
}

TEST_F(DirectXCanvasTest, AFailedSwapWaitsForExclusiveModeAndRestores) {
    open(true);
    // The manual clock starts at 1000 and records sleeps instead of waiting, so the waits of the
    // recovery loop can be measured.
    platform::ManualClock clock(1000);
    // Three refusals and then success make four checks in all. 1500 is slept, which is 500 for
    // each refusal.
    fake->fail("testCooperativeLevel", g::NO_EXCLUSIVE_MODE, 3);
    // The swap's result is passed straight in. Here the surfaces are restored once the device
    // gives exclusive mode back.
    EXPECT_EQ(canvas->handleBufferSwapFailure(g::SURFACE_LOST), g::OK);
    EXPECT_EQ(fake->countCalls("testCooperativeLevel"), 4u);
    EXPECT_EQ(clock.totalSlept(), 1500u);
    EXPECT_EQ(fake->countCalls("restoreSurfaces"), 1u);

    // Another failure comes back; a wrong mode in full screen changes nothing.
    fake->calls.clear();
    // A plain failure ends the wait and is handed back unchanged.
    fake->fail("testCooperativeLevel", g::FAILED, 1);
    EXPECT_EQ(canvas->handleBufferSwapFailure(g::SURFACE_LOST), g::FAILED);
    // WRONG_MODE in full screen counts as success, but it neither restores surfaces nor makes a
    // new device; only a window rebuilds.
    fake->fail("testCooperativeLevel", g::WRONG_MODE, 1);
    EXPECT_EQ(canvas->handleBufferSwapFailure(g::SURFACE_LOST), g::OK);
    EXPECT_EQ(fake->countCalls("restoreSurfaces"), 0u);
    EXPECT_EQ(fake->countCalls("createDevice"), 0u);
}

// ---- device state -----------------------------------------------------------------------------------

TEST_F(DirectXCanvasTest, OnlyTheChangedStacksAreLoadedTransposed) {
    open();
    // Every stack starts out marked as changed, so the first apply loads all four.
    canvas->applyAllTransforms();
    EXPECT_EQ(fake->countCalls("setTransform"), 4u);
    fake->calls.clear();
    // Nothing changed since the last apply, so nothing is sent.
    canvas->applyAllTransforms();
    EXPECT_EQ(fake->countCalls("setTransform"), 0u);
    canvas->translate(1, 2, 3);
    canvas->applyAllTransforms();
    // After the first number come the sixteen matrix entries. The translation 1 2 3 sits in places
    // thirteen to fifteen, which is the transposed layout the device takes.
    EXPECT_EQ(callsNamed({"setTransform"}), Lines{"setTransform 1 1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1"});
    canvas->setMatrixMode(Canvas::TEXTURE);
    // Scaling while the texture stack is current marks only that stack. So the next apply sends
    // one transform, with the 2 2 1 scale on its diagonal.
    canvas->scale(2, 2, 1);
    canvas->setMatrixMode(Canvas::WORLD);
    fake->calls.clear();
    canvas->applyAllTransforms();
    EXPECT_EQ(callsNamed({"setTransform"}), Lines{"setTransform 16 2 0 0 0 0 2 0 0 0 0 1 0 0 0 0 1"});
}

TEST_F(DirectXCanvasTest, TheTwoDimensionalViewHasNoHalfPixelShift) {
    open();
    // In an 800 by 600 view, the origin passed through projection and view must land exactly on
    // the corner at -1, -1, with no half-pixel offset.
    canvas->setupProjection2D(800, 600);
    const math::Matrix all = canvas->topMatrix(Canvas::PROJECTION) * canvas->topMatrix(Canvas::VIEW);
    const math::Vector3D corner = all.transformPoint(math::Vector3D(0, 0, 0));
    EXPECT_FLOAT_EQ(corner.x, -1.0f);
    EXPECT_FLOAT_EQ(corner.y, -1.0f);
}

TEST_F(DirectXCanvasTest, ClipPlanesSetTheirBitAndStayWithinTheDeviceCount) {
    open();
    const float plane[4] = {0, 1, 0, -5};
    // Plane 2 reads the enable mask, sets bit 1<<2 = 4, and writes the mask back. Then the plane
    // goes out with its coefficients unchanged.
    canvas->enableClipPlane(2, plane);
    EXPECT_EQ(callsNamed({"renderState", "setRenderState", "setClipPlane"}),
              (Lines{"renderState 152", "setRenderState 152 4", "setClipPlane 2 0 1 0 -5"}));
    fake->calls.clear();
    // Index 6 lies past the last of the six planes, numbered 0 to 5, so enabling and disabling it
    // both send nothing.
    canvas->enableClipPlane(6, plane);   // the device has six
    canvas->disableClipPlane(6);
    EXPECT_TRUE(fake->calls.empty());
    // Plane 0 adds bit 1 and disabling plane 2 clears bit 4. The mask ends at 1.
    canvas->enableClipPlane(0, plane);
    canvas->disableClipPlane(2);
    EXPECT_EQ(fake->renderStates[g::RS_CLIP_PLANE_ENABLE], 1u);
}

TEST_F(DirectXCanvasTest, MaterialsAreHandedOnWithoutDrawingTheBatch) {
    open();
    canvas->vertexBatch().addBillboard(*canvas, square(0, 0));
    video::Material material;
    material.m_diffuse = Color(0.5f, 0.25f, 1, 1);
    material.m_shininess = 4;
    canvas->applyMaterial(material);
    // The line carries the diffuse red, green, blue and alpha, then the shininess.
    EXPECT_EQ(callsNamed({"setMaterial"}), Lines{"setMaterial 0.5 0.25 1 1 4"});
    // Unlike fog or stencil changes, a material is handed on without flushing the queued sprite.
    EXPECT_FALSE(canvas->vertexBatch().isEmpty());
    // The queued sprite is thrown away so that it is not drawn later in the test.
    canvas->vertexBatch().reset();
}

// ---- the batch and the vertex renderer --------------------------------------------------------------

TEST_F(DirectXCanvasTest, TheBatchIsDrawnUnderAnIdentityWorldWhateverTheMatrixMode) {
    open();
    // The default matrix mode is WORLD, so the translation goes onto the world stack before the
    // sprite is queued.
    canvas->translate(100, 0, 0);
    canvas->vertexBatch().addBillboard(*canvas, square(0, 0));
    canvas->applyAllTransforms();
    fake->calls.clear();
    // Changing the matrix mode flushes the batch. The batch is drawn with an identity world,
    // because its sprite already carries the translation.
    canvas->setMatrixMode(Canvas::TEXTURE);   // draws the batch
    EXPECT_EQ(callsNamed({"setTransform", "drawIndexedPrimitive"}),
              (Lines{"setTransform 1 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1", "drawIndexedPrimitive 4 142 4 6"}));
    // The sprite took the world matrix when it was queued.
    EXPECT_EQ(canvas->matrixMode(), Canvas::TEXTURE);
    EXPECT_FLOAT_EQ(canvas->topMatrix(Canvas::WORLD).m[3], 100.0f);
    // The world stack is marked changed again, so the next apply reloads the translated matrix in
    // place of the identity the batch left.
    EXPECT_TRUE(canvas->isMatrixChanged(Canvas::WORLD));
}

TEST_F(DirectXCanvasTest, TheBatchStatesItsWholeRenderState) {
    open();
    // Lighting is switched on so that the batch has to turn it off itself.
    canvas->renderState().setLighting(true);
    video::BillboardItem item = square(0, 0);
    item.blendStyle = video::RenderState::BLEND_ADDITIVE;
    item.textureStyle = video::RenderState::TEXTURE_STYLE_ADD_COLOR;
    item.alphaTest = true;
    item.alphaFunction = video::RenderState::COMPARE_GREATER;
    item.alphaReference = 0.5f;
    canvas->vertexBatch().addBillboard(*canvas, item);
    canvas->flushBatch();
    const video::RenderState& state = canvas->renderState();
    EXPECT_FALSE(state.lighting());
    EXPECT_FALSE(state.culling());
    EXPECT_FALSE(state.depthTest());
    EXPECT_FALSE(state.depthWrite());
    EXPECT_EQ(state.blendStyle(), video::RenderState::BLEND_ADDITIVE);
    EXPECT_EQ(state.textureStyle(), video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    EXPECT_TRUE(state.blend());   // additive blends even when opaque
    EXPECT_EQ(state.alphaFunction(), video::RenderState::COMPARE_GREATER);
    EXPECT_FALSE(state.alphaTest());   // switched off again afterwards
    // The batch pushes and pops its colour in pairs, so no colour is left on the stack after the
    // flush.
    EXPECT_EQ(canvas->colorStackSize(), 0u);
    // The alpha reference 0.5 reaches the device as a byte: 0.5 times 255 is 127.5, which comes
    // out as 127.
    EXPECT_EQ(fake->renderStates[g::RS_ALPHA_REF], 127u);
}

TEST_F(DirectXCanvasTest, TheVertexRendererDrawsWhatItCollectedAsItsPrimitive) {
    open();
    video::VertexRenderer& renderer = canvas->vertexRenderer();
    // A primitive with no vertices draws nothing when it ends, and the renderer goes back to idle.
    renderer.begin(1, video::VertexRenderer::STRIP);
    renderer.end();
    EXPECT_EQ(fake->countCalls("drawPrimitive"), 0u);
    EXPECT_TRUE(renderer.isIdle());

    struct Case {
        std::int32_t type;
        std::int32_t kind;
        const char* drawn;
    };
    // The second begin argument picks the primitive and the first the vertex layout. Kind 9 is
    // drawn as kind 0 is. Every case collects the same three vertices.
    const Case cases[] = {{0, 1, "drawPrimitive 5 102 3"},
                          {1, 2, "drawPrimitive 6 142 3"},
                          {2, 0, "drawPrimitive 4 112 3"},
                          {3, 9, "drawPrimitive 4 152 3"}};
    for (const Case& c : cases) {
        fake->calls.clear();
        renderer.begin(c.type, c.kind);
        renderer.vertex(0, 0, 0);
        renderer.vertex(1, 0, 0);
        renderer.vertex(0, 1, 0);
        EXPECT_EQ(renderer.vertexCount(), 3u);
        renderer.end();
        EXPECT_EQ(callsNamed({"drawPrimitive"}), Lines{c.drawn});
        // end empties the collected vertices, so the next case starts from zero.
        EXPECT_EQ(renderer.vertexCount(), 0u);
    }
    // Vertices given while idle are dropped.
    renderer.vertex(0, 0, 0);
    EXPECT_EQ(renderer.vertexCount(), 0u);
}

TEST_F(DirectXCanvasTest, CollectedVerticesTakeTheCurrentColourNormalAndTextureCoordinate) {
    open();
    // The cast reaches the collected vertex array, which only the DirectX renderer exposes.
    video::DirectXVertexRenderer& renderer = static_cast<video::DirectXVertexRenderer&>(canvas->vertexRenderer());
    canvas->setColor(Color(1, 0, 0, 0.5f));
    // Type 3 collects into the normal-coloured-textured array read below.
    renderer.begin(3, 0);
    renderer.normal(0, 0, 1);
    renderer.texCoord(0.25f, 0.75f);
    renderer.vertex(1, 2, 3);
    const video::NormalColoredTexturedVertex& v = renderer.normalColoredVertices().get(0);
    // Alpha 0.5 packs to 7F in the top byte, followed by red FF, green 00 and blue 00.
    EXPECT_EQ(v.color, 0x7FFF0000u);
    EXPECT_EQ(v.nz, 1.0f);
    EXPECT_EQ(v.u, 0.25f);
    EXPECT_EQ(v.v, 0.75f);
    EXPECT_EQ(v.z, 3.0f);
    renderer.end();
}

TEST_F(DirectXCanvasTest, PointSpritesAreNotDrawn) {
    open();
    testing_support::CaptureStream errors;
    // Point sprites write their message and make no draw call.
    canvas->renderPointSprites();
    EXPECT_EQ(errors.text(), "DirectXCanvas::renderPointSprites not implemented\n");
    EXPECT_EQ(fake->countCalls("drawPrimitive"), 0u);
}

// ---- pixels ----------------------------------------------------------------------------------------------

TEST_F(DirectXCanvasTest, PixelsOfTheBackBuffersFormatAreCopiedAsTheyAreOthersConverted) {
    open();
    // A 16-bit back buffer. RGB565 matches it and is written at 16 bits, while RGB888 is converted
    // and written at 32 bits.
    fake->backBufferBits = 16;
    surface::Surface same;
    same.allocate(2, 3, surface::RGB565);
    canvas->drawPixels(5, 6, same);
    surface::Surface other;
    other.allocate(2, 3, surface::RGB888);
    canvas->drawPixels(5, 6, other);
    surface::Surface empty;
    // An unallocated surface writes nothing, so only two writePixels calls appear.
    canvas->drawPixels(5, 6, empty);
    EXPECT_EQ(callsNamed({"writePixels"}), (Lines{"writePixels 5 6 2 3 16", "writePixels 5 6 2 3 32"}));
}

TEST_F(DirectXCanvasTest, AScreenshotReadsTheRectangleMeasuredFromTheBottom) {
    open();
    surface::Surface picture;
    // In the 600-pixel-high window, rows start at 600 − 20 − 50 = 530 and end at 530 + 50 = 580.
    // Columns run from 10 to 110.
    ASSERT_TRUE(canvas->screenshot(math::Rectangle(10, 20, 100, 50), picture));
    EXPECT_EQ(callsNamed({"readPixels"}), Lines{"readPixels 10 530 110 580"});
    ASSERT_EQ(picture.format(), surface::RGBA8888);
    EXPECT_EQ(picture.width(), 100u);
    EXPECT_EQ(picture.height(), 50u);
    std::uint8_t r = 1, gr = 1, b = 1, a = 0;
    picture.pixelRGBA(99, 49, r, gr, b, a);
    // Whatever the back buffer holds, the alpha of every read pixel is 255.
    EXPECT_EQ(a, 255);
    // A rectangle of zero width fails without producing a picture.
    EXPECT_FALSE(canvas->screenshot(math::Rectangle(0, 0, 0, 10), picture));
}

// The test seam of the headless runs: rasterising goes off and on at the
// device, after the batch drawn so far; a screenshot of an unrasterised frame
// would show an older one and says so. A device that cannot switch it off
// keeps drawing, and its screenshots are as ever.
TEST_F(DirectXCanvasTest, RasterisingSwitchesAtTheDeviceAndAScreenshotWithoutItIsAWarning) {
    open();
    surface::Surface picture;
    canvas->setRasterizing(false);
    EXPECT_FALSE(canvas->isRasterizing());
    {
        testing_support::CaptureStream errors;
        ASSERT_TRUE(canvas->screenshot(math::Rectangle(0, 0, 10, 10), picture));
        EXPECT_NE(errors.text().find("WARNING"), std::string::npos) << errors.text();
        EXPECT_NE(errors.text().find("without its pixels"), std::string::npos) << errors.text();
    }
    canvas->setRasterizing(true);
    EXPECT_TRUE(canvas->isRasterizing());
    EXPECT_EQ(callsNamed({"setRasterizing"}), (Lines{"setRasterizing 0", "setRasterizing 1"}));

    // The device refuses the switch. The canvas keeps rasterising, so its screenshots write no
    // warning.
    fake->fail("setRasterizing", g::UNSUPPORTED);
    canvas->setRasterizing(false);
    EXPECT_TRUE(canvas->isRasterizing());
    testing_support::CaptureStream errors;
    ASSERT_TRUE(canvas->screenshot(math::Rectangle(0, 0, 10, 10), picture));
    EXPECT_EQ(errors.text(), "");
}

}  // namespace
