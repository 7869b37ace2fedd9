#pragma once
// ParticleSystemDefinition: a named particle effect: a name and an ordered list
// of owned emitter definitions. Running particle systems are made from it and
// keep pointers to it and its emitters, so a definition is not changed or
// deleted while systems made from it run.
//
// Dictionary form: "name" (a symbol) and "emitters" (an array of emitter
// dictionaries).
//
// Binary record (one definition of the particle-system cache):
//   name           the binary Symbol form
//   emitter count  1 byte
//   emitters       that many emitter records (particleSystem/Emitter.h)

#include <cstdio>

#include "container/Vector.h"
#include "misc/Symbol.h"

class EmitterDefinition;
class KorveldDatabase;
class ParticleSystem;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}
namespace math {
class Vector2D;
class Vector3D;
}  // namespace math

class ParticleSystemDefinition {
public:
    // The most emitters a binary record can count.
    static constexpr unsigned MAX_SERIALIZED_EMITTERS = 255;

    // The empty name and no emitters.
    ParticleSystemDefinition();
    explicit ParticleSystemDefinition(Symbol name);
    // Deletes the emitter definitions.
    ~ParticleSystemDefinition();
    ParticleSystemDefinition(const ParticleSystemDefinition&) = delete;
    ParticleSystemDefinition& operator=(const ParticleSystemDefinition&) = delete;

    // ---- running systems (defined with ParticleSystem, the running system) -----
    // A new system of this definition at (0, 0, 0) with base angle 0; the
    // caller owns it.
    ParticleSystem* create();
    // At (x, y, 0) with that base angle (degrees; script builtins pass 0).
    ParticleSystem* createAt(const math::Vector2D& position, float baseAngle);
    ParticleSystem* createAt3D(const math::Vector3D& position, float baseAngle);

    Symbol name() const { return m_name; }
    void setName(Symbol name) { m_name = name; }

    unsigned emitterCount() const { return m_emitters.size(); }
    EmitterDefinition* emitter(unsigned index) const { return m_emitters.get(index); }
    // Appends an emitter definition; the definition takes ownership.
    void addEmitter(EmitterDefinition* emitter);
    // Deletes every emitter definition.
    void clearEmitters();

    // "name" when present becomes the name; "emitters" when present replaces the
    // emitter definitions: each element, which must be a dictionary, is read into
    // a new emitter definition. An element that is no dictionary, and an emitter
    // that its reader rejects, is left out with a log line.
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    // "name" always; "emitters" when there is at least one.
    void write(bang::Dictionary& dictionary) const;

    // One definition record into this (new) definition. False, with a log line,
    // when the record is damaged or cut short; the emitters read so far stay.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    // One definition record. Refused with a report, nothing written, when the
    // emitters do not fit the count byte (more than 255) or an emitter has no
    // binary form; false when a write fails.
    bool serialize(KorveldDatabase* database, std::FILE* file) const;

    // Every emitter's billboard has its texture create its device object.
    void preload();

private:
    Symbol m_name;
    container::Vector<EmitterDefinition*> m_emitters;
};
