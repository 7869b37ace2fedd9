#pragma once
// Movers: how the live particles of an emitter move each frame. An emitter
// definition owns at most one; the running emitter calls step once per update,
// then move for each live particle. Chosen by the "type" symbol of the mover's
// dictionary or by the kind byte of its binary record:
//
//   MoverLinear   "linear"   0   velocity, acceleration and drag
//   MoverAngular  "angular"  1   swirls about the system's centre and expands
//
// Binary record: the kind byte, a flag byte announcing the fields that differ
// from their defaults, then those fields (little-endian float32).
//
// "The frame step" below is the framework's time step of the current frame
// (0.033 s when no framework runs).
//
// Several running systems may share one mover through their definition: the
// per-frame factor is worked out by step right before each emitter moves its
// own particles, on the single game thread.

#include <cstdio>

#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}
namespace math {
class Spatial3D;
}

class Particle;

class Mover {
public:
    Mover() = default;
    virtual ~Mover() = default;
    Mover(const Mover&) = delete;
    Mover& operator=(const Mover&) = delete;

    virtual Symbol typeName() const = 0;
    // Per-frame work before the particles are moved.
    virtual void step(float dt) {}
    // Moves one live particle.
    virtual void move(const math::Spatial3D& system, Particle& particle, float dt) const {}
    // The class's keys; an absent key keeps the field.
    virtual void read(const bang::Dictionary& dictionary) {}
    // "type", then each key whose field differs from its default.
    virtual void write(bang::Dictionary& dictionary) const;
    // The class's part of the record. False, with a log line, when the bytes run out.
    virtual bool deserialize(file::BufferBinary& buffer) { return true; }
    // The kind byte, then the class's part. False when a write fails.
    virtual bool serialize(std::FILE* file) const;
    virtual unsigned char kind() const = 0;

    // The mover that "type" names ("linear", "angular"), read from the same
    // dictionary; null for any other type (or none).
    static Mover* create(const bang::Dictionary& dictionary);
    // The mover of the kind byte, read from the rest of its record; null, with a
    // log line, for an unknown kind or when the bytes run out.
    static Mover* deserializeNew(file::BufferBinary& buffer);
};

// d = (position - previous) x (dt / frame step) + acceleration x dt x dt, kept
// by dragFactor = drag^dt; previous = position; position += d.
class MoverLinear : public Mover {
public:
    Symbol typeName() const override;
    void step(float dt) override;
    void move(const math::Spatial3D& system, Particle& particle, float dt) const override;
    // "drag" (number), "acceleration" (three numbers).
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    unsigned char kind() const override { return 0; }

    float drag = 1.0f;        // the part of the motion kept per second
    math::Vector3D acceleration;   // units per second squared
    float dragFactor = 1.0f;  // worked out by step
};

// The particle's offset from the system, in the system's x-y plane, is turned by
// rotation x dt degrees and multiplied by expansionFactor = expansion^dt; the
// particle is put there, in the system's z plane, plus acceleration x dt. Its
// own velocity takes no part.
class MoverAngular : public Mover {
public:
    Symbol typeName() const override;
    void step(float dt) override;
    void move(const math::Spatial3D& system, Particle& particle, float dt) const override;
    // "rotation", "expansion" (numbers), "acceleration" (three numbers).
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    unsigned char kind() const override { return 1; }

    float rotation = 0.0f;        // degrees per second
    float expansion = 1.0f;       // factor on the distance from the centre per second
    math::Vector3D acceleration;  // a drift in units per second
    float expansionFactor = 1.0f; // worked out by step
};

// The framework's time step of the current frame; 0.033 when no framework runs.
float particleFrameStep();
