/*
 * Draws the aiming cursor at the mouse as a skeleton chosen by state from the ammunition
 * definition, scaled down with distance. The state clock poses the skeleton, so a state change
 * restarts its animation. A missing ammunition is logged only when its name differs from the last
 * one reported.
 */
#include "Pirates/source/Reticle.h"

#include <algorithm>

#include "Pirates/source/AmmoDefinition.h"
#include "Pirates/source/Pirates.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "framework/Input.h"
#include "misc/Log.h"
#include "video/Canvas.h"

namespace pirates {

// Distance 0 gives 1, 100 gives 0.8, and 250 or more gives 0.5; a negative distance is held at 1.
float Reticle::scaleAt(float distance) { return std::clamp(1.0f - distance / 500.0f, 0.5f, 1.0f); }

void Reticle::update(float step) { m_stateTime += step; }

void Reticle::setState(std::int32_t state) {
    if (state == m_state) return;
    m_state = state;
    m_stateTime = 0.0f;
}

Symbol Reticle::skeletonName() const {
    const Pirates* engine = currentEngine();
    const AmmoDefinition* ammo = engine ? engine->ammoDefinition(m_ammoType) : nullptr;
    // Without the engine or the definition, no skeleton is named.
    if (!ammo) return Symbol::empty();
    if (m_state == STATE_READY) return ammo->reticle;
    if (m_state == STATE_DIMMED) return ammo->reticleDim;
    return Symbol::empty();
}

void Reticle::render(video::Canvas& canvas) {
    const Pirates* engine = currentEngine();
    if (engine && !engine->hasAmmoDefinition(m_ammoType)) {
        // Only the last name reported is remembered. If names A and B are both missing, switching
        // A, B, A logs three lines.
        if (m_reportedType != m_ammoType) {
            m_reportedType = m_ammoType;
            logReportf(u"pirates::Reticle::render: no ammunition '%s' is defined; no reticle drawn",
                       m_ammoType.toNonNullString().text());
        }
        return;
    }
    const Symbol name = skeletonName();
    KorveldDatabase* database = db();
    // Nothing is drawn without a skeleton name, a database or the input system.
    if (name == Symbol::empty() || !database || !framework::Input::exists()) return;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(name);
    if (!skeleton) return;
    const float scale = scaleAt(m_distance);
    const math::Vector2D cursor = framework::Input::instance()->cursorPosition();
    canvas.pushMatrix();
    // The reticle moves to the cursor before scaling, so it shrinks around the cursor point.
    canvas.translateXY(cursor.x, cursor.y);
    canvas.scale(scale, scale, scale);
    skeleton->pose(m_stateTime);
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace pirates
