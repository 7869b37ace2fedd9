#pragma once
// water::Surf: a band of surf on a water (a render-settings record with a
// place, a start line and a cycle). Every cycle of totalTime seconds the band
// fades in over the first tenth, its far edge eases out from the start line to
// the full travel by 70 % of the cycle, and it fades out over the last 30 %.
// Cycles run from the first update on and never stop.
//
// A surf whose totalTime is not positive has no cycle: its time stays where it
// is and it is not drawn (colorNow is transparent, travelNow zero).
//
// Script form: "renderPass" (the render settings' dictionary), "position"
// (three numbers), "rotation" (degrees about the vertical), "start" (a spline's
// dictionary: a B-spline or Catmull-Rom line in the water's plane, replacing
// the old one), "travel" (two numbers), "totalTime" (seconds); absent keys keep
// their values. Writing gives "renderPass" when the settings write anything,
// "start" when there is a line, and the others when they differ from their
// defaults (zero, and totalTime 1).

#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/RenderSettings.h"

namespace math {
class Spline2D;
}

namespace water {

class Surf : public video::RenderSettings {
public:
    Surf() = default;
    // Deletes the start line.
    ~Surf();
    Surf(const Surf&) = delete;
    Surf& operator=(const Surf&) = delete;

    void read(Database* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    // Moves the cycle on by the step (wrapping into the cycle), then the render
    // settings' time.
    void update(float step);
    // The offset of the band's far edge from the start line now.
    math::Vector2D travelNow() const;
    // White with the band's opacity now.
    Color colorNow() const;
    bool hasCycle() const { return m_totalTime > 0.0f; }

    const math::Spline2D* start() const { return m_start; }
    // Takes ownership; the old line is deleted.
    void setStart(math::Spline2D* start);

    math::Vector3D m_position;
    float m_rotation = 0.0f;
    math::Vector2D m_travel;
    // Seconds into the current cycle.
    float m_cycleTime = 0.0f;
    float m_totalTime = 1.0f;

private:
    math::Spline2D* m_start = nullptr;
};

}  // namespace water
