/*
 * Drives the ridden turtle frame by frame. update advances the state's clock and the bubble trail,
 * then, depending on the state, follows m_path by arc length or waits. A click reaches swimTo,
 * which lays a new path through planRoundTrip (from idle) or planRedirect (mid-loop) and names the
 * scroll to collect; checkCollect takes that scroll when the turtle's projected place lies on it.
 * When the level reports no scrolls left, planExit lays a path towards fixed screen points mapped
 * into the turtle plane, and the state moves on to swimming out, celebrating and, outside the
 * quest, done. render3D draws the rider skeleton chosen by state, with the held scrolls on its
 * node.
 */
#include "microgame/Turtle.h"

#include <algorithm>

#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "error/ErrorReport.h"
#include "microgame/PirateScrollsLevel.h"
#include "microgame/Scroll.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace microgame::pirateScrolls {

namespace {

// The turtle's cruising speed, its speed at either end of a path, and how far
// from either end it slows down (units, seconds).
constexpr float TURTLE_SPEED = 40.0f;
// At distance 0 the speed is 5; it rises linearly to 40 at 10 units in, and falls the same way
// over the last 10 units.
constexpr float TURTLE_END_SPEED = 5.0f;
constexpr float TURTLE_SLOWING = 10.0f;
// A loop's radius, and how far from the target the loop's side points lie.
constexpr float TURTLE_LOOP_RADIUS = 2.5f;
// That is 7.5 units: the side points sit 7.5 from the target towards the turtle, each 2.5 off to
// one side.
constexpr float TURTLE_LOOP_REACH = 3.0f * TURTLE_LOOP_RADIUS;
// How long it celebrates before it is done (outside the quest).
constexpr float TURTLE_CELEBRATION = 2.0f;

// Only x and y move; the z of `at` is kept, so every path point stays in the plane of constant z
// the turtle swims in.
math::Vector3D turtlePoint(const math::Vector3D& at, const math::Vector2D& offset) {
    return math::Vector3D(at.x + offset.x, at.y + offset.y, at.z);
}

// Null without a database; render3D returns without drawing when the rider is null, and skips the
// held scrolls when theirs is.
animation::Skeleton* turtleSkeleton(Symbol name) {
    KorveldDatabase* database = db();
    return database ? database->skeletonManager()->skeleton(name) : nullptr;
}

}  // namespace

Turtle::Turtle(Level& level) : m_level(level) {
    if (KorveldDatabase* database = db()) {
        // The trail starts with its emitter off; setState turns it on for swimming and done.
        m_bubbleTrail = database->particleSystemFactory()->particleSystemDefinition(Symbol(u"bubbleTrail"))->create();
        if (m_bubbleTrail) m_bubbleTrail->setEmitterFlag(false);
    }
}

Turtle::~Turtle() { delete m_bubbleTrail; }

void Turtle::forgetScroll(const Scroll* scroll) {
    // A null argument clears the target unconditionally; otherwise only a matching target is
    // dropped, so forgetting some other scroll keeps the current one.
    if (!scroll || m_targetScroll == scroll) m_targetScroll = nullptr;
}

// ---- states ------------------------------------------------------------------------------------------------

void Turtle::setState(std::int32_t state) {
    // Setting the current state again keeps its clock and distance untouched.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // SWIMMING_OUT keeps the distance planExit sets just before the call; every other state
    // restarts its path at distance 0.
    if (state != SWIMMING_OUT) m_distance = 0.0f;
    if (m_bubbleTrail)
        m_bubbleTrail->setEmitterFlag(state == SWIMMING_LOOP || state == SWIMMING_OUT || state == DONE);
}

void Turtle::update(float step) {
    m_stateTime += step;
    if (m_bubbleTrail) {
        // The emitter follows the turtle's projected screen point because the bubbles are drawn in
        // window pixels.
        m_bubbleTrail->setPosition2D(m_level.camera().project(m_position));
        m_bubbleTrail->update(step);
    }
    switch (m_state) {
        case IDLE: m_heading = 0.0f; break;
        case SWIMMING_LOOP:
            followPath(step);
            if (m_targetScroll) checkCollect();
            // Exact equality works because followPath clamps the distance to the length with
            // std::min.
            if (m_distance == m_path.length()) setState(IDLE);
            // planExit switches to SWIMMING_OUT, so this fires only once, in the same frame even
            // if the turtle has just gone idle.
            if (m_level.scrollsRemaining() == 0) planExit();
            break;
        case SWIMMING_OUT:
            followPath(step);
            if (m_distance >= m_path.length()) setState(CELEBRATING);
            break;
        case CELEBRATING:
            m_heading = 0.0f;
            // In the quest the turtle celebrates until leave() or setState changes the state.
            if (!m_level.isQuest() && m_stateTime > TURTLE_CELEBRATION) setState(DONE);
            break;
        // DONE follows whatever path was last laid; at its end the position stays put and the
        // heading settles at 90.
        case DONE: followPath(step); break;
        default: break;
    }
}

// ---- following the path --------------------------------------------------------------------------------------

void Turtle::followPath(float step) {
    const float length = m_path.length();
    const float remaining = length - m_distance;
    float speed = TURTLE_SPEED;
    // The start ramp is tested first. Example: distance 4 gives 5 + 35 × 4 / 10 = 19 units per
    // second; on a 12-unit path at distance 8 the start ramp still applies (33), though only 4
    // units remain.
    if (m_distance < TURTLE_SLOWING)
        speed = TURTLE_END_SPEED + (TURTLE_SPEED - TURTLE_END_SPEED) * m_distance / TURTLE_SLOWING;
    else if (remaining < TURTLE_SLOWING)
        speed = TURTLE_END_SPEED + (TURTLE_SPEED - TURTLE_END_SPEED) * remaining / TURTLE_SLOWING;
    m_distance = std::min(m_distance + speed * step, length);
    const math::Vector3D next = m_path.pointAtDistance(m_distance);
    // The heading comes from this frame's displacement, so it is measured before m_position is
    // overwritten.
    const math::Vector2D motion(next.x - m_position.x, next.y - m_position.y);
    // No motion gives 90.
    m_heading = motion.angleTo(math::Vector2D(1.0f, 0.0f));
    m_position = next;
}

void Turtle::checkCollect() {
    // The hit test is in screen space: whatever scroll lies under the projected point is looked
    // up, and only the target counts.
    Scroll* under = m_level.scrollAt(m_level.camera().project(m_position));
    if (!under || under != m_targetScroll) return;
    // The pointer is cleared right after collection so the same scroll is never collected twice;
    // m_heldScrolls picks the scroll skeleton render3D shows.
    m_level.collectScroll(m_targetScroll);
    m_targetScroll = nullptr;
    ++m_heldScrolls;
}

// ---- plans ------------------------------------------------------------------------------------------------

void Turtle::swimTo(const math::Vector3D& target, Scroll* scroll) {
    // Clicks while swimming out, celebrating or done are ignored, and their scroll is not
    // recorded.
    if (m_state == IDLE)
        planRoundTrip(target, scroll);
    else if (m_state == SWIMMING_LOOP)
        planRedirect(target, scroll);
}

void Turtle::loopAround(const math::Vector3D& target, math::Vector2D& u, math::Vector2D& v) const {
    // d runs from the target to the turtle, so the loop is entered and left on the turtle's side
    // of the target.
    math::Vector2D d(m_position.x - target.x, m_position.y - target.y);
    d.normalize();
    d *= TURTLE_LOOP_REACH;
    const float a = d.angleTo(math::Vector2D(1.0f, 0.0f));
    // Example: turtle at (20, 0), target at the origin: d is (7.5, 0), a is 0, and u and v are
    // (7.5, 2.5) and (7.5, -2.5), in the order rotate's direction gives.
    u = math::Vector2D(TURTLE_LOOP_RADIUS, 0.0f);
    u.rotate(a + 90.0f);
    u += d;
    v = math::Vector2D(TURTLE_LOOP_RADIUS, 0.0f);
    v.rotate(a - 90.0f);
    v += d;
}

void Turtle::setPath(std::initializer_list<math::Vector3D> points) {
    m_path.m_point.clear();
    for (const math::Vector3D& point : points) m_path.m_point.put(point);
    m_path.rebuild();
}

void Turtle::planRoundTrip(const math::Vector3D& target, Scroll* scroll) {
    m_targetScroll = scroll;
    // h is a unit vector along the current heading: the path opens one unit behind the turtle,
    // loops through the target's side points and closes at the start and one unit ahead of it.
    math::Vector2D h(1.0f, 0.0f);
    h.rotate(m_heading);
    math::Vector2D u;
    math::Vector2D v;
    loopAround(target, u, v);
    math::Vector2D back = h;
    back *= -1.0f;
    setPath({turtlePoint(m_position, back), m_position, turtlePoint(target, u), target, turtlePoint(target, v),
             m_position, turtlePoint(m_position, h)});
    // setState zeroes m_distance, so followPath starts from distance 0 of the new path.
    setState(SWIMMING_LOOP);
}

void Turtle::planRedirect(const math::Vector3D& target, Scroll* scroll) {
    m_targetScroll = scroll;
    // Up to 10 units of the old path are kept behind the turtle; the new path runs from p0 through
    // m_position, and m_distance = back places the turtle near where it already is instead of at
    // the start.
    const float back = std::min(m_distance, TURTLE_SLOWING);
    const math::Vector3D p0 = m_path.pointAtDistance(m_distance - back);
    const math::Vector3D home = m_level.turtleStartPosition();
    math::Vector2D u;
    math::Vector2D v;
    loopAround(target, u, v);
    // The redirect returns to the level's start position and a point 10 units right of it; no
    // setState follows, so the state stays SWIMMING_LOOP and its clock runs on.
    setPath({p0, p0, m_position, turtlePoint(target, u), target, turtlePoint(target, v), home,
             math::Vector3D(home.x + 10.0f, home.y, home.z)});
    m_distance = back;
}

void Turtle::planExit() {
    const float back = std::min(m_distance, TURTLE_SLOWING);
    // pA and pB lie back + 5 and back units behind the turtle on the old path, so the exit path
    // continues the turtle's recent course.
    const math::Vector3D pA = m_path.pointAtDistance(m_distance - (back + 5.0f));
    const math::Vector3D pB = m_path.pointAtDistance(m_distance - back);
    // Fixed window pixels mapped into the turtle plane; s1 differs from s2 only by 50 pixels in y
    // and is visited first only when s3 lies left of the turtle.
    const math::Vector3D s1 = screenToTurtlePlane(math::Vector2D(350.0f, 250.0f));
    const math::Vector3D s2 = screenToTurtlePlane(math::Vector2D(350.0f, 300.0f));
    const math::Vector3D s3 = screenToTurtlePlane(math::Vector2D(400.0f, 300.0f));
    const math::Vector3D s4 = screenToTurtlePlane(math::Vector2D(420.0f, 300.0f));
    if (s3.x < m_position.x)
        setPath({pA, pB, m_position, s1, s2, s3, s4});
    else
        setPath({pA, pB, m_position, s2, s3, s4});
    // Set before setState, which keeps the distance for SWIMMING_OUT.
    m_distance = back;
    setState(SWIMMING_OUT);
}

math::Vector3D Turtle::screenToTurtlePlane(const math::Vector2D& screenPoint) {
    math::Vector3D point;
    // On a miss each call warns once and returns the turtle's own place, so that path point adds
    // no movement.
    if (m_level.screenToPlane(screenPoint, m_position, point)) return point;
    error::warning(u"" __FILE__, __LINE__, "microgame::pirateScrolls::Turtle::screenToTurtlePlane",
                   u"the screen's line misses the plane: line.intersectsPlane( plane, intersect, normal, "
                   u"distanceToPlane )",
                   false);
    return m_position;
}

// ---- drawing ----------------------------------------------------------------------------------------------

void Turtle::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol RIDING(u"monkeyRideTurtle");
    static const Symbol SWIMMING(u"monkeyRideTurtleSwim");
    static const Symbol CELEBRATING_RIDER(u"monkeyRideTurtleCelebrate");
    static const Symbol SCROLLS_NODE(u"scrolls");
    static const Symbol HELD[] = {Symbol(u"nothing"), Symbol(u"heldScrolls1"), Symbol(u"heldScrolls2"),
                                  Symbol(u"heldScrolls3"), Symbol(u"heldScrolls4")};
    // Only the main pass, named by the empty symbol, draws the turtle.
    if (pass != Symbol::empty()) return;
    // Idle shows the riding pose, celebrating its own pose, and every other state the swimming
    // one.
    const Symbol riderName = m_state == IDLE ? RIDING : m_state == CELEBRATING ? CELEBRATING_RIDER : SWIMMING;
    animation::Skeleton* rider = turtleSkeleton(riderName);
    if (!rider) return;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    m_level.camera().applyRotation(canvas);
    canvas.rotate(m_heading, 0.0f, 0.0f, -1.0f);
    // Headings between 90 and 270 point left. Example: heading 180 rotates the model upside down,
    // and the -1 scale on y turns it upright again.
    const float upright = m_heading > 90.0f && m_heading < 270.0f ? -1.0f : 1.0f;
    canvas.scale(m_scale, m_scale * upright, m_scale);
    // Poses use the state's clock, so each animation starts over whenever the state changes.
    rider->pose(m_stateTime);
    if (m_state != CELEBRATING) {
        // Five skeletons cover 0 to 4 held scrolls; more than four shows the four-scroll one.
        const std::int32_t held = std::clamp<std::int32_t>(m_heldScrolls, 0, 4);
        animation::Skeleton* scrolls = turtleSkeleton(HELD[held]);
        animation::Node* holder = rider->node(SCROLLS_NODE);
        if (scrolls && holder) {
            scrolls->pose(m_stateTime);
            // For this drawing only: the node lets go of it when drawn.
            holder->setOverride(scrolls);
        }
    }
    rider->render(canvas);
    canvas.popMatrix();
}

void Turtle::renderBubbles(video::Canvas& canvas) {
    if (m_bubbleTrail) m_bubbleTrail->render(canvas);
}

}  // namespace microgame::pirateScrolls
