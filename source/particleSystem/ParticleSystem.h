#pragma once
// ParticleSystem: one running particle effect made from a
// ParticleSystemDefinition. It runs one Emitter per emitter definition, in the
// definition's order. Each emitter owns a fixed ring of 128 particles: new ones
// are emitted in charges at a fixed interval and take the ring slots in order
// 0, 1, ..., 127, 0, ... (a new particle overwrites whatever lived in its slot),
// move by the definition's mover, age, and die after the particle lifespan.
//
// The system is a place in space (math::Spatial3D), a renderable that can
// finish (video::RenderableObject) and a 3D renderable (video::Renderable3D):
// owners update it with the frame's step, draw it, move it, tint it, restart
// it, stop it (markDone: no more particles; the live ones finish their lives)
// and ask whether it is done.
//
// Emission, per emitter and call (one call may emit several charges):
//   - nothing once the emitter's lifespan (when not negative) is exceeded, or
//     once maxParticles (when not -1) have been emitted since the last reset;
//   - while the charge reaches the charge threshold: particlesPerCharge
//     particles are born, then the threshold is taken off the charge.
// A particle is born at the system's position, moved to its birth point by the
// spout; its start displacement per frame step is the spout's offset times
// velocityScalar, plus initialVelocity turned by baseAngle + count x
// angleIncrement degrees about the system's axis, plus a random direction
// times randomInitialVelocity, all times the frame step (particleFrameStep).
//
// Running-state record (saveState, loadState; little-endian, float32):
//   position       2 floats (as2D) or 3
//   per emitter    age, charge (floats); count (its low 8 bits), next (the
//                  number of live particles), n = that number (bytes); n
//                  particle records; emitting, stopped (1-byte bools)
//   flag byte      bit 0 axis not (0, 0, -1), bit 1 baseAngle not 0, bit 2
//                  active, bit 3 carryParticles, bit 4 colour not white, bit 5
//                  scale not (1, 1, 1), bit 6 billboardAlignment not 0; then
//                  axis (3 floats), baseAngle, colour (4 floats), scale (3
//                  floats), billboardAlignment (a byte), each when its bit is set
//   particle       position, previous, origin (x, y and, unless as2D, z),
//                  age, a flag byte (bit 0 angle not 0, bit 1 scale not
//                  (1, 1)), angle, scale (2 floats), each when its bit is set
// Loaded particles take the slots 0 upwards; the next slot follows them.

#include <cstdint>
#include <cstdio>

#include "container/Vector.h"
#include "math/Color.h"
#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "particleSystem/Particle.h"
#include "video/Renderable3D.h"
#include "video/RenderableObject.h"

class EmitterDefinition;
class ParticleSystem;
class ParticleSystemDefinition;

namespace file {
class BufferBinary;
}

// One running emitter: a plain structure owned by its system.
class Emitter {
public:
    static constexpr unsigned RING_SIZE = 128;
    static constexpr unsigned RING_MASK = 0x7F;
    // The most particles one emission call gives birth to: data that asks for
    // more (a huge initialParticles, a tiny threshold after a long pause) would
    // only overwrite the ring again and again. The charges beyond it are
    // dropped, as are charges of an emitter whose particlesPerCharge is 0.
    static constexpr unsigned MAX_BIRTHS_PER_EMISSION = 1u << 16;

    // Every particle dead, scale (1, 1), owned by this emitter; not yet reset.
    Emitter(ParticleSystem& system, const EmitterDefinition& definition);
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    // Back to the start (also stopped cleared); emits the initial particles
    // when emitting.
    void reset();
    void emit();
    void update(float dt);
    // No live particle, and stopped, or maxParticles reached, or the lifespan over.
    bool isFinished() const;
    void killParticles();
    unsigned liveCount() const;

    ParticleSystem* system;
    const EmitterDefinition* definition;
    float age = 0.0f;
    float charge = 0.0f;
    std::int32_t count = 0;
    std::uint32_t next = 0;
    Particle particles[RING_SIZE];
    bool emitting = true;
    bool stopped = false;

private:
    void giveBirth(Particle& particle);
    // Keeps only the charge below one threshold (0 when that is not a number).
    void dropCharges(float threshold);
};

class ParticleSystem : public math::Spatial3D, public video::RenderableObject, public video::Renderable3D {
public:
    // At the position with the base angle (degrees); then restart. The
    // definition is not owned and must outlive the system.
    ParticleSystem(ParticleSystemDefinition& definition, const math::Vector3D& position, float baseAngle);
    ~ParticleSystem() override;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // ---- math::Spatial3D and video::Renderable3D ------------------------------------------
    math::Vector3D position() const override { return m_position; }
    // With carryParticles, every live particle (position, previous and origin)
    // moves by the same offset first.
    void setPosition(const math::Vector3D& position) override;
    void setPosition(float x, float y, float z) override { setPosition(math::Vector3D(x, y, z)); }
    // Draws as render, only in the main pass (the empty symbol).
    void render3D(video::Canvas& canvas, Symbol pass) override;

    // ---- video::RenderableObject ----------------------------------------------------------
    // Each emitter's update in order, while active.
    void update(float dt) override;
    // The canvas colour times the system's colour; every live particle in ring
    // slot order, emitter by emitter.
    void render(video::Canvas& canvas) override;
    // Every emitter finished (at once for a system without emitters).
    bool isDone() const override;
    // Stops every emitter: no further particles.
    void markDone() override;

    // ---- operations ------------------------------------------------------------------------
    void setPosition2D(const math::Vector2D& position) { setPosition(math::Vector3D(position.x, position.y, 0.0f)); }
    // Resets every emitter, stopped ones included.
    void restart();
    // Every particle dies; emission goes on.
    void killParticles();
    // Switches emission of every emitter; one switched on again starts with charge 0.
    void setEmitterFlag(bool emitting);
    void preload();
    // Kill the live particles behind the line or plane: those whose offset
    // from the point has a negative dot product with the normal (x and y only
    // for the line).
    void killParticlesBehindLine(const math::Vector2D& point, const math::Vector2D& normal);
    void killParticlesBehindPlane(const math::Vector3D& point, const math::Vector3D& normal);

    // The running-state record (see the top of this file). False when a write fails.
    bool saveState(std::FILE* file, bool as2D) const;
    // False, with a log line and the system unchanged, when the record is cut short or
    // counts more live particles than a ring holds.
    bool loadState(file::BufferBinary& buffer, bool as2D);

    // ---- fields ------------------------------------------------------------------------------
    ParticleSystemDefinition* definition() const { return m_definition; }
    unsigned emitterCount() const { return m_emitters.size(); }
    Emitter* emitter(unsigned index) const { return m_emitters.get(index); }
    const math::Vector3D& axis() const { return m_axis; }
    void setAxis(const math::Vector3D& axis) { m_axis = axis; }
    float baseAngle() const { return m_baseAngle; }
    void setBaseAngle(float degrees) { m_baseAngle = degrees; }
    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    bool carriesParticles() const { return m_carryParticles; }
    void setCarryParticles(bool carry) { m_carryParticles = carry; }
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    const math::Vector3D& scale() const { return m_scale; }
    void setScale(const math::Vector3D& scale) { m_scale = scale; }
    std::int32_t billboardAlignment() const { return m_billboardAlignment; }
    // 0 xy, 1 xz, 2 faceCamera: every particle is drawn so, whatever its billboard says.
    void setBillboardAlignment(std::int32_t alignment) { m_billboardAlignment = alignment; }

private:
    void renderParticle(video::Canvas& canvas, const Emitter& emitter, const Particle& particle);

    ParticleSystemDefinition* m_definition;
    container::Vector<Emitter*> m_emitters;
    math::Vector3D m_axis{0.0f, 0.0f, -1.0f};
    float m_baseAngle;
    bool m_active = true;
    bool m_carryParticles = false;
    Color m_color;
    math::Vector3D m_scale{1.0f, 1.0f, 1.0f};
    std::int32_t m_billboardAlignment = 0;
};
