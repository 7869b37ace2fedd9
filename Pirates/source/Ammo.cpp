/*
 * Runs one projectile from launch to its end. The constructor picks the mover and styles the tail.
 * `launch` seeds the tail and the grow time. Each update moves the shot, extends the tail, runs
 * the flight script on a countdown, splashes once and ends the flight when the shot sinks below
 * still water. Hit targets are kept in a list so that each is struck once until forgotten.
 * Rendering orders tail and skeleton by the mover's direction, and the shadow pass gets a
 * flattened black copy.
 */
#include "Pirates/source/Ammo.h"

#include <algorithm>

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/AmmoMover.h"
#include "Pirates/source/AmmoMoverBananaRang.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pirates {

namespace {

// Every third point of the tail is drawn.
constexpr int TAIL_STRIDE = 3;

// Only the kind named "banana" gets the boomerang mover; the constructor's unique_ptr takes
// ownership of the new mover.
AmmoMover* moverFor(Ammo& ammo, const AmmoDefinition& definition) {
    static const Symbol banana(u"banana");
    if (definition.name == banana) return new AmmoMoverBananaRang(ammo);
    return new AmmoMoverDefault(ammo);
}

Symbol shadowPass() {
    static const Symbol shadow(u"shadow");
    return shadow;
}

// This is the level definition's flat water height, or 0 with no current level; the water tests
// use it, while the splash is placed on the wave height instead.
float stillWaterHeight() {
    const Level* level = currentLevel();
    return level ? level->levelDefinition().waterHeight() : 0.0f;
}

}  // namespace

Ammo::Ammo(AmmoDefinition* definition, std::int32_t shotId)
    : m_definition(definition), m_tail(definition->tailDuration), m_shotId(shotId) {
    m_mover.reset(moverFor(*this, *definition));
    m_tail.setStride(TAIL_STRIDE);
    video::LineStyle& style = m_tail.lineStyle();
    KorveldDatabase* database = db();
    // The tail texture is looked up only when there is a database and the name is not empty;
    // otherwise no texture is set here.
    if (database && definition->tailTexture != Symbol::empty())
        style.m_texture = database->textureManager()->texture(definition->tailTexture);
    style.m_lit = false;
    style.m_cull = false;
    // The tail is additive and translucent, so it tests depth but writes none: nearer geometry
    // hides it, but it hides nothing drawn after it.
    style.m_depthTest = true;
    style.m_depthWrite = false;
    style.m_blend = video::RenderState::BLEND_ADDITIVE;
    style.m_color = Color(1.0f, 1.0f, 1.0f, 0.2f);
    style.m_lineWidthStart = definition->tailWidthStart;
    style.m_lineWidthEnd = definition->tailWidthEnd;
    style.m_fadeOutStart = 0.0f;
    style.m_fadeOutEnd = 1.0f;
    style.m_alignment = video::LineStyle::ALIGN_FACE_CAMERA;
}

Ammo::~Ammo() = default;

void Ammo::launch(const math::Vector3D& start, const math::Vector3D& direction, float speed, float growDistance) {
    m_state = STATE_FLYING;
    setWorldPosition(start);
    m_tail.addPoint(start);
    // Grow time is distance over speed: 50 units at 500 per second grows the art in over 0.1 s. A
    // speed of 0 or less gives 0, so the art is full size at once.
    m_growTime = speed > 0.0f ? growDistance / speed : 0.0f;
    m_mover->launch(start, direction, speed);
}

void Ammo::update(float step) {
    static const Symbol flightEffect(u"piratesAmmoFlightEffect");
    m_age += step;
    // The mover runs in every state, so a shot in the water keeps moving; the tail, scripts and
    // water checks below run only while flying.
    m_mover->update(step);
    if (m_state != STATE_FLYING) return;
    m_tail.advance(step);
    m_tail.addPoint(worldPosition());
    if (m_definition->flightScript.size() > 0) {
        m_flightScriptCountdown -= step;
        if (m_flightScriptCountdown <= 0.0f) {
            // Adding the delay instead of resetting keeps the leftover time: from 0.1 with steps
            // of 0.06 the countdown reaches -0.02, the script runs, and with a delay of 0.25 the
            // next countdown is 0.23. The script runs at most once per update.
            m_flightScriptCountdown += m_definition->flightScriptDelay;
            runEngineScriptOfAt(flightEffect, m_definition->flightScript, worldPosition());
        }
    }
    // m_splashed makes the splash script run once per shot, on the first update in which the
    // shot's lower edge reaches still water.
    if (!m_splashed && touchesWater()) {
        splash();
        m_splashed = true;
    }
    // Once fully under, the state leaves flying, so this update is the last to extend the tail;
    // kinds that expire in water finish, and the others stay in the water state.
    if (isSubmerged()) m_state = m_definition->expiresInWater ? STATE_FINISHED : STATE_IN_WATER;
}

void Ammo::splash() {
    static const Symbol splashName(u"piratesAmmoSplash");
    if (m_definition->splashScript.size() == 0) return;
    math::Vector3D at = worldPosition();
    const Level* level = currentLevel();
    // The splash sits 5 units above the wave height at the shot's spot, or 5 above 0 when there is
    // no level.
    at.y = (level ? level->waterHeightAt(at) : stillWaterHeight()) + 5.0f;
    runEngineScriptOfAt(splashName, m_definition->splashScript, at);
}

math::Capsule Ammo::collisionCapsule() const {
    const unsigned points = m_tail.pointCount();
    // The capsule spans the tail's last two points, so it covers the stretch moved since the point
    // before the current one.
    if (points >= 2) return math::Capsule(m_tail.point(points - 2), m_tail.point(points - 1), m_definition->radius);
    const math::Vector3D at = worldPosition();
    return math::Capsule(at, at, m_definition->radius);
}

bool Ammo::hasNotHit(const Target* target) const {
    return std::find(m_hitTargets.begin(), m_hitTargets.end(), target) == m_hitTargets.end();
}

void Ammo::forget(const Target* target) {
    // Erase-remove drops every copy of the target, whether it was recorded by hit or by passed.
    m_hitTargets.erase(std::remove(m_hitTargets.begin(), m_hitTargets.end(), target), m_hitTargets.end());
}

void Ammo::hit(Target* target) {
    static const Symbol splat(u"piratesAmmoSplat");
    runEngineScriptOfAt(splat, m_definition->splatScript, worldPosition());
    if (m_definition->expiresOnContact) m_state = STATE_FINISHED;
    // The target is recorded even when the shot finishes, so hasNotHit is false for it from then
    // on.
    m_hitTargets.push_back(target);
}

// With radius 10 and water at 0, a shot touches the water once y is below 10 and is submerged once
// y is below -10.
bool Ammo::touchesWater() const { return stillWaterHeight() > worldPosition().y - m_definition->radius; }

bool Ammo::isSubmerged() const { return stillWaterHeight() > worldPosition().y + m_definition->radius; }

// Alpha falls 0.01 per unit of height from 0.5: it is 0.3 at height 20 and stays at the 0.05 floor
// from 45 up. Spread falls 0.001 per unit: it is 0.7 at 300 and floored at 0.1 from 900.
float Ammo::shadowAlpha(float height) { return std::max(0.05f, 0.5f - 0.01f * height); }

float Ammo::shadowSpread(float height) { return std::max(0.1f, 1.0f - 0.001f * height); }

void Ammo::render3D(video::Canvas& canvas, Symbol pass) {
    const bool away = m_mover->movesAway();
    if (away) m_tail.render(canvas);
    renderSkeleton(canvas, pass);
    if (!away && pass != shadowPass()) m_tail.render(canvas);
}

void Ammo::renderSkeleton(video::Canvas& canvas, Symbol pass) {
    KorveldDatabase* database = db();
    if (!database) return;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(m_definition->skeleton);
    if (!skeleton) return;
    skeleton->pose(m_age);
    // grown rises linearly from 0 to 1 over the grow time; with a grow time of 0 the age is never
    // below it, so the division is not reached.
    const float grown = m_age < m_growTime ? m_age / m_growTime : 1.0f;
    const float size = m_definition->artScale * 2.0f * m_definition->radius * grown;
    const float width = skeleton->bounds().m_w;
    // k scales the skeleton's bounds width to the wanted size: artScale 1.5 and radius 10 give 30
    // units, so a 60-wide skeleton gets k 0.5. A width of 0 keeps the scale at 1.
    const float k = width > 0.0f ? size / width : 1.0f;
    const math::Vector3D at = worldPosition();

    canvas.pushMatrix();
    canvas.pushColor();
    if (pass == shadowPass()) {
        const float spread = shadowSpread(at.y);
        // The shadow is placed at height 0 under the shot, rotated onto the horizontal plane, then
        // tinted black with an alpha that fades with height and growth.
        canvas.translate(at.x, 0.0f, at.z);
        canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
        canvas.scale(k * spread, k * spread, 1.0f);
        canvas.multiplyColor(Color(0.0f, 0.0f, 0.0f, shadowAlpha(at.y) * grown));
        skeleton->render(canvas);
    } else {
        canvas.translateVector3D(at);
        // Applying the camera's rotation turns the skeleton to face the camera.
        if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
        canvas.scale(k, k, 1.0f);
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, grown));
        canvas.pushFirstStateFlag(true);
        skeleton->render(canvas);
        canvas.popFirstStateFlag();
    }
    canvas.popColor();
    canvas.popMatrix();
}

}  // namespace pirates
