/*
 * Sets up a lane on the sea floor. The constructor places an oyster character and configures the
 * caustic light. createScenery adds a floor plane, three drag areas around the lane and four
 * capsule posts. The per-frame methods advance and draw the light and the oyster. Strikes and
 * spares restart the oyster's animation through oysterDoes.
 */
#include "CocoBowl/source/LaneUnderwater.h"

#include "CocoBowl/source/AreaInfluence.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "math/Capsule.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/Plane.h"

namespace cocoBowl {

namespace {

constexpr float SEA_FLOOR_DRAG = 0.95f;

physics::Box* seaFloorBox(const math::Vector3D& halfExtents, const math::Vector3D& at) {
    auto* box = new physics::Box(math::Vector3D(), halfExtents);
    box->transform.translation = at;
    return box;
}

}  // namespace

LaneUnderwater::LaneUnderwater(Level& level) : Lane(level), m_oyster(level.cocoBowl()) {
    m_oyster.setAnimation(Symbol(u"oysterClosed"));
    m_oyster.setPosition(math::Vector3D(230.0f, 10.0f, -500.0f));
    m_caustics.setPosition(math::Vector3D());
    m_caustics.setColorMid(Color(1.0f, 1.0f, 1.0f, 0.15f));
    m_caustics.setSpeed(0.6f);
    m_caustics.setScale(math::Vector3D(800.0f, 1.0f, 1600.0f));
    m_caustics.setMidPercent(0.25f);
    m_caustics.setTiles(math::Vector2D(4.0f, 4.0f));
}

LaneUnderwater::~LaneUnderwater() { LaneUnderwater::clearObjects(); }

Symbol LaneUnderwater::typeName() const {
    static const Symbol name(u"underwater");
    return name;
}

void LaneUnderwater::createScenery() {
    const float w = width(), l = length();
    addGeometry(new physics::Plane());
    // The side areas span x from w/2 to w/2+600 on each side, z from -l to 0 and y from 0 to 40.
    for (const float side : {-1.0f, 1.0f}) {
        auto area = std::make_unique<DragAreaInfluence>(
            m_level, seaFloorBox(math::Vector3D(300.0f, 20.0f, l / 2.0f), math::Vector3D(side * (w / 2.0f + 300.0f), 20.0f, -l / 2.0f)));
        area->m_drag = SEA_FLOOR_DRAG;
        addArea(std::move(area));
    }
    // The end area spans z from -l-600 to -l, and its half width of w/2+600 reaches the outer
    // edges of both side areas.
    auto end = std::make_unique<DragAreaInfluence>(
        m_level, seaFloorBox(math::Vector3D(w / 2.0f + 600.0f, 20.0f, 300.0f), math::Vector3D(0.0f, 20.0f, -l - 300.0f)));
    end->m_drag = SEA_FLOOR_DRAG;
    addArea(std::move(end));
    const math::Vector3D posts[4] = {{-235.0f, 0.0f, -310.0f}, {-235.0f, 0.0f, -780.0f}, {235.0f, 0.0f, -310.0f},
                                     {235.0f, 0.0f, -780.0f}};
    for (const math::Vector3D& at : posts) {
        // Each post is a radius-15 capsule running 200 units up from its base, moved to its spot.
        auto* post = new physics::Capsule(math::Capsule(math::Vector3D(), math::Vector3D(0.0f, 200.0f, 0.0f), 15.0f));
        post->transform.translation = at;
        addGeometry(post);
    }
}

void LaneUnderwater::update(float step) {
    Lane::update(step);
    m_caustics.advance(step);
    m_oyster.update(step);
}

void LaneUnderwater::renderGeometry(video::Canvas& canvas) {
    // The light is drawn before the lane geometry, so the geometry draws over it.
    m_caustics.render3D(canvas, Symbol::empty());
    Lane::renderGeometry(canvas);
}

void LaneUnderwater::queueRenderables() {
    Lane::queueRenderables();
    m_level.queueByDepth(m_oyster);
}

void LaneUnderwater::oysterDoes(const char16_t* name) {
    m_oyster.setAnimation(Symbol(name));
    // Resetting the time restarts the animation from its beginning, even when the same one was
    // already playing.
    m_oyster.setTime(0.0f);
    m_oyster.raiseEvent(Symbol(name), true);
}

void LaneUnderwater::onStrike() { oysterDoes(u"oysterRevealPearl"); }

void LaneUnderwater::onSpare() { oysterDoes(u"oysterBurp"); }

}  // namespace cocoBowl
