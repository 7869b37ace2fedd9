/*
 * Builds movers from a dictionary's "type" symbol or a record's kind byte, and implements their
 * per-frame motion and both storage forms. step caches a power factor, and the const move then
 * uses that factor for each particle, so step must run before move in every update. The two forms
 * are symmetric: a key or flag bit is written only for a field that differs from its default, and
 * an absent key or clear bit leaves the field as it is.
 */
#include "particleSystem/Mover.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/Serialization.h"
#include "framework/Framework.h"
#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "misc/Log.h"
#include "particleSystem/Particle.h"
#include "particleSystem/ParticleKeys.h"

namespace keys = particle_keys;

namespace {
constexpr const char16_t* MOVER_READER = u"Mover::read";
}  // namespace

// MoverLinear divides by this value when it rescales a particle's last displacement.
float particleFrameStep() { return Framework::exists() ? Framework::instance()->frameStep() : 0.033f; }

// ---- Mover ---------------------------------------------------------------------

void Mover::write(bang::Dictionary& dictionary) const { dictionary.insert(keys::type(), bang::Token(typeName())); }

bool Mover::serialize(std::FILE* file) const { return file::serializeUChar(kind(), file); }

Mover* Mover::create(const bang::Dictionary& dictionary) {
    Symbol type;
    // The result is null unless the looked-up symbol equals "linear" or "angular".
    bang::lookup(dictionary, keys::type(), bang::TYPE_SYMBOL, type, MOVER_READER);
    Mover* mover = nullptr;
    if (type == keys::linear())
        mover = new MoverLinear();
    else if (type == keys::angular())
        mover = new MoverAngular();
    if (mover) mover->read(dictionary);
    return mover;
}

Mover* Mover::deserializeNew(file::BufferBinary& buffer) {
    unsigned char kind = 0;
    if (!file::deserializeUChar(kind, buffer)) return nullptr;
    Mover* mover = nullptr;
    switch (kind) {
    case 0:
        mover = new MoverLinear();
        break;
    case 1:
        mover = new MoverAngular();
        break;
    default:
        logReportf(u"Mover::deserializeNew: unknown mover kind %u", static_cast<unsigned>(kind));
        return nullptr;
    }
    // If the record is cut short, the half-built mover is deleted, so the caller gets null and
    // owns nothing.
    if (mover->deserialize(buffer)) return mover;
    delete mover;
    return nullptr;
}

// ---- MoverLinear ---------------------------------------------------------------

Symbol MoverLinear::typeName() const { return keys::linear(); }

// drag^dt turns a per-second retention into this frame's: drag 0.5 with dt 0.5 gives about 0.707,
// and two such frames keep 0.5 of the motion.
void MoverLinear::step(float dt) { dragFactor = std::pow(drag, dt); }

void MoverLinear::move(const math::Spatial3D&, Particle& particle, float dt) const {
    // Velocity is implied by the last displacement, which is scaled by dt / frameStep. For
    // example, d of 2 with dt 0.0165 and a step of 0.033 becomes 1, and when dt equals the step, d
    // is kept as is.
    math::Vector3D d = particle.position - particle.previous;
    // A frame step that is not positive cannot rescale: the last displacement is kept.
    const float frameStep = particleFrameStep();
    if (frameStep > 0.0f) d *= dt / frameStep;
    math::Vector3D pull = acceleration;
    pull *= dt * dt;
    d += pull;
    // dragFactor multiplies the sum, so drag damps the acceleration term too.
    d *= dragFactor;
    // previous takes the old position before the move, so the next frame's displacement is this
    // frame's d.
    particle.previous = particle.position;
    particle.position += d;
}

void MoverLinear::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::drag(), bang::TYPE_NUM, drag, MOVER_READER);
    bang::lookup(dictionary, keys::acceleration(), bang::TYPE_ARRAY, acceleration, MOVER_READER);
}

void MoverLinear::write(bang::Dictionary& dictionary) const {
    Mover::write(dictionary);
    if (drag != 1.0f) dictionary.insert(keys::drag(), bang::Token(drag));
    if (acceleration != math::Vector3D()) dictionary.insert(keys::acceleration(), acceleration.toArray());
}

// Flag bits are 1 for drag and 2 for acceleration. A field whose bit is clear keeps its current
// value, which on a new mover is the default.
bool MoverLinear::deserialize(file::BufferBinary& buffer) {
    unsigned char flags = 0;
    if (!file::deserializeUChar(flags, buffer)) return false;
    if ((flags & 1u) && !file::deserializeFloat(drag, buffer)) return false;
    if ((flags & 2u) && !acceleration.deserialize(buffer)) return false;
    return true;
}

bool MoverLinear::serialize(std::FILE* file) const {
    // A default mover writes only two bytes: kind 0 and flags 0.
    const bool storeAcceleration = acceleration != math::Vector3D();
    const unsigned char flags = (drag != 1.0f ? 1u : 0u) | (storeAcceleration ? 2u : 0u);
    // && short-circuits, so the first failed write stops the rest and the result is false.
    return Mover::serialize(file) && file::serializeUChar(flags, file) &&
           (!(flags & 1u) || file::serializeFloat(drag, file)) &&
           (!storeAcceleration || acceleration.serialize(file));
}

// ---- MoverAngular --------------------------------------------------------------

Symbol MoverAngular::typeName() const { return keys::angular(); }

// expansion 2 with dt 0.5 gives about 1.414 for that frame.
void MoverAngular::step(float dt) { expansionFactor = std::pow(expansion, dt); }

void MoverAngular::move(const math::Spatial3D& system, Particle& particle, float dt) const {
    // Only the x-y offset is turned and scaled. The new z is the centre's z plus acceleration.z ×
    // dt, so any z offset of the particle is lost.
    const math::Vector3D centre = system.position();
    const math::Vector3D offset = particle.position - centre;
    math::Vector2D q(offset.x, offset.y);
    // At 90 degrees per second, a dt of 0.5 turns the offset by 45 degrees.
    q.rotate(rotation * dt);
    q *= expansionFactor;
    math::Vector3D drift = acceleration;
    drift *= dt;
    math::Vector3D next(centre.x + q.x, centre.y + q.y, centre.z);
    next += drift;
    particle.previous = particle.position;
    particle.position = next;
}

void MoverAngular::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::rotation(), bang::TYPE_NUM, rotation, MOVER_READER);
    bang::lookup(dictionary, keys::expansion(), bang::TYPE_NUM, expansion, MOVER_READER);
    bang::lookup(dictionary, keys::acceleration(), bang::TYPE_ARRAY, acceleration, MOVER_READER);
}

void MoverAngular::write(bang::Dictionary& dictionary) const {
    Mover::write(dictionary);
    if (rotation != 0.0f) dictionary.insert(keys::rotation(), bang::Token(rotation));
    if (expansion != 1.0f) dictionary.insert(keys::expansion(), bang::Token(expansion));
    if (acceleration != math::Vector3D()) dictionary.insert(keys::acceleration(), acceleration.toArray());
}

// Flag bits are 1 for rotation, 2 for expansion and 4 for acceleration.
bool MoverAngular::deserialize(file::BufferBinary& buffer) {
    unsigned char flags = 0;
    if (!file::deserializeUChar(flags, buffer)) return false;
    if ((flags & 1u) && !file::deserializeFloat(rotation, buffer)) return false;
    if ((flags & 2u) && !file::deserializeFloat(expansion, buffer)) return false;
    if ((flags & 4u) && !acceleration.deserialize(buffer)) return false;
    return true;
}

bool MoverAngular::serialize(std::FILE* file) const {
    const bool storeAcceleration = acceleration != math::Vector3D();
    const unsigned char flags =
        (rotation != 0.0f ? 1u : 0u) | (expansion != 1.0f ? 2u : 0u) | (storeAcceleration ? 4u : 0u);
    return Mover::serialize(file) && file::serializeUChar(flags, file) &&
           (!(flags & 1u) || file::serializeFloat(rotation, file)) &&
           (!(flags & 2u) || file::serializeFloat(expansion, file)) &&
           (!storeAcceleration || acceleration.serialize(file));
}
