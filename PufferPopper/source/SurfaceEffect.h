#pragma once
// pufferPopper::SurfaceEffect: a short-lived decoration the game's scripts
// put on or above the water of the normal level: a billboard, a skeleton, a
// particle system or any mix, laid flat on the water unless told otherwise,
// drifting at a constant velocity, ending after its lifespan or, without one,
// when its particle system has finished. The level owns it, updates it and
// deletes it once it is done.
//
// Keys read, in this order (absent keys keep the value; a key of the wrong
// type is reported and left aside): "lifespan" (seconds; negative: no limit),
// "billboard" (a billboard dictionary; replaces the earlier billboard),
// "skeleton" (symbol), "particleSystem" (symbol; replaces the earlier system),
// "position" and "velocity" (three numbers), "angle" (degrees about the view
// axis), "scale" (two numbers) and "alignToSurface" (symbol; anything but
// false is true).
//
// The builtin "surfaceEffect" (a dictionary of these keys) makes one in the
// normal level.

#include <cstdint>

#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "video/Renderable3D.h"

class Billboard3D;
class ParticleSystem;

namespace animation {
class Skeleton;
}
namespace bang {
class Dictionary;
class Interpreter;
}  // namespace bang

namespace pufferPopper {

class SurfaceEffect : public video::Renderable3D, public math::Spatial3D {
public:
    SurfaceEffect() = default;
    // Deletes the billboard and the particle system.
    ~SurfaceEffect() override;
    SurfaceEffect(const SurfaceEffect&) = delete;
    SurfaceEffect& operator=(const SurfaceEffect&) = delete;

    void read(const bang::Dictionary& dictionary);
    // The age grows, the position drifts, the billboard and the particle
    // system advance (the skeleton is posed at the age when drawn).
    void update(float step);
    // The lifespan decides when it is not negative; otherwise a particle
    // system decides; otherwise never.
    bool isDone() const;
    // On whatever pass the level draws it: at the position, flat when aligned
    // to the surface, turned by the angle, scaled by scale / 32; then the
    // billboard, the skeleton and the particle system.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    float age() const { return m_age; }
    float lifespan() const { return m_lifespan; }
    float angle() const { return m_angle; }
    const math::Vector3D& velocity() const { return m_velocity; }
    const math::Vector2D& scale() const { return m_scale; }
    Billboard3D* billboard() const { return m_billboard; }
    animation::Skeleton* skeleton() const { return m_skeleton; }
    ParticleSystem* particleSystem() const { return m_particleSystem; }
    bool alignToSurface() const { return m_alignToSurface; }

private:
    float m_age = 0.0f;
    float m_lifespan = -1.0f;
    float m_angle = 0.0f;
    math::Vector3D m_velocity;
    math::Vector2D m_scale = math::Vector2D(1.0f, 1.0f);
    Billboard3D* m_billboard = nullptr;
    animation::Skeleton* m_skeleton = nullptr;
    ParticleSystem* m_particleSystem = nullptr;
    bool m_alignToSurface = true;
};

// The builtin "surfaceEffect": pops a dictionary and makes a surface effect of
// it in the normal level. An empty stack, an operand that is no dictionary or
// no normal level: one report, nothing made. Pushes nothing.
void builtin_surfaceEffect(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace pufferPopper
