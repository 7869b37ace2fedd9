#pragma once
// video::FadingTrail: a line strip through the recent positions of a moving
// thing (the firefly's glowing tail, the pirate minigame's flying shots). The
// owner adds its position every update and advances the trail's clock; each
// point is dropped once it is older than the lifetime, so the trail follows its
// owner and shrinks away when the owner stops. It is drawn from the newest
// point to the oldest with the owner's line style, taking the newest, the
// oldest and every stride-th point between.

#include <vector>

#include "math/Vector3D.h"
#include "video/LineStyle.h"

namespace video {

class Canvas;

class FadingTrail {
public:
    // `lifetime`: how long a point stays, in seconds.
    explicit FadingTrail(float lifetime);

    // Appends the position, stamped with the trail's clock.
    void addPoint(const math::Vector3D& position);
    // The clock moves on by the step; then every point older than the lifetime
    // goes.
    void advance(float step);
    // The strip through the points the stride selects (see selectedPoints).
    void render(Canvas& canvas);

    // Every n-th point is drawn; values below 1 count as 1.
    void setStride(int n);
    int stride() const { return m_stride; }

    // The indexes (oldest 0) of the points drawn, newest first: with n points,
    // the point c - 1 for c from n down to 1 when c is n, 1 or a multiple of
    // the stride.
    std::vector<unsigned> selectedPoints() const;

    unsigned pointCount() const { return static_cast<unsigned>(m_points.size()); }
    // Point i, oldest first.
    const math::Vector3D& point(unsigned i) const { return m_points[i]; }
    float time() const { return m_time; }
    float lifetime() const { return m_lifetime; }
    LineStyle& lineStyle() { return m_lineStyle; }
    const LineStyle& lineStyle() const { return m_lineStyle; }

private:
    float m_time = 0.0f;
    float m_lifetime;
    int m_stride = 1;
    LineStyle m_lineStyle;
    std::vector<math::Vector3D> m_points;
    std::vector<float> m_pointTimes;
};

}  // namespace video
