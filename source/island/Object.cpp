/*
 * Gives island objects their shared behaviour: saving and loading the common keys, the skeleton
 * clock, water ripples, the links of the island's object list, and conversions between the
 * object's drawing frame and the screen. Every geometric query goes through
 * Islands::instance().currentIsland(), so it uses the current island's camera, definition and sea
 * level, and returns a fallback when there is no current island. update advances the clock and
 * then the ripple timer, which starts scripts on that same island. Guids come from one counter
 * shared by all objects.
 */
#include "island/Object.h"

#include <algorithm>
#include <cmath>

#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "framework/VideoServices.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "island/Region.h"
#include "math/Plane.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "video/Camera.h"

namespace island {

namespace {

// Incremented by each construction and never reset here, so the first object gets 0 and each later
// one the next number.
std::int32_t g_nextObjectGuid = 0;

const Symbol& objectTypeKey() {
    static const Symbol key(u"type");
    return key;
}
const Symbol& objectTranslationKey() {
    static const Symbol key(u"translation");
    return key;
}
const Symbol& objectOrientationKey() {
    static const Symbol key(u"orientation");
    return key;
}
const Symbol& objectVarsKey() {
    static const Symbol key(u"vars");
    return key;
}

// This is the current island, which need not be the one whose list holds the object.
Island* objectIsland() { return Islands::instance().currentIsland(); }

}  // namespace

Object::Object() : m_guid(g_nextObjectGuid++) {}

Object::~Object() = default;

void Object::render3D(video::Canvas& canvas, Symbol layer) {
    static const Symbol shadow(u"shadow");
    static const Symbol foreground(u"foreground");
    if (layer == shadow)
        renderShadow(canvas);
    else if (layer == foreground)
        renderForeground(canvas);
}

void Object::update(float dt) {
    m_animationTime += dt;
    updateRipple(dt);
}

void Object::addToRenderList(video::Renderable3DList& list, const math::Vector3D& cameraPosition,
                             const math::Vector3D& viewDirection) {
    video::RenderList::insertByDepth(list, this, cameraPosition, viewDirection);
}

void Object::read(const bang::Dictionary& dictionary) {
    static const Symbol left(u"left");
    static const char16_t* const reader = u"island::Object::read";
    math::Vector3D translation;
    // Only the keys that are present change the object; the current values stay otherwise.
    if (bang::lookup(dictionary, objectTranslationKey(), bang::TYPE_ARRAY, translation, reader))
        setPosition(translation);
    Symbol facing;
    if (bang::lookup(dictionary, objectOrientationKey(), bang::TYPE_SYMBOL, facing, reader))
        setOrientation(facing == left ? LEFT : RIGHT);
    bang::Dictionary vars;
    // Added to the variables already there rather than replacing them.
    if (bang::lookup(dictionary, objectVarsKey(), bang::TYPE_DICT, vars, reader)) m_vars.insertAll(vars);
}

void Object::write(bang::Dictionary& dictionary) const {
    static const Symbol left(u"left");
    static const Symbol right(u"right");
    dictionary.insert(objectTypeKey(), bang::Token(typeName()));
    dictionary.insert(objectTranslationKey(), m_translation.toArray());
    // Always written, so a reread object keeps its facing.
    dictionary.insert(objectOrientationKey(), bang::Token(m_orientation == LEFT ? left : right));
    // Left out when empty; on reading, the variables then stay as they are.
    if (!m_vars.isEmpty()) dictionary.insert(objectVarsKey(), bang::Token(m_vars));
}

bang::Array Object::script(Symbol name) const {
    (void)name;
    // The base has no scripts: it returns an empty array, matching hasScript's false.
    return bang::Array();
}

void Object::updateRipple(float dt) {
    static const Symbol procedure(u"objectRipple");
    static const Symbol widthKey(u"width");
    if (!makesRipples()) return;
    math::Vector3D point;
    float width = 0.0f;
    // Leaving the water zeroes the timer, so when the object next enters water a ripple runs on
    // the first frame.
    if (!ripplePoint(point, width)) {
        m_rippleTimer = 0.0f;
        return;
    }
    m_rippleTimer -= dt;
    // The timer counts down; nothing runs until it reaches 0 or below.
    if (m_rippleTimer > 0.0f) return;
    Island* island = objectIsland();
    const Region* region = island && island->definition() ? island->definition()->regionAtPoint(point) : nullptr;
    // The point must lie in a water region of the island's definition, not just at sea level;
    // otherwise the timer is reset as if the object had left the water.
    if (!region || !region->isWater()) {
        m_rippleTimer = 0.0f;
        return;
    }
    bang::Dictionary arguments;
    arguments.insert(widthKey, bang::Token(width));
    island->runScriptAt(procedure, point, true, arguments);
    // The wait is added to whatever is left, possibly below 0, so a long frame shortens the next
    // wait. For example, a timer at -0.1 plus 0.7 waits 0.6 seconds.
    m_rippleTimer += math::randomFloat(0.5f, 1.0f);
}

// ---- the island's list --------------------------------------------------------------------

void Object::insertBefore(Object* other) {
    // This object must not already be in a list, because its old neighbours are not relinked. Only
    // other and other's former previous neighbour change.
    m_next = other;
    m_previous = other->m_previous;
    if (m_previous) m_previous->m_next = this;
    other->m_previous = this;
}

void Object::insertAfter(Object* other) {
    m_previous = other;
    m_next = other->m_next;
    if (m_next) m_next->m_previous = this;
    other->m_next = this;
}

// On an object already out of the list, this only clears its own pointers again.
void Object::unlink() {
    if (m_previous) m_previous->m_next = m_next;
    if (m_next) m_next->m_previous = m_previous;
    m_previous = nullptr;
    m_next = nullptr;
}

void Object::setSkeleton(Symbol name) {
    if (name == m_skeletonName) return;
    m_skeletonName = name;
    // Only a new name reaches this line and restarts the clock.
    m_animationTime = 0.0f;
}

animation::Skeleton* Object::skeleton() const {
    KorveldDatabase* database = db();
    return hasSkeleton() && database ? database->skeletonManager()->skeleton(m_skeletonName) : nullptr;
}

// ---- screen geometry -----------------------------------------------------------------------

math::Rectangle Object::localRectangle(float x, float y, float width, float height) const {
    // Mirrors the rectangle about the object's origin: x 2 with width 3 spans -5 to -2 instead of
    // 2 to 5.
    if (m_orientation == LEFT) x = -width - x;
    if (m_rotation == 0.0f) return math::Rectangle(x, y, width, height);
    // Turning about (0, 0, -1) by the rotation: clockwise on the screen.
    const float radians = m_rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float xs[4] = {x, x + width, x + width, x};
    const float ys[4] = {y, y, y + height, y + height};
    float left = 0, right = 0, bottom = 0, top = 0;
    // Finds the box around the four turned corners. At 90 degrees (c 0, s 1), the rectangle (0, 0,
    // 2, 1) has corners that turn to x 0, 0, 1, 1 and y 0, -2, -2, 0, which gives (0, -2, 1, 2).
    for (int i = 0; i < 4; ++i) {
        const float rx = xs[i] * c + ys[i] * s;
        const float ry = -xs[i] * s + ys[i] * c;
        // The first corner seeds all four extremes.
        if (i == 0 || rx < left) left = rx;
        if (i == 0 || rx > right) right = rx;
        if (i == 0 || ry < bottom) bottom = ry;
        if (i == 0 || ry > top) top = ry;
    }
    return math::Rectangle(left, bottom, right - left, top - bottom);
}

math::Rectangle Object::screenRectangle() const {
    math::Rectangle bounds;
    localBounds(bounds);
    Island* island = objectIsland();
    if (!island) return bounds;
    // The local bounds are scaled by the perspective at the object's position and placed at its
    // projected point; facing and rotation are not applied here. With no island, the bounds come
    // back in the local frame.
    const math::Vector2D scale = island->perspectiveScale(m_translation);
    const math::Vector2D at = island->camera().project(m_translation);
    return math::Rectangle(at.x + bounds.m_x * scale.x, at.y + bounds.m_y * scale.y, bounds.m_w * scale.x,
                           bounds.m_h * scale.y);
}

math::Vector2D Object::screenCenter() const {
    const math::Rectangle r = screenRectangle();
    return math::Vector2D(r.m_x + r.m_w * 0.5f, r.m_y + r.m_h * 0.5f);
}

bool Object::isOnScreen() const {
    const Size2D window = framework::videoServices().windowSize();
    // Any overlap with the window rectangle starting at (0, 0) counts as on screen.
    return screenRectangle().intersects(
        math::Rectangle(0, 0, static_cast<float>(window.w), static_cast<float>(window.h)));
}

bool Object::isInsideIslandBounds() const {
    Island* island = objectIsland();
    // False without a current island or without a definition.
    return island && island->definition() && island->definition()->animalArea().contains(m_translation);
}

math::Vector3D Object::groundPointUnder(const math::Vector2D& screenPoint) const {
    Island* island = objectIsland();
    if (!island) return m_translation;
    const math::Segment ray = island->camera().unproject(screenPoint);
    const math::Plane plane(m_translation, math::Vector3D(0, 0, 1));
    math::Vector3D hit;
    float t = 0.0f;
    // The ray starts at the camera: a plane behind it is not met.
    return plane.intersectSegment(ray, hit, t) && t >= 0.0f ? hit : m_translation;
}

bool Object::toSkeletonSpace(const math::Vector2D& screenPoint, math::Vector2D& out) const {
    Island* island = objectIsland();
    if (!island) return false;
    const math::Vector2D scale = island->perspectiveScale(m_translation);
    // Guards the divisions below.
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    const math::Vector2D at = island->camera().project(m_translation);
    const float dx = (screenPoint.x - at.x) / scale.x;
    const float dy = (screenPoint.y - at.y) / scale.y;
    const float radians = m_rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // The inverse of localRectangle's turn: this rotates back by the same angle and then undoes
    // the mirror. The mirror comes last here because localRectangle applies it first.
    float x = dx * c - dy * s;
    const float y = dx * s + dy * c;
    if (m_orientation == LEFT) x = -x;
    out = math::Vector2D(x, y);
    return true;
}

bool Object::ripplePoint(math::Vector3D& point, float& width) const {
    Island* island = objectIsland();
    if (!island || !island->definition()) return false;
    math::Rectangle bounds;
    localBounds(bounds);
    const float seaLevel = island->definition()->seaLevel();
    const float bottom = bounds.m_y + m_translation.y;
    const float top = bottom + bounds.m_h;
    // The test is inclusive, so an object whose bottom sits exactly at sea level still ripples.
    // The heights are the unscaled local bounds added to the object's world y.
    if (seaLevel < bottom || seaLevel > top) return false;
    // Placed at the horizontal middle of the bounds, at sea level, at the object's own depth z.
    point = math::Vector3D(m_translation.x + bounds.m_x + bounds.m_w * 0.5f, seaLevel, m_translation.z);
    width = bounds.m_w;
    return true;
}

}  // namespace island
