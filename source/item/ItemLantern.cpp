/*
 * Reads a lantern's kind and runs the lantern: a click switches between lit and unlit, and a
 * floating lantern moves as a body of one atom. Only a floating kind builds that body, in the
 * constructor. placeAt, onInsert and onPlayMode put the ball at rest. While nobody holds the
 * lantern, updateRest steps the ball and copies its atom back to the item; while it is held,
 * setPosition moves the atom the other way. The ball's gravity, sea and drag come from whichever
 * island is current when the lantern is made.
 */
#include "item/ItemLantern.h"

#include "animation/Skeleton.h"
#include "bang/Lookup.h"
#include "framework/Framework.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Constraint3DIsland.h"
#include "item/ItemPicture.h"
#include "math/Atom3D.h"
#include "math/Constraint3D.h"
#include "math/Structure3D.h"
#include "physics/Acceleration3DGravitySea.h"
#include "physics/Drag3DSea.h"
#include "video/Canvas.h"

namespace item {

void ItemLanternDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"item::ItemLanternDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"skeletonLit"), bang::TYPE_SYMBOL, m_skeletonLit, reader);
    bang::lookup(dictionary, Symbol(u"skeletonUnlit"), bang::TYPE_SYMBOL, m_skeletonUnlit, reader);
    bang::lookup(dictionary, Symbol(u"skeletonGlow"), bang::TYPE_SYMBOL, m_skeletonGlow, reader);
    bang::lookup(dictionary, Symbol(u"radius"), bang::TYPE_NUM, m_radius, reader);
    bang::lookup(dictionary, Symbol(u"density"), bang::TYPE_NUM, m_density, reader);
    bang::lookup(dictionary, Symbol(u"floating"), bang::TYPE_SYMBOL, m_floating, reader);
}

Item* ItemLanternDefinition::createItem() { return new ItemLantern(this); }

// A lantern that does not float returns here with no body, so every later method checks m_body for
// null before touching the ball.
ItemLantern::ItemLantern(ItemLanternDefinition* definition) : Item(definition), m_lanternDefinition(definition) {
    if (!definition->isFloating()) return;
    m_body = std::make_unique<physics::Structure3D>();
    m_body->setNumAtoms(1);
    physics::Atom3D& ball = *m_body->atom(0);
    ball.radius = definition->radius() * definition->scale();
    ball.bounceFactor = 0.0f;
    ball.slideFactor = 0.5f;
    // The mass is the atom's volume times the density, so with the default density of 0 the mass
    // is 0.
    ball.mass = ball.volume() * definition->density();
    m_body->addConstraint(new Constraint3DIsland(this));
    island::Island* island = island::Islands::instance().currentIsland();
    // Without a current island that has a definition, the ball gets neither the sea's gravity nor
    // its drag.
    if (island && island->definition()) {
        const island::IslandDefinition& world = *island->definition();
        m_body->addAcceleration(
            new physics::Acceleration3DGravitySea(world.gravity(), world.seaLevel(), world.waterDensity()));
        m_body->setDrag(new physics::Drag3DSea(world.seaLevel(), world.waterDrag()));
    }
}

ItemLantern::~ItemLantern() = default;

void ItemLantern::placeAt(const math::Vector3D& point) {
    // The item moves first and the atom then copies position(), so whatever the item's setter does
    // to the point also holds for the ball.
    setPosition(point);
    if (!m_body) return;
    m_body->atom(0)->placeAt(position());
    // Applying every constraint once moves the newly placed atom into its allowed space before any
    // step; zeroing the velocities then leaves it at rest there.
    for (unsigned i = 0; i < m_body->numConstraints(); ++i) m_body->constraint(i)->apply(*m_body);
    for (unsigned i = 0; i < m_body->numAtoms(); ++i) m_body->atom(i)->setVelocity(math::Vector3D());
}

void ItemLantern::setPosition(const math::Vector3D& position) {
    Item::setPosition(position);
    // Only while held; otherwise the atom leads, and updateRest feeds its position back through
    // this setter.
    if (m_body && isHeld()) m_body->atom(0)->placeAt(this->position());
}

void ItemLantern::onInsert() {
    Item::onInsert();
    if (m_body) placeAt(position());
}

void ItemLantern::onPlayMode() {
    Item::onPlayMode();
    if (!m_body) return;
    math::Vector3D onSurface = position();
    island::Island* island = island::Islands::instance().currentIsland();
    // Raising the centre by the scaled radius leaves the ball touching the surface rather than
    // sunk into it: with radius 24, scale 0.5 and surface height 10, y is 22.
    if (island && island->definition())
        onSurface.y = island->definition()->surfaceHeight(onSurface) +
                      m_lanternDefinition->radius() * m_lanternDefinition->scale();
    placeAt(onSurface);
}

// A lantern without a body ignores the push.
void ItemLantern::launch(const math::Vector3D& velocity) {
    if (m_body) m_body->atom(0)->setVelocity(velocity);
}

void ItemLantern::updateRest(float dt) {
    if (!m_body || isHeld()) return;
    const math::Vector3D from = m_body->atom(0)->position;
    // The step size is the framework's frame step, or 0.033 when no framework exists; dt is passed
    // alongside it.
    m_body->update(Framework::exists() ? Framework::instance()->frameStep() : 0.033f, dt);
    const math::Vector3D to = m_body->atom(0)->position;
    setPosition(to);
    // splash gets the move from the old centre to the new one, with the ball's radius.
    splash(from, to, m_body->atom(0)->radius);
}

bool ItemLantern::onClick(const math::Vector2D& screenPoint) {
    // Lighting also runs the "light" script; putting the lantern out runs none.
    if (m_lit) {
        setSkeleton(m_lanternDefinition->skeletonUnlit());
        m_lit = false;
    } else {
        setSkeleton(m_lanternDefinition->skeletonLit());
        runScript(Symbol(u"light"), bang::Dictionary());
        m_lit = true;
    }
    island::Island* island = island::Islands::instance().currentIsland();
    if (m_body && island) {
        // d points from the click to the lantern on screen, so the push leads away from the
        // pointer. For d = (3, 4) with z 5, the length is √50 ≈ 7.07, the unit vector is (0.42,
        // 0.57, 0.71), and times 3.3 that is about (1.40, 1.87, 2.33).
        const math::Vector2D d = island->camera().project(position()) - screenPoint;
        math::Vector3D push(d.x, d.y, 5.0f);
        // The z part becomes -5 when the lantern lies beyond the animal area's centre in z, so the
        // push then lowers its z toward that centre.
        if (island->definition() && island->definition()->animalArea().center.z < position().z) push.z = -5.0f;
        push.normalize();
        push *= 100.0f * 0.033f;
        launch(push);
    }
    return Item::onClick(screenPoint);
}

void ItemLantern::draw2D(video::Canvas& canvas) {
    Item::draw2D(canvas);
    const Symbol glow = m_lanternDefinition->skeletonGlow();
    // No glow is drawn while unlit, nor when the glow symbol has no text.
    if (!m_lit || !glow.text() || !glow.text()[0]) return;
    pushFrame(canvas, position(), true);
    ItemPicture(glow, nullptr, animationTime()).draw(canvas);
    popFrame(canvas);
}

}  // namespace item
