/*
 * Builds and animates the bolt. The constructor fixes the line style and makes a first shape.
 * Update advances the clock, reshapes while inside the jitter period and marks the bolt done at
 * the duration. Render draws the strip with the canvas colour scaled by the fading alpha.
 */
#include "sceneItems/LightningBolt.h"

#include <algorithm>

#include "bang/KorveldDatabase.h"
#include "math/Numeric.h"
#include "math/Random.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace video {

LightningBolt::LightningBolt(const math::Vector2D& start, const math::Vector2D& end, unsigned segments, float jitter)
    : m_start(start), m_end(end), m_segments(segments), m_jitter(jitter) {
    // Without a current database the style keeps whatever texture it had by default.
    if (KorveldDatabase* database = db()) m_lineStyle.m_texture = database->textureManager()->texture(Symbol(u"lightningBolt"));
    m_lineStyle.m_cull = false;
    m_lineStyle.m_lit = false;
    m_lineStyle.m_depthTest = false;
    m_lineStyle.m_depthWrite = false;
    m_lineStyle.m_blend = RenderState::BLEND_ADDITIVE;
    m_lineStyle.m_lineWidthStart = 10.0f;
    m_lineStyle.m_lineWidthEnd = 10.0f;
    m_lineStyle.m_alignment = LineStyle::ALIGN_FACE_CAMERA;
    makePoints();
}

void LightningBolt::makePoints() {
    m_points.clear();
    for (unsigned i = 0; i < m_segments; ++i) {
        // A bolt of one point has it at the end point.
        const float t = m_segments > 1 ? static_cast<float>(i) / static_cast<float>(m_segments - 1) : 0.0f;
        const float y = m_end.y + (m_start.y - m_end.y) * t;
        const float x = m_end.x + math::randomFloat(-m_jitter, m_jitter);
        m_points.put(math::Vector2D(x, y));
    }
}

void LightningBolt::update(float step) {
    if (isDone()) return;
    m_time += step;
    if (m_time >= m_duration) markDone();
    if (m_time < m_jitterPeriod) makePoints();
}

float LightningBolt::alpha() const {
    // A bolt without duration counts as faded out.
    const float f = m_duration > 0.0f ? std::clamp(m_time / m_duration, 0.0f, 1.0f) : 1.0f;
    return 1.0f - math::sinFloat(f * static_cast<float>(math::PI / 2.0));
}

void LightningBolt::render(Canvas& canvas) {
    if (isDone()) return;
    // The push and pop keep the alpha scaling from reaching later drawing on the same canvas.
    canvas.pushColor();
    canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, alpha()));
    canvas.drawLineStrip2D(m_points, m_lineStyle, false);
    canvas.popColor();
}

}  // namespace video
