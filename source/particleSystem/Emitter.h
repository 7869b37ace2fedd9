#pragma once
// EmitterDefinition: every setting of one emitter of a particle effect: how its
// particles look (a 3D billboard), where they are born (a spout), how they move
// (an optional mover), how many appear and how often, their start velocity,
// size and angle, and their colour, scale and rotation over their lives. A
// particle-system definition owns an ordered list of them; running emitters
// read them and never change them.
//
// Dictionary form: the keys below (each read only when present); the channels
// "rotation", "scale", "scaleX", "scaleY", "colorR", "colorG", "colorB" and
// "colorA" come from "channels" (math::Animatable). Writing emits "billboard" and
// "spout" always, "mover" when there is one, and every other field only when it
// differs from its default.
//
// Binary record (the particle-system cache): the billboard record, the spout
// record, then tagged fields, each written only when it differs from its
// default, in the tag order 0 to 9, 11, 10, 12 to 19, and the end tag 255:
//
//   0 mover record        5 angleIncrement f32      10 initialParticles u32   15 scale channel
//   1 lifespan f32        6 scaleVariance 2 f32     11 maxParticles i32       16 rotation channel
//   2 particleLifespan    7 velocityScalar f32      12 chargeThreshold f32    17 pointSpritesEnabled bool
//   3 alignment i32       8 initialVelocity 3 f32   13 particlesPerCharge u32 18 pointSpriteAttenuation 3 f32
//   4 angleVariance f32   9 randomInitialVelocity   14 colour channel         19 pointSpritesIn2D bool
//
// The channels are in the binary forms of the animated values; a channel is
// written unless it is empty (math/AnimatedFloat.h and its siblings), so the
// usual initial scale (1, 1) is always written, and an initial scale of (0, 0)
// without lists is not written at all and reads back as (1, 1). The reader
// accepts the tags in any order; a tag outside 0 to 19 carries no value and is
// skipped.

#include <cstdint>
#include <cstdio>

#include "math/AnimatedColor.h"
#include "math/AnimatedFloat.h"
#include "math/AnimatedVector2D.h"
#include "math/Animatable.h"
#include "math/Color.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

class EmitterBillboard;
class KorveldDatabase;
class Mover;
class Spout;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

class EmitterDefinition : public math::Animatable {
public:
    // How a new particle's angle is set.
    enum Alignment : std::int32_t {
        ALIGN_NONE = 0,          // the particle keeps its own angle
        ALIGN_TO_VELOCITY = 1,   // the angle follows the start velocity
    };

    static constexpr float DEFAULT_CHARGE_THRESHOLD = 0.033f;
    // The smallest charge threshold; data at or below it is raised to it, so
    // that emission always ends.
    static constexpr float MINIMUM_CHARGE_THRESHOLD = 0.0001f;

    // Every field at its default: no billboard, no spout, no mover.
    EmitterDefinition();
    // Deletes the billboard, the spout, the mover and the channels' lists.
    ~EmitterDefinition() override;

    // ---- channels (math::Animatable) --------------------------------------------
    // "rotation"; "scale", "scaleX", "scaleY"; "colorR", "colorG", "colorB",
    // "colorA"; null for any other name.
    math::FrameList* channel(Symbol name) const override;
    // Stores the list as the named channel's list, deleting the one it replaces;
    // another name goes to the base, which deletes the list.
    void setChannel(Symbol name, math::FrameList* list) override;

    // ---- dictionary form --------------------------------------------------------
    // Reads the keys present, in the order billboard, spout, mover, numbers and
    // vectors, "align", the initial channel values, the point-sprite keys, then
    // "channels". False, with a log line, when "spout" or "mover" names no type:
    // such an emitter is rejected by its owner.
    bool read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;

    // ---- binary form ------------------------------------------------------------
    // One emitter record into this (new) definition. False, with a log line, when
    // the bytes run out before the end tag or a spout or mover kind is unknown.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    // Whether the record can be written: every channel list has a binary form.
    bool canSerialize() const;
    // One emitter record. False, with a log line and nothing written, when
    // canSerialize is false; false when a write fails. An emitter without a
    // billboard is written with an empty one, one without a spout with a point
    // spout.
    bool serialize(KorveldDatabase* database, std::FILE* file) const;

    // ---- channels at a particle's age (seconds since birth) -----------------------
    Color colorAt(float age) const { return m_color.value(age); }
    math::Vector2D scaleAt(float age) const { return m_scale.value(age); }
    float rotationAt(float age) const { return m_rotation.value(age); }

    // Has the billboard's texture create its device object.
    void preload();

    // ---- fields -------------------------------------------------------------------
    EmitterBillboard* billboard() const { return m_billboard; }
    // Null only for data without "spout"; emitting then acts as a point spout.
    Spout* spout() const { return m_spout; }
    Mover* mover() const { return m_mover; }
    float lifespan() const { return m_lifespan; }
    float particleLifespan() const { return m_particleLifespan; }
    std::int32_t particleAlignment() const { return m_particleAlignment; }
    float angleVariance() const { return m_angleVariance; }
    float angleIncrement() const { return m_angleIncrement; }
    const math::Vector2D& scaleVariance() const { return m_scaleVariance; }
    float velocityScalar() const { return m_velocityScalar; }
    const math::Vector3D& initialVelocity() const { return m_initialVelocity; }
    float randomInitialVelocity() const { return m_randomInitialVelocity; }
    std::uint32_t initialParticles() const { return m_initialParticles; }
    std::int32_t maxParticles() const { return m_maxParticles; }
    float chargeThreshold() const { return m_chargeThreshold; }
    std::uint32_t particlesPerCharge() const { return m_particlesPerCharge; }
    const animation::AnimatedColor& colorChannel() const { return m_color; }
    const animation::AnimatedVector2D& scaleChannel() const { return m_scale; }
    const animation::AnimatedFloat& rotationChannel() const { return m_rotation; }
    bool pointSpritesEnabled() const { return m_pointSpritesEnabled; }
    const math::Vector3D& pointSpriteAttenuation() const { return m_pointSpriteAttenuation; }
    bool pointSpritesIn2D() const { return m_pointSpritesIn2D; }

    // Each replaces (and deletes) what it held; the definition takes ownership.
    void setBillboard(EmitterBillboard* billboard);
    void setSpout(Spout* spout);
    void setMover(Mover* mover);

private:
    // math::Animatable::read is reached through read(database, dictionary).
    using math::Animatable::read;

    EmitterBillboard* m_billboard = nullptr;
    Spout* m_spout = nullptr;
    Mover* m_mover = nullptr;
    float m_lifespan = -1.0f;
    float m_particleLifespan = 1.0f;
    std::int32_t m_particleAlignment = ALIGN_NONE;
    float m_angleVariance = 0.0f;
    float m_angleIncrement = 0.0f;
    math::Vector2D m_scaleVariance;
    float m_velocityScalar = 1.0f;
    math::Vector3D m_initialVelocity;
    float m_randomInitialVelocity = 0.0f;
    std::uint32_t m_initialParticles = 0;
    std::int32_t m_maxParticles = -1;
    float m_chargeThreshold = DEFAULT_CHARGE_THRESHOLD;
    std::uint32_t m_particlesPerCharge = 1;
    animation::AnimatedColor m_color;
    animation::AnimatedVector2D m_scale{math::Vector2D(1.0f, 1.0f)};
    animation::AnimatedFloat m_rotation;
    bool m_pointSpritesEnabled = false;
    math::Vector3D m_pointSpriteAttenuation{1.0f, 0.0f, 0.0f};
    bool m_pointSpritesIn2D = false;
};
