/*
 * Keeps a canvas's drawing state, with one canvas shared through a global instance: a matrix stack
 * for each mode from WORLD to TEXTURE, a colour stack, override stacks for depth, texture and
 * blend settings, the drawing and viewing cameras, and a list of deferred renderables sorted by
 * depth. Drawing calls go into a vertex batch, and most state changes flush it first so queued
 * vertices are drawn under the state they were queued with; world-matrix changes and the depth
 * setters do not flush. Pops on an empty stack are logged and ignored. A frame runs beginScene,
 * the drawing calls, then endScene.
 */
#include "video/Canvas.h"

#include "framework/Shell.h"
#include "math/Numeric.h"
#include "math/Quaternion.h"
#include "math/Transform.h"
#include "misc/Log.h"
#include "video/Camera.h"
#include "video/RenderSettings.h"

namespace video {

namespace {

// The canvas instance() returns; setInstance only stores it, destroyInstance deletes it.
Canvas* s_canvas = nullptr;
// Called by the destructor for each stock mesh; with none set, the meshes are only forgotten.
Canvas::StockMeshRelease s_stockMeshRelease = nullptr;

// Near and far distances of the 2D orthographic projection.
constexpr float NEAR_2D = -10000.0f;
constexpr float FAR_2D = 10000.0f;

void unbalanced(const char16_t* operation) {
    logReport(String(u"Canvas: ") + operation + u" on an empty stack is ignored");
}

// Exact comparison: a colour with 0.999 in any channel is not neutral and gets pushed.
bool isNeutralColor(const Color& color) {
    return color.m_r == 1.0f && color.m_g == 1.0f && color.m_b == 1.0f && color.m_a == 1.0f;
}

}  // namespace

// ---- the instance ----------------------------------------------------------------------

Canvas* Canvas::instance() { return s_canvas; }
void Canvas::setInstance(Canvas* canvas) { s_canvas = canvas; }
bool Canvas::hasInstance() { return s_canvas != nullptr; }

// The pointer is cleared before the delete, so instance() never returns a canvas being destroyed
// and the destructor's own check finds nothing to clear.
void Canvas::destroyInstance() {
    Canvas* canvas = s_canvas;
    s_canvas = nullptr;
    delete canvas;
}

void Canvas::setStockMeshRelease(StockMeshRelease release) { s_stockMeshRelease = release; }

Canvas::Canvas() : m_vertexBatch(1000) {
    // Each stack starts with one entry, so top() has a matrix from the start.
    for (math::MatrixStack& stack : m_stacks) stack.push();
}

Canvas::~Canvas() {
    // By reference, so each entry is nulled after release.
    for (mesh::Mesh*& mesh : m_stockMeshes) {
        if (mesh && s_stockMeshRelease) s_stockMeshRelease(mesh);
        mesh = nullptr;
    }
    // Frees the list links only; the deferred objects are not deleted.
    clearDeferred();
    // Only when the global points here, so destroying another canvas leaves the instance alone.
    if (s_canvas == this) s_canvas = nullptr;
}

// ---- the frame ------------------------------------------------------------------------------

bool Canvas::beginScene() {
    m_vertexBatch.reset();
    return true;
}

void Canvas::endScene() { flushBatch(); }

void Canvas::flushBatch() { m_vertexBatch.flush(*this); }

void Canvas::drawBillboard2D(const Billboard2D& billboard) { m_vertexBatch.addBillboard2D(*this, billboard); }

void Canvas::drawBillboard3D(const Billboard3D& billboard) { m_vertexBatch.addBillboard3D(*this, billboard); }

void Canvas::drawQuad3D(const Quad3D& quad) { m_vertexBatch.addQuad3D(*this, quad); }

void Canvas::resetRenderState() { renderState().reset(); }

// ---- matrix stacks -------------------------------------------------------------------------

void Canvas::setMatrixMode(int mode) {
    flushBatch();
    // The batch is flushed even for an out-of-range mode, which is then ignored and the current
    // mode kept.
    if (mode < WORLD || mode > TEXTURE) return;
    m_matrixMode = mode;
}

math::MatrixStack& Canvas::currentMatrixStack() {
    // World-matrix changes keep batching; every other mode flushes. Each call, even a plain push,
    // marks the mode as changed.
    if (m_matrixMode != WORLD) flushBatch();
    m_changed[m_matrixMode] = true;
    return m_stacks[m_matrixMode];
}

void Canvas::pushMatrix() { currentMatrixStack().push(); }

void Canvas::popMatrix() {
    math::MatrixStack& stack = currentMatrixStack();
    // A pop on an empty stack is logged and skipped, leaving the stack as it is.
    if (stack.isEmpty()) {
        unbalanced(u"popMatrix");
        return;
    }
    stack.pop();
}

void Canvas::loadIdentity() { currentMatrixStack().loadIdentity(); }
void Canvas::translateVector2D(const math::Vector2D& v) { currentMatrixStack().translate(v.x, v.y, 0.0f); }
void Canvas::translateVector3D(const math::Vector3D& v) { currentMatrixStack().translate(v.x, v.y, v.z); }
void Canvas::translateXY(float x, float y) { currentMatrixStack().translate(x, y, 0.0f); }
void Canvas::translate(float x, float y, float z) { currentMatrixStack().translate(x, y, z); }
void Canvas::rotate(float angle, float x, float y, float z) {
    currentMatrixStack().rotate(math::Vector3D(x, y, z), angle);
}
void Canvas::rotateAxis(float angle, const math::Vector3D& axis) { currentMatrixStack().rotate(axis, angle); }
void Canvas::scaleXY(float x, float y) { currentMatrixStack().scale(x, y, 1.0f); }
void Canvas::scale(float x, float y, float z) { currentMatrixStack().scale(x, y, z); }
void Canvas::scaleVector2D(const math::Vector2D& v) { currentMatrixStack().scale(v.x, v.y, 1.0f); }
void Canvas::scaleVector3D(const math::Vector3D& v) { currentMatrixStack().scale(v.x, v.y, v.z); }

const math::Matrix& Canvas::topMatrix(int mode) const { return m_stacks[mode].top(); }

void Canvas::loadMatrix(const math::Matrix& matrix, int mode) {
    if (mode != WORLD) flushBatch();
    m_changed[mode] = true;
    stack(mode).load(matrix);
}

void Canvas::multiplyMatrix(const math::Matrix& matrix, int mode) {
    if (mode != WORLD) flushBatch();
    m_changed[mode] = true;
    stack(mode).multiply(matrix);
}

void Canvas::resetMatrices() {
    flushBatch();
    for (int mode = WORLD; mode <= TEXTURE; ++mode) {
        m_stacks[mode].clear();
        m_stacks[mode].push();
        m_changed[mode] = true;
    }
}

void Canvas::snapTranslation() {
    // Rounds the three translation entries of the world matrix (indices 3, 7 and 11 of m) to whole
    // units: 10.4 becomes 10.
    math::Matrix world = topMatrix(WORLD);
    world.m[3] = static_cast<float>(math::round(world.m[3]));
    world.m[7] = static_cast<float>(math::round(world.m[7]));
    world.m[11] = static_cast<float>(math::round(world.m[11]));
    loadMatrix(world, WORLD);
}

void Canvas::translateView(float x, float y, float z) {
    flushBatch();
    // Works on the VIEW stack directly, whatever the current mode.
    m_stacks[VIEW].translate(x, y, z);
}

void Canvas::commitTransforms() {
    // Queued vertices are drawn under the old matrices before the new ones are applied.
    flushBatch();
    applyAllTransforms();
}

// ---- transforms -------------------------------------------------------------------------------

void Canvas::applyTransform(const math::Transform& transform) {
    const math::Vector3D& t = transform.translation();
    // Zero parts are skipped, so an identity transform touches no stack and, outside WORLD mode,
    // flushes nothing.
    if (t.x != 0.0f || t.y != 0.0f || t.z != 0.0f) translateVector3D(t);
    if (transform.angle() != 0.0f) rotateAxis(transform.angle(), transform.axis());
}

void Canvas::applyInverseTransform(const math::Transform& transform) {
    // Negated rotation first, then negated translation, the reverse of applyTransform's order, so
    // applying both in turn undoes the change.
    if (transform.angle() != 0.0f) rotateAxis(-transform.angle(), transform.axis());
    const math::Vector3D& t = transform.translation();
    if (t.x != 0.0f || t.y != 0.0f || t.z != 0.0f) translate(-t.x, -t.y, -t.z);
}

void Canvas::pushAnimationState(const Color& color, const math::Vector2D& scale, const math::Vector2D& translation,
                                float rotation) {
    // A colour is pushed only when it is not plain white.
    if (!isNeutralColor(color)) {
        pushColor();
        multiplyColor(color);
    }
    // At most one matrix push, whatever number of the three parts are set; they are applied as
    // translation, rotation about (0, 0, -1), then scale.
    bool pushed = false;
    if (translation.x != 0.0f || translation.y != 0.0f) {
        pushMatrix();
        pushed = true;
        translateXY(translation.x, translation.y);
    }
    if (rotation != 0.0f) {
        if (!pushed) pushMatrix();
        pushed = true;
        rotate(rotation, 0.0f, 0.0f, -1.0f);
    }
    if (scale.x != 1.0f || scale.y != 1.0f) {
        if (!pushed) pushMatrix();
        this->scale(scale.x, scale.y, 1.0f);
    }
}

void Canvas::popAnimationState(const Color& color, const math::Vector2D& scale, const math::Vector2D& translation,
                               float rotation) {
    // Must get the same arguments as the matching push: it works out from them again whether a
    // colour and a matrix were pushed.
    if (!isNeutralColor(color)) popColor();
    if (scale.x != 1.0f || scale.y != 1.0f || translation.x != 0.0f || translation.y != 0.0f || rotation != 0.0f)
        popMatrix();
}

// ---- colours --------------------------------------------------------------------------------------

void Canvas::pushColor() { m_colors.put(m_colors.isEmpty() ? OPAQUE_WHITE : m_colors.back()); }

// After the pop, m_color becomes white times the new top, dropping any colour set with setColor
// before.
void Canvas::popColor() {
    if (m_colors.isEmpty()) {
        unbalanced(u"popColor");
        return;
    }
    m_colors.pop();
    setColor(OPAQUE_WHITE);
}

void Canvas::multiplyColor(const Color& color) {
    if (m_colors.isEmpty()) {
        unbalanced(u"multiplyColor");
        return;
    }
    // Only the top entry changes; entries below keep their values.
    m_colors.back() *= color;
}

Color Canvas::topColor() const { return m_colors.isEmpty() ? OPAQUE_WHITE : m_colors.back(); }

void Canvas::resetColor() {
    if (m_colors.isEmpty()) {
        unbalanced(u"resetColor");
        return;
    }
    m_colors.back() = OPAQUE_WHITE;
}

// An empty stack counts as opaque; only the top's alpha is checked, not m_color.
bool Canvas::isColorOpaque() const { return m_colors.isEmpty() || m_colors.back().m_a == 1.0f; }

void Canvas::setColor(const Color& color) {
    m_color = color;
    // The set colour is scaled by the stack top and clamped: with top (1, 1, 1, 0.5), setting (1,
    // 0, 0, 1) gives (1, 0, 0, 0.5).
    if (!m_colors.isEmpty()) m_color *= m_colors.back();
    m_color.clamp();
}

void Canvas::setClearColor(const Color& color) {
    m_clearColor = color;
    clearColorChanged();
}

// ---- override stacks ---------------------------------------------------------------------------------

void Canvas::pushFirstStateFlag(bool on) { m_depthTestOverrides.put(on); }

// Returns the popped value, or false after logging when empty.
bool Canvas::popFirstStateFlag() {
    if (m_depthTestOverrides.isEmpty()) {
        unbalanced(u"popFirstStateFlag");
        return false;
    }
    return m_depthTestOverrides.pop();
}

// The top value only; an empty stack gives false.
bool Canvas::depthTestOverride() const { return !m_depthTestOverrides.isEmpty() && m_depthTestOverrides.back(); }

void Canvas::pushSecondStateFlag(bool on) { m_depthWriteOverrides.put(on); }

bool Canvas::popSecondStateFlag() {
    if (m_depthWriteOverrides.isEmpty()) {
        unbalanced(u"popSecondStateFlag");
        return false;
    }
    return m_depthWriteOverrides.pop();
}

bool Canvas::depthWriteOverride() const { return !m_depthWriteOverrides.isEmpty() && m_depthWriteOverrides.back(); }

RenderState::CompareFunction Canvas::depthFunctionOverride() const {
    // An empty stack gives COMPARE_LESS_OR_EQUAL.
    return m_depthFunctionOverrides.isEmpty() ? RenderState::COMPARE_LESS_OR_EQUAL : m_depthFunctionOverrides.back();
}

void Canvas::pushTextureStyleOverride(RenderState::TextureStyle style) { m_textureStyleOverrides.put(style); }

RenderState::TextureStyle Canvas::popTextureStyleOverride() {
    if (m_textureStyleOverrides.isEmpty()) {
        unbalanced(u"popTextureStyleOverride");
        return RenderState::TEXTURE_STYLE_NORMAL;
    }
    return m_textureStyleOverrides.pop();
}

RenderState::TextureStyle Canvas::textureStyleOverride() const {
    return m_textureStyleOverrides.isEmpty() ? RenderState::TEXTURE_STYLE_NORMAL : m_textureStyleOverrides.back();
}

RenderState::BlendStyle Canvas::blendStyleOverride() const {
    return m_blendStyleOverrides.isEmpty() ? RenderState::BLEND_NORMAL : m_blendStyleOverrides.back();
}

void Canvas::pushDepthFunctionOverride(RenderState::CompareFunction function) {
    m_depthFunctionOverrides.put(function);
}

RenderState::CompareFunction Canvas::popDepthFunctionOverride() {
    if (m_depthFunctionOverrides.isEmpty()) {
        unbalanced(u"popDepthFunctionOverride");
        return RenderState::COMPARE_LESS_OR_EQUAL;
    }
    return m_depthFunctionOverrides.pop();
}

void Canvas::pushBlendStyleOverride(RenderState::BlendStyle style) { m_blendStyleOverrides.put(style); }

RenderState::BlendStyle Canvas::popBlendStyleOverride() {
    if (m_blendStyleOverrides.isEmpty()) {
        unbalanced(u"popBlendStyleOverride");
        return RenderState::BLEND_NORMAL;
    }
    return m_blendStyleOverrides.pop();
}

// ---- render-state setters --------------------------------------------------------------------------

void Canvas::setTextureStyle(RenderState::TextureStyle style) {
    // An override replaces the requested style. The batch flushes only when the resulting style
    // differs from the one it was built with, so repeated equal calls keep batching.
    if (hasTextureStyleOverride()) style = textureStyleOverride();
    if (style != m_vertexBatch.settings().m_textureStyle) flushBatch();
    renderState().setTextureStyle(style);
}

void Canvas::setBlendStyle(RenderState::BlendStyle style) {
    if (hasBlendStyleOverride()) style = blendStyleOverride();
    if (style != m_vertexBatch.settings().m_blend) flushBatch();
    renderState().setBlendStyle(style);
}

void Canvas::setDepthWrite(bool on) {
    // The depth setters take overrides but do not flush the batch.
    if (hasDepthWriteOverride()) on = depthWriteOverride();
    renderState().setDepthWrite(on);
}

void Canvas::setDepthTest(bool on) {
    if (hasDepthTestOverride()) on = depthTestOverride();
    renderState().setDepthTest(on);
}

void Canvas::setDepthFunction(RenderState::CompareFunction function) {
    if (hasDepthFunctionOverride()) function = depthFunctionOverride();
    renderState().setDepthFunction(function);
}

void Canvas::setWireframe(bool on) {
    // These setters flush every time, even when the value is unchanged.
    flushBatch();
    renderState().setWireframe(on);
}

void Canvas::setConstantSourceColor(const Color& color) {
    flushBatch();
    renderState().setConstantSourceColor(color);
}

void Canvas::setCullFace(RenderState::CullFace face) {
    flushBatch();
    renderState().setCullFace(face);
}

void Canvas::setAlphaTest(bool on) {
    flushBatch();
    renderState().setAlphaTest(on);
}

void Canvas::setAlphaFunction(RenderState::CompareFunction function, float reference) {
    flushBatch();
    renderState().setAlphaFunction(function, reference);
}

void Canvas::setStencilTest(bool on) {
    flushBatch();
    renderState().setStencilTest(on);
}

void Canvas::setStencilFunction(RenderState::CompareFunction function, std::int32_t reference, std::uint32_t mask) {
    flushBatch();
    renderState().setStencilFunction(function, reference, mask);
}

void Canvas::setStencilOperation(RenderState::StencilOperation fail, RenderState::StencilOperation depthFail,
                                 RenderState::StencilOperation pass) {
    flushBatch();
    renderState().setStencilOperation(fail, depthFail, pass);
}

// ---- render settings ---------------------------------------------------------------------------------

void Canvas::applyRenderSettings(const RenderSettings& settings) {
    // Lighting, culling, texture and alpha go straight to the render state and ignore the override
    // stacks. Depth, texture style and blend style go through the canvas setters, so their
    // overrides apply and the batch flushes when needed. Blending is always turned on.
    RenderState& state = renderState();
    state.setLighting(settings.m_lit);
    state.setCulling(settings.m_cull);
    state.setBlend(true);
    state.setTexture(settings.m_texture);
    state.setAlphaTest(settings.m_alphaTest);
    state.setAlphaFunction(settings.m_alphaFunction, settings.m_alphaReference);
    setDepthTest(settings.m_depthTest);
    setDepthWrite(settings.m_depthWrite);
    setDepthFunction(settings.m_depthFunction);
    setTextureStyle(settings.m_textureStyle);
    setBlendStyle(settings.m_blend);
    // A pushed colour scaled by the settings' colour; unapplyRenderSettings pops it, so the two
    // calls must pair.
    pushColor();
    multiplyColor(settings.m_color);
    // Refreshes m_color from the new top.
    setColor(OPAQUE_WHITE);
    if (settings.hasTextureAnimation()) {
        // The texture animation goes to the TEXTURE stack, then the caller's matrix mode is
        // restored.
        const int mode = matrixMode();
        setMatrixMode(TEXTURE);
        settings.m_animationState.apply(*this);
        setMatrixMode(mode);
        state.setTextureTransform(true);
    } else {
        state.setTextureTransform(false);
    }
}

void Canvas::unapplyRenderSettings(const RenderSettings& settings) {
    if (settings.hasTextureAnimation()) {
        const int mode = matrixMode();
        setMatrixMode(TEXTURE);
        settings.m_animationState.unapply(*this);
        setMatrixMode(mode);
    }
    // Pops the colour pushed by applyRenderSettings and turns the alpha test off, whatever it was
    // before.
    popColor();
    renderState().setAlphaTest(false);
}

// ---- cameras and projection ----------------------------------------------------------------------------

void Canvas::setupProjection2D(std::int32_t width, std::int32_t height) {
    flushBatch();
    math::Matrix projection;
    projection.setOrthographic(static_cast<float>(width), static_cast<float>(height), NEAR_2D, FAR_2D);
    // The same orientation turn as the camera's matrices, so 2D and 3D drawing turn alike.
    const int orientation = framework::Shell::exists() ? framework::Shell::instance()->orientation() : 0;
    if (orientation >= 1 && orientation <= 3) {
        math::Quaternion q;
        q.setAxisAngle(math::Vector3D(0.0f, 0.0f, -1.0f),
                       orientation == 1 ? 90.0f : orientation == 2 ? -90.0f : 180.0f);
        math::Matrix turn;
        turn.setRotation(q);
        projection = turn * projection;
    }
    loadMatrix(projection, PROJECTION);
    loadMatrix(math::Matrix(), VIEW);
    // Shifts the view by half the size: for 800 by 600, the point (400, 300) lands on the view's
    // origin.
    translateView(-0.5f * static_cast<float>(width), -0.5f * static_cast<float>(height), 0.0f);
    renderState().setTexturePerspective(false);
}

void Canvas::setupProjection2DForSize(const Size2D& size) {
    setupProjection2D(static_cast<std::int32_t>(size.w), static_cast<std::int32_t>(size.h));
}

void Canvas::setCamera(Camera* camera) {
    m_camera = camera;
    flushBatch();
    // A null camera is stored and flushes but leaves the loaded matrices in place, unlike
    // clearCamera, which resets every stack.
    if (!camera) return;
    // The camera's matrices are brought up to date before they are copied into the projection and
    // view stacks.
    if (!camera->matrices().m_valid) camera->updateMatrices();
    loadMatrix(camera->matrices().m_projectionMatrix, PROJECTION);
    loadMatrix(camera->matrices().m_view, VIEW);
    renderState().setTexturePerspective(camera->isPerspective());
}

void Canvas::clearCamera() {
    flushBatch();
    resetMatrices();
    m_camera = nullptr;
}

void Canvas::setViewCamera(Camera* camera) {
    // Kept apart from the drawing camera; projectedRadius reads it, and its matrices are brought
    // up to date here.
    m_viewCamera = camera;
    if (camera && !camera->matrices().m_valid) camera->updateMatrices();
}

float Canvas::projectedRadius(const math::Vector3D& point) {
    // The pixel radius of a unit sphere at the point; 0 when no view camera is set.
    if (!m_viewCamera) return 0.0f;
    return m_viewCamera->projectSphere(point, 1.0f).m_radius;
}

// ---- lights and clip planes --------------------------------------------------------------------------------

void Canvas::applyLight(Light& light) {
    flushBatch();
    // The transforms are applied before the light, so the render state sees the current matrices
    // when it takes the light.
    applyAllTransforms();
    renderState().applyLight(light);
}

void Canvas::unapplyLight(Light& light) {
    flushBatch();
    renderState().unapplyLight(light);
}

void Canvas::applyClipPlane(const UserClipPlane& clipPlane) {
    flushBatch();
    float plane[4];
    // The plane's four coefficients are copied into an array and enabled at the plane's own index.
    clipPlane.plane(plane[0], plane[1], plane[2], plane[3]);
    enableClipPlane(clipPlane.clipPlaneIndex(), plane);
}

void Canvas::unapplyClipPlane(const UserClipPlane& clipPlane) {
    flushBatch();
    disableClipPlane(clipPlane.clipPlaneIndex());
}

// ---- deferred renderables ------------------------------------------------------------------------------------

void Canvas::addDeferred(DeferredRenderable* object) {
    // Links are allocated here and freed by clearDeferred; the objects are never deleted here.
    DeferredLink* link = new DeferredLink{object, nullptr, nullptr};
    if (!m_deferred) {
        m_deferred = link;
        return;
    }
    // Sorted by ascending depth, and the walk stops at the first deeper entry, so equal depths
    // keep their insertion order: inserting 3 into 1, 3, 3 puts it after both 3s, while 2 goes
    // before the first 3.
    const float order = object->depth();
    DeferredLink* at = m_deferred;
    for (;;) {
        if (at->object->depth() > order) {
            link->next = at;
            link->previous = at->previous;
            if (at->previous)
                at->previous->next = link;
            else
                m_deferred = link;
            at->previous = link;
            return;
        }
        // Every entry is no deeper than the new one, so it is appended at the end.
        if (!at->next) break;
        at = at->next;
    }
    at->next = link;
    link->previous = at;
}

void Canvas::renderDeferred() {
    // Front of the list first, that is, smallest depth first.
    for (DeferredLink* link = m_deferred; link; link = link->next) link->object->renderDeferred(*this);
}

void Canvas::clearDeferred() {
    while (m_deferred) {
        DeferredLink* next = m_deferred->next;
        delete m_deferred;
        m_deferred = next;
    }
}

unsigned Canvas::deferredCount() const {
    // Walks the whole list on each call.
    unsigned count = 0;
    for (const DeferredLink* link = m_deferred; link; link = link->next) ++count;
    return count;
}

}  // namespace video
