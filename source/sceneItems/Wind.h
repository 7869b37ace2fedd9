#pragma once
// video::Wind: one gust of wind, a soft textured streak along a wavy curve in
// local drawing coordinates. It waits for its start delay, blows for its
// travel time (fading in and out while a bright stretch of the texture runs
// from one end of the curve to the other), waits for its end delay and, when
// it loops, blows again along a new random curve. It follows absolute time
// through setTime.
//
// Dictionary form: "texture", "lineWidth", "numPoints" (at least 4), "length",
// "height", "windLength", "startDelay", "travelTime", "endDelay", "loop".

#include <cstdint>

#include "math/CatmullRomSpline2D.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace bang {
class Dictionary;
}

namespace video {

class Wind : public Renderable {
public:
    enum State : std::int32_t { WAITING = 0, BLOWING = 1, ENDED = 2, FRESH = 3 };
    // Bounds the control points a gust reads from data.
    static constexpr std::uint32_t MAX_POINTS = 1024;

    Wind() = default;

    void read(const bang::Dictionary& dictionary);
    // Places the gust at the absolute time (wrapped by the whole cycle when it loops).
    void setTime(float time);
    // The time in the state grows; a waiting gust starts blowing after its delay.
    void update(float step) override;
    // The streak, only while blowing.
    void render(Canvas& canvas) override;
    void preload();
    math::Rectangle curveBounds() const { return m_curve.boundingRectangle(); }

    std::int32_t state() const { return m_state; }
    float time() const { return m_time; }
    const math::CatmullRomSpline2D& curve() const { return m_curve; }
    std::uint32_t numPoints() const { return m_numPoints; }
    Symbol texture() const { return m_texture; }

private:
    void setState(std::int32_t state);
    void rebuildCurve();

    std::int32_t m_state = FRESH;
    float m_time = 0.0f;
    math::CatmullRomSpline2D m_curve;
    Symbol m_texture{u"windBeam"};
    float m_lineWidth = 1.0f;
    std::uint32_t m_numPoints = 8;
    float m_length = 0.0f;
    float m_height = 0.0f;
    float m_windLength = 0.0f;
    float m_startDelay = 0.0f;
    float m_travelTime = 1.0f;
    float m_endDelay = 0.0f;
    bool m_loop = false;
};

}  // namespace video
