// The render state's cache and its device mapping, seen through the recording
// fake device.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Framework.h"
#include "platform/GraphicsDevice.h"
#include "support/TestSupport.h"
#include "surface/Surface.h"
#include "texture/TextureSimple.h"
#include "video/DirectXCanvas.h"
#include "video/Light.h"
#include "video/VertexBuffer.h"
#include "video/VideoTesting.h"

namespace {

namespace g = platform::graphics;
using video::RenderState;
using Lines = std::vector<std::string>;

// A small opaque texture of its own pixels.
std::unique_ptr<TextureSimple> wrappedTexture(const char16_t* name, std::uint32_t wrap, bool mipmap = false) {
    // A 4 by 4 surface filled with opaque white, so every texture made here has real pixels to
    // upload.
    auto pixels = std::make_unique<surface::Surface>();
    pixels->allocate(4, 4, surface::RGBA8888);
    pixels->fill(255, 255, 255, 255);
    // No database owns the texture, so it lives only as long as the returned unique_ptr.
    auto texture = std::make_unique<TextureSimple>(nullptr, Symbol(name), std::move(pixels));
    texture->setWrap(wrap);
    texture->setMipmap(mipmap);
    return texture;
}

class DirectXRenderStateTest : public video_testing::FakeDeviceTest {
protected:
    // A canvas (with its render state) on a window of the fake device; the
    // device context has reset the render state once the device existed.
    void open(bool stencil = false) {
        // The canvas becomes the canvas instance before the window opens. The window always has a
        // depth buffer; the stencil buffer depends on the flag.
        video::Canvas::setInstance(new video::DirectXCanvas());
        openWindow(800, 600, false, true, stencil);
        fake->calls.clear();
    }
    // The render state belongs to whichever canvas is the current instance.
    RenderState& state() { return video::Canvas::instance()->renderState(); }

    // The state and texture-stage calls made by `action`.
    Lines stateCalls(const std::function<void()>& action) {
        // Clearing first means only the calls made by the action are collected.
        fake->calls.clear();
        action();
        Lines found;
        for (const std::string& call : fake->calls)
            if (call.rfind("setRenderState", 0) == 0 || call.rfind("setTextureStageState", 0) == 0 ||
                call.rfind("setTexture ", 0) == 0 || call.rfind("lightEnable", 0) == 0 ||
                call.rfind("setLight", 0) == 0)
                found.push_back(call);
        return found;
    }
};

TEST_F(DirectXRenderStateTest, ResetSendsOnlyTheStageDefaultsAndReleasesTheVertexBuffers) {
    video::Canvas::setInstance(new video::DirectXCanvas());
    openWindow();
    // A device vertex buffer is made so that reset has one to release.
    video::VertexBuffer* buffer = video::VertexBuffer::createBuffer(4, video::FORMAT_COLORED_TEXTURED);
    buffer->create();
    ASSERT_TRUE(buffer->hasDeviceBuffer());
    // Reset sends only three texture-stage states and no render state.
    EXPECT_EQ(stateCalls([&] { state().reset(); }),
              (Lines{"setTextureStageState 0 4 4", "setTextureStageState 0 17 2", "setTextureStageState 0 16 2"}));
    EXPECT_FALSE(buffer->hasDeviceBuffer());
    // Only the device object is released; the vertex count stays, as after a lost surface.
    EXPECT_EQ(buffer->vertexCount(), 4u);
    video::VertexBuffer::releaseBuffer(buffer);
}

TEST_F(DirectXRenderStateTest, SettingTheCachedValuesAgainSendsNothing) {
    open(true);
    // Each setter repeats the value cached after opening, depth test twice, so none reaches the
    // device.
    const Lines none = stateCalls([&] {
        RenderState& s = state();
        s.setShadeModel(RenderState::SHADE_SMOOTH);
        s.setBlendStyle(RenderState::BLEND_SOURCE_ONLY);
        s.setBlend(false);
        s.setTextureStyle(RenderState::TEXTURE_STYLE_NORMAL);
        s.setConstantSourceColor(Color(1, 1, 1, 1));
        s.setTexture(nullptr);
        s.setTexturePerspective(true);
        s.setTextureTransform(false);
        s.setWireframe(false);
        s.setLighting(true);
        s.setFog(false);
        s.setCulling(true);
        s.setCullFace(RenderState::CULL_CLOCKWISE);
        s.setDepthWrite(true);
        s.setDepthTest(true);
        s.setDepthTest(true);
        s.setDepthFunction(RenderState::COMPARE_LESS_OR_EQUAL);
        s.setAlphaTest(false);
        s.setAlphaFunction(RenderState::COMPARE_ALWAYS, 0.0f);
        s.setStencilMask(0xFFFFFFFFu);
        s.setStencilTest(false);
        s.setStencilFunction(RenderState::COMPARE_ALWAYS, 0, 0xFFFFFFFFu);
        s.setStencilOperation(RenderState::STENCIL_KEEP, RenderState::STENCIL_KEEP, RenderState::STENCIL_KEEP);
    });
    EXPECT_EQ(none, Lines{});
    // The second of two equal changes sends nothing either.
    EXPECT_EQ(stateCalls([&] { state().setDepthTest(false); }), Lines{"setRenderState 7 0"});
    EXPECT_EQ(stateCalls([&] { state().setDepthTest(false); }), Lines{});
}

TEST_F(DirectXRenderStateTest, EachChangeSendsItsDeviceStates) {
    open(true);
    struct Case {
        const char* what;
        std::function<void(RenderState&)> change;
        Lines sent;
    };
    // The cases run in order on the same render state, so each one's expected calls depend on what
    // the cases before it left cached. Smooth shading is sent only because flat shading came
    // first.
    const std::vector<Case> cases = {
        {"flat shading", [](RenderState& s) { s.setShadeModel(RenderState::SHADE_FLAT); }, {"setRenderState 9 1"}},
        {"a shade model outside the table", [](RenderState& s) { s.setShadeModel(7); }, {}},
        {"smooth shading", [](RenderState& s) { s.setShadeModel(RenderState::SHADE_SMOOTH); }, {"setRenderState 9 2"}},
        {"normal blending", [](RenderState& s) { s.setBlendStyle(RenderState::BLEND_NORMAL); },
         {"setRenderState 19 5", "setRenderState 20 6"}},
        {"additive blending", [](RenderState& s) { s.setBlendStyle(RenderState::BLEND_ADDITIVE); },
         {"setRenderState 19 5", "setRenderState 20 2"}},
        {"modulating blend", [](RenderState& s) { s.setBlendStyle(RenderState::BLEND_MODULATE); },
         {"setRenderState 19 1", "setRenderState 20 3"}},
        {"a blend style outside the table", [](RenderState& s) { s.setBlendStyle(9); }, {}},
        {"source only", [](RenderState& s) { s.setBlendStyle(RenderState::BLEND_SOURCE_ONLY); },
         {"setRenderState 19 2", "setRenderState 20 1"}},
        {"blending", [](RenderState& s) { s.setBlend(true); }, {"setRenderState 27 1"}},
        {"constant colour", [](RenderState& s) { s.setConstantSourceColor(Color(1, 0, 0, 0.5f)); },
         {"setRenderState 60 2147418112"}},
        {"texture perspective", [](RenderState& s) { s.setTexturePerspective(false); }, {"setRenderState 4 0"}},
        {"texture transform", [](RenderState& s) { s.setTextureTransform(true); }, {"setTextureStageState 0 24 2"}},
        {"no texture transform", [](RenderState& s) { s.setTextureTransform(false); },
         {"setTextureStageState 0 24 0"}},
        {"wireframe", [](RenderState& s) { s.setWireframe(true); }, {"setRenderState 8 2"}},
        {"solid", [](RenderState& s) { s.setWireframe(false); }, {"setRenderState 8 3"}},
        {"lighting", [](RenderState& s) { s.setLighting(false); }, {"setRenderState 137 0"}},
        {"fog", [](RenderState& s) { s.setFog(true); }, {"setRenderState 28 1"}},
        {"depth write", [](RenderState& s) { s.setDepthWrite(false); }, {"setRenderState 14 0"}},
        {"depth function", [](RenderState& s) { s.setDepthFunction(RenderState::COMPARE_GREATER); },
         {"setRenderState 23 5"}},
        {"alpha test", [](RenderState& s) { s.setAlphaTest(true); }, {"setRenderState 15 1"}},
        {"stencil mask", [](RenderState& s) { s.setStencilMask(0xFF); }, {"setRenderState 59 255"}},
        {"stencil test", [](RenderState& s) { s.setStencilTest(true); }, {"setRenderState 52 1"}},
        {"stencil function",
         [](RenderState& s) { s.setStencilFunction(RenderState::COMPARE_EQUAL, 3, 0xF); },
         {"setRenderState 56 3", "setRenderState 57 3", "setRenderState 58 15"}},
        {"stencil operations",
         [](RenderState& s) {
             s.setStencilOperation(RenderState::STENCIL_REPLACE, RenderState::STENCIL_INCREMENT,
                                   RenderState::STENCIL_INVERT);
         },
         {"setRenderState 53 3", "setRenderState 54 7", "setRenderState 55 6"}},
    };
    // The case name is printed on failure to show which change sent the wrong calls.
    for (const Case& c : cases) EXPECT_EQ(stateCalls([&] { c.change(state()); }), c.sent) << c.what;
}

TEST_F(DirectXRenderStateTest, ATextureStyleChangeSendsOnlyTheCodesThatDiffer) {
    open();
    struct Case {
        RenderState::TextureStyle style;
        Lines sent;
    };
    // Each step sends only the stage codes that differ from the previous step's style. Constant
    // overlay after NORMAL sends two codes, and primary overlay after it sends one.
    const std::vector<Case> steps = {
        {RenderState::TEXTURE_STYLE_ADD_COLOR, {"setTextureStageState 0 1 7"}},
        {RenderState::TEXTURE_STYLE_NORMAL, {"setTextureStageState 0 1 4"}},
        {RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY, {"setTextureStageState 0 1 2", "setTextureStageState 0 2 3"}},
        {RenderState::TEXTURE_STYLE_PRIMARY_COLOR_OVERLAY, {"setTextureStageState 0 2 0"}},
        {RenderState::TEXTURE_STYLE_SUBTRACT_COLOR, {"setTextureStageState 0 1 10", "setTextureStageState 0 2 2"}},
        // Codes outside the tables fall back to modulate and the texture.
        {RenderState::makeTextureStyle(9, 9, 5, 1, 3, 1),
         {"setTextureStageState 0 1 4", "setTextureStageState 0 2 2", "setTextureStageState 0 3 19",
          "setTextureStageState 0 5 16", "setTextureStageState 0 6 18"}},
    };
    for (const Case& step : steps) {
        // The style is printed in hex on failure.
        EXPECT_EQ(stateCalls([&] { state().setTextureStyle(step.style); }), step.sent) << std::hex << step.style;
        // The cache keeps the style exactly as given, even the one outside the tables.
        EXPECT_EQ(state().textureStyle(), step.style);
    }
}

TEST_F(DirectXRenderStateTest, TheAlphaReferenceIsClampedAndSentAsAByte) {
    open();
    struct Case {
        float reference;
        const char* sent;
    };
    // The reference is clamped to 0..1, scaled by 255 and rounded down. So 1.5 gives 255, −0.2
    // gives 0, and 0.5 gives 127.5 and so 127.
    for (const Case& c : {Case{1.5f, "setRenderState 24 255"}, Case{-0.2f, "setRenderState 24 0"},
                          Case{0.5f, "setRenderState 24 127"}, Case{1.0f, "setRenderState 24 255"}}) {
        EXPECT_EQ(stateCalls([&] { state().setAlphaFunction(RenderState::COMPARE_GREATER, c.reference); }),
                  (Lines{"setRenderState 25 5", c.sent}))
            << c.reference;
        // The cache keeps the unclamped reference, not the byte sent.
        EXPECT_EQ(state().alphaReference(), c.reference);
    }
}

TEST_F(DirectXRenderStateTest, CullingSendsTheCachedFaceAndAFaceAloneNeverSwitchesItOn) {
    open();
    // Culling is on after opening, so a new face is sent at once.
    EXPECT_EQ(stateCalls([&] { state().setCullFace(RenderState::CULL_COUNTER_CLOCKWISE); }),
              Lines{"setRenderState 22 3"});
    // Switching culling off sends a different value for the same state instead of a face.
    EXPECT_EQ(stateCalls([&] { state().setCulling(false); }), Lines{"setRenderState 22 1"});
    // While culling is off a new face is only remembered...
    EXPECT_EQ(stateCalls([&] { state().setCullFace(RenderState::CULL_CLOCKWISE); }), Lines{});
    EXPECT_EQ(state().cullFace(), RenderState::CULL_CLOCKWISE);
    // ... and sent when culling comes on.
    EXPECT_EQ(stateCalls([&] { state().setCulling(true); }), Lines{"setRenderState 22 2"});
    // A face outside the table sends nothing even while culling is on.
    EXPECT_EQ(stateCalls([&] { state().setCullFace(7); }), Lines{});
}

TEST_F(DirectXRenderStateTest, WithoutAStencilBufferTheStencilStatesOnlyReachTheCache) {
    open(false);
    // Without a stencil buffer none of these reaches the device, but the cache still takes every
    // value.
    EXPECT_EQ(stateCalls([&] {
                  state().setStencilTest(true);
                  state().setStencilMask(1);
                  state().setStencilFunction(RenderState::COMPARE_EQUAL, 1, 1);
                  state().setStencilOperation(RenderState::STENCIL_ZERO, RenderState::STENCIL_ZERO,
                                              RenderState::STENCIL_ZERO);
              }),
              Lines{});
    EXPECT_TRUE(state().stencilTest());
    EXPECT_EQ(state().stencilReference(), 1);
}

TEST_F(DirectXRenderStateTest, FogAndStencilChangesDrawThePendingSpritesFirst) {
    open(true);
    video::Canvas& canvas = *video::Canvas::instance();
    // Queues one default vertex, so an emptied batch shows that a flush happened.
    auto queue = [&] { canvas.vertexBatch().addVertex(video::ColoredTexturedVertex()); };
    queue();
    state().setFog(true);
    EXPECT_TRUE(canvas.vertexBatch().isEmpty());
    queue();
    state().setStencilTest(true);
    EXPECT_TRUE(canvas.vertexBatch().isEmpty());
    queue();
    state().setBlend(true);   // no flush: the batch states its own blending
    EXPECT_FALSE(canvas.vertexBatch().isEmpty());
    // The leftover vertex is discarded so it is not drawn later.
    canvas.vertexBatch().reset();
}

TEST_F(DirectXRenderStateTest, TexturesSendTheirAddressingOnlyWhenTheWrapModeChanges) {
    open();
    auto clampA = wrappedTexture(u"a", Texture::WRAP_CLAMP);
    auto clampB = wrappedTexture(u"b", Texture::WRAP_CLAMP);
    auto edge = wrappedTexture(u"d", Texture::WRAP_CLAMP_TO_EDGE);
    auto repeat = wrappedTexture(u"c", Texture::WRAP_REPEAT, true);
    auto bindings = [&](Texture* texture) {
        Lines sent = stateCalls([&] { state().setTexture(texture); });
        return sent;
    };
    // The first binding sends clamp addressing on both axes. Stage state 18 goes out with every
    // binding shown here and differs only for the mipmapped texture.
    EXPECT_EQ(bindings(clampA.get()), (Lines{"setTexture 0 texture", "setTextureStageState 0 13 3",
                                             "setTextureStageState 0 14 3", "setTextureStageState 0 18 1"}));
    // The same wrap mode as before, so the addressing is skipped.
    EXPECT_EQ(bindings(clampB.get()), (Lines{"setTexture 0 texture", "setTextureStageState 0 18 1"}));
    EXPECT_EQ(bindings(repeat.get()), (Lines{"setTexture 0 texture", "setTextureStageState 0 13 1",
                                             "setTextureStageState 0 14 1", "setTextureStageState 0 18 3"}));
    // Binding the texture that is already bound sends nothing at all.
    EXPECT_EQ(bindings(repeat.get()), Lines{});
    // Unbinding sends an empty binding and state 18 again, but leaves the addressing alone.
    EXPECT_EQ(bindings(nullptr), (Lines{"setTexture 0 none", "setTextureStageState 0 18 1"}));
    // Another wrap mode is sent even where the device addressing is the same.
    EXPECT_EQ(bindings(edge.get()), (Lines{"setTexture 0 texture", "setTextureStageState 0 13 3",
                                           "setTextureStageState 0 14 3", "setTextureStageState 0 18 1"}));

    // Forgetting the bound texture binds none; forgetting another does nothing.
    state().setTexture(clampA.get());
    // Forgetting a texture that is not bound sends nothing.
    EXPECT_EQ(stateCalls([&] { state().forgetTexture(clampB.get()); }), Lines{});
    EXPECT_EQ(stateCalls([&] { state().forgetTexture(clampA.get()); }),
              (Lines{"setTexture 0 none", "setTextureStageState 0 18 1"}));
    EXPECT_EQ(state().texture(), nullptr);
    EXPECT_EQ(fake->boundTexture, nullptr);
}

TEST_F(DirectXRenderStateTest, LightsTakeTheLowestFreeIndexUpToTheDeviceLimit) {
    open();
    // The device allows eight active lights.
    ASSERT_EQ(state().maxActiveLights(), 8u);
    video::Light lights[9];
    // Each light takes the next free index in order, from 0 to 7.
    for (int i = 0; i < 8; ++i) {
        lights[i].m_direction = math::Vector3D(0, -1, 0);
        state().applyLight(lights[i]);
        EXPECT_TRUE(lights[i].m_applied) << i;
        EXPECT_EQ(lights[i].m_index, i);
    }
    // The ninth light silently does not shine.
    EXPECT_EQ(stateCalls([&] { state().applyLight(lights[8]); }), Lines{});
    EXPECT_FALSE(lights[8].m_applied);
    EXPECT_EQ(stateCalls([&] { state().unapplyLight(lights[8]); }), Lines{});

    // Unapplying sends only a disable for that index.
    EXPECT_EQ(stateCalls([&] { state().unapplyLight(lights[3]); }), Lines{"lightEnable 3 0"});
    EXPECT_FALSE(lights[3].m_applied);
    // A zero direction shines along -z.
    EXPECT_EQ(stateCalls([&] { state().applyLight(lights[8]); }), (Lines{"lightEnable 3 1", "setLight 3 3 0 0 -1"}));
    EXPECT_EQ(lights[8].m_index, 3);
    // Reuse does not add slots; the count stays at eight.
    EXPECT_EQ(state().lightSlotCount(), 8u);
    // Unapplying every light, including ones not applied, leaves no slot in use.
    for (video::Light& light : lights) state().unapplyLight(light);
}

// A framework instance for the loss test, as the canvas's loss tests install.
class LossApplication : public Framework {
public:
    String applicationName() override { return String(u"DirectXRenderStateTest"); }
};

TEST_F(DirectXRenderStateTest, FailuresAreReportedAndTheCacheStillTakesTheValue) {
    open();
    // The 1 fails only the next render state sent.
    fake->fail("setRenderState", g::FAILED, 1);
    testing_support::CaptureStream errors;
    state().setBlend(true);
    const std::string reported = errors.text();
    // The report names the method that sent the failed state.
    EXPECT_NE(reported.find("video::DirectXRenderState::applyBlend"), std::string::npos) << reported;
    EXPECT_NE(reported.find("DirectXRenderState"), std::string::npos);
    // The cache keeps the new value even though the device refused it.
    EXPECT_TRUE(state().blend());
}

TEST_F(DirectXRenderStateTest, ALightThatFindsTheSurfacesLostRestoresThemAndDropsTheDeviceObjects) {
    Framework::setInstance(new LossApplication());
    open();
    video::VertexBuffer* buffer = video::VertexBuffer::createBuffer(3, video::FORMAT_TEXTURED);
    buffer->create();
    // Only the enable fails with a lost surface; the light's other calls go through.
    fake->fail("lightEnable", g::SURFACE_LOST, 1);
    video::Light light;
    testing_support::CaptureStream errors;
    state().applyLight(light);
    EXPECT_EQ(errors.text(), "");
    // One restore, and the device buffer is dropped as after a lost present.
    EXPECT_EQ(fake->countCalls("restoreSurfaces"), 1u);
    EXPECT_FALSE(buffer->hasDeviceBuffer());
    // The light goes on as usual.
    EXPECT_TRUE(light.m_applied);
    // After the recovery the light's settings are still sent once.
    EXPECT_EQ(fake->countCalls("setLight"), 1u);
    state().unapplyLight(light);
    video::VertexBuffer::releaseBuffer(buffer);
    // The test destroys the canvas and then the framework it installed.
    video::Canvas::destroyInstance();
    Framework::destroyInstance();
}

}  // namespace
