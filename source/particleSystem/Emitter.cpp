/*
 * Builds an emitter definition from a dictionary or a tagged binary buffer and writes it back in
 * either form. The definition owns its billboard, spout and mover. Its colour, scale and rotation
 * values carry frame-list channels that are reached by name. The binary form holds the billboard,
 * then the spout, then any number of tagged values ended by TAG_END, and deserialize reads them in
 * that order. Both written forms leave out values equal to their defaults, so a reader that keeps
 * absent fields restores the defaults of a fresh definition.
 */
#include "particleSystem/Emitter.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/FrameList.h"
#include "misc/Log.h"
#include "particleSystem/EmitterBillboard.h"
#include "particleSystem/Mover.h"
#include "particleSystem/ParticleKeys.h"
#include "particleSystem/Spout.h"

namespace keys = particle_keys;

namespace {

// Names put at the front of log lines so a report shows which reader failed.
constexpr const char16_t* EMITTER_READER = u"EmitterDefinition::read";
constexpr const char16_t* DESERIALIZE = u"EmitterDefinition::deserialize";

// One byte written before each optional value in the binary form; stored files depend on these
// numbers, so renumbering one would misread data already written.
enum Tag : unsigned char {
    TAG_MOVER = 0,
    TAG_LIFESPAN = 1,
    TAG_PARTICLE_LIFESPAN = 2,
    TAG_ALIGNMENT = 3,
    TAG_ANGLE_VARIANCE = 4,
    TAG_ANGLE_INCREMENT = 5,
    TAG_SCALE_VARIANCE = 6,
    TAG_VELOCITY_SCALAR = 7,
    TAG_INITIAL_VELOCITY = 8,
    TAG_RANDOM_INITIAL_VELOCITY = 9,
    TAG_INITIAL_PARTICLES = 10,
    TAG_MAX_PARTICLES = 11,
    TAG_CHARGE_THRESHOLD = 12,
    TAG_PARTICLES_PER_CHARGE = 13,
    TAG_COLOR = 14,
    TAG_SCALE = 15,
    TAG_ROTATION = 16,
    TAG_POINT_SPRITES_ENABLED = 17,
    TAG_POINT_SPRITE_ATTENUATION = 18,
    TAG_POINT_SPRITES_IN_2D = 19,
    TAG_END = 255,
};

// The type a spout or mover dictionary names, for the log line of a rejection.
Symbol typeOf(const bang::Dictionary& dictionary) {
    // A dictionary without a symbol under "type" leaves the empty symbol in place for the log
    // line.
    Symbol type = Symbol::empty();
    bang::lookup(dictionary, keys::type(), bang::TYPE_SYMBOL, type, EMITTER_READER);
    return type;
}

// Writes the tag as one unsigned char; false when the write fails.
bool writeTag(Tag tag, std::FILE* file) { return file::serializeUChar(tag, file); }

}  // namespace

EmitterDefinition::EmitterDefinition() = default;

EmitterDefinition::~EmitterDefinition() {
    delete m_billboard;
    delete m_spout;
    delete m_mover;
}

// ---- channels ------------------------------------------------------------------

math::FrameList* EmitterDefinition::channel(Symbol name) const {
    // A null result means the channel has no frame list; write relies on that to skip it. Names
    // other than these eight go to the Animatable base.
    if (name == keys::rotation()) return m_rotation.frames();
    if (name == keys::scale()) return m_scale.frames();
    if (name == keys::scaleX()) return m_scale.framesX();
    if (name == keys::scaleY()) return m_scale.framesY();
    if (name == keys::colorR()) return m_color.framesR();
    if (name == keys::colorG()) return m_color.framesG();
    if (name == keys::colorB()) return m_color.framesB();
    if (name == keys::colorA()) return m_color.framesA();
    return math::Animatable::channel(name);
}

// Must stay in step with channel() and the name list in write, or a channel that can be set could
// not be read back or written.
void EmitterDefinition::setChannel(Symbol name, math::FrameList* list) {
    if (name == keys::rotation())
        m_rotation.setFrames(list);
    else if (name == keys::scale())
        m_scale.setFrames(list);
    else if (name == keys::scaleX())
        m_scale.setFramesX(list);
    else if (name == keys::scaleY())
        m_scale.setFramesY(list);
    else if (name == keys::colorR())
        m_color.setFramesR(list);
    else if (name == keys::colorG())
        m_color.setFramesG(list);
    else if (name == keys::colorB())
        m_color.setFramesB(list);
    else if (name == keys::colorA())
        m_color.setFramesA(list);
    else
        math::Animatable::setChannel(name, list);
}

// ---- owned parts ---------------------------------------------------------------

void EmitterDefinition::setBillboard(EmitterBillboard* billboard) {
    // Same-pointer check: deleting the held part and then storing that same pointer would leave a
    // freed object in use. setSpout and setMover keep the same guard.
    if (billboard == m_billboard) return;
    delete m_billboard;
    m_billboard = billboard;
}

void EmitterDefinition::setSpout(Spout* spout) {
    if (spout == m_spout) return;
    delete m_spout;
    m_spout = spout;
}

void EmitterDefinition::setMover(Mover* mover) {
    if (mover == m_mover) return;
    delete m_mover;
    m_mover = mover;
}

void EmitterDefinition::preload() {
    if (m_billboard) m_billboard->preload();
}

// ---- dictionary form -----------------------------------------------------------

bool EmitterDefinition::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    // Turns false on an unknown spout or mover type; every other key is still read, so the
    // definition is filled in either way.
    bool accepted = true;

    bang::Dictionary part;
    if (bang::lookup(dictionary, keys::billboard(), bang::TYPE_DICT, part, EMITTER_READER)) {
        // The billboard is read onto the existing one, so its absent keys keep earlier values. A
        // spout or mover is replaced whole.
        if (!m_billboard) m_billboard = new EmitterBillboard();
        m_billboard->read(database, part);
    }
    if (bang::lookup(dictionary, keys::spout(), bang::TYPE_DICT, part, EMITTER_READER)) {
        // create gives null for an unknown type; the spout held before is then kept.
        if (Spout* spout = Spout::create(part)) {
            setSpout(spout);
        } else {
            logReportf(u"%s: unknown spout type '%s'; the emitter is rejected", EMITTER_READER, typeOf(part).text());
            accepted = false;
        }
    }
    if (bang::lookup(dictionary, keys::mover(), bang::TYPE_DICT, part, EMITTER_READER)) {
        if (Mover* mover = Mover::create(part)) {
            setMover(mover);
        } else {
            logReportf(u"%s: unknown mover type '%s'; the emitter is rejected", EMITTER_READER, typeOf(part).text());
            accepted = false;
        }
    }

    bang::lookup(dictionary, keys::lifespan(), bang::TYPE_NUM, m_lifespan, EMITTER_READER);
    bang::lookup(dictionary, keys::particleLifespan(), bang::TYPE_NUM, m_particleLifespan, EMITTER_READER);

    Symbol align;
    // Any symbol other than these two leaves the alignment as it was.
    if (bang::lookup(dictionary, keys::align(), bang::TYPE_SYMBOL, align, EMITTER_READER)) {
        if (align == keys::none())
            m_particleAlignment = ALIGN_NONE;
        else if (align == keys::toVelocity())
            m_particleAlignment = ALIGN_TO_VELOCITY;
    }

    bang::lookup(dictionary, keys::angleVariance(), bang::TYPE_NUM, m_angleVariance, EMITTER_READER);
    bang::lookup(dictionary, keys::angleIncrement(), bang::TYPE_NUM, m_angleIncrement, EMITTER_READER);
    bang::lookup(dictionary, keys::scaleVariance(), bang::TYPE_ARRAY, m_scaleVariance, EMITTER_READER);
    bang::lookup(dictionary, keys::velocityScalar(), bang::TYPE_NUM, m_velocityScalar, EMITTER_READER);
    bang::lookup(dictionary, keys::initialVelocity(), bang::TYPE_ARRAY, m_initialVelocity, EMITTER_READER);
    bang::lookup(dictionary, keys::randomInitialVelocity(), bang::TYPE_NUM, m_randomInitialVelocity, EMITTER_READER);
    // The local, seeded with the current value, is stored back only when the key is found as a
    // number.
    int maxParticles = m_maxParticles;
    if (bang::lookup(dictionary, keys::maxParticles(), bang::TYPE_NUM, maxParticles, EMITTER_READER))
        m_maxParticles = maxParticles;
    unsigned initialParticles = m_initialParticles;
    if (bang::lookup(dictionary, keys::initialParticles(), bang::TYPE_NUM, initialParticles, EMITTER_READER))
        m_initialParticles = initialParticles;

    bang::lookup(dictionary, keys::chargeThreshold(), bang::TYPE_NUM, m_chargeThreshold, EMITTER_READER);
    // Runs even when the key is absent. The negated test also catches NaN. For example, a
    // threshold of 0 becomes MINIMUM_CHARGE_THRESHOLD.
    if (!(m_chargeThreshold > MINIMUM_CHARGE_THRESHOLD)) m_chargeThreshold = MINIMUM_CHARGE_THRESHOLD;

    unsigned particlesPerCharge = m_particlesPerCharge;
    if (bang::lookup(dictionary, keys::particlesPerCharge(), bang::TYPE_NUM, particlesPerCharge, EMITTER_READER))
        m_particlesPerCharge = particlesPerCharge;

    // Only the plain value is set here; frame lists come from the channels.
    Color color = m_color.plainValue();
    if (bang::lookup(dictionary, keys::initialColor(), bang::TYPE_ARRAY, color, EMITTER_READER))
        m_color.setPlainValue(color);
    math::Vector2D scale = m_scale.plainValue();
    if (bang::lookup(dictionary, keys::initialScale(), bang::TYPE_ARRAY, scale, EMITTER_READER))
        m_scale.setPlainValue(scale);
    float rotation = m_rotation.plainValue();
    if (bang::lookup(dictionary, keys::initialRotation(), bang::TYPE_NUM, rotation, EMITTER_READER))
        m_rotation.setPlainValue(rotation);

    // Truth values are symbols, hence TYPE_SYMBOL for a bool field.
    bang::lookup(dictionary, keys::pointSpritesEnabled(), bang::TYPE_SYMBOL, m_pointSpritesEnabled, EMITTER_READER);
    bang::lookup(dictionary, keys::pointSpriteAttenuation(), bang::TYPE_ARRAY, m_pointSpriteAttenuation,
                 EMITTER_READER);
    bang::lookup(dictionary, keys::pointSpritesIn2D(), bang::TYPE_SYMBOL, m_pointSpritesIn2D, EMITTER_READER);

    math::Animatable::read(dictionary);
    return accepted;
}

void EmitterDefinition::write(bang::Dictionary& dictionary) const {
    // The billboard is always written, empty when there is none. The spout falls back to a default
    // SpoutPoint, so reading the result back always yields a spout.
    bang::Dictionary billboard;
    if (m_billboard) m_billboard->write(billboard);
    dictionary.insert(keys::billboard(), bang::Token(billboard));
    bang::Dictionary spout;
    if (m_spout)
        m_spout->write(spout);
    else
        SpoutPoint().write(spout);
    dictionary.insert(keys::spout(), bang::Token(spout));
    if (m_mover) {
        bang::Dictionary mover;
        m_mover->write(mover);
        dictionary.insert(keys::mover(), bang::Token(mover));
    }

    // Each test below compares against the value a fresh definition starts with; omitting defaults
    // keeps the dictionary short without changing what read restores.
    auto number = [&dictionary](const Symbol& key, float value) { dictionary.insert(key, bang::Token(value)); };
    if (m_lifespan != -1.0f) number(keys::lifespan(), m_lifespan);
    if (m_particleLifespan != 1.0f) number(keys::particleLifespan(), m_particleLifespan);
    // ALIGN_NONE is the default, so only the other alignment is written.
    if (m_particleAlignment == ALIGN_TO_VELOCITY) dictionary.insert(keys::align(), bang::Token(keys::toVelocity()));
    if (m_angleVariance != 0.0f) number(keys::angleVariance(), m_angleVariance);
    if (m_angleIncrement != 0.0f) number(keys::angleIncrement(), m_angleIncrement);
    if (m_scaleVariance != math::Vector2D()) dictionary.insert(keys::scaleVariance(), m_scaleVariance.toArray());
    if (m_velocityScalar != 1.0f) number(keys::velocityScalar(), m_velocityScalar);
    if (m_initialVelocity != math::Vector3D())
        dictionary.insert(keys::initialVelocity(), m_initialVelocity.toArray());
    if (m_randomInitialVelocity != 0.0f) number(keys::randomInitialVelocity(), m_randomInitialVelocity);
    // Integer counts go out as numbers, since dictionary numbers are floats.
    if (m_maxParticles != -1) number(keys::maxParticles(), static_cast<float>(m_maxParticles));
    if (m_initialParticles != 0) number(keys::initialParticles(), static_cast<float>(m_initialParticles));
    if (m_chargeThreshold != DEFAULT_CHARGE_THRESHOLD) number(keys::chargeThreshold(), m_chargeThreshold);
    if (m_particlesPerCharge != 1) number(keys::particlesPerCharge(), static_cast<float>(m_particlesPerCharge));
    if (m_color.plainValue() != Color()) dictionary.insert(keys::initialColor(), m_color.plainValue().toArray());
    if (m_scale.plainValue() != math::Vector2D(1.0f, 1.0f))
        dictionary.insert(keys::initialScale(), m_scale.plainValue().toArray());
    if (m_rotation.plainValue() != 0.0f) number(keys::initialRotation(), m_rotation.plainValue());
    if (m_pointSpritesEnabled) dictionary.insert(keys::pointSpritesEnabled(), bang::Token::fromBool(true));
    if (m_pointSpriteAttenuation != math::Vector3D(1.0f, 0.0f, 0.0f))
        dictionary.insert(keys::pointSpriteAttenuation(), m_pointSpriteAttenuation.toArray());
    if (m_pointSpritesIn2D) dictionary.insert(keys::pointSpritesIn2D(), bang::Token::fromBool(true));

    // Each channel with a frame list is written under its name in a "channels" dictionary; the key
    // is left out when no channel has a list.
    const Symbol* names[] = {&keys::rotation(), &keys::scale(),  &keys::scaleX(), &keys::scaleY(),
                             &keys::colorR(),   &keys::colorG(), &keys::colorB(), &keys::colorA()};
    bang::Dictionary channels;
    for (const Symbol* name : names) {
        if (const math::FrameList* list = channel(*name)) {
            bang::Dictionary entry;
            list->write(entry);
            channels.insert(*name, bang::Token(entry));
        }
    }
    if (!channels.isEmpty()) dictionary.insert(keys::channels(), bang::Token(channels));
}

// ---- binary form ---------------------------------------------------------------

bool EmitterDefinition::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    // The billboard replaces the held one only once it has read correctly; on failure it is
    // deleted and the held one stays.
    auto* billboard = new EmitterBillboard();
    if (!billboard->deserialize(database, buffer)) {
        delete billboard;
        return false;
    }
    setBillboard(billboard);

    // A null spout means the read failed; the spout held before is kept.
    Spout* spout = Spout::deserializeNew(buffer);
    if (!spout) return false;
    setSpout(spout);

    // Tags may come in any order. A repeated tag overwrites the earlier value, and a repeated
    // mover replaces the earlier one.
    for (;;) {
        unsigned char tag = 0;
        // Running out of bytes before TAG_END counts as failure.
        if (!buffer.getByte(tag)) {
            file::reportFailedTransfer(DESERIALIZE, u"buffer.getByte( byte )");
            return false;
        }
        bool ok = true;
        switch (tag) {
        case TAG_END:
            return true;
        case TAG_MOVER:
            if (Mover* mover = Mover::deserializeNew(buffer))
                setMover(mover);
            else
                ok = false;
            break;
        case TAG_LIFESPAN:
            ok = file::deserializeFloat(m_lifespan, buffer);
            break;
        case TAG_PARTICLE_LIFESPAN:
            ok = file::deserializeFloat(m_particleLifespan, buffer);
            break;
        case TAG_ALIGNMENT:
            ok = file::deserializeInt(m_particleAlignment, buffer);
            if (!ok)
                file::reportFailedTransfer(DESERIALIZE,
                                           u"buffer.readBytes( &m_particleAlignment, sizeof( m_particleAlignment ) )");
            break;
        case TAG_ANGLE_VARIANCE:
            ok = file::deserializeFloat(m_angleVariance, buffer);
            break;
        case TAG_ANGLE_INCREMENT:
            ok = file::deserializeFloat(m_angleIncrement, buffer);
            break;
        case TAG_SCALE_VARIANCE:
            ok = m_scaleVariance.deserialize(buffer);
            break;
        case TAG_VELOCITY_SCALAR:
            ok = file::deserializeFloat(m_velocityScalar, buffer);
            break;
        case TAG_INITIAL_VELOCITY:
            ok = m_initialVelocity.deserialize(buffer);
            break;
        case TAG_RANDOM_INITIAL_VELOCITY:
            ok = file::deserializeFloat(m_randomInitialVelocity, buffer);
            break;
        case TAG_INITIAL_PARTICLES:
            ok = file::deserializeUInt(m_initialParticles, buffer);
            break;
        case TAG_MAX_PARTICLES:
            ok = file::deserializeInt(m_maxParticles, buffer);
            break;
        case TAG_CHARGE_THRESHOLD:
            ok = file::deserializeFloat(m_chargeThreshold, buffer);
            // Same clamp as read, so both forms end with a threshold above the minimum.
            if (!(m_chargeThreshold > MINIMUM_CHARGE_THRESHOLD)) m_chargeThreshold = MINIMUM_CHARGE_THRESHOLD;
            break;
        case TAG_PARTICLES_PER_CHARGE:
            ok = file::deserializeUInt(m_particlesPerCharge, buffer);
            break;
        case TAG_COLOR:
            ok = m_color.deserialize(buffer);
            break;
        case TAG_SCALE:
            ok = m_scale.deserialize(buffer);
            break;
        case TAG_ROTATION:
            ok = m_rotation.deserialize(buffer);
            break;
        case TAG_POINT_SPRITES_ENABLED:
            ok = file::deserializeBool(m_pointSpritesEnabled, buffer);
            break;
        case TAG_POINT_SPRITE_ATTENUATION:
            ok = m_pointSpriteAttenuation.deserialize(buffer);
            break;
        case TAG_POINT_SPRITES_IN_2D:
            ok = file::deserializeBool(m_pointSpritesIn2D, buffer);
            break;
        default:
            break;   // an unknown tag carries no value
        }
        // On failure, values read before it keep their new contents; the definition is partly
        // updated.
        if (!ok) {
            logReportf(u"%s: the value of tag %u is damaged or cut short", DESERIALIZE, static_cast<unsigned>(tag));
            return false;
        }
    }
}

// The three values must all have a binary form; the log line in serialize treats anything other
// than fixed frames as having none.
bool EmitterDefinition::canSerialize() const {
    return m_color.hasBinaryForm() && m_scale.hasBinaryForm() && m_rotation.hasBinaryForm();
}

bool EmitterDefinition::serialize(KorveldDatabase* database, std::FILE* file) const {
    if (!canSerialize()) {
        logReport(u"EmitterDefinition::serialize: a channel list holds other than fixed frames; nothing written");
        return false;
    }
    // A missing billboard or spout is written as a default one, because deserialize always expects
    // both before the tags.
    if (!(m_billboard ? m_billboard->serialize(database, file) : EmitterBillboard().serialize(database, file)))
        return false;
    if (!(m_spout ? m_spout->serialize(file) : SpoutPoint().serialize(file))) return false;

    bool ok = true;
    // Once ok is false, the short-circuit skips every later write. For example, a failed mover
    // write leaves the rest, including TAG_END, unwritten and serialize returns false.
    auto floatTag = [&ok, file](Tag tag, float value) {
        ok = ok && writeTag(tag, file) && file::serializeFloat(value, file);
    };
    if (ok && m_mover) ok = writeTag(TAG_MOVER, file) && m_mover->serialize(file);
    // Defaults match write's, so the two forms carry the same values.
    if (m_lifespan != -1.0f) floatTag(TAG_LIFESPAN, m_lifespan);
    if (m_particleLifespan != 1.0f) floatTag(TAG_PARTICLE_LIFESPAN, m_particleLifespan);
    if (ok && m_particleAlignment != ALIGN_NONE) {
        ok = writeTag(TAG_ALIGNMENT, file) && file::serializeInt(m_particleAlignment, file);
        if (!ok)
            file::reportFailedTransfer(u"EmitterDefinition::serialize",
                                       u"fwrite( &m_particleAlignment, sizeof( m_particleAlignment ), 1, file ) == 1");
    }
    if (m_angleVariance != 0.0f) floatTag(TAG_ANGLE_VARIANCE, m_angleVariance);
    if (m_angleIncrement != 0.0f) floatTag(TAG_ANGLE_INCREMENT, m_angleIncrement);
    if (ok && m_scaleVariance != math::Vector2D())
        ok = writeTag(TAG_SCALE_VARIANCE, file) && m_scaleVariance.serialize(file);
    if (m_velocityScalar != 1.0f) floatTag(TAG_VELOCITY_SCALAR, m_velocityScalar);
    if (ok && m_initialVelocity != math::Vector3D())
        ok = writeTag(TAG_INITIAL_VELOCITY, file) && m_initialVelocity.serialize(file);
    if (m_randomInitialVelocity != 0.0f) floatTag(TAG_RANDOM_INITIAL_VELOCITY, m_randomInitialVelocity);
    // Maximum particles goes before initial particles here, unlike the tag numbers; deserialize
    // accepts tags in any order.
    if (ok && m_maxParticles != -1) ok = writeTag(TAG_MAX_PARTICLES, file) && file::serializeInt(m_maxParticles, file);
    if (ok && m_initialParticles != 0)
        ok = writeTag(TAG_INITIAL_PARTICLES, file) && file::serializeUInt(m_initialParticles, file);
    if (m_chargeThreshold != DEFAULT_CHARGE_THRESHOLD) floatTag(TAG_CHARGE_THRESHOLD, m_chargeThreshold);
    if (ok && m_particlesPerCharge != 1)
        ok = writeTag(TAG_PARTICLES_PER_CHARGE, file) && file::serializeUInt(m_particlesPerCharge, file);
    // Unlike the dictionary form, which compares plain values, these three are written whenever
    // they are not empty.
    if (ok && !m_color.isEmpty()) ok = writeTag(TAG_COLOR, file) && m_color.serialize(file);
    if (ok && !m_scale.isEmpty()) ok = writeTag(TAG_SCALE, file) && m_scale.serialize(file);
    if (ok && !m_rotation.isEmpty()) ok = writeTag(TAG_ROTATION, file) && m_rotation.serialize(file);
    if (ok && m_pointSpritesEnabled)
        ok = writeTag(TAG_POINT_SPRITES_ENABLED, file) && file::serializeBool(true, file);
    if (ok && m_pointSpriteAttenuation != math::Vector3D(1.0f, 0.0f, 0.0f))
        ok = writeTag(TAG_POINT_SPRITE_ATTENUATION, file) && m_pointSpriteAttenuation.serialize(file);
    if (ok && m_pointSpritesIn2D) ok = writeTag(TAG_POINT_SPRITES_IN_2D, file) && file::serializeBool(true, file);
    // TAG_END is written only after every earlier write succeeded.
    return ok && writeTag(TAG_END, file);
}
