/*
 * Builds spouts from a dictionary or a binary record, writes them back, and moves each new
 * particle to its birth point. Spout::create picks the class from the "type" symbol and
 * deserializeNew picks it from the kind byte; each class then reads only its own fields. Writers
 * store a field only when it differs from its default. The binary part leads with a flag byte
 * whose bits say which fields follow, so the reader and writer must test the same bits in the same
 * order.
 */
#include "particleSystem/Spout.h"

#include <cmath>

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/Serialization.h"
#include "math/Random.h"
#include "math/Spatial3D.h"
#include "misc/Log.h"
#include "particleSystem/Particle.h"
#include "particleSystem/ParticleKeys.h"

namespace keys = particle_keys;

namespace {

constexpr const char16_t* SPOUT_READER = u"Spout::read";

// A random float for a box axis of half-size e.
float boxOffset(float e, bool centered) {
    // Centred: a random float between -|e| and |e|, so e = -2 gives a value from -2 to 2.
    if (centered) return math::randomFloat(-std::fabs(e), std::fabs(e));
    // Not centred: the range runs from 0 toward 2e, with the bounds swapped for a negative e so
    // the lower bound comes first. For example, e = 3 gives 0 to 6, and e = -3 gives -6 to 0.
    return e > 0.0f ? math::randomFloat(0.0f, 2.0f * e) : math::randomFloat(2.0f * e, 0.0f);
}

}  // namespace

// ---- Spout ---------------------------------------------------------------------

void Spout::write(bang::Dictionary& dictionary) const { dictionary.insert(keys::type(), bang::Token(typeName())); }

// The kind byte from kind() leads every record. Each subclass calls this first and then writes its
// own part.
bool Spout::serialize(std::FILE* file) const { return file::serializeUChar(kind(), file); }

Spout* Spout::create(const bang::Dictionary& dictionary) {
    Symbol type;
    // A type that is none of the four names below gives null, and the caller must check for it.
    bang::lookup(dictionary, keys::type(), bang::TYPE_SYMBOL, type, SPOUT_READER);
    Spout* spout = nullptr;
    if (type == keys::sphere())
        spout = new SpoutSphere();
    else if (type == keys::circle())
        spout = new SpoutCircle();
    else if (type == keys::box())
        spout = new SpoutBox();
    else if (type == keys::point())
        spout = new SpoutPoint();
    // The fields are read from the same dictionary that names the type.
    if (spout) spout->read(dictionary);
    return spout;
}

Spout* Spout::deserializeNew(file::BufferBinary& buffer) {
    unsigned char kind = 0;
    if (!file::deserializeUChar(kind, buffer)) return nullptr;
    Spout* spout = nullptr;
    // The case values must stay equal to each class's kind(), which serialize writes as the kind
    // byte.
    switch (kind) {
    case 0:
        spout = new SpoutPoint();
        break;
    case 1:
        spout = new SpoutCircle();
        break;
    case 2:
        spout = new SpoutSphere();
        break;
    case 3:
        spout = new SpoutBox();
        break;
    default:
        logReportf(u"Spout::deserializeNew: unknown spout kind %u", static_cast<unsigned>(kind));
        return nullptr;
    }
    // A spout whose fields run short is deleted, so the caller never receives a half-read one.
    if (spout->deserialize(buffer)) return spout;
    delete spout;
    return nullptr;
}

// ---- SpoutPoint ----------------------------------------------------------------

Symbol SpoutPoint::typeName() const { return keys::point(); }

// ---- SpoutCircle ---------------------------------------------------------------

Symbol SpoutCircle::typeName() const { return keys::circle(); }

void SpoutCircle::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::radiusMin(), bang::TYPE_NUM, radiusMin, SPOUT_READER);
    bang::lookup(dictionary, keys::radiusMax(), bang::TYPE_NUM, radiusMax, SPOUT_READER);
    bang::lookup(dictionary, keys::scale(), bang::TYPE_ARRAY, scale, SPOUT_READER);
}

void SpoutCircle::write(bang::Dictionary& dictionary) const {
    Spout::write(dictionary);
    // A zero radius is not written; when the key is absent, read leaves the field at its default
    // of 0.
    if (radiusMin != 0.0f) dictionary.insert(keys::radiusMin(), bang::Token(radiusMin));
    if (radiusMax != 0.0f) dictionary.insert(keys::radiusMax(), bang::Token(radiusMax));
    if (scale != math::Vector2D(1.0f, 1.0f)) dictionary.insert(keys::scale(), scale.toArray());
}

bool SpoutCircle::deserialize(file::BufferBinary& buffer) {
    unsigned char flags = 0;
    if (!file::deserializeUChar(flags, buffer)) return false;
    // Bit 1 is radiusMin, bit 2 is radiusMax and bit 4 is the scale, read in the order serialize
    // writes them. For example, flags 6 means radiusMax and then the scale follow.
    if ((flags & 1u) && !file::deserializeFloat(radiusMin, buffer)) return false;
    if ((flags & 2u) && !file::deserializeFloat(radiusMax, buffer)) return false;
    if ((flags & 4u) && !scale.deserialize(buffer)) return false;
    return true;
}

bool SpoutCircle::serialize(std::FILE* file) const {
    const bool storeScale = scale != math::Vector2D(1.0f, 1.0f);
    // Example: radiusMin 0, radiusMax 5 and scale (1, 1) give flags 2, so the record is kind 1,
    // flags 2, then one float.
    const unsigned char flags = (radiusMin != 0.0f ? 1u : 0u) | (radiusMax != 0.0f ? 2u : 0u) | (storeScale ? 4u : 0u);
    // The && chain stops at the first failed write. Each (!bit || write) part writes only the
    // fields the flag byte announced.
    return Spout::serialize(file) && file::serializeUChar(flags, file) &&
           (!(flags & 1u) || file::serializeFloat(radiusMin, file)) &&
           (!(flags & 2u) || file::serializeFloat(radiusMax, file)) && (!storeScale || scale.serialize(file));
}

void SpoutCircle::emit(const math::Spatial3D&, Particle& particle) const {
    // A radiusMax of 0 marks an unset ring, and the particle stays at the system's position.
    if (radiusMax == 0.0f) return;
    const float r = math::randomFloat(radiusMin, radiusMax);
    math::Vector2D d;
    d.setFromAngle(static_cast<unsigned>(math::randomInt(0, 360)));
    d *= r;
    // The scale stretches each axis after the radius, so scale (2, 0.5) turns the ring into an
    // ellipse twice r wide on x and half r tall on y.
    d *= scale;
    // Only x and y move; z keeps the system's value.
    particle.position.x += d.x;
    particle.position.y += d.y;
}

// ---- SpoutSphere ---------------------------------------------------------------

Symbol SpoutSphere::typeName() const { return keys::sphere(); }

void SpoutSphere::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::radiusMin(), bang::TYPE_NUM, radiusMin, SPOUT_READER);
    bang::lookup(dictionary, keys::radiusMax(), bang::TYPE_NUM, radiusMax, SPOUT_READER);
    bang::lookup(dictionary, keys::scale(), bang::TYPE_ARRAY, scale, SPOUT_READER);
}

void SpoutSphere::write(bang::Dictionary& dictionary) const {
    Spout::write(dictionary);
    if (radiusMin != 0.0f) dictionary.insert(keys::radiusMin(), bang::Token(radiusMin));
    if (radiusMax != 0.0f) dictionary.insert(keys::radiusMax(), bang::Token(radiusMax));
    if (scale != math::Vector3D(1.0f, 1.0f, 1.0f)) dictionary.insert(keys::scale(), scale.toArray());
}

bool SpoutSphere::deserialize(file::BufferBinary& buffer) {
    unsigned char flags = 0;
    if (!file::deserializeUChar(flags, buffer)) return false;
    // The flag layout is the same as the circle's: bit 1 is radiusMin, bit 2 is radiusMax and bit
    // 4 is the three-float scale.
    if ((flags & 1u) && !file::deserializeFloat(radiusMin, buffer)) return false;
    if ((flags & 2u) && !file::deserializeFloat(radiusMax, buffer)) return false;
    if ((flags & 4u) && !scale.deserialize(buffer)) return false;
    return true;
}

bool SpoutSphere::serialize(std::FILE* file) const {
    // The default scale is (1, 1, 1), so only a stretched shell stores its scale.
    const bool storeScale = scale != math::Vector3D(1.0f, 1.0f, 1.0f);
    const unsigned char flags = (radiusMin != 0.0f ? 1u : 0u) | (radiusMax != 0.0f ? 2u : 0u) | (storeScale ? 4u : 0u);
    return Spout::serialize(file) && file::serializeUChar(flags, file) &&
           (!(flags & 1u) || file::serializeFloat(radiusMin, file)) &&
           (!(flags & 2u) || file::serializeFloat(radiusMax, file)) && (!storeScale || scale.serialize(file));
}

void SpoutSphere::emit(const math::Spatial3D&, Particle& particle) const {
    // As with the circle, a radiusMax of 0 leaves the particle at the system's position.
    if (radiusMax == 0.0f) return;
    math::Vector3D d;
    d.setRandomDirection();
    // With radiusMin 0, points fall anywhere along the random direction from the centre out to
    // radiusMax.
    d *= math::randomFloat(radiusMin, radiusMax);
    d *= scale;
    particle.position += d;
}

// ---- SpoutBox ------------------------------------------------------------------

Symbol SpoutBox::typeName() const { return keys::box(); }

void SpoutBox::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::extents(), bang::TYPE_ARRAY, extents, SPOUT_READER);
    bang::lookup(dictionary, keys::centered(), bang::TYPE_SYMBOL, centered, SPOUT_READER);
}

void SpoutBox::write(bang::Dictionary& dictionary) const {
    Spout::write(dictionary);
    // All-zero extents are the default and are not written.
    if (extents != math::Vector3D()) dictionary.insert(keys::extents(), extents.toArray());
    // centered is true by default, so only a false value is written.
    if (!centered) dictionary.insert(keys::centered(), bang::Token::fromBool(false));
}

bool SpoutBox::deserialize(file::BufferBinary& buffer) {
    unsigned char flags = 0;
    if (!file::deserializeUChar(flags, buffer)) return false;
    if ((flags & 1u) && !extents.deserialize(buffer)) return false;
    // Bit 1 announces the extents and bit 2 the centered byte, which the writer stores only when
    // it is false.
    if ((flags & 2u) && !file::deserializeBool(centered, buffer)) return false;
    return true;
}

bool SpoutBox::serialize(std::FILE* file) const {
    const bool storeExtents = extents != math::Vector3D();
    const unsigned char flags = (storeExtents ? 1u : 0u) | (!centered ? 2u : 0u);
    // The last term writes the bool only when centered is false; a true value short-circuits and
    // writes nothing.
    return Spout::serialize(file) && file::serializeUChar(flags, file) && (!storeExtents || extents.serialize(file)) &&
           (centered || file::serializeBool(centered, file));
}

void SpoutBox::emit(const math::Spatial3D&, Particle& particle) const {
    // Axes with an extent of 0 are skipped, so a default box places particles like a point.
    if (extents.x != 0.0f) particle.position.x += boxOffset(extents.x, centered);
    if (extents.y != 0.0f) particle.position.y += boxOffset(extents.y, centered);
    if (extents.z != 0.0f) particle.position.z += boxOffset(extents.z, centered);
}
