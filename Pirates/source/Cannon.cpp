/*
 * Aims, fires and draws a cannon. The cannon owns at most one packet: fire() takes it, and
 * update() advances it each step and deletes it once finished. Aiming chains elevation() into
 * firingDirection(). barrelDirection() feeds both with the loaded ammunition's speed and highest
 * angle, so that render3D() can point the barrel sprite.
 */
#include "Pirates/source/Cannon.h"

#include <cmath>

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/Packet.h"
#include "Pirates/source/Pirates.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "billboard/Quad3D.h"
#include "math/Ballistics.h"
#include "math/Interpolation.h"
#include "sceneItems/TurntableSprite.h"
#include "texture/TextureManager.h"

namespace pirates {

Cannon::Cannon() = default;

Cannon::~Cannon() = default;

// Ownership passes to the cannon, and any packet still held is deleted. The packet must not be
// null: it is advanced at once with a zero step, so shots due at the start fire now.
void Cannon::fire(Packet* packet) {
    m_packet.reset(packet);
    m_packet->update(0.0f, *this);
    // A packet with nothing to fire is deleted at once, leaving the cannon idle.
    if (m_packet->isFinished()) m_packet.reset();
}

void Cannon::update(float step) {
    if (!m_packet) return;
    m_packet->update(step, *this);
    // m_packet is tested again because the packet's update is given the cannon itself.
    if (m_packet && m_packet->isFinished()) m_packet.reset();
}

float Cannon::elevation(const math::Vector3D& start, const math::Vector3D& aim, float speed, float maxAngle) const {
    float flat = 0.0f;
    float lob = 0.0f;
    const float gravity = std::fabs(levelGravity().y);
    // Only the size of the gravity is used, whatever its sign. When no angle reaches the aim, the
    // 45 degrees returned skip the clamp.
    if (math::launchAnglesTo(start, aim, speed, gravity, flat, lob) == 0) return 45.0f;
    // Only the flatter angle is used. A flat angle of 70 with a highest angle of 60 gives 60, and
    // one of -80 with the default lowest of -60 gives -60.
    return math::clamp(flat, m_minAngle, maxAngle);
}

math::Vector3D Cannon::firingDirection(const math::Vector3D& start, const math::Vector3D& aim, float speed,
                                       float maxAngle) const {
    math::Vector3D direction;
    math::tiltedDirection(direction, start, aim, elevation(start, aim, speed, maxAngle));
    return direction;
}

math::Vector3D Cannon::barrelDirection() const {
    const Pirates* engine = currentEngine();
    // With no engine, an empty ammo type or an unknown ammunition, the barrel is aimed with 200
    // units and a highest angle of 90 degrees.
    const AmmoDefinition* loaded =
        engine && m_ammoType != Symbol::empty() ? engine->ammoDefinition(m_ammoType) : nullptr;
    const float speed = loaded ? loaded->firingSpeed : m_defaultSpeed;
    const float maxAngle = loaded ? loaded->maxCannonAngle : DEFAULT_MAX_ANGLE;
    return firingDirection(worldPosition(), m_target, speed, maxAngle);
}

math::Vector3D Cannon::awayFromAim(const math::Vector3D& fallback) const {
    const game::SpatialNode3D* place = parent();
    // The target is brought into the parent's frame because the cannon's own translation is
    // relative to its parent.
    const math::Vector3D aim = place ? place->worldTransform().toLocal(m_target) : m_target;
    math::Vector3D d = transform().translation() - aim;
    d.y = 0.0f;
    // Example: a cannon at (3, 0, 4) aiming at (0, 5, 0) gives (3, 0, 4) with y dropped,
    // normalized to (0.6, 0, 0.8).
    if (d.x == 0.0f && d.z == 0.0f) return fallback;
    d.normalize();
    return d;
}

void Cannon::render3D(video::Canvas& canvas, Symbol pass) {
    if (pass != Symbol::empty()) return;
    if (m_showStand) renderStand(canvas);
    const math::Vector3D base = worldPosition();
    // The sprite faces from the base towards a point one unit along the barrel and picks among 36
    // frames.
    video::drawTurntableSprite(canvas, base, base + barrelDirection(), math::Vector2D(0.25f, 0.25f), true, true,
                               u"cannon%02d", 36, true, 0.0f);
}

void Cannon::renderStand(video::Canvas& canvas) {
    static const Symbol cannonStand(u"cannonStand");
    // The corners are in the cannon's frame: 6 units wide and 2 to 12 units below its origin, so
    // the stand hangs under the barrel.
    static const math::Vector3D corners[4] = {
        math::Vector3D(-3.0f, -2.0f, 0.0f), math::Vector3D(-3.0f, -12.0f, 0.0f),
        math::Vector3D(3.0f, -12.0f, 0.0f), math::Vector3D(3.0f, -2.0f, 0.0f)};
    KorveldDatabase* database = db();
    if (!database) return;
    const Billboard3D picture(database, cannonStand);
    const math::Transform placement = worldTransform();
    Quad3D stand;
    for (unsigned k = 0; k < 4; ++k) {
        stand.vertex(k) = placement.toWorld(corners[k]);
        stand.texCoord(k) = picture.texCoord(k);
    }
    // Texture coordinates come from the billboard of the same name, and the quad is drawn unlit.
    stand.renderSettings().m_texture = database->textureManager()->texture(cannonStand);
    stand.renderSettings().m_lit = false;
    stand.render(canvas);
}

}  // namespace pirates
