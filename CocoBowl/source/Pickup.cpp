/*
 * Defines a collectable pickup on a lane. It floats at a fixed height over the lane surface and
 * spins by the game clock plus a random phase. On first contact it raises the "pickupContacted"
 * script at its position, passing a dictionary whose "type" is the kind's name. Only sand dollars
 * are drawn, with a flattened shadow in the shadow pass.
 */
#include "CocoBowl/source/Pickup.h"

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/EngineOptions.h"
#include "CocoBowl/source/Lane.h"
#include "bang/Dictionary.h"
#include "math/Random.h"
#include "sceneItems/SandDollar.h"
#include "video/Canvas.h"

namespace cocoBowl {

// The random phase in [0, 1] keeps pickups from spinning in step with each other.
Pickup::Pickup(Lane& lane, std::int32_t kind) : m_lane(lane), m_kind(kind), m_phase(math::randomFloat(0.0f, 1.0f)) {}

Symbol Pickup::kindName(std::int32_t kind) {
    static const Symbol SAND_DOLLAR_NAME(u"sandDollar");
    return kind == SAND_DOLLAR ? SAND_DOLLAR_NAME : Symbol::empty();
}

void Pickup::update(float) {
    // Floats the centre pickupRadius plus 5 above the lane surface at its x and z; the step is
    // unused.
    m_position.y = m_lane.surfaceHeight(m_position) + engineOptions().pickupRadius + 5.0f;
}

float Pickup::turn() const { return m_lane.level().cocoBowl().time() + m_phase; }

math::Sphere Pickup::sphere() const { return math::Sphere(m_position, engineOptions().pickupRadius); }

void Pickup::contacted(Atomic&) {
    static const Symbol PICKUP_CONTACTED(u"pickupContacted");
    // m_collected makes contact raise the event once; later contacts do nothing.
    if (m_collected) return;
    raiseEvent(PICKUP_CONTACTED, true);
    m_collected = true;
}

void Pickup::raiseEvent(Symbol procedureName, bool now) { raiseEventAt(procedureName, m_position, now); }

void Pickup::raiseEventAt(Symbol procedureName, const math::Vector3D& point, bool now) {
    static const Symbol TYPE(u"type");
    bang::Dictionary argument;
    argument.insert(TYPE, bang::Token(kindName(m_kind)));
    m_lane.level().cocoBowl().callScriptAtWorldPositionWith(procedureName, point, now, argument);
}

void Pickup::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    if (m_kind != SAND_DOLLAR) return;
    const float radius = engineOptions().pickupRadius;
    video::SandDollar coin;
    coin.setTurn(turn());
    coin.setSize(2.0f * radius);
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    if (pass == SHADOW) {
        canvas.pushMatrix();
        // The shadow is moved down one radius, squashed to half height and drawn through
        // translucent black at alpha 0.3.
        canvas.translate(0.0f, -radius, 0.0f);
        canvas.scaleXY(1.0f, 0.5f);
        canvas.pushColor();
        canvas.multiplyColor(Color(0.0f, 0.0f, 0.0f, 0.3f));
        canvas.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        coin.render(canvas);
        canvas.popColor();
        canvas.popMatrix();
    } else {
        coin.render(canvas);
    }
    canvas.popMatrix();
}

}  // namespace cocoBowl
