#pragma once
// Effect3D: a particle system placed in a 3D scene as a fire-and-forget visual.
// It has a position and a velocity (units per second), a scale, an angle
// (degrees), a colour, an optional lifespan (negative: none), an alignment and
// its own depth settings; it moves, ages, draws its particle system in the main
// render pass (the empty symbol) and reports when it is finished, after which
// its list deletes it (video/Effect3DList.h).
//
// Alignment: 0 "xy" (turned by the angle about (0, 0, -1)), 1 "xz" (laid flat:
// a quarter turn about (-1, 0, 0) first), 2 "faceCamera" (the camera's rotation
// first; the default).
//
// Dictionary keys (each optional; an absent key keeps the field): "position",
// "velocity" (three numbers), "scale", "angle", "lifespan" (numbers), "color"
// (four numbers), "depthTest", "depthWrite" (truth values), "alignment" ("xy",
// "xz" or "faceCamera"; any other symbol keeps the alignment).
//
// Binary record (little-endian): the definition's name (Symbol binary form), the
// position (3 floats), the age (float), a flag byte (bit 0 velocity not zero,
// bit 1 scale not 1, bit 2 angle not 0, bit 3 never set, bit 4 colour not white,
// bit 5 lifespan not -1, bit 6 depthTest, bit 7 depthWrite), then velocity (3
// floats), scale, angle, colour (4 floats) and lifespan, each only when its bit
// is set. The alignment is not stored: a read effect faces the camera.
//
// The particle systems are made by the particle-system library, which lies
// above this one: it installs an Effect3DParticles at start-up. An effect keeps
// its system as the video::RenderableObject it is (updated, drawn, asked
// whether it is done and deleted through that base). Without an installed
// maker an effect has no system: it draws nothing and, without a lifespan, is
// finished at once.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "math/Color.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

namespace video {

class RenderableObject;

// Makes and steers the particle systems of 3D effects.
class Effect3DParticles {
public:
    Effect3DParticles() = default;
    Effect3DParticles(const Effect3DParticles&) = delete;
    Effect3DParticles& operator=(const Effect3DParticles&) = delete;
    virtual ~Effect3DParticles() = default;

    // A new running system of the definition of that name in the current asset
    // database (a placeholder, reported, for a name it does not hold), owned by
    // the caller; null when there is none to be had.
    virtual RenderableObject* create(Symbol definitionName) = 0;
    // Switches the emitting flag of every emitter of a system made by create.
    virtual void setEmitting(RenderableObject& system, bool emitting) = 0;
};

// The installed maker, or null.
Effect3DParticles* effect3DParticles();
// Installs the maker for the rest of the process (null: none); the previous one
// is deleted.
void installEffect3DParticles(std::unique_ptr<Effect3DParticles> particles);

class Effect3D : public Renderable3D {
public:
    enum Alignment : std::int32_t { ALIGN_XY = 0, ALIGN_XZ = 1, ALIGN_FACE_CAMERA = 2 };

    // The particle system of the named definition; the other fields at their
    // defaults, with the lifespan given.
    Effect3D(Symbol definitionName, float lifespan);
    // No system yet, lifespan -1 (the binary reader fills it).
    Effect3D();
    // Deletes the system.
    ~Effect3D() override;
    Effect3D(const Effect3D&) = delete;
    Effect3D& operator=(const Effect3D&) = delete;

    // ---- Renderable3D -------------------------------------------------------------------------
    // Nothing outside the main pass or once finished. Otherwise, with the
    // canvas's view camera when it has one (else its camera): the depth
    // overrides (only where none is pushed yet), the matrix moved to the
    // position (on screen with a view camera), turned by the alignment and the
    // angle and scaled (times the projected radius with a view camera), the
    // colour multiplied in when not white; then the particle system draws.
    void render3D(Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    // Nothing once finished; otherwise ages, moves by the velocity and updates
    // the particle system.
    void update(float step);
    // The lifespan (when not negative) has passed; otherwise the particle system
    // is done (an effect without a system always is).
    bool isFinished() const;
    void setEmitting(bool emitting);
    void read(const bang::Dictionary& dictionary);

    // The binary record (see the top of this file). False when a write fails.
    bool serialize(std::FILE* file) const;
    // Into a new effect (made with the empty constructor). False, with a log
    // line, when the record is damaged or cut short.
    bool deserialize(file::BufferBinary& buffer);

    // ---- fields -------------------------------------------------------------------------------
    Symbol definitionName() const { return m_definitionName; }
    RenderableObject* system() const { return m_system; }
    void setPosition(const math::Vector3D& position) { m_position = position; }
    const math::Vector3D& velocity() const { return m_velocity; }
    void setVelocity(const math::Vector3D& velocity) { m_velocity = velocity; }
    float scale() const { return m_scale; }
    void setScale(float scale) { m_scale = scale; }
    float angle() const { return m_angle; }
    void setAngle(float degrees) { m_angle = degrees; }
    const Color& color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    float age() const { return m_age; }
    float lifespan() const { return m_lifespan; }
    void setLifespan(float lifespan) { m_lifespan = lifespan; }
    bool depthTest() const { return m_depthTest; }
    void setDepthTest(bool on) { m_depthTest = on; }
    bool depthWrite() const { return m_depthWrite; }
    void setDepthWrite(bool on) { m_depthWrite = on; }
    std::int32_t alignment() const { return m_alignment; }
    void setAlignment(std::int32_t alignment) { m_alignment = alignment; }

private:
    void makeSystem(Symbol definitionName);

    Symbol m_definitionName;
    RenderableObject* m_system = nullptr;
    math::Vector3D m_position;
    math::Vector3D m_velocity;
    float m_scale = 1.0f;
    float m_angle = 0.0f;
    Color m_color;
    float m_age = 0.0f;
    float m_lifespan = -1.0f;
    bool m_depthTest = false;
    bool m_depthWrite = false;
    std::int32_t m_alignment = ALIGN_FACE_CAMERA;
};

}  // namespace video
