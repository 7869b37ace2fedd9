#pragma once
// video::LightningBolt: a short-lived jagged line of light between two points
// (the match-three shake pickup, the stone-stacking lightning special), drawn
// on the screen under a 2D projection. The polyline runs from the end point to
// the start point along the end point's x, every point shifted sideways at
// random by up to the jitter. While the bolt is younger than its jitter period
// it takes a new shape at every update; afterwards the shape stays while it
// fades out (alpha 1 - sin(f x pi/2) with f = time / duration). It marks itself
// done once its time reaches its duration, and then neither updates nor draws.

#include "container/Vector.h"
#include "math/Vector2D.h"
#include "video/LineStyle.h"
#include "video/RenderableObject.h"

namespace video {

class LightningBolt : public RenderableObject {
public:
    // Duration 1 s, jitter period 0.2 s; the line style: the texture
    // "lightningBolt" of the current asset database, no culling, lighting,
    // depth test or depth writes, additive blending, width 10 at both ends,
    // facing the camera. The points are made once.
    LightningBolt(const math::Vector2D& start, const math::Vector2D& end, unsigned segments, float jitter);

    void update(float step) override;
    void render(Canvas& canvas) override;

    // The alpha the bolt is drawn with now.
    float alpha() const;

    float time() const { return m_time; }
    float duration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    float jitterPeriod() const { return m_jitterPeriod; }
    const container::Vector<math::Vector2D>& points() const { return m_points; }
    LineStyle& lineStyle() { return m_lineStyle; }
    const LineStyle& lineStyle() const { return m_lineStyle; }

private:
    void makePoints();

    float m_time = 0.0f;
    float m_duration = 1.0f;
    float m_jitterPeriod = 0.2f;
    container::Vector<math::Vector2D> m_points;
    LineStyle m_lineStyle;
    math::Vector2D m_start;
    math::Vector2D m_end;
    unsigned m_segments;
    float m_jitter;
};

}  // namespace video
