/*
 * Implements the base 3D scene item and three simple items built on it: a billboard, a skeleton
 * and a particle system. read takes the keys every item shares. applyPlacement, beginRender and
 * endRender place the item and push its tint, light and depth-test state around a subclass's
 * drawing. placement rebuilds the same transform as a matrix, which screenBounds, isVisible,
 * screenToLocal and localToScreen use to map between the item's plane and the screen. Each
 * subclass draws only in the main pass (the empty symbol) and falls back to the base hit test when
 * it has nothing loaded.
 */
#include "sceneItems/Scene3DItem.h"

#include "animation/Skeleton.h"
#include "bang/Database.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/LookupTruth.h"
#include "math/Bounds2D.h"
#include "math/Matrix.h"
#include "math/MatrixStack.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "misc/Log.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "scene/ComponentServices.h"
#include "sceneItems/Scene3D.h"
#include "texture/Texture.h"
#include "video/Billboard2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace video {

namespace {

// The single axis for the item rotation. applyPlacement, placement and screenToLocal all use it,
// so the forward and inverse mappings agree.
const math::Vector3D SCENE3D_TURN_AXIS(0.0f, 0.0f, -1.0f);

}  // namespace

// ---- the base ----------------------------------------------------------------------------------

void Scene3DItem::read(const bang::Dictionary& dictionary) {
    static const Symbol tagKey(u"tag");
    static const Symbol translationKey(u"translation");
    static const Symbol rotationKey(u"rotation");
    static const Symbol scaleKey(u"scale");
    static const Symbol colorKey(u"color");
    static const Symbol perspectiveScaleKey(u"perspectiveScale");
    static const Symbol snapToPixelKey(u"snapToPixel");
    static const Symbol depthTestOverrideKey(u"depthTestOverride");
    static const char16_t* const reader = u"video::Scene3DItem::read";
    // Only the keys present in the dictionary are read; the scene and light colour are never set
    // here.
    bang::lookup(dictionary, tagKey, bang::TYPE_SYMBOL, m_tag, reader);
    bang::lookup(dictionary, translationKey, bang::TYPE_ARRAY, m_translation, reader);
    bang::lookup(dictionary, rotationKey, bang::TYPE_NUM, m_rotation, reader);
    bang::lookup(dictionary, scaleKey, bang::TYPE_ARRAY, m_scale, reader);
    bang::lookup(dictionary, colorKey, bang::TYPE_ARRAY, m_color, reader);
    bang::lookupTruth(dictionary, perspectiveScaleKey, m_perspectiveScale);
    bang::lookupTruth(dictionary, snapToPixelKey, m_snapToPixel);
    bang::lookupTruth(dictionary, depthTestOverrideKey, m_depthTestOverride);
}

// An item without a scene draws at scale 1.
float Scene3DItem::renderScale() const { return m_scene ? m_scene->renderScale() : 1.0f; }

// An item without a scene reads time 0, which affects start delays.
float Scene3DItem::sceneTime() const { return m_scene ? m_scene->time() : 0.0f; }

// The base test uses only the given shape: a null shape always misses, and color is left
// untouched.
bool Scene3DItem::hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color&) {
    return shape && shape->contains(point);
}

// With no window there is no screen to compare against, so the item counts as visible.
bool Scene3DItem::isVisible(Camera& camera) const {
    const Window* window = Window::instance();
    if (!window) return true;
    const math::Rectangle screen(0.0f, 0.0f, window->size().x, window->size().y);
    return screenBounds(camera).intersects(screen);
}

// There are two modes. With a view camera, the position is projected to the screen and the item is
// drawn flat there; snapping and perspective scale apply only in this mode. Otherwise the item is
// translated in 3D and turned by the camera's rotation.
void Scene3DItem::applyPlacement(Canvas& canvas) {
    const float scale = renderScale();
    if (Camera* view = canvas.viewCamera()) {
        math::Vector2D s = m_scale;
        const math::Vector2D at = view->project(m_translation);
        canvas.translate(at.x, at.y, 0.0f);
        if (m_snapToPixel) canvas.snapTranslation();
        canvas.rotate(m_rotation, SCENE3D_TURN_AXIS.x, SCENE3D_TURN_AXIS.y, SCENE3D_TURN_AXIS.z);
        // Perspective scale multiplies by the projected radius: a scale of (2, 1), a radius of 0.5
        // and a render scale of 2 give a canvas scale of (2, 1).
        if (m_perspectiveScale) {
            const float radius = canvas.projectedRadius(m_translation);
            s.x *= radius;
            s.y *= radius;
        }
        canvas.scale(scale * s.x, scale * s.y, 1.0f);
        return;
    }
    canvas.translateVector3D(m_translation);
    if (Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.rotate(m_rotation, SCENE3D_TURN_AXIS.x, SCENE3D_TURN_AXIS.y, SCENE3D_TURN_AXIS.z);
    canvas.scale(scale * m_scale.x, scale * m_scale.y, 1.0f);
}

// The push order is matrix, tint, depth flag, light colour; endRender must run after every
// beginRender with the same colour, light and flag values, since both sides test them.
void Scene3DItem::beginRender(Canvas& canvas) {
    canvas.pushMatrix();
    applyPlacement(canvas);
    if (!(m_color == OPAQUE_WHITE)) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
        canvas.setColor(OPAQUE_WHITE);
    }
    if (m_depthTestOverride) canvas.pushFirstStateFlag(true);
    // The light colour is multiplied on top of the tint without resetting the current colour.
    if (!(m_lightColor == OPAQUE_WHITE)) {
        canvas.pushColor();
        canvas.multiplyColor(m_lightColor);
    }
}

// Light is popped before tint, so the colour stack unwinds in the reverse of the push order.
void Scene3DItem::endRender(Canvas& canvas) {
    if (!(m_lightColor == OPAQUE_WHITE)) canvas.popColor();
    if (!(m_color == OPAQUE_WHITE)) canvas.popColor();
    canvas.popMatrix();
    if (m_depthTestOverride) canvas.popFirstStateFlag();
}

// Mirrors only the 3D branch of applyPlacement; the view-camera branch, snapping and perspective
// scale are not included, so bounds for items drawn that way follow this matrix instead.
math::Matrix Scene3DItem::placement(Camera& camera) const {
    const float scale = renderScale();
    math::MatrixStack stack;
    stack.translate(m_translation);
    stack.rotate(camera.transform().axis(), camera.transform().angle());
    stack.rotate(SCENE3D_TURN_AXIS, m_rotation);
    stack.scale(scale * m_scale.x, scale * m_scale.y, 1.0f);
    return stack.top();
}

// Projects the four corners of the local bounds and grows a rectangle from a zero-size start at
// the first corner.
math::Rectangle Scene3DItem::screenBounds(Camera& camera) const {
    const math::Rectangle local = localBounds();
    const math::Matrix matrix = placement(camera);
    const math::Vector3D corners[4] = {
        math::Vector3D(local.m_x, local.m_y, 0.0f), math::Vector3D(local.m_x + local.m_w, local.m_y, 0.0f),
        math::Vector3D(local.m_x + local.m_w, local.m_y + local.m_h, 0.0f),
        math::Vector3D(local.m_x, local.m_y + local.m_h, 0.0f)};
    const math::Vector2D first = camera.project(matrix.transformPoint(corners[0]));
    math::Rectangle bounds(first.x, first.y, 0.0f, 0.0f);
    for (int i = 1; i < 4; ++i) bounds.include(camera.project(matrix.transformPoint(corners[i])));
    return bounds;
}

// The screen point's ray is cut with the plane through the item's position that faces the camera.
math::Vector3D Scene3DItem::screenToWorld(Camera& camera, const math::Vector2D& point) const {
    const math::Segment ray = camera.unproject(point);
    const math::Vector3D forward = camera.forward();
    const math::Plane plane(m_translation, math::Vector3D(-forward.x, -forward.y, -forward.z));
    math::Vector3D hit = m_translation;
    float t = 0.0f;
    const math::Vector3D direction = ray.end - ray.start;
    // A ray parallel to that plane gives the item's own position.
    if (!plane.intersectLine(ray.start, direction, hit, t)) return m_translation;
    return hit;
}

// Inverts placement: it subtracts the position, undoes the turn and then the camera rotation in
// the reverse of their order, and divides by render scale and scale. With no rotation, render
// scale 2, scale (2, 1) and an offset of (8, 4) give (2, 2).
math::Vector2D Scene3DItem::screenToLocal(Camera& camera, const math::Vector2D& point) const {
    const math::Vector3D world = screenToWorld(camera, point);
    math::Vector3D d(world.x - m_translation.x, world.y - m_translation.y, world.z - m_translation.z);
    math::MatrixStack back;
    back.rotate(SCENE3D_TURN_AXIS, -m_rotation);
    back.rotate(camera.transform().axis(), -camera.transform().angle());
    d = back.top().transformPoint(d);
    const float scale = renderScale();
    // A zero render scale or a zero scale axis skips its division rather than dividing by zero.
    if (scale != 0.0f) {
        d.x /= scale;
        d.y /= scale;
    }
    if (m_scale.x != 0.0f && m_scale.y != 0.0f) {
        d.x /= m_scale.x;
        d.y /= m_scale.y;
    }
    return math::Vector2D(d.x, d.y);
}

// The forward mapping uses the plane z = 0 in item space.
math::Vector2D Scene3DItem::localToScreen(Camera& camera, const math::Vector2D& point) const {
    return camera.project(placement(camera).transformPoint(math::Vector3D(point.x, point.y, 0.0f)));
}

// ---- billboards --------------------------------------------------------------------------------

Scene3DBillboard::~Scene3DBillboard() { delete m_billboard; }

Symbol Scene3DBillboard::typeName() const { return Symbol(u"billboard"); }

void Scene3DBillboard::read(const bang::Dictionary& dictionary) {
    static const Symbol billboardKey(u"billboard");
    Scene3DItem::read(dictionary);
    bang::Dictionary form;
    // Without a "billboard" dictionary the existing billboard is kept unchanged.
    if (!bang::lookup(dictionary, billboardKey, bang::TYPE_DICT, form, u"video::Scene3DBillboard::read")) return;
    // An existing billboard is read into again rather than replaced.
    if (!m_billboard) m_billboard = new Billboard2D();
    m_billboard->read(db(), form);
}

void Scene3DBillboard::render3D(Canvas& canvas, Symbol pass) {
    if (!m_billboard || pass != Symbol::empty()) return;
    beginRender(canvas);
    m_billboard->render(canvas);
    endRender(canvas);
}

void Scene3DBillboard::preload() {
    if (m_billboard && m_billboard->texture()) m_billboard->texture()->createDeviceObjects();
}

math::Rectangle Scene3DBillboard::localBounds() const {
    return m_billboard ? m_billboard->bounds() : math::Rectangle();
}

// With no billboard the shape decides; otherwise a texel with zero alpha is a miss, and color is
// written only on a hit.
bool Scene3DBillboard::hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color& color) {
    if (!m_billboard) return Scene3DItem::hitTest(point, shape, color);
    Color texel;
    if (!m_billboard->hitTest(point, texel) || !(texel.m_a > 0.0f)) return false;
    color = texel;
    return true;
}

// ---- skeletons ---------------------------------------------------------------------------------

Symbol Scene3DSkeleton::typeName() const { return Symbol(u"skeleton"); }

void Scene3DSkeleton::read(const bang::Dictionary& dictionary) {
    static const Symbol skeletonKey(u"skeleton");
    static const Symbol animationOffsetKey(u"animationOffset");
    static const char16_t* const reader = u"video::Scene3DSkeleton::read";
    Scene3DItem::read(dictionary);
    Symbol name;
    // The skeleton changes only when the key is present.
    if (bang::lookup(dictionary, skeletonKey, bang::TYPE_SYMBOL, name, reader))
        m_skeleton = game::skeletonServices().skeleton(Database::defaultDatabase(), name);
    // A given offset also resets the current animation time to it.
    if (bang::lookup(dictionary, animationOffsetKey, bang::TYPE_NUM, m_animationOffset, reader))
        m_time = m_animationOffset;
}

void Scene3DSkeleton::render3D(Canvas& canvas, Symbol pass) {
    if (!m_skeleton || pass != Symbol::empty()) return;
    beginRender(canvas);
    game::skeletonServices().render(*m_skeleton, m_time, canvas);
    endRender(canvas);
}

void Scene3DSkeleton::preload() {
    if (m_skeleton) m_skeleton->preload(db());
}

math::Rectangle Scene3DSkeleton::localBounds() const {
    return m_skeleton ? m_skeleton->boundsHint() : math::Rectangle();
}

bool Scene3DSkeleton::hitTest(const math::Vector2D& point, const math::Bounds2D* shape, Color& color) {
    if (!m_skeleton) return Scene3DItem::hitTest(point, shape, color);
    // The skeleton is posed at the item's time, because nodeAt searches the current pose.
    m_skeleton->pose(m_time);
    return m_skeleton->nodeAt(point, nullptr, color) != nullptr;
}

// ---- particle systems --------------------------------------------------------------------------

Scene3DParticleSystem::~Scene3DParticleSystem() {
    if (m_system) game::particleSystemServices().destroy(m_system);
}

Symbol Scene3DParticleSystem::typeName() const { return Symbol(u"particleSystem"); }

void Scene3DParticleSystem::read(const bang::Dictionary& dictionary) {
    static const Symbol particleSystemKey(u"particleSystem");
    static const Symbol preUpdateKey(u"preUpdate");
    static const Symbol startDelayKey(u"startDelay");
    static const char16_t* const reader = u"video::Scene3DParticleSystem::read";
    Scene3DItem::read(dictionary);
    game::ParticleSystemServices& particles = game::particleSystemServices();
    Symbol name;
    // A system is created only when the name differs from the running one's definition, so
    // re-reading the same name keeps its particles.
    if (bang::lookup(dictionary, particleSystemKey, bang::TYPE_SYMBOL, name, reader) &&
        (!m_system || particles.definitionName(*m_system) != name)) {
        if (m_system) particles.destroy(m_system);
        m_system = particles.create(Database::defaultDatabase(), name);
    }
    float preUpdate = 0.0f;
    // Pre-running happens only when the value changes: the clock and system are restarted first,
    // then stepped until the sum reaches preUpdate.
    if (bang::lookup(dictionary, preUpdateKey, bang::TYPE_NUM, preUpdate, reader) && preUpdate != m_preUpdate) {
        resetTime();
        m_preUpdate = preUpdate;
        if (m_system) {
            // A float sum, as the effect always ran ahead: 2 s takes 61 steps.
            // The count is bounded: the sum stops growing near 2^20 seconds.
            float sum = 0.0f;
            for (int steps = 0; steps < MAX_PRE_UPDATE_STEPS && sum < m_preUpdate; ++steps, sum += PRE_UPDATE_STEP)
                particles.update(*m_system, PRE_UPDATE_STEP);
        }
    }
    // Without the key the earlier start delay stays.
    bang::lookup(dictionary, startDelayKey, bang::TYPE_NUM, m_startDelay, reader);
}

void Scene3DParticleSystem::advance(float step) {
    // The system steps only once the scene time is strictly past the start delay.
    if (m_system && sceneTime() > m_startDelay) game::particleSystemServices().update(*m_system, step);
}

void Scene3DParticleSystem::render3D(Canvas& canvas, Symbol pass) {
    // The system is hidden before the start delay, drawn from it onwards, and drawn only in the
    // main pass.
    if (!m_system || pass != Symbol::empty() || sceneTime() < m_startDelay) return;
    beginRender(canvas);
    game::particleSystemServices().render(*m_system, canvas);
    endRender(canvas);
}

// The system is restarted after the clock is set to 0.
void Scene3DParticleSystem::resetTime() {
    setTime(0.0f);
    if (m_system) m_system->restart();
}

void Scene3DParticleSystem::preload() {
    // Only the definition is preloaded; a missing definition is skipped.
    if (m_system && m_system->definition()) m_system->definition()->preload();
}

}  // namespace video
