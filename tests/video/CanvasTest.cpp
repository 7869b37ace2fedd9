/*
 * Exercises the canvas through a recording subclass that logs its draw and device calls in log and
 * its render-state calls in state.log, so each test checks its effects by reading those logs and
 * the top matrices. The canvas keeps four matrix stacks picked by an integer mode, each with a
 * changed flag, plus a colour stack that tints every colour set. Sprites queued into the vertex
 * batch are drawn, logged as "renderVertexBatch N", before any change that would alter how they
 * look; world-matrix and colour changes are the exception. Each fixture test builds a fresh
 * canvas, so no stack, flag or log carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "math/Matrix.h"
#include "math/Transform.h"
#include "video/Canvas.h"
#include "video/VideoTesting.h"

namespace {

using video::Canvas;
using video_testing::RecordingCanvas;

// The starting colour, and the colour reported while the colour stack is empty; compared with ==,
// so every channel must be exactly 1.
const Color WHITE(1, 1, 1, 1);

// Exact equality with a default-constructed Matrix, so a step that should change nothing, such as
// rotating by 0, must leave every entry bit-for-bit equal.
bool isIdentity(const math::Matrix& m) { return m == math::Matrix(); }

// The point through projection x view x world, divided by w: normalised device
// coordinates with depth 0 at the near and 1 at the far plane.
math::Vector3D project(const Canvas& canvas, const math::Vector3D& point) {
    // The product applies the world matrix to the point first, then the view, then the projection,
    // so the three tops must be multiplied in this order.
    const math::Matrix all =
        canvas.topMatrix(Canvas::PROJECTION) * canvas.topMatrix(Canvas::VIEW) * canvas.topMatrix(Canvas::WORLD);
    return all.transformPoint(point);
}

// A tolerance of 1e-5 absorbs the float error of rotations and projections; raw matrix entries are
// compared exactly elsewhere.
void expectPoint(const math::Vector3D& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
}

class CanvasTest : public ::testing::Test {
protected:
    // A fresh recording canvas per test, so flags, stacks and logs always start from the
    // constructor's state.
    RecordingCanvas canvas;
};

TEST_F(CanvasTest, StartsWithOneIdentityPerStackAndAllFlagsSet) {
    // Stacks are indexed by integer mode 0 to 3, and each one starts with a single identity matrix
    // and its changed flag set.
    for (int mode = 0; mode < 4; ++mode) {
        EXPECT_EQ(canvas.matrixStack(mode).size(), 1u) << mode;
        EXPECT_TRUE(isIdentity(canvas.topMatrix(mode))) << mode;
        EXPECT_TRUE(canvas.isMatrixChanged(mode)) << mode;
    }
    EXPECT_EQ(canvas.matrixMode(), Canvas::WORLD);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_EQ(canvas.color(), WHITE);
    EXPECT_EQ(canvas.clearColor(), Color(0, 0, 0, 1));
    EXPECT_EQ(canvas.camera(), nullptr);
    EXPECT_EQ(canvas.viewCamera(), nullptr);
    EXPECT_EQ(canvas.deferredCount(), 0u);
    // The batch a new canvas allocates holds 1000 vertices.
    EXPECT_EQ(canvas.vertexBatch().capacity(), 1000u);
}

TEST_F(CanvasTest, MatrixOperationsActOnTheCurrentStackFromTheRight) {
    // Issued last acts first: (1, 0, 0) is turned to (0, 1, 0), then moved by 10.
    canvas.translate(10, 0, 0);
    canvas.rotate(90, 0, 0, 1);
    // Each operation multiplies the current top on the right, so the call issued last is the first
    // to act on a point.
    expectPoint(canvas.topMatrix(Canvas::WORLD).transformPoint(math::Vector3D(1, 0, 0)), 10, 1, 0);

    canvas.loadIdentity();
    canvas.translateXY(1, 2);
    canvas.scaleXY(2, 3);
    canvas.scaleVector3D(math::Vector3D(1, 1, 4));
    // Traced from the last call back: (1, 1, 1) is scaled by (1, 1, 4) to (1, 1, 4), then by (2,
    // 3) to (2, 3, 4), then moved by (1, 2) to (3, 5, 4).
    expectPoint(canvas.topMatrix(Canvas::WORLD).transformPoint(math::Vector3D(1, 1, 1)), 3, 5, 4);

    // Once the mode changes, the same calls go to the texture stack, and the other stacks stay
    // untouched.
    canvas.setMatrixMode(Canvas::TEXTURE);
    canvas.translateVector2D(math::Vector2D(0.5f, 0.25f));
    expectPoint(canvas.topMatrix(Canvas::TEXTURE).transformPoint(math::Vector3D(0, 0, 0)), 0.5f, 0.25f, 0);
    EXPECT_TRUE(isIdentity(canvas.topMatrix(Canvas::VIEW)));
}

TEST_F(CanvasTest, ChangedFlagsFollowEveryChangeButNotReads) {
    for (int mode = 0; mode < 4; ++mode) canvas.clearMatrixChanged(mode);
    // Reading a top matrix never sets its flag; only changes do.
    canvas.topMatrix(Canvas::WORLD);
    EXPECT_FALSE(canvas.isMatrixChanged(Canvas::WORLD));

    // A rotation by exactly 0 changes nothing but still marks the stack.
    canvas.rotate(0, 0, 0, 1);
    EXPECT_TRUE(isIdentity(canvas.topMatrix(Canvas::WORLD)));
    EXPECT_TRUE(canvas.isMatrixChanged(Canvas::WORLD));

    // The stack is named in the call, so the projection flag is set although the current mode is
    // still WORLD.
    canvas.loadMatrix(math::Matrix(), Canvas::PROJECTION);
    EXPECT_TRUE(canvas.isMatrixChanged(Canvas::PROJECTION));
    canvas.multiplyMatrix(math::Matrix(), Canvas::TEXTURE);
    EXPECT_TRUE(canvas.isMatrixChanged(Canvas::TEXTURE));
    // Moving the view right after loading it leaves its flag alone.
    canvas.translateView(5, 0, 0);
    // The view flag was cleared at the start and stays clear, although the view top now moves the
    // origin to (5, 0, 0).
    EXPECT_FALSE(canvas.isMatrixChanged(Canvas::VIEW));
    expectPoint(canvas.topMatrix(Canvas::VIEW).transformPoint(math::Vector3D(0, 0, 0)), 5, 0, 0);
}

TEST_F(CanvasTest, PushAndPopKeepTheOuterMatrix) {
    canvas.translate(1, 0, 0);
    // The push copies the current top, so the inner translate is composed with the outer one until
    // the pop.
    canvas.pushMatrix();
    canvas.translate(0, 1, 0);
    EXPECT_EQ(canvas.matrixStack(Canvas::WORLD).size(), 2u);
    expectPoint(canvas.topMatrix(Canvas::WORLD).transformPoint(math::Vector3D()), 1, 1, 0);
    canvas.popMatrix();
    expectPoint(canvas.topMatrix(Canvas::WORLD).transformPoint(math::Vector3D()), 1, 0, 0);
}

TEST_F(CanvasTest, ResetMatricesLeavesOneIdentityPerStackAndFlushes) {
    for (int mode = 0; mode < 4; ++mode) {
        canvas.setMatrixMode(mode);
        canvas.pushMatrix();
        canvas.translate(1, 2, 3);
        // Clearing every flag lets the test see that the reset sets all of them again.
        canvas.clearMatrixChanged(mode);
    }
    // One queued vertex makes the flush done by the reset visible as a single "renderVertexBatch
    // 1".
    canvas.queueVertex();
    canvas.resetMatrices();
    for (int mode = 0; mode < 4; ++mode) {
        EXPECT_EQ(canvas.matrixStack(mode).size(), 1u);
        EXPECT_TRUE(isIdentity(canvas.topMatrix(mode)));
        EXPECT_TRUE(canvas.isMatrixChanged(mode));
    }
    EXPECT_EQ(canvas.countLog("renderVertexBatch 1"), 1u);
}

// The world matrix and the colours change freely under queued sprites; a mode
// change, or any change of the view, projection or texture matrix, draws them
// first (under the matrices they were queued under).
TEST_F(CanvasTest, OnlyModeChangesResetsAndChangesBeyondTheWorldMatrixFlush) {
    canvas.queueVertex();
    canvas.translate(1, 0, 0);
    canvas.rotate(30, 0, 0, 1);
    canvas.pushMatrix();
    canvas.popMatrix();
    canvas.loadMatrix(math::Matrix(), Canvas::WORLD);
    canvas.multiplyMatrix(math::Matrix(), Canvas::WORLD);
    canvas.pushColor();
    canvas.multiplyColor(Color(0.5f, 0.5f, 0.5f, 1));
    canvas.setColor(WHITE);
    canvas.popColor();
    // An empty log shows that none of the world-matrix or colour calls above drew the queued
    // vertex.
    EXPECT_TRUE(canvas.log.empty());
    canvas.setMatrixMode(Canvas::VIEW);
    EXPECT_EQ(canvas.countLog("renderVertexBatch 1"), 1u);

    // Each case queues one fresh vertex and then makes one change, which must draw exactly one
    // more batch.
    struct Case {
        const char* what;
        void (*change)(RecordingCanvas&);
    };
    const Case cases[] = {
        {"view loaded", [](RecordingCanvas& c) { c.loadMatrix(math::Matrix(), Canvas::VIEW); }},
        {"projection multiplied", [](RecordingCanvas& c) { c.multiplyMatrix(math::Matrix(), Canvas::PROJECTION); }},
        {"texture loaded", [](RecordingCanvas& c) { c.loadMatrix(math::Matrix(), Canvas::TEXTURE); }},
        {"view translated", [](RecordingCanvas& c) { c.translateView(1, 0, 0); }},
        {"translated, the view the matrix mode", [](RecordingCanvas& c) { c.translate(1, 0, 0); }},
    };
    // Starts at 1 to count the batch drawn by the mode change before the loop.
    unsigned drawn = 1;
    for (const Case& c : cases) {
        canvas.queueVertex();
        c.change(canvas);
        EXPECT_EQ(canvas.countLog("renderVertexBatch 1"), ++drawn) << c.what;
    }
}

TEST_F(CanvasTest, SnapTranslationRoundsTheWorldTranslation) {
    // Snapping rounds each translation part to the nearest whole number: 1.4 gives 1, 2.6 gives 3,
    // and -0.7 gives -1.
    canvas.translate(1.4f, 2.6f, -0.7f);
    canvas.scale(2, 2, 2);
    canvas.clearMatrixChanged(Canvas::WORLD);
    canvas.snapTranslation();
    const math::Matrix& world = canvas.topMatrix(Canvas::WORLD);
    // Indices 3, 7 and 11 hold the translation, and index 0 holds the x scale, which the snap must
    // leave at 2.
    EXPECT_EQ(world.m[3], 1.0f);
    EXPECT_EQ(world.m[7], 3.0f);
    EXPECT_EQ(world.m[11], -1.0f);
    EXPECT_EQ(world.m[0], 2.0f);
    // The flag was cleared just before the snap, so snapping alone sets it again.
    EXPECT_TRUE(canvas.isMatrixChanged(Canvas::WORLD));
}

TEST_F(CanvasTest, ATransformAndItsInverseCancel) {
    math::Transform transform;
    transform.setTranslation(math::Vector3D(3, -2, 5));
    transform.setAxis(math::Vector3D(0, 1, 0));
    transform.setAngle(40);
    // After this call the origin lands on the transform's translation, and the 40-degree turn
    // about y changes where every other point goes.
    canvas.applyTransform(transform);
    expectPoint(canvas.topMatrix(Canvas::WORLD).transformPoint(math::Vector3D()), 3, -2, 5);
    canvas.applyInverseTransform(transform);
    const math::Vector3D back = canvas.topMatrix(Canvas::WORLD).transformPoint(math::Vector3D(1, 2, 3));
    // Applying the inverse after the transform composes to identity, so any point comes back to
    // itself within the tolerance.
    expectPoint(back, 1, 2, 3);
}

TEST_F(CanvasTest, AnimationStatesPushOnlyWhatIsNotNeutral) {
    const math::Vector2D unit(1, 1);
    const math::Vector2D none(0, 0);
    // White, unit scale, zero offset and angle 0 are all neutral, so nothing is pushed, and the
    // matching pop with the same arguments pops nothing.
    canvas.pushAnimationState(WHITE, unit, none, 0);
    EXPECT_EQ(canvas.matrixStack(Canvas::WORLD).size(), 1u);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    canvas.popAnimationState(WHITE, unit, none, 0);
    EXPECT_EQ(canvas.matrixStack(Canvas::WORLD).size(), 1u);

    canvas.pushAnimationState(WHITE, unit, none, 90);
    // Only the angle differs from neutral, so one world matrix is pushed and no colour.
    EXPECT_EQ(canvas.matrixStack(Canvas::WORLD).size(), 2u);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    // A positive angle turns clockwise in the 2D set-up.
    expectPoint(canvas.topMatrix(Canvas::WORLD).transformPoint(math::Vector3D(1, 0, 0)), 0, -1, 0);
    // Pop must be given the same arguments as the push, because it decides what to pop from them;
    // other arguments would leave the stacks unbalanced.
    canvas.popAnimationState(WHITE, unit, none, 90);
    EXPECT_EQ(canvas.matrixStack(Canvas::WORLD).size(), 1u);

    // All four parts: one colour and one matrix; translation, then rotation, then scale.
    const Color tint(0.5f, 1, 1, 0.5f);
    canvas.pushAnimationState(tint, math::Vector2D(2, 3), math::Vector2D(10, 20), 0);
    EXPECT_EQ(canvas.matrixStack(Canvas::WORLD).size(), 2u);
    EXPECT_EQ(canvas.colorStackSize(), 1u);
    EXPECT_EQ(canvas.topColor(), tint);
    // Scale acts first, then rotation, then translation: (1, 1, 0) is scaled to (2, 3, 0), turned
    // by 0, then moved to (12, 23, 0).
    expectPoint(canvas.topMatrix(Canvas::WORLD).transformPoint(math::Vector3D(1, 1, 0)), 12, 23, 0);
    canvas.popAnimationState(tint, math::Vector2D(2, 3), math::Vector2D(10, 20), 0);
    EXPECT_EQ(canvas.matrixStack(Canvas::WORLD).size(), 1u);
    EXPECT_EQ(canvas.colorStackSize(), 0u);
}

// ---- colours ----------------------------------------------------------------------------

TEST_F(CanvasTest, ColorStackStartsWhiteAndPopsBackToWhite) {
    // A push on an empty stack copies the white that the empty stack reports.
    canvas.pushColor();
    EXPECT_EQ(canvas.topColor(), WHITE);
    canvas.multiplyColor(Color(0.5f, 0.5f, 0.5f, 0.5f));
    canvas.pushColor();   // a copy of the top
    canvas.multiplyColor(Color(0.5f, 1, 1, 1));
    // Channels multiply one by one: 0.5 × 0.5 = 0.25 in red, 0.5 × 1 in the others.
    EXPECT_EQ(canvas.topColor(), Color(0.25f, 0.5f, 0.5f, 0.5f));
    canvas.popColor();
    EXPECT_EQ(canvas.color(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // resetColor sets the top back to white without popping, so one entry is still left to pop.
    canvas.resetColor();
    EXPECT_EQ(canvas.topColor(), WHITE);
    canvas.popColor();
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    // An empty colour stack reports white again, not the last popped colour.
    EXPECT_EQ(canvas.color(), WHITE);
}

TEST_F(CanvasTest, SetColorTintsByTheTopAndClamps) {
    struct Case {
        bool pushTint;
        Color tint;
        Color argument;
        Color expected;
    };
    const Case cases[] = {
        {false, WHITE, Color(2, 0.5f, -1, 1), Color(1, 0.5f, 0, 1)},
        {true, Color(0.5f, 0.5f, 0.5f, 0.5f), Color(1, 1, 1, 1), Color(0.5f, 0.5f, 0.5f, 0.5f)},
        {true, Color(2, 2, 0.5f, 1), Color(0.75f, 0.25f, 4, -3), Color(1, 0.5f, 1, 0)},
    };
    // A fresh canvas for each case keeps tints from earlier cases from adding up.
    for (const Case& c : cases) {
        RecordingCanvas fresh;
        if (c.pushTint) {
            fresh.pushColor();
            fresh.multiplyColor(c.tint);
        }
        // The argument is multiplied by the top, or by white when the stack is empty, and each
        // channel is then clamped to [0, 1]; in the third case (0.75×2, 0.25×2, 4×0.5, -3×1) =
        // (1.5, 0.5, 2, -3) becomes (1, 0.5, 1, 0).
        fresh.setColor(c.argument);
        EXPECT_EQ(fresh.color(), c.expected);
    }
}

TEST_F(CanvasTest, OpaqueUnlessTheTopsAlphaIsBelowOne) {
    EXPECT_TRUE(canvas.isColorOpaque());
    canvas.pushColor();
    EXPECT_TRUE(canvas.isColorOpaque());
    canvas.multiplyColor(Color(1, 1, 1, 0.999f));
    // The test is strictly alpha below 1, so 0.999 already counts as see-through.
    EXPECT_FALSE(canvas.isColorOpaque());
}

TEST_F(CanvasTest, ClearColorTellsTheDevice) {
    canvas.setClearColor(Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(canvas.clearColor(), Color(0.2f, 0.4f, 0.6f, 1));
    // Setting the clear colour stores it and tells the device exactly once.
    EXPECT_EQ(canvas.countLog("clearColorChanged"), 1u);
}

TEST_F(CanvasTest, UnbalancedPopsAreIgnored) {
    canvas.popColor();
    // With nothing pushed, both the pop and the multiply leave the colour stack alone, and white
    // is still reported.
    canvas.multiplyColor(Color(0, 0, 0, 0));
    EXPECT_EQ(canvas.colorStackSize(), 0u);
    EXPECT_EQ(canvas.color(), WHITE);
    // Popping an empty override stack answers false for the state flag and TEXTURE_STYLE_NORMAL
    // for the texture style.
    EXPECT_FALSE(canvas.popFirstStateFlag());
    EXPECT_EQ(canvas.popTextureStyleOverride(), video::RenderState::TEXTURE_STYLE_NORMAL);
}

// ---- override stacks -------------------------------------------------------------------------

TEST_F(CanvasTest, OverrideStacksHoldTheValueInForceUntilTheMatchingPop) {
    EXPECT_FALSE(canvas.hasDepthTestOverride());
    EXPECT_FALSE(canvas.hasDepthWriteOverride());
    EXPECT_FALSE(canvas.hasTextureStyleOverride());
    EXPECT_FALSE(canvas.hasDepthFunctionOverride());
    EXPECT_FALSE(canvas.hasBlendStyleOverride());

    canvas.pushFirstStateFlag(false);
    // The first state-flag stack is the one behind the depth-test override, as the checks below
    // show; the reported value is the top.
    canvas.pushFirstStateFlag(true);   // the inner push wins
    EXPECT_TRUE(canvas.hasDepthTestOverride());
    EXPECT_TRUE(canvas.depthTestOverride());
    // A pop answers the value it removed, which leaves the outer false in force.
    EXPECT_TRUE(canvas.popFirstStateFlag());
    EXPECT_FALSE(canvas.depthTestOverride());
    EXPECT_FALSE(canvas.popFirstStateFlag());
    EXPECT_FALSE(canvas.hasDepthTestOverride());

    canvas.pushSecondStateFlag(false);
    EXPECT_TRUE(canvas.hasDepthWriteOverride());
    EXPECT_FALSE(canvas.depthWriteOverride());
    EXPECT_FALSE(canvas.hasDepthTestOverride());   // the stacks are separate
    EXPECT_FALSE(canvas.popSecondStateFlag());
    EXPECT_FALSE(canvas.hasDepthWriteOverride());

    canvas.pushTextureStyleOverride(video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    canvas.pushTextureStyleOverride(video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    EXPECT_EQ(canvas.textureStyleOverride(), video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    EXPECT_EQ(canvas.popTextureStyleOverride(), video::RenderState::TEXTURE_STYLE_ADD_COLOR);
    EXPECT_EQ(canvas.textureStyleOverride(), video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
    canvas.popTextureStyleOverride();
    EXPECT_FALSE(canvas.hasTextureStyleOverride());
}

// ---- projection ---------------------------------------------------------------------------------

TEST_F(CanvasTest, TwoDimensionalProjectionPutsPixelsOnTheTarget) {
    canvas.queueVertex();
    // Setting up the 2D projection draws the queued vertex first, because it changes the
    // projection and view matrices.
    canvas.setupProjection2D(800, 600);
    EXPECT_EQ(canvas.countLog("renderVertexBatch 1"), 1u);
    // (0, 0) is the lower-left corner and (800, 600) the upper-right one.
    expectPoint(project(canvas, math::Vector3D(0, 0, 0)), -1, -1, 0.5f);
    expectPoint(project(canvas, math::Vector3D(800, 600, 0)), 1, 1, 0.5f);
    expectPoint(project(canvas, math::Vector3D(400, 300, 0)), 0, 0, 0.5f);
    // z = 10000 is nearest to the viewer, -10000 farthest.
    EXPECT_NEAR(project(canvas, math::Vector3D(0, 0, 10000)).z, 0.0f, 1e-5f);
    EXPECT_NEAR(project(canvas, math::Vector3D(0, 0, -10000)).z, 1.0f, 1e-5f);
    EXPECT_TRUE(canvas.isMatrixChanged(Canvas::PROJECTION));
    EXPECT_TRUE(canvas.isMatrixChanged(Canvas::VIEW));
    // The render state is told once, with "perspective 0".
    EXPECT_EQ(canvas.state.log, std::vector<std::string>{"perspective 0"});
    // The world stack is left alone.
    canvas.translate(5, 0, 0);
    canvas.setupProjection2DForSize(Size2D(100, 50));
    // The world translate by 5 survives the new setup: (95, 50) moves to (100, 50), the
    // upper-right corner of a 100×50 target.
    expectPoint(project(canvas, math::Vector3D(95, 50, 0)), 1, 1, 0.5f);
}

// ---- the batch ------------------------------------------------------------------------------------

TEST_F(CanvasTest, FlushDrawsOnlyAFilledBatchAndNeverFromInsideItsOwnDrawing) {
    // Flushing an empty batch draws nothing.
    canvas.flushBatch();
    EXPECT_TRUE(canvas.log.empty());
    canvas.queueVertex();
    canvas.queueVertex();
    canvas.flushWhileDrawing = true;
    canvas.flushBatch();
    // With flushWhileDrawing set, the log still holds one draw of both vertices, and afterwards
    // the batch is empty and no longer marked as being drawn.
    EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 2"});
    EXPECT_TRUE(canvas.vertexBatch().isEmpty());
    EXPECT_FALSE(canvas.vertexBatch().isBeingDrawn());
    // A second flush after the batch was emptied adds nothing to the log.
    canvas.flushBatch();
    EXPECT_EQ(canvas.log.size(), 1u);
}

TEST_F(CanvasTest, ASceneStartsWithAnEmptyBatchAndEndsByDrawingIt) {
    canvas.queueVertex();
    // Beginning a scene throws away what was queued without drawing it.
    EXPECT_TRUE(canvas.beginScene());
    EXPECT_TRUE(canvas.vertexBatch().isEmpty());
    EXPECT_TRUE(canvas.log.empty());
    canvas.queueVertex();
    canvas.endScene();
    // Ending the scene draws only the vertex queued after beginScene.
    EXPECT_EQ(canvas.log, std::vector<std::string>{"renderVertexBatch 1"});
}

TEST(VertexBatchTest, RemembersWhetherAllVerticesShareOneColour) {
    video::VertexBatch batch(8);
    video::ColoredTexturedVertex vertex;
    // The expected Color(1, 0, 0, 128/255) shows alpha in the top byte and red in the next; the
    // second colour differs only in the lowest byte, yet that is enough to end uniformity.
    vertex.color = 0x80FF0000;
    batch.addVertex(vertex);
    batch.addVertex(vertex);
    EXPECT_TRUE(batch.isUniformColor());
    EXPECT_EQ(batch.firstColor(), Color(1, 0, 0, 128 / 255.0f));
    vertex.color = 0x80FF0001;
    batch.addVertex(vertex);
    EXPECT_FALSE(batch.isUniformColor());
    // Resetting empties the batch and makes it uniform again.
    batch.reset();
    EXPECT_TRUE(batch.isUniformColor());
    EXPECT_EQ(batch.vertexCount(), 0u);
}

// ---- deferred objects and the debug queue ---------------------------------------------------------------

class Deferred : public video::DeferredRenderable {
public:
    // Holds its drawn list by reference, so that list must outlive the object; the order value is
    // what depth() answers.
    Deferred(float order, std::string name, std::vector<std::string>& drawn)
        : m_order(order), m_name(std::move(name)), m_drawn(drawn) {}
    float depth() const override { return m_order; }
    void renderDeferred(Canvas&) override { m_drawn.push_back(m_name); }

private:
    float m_order;
    std::string m_name;
    std::vector<std::string>& m_drawn;
};

TEST_F(CanvasTest, DeferredObjectsAreDrawnInAscendingOrderFirstAddedFirst) {
    std::vector<std::string> drawn;
    Deferred first(2, "2 first", drawn), one(1, "1", drawn), second(2, "2 second", drawn), zero(0, "0", drawn);
    // The canvas takes pointers to these stack objects, and they outlive every use in this test.
    for (Deferred* object : {&first, &one, &second, &zero}) canvas.addDeferred(object);
    EXPECT_EQ(canvas.deferredCount(), 4u);
    canvas.renderDeferred();
    // Drawn by ascending depth; the two objects at depth 2 keep the order in which they were
    // added.
    EXPECT_EQ(drawn, (std::vector<std::string>{"0", "1", "2 first", "2 second"}));
    canvas.clearDeferred();
    EXPECT_EQ(canvas.deferredCount(), 0u);
    drawn.clear();
    // After clearDeferred, rendering draws nothing.
    canvas.renderDeferred();
    EXPECT_TRUE(drawn.empty());
}

TEST(DebugDrawQueueTest, RecordsAreReusedFromFrameToFrame) {
    video::DebugDrawQueue queue;
    RecordingCanvas canvas;
    queue.addLine(math::Vector3D(0, 0, 0), math::Vector3D(1, 0, 0), Color(1, 0, 0, 1));
    queue.addLine(math::Vector3D(0, 0, 0), math::Vector3D(0, 1, 0), Color(0, 1, 0, 1));
    queue.addTriangle(math::Vector3D(), math::Vector3D(1, 0, 0), math::Vector3D(0, 1, 0), WHITE);
    EXPECT_EQ(queue.lineCount(), 2u);
    EXPECT_EQ(queue.line(1).end.y, 1.0f);
    // render empties both lists but keeps the line records already allocated.
    queue.render(canvas);
    EXPECT_EQ(queue.lineCount(), 0u);
    EXPECT_EQ(queue.triangleCount(), 0u);
    queue.addLine(math::Vector3D(), math::Vector3D(0, 0, 1), WHITE);
    // The new line reuses the first record: two records are still allocated, and record 0 now
    // holds the new end.
    EXPECT_EQ(queue.allocatedLines(), 2u);
    EXPECT_EQ(queue.line(0).end.z, 1.0f);
}

// ---- lights and clip planes -------------------------------------------------------------------------------

class TestClipPlane : public video::UserClipPlane {
public:
    std::uint32_t clipPlaneIndex() const override { return 2; }
    // Index 2 and these four coefficients are what the canvas passes to the device when the plane
    // is applied.
    void plane(float& a, float& b, float& c, float& d) const override {
        a = 0;
        b = 1;
        c = 0;
        d = -5;
    }
};

TEST_F(CanvasTest, ClipPlaneObjectsEnableTheirDevicePlaneAfterAFlush) {
    TestClipPlane plane;
    canvas.queueVertex();
    canvas.applyClipPlane(plane);
    canvas.unapplyClipPlane(plane);
    // The queued vertex is drawn before the plane is enabled; the unapply causes no draw, because
    // the batch is already empty.
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"renderVertexBatch 1", "enableClipPlane 2 0.000000 -5.000000",
                                                    "disableClipPlane 2"}));
}

TEST_F(CanvasTest, LightsGoToTheRenderStateAfterTheTransforms) {
    alignas(16) unsigned char storage[64] = {};   // the recording render state does not look at the light
    video::Light& light = *reinterpret_cast<video::Light*>(storage);
    canvas.queueVertex();
    canvas.applyLight(light);
    canvas.unapplyLight(light);
    // The queued vertex is drawn, then every transform is applied, before the light reaches the
    // render state.
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"renderVertexBatch 1", "applyAllTransforms"}));
    EXPECT_EQ(canvas.state.log, (std::vector<std::string>{"applyLight", "unapplyLight"}));
    canvas.resetRenderState();
    // resetRenderState goes straight to the render state, which logs "reset" last.
    EXPECT_EQ(canvas.state.log.back(), "reset");
}

TEST_F(CanvasTest, TheInstanceIsInstalledOnceAndDeletedOnDemand) {
    // Passes only if no earlier test left an instance installed.
    EXPECT_FALSE(Canvas::hasInstance());
    Canvas::setInstance(new RecordingCanvas());
    EXPECT_TRUE(Canvas::hasInstance());
    Canvas::destroyInstance();
    EXPECT_FALSE(Canvas::hasInstance());
    // After destroyInstance, instance() answers null, and the canvas made with new is not deleted
    // in this test.
    EXPECT_EQ(Canvas::instance(), nullptr);
}

}  // namespace
