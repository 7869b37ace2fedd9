/*
 * The raft builder's penguin swims a path rebuilt on every state change, speeding up over the
 * first three quarters of it. At the path's end swimming becomes idle, fetching becomes pushing,
 * and pushing releases the first queued block and swims off. Blocks queue through addTarget and
 * are served in order, and the more that wait, the faster it swims. Each update also refreshes
 * bubbles and the on-screen heading, and render3D poses a skeleton chosen by state.
 */
#include "Pirates/source/Penguin.h"

#include <cmath>

#include "Pirates/source/Block.h"
#include "Pirates/source/Bubbles.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesTunables.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "platform/Format.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pirates {

namespace {

// Half the width and depth of the water the build camera sees.
math::Vector3D seenWater() {
    const Level* level = currentLevel();
    // Without a level the seen water is taken as 100 units either side of the origin.
    return level ? level->visibleWaterExtents() : math::Vector3D(100.0f, 0.0f, 100.0f);
}

// The vector turned by the degrees about (0, -1, 0).
math::Vector3D turned(const math::Vector3D& v, float degrees) {
    math::Quaternion turn;
    turn.setAxisAngle(math::Vector3D(0.0f, -1.0f, 0.0f), degrees);
    return turn.rotate(v);
}

}  // namespace

RaftBuilder::Penguin::Penguin(RaftBuilder& builder) : m_builder(builder) {}

RaftBuilder::Penguin::~Penguin() = default;

math::Vector3D RaftBuilder::Penguin::randomCruisePoint(const math::Vector3D& from) {
    const math::Vector3D half = seenWater();
    // x lies 30 to 50 units inside the seen edge on the side away from the start: from x = 10 with
    // half-width 100 it falls between -70 and -50; y is 5 to 20 below the water.
    float x = math::randomFloat(half.x - 50.0f, half.x - 30.0f);
    if (from.x > 0.0f) x = -x;
    const float y = math::randomFloat(-20.0f, -5.0f);
    const float z = math::randomFloat(-(half.z - 30.0f), half.z - 30.0f);
    return math::Vector3D(x, y, z);
}

math::Vector3D RaftBuilder::Penguin::exitPoint() const {
    const math::Vector3D half = seenWater();
    const math::Vector3D p = position();
    // The larger of |x| and |z| picks the edge: (60, -10, 20) with half (100, 0, 100) exits at
    // (120, -10, 20), 20 units past the edge.
    if (std::fabs(p.z) < std::fabs(p.x))
        return math::Vector3D(p.x < 0.0f ? -(half.x + 20.0f) : half.x + 20.0f, p.y, p.z);
    return math::Vector3D(p.x, p.y, p.z < 0.0f ? -(half.z + 20.0f) : half.z + 20.0f);
}

void RaftBuilder::Penguin::curvedPathTo(const math::Vector3D& to) {
    const math::Vector3D from = position();
    // d is a quarter of the trip; the extra points beside from and to are d turned 45 degrees
    // either way, the sign set by whether the trip heads toward smaller or larger x, which bends
    // both ends of the path.
    const math::Vector3D d = math::scaled(to - from, 0.25f);
    const float a = from.x >= to.x ? 45.0f : -45.0f;
    container::Vector<math::Vector3D>& points = m_path.m_point;
    points.clear();
    for (const math::Vector3D& point : {from + turned(d, a), from, from + turned(d, -a), to - turned(d, -a), to,
                                        to - turned(d, a)})
        points.put(point);
    finishPath();
}

void RaftBuilder::Penguin::straightPathTo(const math::Vector3D& to) {
    const math::Vector3D from = position();
    container::Vector<math::Vector3D>& points = m_path.m_point;
    points.clear();
    // All four points lie on one line; the outer two are one trip length beyond each end.
    for (const math::Vector3D& point : {from - (to - from), from, to, to + (to - from)}) points.put(point);
    finishPath();
}

void RaftBuilder::Penguin::finishPath() {
    // Each new path is swum from its start, from rest.
    m_distance = 0.0f;
    m_speed = 0.0f;
    m_path.rebuild();
    updateHeading();
}

void RaftBuilder::Penguin::enterAt(const math::Vector3D& at) {
    setPosition(at);
    m_state = STATE_SWIMMING;
    m_stateTime = 0.0f;
    curvedPathTo(randomCruisePoint(at));
    m_bubbleAmount = 20.0f;
}

void RaftBuilder::Penguin::addTarget(Block* block) {
    if (!block) return;
    block->setAwaitingBarrel(true);
    m_targets.push_back(block);
}

void RaftBuilder::Penguin::setState(std::int32_t state) {
    // Re-entering the current state does nothing, so the path is not rebuilt.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    switch (state) {
    case STATE_SWIMMING:
        curvedPathTo(randomCruisePoint(position()));
        m_bubbleAmount = math::randomFloat(2.5f, 5.0f);
        break;
    case STATE_FETCHING:
        curvedPathTo(exitPoint());
        m_bubbleAmount = 0.75f;
        break;
    case STATE_PUSHING:
        // The push ends 5 units below the first queued block; with no targets the old path is
        // kept.
        if (!m_targets.empty()) straightPathTo(m_targets.front()->worldPosition() - math::Vector3D(0.0f, 5.0f, 0.0f));
        break;
    default:
        break;
    }
}

void RaftBuilder::Penguin::updateHeading() {
    const float length = m_path.length();
    // The heading looks one unit ahead, compared on screen; within a unit of the end, without a
    // camera, or with no on-screen movement, the old angle stays.
    if (!(m_distance + 1.0f < length)) return;
    Level* level = currentLevel();
    video::Camera* camera = level ? level->camera() : nullptr;
    if (!camera) return;
    math::Vector2D ahead = camera->project(m_path.pointAtDistance(m_distance + 1.0f)) - camera->project(position());
    if (ahead.normalize() == 0.0f) return;
    m_angle = math::Vector2D(0.0f, 1.0f).angleTo(ahead);
}

void RaftBuilder::Penguin::update(float step) {
    static const Symbol good3(u"good3");
    m_stateTime += step;
    const float length = m_path.length();
    const float waiting = static_cast<float>(m_targets.size());
    // The speed cap is the path length per second, multiplied by the number of queued targets when
    // there are any: a 200-unit path with two targets caps at 400.
    float limit = length / 1.0f;
    float acceleration = 300.0f * step;
    if (waiting > 0.0f) {
        limit *= waiting;
        acceleration *= waiting;
    }
    // Past three quarters of the path a swimming penguin loses 4 percent of its speed each frame
    // down to 1; other states keep their speed.
    if (m_distance < 0.75f * length)
        m_speed = std::min(m_speed + acceleration, limit);
    else if (m_state == STATE_SWIMMING && m_speed > 1.0f)
        m_speed = std::max(m_speed * 0.96f, 1.0f);
    m_distance += step * m_speed;
    if (m_path.numPoints() > 0) setPosition(m_path.pointAtDistance(m_distance));
    updateHeading();

    if (length <= m_distance) {
        if (m_state == STATE_SWIMMING) {
            setState(STATE_IDLE);
        } else if (m_state == STATE_FETCHING) {
            setState(STATE_PUSHING);
        } else if (m_state == STATE_PUSHING) {
            if (!m_targets.empty()) {
                // If more targets wait, the check below turns this new swim straight into fetching
                // in the same update.
                m_targets.front()->setAwaitingBarrel(false);
                m_targets.erase(m_targets.begin());
            }
            setState(STATE_SWIMMING);
            if (Level* level = currentLevel()) level->playSound(good3, position(), 1.0f, 1.0f);
        }
    }
    if (m_state == STATE_IDLE) {
        if (!m_targets.empty()) {
            setState(STATE_FETCHING);
        } else if (tunables().penguinSwimIdly) {
            m_idleTimer -= step;
            if (m_idleTimer <= 0.0f) {
                m_idleTimer = math::randomFloat(6.0f, 12.0f);
                setState(STATE_SWIMMING);
            }
        }
    } else if (m_state == STATE_SWIMMING && !m_targets.empty()) {
        setState(STATE_FETCHING);
    }
    // The amount shrinks by a fifth each frame: 20 spawns 20, then 16, 12, 10 ... bubbles (each
    // count truncated) until it is 0.1 or below.
    if (m_bubbleAmount > 0.1f) {
        m_builder.bubbles().spawn(position(), std::trunc(m_bubbleAmount), m_bubbleAmount * 0.5f + 10.0f);
        m_bubbleAmount *= 0.8f;
    }
}

void RaftBuilder::Penguin::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol glide(u"horatioSwimGlide");
    static const Symbol flap(u"horatioSwimFlap");
    static const Symbol push(u"horatioSwimPush");
    if (pass != Symbol::empty()) return;
    KorveldDatabase* database = db();
    // Idle glides, pushing pushes and every other state flaps; the pose follows the time spent in
    // the state.
    const Symbol name = m_state == STATE_IDLE ? glide : m_state == STATE_PUSHING ? push : flap;
    if (animation::Skeleton* shown = database ? database->skeletonManager()->skeleton(name) : nullptr) {
        shown->pose(m_stateTime);
        canvas.pushMatrix();
        canvas.translateVector3D(position());
        if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
        // After the camera's rotation, the on-screen heading turns the skeleton about the view
        // axis, and the skeleton is shrunk to 0.15 in x and y.
        canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
        canvas.scale(0.15f, 0.15f, 1.0f);
        shown->render(canvas);
        canvas.popMatrix();
    }
    if (tunables().showPenguinPath) renderPath(canvas);
}

void RaftBuilder::Penguin::renderPath(video::Canvas& canvas) {
    static const Symbol fontSmall(u"fontSmall");
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    const container::Vector<math::Vector3D>& points = m_path.m_point;
    for (unsigned i = 1; i < points.size(); ++i) canvas.drawStyledLine(points.get(i - 1), points.get(i), black, 1.0f);
    // The curve: 12 steps a segment over the segments the curve runs through.
    const unsigned steps = points.size() > 3 ? 12u * (points.size() - 3) : 0u;
    for (unsigned i = 1; i <= steps; ++i)
        canvas.drawStyledLine(m_path.pointAtParameter(static_cast<float>(i - 1) / static_cast<float>(steps)),
                              m_path.pointAtParameter(static_cast<float>(i) / static_cast<float>(steps)), black, 1.0f);
    KorveldDatabase* database = db();
    Font* font = database ? database->fontFactory()->fontForReader(fontSmall, u"pirates::RaftBuilder::Penguin") : nullptr;
    video::Camera* camera = canvas.camera();
    if (!font || !camera) return;
    for (unsigned i = 0; i < points.size(); ++i) {
        const float radius = camera->projectSphere(points.get(i), 1.0f).m_radius;
        // Each label is scaled by the inverse of the projected radius of a unit sphere at its
        // point; a radius of zero or less leaves it at scale 1.
        const float k = radius > 0.0f ? 1.0f / radius : 1.0f;
        text::FormattedText label(font);
        label.setText(String(platform::format(u"%u", i).c_str()));
        label.setColor(black);
        canvas.pushMatrix();
        canvas.translateVector3D(points.get(i));
        camera->applyRotation(canvas);
        canvas.scale(k, k, 1.0f);
        label.render(canvas);
        canvas.popMatrix();
    }
}

}  // namespace pirates
