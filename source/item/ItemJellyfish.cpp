/*
 * Drives a jellyfish through three states: wandering along a random spline path, pulsing after a
 * click, and dancing toward a target. The wander path is extended with random points inside a swim
 * band, found by casting four screen points onto the plane at the jellyfish's depth that faces the
 * camera. update advances the clocks and tilt noise, then runs the current state. Drawing picks
 * the skeleton from the state and from where the jellyfish projects on the screen.
 */
#include "item/ItemJellyfish.h"

#include <algorithm>

#include "error/ErrorReport.h"
#include "framework/VideoServices.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/ItemPicture.h"
#include "math/Noise.h"
#include "math/Plane.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "math/Spline3D.h"
#include "math/SplinePath3D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

namespace {

// The point of the plane through `depthPoint` facing the camera under the
// screen point; `depthPoint` itself, with a warning, when the camera ray
// misses the plane (bad camera data).
math::Vector3D jellyfishPlanePoint(video::Camera& camera, const math::Vector3D& depthPoint,
                                   const math::Vector2D& screenPoint) {
    // The plane's normal points back toward the camera, so the plane faces it.
    const math::Vector3D reversed(-camera.forward().x, -camera.forward().y, -camera.forward().z);
    const math::Plane plane(depthPoint, reversed);
    math::Vector3D hit;
    float t = 0.0f;
    // t outside 0..1 would put the hit beyond the unprojected segment, so it is refused.
    if (plane.intersectSegment(camera.unproject(screenPoint), hit, t) && t >= 0.0f && t <= 1.0f) return hit;
    error::warning(u"source/item/ItemJellyfish.cpp", __LINE__, "item::ItemJellyfish::swimBand",
                   u"The camera ray through " + screenPoint.toString() +
                       u" misses the jellyfish plane; the jellyfish's position is used.",
                   false);
    return depthPoint;
}

}  // namespace

Item* ItemJellyfishDefinition::createItem() { return new ItemJellyfish(this); }

ItemJellyfish::ItemJellyfish(ItemJellyfishDefinition* definition)
    : Item(definition), m_animationTime(math::randomFloat(0.0f, 30.0f)), m_noisePhase(math::randomFloat(0.0f, 100.0f)) {
    setOrientation(math::randomInt(0, 1) ? LEFT : RIGHT);
    resetPath();
}

ItemJellyfish::~ItemJellyfish() = default;

void ItemJellyfish::resetPath() {
    m_path = std::make_unique<math::SplinePath3D>(true);
    m_pathDistance = 0.0f;
    // Two equal points give a zero-length path that starts where the jellyfish is.
    m_path->addPoint(position());
    m_path->addPoint(position());
}

void ItemJellyfish::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    m_animationTime = 0.0f;
    if (state == WANDER) resetPath();
    if (state == DANCE) {
        // A dance starts from a random animation time instead of zero.
        m_animationTime = math::randomFloat(0.0f, 100.0f);
        setSpecial(false);
    }
}

math::Rectangle ItemJellyfish::swimBand() const {
    island::Island* island = island::Islands::instance().currentIsland();
    // Without an island the band shrinks to a point at the jellyfish.
    if (!island) return math::Rectangle(position().x, position().y, 0.0f, 0.0f);
    const Size2D window = framework::videoServices().windowSize();
    // Screen band: 30 px in from each side, from y 200 down to 260 px above the bottom; a 1024x768
    // window gives x 30 to 994 and y 200 to 508.
    const float x = 30.0f, y = 200.0f;
    const float width = static_cast<float>(window.w) - 60.0f;
    const float height = static_cast<float>(window.h) - 460.0f;
    video::Camera& camera = island->camera();
    const float middleY = y + height * 0.5f, middleX = x + width * 0.5f;
    // Left and right are sampled on the band's middle row and top and bottom on its middle column;
    // only x or y of each hit is kept.
    const float left = jellyfishPlanePoint(camera, position(), math::Vector2D(x, middleY)).x;
    const float right = jellyfishPlanePoint(camera, position(), math::Vector2D(x + width, middleY)).x;
    const float top = jellyfishPlanePoint(camera, position(), math::Vector2D(middleX, y)).y;
    const float bottom = jellyfishPlanePoint(camera, position(), math::Vector2D(middleX, y + height)).y;
    // Kept with a positive size whichever way the screen's y runs.
    return math::Rectangle(std::min(left, right), std::min(top, bottom), std::abs(right - left),
                           std::abs(bottom - top));
}

void ItemJellyfish::update(float dt) {
    Item::update(dt);
    m_timeInState += dt;
    m_animationTime += dt;
    m_noisePhase += dt;
    // A slow one-dimensional noise, scaled by 30, sets the tilt every frame in every state.
    setRotation(math::noise3D(math::Vector3D(m_noisePhase * 0.1f, 0.0f, 0.0f)) * 30.0f);
    switch (m_state) {
        case WANDER:
            wander(dt);
            break;
        case PULSE:
            pulse();
            break;
        case DANCE:
            dance(dt);
            break;
        default:
            break;
    }
}

void ItemJellyfish::wander(float dt) {
    const math::Rectangle band = swimBand();
    const math::Vector3D at = position();
    const bool inside = at.x >= band.m_x && at.x <= band.m_x + band.m_w && at.y >= band.m_y &&
                        at.y <= band.m_y + band.m_h;
    // 3 units/s inside the band and 12 units/s outside, so a stray jellyfish comes back quickly.
    m_pathDistance += WANDER_SPEED * dt * (inside ? 1.0f : 4.0f);
    // A point that does not lengthen the path (a band shrunk to a point by bad
    // camera data) ends the adding: the jellyfish then stays where it is.
    // A curve needs four points before it has a piece to stand on.
    for (int added = 0; (m_path->length() < m_pathDistance || m_path->spline()->numPoints() < 4) && added < 64;
         ++added) {
        const float before = m_path->length();
        m_path->addPoint(math::Vector3D(math::randomFloat(band.m_x, band.m_x + band.m_w),
                                        math::randomFloat(band.m_y, band.m_y + band.m_h), at.z));
        // Only once the path has more than four points can a non-lengthening point stop the loop;
        // the 64-point cap bounds each frame.
        if (m_path->spline()->numPoints() > 4 && !(m_path->length() > before)) break;
    }
    m_path->trim(m_pathDistance, m_pathDistance);
    setPosition(m_path->pointAt(m_pathDistance));
}

void ItemJellyfish::pulse() {
    // The move uses last frame's velocity, which is per update and not scaled by dt.
    setPosition(position() + m_velocity);
    float speed = m_velocity.length();
    bool still = false;
    // Pulse profile: still for 0.35 s, 2 units per update until 1.65 s, then 15% less each update.
    if (m_timeInState < 0.35f) {
        speed = 0.0f;
    } else if (m_timeInState < 1.65f) {
        speed = 2.0f;
    } else {
        speed *= 0.85f;
        // From 2, speed drops below 0.01 after 33 updates, and the jellyfish wanders again.
        if (speed < 0.01f) still = true;
    }
    if (still) {
        m_velocity = math::Vector3D();
        setState(WANDER);
    }
    math::Vector2D up(0.0f, speed);
    up.rotate(rotation());
    // The upward speed is turned by the tilt, so it pulses the way it leans.
    m_velocity = math::Vector3D(up.x, up.y, 0.0f);
}

void ItemJellyfish::dance(float dt) {
    if (position() == m_target) return;
    math::Vector3D d = m_target - position();
    const float step = DANCE_SPEED * dt;
    // The step is capped at DANCE_SPEED*dt (5 units at dt 0.02); a closer target is reached
    // exactly.
    if (d.lengthSquared() > step * step) {
        d.normalize();
        d *= step;
    }
    setPosition(position() + d);
}

void ItemJellyfish::read(const bang::Dictionary& dictionary) {
    Item::read(dictionary);
    // A new path from the loaded position, so the old path does not pull it back.
    resetPath();
}

void ItemJellyfish::onInsert() {
    Item::onInsert();
    resetPath();
}

bool ItemJellyfish::onClick(const math::Vector2D& screenPoint) {
    // Only a wandering jellyfish starts a pulse; the base click runs in every state.
    if (m_state == WANDER) setState(PULSE);
    return Item::onClick(screenPoint);
}

bool ItemJellyfish::isRaised() const {
    island::Island* island = island::Islands::instance().currentIsland();
    // False without an island; otherwise the projected screen y is compared with raiseLineY.
    return island && island->camera().project(position()).y > raiseLineY;
}

Symbol ItemJellyfish::currentSkeleton() const {
    if (m_state == DANCE) return Symbol(u"jellyfishFloatGlow");
    const bool raised = isRaised();
    if (m_state == PULSE) return Symbol(raised ? u"jellyfishSwimGlow" : u"jellyfishSwim");
    return Symbol(raised ? u"jellyfishFloatGlow" : u"jellyfishFloat");
}

void ItemJellyfish::draw2D(video::Canvas& canvas) {
    pushFrame(canvas, position(), true);
    // The picture runs at the jellyfish's own animation clock, which setState restarts.
    ItemPicture(currentSkeleton(), nullptr, m_animationTime).draw(canvas);
    popFrame(canvas);
}

}  // namespace item
