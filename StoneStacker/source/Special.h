#pragma once
// stoneStacker::Special: a marble in the special dock, one of the five kinds
// of special a stone may hide (TableauSection.h names them). It flies into the
// dock (0.6 s, growing from 0.2 to full size), then rolls and settles under
// the dock's gravity (toward -y: window pixels, y up), and is used by a click:
// "specialClicked" runs at its screen position and its agent comes into play
// (SpecialAgent.h).
//
// States: 2 made, 0 entering, 1 docked. Entering the dock sends the tutorial
// event "specialDocked<Kind>" ("specialDockedHammer", ...).

#include <cstdint>

#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "video/Renderable.h"

namespace video {
class Canvas;
}

namespace stoneStacker {

class Special : public math::Spatial2D, public video::Renderable {
public:
    enum State : std::int32_t { ENTERING = 0, DOCKED = 1, MADE = 2 };
    static constexpr float RADIUS = 32.0f;

    explicit Special(std::int32_t kind);
    ~Special() override = default;

    std::int32_t kind() const { return m_kind; }
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float rollAngle() const { return m_rollAngle; }
    void setRollAngle(float degrees) { m_rollAngle = degrees; }
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered) { m_hovered = hovered; }
    bool touchedWall() const { return m_touchedWall; }
    const math::Vector2D& previousPosition() const { return m_previousPosition; }
    const math::Vector2D& enterTarget() const { return m_enterTo; }

    // The flight into the dock, from where it is now.
    void startEntering(const math::Vector2D& target);
    // Whether the point lies within the marble's radius.
    bool isUnder(const math::Vector2D& point) const;
    // Pushed out of the wall (a point and its normal) to its radius.
    void collideWithWall(const math::Vector2D& point, const math::Vector2D& normal);
    // Two docked marbles pushed apart.
    static void collide(Special& a, Special& b);
    // The roll after the frame's motion.
    void roll();
    // "specialClicked" and the kind's agent.
    void activate();

    void update(float step) override;
    void render(video::Canvas& canvas) override;
    // The kind's name in the engine's strings above the marble, kept 10
    // pixels inside the window.
    void renderLabel(video::Canvas& canvas);

private:
    std::int32_t m_kind = 0;
    std::int32_t m_state = MADE;
    float m_stateTime = 0.0f;
    float m_clock = 0.0f;
    float m_rollAngle = 0.0f;
    bool m_hovered = false;
    math::Vector2D m_previousPosition;
    math::Vector2D m_wallNormal;
    bool m_touchedWall = false;
    math::Vector2D m_enterFrom;
    math::Vector2D m_enterTo;
    float m_enterDuration = 0.0f;
};

}  // namespace stoneStacker
