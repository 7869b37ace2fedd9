#pragma once
// pufferPopper::Puffer: the puffer fish that pushes a chain, held inside the
// chain, which sets its place, age, heading and freeze time every frame.
// Younger than 2 s it rises out of the water (the skeleton "pufferRise");
// then it is a picture facing the camera: "pufferBack" while it heads away
// from the viewer (135 to 225 degrees), otherwise "pufferSmall", mirrored
// while it heads right (0 to 180 degrees); frozen, it shakes in its ice.

#include "PufferPopper/source/Freezable.h"
#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace pufferPopper {

class Puffer : public video::Renderable3D, public math::Spatial3D, public Freezable {
public:
    // What the picture shows at a heading.
    struct Look {
        Symbol texture;
        bool mirrored = false;
    };

    Puffer() = default;

    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    bool isBelowSurface() const { return m_position.y < -0.5f; }
    bool isAboveSurface() const { return m_position.y > 0.5f; }
    bool isAtSurface() const { return !isBelowSurface() && !isAboveSurface(); }
    bool isRising() const { return m_age < 2.0f; }
    float age() const { return m_age; }
    void setAge(float seconds) { m_age = seconds; }
    float heading() const { return m_heading; }
    void setHeading(float degrees) { m_heading = degrees; }
    static Look lookAt(float heading);

private:
    float m_age = 0.0f;
    float m_heading = 0.0f;
};

// A puffer still waiting, under the water, to bring out its chain: the
// picture "pufferSubmerged" with a faint shadow, facing the camera.
class PufferSubmerged : public video::Renderable3D, public math::Spatial3D {
public:
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }
    const math::Vector2D& scale() const { return m_scale; }
    void setScale(const math::Vector2D& scale) { m_scale = scale; }

private:
    math::Vector2D m_scale = math::Vector2D(1.0f, 1.0f);
};

// The emptied puffer of a chain that is gone: it leaps out of the water,
// falls back (the motion script "chainEmpty" at its splash) and sinks for
// 1.2 s; one whose chain was swallowed by the chain behind sinks at once.
class PufferDepleted : public video::Renderable3D, public math::Spatial3D {
public:
    PufferDepleted() = default;

    void update(float step);
    // Sinking from now on, without the leap.
    void startSinking();
    bool isSinking() const { return m_sinking; }
    bool isFinished() const { return m_sinking && m_age > 1.2f; }
    float age() const { return m_age; }
    const math::Vector3D& velocity() const { return m_velocity; }
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

private:
    math::Vector3D m_velocity = math::Vector3D(0.0f, 10.0f, 0.0f);
    float m_age = 0.0f;
    bool m_sinking = false;
};

// A pellet of the shower pickup: it flies straight to its target at
// "showerSpeed", popping every bubble it passes within 1 unit of, then
// splashes (the motion script "showerPelletSplash") and fades for 0.5 s.
class Pellet : public video::Renderable3D, public math::Spatial3D {
public:
    enum State : std::int32_t { FALLING = 0, SPLASHING = 1, FINISHED = 2 };

    Pellet() = default;

    void update(float step);
    void setState(std::int32_t state);
    bool isFinished() const { return m_state == FINISHED; }
    std::int32_t state() const { return m_state; }
    const math::Vector3D& target() const { return m_target; }
    void setTarget(const math::Vector3D& target) { m_target = target; }
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

private:
    void popBubblesNear();

    std::int32_t m_state = FALLING;
    float m_stateTime = 0.0f;
    math::Vector3D m_target;
};

}  // namespace pufferPopper
