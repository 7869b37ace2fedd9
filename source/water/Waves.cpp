#include "water/Waves.h"

#include <algorithm>
#include <cmath>

#include "video/Canvas.h"
#include "video/RenderSettings.h"
#include "video/VertexBuffer.h"
#include "video/VertexFormat.h"

namespace water {

Waves::~Waves() {
    m_renderPasses.deleteAllValues();
    if (m_vertexBuffer) video::VertexBuffer::releaseBuffer(m_vertexBuffer);
}

void Waves::update(float step) {
    m_time += step;
    for (video::RenderSettings* pass : m_renderPasses) pass->advance(step);
    if (!isProjected()) return;
    const float level = m_waterLevel * m_heightScale;
    for (math::Vector3D& point : m_positions) point.y = level;
}

void Waves::render(video::Canvas& canvas) { canvas.renderWaves(*this); }

void Waves::setResolution(const Size2D& resolution) {
    m_resolution = resolution;
    const std::size_t count = static_cast<std::size_t>(resolution.w) * resolution.h;
    m_positions.assign(count, math::Vector3D(0.0f, 0.0f, 0.0f));
    m_texCoords.assign(count, math::Vector2D(0.0f, 0.0f));
    m_opacities.assign(count, 0.0f);
    m_cameraMatrices.m_valid = false;
}

void Waves::setScreenBounds(const math::Rectangle& bounds) {
    m_screenBounds = bounds;
    m_cameraMatrices.m_valid = false;
}

video::VertexBuffer* Waves::vertexBuffer(std::uint32_t count) {
    if (m_vertexBuffer && m_vertexBuffer->vertexCount() != count) {
        video::VertexBuffer::releaseBuffer(m_vertexBuffer);
        m_vertexBuffer = nullptr;
    }
    if (!m_vertexBuffer) m_vertexBuffer = video::VertexBuffer::createBuffer(count, video::FORMAT_COLORED_TEXTURED);
    return m_vertexBuffer;
}

void Waves::project(video::Camera& camera) {
    const std::uint32_t columns = m_resolution.w;
    const std::uint32_t rows = m_resolution.h;
    if (columns < 2 || rows < 2) return;
    if (!camera.matrices().m_valid) camera.updateMatrices();
    if (m_cameraMatrices.m_valid && camera.matrices() == m_cameraMatrices) return;
    m_cameraMatrices = camera.matrices();

    // The horizon: the water point straight ahead at the far clip distance.
    const math::Vector3D eye = camera.position();
    const float far = camera.clipFar();
    const float above = eye.y - m_waterLevel;
    math::Vector3D ahead = camera.forward();
    ahead.y = 0.0f;
    ahead.normalize();
    ahead *= std::sqrt(far * far + above * above);
    const float horizon = camera.project(math::Vector3D(eye.x, m_waterLevel, eye.z) + ahead).y;

    const math::Rectangle& bounds = m_screenBounds;
    float start = bounds.m_y;
    float end = std::min(horizon, bounds.m_y + bounds.m_h);
    if (eye.y < m_waterLevel) {
        start = bounds.m_y + bounds.m_h;
        end = std::max(horizon, bounds.m_y);
    }
    const float stepX = bounds.m_w / static_cast<float>(columns - 1);
    const float stepY = (end - start) / static_cast<float>(rows - 1);

    math::Vector3D farNormal = camera.forward();
    farNormal *= -1.0f;
    math::Vector3D farPoint = camera.forward();
    farPoint *= far;
    farPoint += eye;

    for (std::uint32_t i = 0; i < columns; ++i) {
        for (std::uint32_t j = 0; j < rows; ++j) {
            math::Vector3D near;
            math::Vector3D away;
            camera.screenToSegment(
                math::Vector2D(bounds.m_x + static_cast<float>(i) * stepX, start + static_cast<float>(j) * stepY), near,
                away);
            const math::Vector3D along = away - near;
            math::Vector3D point;
            bool onWater = false;
            if (along.y != 0.0f) {
                const float t = (m_waterLevel - near.y) / along.y;
                if (t > 0.0f && t <= 1.0f) {
                    math::Vector3D reach = along;
                    reach *= t;
                    point = near + reach;
                    onWater = true;
                }
            }
            float opacity = 0.0f;
            if (onWater) {
                if (j + 1 == rows) {
                    opacity = 0.0f;
                } else if (m_fresnelTransparency) {
                    const float share = static_cast<float>(j) / static_cast<float>(rows - 1);
                    const float o = m_opacityNear + (m_opacityFar - m_opacityNear) * share;
                    math::Vector3D view = point - eye;
                    view.normalize();
                    opacity = view.y > 0.0f ? o : (view.y + 1.0f) * o;
                } else {
                    opacity = 1.0f;
                }
            } else {
                // Beyond the horizon: on the far plane.
                const float facing = farNormal.dot(along);
                point = away;
                if (facing != 0.0f) {
                    math::Vector3D reach = along;
                    reach *= farNormal.dot(farPoint - near) / facing;
                    point = near + reach;
                }
            }
            m_positions[at(i, j)] = point;
            m_opacities[at(i, j)] = opacity;
            m_texCoords[at(i, j)] = math::Vector2D(point.x * m_textureScale.x, point.z * m_textureScale.y);
        }
    }
    update(0.0f);
}

}  // namespace water
