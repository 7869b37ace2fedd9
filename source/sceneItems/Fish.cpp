/*
 * Simulates and draws one fish of a School, taking every tuning range, the box, the drag and the
 * scale from that school. update steers by one of four states: glide coasts on drag, wander swims
 * inside the school's box with noise meander, follow is drawn towards a target while keeping clear
 * of the other fish, and dart swims straight out sideways. render3D draws a ground shadow in the
 * "shadow" pass and the posed skeleton in the unnamed pass. Drawing caches the screen position,
 * angle and scale that hitTest later inverts, so hits only work after a draw in view mode. A
 * darting fish turns itself inactive once it is off screen.
 */
#include "sceneItems/Fish.h"

#include <algorithm>
#include <cmath>

#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "math/Circle.h"
#include "math/Constraint.h"
#include "math/Noise.h"
#include "math/Random.h"
#include "math/Rectangle.h"
#include "sceneItems/CreatureSupport.h"
#include "sceneItems/School.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/Window.h"

namespace game {

namespace {

// The wobble ranges every fish shares.
const math::FloatRange FISH_WOBBLE_AMPLITUDE(0.0f, 0.04f);
const math::FloatRange FISH_WOBBLE_RATE(20.0f, 40.0f);

// The radius of a fish for spacing and hits, and the look-ahead of the box test.
constexpr float FISH_RADIUS = 48.0f;
constexpr float FISH_LOOK_AHEAD = 64.0f;

const Symbol& fishShadowPass() {
    static const Symbol pass(u"shadow");
    return pass;
}

}  // namespace

// Each noise channel gets its own random axis and speed, and the offset is up to ±spacing on each
// axis, so no two fish meander alike.
Fish::Fish(School* school) : m_school(school) {
    m_meanderAxisX.setRandomDirection();
    m_meanderAxisY.setRandomDirection();
    m_meanderAxisZ.setRandomDirection();
    m_meanderSpeed = math::Vector3D(school->noiseXSpeedRange().random(), school->noiseYSpeedRange().random(),
                                    school->noiseZSpeedRange().random());
    const float r1 = math::randomFloat(-1.0f, 1.0f);
    const float r2 = math::randomFloat(-1.0f, 1.0f);
    const float r3 = math::randomFloat(-1.0f, 1.0f);
    m_offset = scaledBy(math::Vector3D(r1, r2, r3), school->spacing());
    setState(STATE_GLIDE);
}

// Setting the current state again returns here, so its timers are not restarted; entering wander
// draws the first glide-tweak delay.
void Fish::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    if (state == STATE_WANDER) m_glideTweakTimer = m_school->glideTweakDelayRange().random();
}

// The direction is only stored; wanderStep adopts it once the drawn delay has run out.
void Fish::setWanderDirection(const math::Vector3D& d) {
    setState(STATE_WANDER);
    m_schoolDirection = d;
    m_directionChangeTimer = m_school->directionChangeDelayRange().random();
}

void Fish::setFollowTarget(const math::Vector3D& target) {
    setState(STATE_FOLLOW);
    m_followTarget = target;
}

// A dart while already darting is ignored. Speed and target are set together, so the fish leaves
// at full speed, heading left or right with a small vertical part and no z.
void Fish::dart(float speed) {
    if (m_state == STATE_DART) return;
    m_targetSpeed = m_speed = speed;
    const float side = math::randomBool() ? 1.0f : -1.0f;
    m_heading = math::Vector3D(side, math::randomFloat(-0.2f, 0.2f), 0.0f);
    m_heading.normalize();
    setState(STATE_DART);
}

// An inactive fish neither moves nor counts its state time.
void Fish::update(float dt) {
    if (!m_active) return;
    m_stateTime += dt;
    switch (m_state) {
        case STATE_GLIDE: glideStep(dt); break;
        case STATE_WANDER: wanderStep(dt); break;
        case STATE_FOLLOW: followStep(dt); break;
        case STATE_DART: dartStep(dt); break;
        default: break;
    }
}

void Fish::glideStep(float dt) {
    m_position += scaledBy(m_heading, m_speed * dt);
    // The drag multiplies the speed once per step, not per second; for example, a drag of 0.98
    // leaves about 0.817 of the speed after 10 steps.
    m_speed *= m_school->drag();
}

void Fish::drawWobble() {
    m_wobbleAmplitude = FISH_WOBBLE_AMPLITUDE.random();
    m_wobbleRate = FISH_WOBBLE_RATE.random();
}

void Fish::wanderStep(float dt) {
    const School& school = *m_school;
    // Ease towards the target speed.
    if (m_accelerationTime > 0.0f) {
        m_accelerationTime -= dt;
        // The gain is capped at the remaining gap, so the speed never overshoots the target, and
        // it grows only while accelerationTime is positive.
        if (m_speed < m_targetSpeed) m_speed += std::min(school.acceleration() * dt, m_targetSpeed - m_speed);
    }
    // Take up the school's direction once the delay has passed.
    if (m_directionChangeTimer >= 0.0f) {
        m_directionChangeTimer -= dt;
        if (m_directionChangeTimer <= 0.0f) {
            m_swimDirection = m_heading = m_schoolDirection;
            m_targetSpeed = school.speedRange().random();
            m_accelerationTime = school.accelerationDurationRange().random();
            m_meanderMagnitude = school.meanderMagnitudeRange().random();
            drawWobble();
        }
    }
    // Turn back before the look-ahead point leaves the box.
    const math::Vector3D ahead =
        m_position + scaledBy(m_swimDirection, FISH_LOOK_AHEAD * school.fishScale()) - school.position();
    const math::Vector3D& extents = school.attractorExtents();
    // Each axis of the look-ahead point beyond its extent adds a 0.05 nudge back inward; for
    // example, ahead.x = 120 with extent 100 adds -0.05 to x before normalizing, so the fish turns
    // over several steps instead of reversing.
    auto push = [](float a, float extent) { return a > extent ? -1.0f : (a < -extent ? 1.0f : 0.0f); };
    m_swimDirection += scaledBy(math::Vector3D(push(ahead.x, extents.x), push(ahead.y, extents.y),
                                               push(ahead.z, extents.z)),
                                0.05f);
    m_swimDirection.normalize();
    // Meander by smooth noise.
    math::Vector3D step = m_meanderSpeed;
    // The phase advances per axis by its own speed x magnitude x dt, so the meander slows as the
    // drag shrinks the magnitude.
    step *= m_meanderMagnitude * dt;
    m_meanderPhase += step;
    math::Vector3D meander(math::noise3D(scaledBy(m_meanderAxisX, m_meanderPhase.x)),
                           math::noise3D(scaledBy(m_meanderAxisY, m_meanderPhase.y)),
                           math::noise3D(scaledBy(m_meanderAxisZ, m_meanderPhase.z)));
    meander *= school.meanderScale();
    m_heading = m_swimDirection + meander;
    m_heading.normalize();
    // Now and then a slower stretch.
    m_glideTweakTimer -= dt;
    if (m_glideTweakTimer <= 0.0f) {
        m_glideTweakTimer = school.glideTweakDelayRange().random();
        // A tweak swims at half a normal speed, reached over a quarter of the usual time.
        m_targetSpeed = school.speedRange().random() * 0.5f;
        m_accelerationTime = school.accelerationDurationRange().random() * 0.25f;
        m_meanderMagnitude = school.meanderMagnitudeRange().random();
        drawWobble();
    }
    glideStep(dt);
    m_wobblePhase += m_wobbleRate * dt;
    // These decay every step, so the meander and wobble die away until the next tweak or direction
    // change redraws them.
    m_meanderMagnitude *= school.drag();
    m_wobbleAmplitude *= school.drag();
    m_wobbleRate *= school.drag();
    // Never outside the box.
    const math::Vector3D center = school.position();
    math::Vector3D d = m_position - center;
    // Uses fabs so the clamp bounds stay ordered even if an extent is negative.
    d.x = std::clamp(d.x, -std::fabs(extents.x), std::fabs(extents.x));
    d.y = std::clamp(d.y, -std::fabs(extents.y), std::fabs(extents.y));
    d.z = std::clamp(d.z, -std::fabs(extents.z), std::fabs(extents.z));
    m_position = center + d;
}

void Fish::followStep(float dt) {
    const School& school = *m_school;
    math::Vector3D toTarget = m_followTarget - m_position;
    const float distanceSquared = toTarget.lengthSquared();
    toTarget.normalize();

    float pull = 0.0f;
    const float near = 2.0f * school.spacing();
    // There is no pull within two spacings of the target. Beyond that the pull grows with
    // distance, capped at followAccelerationMax x dt; for example, a spacing of 50 means no pull
    // within 100 units.
    if (distanceSquared > near * near)
        pull = std::min(school.followAcceleration() * dt * std::sqrt(distanceSquared),
                        school.followAccelerationMax() * dt);

    // The velocity comes from the last step's displacement, so the previous position must be
    // stored before this move; the drag then damps it.
    math::Vector3D velocity = m_position - m_previousPosition;
    m_previousPosition = m_position;
    velocity = scaledBy(velocity, school.drag()) + scaledBy(toTarget, pull);
    const float limit = school.followSpeedMax() * dt;
    const float speed = velocity.length();
    // max with 0 makes a negative limit stop the fish rather than flip its velocity.
    if (speed > limit) velocity = scaledBy(velocity, std::max(limit, 0.0f) / speed);
    m_position += velocity;

    // Keep clear of the others.
    const float radius = FISH_RADIUS * school.fishScale();
    for (unsigned i = 0; i < school.fishCount(); ++i) {
        const Fish* other = school.fish(i);
        if (other == this) continue;
        // Each other fish pushes this one out of its sphere in turn; a later push can move it back
        // into an earlier one.
        m_position = math::constrainToSphere(math::Sphere(m_position, radius), math::Sphere(other->m_position, radius),
                                             math::SIDE_OUTSIDE);
    }

    math::Vector3D moved = m_position - m_previousPosition;
    const float threshold = 5.0f * school.fishScale();
    // The heading only changes when the fish moved more than 5 x scale this step, so small jitters
    // from spacing pushes do not spin it.
    if (moved.lengthSquared() > threshold * threshold) {
        moved.normalize();
        m_heading = moved;
    }
}

// No box clamp or drag here, so a darting fish keeps going until render3D finds it off screen.
void Fish::dartStep(float dt) {
    if (m_speed < m_targetSpeed) m_speed += std::min(m_school->acceleration() * dt, m_targetSpeed - m_speed);
    m_position += scaledBy(m_heading, m_speed * dt);
}

bool Fish::isOffScreen(video::Camera& camera) const {
    // A sphere of look-ahead radius, so a fish counts as off screen only once it is well clear of
    // the window's edges.
    const math::Circle circle = camera.projectSphere(m_position, FISH_LOOK_AHEAD * m_school->fishScale());
    const video::Window* window = video::Window::instance();
    const math::Vector2D size = window ? window->size() : math::Vector2D(0.0f, 0.0f);
    return !circle.intersects(math::Rectangle(0.0f, 0.0f, size.x, size.y));
}

math::Sphere Fish::boundingSphere() const { return math::Sphere(m_position, FISH_RADIUS * m_school->fishScale()); }

video::Camera* Fish::drawingCamera(video::Canvas& canvas) {
    // Records the mode that computeDrawState, render3D and hitTest all follow.
    m_viewMode = canvas.viewCamera() != nullptr;
    return m_viewMode ? canvas.viewCamera() : canvas.camera();
}

void Fish::computeDrawState(video::Canvas& canvas, video::Camera& camera) {
    m_drawTime = m_stateTime;
    m_drawPosition = m_position;
    m_screenPosition = camera.project(m_position);
    math::Vector2D n = camera.project(m_position + m_heading) - m_screenPosition;
    n.normalize();

    // A leftward screen direction adds 180 degrees and flips x, so the fish is never drawn upside
    // down.
    m_angle = n.angleTo(math::Vector2D(1.0f, 0.0f));
    float flip = 1.0f;
    if (n.x < 0.0f) {
        m_angle += 180.0f;
        flip = -1.0f;
    }
    // A flip that follows the last direction is taken at once. For a reversal, m_drawFlip moves
    // 60% of the way per frame with the old direction kept: from 1 to -1 it goes -0.2, -0.68,
    // -0.872, -0.949, then snaps.
    if (m_lastScreenDirection.dot(n) >= 0.0f) {
        m_drawFlip = flip;
        m_lastScreenDirection = n;
    } else {
        // Turned about on the screen: the mirror image turns over in a few frames.
        m_drawFlip += (flip - m_drawFlip) * 0.6f;
        if (std::fabs(flip - m_drawFlip) < 0.1f) {
            m_drawFlip = flip;
            m_lastScreenDirection = n;
        }
    }

    // The squash ranges from 1 - 2a to 1; at the largest amplitude, 0.04, that is 0.92 to 1.
    const float squash = 1.0f - m_wobbleAmplitude + m_wobbleAmplitude * std::sin(m_wobblePhase);
    m_drawScale = math::Vector2D(m_drawFlip * squash, 1.0f);
    m_drawScale *= m_school->fishScale();
    // In view mode the fish is drawn in screen space, so the scale takes the projected radius to
    // match its depth.
    if (m_viewMode) m_drawScale *= canvas.projectedRadius(m_position);
}

void Fish::render3D(video::Canvas& canvas, Symbol pass) {
    if (!m_active) return;
    if (pass == fishShadowPass()) {
        renderShadow(canvas);
        return;
    }
    // Any pass other than "shadow" and the unnamed one draws nothing.
    if (pass != Symbol::empty()) return;

    video::Camera* camera = drawingCamera(canvas);
    if (!camera) return;
    if (isOffScreen(*camera)) {
        // This is where a dart ends: the fish goes inactive and is neither updated nor drawn
        // afterwards.
        if (m_state == STATE_DART) m_active = false;
        return;
    }
    computeDrawState(canvas, *camera);

    canvas.pushColor();
    canvas.multiplyColor(m_color);
    canvas.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    canvas.pushMatrix();
    // View mode draws at the projected screen point with the fish's z; otherwise the fish is drawn
    // at its world position with the camera's rotation applied.
    if (m_viewMode) {
        canvas.translate(m_screenPosition.x, m_screenPosition.y, m_position.z);
    } else {
        canvas.translateVector3D(m_position);
        camera->applyRotation(canvas);
    }
    canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
    canvas.scale(m_drawScale.x, m_drawScale.y, 1.0f);
    if (animation::Skeleton* skeleton = creatureSkeleton(School::skeletonName(m_school->species()))) {
        skeleton->pose(m_drawTime);
        skeleton->render(canvas);
    }
    canvas.popMatrix();
    canvas.popColor();
}

void Fish::renderShadow(video::Canvas& canvas) {
    const float height = m_school->shadowHeight();
    KorveldDatabase* database = db();
    // No shadow when the fish is below the shadow height; otherwise a flat XZ billboard is laid at
    // that height under the fish.
    if (m_position.y < height || !database) return;
    static const Symbol shadowName(u"shadow");
    Billboard3D shadow(database, shadowName);
    shadow.setPosition(math::Vector3D(m_position.x, height, m_position.z));
    shadow.setAlignment(Billboard3D::ALIGN_XZ);
    const float size = 4.0f * m_school->fishScale();
    shadow.setInitialScale(math::Vector2D(size, size));
    shadow.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.5f));
    shadow.render(canvas);
}

bool Fish::hitTest(const math::Vector2D& point) const {
    // Hit tests use the state of the last view-mode draw, and a zero scale would make the division
    // below meaningless.
    if (!m_viewMode || m_drawScale.x == 0.0f || m_drawScale.y == 0.0f) return false;
    // Undoes the draw transform step by step: offset, rotation, then scale, in reverse order.
    math::Vector2D p = point - m_screenPosition;
    if (m_angle != 0.0f) p.rotate(-m_angle);
    p /= m_drawScale;
    animation::Skeleton* skeleton = creatureSkeleton(School::skeletonName(m_school->species()));
    if (!skeleton) return false;
    // Posed at the time of the last draw, so hits match the picture that was on screen.
    skeleton->pose(m_drawTime);
    Color color;
    return skeleton->nodeAt(p, nullptr, color) != nullptr;
}

}  // namespace game
