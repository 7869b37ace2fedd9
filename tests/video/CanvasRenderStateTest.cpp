// The canvas's render-state setters (override stacks, when the sprite batch is
// drawn first) and render-settings records, on a canvas and render state that
// record what they are asked.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "video/AnimationDefinition.h"
#include "video/RenderSettings.h"
#include "video/VideoTesting.h"

namespace {

using video::Canvas;
using video::RenderState;
using video_testing::RecordingCanvas;
using Lines = std::vector<std::string>;

// Tests how the canvas passes render-state changes to its render state, using a recording canvas
// whose state keeps a text log of each call. The fixture queues one sprite with the normal styles
// and then checks which setters draw that batch before changing state. It also checks that the
// override stacks replace the caller's values and that a render-settings record states its fields
// in a fixed order. Further tests cover the wireframe and colour getters, texture-matrix animation
// and the reuse of light slots.
class CanvasRenderStateTest : public ::testing::Test {
protected:
    // The render state is reset before every test, so each one starts from its defaults.
    void SetUp() override { canvas.state.reset(); }
    // Queues one sprite recorded with the normal styles.
    void queue() {
        video::BillboardItem item;
        item.size = math::Vector2D(1, 1);
        item.blendStyle = RenderState::BLEND_NORMAL;
        item.textureStyle = RenderState::TEXTURE_STYLE_NORMAL;
        // The sprite's styles match the canvas defaults, so a setter that repeats those styles can
        // leave this item queued.
        canvas.vertexBatch().addBillboard(canvas, item);
    }
    // A drawn batch shows up in the canvas log as this entry, so a count above zero means the
    // setter drew what was queued.
    bool drawn() const { return canvas.countLog("renderVertexBatch 4") > 0; }
    // Only the state calls made inside the action are returned, because the log is cleared just
    // before it runs.
    Lines stateLog(const std::function<void()>& action) {
        canvas.state.log.clear();
        action();
        return canvas.state.log;
    }

    RecordingCanvas canvas;
};

TEST_F(CanvasRenderStateTest, EachSetterDrawsTheBatchFirstOnlyWhereTheBatchCannotCarryTheState) {
    struct Case {
        const char* what;
        std::function<void(Canvas&)> set;
        bool draws;
    };
    // The draws flag is true where the setter must draw the queued sprite before it applies.
    // Repeated styles and all three depth setters leave the batch queued.
    const std::vector<Case> cases = {
        {"same texture style", [](Canvas& c) { c.setTextureStyle(RenderState::TEXTURE_STYLE_NORMAL); }, false},
        {"other texture style", [](Canvas& c) { c.setTextureStyle(RenderState::TEXTURE_STYLE_ADD_COLOR); }, true},
        {"same blend style", [](Canvas& c) { c.setBlendStyle(RenderState::BLEND_NORMAL); }, false},
        {"other blend style", [](Canvas& c) { c.setBlendStyle(RenderState::BLEND_ADDITIVE); }, true},
        {"depth write", [](Canvas& c) { c.setDepthWrite(false); }, false},
        {"depth test", [](Canvas& c) { c.setDepthTest(false); }, false},
        {"depth function", [](Canvas& c) { c.setDepthFunction(RenderState::COMPARE_LESS); }, false},
        {"wireframe", [](Canvas& c) { c.setWireframe(false); }, true},
        {"constant colour", [](Canvas& c) { c.setConstantSourceColor(Color(1, 1, 1, 1)); }, true},
        {"cull face", [](Canvas& c) { c.setCullFace(RenderState::CULL_CLOCKWISE); }, true},
        {"alpha test", [](Canvas& c) { c.setAlphaTest(false); }, true},
        {"alpha function", [](Canvas& c) { c.setAlphaFunction(RenderState::COMPARE_ALWAYS, 0.0f); }, true},
        {"stencil test", [](Canvas& c) { c.setStencilTest(false); }, true},
        {"stencil function",
         [](Canvas& c) { c.setStencilFunction(RenderState::COMPARE_ALWAYS, 0, 0xFFFFFFFFu); }, true},
        {"stencil operation",
         [](Canvas& c) {
             c.setStencilOperation(RenderState::STENCIL_KEEP, RenderState::STENCIL_KEEP, RenderState::STENCIL_KEEP);
         },
         true},
    };
    // Each case starts from an empty canvas log and a batch that holds exactly one sprite, so one
    // case's draw cannot show up in the next case.
    for (const Case& c : cases) {
        canvas.log.clear();
        canvas.vertexBatch().reset();
        queue();
        c.set(canvas);
        EXPECT_EQ(drawn(), c.draws) << c.what;
    }
    // The batch is emptied after the last case, so no sprite is left queued once the test ends.
    canvas.vertexBatch().reset();
}

TEST_F(CanvasRenderStateTest, TheOverrideStacksReplaceTheCallersValue) {
    // While false is pushed, the caller's true is replaced, and the log shows 0. Once popped, the
    // caller's 1 goes through.
    canvas.pushFirstStateFlag(false);
    EXPECT_EQ(stateLog([&] { canvas.setDepthTest(true); }), Lines{"depthTest 0"});
    canvas.popFirstStateFlag();
    EXPECT_EQ(stateLog([&] { canvas.setDepthTest(true); }), Lines{"depthTest 1"});

    // The second flag stack overrides setDepthWrite in the same way.
    canvas.pushSecondStateFlag(false);
    EXPECT_EQ(stateLog([&] { canvas.setDepthWrite(true); }), Lines{"depthWrite 0"});
    canvas.popSecondStateFlag();

    // The log shows the override's style, not the BLEND_NORMAL passed by the caller.
    canvas.pushBlendStyleOverride(RenderState::BLEND_ADDITIVE);
    EXPECT_EQ(stateLog([&] { canvas.setBlendStyle(RenderState::BLEND_NORMAL); }), Lines{"blendStyle 2"});
    canvas.popBlendStyleOverride();

    // An inner push wins over an outer one.
    canvas.pushTextureStyleOverride(RenderState::TEXTURE_STYLE_ADD_COLOR);
    // The constant-colour overlay pushed last is the one applied, and it produces two state calls
    // rather than one.
    canvas.pushTextureStyleOverride(RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    EXPECT_EQ(stateLog([&] { canvas.setTextureStyle(RenderState::TEXTURE_STYLE_NORMAL); }),
              (Lines{"textureColorOp 0", "textureColorArg1 4"}));
    // Two pops are needed to empty the stack, one for each push.
    canvas.popTextureStyleOverride();
    canvas.popTextureStyleOverride();

    canvas.pushDepthFunctionOverride(RenderState::COMPARE_GREATER);
    EXPECT_EQ(stateLog([&] { canvas.setDepthFunction(RenderState::COMPARE_LESS); }), Lines{"depthFunction 6"});
    canvas.popDepthFunctionOverride();
    // Unbalanced pops are ignored.
    EXPECT_EQ(canvas.popBlendStyleOverride(), RenderState::BLEND_NORMAL);
    EXPECT_EQ(canvas.popDepthFunctionOverride(), RenderState::COMPARE_LESS_OR_EQUAL);
}

TEST_F(CanvasRenderStateTest, ReadingTheWireframeFlagAndTheConstantColour) {
    canvas.setWireframe(true);
    canvas.setConstantSourceColor(Color(0.5f, 0, 0, 1));
    EXPECT_TRUE(canvas.isWireframe());
    EXPECT_EQ(canvas.constantSourceColor(), Color(0.5f, 0, 0, 1));
}

TEST_F(CanvasRenderStateTest, ARenderSettingsRecordStatesEverythingInOrderAndUnapplyPopsItsColour) {
    video::RenderSettings settings;
    settings.m_lit = false;
    settings.m_alphaTest = true;
    settings.m_alphaFunction = RenderState::COMPARE_GREATER;
    settings.m_alphaReference = 0.25f;
    settings.m_depthWrite = false;
    settings.m_textureStyle = RenderState::TEXTURE_STYLE_ADD_COLOR;
    settings.m_blend = RenderState::BLEND_ADDITIVE;
    settings.m_color = Color(0.5f, 0.5f, 0.5f, 1);
    // The order is fixed: lighting, blend enable, alpha test, alpha function with its reference
    // printed to six decimals, depth write, texture op, then blend style.
    EXPECT_EQ(stateLog([&] { canvas.applyRenderSettings(settings); }),
              (Lines{"lighting 0", "blend 1", "alphaTest 1", "alphaFunction 6 0.250000", "depthWrite 0",
                     "textureColorOp 2", "blendStyle 2"}));
    // Applying the record pushes its colour onto the canvas colour stack.
    EXPECT_EQ(canvas.colorStackSize(), 1u);
    EXPECT_EQ(canvas.topColor(), Color(0.5f, 0.5f, 0.5f, 1));
    // Untextured drawing after it takes the record's colour.
    EXPECT_EQ(canvas.color(), Color(0.5f, 0.5f, 0.5f, 1));
    // With no texture animation in the record, the texture transform stays off.
    EXPECT_FALSE(canvas.state.textureTransform());

    // Undoing the record logs only the alpha-test switch-off and pops the colour. Depth write and
    // the texture style are not restored.
    EXPECT_EQ(stateLog([&] { canvas.unapplyRenderSettings(settings); }), Lines{"alphaTest 0"});
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_EQ(canvas.state.blendStyle(), RenderState::BLEND_ADDITIVE);   // left for the next drawing
}

TEST_F(CanvasRenderStateTest, ATextureAnimationMovesTheTextureMatrixWhileTheRecordApplies) {
    video::RenderSettings settings;
    settings.m_textureAnimation = new animation::AnimationDefinition();
    settings.m_animationState.translation = math::Vector2D(0.5f, 0);
    // The animation state's 0.5 x translation is pushed as a new texture matrix.
    canvas.applyRenderSettings(settings);
    EXPECT_TRUE(canvas.state.textureTransform());
    // The matrix mode is back to WORLD after the texture matrix is set.
    EXPECT_EQ(canvas.matrixMode(), Canvas::WORLD);
    // Element 3 of this matrix holds the x translation.
    EXPECT_FLOAT_EQ(canvas.topMatrix(Canvas::TEXTURE).m[3], 0.5f);
    EXPECT_EQ(canvas.matrixStack(Canvas::TEXTURE).size(), 2u);
    canvas.unapplyRenderSettings(settings);
    // Undoing the record pops the animated matrix, so the zero translation below it is on top
    // again.
    EXPECT_EQ(canvas.matrixStack(Canvas::TEXTURE).size(), 1u);
    EXPECT_FLOAT_EQ(canvas.topMatrix(Canvas::TEXTURE).m[3], 0.0f);
}

TEST_F(CanvasRenderStateTest, LightSlotsAreReusedLowestFirst) {
    // The limit caps allocation at three slots, numbered 0 to 2.
    canvas.state.lightLimit = 3;
    std::uint32_t index = 99;
    for (std::uint32_t expected = 0; expected < 3; ++expected) {
        // On a fresh state, slots are handed out in rising order.
        ASSERT_TRUE(canvas.state.allocateLight(index));
        EXPECT_EQ(index, expected);
    }
    // With all three slots taken, allocation fails.
    EXPECT_FALSE(canvas.state.allocateLight(index));
    canvas.state.releaseLight(2);
    canvas.state.releaseLight(0);
    // Freed slots are reused lowest first, so slot 0 comes back before slot 2.
    ASSERT_TRUE(canvas.state.allocateLight(index));
    EXPECT_EQ(index, 0u);
    ASSERT_TRUE(canvas.state.allocateLight(index));
    EXPECT_EQ(index, 2u);
    canvas.state.releaseLight(40);   // never handed out: ignored
    // The slot count stays at the limit after releases and reuse.
    EXPECT_EQ(canvas.state.lightSlotCount(), 3u);
}

}  // namespace
