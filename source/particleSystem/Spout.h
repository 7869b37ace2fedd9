#pragma once
// Spouts: where a new particle is born relative to its particle system. Every
// emitter definition owns one. The class is picked by the "type" symbol of the
// spout's dictionary or by the kind byte of its binary record:
//
//   SpoutPoint   "point"   0   at the system's position
//   SpoutCircle  "circle"  1   on a ring between two radii in the system's x-y plane
//   SpoutSphere  "sphere"  2   in a shell between two radii
//   SpoutBox     "box"     3   in a box of half-sizes `extents`
//
// Binary record: the kind byte, then each class's part: a flag byte announcing
// the fields that differ from their defaults, then those fields (little-endian
// float32; a bool as one byte).
//
// Random numbers come from the run-time generator (math/Random.h).

#include <cstdio>

#include "math/Vector2D.h"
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

class Spout {
public:
    Spout() = default;
    virtual ~Spout() = default;
    Spout(const Spout&) = delete;
    Spout& operator=(const Spout&) = delete;

    virtual Symbol typeName() const = 0;
    // The class's keys; an absent key keeps the field.
    virtual void read(const bang::Dictionary& dictionary) {}
    // "type", then each key whose field differs from its default.
    virtual void write(bang::Dictionary& dictionary) const;
    // The class's part of the record. False, with a log line, when the bytes run out.
    virtual bool deserialize(file::BufferBinary& buffer) { return true; }
    // The kind byte, then the class's part. False when a write fails.
    virtual bool serialize(std::FILE* file) const;
    // Moves the new particle's position (which starts at the system's position)
    // to its birth point.
    virtual void emit(const math::Spatial3D& system, Particle& particle) const {}
    virtual unsigned char kind() const = 0;

    // The spout that "type" names ("sphere", "circle", "box", "point"), read
    // from the same dictionary; null for any other type (or none).
    static Spout* create(const bang::Dictionary& dictionary);
    // The spout of the kind byte, read from the rest of its record; null, with
    // a log line, for an unknown kind or when the bytes run out.
    static Spout* deserializeNew(file::BufferBinary& buffer);
};

class SpoutPoint : public Spout {
public:
    Symbol typeName() const override;
    unsigned char kind() const override { return 0; }
};

// A ring in the system's x-y plane: distance r, a random float between radiusMin
// and radiusMax, at a random whole number of degrees from 0 to 360, stretched per
// axis by scale. Nothing when radiusMax is 0. z is unchanged.
class SpoutCircle : public Spout {
public:
    Symbol typeName() const override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    void emit(const math::Spatial3D& system, Particle& particle) const override;
    unsigned char kind() const override { return 1; }

    float radiusMin = 0.0f;
    float radiusMax = 0.0f;
    math::Vector2D scale{1.0f, 1.0f};
};

// A shell: a random unit direction times a random float between radiusMin and
// radiusMax, stretched per axis by scale. Nothing when radiusMax is 0.
class SpoutSphere : public Spout {
public:
    Symbol typeName() const override;
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    void emit(const math::Spatial3D& system, Particle& particle) const override;
    unsigned char kind() const override { return 2; }

    float radiusMin = 0.0f;
    float radiusMax = 0.0f;
    math::Vector3D scale{1.0f, 1.0f, 1.0f};
};

// A box: on each axis with a half-size e that is not 0, centred: a random
// float between -|e| and |e|; not centred: between 0 and 2e (2e and 0 for a
// negative e). An axis of extent 0 stays.
class SpoutBox : public Spout {
public:
    Symbol typeName() const override;
    // "extents" (three numbers), "centered" (every value but the symbol false is true).
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    bool deserialize(file::BufferBinary& buffer) override;
    bool serialize(std::FILE* file) const override;
    void emit(const math::Spatial3D& system, Particle& particle) const override;
    unsigned char kind() const override { return 3; }

    math::Vector3D extents;
    bool centered = true;
};
