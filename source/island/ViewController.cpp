#include "island/ViewController.h"

#include <algorithm>

#include "video/Camera.h"

namespace island {

namespace {

// At least 1 (and 1 for no number).
float atLeastOne(float zoom) { return zoom >= 1.0f ? zoom : 1.0f; }

void applyView(video::Camera& camera, const math::Vector2D& fieldOfView, const math::Vector2D& centre, float zoom) {
    const math::Vector2D half(ViewController::WINDOW_WIDTH / 2, ViewController::WINDOW_HEIGHT / 2);
    camera.setProjectionOffset(math::Vector2D((centre.x - half.x) * -zoom, (centre.y - half.y) * -zoom));
    camera.setFieldOfView(math::Vector2D(fieldOfView.x / zoom, fieldOfView.y / zoom));
}

}  // namespace

float ViewController::fraction() const { return m_duration > m_time ? m_time / m_duration : 1.0f; }

math::Vector2D ViewController::currentCentre() const {
    const float f = fraction();
    return math::Vector2D(m_startCentre.x + (m_targetCentre.x - m_startCentre.x) * f,
                          m_startCentre.y + (m_targetCentre.y - m_startCentre.y) * f);
}

float ViewController::currentZoom() const { return m_startZoom + (m_targetZoom - m_startZoom) * fraction(); }

void ViewController::panTo(const math::Vector2D& centre, float zoom, float duration, bool flag) {
    m_time = 0.0f;
    m_duration = duration;
    m_startCentre = m_targetCentre;
    m_startZoom = m_targetZoom;
    m_targetCentre = clamp(centre, zoom);
    m_targetZoom = atLeastOne(zoom);
    m_flag = flag;
}

void ViewController::jumpTo(const math::Vector2D& centre, float zoom) {
    m_time = 0.0f;
    m_duration = 0.0f;
    m_startCentre = m_targetCentre = clamp(centre, zoom);
    m_startZoom = m_targetZoom = atLeastOne(zoom);
}

void ViewController::reset() { jumpTo(math::Vector2D(WINDOW_WIDTH / 2, WINDOW_HEIGHT / 2), 1.0f); }

math::Vector2D ViewController::clamp(const math::Vector2D& centre, float zoom) const {
    // An island without a backdrop (or whose picture is missing) has no
    // extent to keep the view inside: the view goes where it is sent. Held
    // to empty bounds, it would slide half a window off the island and the
    // items there would count as off screen.
    if (!(m_bounds.m_w > 0.0f) || !(m_bounds.m_h > 0.0f)) return centre;
    const float z = atLeastOne(zoom);
    const float reachX = (z * m_bounds.m_w - WINDOW_WIDTH) / 2;
    const float reachY = (z * m_bounds.m_h - WINDOW_HEIGHT) / 2;
    // The low end wins where the backdrop is smaller than the window.
    auto clampTo = [](float value, float reach) { return std::max(-reach, std::min(value, reach)); };
    const float gx = clampTo(z * (centre.x - WINDOW_WIDTH / 2), reachX);
    const float gy = clampTo(z * (centre.y - WINDOW_HEIGHT / 2), reachY);
    return math::Vector2D(WINDOW_WIDTH / 2 + gx / z, WINDOW_HEIGHT / 2 + gy / z);
}

float ViewController::apply(video::Camera& camera, const math::Vector2D& fieldOfView) const {
    const float zoom = currentZoom();
    applyView(camera, fieldOfView, currentCentre(), zoom);
    return zoom;
}

void ViewController::applyTarget(video::Camera& camera, const math::Vector2D& fieldOfView) const {
    applyView(camera, fieldOfView, m_targetCentre, m_targetZoom);
}

}  // namespace island
