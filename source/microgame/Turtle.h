#pragma once
// microgame::pirateScrolls::Turtle: the sea turtle the monkey rides in the
// pirate-scrolls microgame. A click sends it on a smooth loop around the
// clicked point and back (a Catmull-Rom path followed by arc length, slower
// near its ends); a scroll that was clicked is collected when the turtle's
// place on the screen meets it. When no scroll remains it swims to the middle
// of the window and celebrates. A trail of bubbles follows it on the screen.
//
// States: 0 idle, 1 swimming a loop, 2 swimming out after the last scroll,
// 3 celebrating, 4 done (outside the quest only: it swims its way out again
// and stays there).
//
// The turtle moves in the turtle plane: the plane through it facing the
// camera (z constant for the level's camera).

#include <cstdint>

#include "math/CatmullRomSpline3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

class ParticleSystem;

namespace microgame::pirateScrolls {

class Level;
class Scroll;

class Turtle : public video::Renderable3D {
public:
    enum State : std::int32_t {
        IDLE = 0,
        SWIMMING_LOOP = 1,
        SWIMMING_OUT = 2,
        CELEBRATING = 3,
        DONE = 4,
    };

    // Idle at the origin, heading 0, scale 1, nothing held; its bubble trail
    // ("bubbleTrail") not emitting.
    explicit Turtle(Level& level);
    // Deletes the bubble trail.
    ~Turtle() override;
    Turtle(const Turtle&) = delete;
    Turtle& operator=(const Turtle&) = delete;

    // In the main pass only: the rider ("monkeyRideTurtle", "...Swim",
    // "...Celebrate" by state) at its place, facing the camera, turned by the
    // heading (upright: mirrored when heading left), with the scrolls it
    // holds on its node "scrolls" except while celebrating.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    // The state's clock, the bubbles, then what the state does.
    void update(float step);
    // A click: while idle a round trip around the point, while swimming a
    // loop a new loop from where it is; otherwise nothing. The scroll (may be
    // null) becomes the one to collect.
    void swimTo(const math::Vector3D& target, Scroll* scroll);
    // The point of the turtle plane under the screen point; the turtle's
    // place (one warning) when the screen's line misses the plane.
    math::Vector3D screenToTurtlePlane(const math::Vector2D& screenPoint);
    // The bubble trail, in window pixels.
    void renderBubbles(video::Canvas& canvas);
    // Done (state 4), and done for more than 2 seconds.
    void leave() { setState(DONE); }
    bool hasLeft() const { return m_state == DONE && m_stateTime > 2.0f; }

    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    const math::Vector3D& home() const { return m_home; }
    void setHome(const math::Vector3D& home) { m_home = home; }
    void setPosition(const math::Vector3D& position) { m_position = position; }
    // Degrees in [0, 360), clockwise from +x as the last motion went.
    float heading() const { return m_heading; }
    float scale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    Scroll* targetScroll() const { return m_targetScroll; }
    // The scroll the level no longer holds is no target any more.
    void forgetScroll(const Scroll* scroll);
    const math::CatmullRomSpline3D& path() const { return m_path; }
    float distance() const { return m_distance; }
    std::int32_t heldScrolls() const { return m_heldScrolls; }
    ParticleSystem* bubbleTrail() const { return m_bubbleTrail; }

private:
    void followPath(float step);
    void checkCollect();
    void planRoundTrip(const math::Vector3D& target, Scroll* scroll);
    void planRedirect(const math::Vector3D& target, Scroll* scroll);
    void planExit();
    // The loop's two side points around the target (relative to it).
    void loopAround(const math::Vector3D& target, math::Vector2D& u, math::Vector2D& v) const;
    // The path through the points, rebuilt.
    void setPath(std::initializer_list<math::Vector3D> points);

    Level& m_level;
    std::int32_t m_state = IDLE;
    float m_stateTime = 0.0f;
    math::Vector3D m_home;
    math::Vector3D m_position;
    float m_heading = 0.0f;
    float m_scale = 1.0f;
    Scroll* m_targetScroll = nullptr;
    math::CatmullRomSpline3D m_path;
    ParticleSystem* m_bubbleTrail = nullptr;
    float m_distance = 0.0f;
    std::int32_t m_heldScrolls = 0;
};

}  // namespace microgame::pirateScrolls
