/*
 * Each shaft gets its corners, texture and drift once, at construction; after that update only
 * ages it and shifts its four corners, and render sets its alpha from the age each frame. The set
 * spawns and deletes shafts in update and only draws in render.
 */
#include "Pirates/source/LightShafts.h"

#include "bang/KorveldDatabase.h"
#include "math/Random.h"
#include "math/Vector2D.h"
#include "texture/TextureManager.h"
#include "video/RenderState.h"

namespace pirates {

LightShaft::LightShaft(float lifetime) : m_lifetime(lifetime) {
    static const Symbol crepescule(u"crepescule");
    video::RenderSettings& settings = m_quad.renderSettings();
    settings.m_lit = false;
    settings.m_cull = false;
    settings.m_depthTest = false;
    settings.m_depthWrite = false;
    KorveldDatabase* database = db();
    settings.m_texture = database ? database->textureManager()->texture(crepescule) : nullptr;
    settings.m_blend = video::RenderState::BLEND_ADDITIVE;

    const float r = math::randomFloat(40.0f, 100.0f);
    math::Vector2D v;
    v.setRandomDirection();
    const math::Vector3D foot(v.x * r, 0.0f, v.y * r);
    const math::Vector3D top = math::scaled(foot, 3.0f) + math::Vector3D(0.0f, 150.0f, 0.0f);
    // A horizontal perpendicular to the foot's direction; normalized and halved it is half a unit
    // long, so e and f are 5 and 12.5 units, giving corners at foot ± 5 and top ± 12.5.
    math::Vector3D side(-foot.z, foot.y, foot.x);
    side.normalize();
    side = math::scaled(side, 0.5f);
    const math::Vector3D e = math::scaled(side, 10.0f);
    const math::Vector3D f = math::scaled(side, 25.0f);
    m_quad.vertex(0) = foot - e;
    m_quad.vertex(1) = top - f;
    m_quad.vertex(2) = top + f;
    m_quad.vertex(3) = foot + e;
    m_drift.z = math::randomFloat(-10.0f, 10.0f);
    m_drift.x = math::randomFloat(-10.0f, 10.0f);
}

void LightShaft::update(float step) {
    m_age += step;
    for (unsigned i = 0; i < 4; ++i) m_quad.vertex(i) += math::scaled(m_drift, step);
}

float LightShaft::alpha() const {
    // With lifetime 4, age 1 gives 0.25 and age 3 gives 1 - 0.75 = 0.25; a lifetime of zero or
    // less gives 1, so alpha 0.
    const float a = m_lifetime > 0.0f ? m_age / m_lifetime : 1.0f;
    return a > 0.5f ? 1.0f - a : a;
}

void LightShaft::render(video::Canvas& canvas) {
    if (isFinished()) return;
    m_quad.renderSettings().m_color = Color(1.0f, 1.0f, 1.0f, alpha());
    m_quad.render(canvas);
}

void LightShafts::update(float step) {
    m_spawnCountdown -= step;
    if (m_spawnCountdown <= 0.0f) {
        m_shafts.push_back(std::make_unique<LightShaft>(LightShaft::LIFETIME));
        // Adding instead of resetting carries any overshoot into the next wait.
        m_spawnCountdown += math::randomFloat(0.1f, 1.0f);
    }
    // The index moves on only past a kept shaft, because erasing shifts the next shaft into slot
    // i.
    for (std::size_t i = 0; i < m_shafts.size();) {
        m_shafts[i]->update(step);
        if (m_shafts[i]->isFinished())
            m_shafts.erase(m_shafts.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void LightShafts::render(video::Canvas& canvas) {
    for (const auto& shaft : m_shafts) shaft->render(canvas);
}

}  // namespace pirates
