/*
 * Moves the sea turtle along a spline path built from screen points projected onto the sea's
 * surface, followed by step at an eased speed; state changes swap the idle and swim skeletons.
 * enter builds the path to the waiting spot, and update drives the turtle along it only while
 * SWIMMING, turning to WAITING at the end. startRide builds a second path away and down and sets
 * CARRYING, after which update no longer moves the turtle; instead step is called from outside
 * with the rider's position and heading. Drawing and hit testing share the flip rule, so the hit
 * area matches the flipped picture.
 */
#include "item/ItemSeaTurtle.h"

#include <algorithm>

#include "error/ErrorReport.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/ItemPicture.h"
#include "math/Plane.h"
#include "math/Segment.h"
#include "math/Vector2D.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

namespace {

// Cruising speed, and the speed at either end of the path.
constexpr float SEA_TURTLE_SPEED = 100.0f;
// Nonzero, so at distance 0 the turtle still starts moving instead of stalling.
constexpr float SEA_TURTLE_END_SPEED = 5.0f;
// How far from either end the speed eases.
constexpr float SEA_TURTLE_EASE_DISTANCE = 10.0f;

// Where the sea turtle comes in, and where it waits: the screen's right edge
// and its middle, low enough to lie on the water behind the island.
const math::Vector2D SEA_TURTLE_ENTRY(1000.0f, 350.0f);
const math::Vector2D SEA_TURTLE_WAIT(500.0f, 350.0f);
// How far below the window's lower edge the ride ends, in pixels.
constexpr float SEA_TURTLE_DIVE_BELOW = 200.0f;

// Linear blend: f 0 gives from, f 1 gives to.
float seaTurtleLerp(float from, float to, float f) { return from + (to - from) * f; }

// Heading left, the picture is drawn flipped so that its back stays up.
bool isSeaTurtleFlipped(float degrees) { return degrees > 90.0f && degrees < 270.0f; }

// Where the camera ray through the screen point meets the plane in front of
// the camera; false when it misses.
bool onSeaTurtleRay(island::Island& island, const math::Vector2D& screenPoint, const math::Plane& plane,
                    math::Vector3D& point) {
    const math::Segment ray = island.camera().unproject(screenPoint);
    math::Vector3D direction;
    float distance = 0.0f;
    // Only a hit in front of the camera, at a positive distance along the ray, counts.
    return ray.intersectPlane(plane, point, direction, distance) && distance > 0.0f;
}

}  // namespace

Item* ItemSeaTurtleDefinition::createItem() { return new ItemSeaTurtle(this); }

ItemSeaTurtle::ItemSeaTurtle(ItemSeaTurtleDefinition* definition)
    : Item(definition), m_path(std::make_unique<math::SplinePath3D>(true)) {
    // The path begins with the spawn position as its only point, so length and pointAt have data
    // before enter or startRide.
    m_path->addPoint(position());
    setHeld(false);
    setSkeleton(Symbol(u"itemTurtleSwim"));
}

ItemSeaTurtle::~ItemSeaTurtle() = default;

void ItemSeaTurtle::setState(std::int32_t state) {
    // Setting the same state again keeps its elapsed time and its skeleton.
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
    // Only WAITING plays the idle skeleton; SWIMMING and CARRYING both play the swim one.
    setSkeleton(Symbol(m_state == WAITING ? u"itemTurtleIdle" : u"itemTurtleSwim"));
}

void ItemSeaTurtle::update(float dt) {
    Item::update(dt);
    m_stateTime += dt;
    // While waiting or carrying, update leaves the position and rotation alone.
    if (m_state != SWIMMING) return;
    math::Vector3D at = position();
    float angle = rotation();
    step(dt, at, angle);
    setPosition(at);
    setRotation(angle);
    // step clamps the distance to the length, so exact equality marks the end of the path.
    if (m_distance == m_path->length()) setState(WAITING);
}

void ItemSeaTurtle::step(float dt, math::Vector3D& position, float& angle) {
    const float length = m_path->length();
    float speed = SEA_TURTLE_SPEED;
    // At distance 4 the speed is 5 + 95 × 0.4 = 43, and it eases down the same way within 10 of
    // the end. On a path shorter than 20, the start branch wins while the distance is under 10.
    if (m_distance < SEA_TURTLE_EASE_DISTANCE)
        speed = seaTurtleLerp(SEA_TURTLE_END_SPEED, SEA_TURTLE_SPEED, m_distance / SEA_TURTLE_EASE_DISTANCE);
    else if (length - m_distance < SEA_TURTLE_EASE_DISTANCE)
        speed = seaTurtleLerp(SEA_TURTLE_END_SPEED, SEA_TURTLE_SPEED, (length - m_distance) / SEA_TURTLE_EASE_DISTANCE);
    // Clamped so that the distance never passes the path's end.
    m_distance = std::min(length, m_distance + speed * dt);
    const math::Vector3D next = m_path->pointAt(m_distance);
    // Only x and y decide the heading; movement along z alone keeps the old angle.
    const math::Vector2D moved(next.x - position.x, next.y - position.y);
    // Standing still keeps the heading it had.
    if (moved.x != 0.0f || moved.y != 0.0f) angle = moved.angleTo(math::Vector2D(1.0f, 0.0f));
    position = next;
}

void ItemSeaTurtle::resetPath() {
    // Each path starts with its first point twice, just as enter and startRide add their last
    // point twice.
    m_path = std::make_unique<math::SplinePath3D>(true);
    m_distance = 0.0f;
    m_path->addPoint(position());
    m_path->addPoint(position());
}

math::Vector3D ItemSeaTurtle::toSeaTurtlePlane(const math::Vector2D& screenPoint) {
    island::Island* island = island::Islands::instance().currentIsland();
    if (island) {
        // Sea level 0 when the island has no definition.
        const float seaLevel = island->definition() ? island->definition()->seaLevel() : 0.0f;
        math::Vector3D point;
        if (onSeaTurtleRay(*island, screenPoint, math::Plane(math::Vector3D(0.0f, seaLevel, 0.0f), math::Vector3D(0.0f, 1.0f, 0.0f)), point))
            return point;
    }
    error::warning(u"item/ItemSeaTurtle", __LINE__, "item::ItemSeaTurtle::toSeaTurtlePlane",
                   u"The camera ray misses the sea turtle's plane; the turtle goes to the origin", false);
    return math::Vector3D();
}

void ItemSeaTurtle::enter() {
    // Moves first, so that resetPath starts the new path at the entry point.
    setPosition(toSeaTurtlePlane(SEA_TURTLE_ENTRY));
    resetPath();
    const math::Vector3D middle = toSeaTurtlePlane(SEA_TURTLE_WAIT);
    m_path->addPoint(middle);
    m_path->addPoint(middle);
}

void ItemSeaTurtle::startRide(const island::Object& rider) {
    setState(CARRYING);
    setPosition(rider.position());
    resetPath();
    // The ride heads 100 toward negative x and 150 toward negative z from where the rider stands.
    const math::Vector3D away = position() + math::Vector3D(-100.0f, 0.0f, -150.0f);
    m_path->addPoint(away);
    const math::Vector3D deep = diveEnd(away);
    m_path->addPoint(deep);
    m_path->addPoint(deep);
}

math::Vector3D ItemSeaTurtle::diveEnd(const math::Vector3D& from) {
    // The fallback of 1000 straight down stays whenever the camera ray cannot give a better depth.
    math::Vector3D deep = from + math::Vector3D(0.0f, -1000.0f, 0.0f);
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return deep;
    // Straight down from there until the view shows it below its lower edge.
    const math::Vector2D above = island->camera().project(from);
    math::Vector3D point;
    if (onSeaTurtleRay(*island, math::Vector2D(above.x, -SEA_TURTLE_DIVE_BELOW),
                       math::Plane(from, math::Vector3D(0.0f, 0.0f, 1.0f)), point) &&
        point.y < from.y)
        deep.y = point.y;
    return deep;
}

Symbol ItemSeaTurtle::riderAction() const { return Symbol(u"rideTurtle"); }

void ItemSeaTurtle::draw2D(video::Canvas& canvas) {
    math::Vector2D screenPoint, scale;
    Color color;
    screenProjection(position(), screenPoint, scale, color);
    const float degrees = rotation();
    // The flip negates the vertical scale for headings strictly between 90 and 270 degrees.
    if (isSeaTurtleFlipped(degrees)) scale.y = -scale.y;
    canvas.pushMatrix();
    canvas.translateVector2D(screenPoint);
    canvas.rotate(degrees, 0.0f, 0.0f, -1.0f);
    canvas.scaleVector2D(scale);
    canvas.pushColor();
    canvas.multiplyColor(color);
    // With no definition the picture is drawn without a billboard.
    ItemPicture(skeletonName(), definition() ? definition()->billboard() : nullptr, animationTime()).draw(canvas);
    canvas.popColor();
    canvas.popMatrix();
}

bool ItemSeaTurtle::hitTest(const math::Vector2D& screenPoint) {
    math::Vector2D local;
    if (!definition() || !toItemFrame(screenPoint, local)) return false;
    // Local y is negated to match the flipped drawing, so a click lands on the same part of the
    // picture.
    if (isSeaTurtleFlipped(rotation())) local.y = -local.y;
    return ItemPicture(skeletonName(), definition()->billboard(), animationTime())
        .hitTest(local, definition()->intersectBounds());
}

}  // namespace item
