/*
 * Resets the coconut from its definition, reports its contacts to the bowling engine, takes it out
 * of play below the water level and turns its drawn orientation as it rolls and spins. The physics
 * moves atom 0; this code adds spin after release. It turns the drawn ball by the spin and also
 * widens the atom's step in x. render3D draws in layers: the ground shadow in the shadow pass, and
 * otherwise the spin arrow, the lit and oriented mesh, and the wind-up halo.
 */
#include "CocoBowl/source/Coconut.h"

#include <cmath>

#include "CocoBowl/source/CocoBowl.h"
#include "CocoBowl/source/CocoBowlLevel.h"
#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/EngineOptions.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "gui/PageManager.h"
#include "math/Atom3D.h"
#include "math/Transform.h"
#include "mesh/Mesh.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"
#include "video/Light.h"

namespace cocoBowl {

namespace {

// Used only by roll, which turns a distance into degrees of a full turn of 360.
constexpr float COCONUT_PI = 3.14159265358979f;

const Symbol& coconutName() {
    static const Symbol name(u"coconut");
    return name;
}

// Null when either the database or its texture manager is missing, so the billboards below may get
// no texture.
Texture* coconutTexture(const char16_t* name) {
    KorveldDatabase* database = db();
    TextureManager* textures = database ? database->textureManager() : nullptr;
    return textures ? textures->texture(Symbol(name)) : nullptr;
}

// A billboard facing the camera, drawn at the origin of the current matrix
// without depth test.
void drawFacingBillboard(video::Canvas& canvas, Billboard3D& billboard) {
    billboard.setAlignment(Billboard3D::ALIGN_FACE_CAMERA);
    // The flag is pushed and popped around the single render, so the canvas state after the call
    // matches the state before it.
    canvas.pushFirstStateFlag(false);
    billboard.render(canvas);
    canvas.popFirstStateFlag();
}

// Without a page manager no modal page can be open, so the spin arrow may be drawn.
bool modalPageOpen() { return GUI::PageManager::exists() && GUI::PageManager::instance()->isModalPageOpen(); }

}  // namespace

Symbol Coconut::typeName() const { return coconutName(); }

// Any state other than RELEASED leaves m_touchedPin as it is, so winding up does not re-arm the
// first-pin report.
void Coconut::setThrowState(std::int32_t state) {
    m_throwState = state;
    if (state == RELEASED) m_touchedPin = false;
}

void Coconut::reset() {
    Atomic::reset();
    m_throwState = POSITIONING;
    m_spin = 0.0f;
    // The atom may be missing; each use below is guarded, and the definition checks still run.
    physics::Atom3D* ball = atom(0);
    if (!m_definition) {
        // No kind of coconut: nothing to throw.
        setActive(false);
        // Puts the inactive ball at the origin, so it sits at a known place even though it is not
        // in play.
        if (ball) ball->placeAt(math::Vector3D());
        return;
    }
    if (ball) {
        ball->radius = m_definition->m_radius;
        ball->mass = m_definition->m_mass;
        ball->bounceFactor = m_definition->m_bounce;
    }
    // Lifts the ball by one radius, so a ball of radius 10 rests at (0, 10, 0) with its bottom on
    // the lane's surface at height 0.
    setPosition(math::Vector3D(0.0f, m_definition->m_radius, 0.0f));
}

void Coconut::contactAtomic(Atomic& other, const math::Vector3D& point) {
    static const Symbol FIRST_PIN(u"coconutContactedFirstPin");
    static const Symbol PIN(u"pin");
    // Only the first pin after each release starts the procedure; contact with anything other than
    // a pin is ignored.
    if (other.typeName() != PIN || m_touchedPin) return;
    m_level.cocoBowl().startProcedure(FIRST_PIN);
    m_touchedPin = true;
}

void Coconut::contactWater() { reportWater(Symbol(u"coconutContactedWater")); }

void Coconut::contactLava() { reportLava(Symbol(u"coconutContactedLava")); }

// The water check runs in every throw state, so a ball that drops below the water level before
// release is also taken out.
void Coconut::update(float step) {
    if (!isActive() || !m_definition) return;
    physics::Atom3D* ball = atom(0);
    if (!ball) return;
    if (ball->position.y < m_level.waterLevel()) {
        // The coconut is deactivated before the report, so later updates in this frame return at
        // the first check.
        setActive(false);
        contactWater();
        return;
    }
    // Spin applies only after release and only while the level says the spin acts; otherwise
    // m_spin keeps its last value.
    if (m_throwState != RELEASED || !m_level.isSpinning()) return;
    m_spin = m_level.spin() * engineOptions().spinScale;
    // Rolls the drawn ball as if it moved 40 times the spin across the lane. For example, a spin
    // of 0.5 turns it like a roll of 20 units.
    roll(math::Vector3D(), math::Vector3D(m_spin * 40.0f, 0.0f, 0.0f));
    // Lowering the previous x by the spin widens the gap between position and previous position in
    // x by that amount on every update.
    ball->previousPosition.x -= m_spin;
}

void Coconut::roll(const math::Vector3D& from, const math::Vector3D& to) {
    if (!m_definition) return;
    const float dx = to.x - from.x;
    // The lane's z runs negative away from the player, so z is flipped to make dy grow as the ball
    // moves down the lane.
    const float dy = -(to.z - from.z);
    const float lengthSquared = dx * dx + dy * dy;
    // This also turns away a NaN length, and a zero radius that would divide by zero below.
    if (!(lengthSquared > 0.0f) || !(m_definition->m_radius > 0.0f)) return;
    const float distance = std::sqrt(lengthSquared);
    // The axis lies on the ground, at right angles to the movement. For a roll straight across (dx
    // only) it is (0, 0, -dx).
    const math::Vector3D worldAxis(-dy, 0.0f, -dx);
    // Distance over circumference, in degrees. A ball of radius 10 rolled 31.4159 units turns 180
    // degrees.
    const float angle = 360.0f * distance / (2.0f * COCONUT_PI * m_definition->m_radius);

    math::Vector3D axis0;
    float angle0 = 0.0f;
    m_orientation.getAxisAngle(axis0, angle0);
    math::Quaternion back;
    back.setAxisAngle(axis0, -angle0);
    // Undoing the current orientation expresses the world axis in the ball's own frame, so the new
    // step composes after the existing turn.
    math::Vector3D ownAxis = back.rotate(worldAxis);
    ownAxis.normalize();

    math::Transform turned;
    turned.setAxis(axis0);
    turned.setAngle(angle0);
    math::Transform step;
    step.setAxis(ownAxis);
    step.setAngle(angle);
    turned.compose(step);
    m_orientation.setAxisAngle(turned.axis(), turned.angle());
}

void Coconut::render3D(video::Canvas& canvas, Symbol pass) {
    static const Symbol SHADOW(u"shadow");
    if (!isActive() || !m_definition) return;
    const math::Vector3D p = position();
    const float radius = m_definition->m_radius;
    // The shadow pass draws only the shadow; a point with no surface below it (findSurfaceBelow
    // false) casts none.
    if (pass == SHADOW) {
        math::Vector3D ground;
        if (!m_level.findSurfaceBelow(p, ground)) return;
        Billboard3D shadow(coconutTexture(u"shadow"));
        // The shadow is 3.2 radii across, wider than the ball's own diameter of 2 radii.
        shadow.setSize(math::Vector2D(3.2f * radius, 3.2f * radius));
        shadow.setPosition(ground);
        drawFacingBillboard(canvas, shadow);
        return;
    }
    // The arrow is as long as 0.7 times the spin and is drawn at the ball's centre, with no depth
    // test.
    if (!modalPageOpen() && m_level.isSpinning()) {
        Billboard3D arrow(db(), Symbol(u"spinArrow"));
        arrow.setInitialScale(math::Vector2D(0.2f, m_level.spin() * 0.7f));
        arrow.toggleFlip(2);
        arrow.setInitialRotation(90.0f);
        arrow.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.9f));
        canvas.pushMatrix();
        canvas.translateVector3D(p);
        drawFacingBillboard(canvas, arrow);
        canvas.popMatrix();
    }
    // A definition whose mesh cannot be built skips the ball but still allows the halo.
    if (mesh::Mesh* ball = m_definition->mesh()) {
        video::Light light;
        light.m_direction = math::Vector3D(0.5f, -1.0f, -1.0f);
        canvas.applyLight(light);
        canvas.pushMatrix();
        canvas.translateVector3D(p);
        math::Vector3D axis;
        float angle = 0.0f;
        m_orientation.getAxisAngle(axis, angle);
        // Rotation is skipped for a zero angle, which is the case for an orientation that has
        // never been turned.
        if (angle != 0.0f) canvas.rotateAxis(angle, axis);
        ball->render(canvas);
        canvas.popMatrix();
        canvas.unapplyLight(light);
    }
    if (m_throwState == WINDUP) {
        Billboard3D halo(coconutTexture(u"sphere"));
        // The halo is 2.4 radii across with additive blending at 0.3 alpha, so it brightens the
        // ball it surrounds.
        halo.setSize(math::Vector2D(2.4f * radius, 2.4f * radius));
        halo.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
        halo.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.3f));
        halo.setPosition(p);
        drawFacingBillboard(canvas, halo);
    }
}

}  // namespace cocoBowl
