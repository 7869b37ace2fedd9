/*
 * Models the bottle as a two-atom physics body: atom 0 is the item's position and atom 1 is held a
 * fixed stick length from it. The definition reads the physical keys and checks the sprite format,
 * and the constructor builds the body with island, sea, shore-wave and stick forces and lays it
 * out upright. Each frame, updateRest steps the body unless the bottle is held, copies atom 0 back
 * into the item and splashes along each atom's path; while the bottle is held, setPosition
 * rebuilds the upright layout instead. Clicks feed velocity into the body, hard bounces run a
 * script, and drawing and hit tests use the same sprite size.
 */
#include "item/ItemBottle.h"

#include "bang/Array.h"
#include "bang/Lookup.h"
#include "framework/Framework.h"
#include "island/Island.h"
#include "island/IslandDefinition.h"
#include "island/Islands.h"
#include "item/Acceleration3DShoreWaves.h"
#include "item/Constraint3DIsland.h"
#include "math/Atom3D.h"
#include "math/Bounce.h"
#include "math/Constraint3D.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "physics/Acceleration3DGravitySea.h"
#include "physics/Constraint3DStick.h"
#include "physics/Drag3DSea.h"
#include "sceneItems/TurntableSprite.h"
#include "string/IntegerFormat.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace item {

namespace {

// The neck atom's density is this fraction of the bottom's, so the bottom atom is the denser one.
constexpr float BOTTLE_NECK_DENSITY = 0.8f;
constexpr float BOTTLE_SHORE_WAVES = 100.0f;
// The kick of a click: its length, and how far it may stray along z.
constexpr float BOTTLE_KICK = 500.0f * 0.033f;
constexpr float BOTTLE_KICK_Z = 5.0f;
// Bounces harder than this (speed) and turning more than this (degrees) run "onBounce".
constexpr float BOTTLE_HARD_BOUNCE_SPEED = 5.0f;
constexpr float BOTTLE_HARD_BOUNCE_ANGLE = 45.0f;
// Both the drawing and the hit test multiply this by the kind's scale and the appear factor.
constexpr float BOTTLE_SPRITE_SIZE = 0.35f;
constexpr float BOTTLE_SPRITE_BOOST = 0.25f;

island::Island* bottleIsland() { return island::Islands::instance().currentIsland(); }

}  // namespace

void ItemBottleDefinition::read(const bang::Dictionary& dictionary) {
    static const char16_t* const BOTTLE_READER = u"item::ItemBottleDefinition::read";
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"radius"), bang::TYPE_NUM, m_radius, BOTTLE_READER);
    bang::lookup(dictionary, Symbol(u"height"), bang::TYPE_NUM, m_height, BOTTLE_READER);
    bang::lookup(dictionary, Symbol(u"bounce"), bang::TYPE_NUM, m_bounce, BOTTLE_READER);
    bang::lookup(dictionary, Symbol(u"slide"), bang::TYPE_NUM, m_slide, BOTTLE_READER);
    bang::lookup(dictionary, Symbol(u"density"), bang::TYPE_NUM, m_density, BOTTLE_READER);
    String format;
    if (bang::lookup(dictionary, Symbol(u"impostorFormat"), bang::TYPE_STRING, format, BOTTLE_READER)) {
        // The format names the pictures with the view number and nothing else.
        if (string::integerConversionCount(format) == 1) {
            m_impostorFormat = format;
        } else {
            // A bad format is logged and cleared, so draw2D and hitTest treat the bottle as having
            // no pictures.
            logReportf(u"%s: \"impostorFormat\" \"%s\" of '%s' needs exactly one integer conversion (such as %%02d); "
                       u"the bottle is drawn without its pictures",
                       BOTTLE_READER, format.text(), name().text());
            m_impostorFormat = String();
        }
    }
}

Item* ItemBottleDefinition::createItem() { return new ItemBottle(this); }

ItemBottle::ItemBottle(ItemBottleDefinition* definition) : Item(definition), m_bottleDefinition(definition) {
    // Both atoms share one radius scaled by the kind; atom 0, the bottom, gets the full density
    // and atom 1 the neck's share.
    const float radius = atomRadius();
    m_body.setNumAtoms(2);
    for (unsigned i = 0; i < 2; ++i) {
        physics::Atom3D& atom = *m_body.atom(i);
        atom.radius = radius;
        atom.bounceFactor = definition->bounce();
        atom.slideFactor = definition->slide();
        atom.setDensity(i == 0 ? definition->density() : definition->density() * BOTTLE_NECK_DENSITY);
    }
    m_body.addConstraint(new Constraint3DIsland(this));
    island::Island* island = bottleIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    // Sea gravity and drag come only from an island that is current when the bottle is made;
    // without one, the body gets neither.
    if (ground) {
        m_body.addAcceleration(
            new physics::Acceleration3DGravitySea(ground->gravity(), ground->seaLevel(), ground->waterDensity()));
        m_body.setDrag(new physics::Drag3DSea(ground->seaLevel(), ground->waterDrag()));
    }
    m_body.addAcceleration(new Acceleration3DShoreWaves(BOTTLE_SHORE_WAVES, Symbol(u"sand")));
    // The stick length is height times scale, the same spacing layOutUpright uses, so the first
    // layout already meets it: height 24 at scale 1 puts the neck 24 above the bottom.
    m_body.addConstraint(new physics::Constraint3DStick(0, 1, definition->height() * definition->scale()));
    m_body.detectMask = m_body.responseMask = m_body.bounceMask = 0xFFFF;
    m_body.addBounceListener(this);
    layOutUpright();
}

ItemBottle::~ItemBottle() = default;

float ItemBottle::atomRadius() const { return m_bottleDefinition->radius() * m_bottleDefinition->scale(); }

void ItemBottle::layOutUpright() {
    const unsigned count = m_body.numAtoms();
    // With two atoms the step is the whole stick length; a single atom gets a step of zero instead
    // of a division by zero.
    const float step = count > 1 ? m_bottleDefinition->height() * m_bottleDefinition->scale() /
                                       static_cast<float>(count - 1)
                                 : 0.0f;
    for (unsigned i = 0; i < count; ++i)
        m_body.atom(i)->placeAt(position() + math::Vector3D(0.0f, step * static_cast<float>(i), 0.0f));
}

void ItemBottle::setPosition(const math::Vector3D& point) {
    Item::setPosition(point);
    // Only a held bottle is re-laid out. A free bottle's position comes from the body, and
    // updateRest calls Item::setPosition so this override does not reset the physics.
    if (isHeld()) layOutUpright();
}

void ItemBottle::placeAt(const math::Vector3D& point) {
    Item::setPosition(point);
    layOutUpright();
    // Constraints are met and velocities cleared, so the bottle starts from rest instead of
    // keeping the motion it had.
    m_body.satisfyConstraints();
    for (unsigned i = 0; i < m_body.numAtoms(); ++i) m_body.atom(i)->setVelocity(math::Vector3D());
}

void ItemBottle::onInsert() {
    Item::onInsert();
    placeAt(position());
}

void ItemBottle::onPlayMode() {
    Item::onPlayMode();
    island::Island* island = bottleIsland();
    const island::IslandDefinition* ground = island ? island->definition() : nullptr;
    math::Vector3D point = position();
    // Lifted by one atom radius so the bottom atom touches the surface: a surface at 100 and
    // radius 12 at scale 1 give y 112.
    if (ground) point.y = ground->surfaceHeight(point) + atomRadius();
    placeAt(point);
}

void ItemBottle::launch(const math::Vector3D& velocity) {
    for (unsigned i = 0; i < m_body.numAtoms(); ++i) m_body.atom(i)->setVelocity(velocity);
}

void ItemBottle::updateRest(float dt) {
    if (isHeld()) return;
    // Positions before the step, passed to splash together with the positions after it.
    const math::Vector3D before[2] = {m_body.atom(0)->position, m_body.atom(1)->position};
    // The framework's frame step is used when a framework exists; dt is passed as well.
    m_body.update(Framework::exists() ? Framework::instance()->frameStep() : dt, dt);
    // The item follows the bottom atom, and the base setter keeps the override from re-laying the
    // body.
    Item::setPosition(m_body.atom(0)->position);
    for (unsigned i = 0; i < 2; ++i) splash(before[i], m_body.atom(i)->position, m_body.atom(i)->radius);
}

bool ItemBottle::onClick(const math::Vector2D& screenPoint) {
    island::Island* island = bottleIsland();
    // The kick points from the bottle's projected position away from the click. A bottle at (100,
    // 100) clicked at (90, 100) with z 0 gives direction (1, 0, 0), so the bottom moves at 16.5
    // and the neck at 8.25. Without an island, only the random z part remains.
    const math::Vector2D at = island ? island->camera().project(position()) : screenPoint;
    math::Vector3D kick(at.x - screenPoint.x, at.y - screenPoint.y, math::randomFloat(-BOTTLE_KICK_Z, BOTTLE_KICK_Z));
    // A zero-length kick is skipped rather than normalized.
    if (kick.normalize() > 0.0f) {
        kick *= BOTTLE_KICK;
        m_body.atom(0)->setVelocity(kick);
        kick *= 0.5f;
        m_body.atom(1)->setVelocity(kick);
    }
    return Item::onClick(screenPoint);
}

void ItemBottle::bounced(physics::Bounce& bounce) {
    // Both the speed and the angle must exceed their limits; because the test is written with
    // negations, a NaN value also returns.
    if (!(bounce.incomingSpeed > BOTTLE_HARD_BOUNCE_SPEED) || !(bounce.angle > BOTTLE_HARD_BOUNCE_ANGLE)) return;
    // The contact is taken one atom radius from the bottle's position, against the bounce normal.
    math::Vector3D offset = bounce.normal;
    offset *= atomRadius();
    const math::Vector3D contact = position() - offset;
    island::Island* island = bottleIsland();
    bang::Dictionary arguments;
    arguments.insert(Symbol(u"contactWorldPosition"), contact.toArray());
    arguments.insert(Symbol(u"contactScreenPosition"),
                     (island ? island->camera().project(contact) : math::Vector2D(0.0f, 0.0f)).toArray());
    runScript(Symbol(u"onBounce"), arguments);
}

float ItemBottle::appearFactor() const {
    // Ramps from 0 to 1 over the first 0.5 s of revealing, so 0.25 s gives 0.5; any other state,
    // or a later time, gives 1.
    return revealState() == REVEALING && revealTime() < 0.5f ? revealTime() / 0.5f : 1.0f;
}

void ItemBottle::draw2D(video::Canvas& canvas) {
    // Without a format there is nothing to draw.
    if (m_bottleDefinition->impostorFormat().numChars() == 0) return;
    math::Vector2D screenPoint, scale;
    Color color;
    // The projection gives the colour that tints the sprite; the push/pop pair keeps the tint from
    // reaching later drawing.
    screenProjection(position(), screenPoint, scale, color);
    const float size = BOTTLE_SPRITE_SIZE * m_bottleDefinition->scale() * appearFactor();
    canvas.pushColor();
    canvas.multiplyColor(color);
    // The sprite is stretched between the two atoms, so it follows the bottle's tilt.
    video::drawTurntableSprite(canvas, m_body.atom(0)->position, m_body.atom(1)->position, math::Vector2D(size, size),
                               false, false, m_bottleDefinition->impostorFormat().text(), VIEWS, false,
                               BOTTLE_SPRITE_BOOST);
    canvas.popColor();
}

bool ItemBottle::hitTest(const math::Vector2D& screenPoint) {
    island::Island* island = bottleIsland();
    // Without an island there is no camera to test against.
    if (!island || m_bottleDefinition->impostorFormat().numChars() == 0) return false;
    const float size = BOTTLE_SPRITE_SIZE * m_bottleDefinition->scale() * appearFactor();
    Color texel;
    // A hit also needs the texel under the point to have some alpha, so the picture's transparent
    // parts are never hit.
    return video::hitTestTurntableSprite(screenPoint, texel, island->camera(), m_body.atom(0)->position,
                                         m_body.atom(1)->position, math::Vector2D(size, size),
                                         m_bottleDefinition->impostorFormat().text(), VIEWS) &&
           texel.m_a > 0.0f;
}

}  // namespace item
