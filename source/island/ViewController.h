#pragma once
// island::ViewController: the pan and zoom of an island's view over its fixed
// camera, kept as a timed linear move from a start to a target and applied to
// the camera every frame: the pan becomes the camera's screen offset, the zoom
// divides its field of view. Centres are points of the 800 by 600 window; the
// view stays inside the backdrop's bounds (when the backdrop has any).

#include "math/Rectangle.h"
#include "math/Vector2D.h"

namespace video {
class Camera;
}

namespace island {

class ViewController {
public:
    // The window the island is shown in.
    static constexpr float WINDOW_WIDTH = 800.0f;
    static constexpr float WINDOW_HEIGHT = 600.0f;

    // A move over the duration (seconds) to the centre and zoom (at least 1),
    // starting where the previous move was heading. The flag is kept.
    void panTo(const math::Vector2D& centre, float zoom, float duration, bool flag);
    // The view there at once.
    void jumpTo(const math::Vector2D& centre, float zoom);
    // The window's centre at zoom 1.
    void reset();
    const math::Rectangle& bounds() const { return m_bounds; }
    void setBounds(const math::Rectangle& bounds) { m_bounds = bounds; }
    void advance(float dt) { m_time += dt; }

    math::Vector2D currentCentre() const;
    float currentZoom() const;
    const math::Vector2D& targetCentre() const { return m_targetCentre; }
    float targetZoom() const { return m_targetZoom; }
    bool flag() const { return m_flag; }
    // The centre moved so that the view at the zoom stays inside the bounds.
    math::Vector2D clamp(const math::Vector2D& centre, float zoom) const;

    // The current centre and zoom onto the camera with the field of view; the
    // current zoom.
    float apply(video::Camera& camera, const math::Vector2D& fieldOfView) const;
    // The target's instead (on a copy of the camera, to see where a point
    // will be when the move ends).
    void applyTarget(video::Camera& camera, const math::Vector2D& fieldOfView) const;

private:
    float fraction() const;

    math::Rectangle m_bounds{0.0f, 0.0f, 0.0f, 0.0f};
    float m_time = 0.0f;
    float m_duration = 0.0f;
    math::Vector2D m_startCentre{WINDOW_WIDTH / 2, WINDOW_HEIGHT / 2};
    math::Vector2D m_targetCentre{WINDOW_WIDTH / 2, WINDOW_HEIGHT / 2};
    float m_startZoom = 1.0f;
    float m_targetZoom = 1.0f;
    bool m_flag = true;
};

}  // namespace island
