#pragma once
// cascade::FallingPiece: a fruit that popped off the board. It drops to the
// catch line near the bottom of the screen, rolls and bounces toward the
// fruit catcher and is eaten; in a level with a pirate tower it flies on an
// arc into the tower and hurts it. Without either it falls away and is done
// 3 s later. The level owns it.

#include <memory>

#include "math/Spatial3D.h"
#include "math/Vector3D.h"

class ParticleSystem;

namespace video {
class Canvas;
}

namespace cascade {

class FruitCatcher;
class PirateTower;

class FallingPiece : public math::Spatial3D {
public:
    enum State { FLYING = 0, LANDED = 1, SPLASHED = 2, DONE = 3 };
    static constexpr float GRAVITY = 37.5f;
    static constexpr float ROLL_SPEED = 6.0f;
    // The launch speeds tried toward a tower.
    static constexpr float SLOWEST_LAUNCH = 5.0f;
    static constexpr float FASTEST_LAUNCH = 105.0f;

    // A fruit of the colour at the position; `catchLine` is the board y it
    // lands on.
    FallingPiece(int colour, const math::Vector3D& position, float catchLine);
    ~FallingPiece() override;
    FallingPiece(const FallingPiece&) = delete;
    FallingPiece& operator=(const FallingPiece&) = delete;

    void update(float step);
    void render(video::Canvas& canvas);
    void setCatcher(FruitCatcher* catcher) { m_catcher = catcher; }
    // Launches it on an arc into a target point of the tower.
    void targetTower(PirateTower& tower);
    void forgetCatcher(const FruitCatcher* catcher) {
        if (m_catcher == catcher) m_catcher = nullptr;
    }
    void forgetTower(const PirateTower* tower) {
        if (m_tower == tower) m_tower = nullptr;
    }
    void setState(int state);
    bool isDone() const { return m_state == DONE; }

    int state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    int colour() const { return m_colour; }
    const math::Vector3D& velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }
    float spin() const { return m_spin; }
    bool isCatchable() const { return m_catchable; }
    void setCatchable(bool catchable) { m_catchable = catchable; }
    FruitCatcher* catcher() const { return m_catcher; }
    const math::Vector3D& aimedAt() const { return m_aimedAt; }

private:
    bool hasTaker() const;
    // Caught by the catcher or in the tower; true when it entered state 2.
    bool reach();
    void roll();

    int m_state = FLYING;
    float m_timeInState = 0.0f;
    int m_colour;
    math::Vector3D m_velocity;
    float m_angle = 15.0f;
    float m_spin;
    float m_totalTime = 0.0f;
    float m_catchLine;
    FruitCatcher* m_catcher = nullptr;
    PirateTower* m_tower = nullptr;
    std::unique_ptr<ParticleSystem> m_splash;
    bool m_catchable = true;
    math::Vector3D m_aimedAt;
};

}  // namespace cascade
