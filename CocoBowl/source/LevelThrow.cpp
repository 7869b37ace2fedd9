// The throw of cocoBowl::Level: positioning, wind-up, release and the launch.

#include <algorithm>
#include <cmath>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/Lane.h"
#include "framework/InputEvent.h"
#include "math/Atom3D.h"
#include "math/Random.h"

namespace cocoBowl {

namespace {

constexpr float THROW_PI = 3.14159265358979f;
// The starting line, where the coconut waits for the throw.
constexpr float STARTING_LINE_Z = 20.0f;
// The largest turn of a stroke of no length, degrees either way.
constexpr float ZERO_STROKE_SPREAD = 3.0f;

float throwDegrees(float radians) { return radians * 180.0f / THROW_PI; }
float throwRadians(float degrees) { return degrees * THROW_PI / 180.0f; }

}  // namespace

bool Level::handleEvent(const framework::Event& event) {
    // Throw input counts only while playing with an active coconut that has a definition.
    if (m_state != PLAYING || !m_coconut.definition() || !m_coconut.isActive()) return false;
    if (event.kind() == framework::Event::MOUSE_MOTION) {
        // Mouse motion moves the coconut in either phase but is never reported as consumed.
        if (m_throwState == POSITIONING)
            positionCoconut(event.position());
        else if (m_throwState == WINDUP)
            windUp(event.delta());
        return false;
    }
    if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN && event.button() == framework::MOUSE_BUTTON_LEFT &&
        m_throwState == POSITIONING) {
        setThrowState(WINDUP);
        return true;
    }
    return false;
}

float Level::screenY(const math::Vector3D& point) { return m_camera.project(point).y; }

math::Vector3D Level::samplePoint(const math::Vector2D& screenPoint) {
    const float radius = m_coconut.definition() ? m_coconut.definition()->m_radius : 0.0f;
    math::Vector3D nearPoint, farPoint;
    m_camera.screenToSegment(screenPoint, nearPoint, farPoint);
    const math::Vector3D direction = farPoint - nearPoint;
    math::Vector3D point;
    // Intersects the camera ray with the plane y = radius, where the coconut's centre rests. With
    // near.y = 100, direction.y = -200 and radius 10, t = 0.45. A ray parallel to the plane gets t
    // = -1 and takes the fallback.
    const float t = direction.y != 0.0f ? (radius - nearPoint.y) / direction.y : -1.0f;
    if (t >= 0.0f && std::isfinite(t)) {
        point = nearPoint + math::scaled(direction, t);
        point.y = radius;
    } else {
        const physics::Atom3D* ball = m_coconut.atom(0);
        point = math::Vector3D(0.0f, ball ? ball->radius : radius, 0.0f);
    }
    const float halfWidth = m_lane ? m_lane->width() / 2.0f : 0.0f;
    // Clamps x to the lane's half width; without a lane, x is pinned to 0.
    point.x = std::max(-halfWidth, std::min(point.x, halfWidth));
    // Both histories grow together, so matching indices belong to the same sample.
    m_worldSamples.put(point);
    m_screenSamples.put(screenPoint);
    return point;
}

void Level::positionCoconut(const math::Vector2D& screenPoint) {
    if (!m_coconut.definition()) return;
    // Keeps only the cursor's x; y is the screen height of the starting line, so the coconut
    // slides sideways along z = 20.
    const math::Vector2D onLine(screenPoint.x, screenY(math::Vector3D(0.0f, 0.0f, STARTING_LINE_Z)));
    const math::Vector3D point = samplePoint(onLine);
    m_coconut.roll(m_coconut.position(), point);
    m_coconut.setPosition(point);
}

void Level::windUp(const math::Vector2D& delta) {
    if (!m_coconut.definition()) return;
    // Wind-up moves from the last sample by the mouse delta, or from the coconut's screen position
    // when there are no samples.
    math::Vector2D r = m_screenSamples.isEmpty() ? m_camera.project(m_coconut.position())
                                                 : m_screenSamples.item(m_screenSamples.size() - 1);
    r = math::Vector2D(r.x + delta.x, std::max(r.y + delta.y, 0.0f));
    const float nearY = screenY(math::Vector3D(0.0f, 0.0f, 0.0f));
    const float farY = screenY(math::Vector3D(0.0f, 0.0f, m_lane ? -m_lane->length() : 0.0f));
    // r.y is capped at the screen height of the lane's far end, and reaching the height of z = 0
    // releases the coconut.
    r.y = std::min(r.y, farY);
    const bool crossed = r.y >= nearY;
    // The crossing point is sampled before release, so it becomes the stroke's last sample.
    const math::Vector3D point = samplePoint(r);
    if (crossed) {
        release();
        return;
    }
    m_coconut.roll(m_coconut.position(), point);
    m_coconut.setPosition(point);
}

bool Level::strokeSamples(math::Vector2D& screenStart, math::Vector2D& screenEnd, math::Vector3D& worldStart,
                          math::Vector3D& worldEnd) const {
    const unsigned m = std::min(m_screenSamples.size(), m_worldSamples.size());
    if (m == 0) return false;
    // "mouseSamples" 0 would read one sample past the end: it counts as 1.
    const unsigned n = std::max(engineOptions().mouseSamples, 1u);
    // Takes the last n samples: with m = 10 and n = 4, first is 6 and the stroke runs from sample
    // 6 to 9; with m = 2 it starts at 0.
    const unsigned first = m - std::min(n, m);
    screenStart = m_screenSamples.item(first);
    screenEnd = m_screenSamples.item(m - 1);
    worldStart = m_worldSamples.item(first);
    worldEnd = m_worldSamples.item(m - 1);
    return true;
}

math::Vector3D Level::launchVelocity() const {
    const CoconutDefinition* definition = m_coconut.definition();
    if (!definition) return math::Vector3D();
    math::Vector2D screenStart, screenEnd;
    math::Vector3D worldStart, worldEnd;
    float speed = 0.0f;
    math::Vector2D s(0.0f, 0.0f);
    if (strokeSamples(screenStart, screenEnd, worldStart, worldEnd)) {
        speed = (screenEnd - screenStart).length() * engineOptions().velocityScale;
        const math::Vector3D d = worldEnd - worldStart;
        // Flipping z makes "down the lane" +y, so s.y = 1 means straight ahead.
        s = math::Vector2D(d.x, -d.z);
        s.normalize();
    }
    // theta is the angle from straight ahead, mapped into (-180, 180]: s = (-0.5, 0.866) gives 30,
    // then 330, then -30. A factor of 2 then halves it to -15 degrees.
    float theta = throwDegrees(std::acos(std::clamp(s.y, -1.0f, 1.0f)));
    if (s.x < 0.0f) theta = 360.0f - theta;
    if (std::fabs(theta - 360.0f) < std::fabs(theta)) theta -= 360.0f;
    const float factor = definition->m_angleNormalizationFactor;
    const float phi = throwRadians(factor != 0.0f ? theta / factor : theta);
    math::Vector2D v(std::sin(phi), std::cos(phi));
    // With no samples or no movement, the heading is random within 3 degrees of straight ahead and
    // the speed is 1, which the clamp then lifts to at least m_minSpeed.
    if (speed == 0.0f) {
        const float turn = throwRadians(math::randomFloat(-ZERO_STROKE_SPREAD, ZERO_STROKE_SPREAD));
        v = math::Vector2D(std::sin(turn), std::cos(turn));
        speed = 1.0f;
    }
    speed = std::max(definition->m_minSpeed, std::min(speed, definition->m_maxSpeed));
    v = math::Vector2D(v.x * speed, v.y * speed);
    // A heading pointing back up the lane is replaced by forward motion at the minimum speed.
    if (v.y < 0.0f) v.y = definition->m_minSpeed;
    return math::Vector3D(v.x, 0.0f, -v.y);
}

void Level::release() {
    static const Symbol RELEASED_PROCEDURE(u"coconutReleased");
    math::Vector3D v = launchVelocity();
    v.y += m_verticalLift;
    m_coconut.setThrowState(Coconut::RELEASED);
    m_cocoBowl.startProcedure(RELEASED_PROCEDURE);
    setThrowState(RELEASED);
    // Motion is carried as position minus previousPosition, so setting it this way gives the
    // coconut velocity v on its next step.
    if (physics::Atom3D* ball = m_coconut.atom(0)) ball->previousPosition = ball->position - v;
}

}  // namespace cocoBowl
