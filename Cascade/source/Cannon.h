#pragma once
// Cannons of the match-three minigame: cascade::Cannon turns toward a target
// point in the board plane, plays its firing animation and launches a
// cascade::Cannonball, which flies straight to the target leaving a sandy
// trail and acts when it arrives. The pirate tower's snowball cannons
// (cascade::SnowballCannon, drawn as a buzzard or a rooster) shoot
// cascade::Snowball, which freezes the piece it was aimed at.
//
// Angles are degrees clockwise from straight up the board (0 up, 90 right).
// Script events: "cannonBlast" when a cannon fires, "snowballSplat" when a
// snowball lands, each with the screen point pushed as [x y].

#include <memory>
#include <vector>

#include "Cascade/source/Grid.h"
#include "container/Ring.h"
#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace cascade {

class BoardHost;
class Cannonball;
class PirateTower;

class Cannon : public math::Spatial3D {
public:
    enum State { TURNING = 0, FIRING = 1, FIRED = 2 };

    // `host` hears of the shots; none is fine.
    explicit Cannon(BoardHost* host = nullptr);
    virtual void update(float step);
    virtual void render(video::Canvas& canvas);
    // Puts the ball at the cannon with the speed along the barrel.
    virtual void fire(Cannonball& ball, float speed);

    void aimAt(const math::Vector3D& point);
    void setAngle(float degrees);
    void setTurnSpeed(float degreesPerSecond) { m_turnSpeed = degreesPerSecond; }
    void setFireDuration(float seconds) { m_fireDuration = seconds; }
    void setScale(const math::Vector2D& scale) { m_scale = scale; }
    void setHost(BoardHost* host) { m_host = host; }
    const math::Vector3D& target() const { return m_target; }
    bool isAimed() const { return m_angle == m_targetAngle; }
    bool isFired() const { return m_state == FIRED; }
    int state() const { return m_state; }
    float angle() const { return m_angle; }
    float targetAngle() const { return m_targetAngle; }
    float fireTime() const { return m_fireTime; }

private:
    void setState(int state);
    void turn(float step);

    BoardHost* m_host;
    int m_state = TURNING;
    float m_timeInState = 0.0f;
    math::Vector3D m_target;
    float m_angle = 0.0f;
    float m_targetAngle = 0.0f;
    math::Vector2D m_scale{1.0f, 1.0f};
    float m_turnSpeed = 45.0f;
    float m_fireDuration = 0.0f;
    float m_fireTime = 0.0f;
};

class Cannonball : public math::Spatial3D {
public:
    Cannonball();
    virtual ~Cannonball() = default;
    Cannonball(const Cannonball&) = delete;
    Cannonball& operator=(const Cannonball&) = delete;

    virtual void update(float step);
    // The trail, then the ball.
    virtual void render(video::Canvas& canvas);
    virtual bool hasHit() const { return m_hit; }
    virtual bool isFinished() const { return m_finished; }
    // How near the target the ball hits.
    virtual float radius() const = 0;
    virtual void renderBall(video::Canvas& canvas);
    virtual void renderTrail(video::Canvas& canvas);
    virtual void onHit() { m_hit = true; }

    void setTarget(const math::Vector3D& point) { m_target = point; }
    const math::Vector3D& target() const { return m_target; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }
    const math::Vector3D& velocity() const { return m_velocity; }

protected:
    bool m_hit = false;
    bool m_finished = false;
    math::Vector3D m_target;
    math::Vector3D m_velocity;
    container::Ring<math::Vector3D> m_trail{5};
};

class Snowball : public Cannonball {
public:
    Snowball(PirateTower& tower, const math::Vector3D& target, const Address& cell);
    float radius() const override;
    // Freezes its piece fully when it still rests, and splashes.
    void onHit() override;

private:
    PirateTower& m_tower;
    Address m_cell;
};

class SnowballCannon : public math::Spatial3D {
public:
    enum State { IDLE = 0, AIMING = 1, SHOOTING = 2, RELOADING = 3 };
    enum Animation { AMBIENT = 0, READY = 1, FIRE = 2, HIT = 3 };
    enum Side { BUZZARD = 0, ROOSTER = 1 };

    explicit SnowballCannon(PirateTower& tower);
    ~SnowballCannon() override;
    // Also moves the cannon.
    void setPosition(const math::Vector3D& position) override;
    void setPosition(float x, float y, float z) override { setPosition(math::Vector3D(x, y, z)); }

    void update(float step);
    void render(video::Canvas& canvas);
    void aimAt(int column, int row);
    void fire() { setState(SHOOTING); }
    // Stuns it for about a second, unless it is stunned already.
    void hit();
    bool isIdle() const { return (m_state == IDLE || m_state == RELOADING) && m_stunTime <= 0.0f; }
    bool isAimed() const { return m_state == AIMING && m_cannon.isAimed() && m_stunTime <= 0.0f; }

    int state() const { return m_state; }
    int side() const { return m_side; }
    void setSide(int side);
    int animationKind() const { return m_animationKind; }
    Symbol animation() const { return m_animation; }
    float stunTime() const { return m_stunTime; }
    const Address& targetCell() const { return m_targetCell; }
    std::size_t snowballsInFlight() const { return m_snowballs.size(); }
    Cannon& cannon() { return m_cannon; }

private:
    void setState(int state);
    void setAnimationKind(int kind);

    PirateTower& m_tower;
    int m_state = IDLE;
    float m_time = 0.0f;
    int m_side;
    Cannon m_cannon;
    Address m_targetCell;
    std::vector<std::unique_ptr<Snowball>> m_snowballs;
    float m_stunTime = 0.0f;
    int m_animationKind = AMBIENT;
    int m_savedAnimationKind = AMBIENT;
    Symbol m_animation;
    float m_animationTime = 0.0f;
};

}  // namespace cascade
