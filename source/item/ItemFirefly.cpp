/*
 * Fireflies: the definition adds a glow colour, and each firefly moves by its state. Lazy stays
 * put, following-mouse wanders among random points around the cursor's spot on a plane facing the
 * camera, flying wanders to random screen spots, controlled heads for its target, and dying waits
 * for its trail to empty and then asks for removal. Both wandering states grow a spline path on
 * demand, advance a distance along it, sample that point and move toward it with a capped step.
 * While glowing, each update adds the position to a fading trail, which draw2D projects to the
 * screen as a polyline.
 */
#include "item/ItemFirefly.h"

#include <algorithm>
#include <cmath>

#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "container/Vector.h"
#include "error/ErrorReport.h"
#include "framework/Input.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/ItemPicture.h"
#include "math/Plane.h"
#include "math/Random.h"
#include "math/Segment.h"
#include "math/Spline3D.h"
#include "math/SplinePath3D.h"
#include "sceneItems/FadingTrail.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

namespace {

// The names are indexed 0 to 3. read looks up each state from LAZY to CONTROLLED here, so a name
// only matches when those states number 0 to 3 in this order.
const Symbol& fireflyStateName(std::int32_t state) {
    static const Symbol names[] = {Symbol(u"lazy"), Symbol(u"followingMouse"), Symbol(u"flying"),
                                   Symbol(u"controlled")};
    static const Symbol none;
    return state >= 0 && state < 4 ? names[state] : none;
}

// Limits per second, multiplied by dt: at 60 updates a second, 500 allows about 8.3 units a frame.
constexpr float FIREFLY_STEP_LIMIT = 500.0f;
constexpr float FIREFLY_FLYING_STEP_LIMIT = 100.0f;
// Points added to the path in one update at most. A point that does not
// lengthen the path (bad camera data puts every point at the origin) ends the
// adding too, so the firefly then stays where it is.
constexpr int FIREFLY_POINTS_PER_UPDATE = 64;

}  // namespace

void ItemFireflyDefinition::read(const bang::Dictionary& dictionary) {
    // The base keys are read first, then "glowColor" as an array.
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"glowColor"), bang::TYPE_ARRAY, m_glowColor,
                 u"item::ItemFireflyDefinition::read");
}

Item* ItemFireflyDefinition::createItem() { return new ItemFirefly(this); }

// Random phase, lifetime and glow timer keep fireflies out of step. A flying firefly starts dying
// once its age reaches its lifetime of 10 to 60 seconds.
ItemFirefly::ItemFirefly(ItemFireflyDefinition* definition)
    : Item(definition),
      m_fireflyDefinition(definition),
      m_phase(math::randomFloat(0.0f, 30.0f)),
      m_lifetime(math::randomFloat(10.0f, 60.0f)),
      m_glowTimer(math::randomFloat(1.0f, 4.0f)) {
    makeTrail(math::randomFloat(0.2f, 0.6f), 2);
    setOrientation(math::randomBool() ? LEFT : RIGHT);
    setHeld(false);
    // Seeds the orientation check in update, so the first update turns the firefly only if it
    // actually moved.
    m_previousPosition = position();
}

ItemFirefly::~ItemFirefly() = default;

void ItemFirefly::makeTrail(float pointLifetime, int stride) {
    // A trail's point lifetime is fixed when it is made: a new one replaces
    // it (the trail of a lazy firefly is never drawn, so nothing visible goes).
    m_trail = std::make_unique<video::FadingTrail>(pointLifetime);
    m_trail->setStride(stride);
    video::LineStyle& style = m_trail->lineStyle();
    // Without a database the trail has no texture.
    if (KorveldDatabase* database = db()) style.m_texture = database->textureManager()->texture(Symbol(u"tailCoconut"));
    style.m_color = m_fireflyDefinition->glowColor();
    style.m_color.m_a = 0.5f;
    style.m_blend = video::RenderState::BLEND_ADDITIVE;
    style.m_cull = false;
    style.m_depthWrite = false;
    style.m_depthTest = false;
    style.m_alphaTest = false;
    style.m_alignment = video::LineStyle::ALIGN_XY;
    style.m_lineWidthStart = 4.0f;
    style.m_lineWidthEnd = 1.0f;
    style.m_fadeOutStart = 0.7f;
}

// The plane passes through (0, 0, -150) and faces the camera. Only a hit inside the camera's ray
// segment (t from 0 to 1) counts; otherwise a warning is logged and the origin is returned.
math::Vector3D ItemFirefly::toFireflyPlane(const math::Vector2D& screenPoint) {
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return math::Vector3D();
    video::Camera& camera = island->camera();
    const math::Vector3D reversed(-camera.forward().x, -camera.forward().y, -camera.forward().z);
    const math::Plane plane(math::Vector3D(0.0f, 0.0f, -150.0f), reversed);
    const math::Segment ray = camera.unproject(screenPoint);
    math::Vector3D hit;
    float t = 0.0f;
    if (plane.intersectSegment(ray, hit, t) && t >= 0.0f && t <= 1.0f) return hit;
    error::warning(u"source/item/ItemFirefly.cpp", __LINE__, "item::ItemFirefly::toFireflyPlane",
                   u"The camera ray through " + screenPoint.toString() +
                       u" misses the firefly plane; the firefly heads for the origin.",
                   false);
    return math::Vector3D();
}

float ItemFirefly::followingSpeed(float distance) {
    // Speed grows with distance and saturates at 500: distance 0 gives 100, 250 gives 450, 500 or
    // more gives 800.
    return 100.0f + (800.0f - 100.0f) * std::min(distance / 500.0f, 1.0f);
}

void ItemFirefly::setState(std::int32_t state) {
    // Setting the same state again does nothing, so the time in state is not reset.
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    switch (state) {
        case LAZY:
        // No glow means no new trail points, so a dying firefly's trail drains and update can
        // remove it.
        case DYING:
            m_glowing = false;
            break;
        case FOLLOWING_MOUSE:
            setSpecial(false);
            // Following the mouse starts a fresh, denser trail with a 0.3-second point lifetime
            // and a stride of 1.
            makeTrail(0.3f, 1);
            m_glowing = true;
            break;
        case FLYING:
        case CONTROLLED:
            m_glowing = true;
            break;
        default:
            break;
    }
}

math::SplinePath3D& ItemFirefly::path() {
    if (!m_path) {
        m_path = std::make_unique<math::SplinePath3D>(false);
        // Two copies of the position start the path, so later points bend away from where the
        // firefly is.
        m_path->addPoint(position());
        m_path->addPoint(position());
    }
    return *m_path;
}

bool ItemFirefly::addPathPoint(math::Vector3D point) {
    float floor = 0.0f;
    if (island::Island* island = island::Islands::instance().currentIsland())
        if (island->definition()) floor = island->definition()->surfaceHeight(point);
    floor += m_fireflyDefinition->visualHeight();
    // The point is lifted to the surface height plus the picture's height, keeping the firefly
    // above the ground.
    point.y = std::max(point.y, floor);
    const float before = path().length();
    path().addPoint(point);
    // While the curve has four points or fewer a point always counts as added, since the length
    // may not grow yet.
    return path().spline()->numPoints() <= 4 || path().length() > before;
}

bool ItemFirefly::needsPathPoint() {
    // A curve needs four points before it has a piece to stand on.
    return path().length() < m_pathDistance || path().spline()->numPoints() < 4;
}

math::Vector3D ItemFirefly::pathStep() {
    // Trims the path around the travelled distance, then samples the point at that distance.
    path().trim(m_pathDistance, m_pathDistance);
    return path().pointAt(m_pathDistance);
}

void ItemFirefly::moveTowards(const math::Vector3D& point, float step) {
    math::Vector3D offset = point - position();
    // A zero offset returns early, so the vector is never normalised. A longer offset is cut to
    // the step: 30 away with a step of 8.3 moves 8.3.
    if (offset.x == 0.0f && offset.y == 0.0f && offset.z == 0.0f) return;
    if (offset.length() > step) {
        offset.normalize();
        offset *= step;
    }
    setPosition(position() + offset);
}

void ItemFirefly::followMouse(float dt) {
    // Without input, the cursor counts as the screen origin.
    const math::Vector2D cursor =
        framework::Input::exists() ? framework::Input::instance()->cursorPosition() : math::Vector2D(0.0f, 0.0f);
    const math::Vector3D anchor = toFireflyPlane(cursor);
    m_pathDistance += followingSpeed((anchor - position()).length()) * dt;
    for (int added = 0; needsPathPoint() && added < FIREFLY_POINTS_PER_UPDATE; ++added) {
        math::Vector3D direction;
        direction.setRandomDirection();
        // New points lie 10 to 100 units from the cursor's point on the plane, in a random
        // direction.
        direction *= math::randomFloat(10.0f, 100.0f);
        if (!addPathPoint(anchor + direction)) break;
    }
    moveTowards(pathStep(), FIREFLY_STEP_LIMIT * dt);
}

void ItemFirefly::fly(float dt) {
    // Reaching the lifetime switches to dying and skips this update's movement.
    if (m_lifetime <= m_age) {
        setState(DYING);
        return;
    }
    m_glowTimer -= dt;
    if (m_glowTimer <= 0.0f) {
        // The glow toggles at random intervals of 0.5 to 8 seconds, so a flying firefly blinks.
        m_glowing = !m_glowing;
        m_glowTimer = math::randomFloat(0.5f, 8.0f);
    }
    // The speed swings between 10 and 190 units a second with the time in state.
    m_pathDistance += dt * (100.0f + 90.0f * std::sin(m_timeInState));
    for (int added = 0; needsPathPoint() && added < FIREFLY_POINTS_PER_UPDATE; ++added)
        if (!addPathPoint(toFireflyPlane(math::Vector2D(math::randomFloat(0.0f, 800.0f), math::randomFloat(200.0f, 600.0f)))))
            break;
    moveTowards(pathStep(), FIREFLY_FLYING_STEP_LIMIT * dt);
}

void ItemFirefly::update(float dt) {
    // The trail ages every update, but points are added only while glowing.
    Item::update(dt);
    m_age += dt;
    m_timeInState += dt;
    m_trail->advance(dt);
    if (m_glowing) m_trail->addPoint(position());
    switch (m_state) {
        case FOLLOWING_MOUSE:
            followMouse(dt);
            break;
        case FLYING:
            fly(dt);
            break;
        case CONTROLLED:
            moveTowards(m_target, FIREFLY_STEP_LIMIT * dt);
            break;
        case DYING:
            // Removal waits until every trail point has faded.
            if (m_trail->pointCount() == 0) markForRemoval();
            break;
        default:
            break;
    }
    // The facing changes only with horizontal movement; no x movement keeps the last facing.
    if (m_previousPosition.x > position().x)
        setOrientation(LEFT);
    else if (m_previousPosition.x < position().x)
        setOrientation(RIGHT);
    m_previousPosition = position();
}

void ItemFirefly::read(const bang::Dictionary& dictionary) {
    Item::read(dictionary);
    Symbol name;
    // An absent or non-symbol "state" keeps the current state; an unknown name gives NO_STATE.
    if (!bang::lookup(dictionary, Symbol(u"state"), bang::TYPE_SYMBOL, name, u"item::ItemFirefly::read")) return;
    // The state is set directly rather than through setState, so glow and trail stay as they were.
    m_state = NO_STATE;
    for (std::int32_t s = LAZY; s <= CONTROLLED; ++s)
        if (fireflyStateName(s) == name) m_state = s;
}

void ItemFirefly::drawSkeleton(video::Canvas& canvas, const char16_t* name, bool tinted) {
    pushFrame(canvas, position(), true);
    if (tinted) canvas.multiplyColor(m_fireflyDefinition->glowColor());
    // The animation runs on time in state plus the random phase, so fireflies in one state are not
    // in step.
    ItemPicture(Symbol(name), nullptr, m_timeInState + m_phase).draw(canvas);
    popFrame(canvas);
}

void ItemFirefly::drawLazyGlow(video::Canvas& canvas) { drawSkeleton(canvas, u"fireflyGlowLazy", true); }

void ItemFirefly::draw2D(video::Canvas& canvas) {
    island::Island* island = island::Islands::instance().currentIsland();
    // The trail is drawn first, under the body, and never for a lazy firefly. Points are projected
    // to screen coordinates with z set to 0.
    if (m_state != LAZY && island && m_trail->pointCount() > 0) {
        // The trail's points are world positions: drawn where they show on the screen.
        container::Vector<math::Vector3D> strip;
        for (unsigned index : m_trail->selectedPoints()) {
            const math::Vector2D at = island->camera().project(m_trail->point(index));
            strip.put(math::Vector3D(at.x, at.y, 0.0f));
        }
        canvas.drawPolyline(strip, m_trail->lineStyle());
    }
    // Only lazy and following fireflies draw a body; the other states show only the glow and the
    // trail.
    if (m_state == LAZY || m_state == FOLLOWING_MOUSE)
        drawSkeleton(canvas, m_state == LAZY ? u"fireflyLazy" : u"fireflyFly", false);
    if (m_glowing && m_state != LAZY) drawSkeleton(canvas, u"fireflyGlowFlying", true);
}

}  // namespace item
