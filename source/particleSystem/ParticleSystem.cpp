/*
 * Runs particle effects. The definition's factory methods build a ParticleSystem, which creates
 * one Emitter per emitter definition and then resets them all. Each update passes the frame step
 * to every emitter. The emitter adds it to its age and charge, gives birth into its ring of slots,
 * and then ages, kills or moves each live particle through the definition's mover. Drawing walks
 * the live particles of emitters that have a billboard, setting that shared billboard's colour and
 * alignment before each one. saveState and loadState handle the record laid out in
 * ParticleSystem.h, and loadState reads the whole record before changing anything.
 */
#include "particleSystem/ParticleSystem.h"

#include <cmath>
#include <memory>
#include <vector>

#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/Quaternion.h"
#include "math/Random.h"
#include "misc/Log.h"
#include "particleSystem/Emitter.h"
#include "particleSystem/EmitterBillboard.h"
#include "particleSystem/Mover.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/Spout.h"
#include "video/Canvas.h"

namespace {

// Prefix of every log line that loadState writes.
constexpr const char16_t* LOAD_STATE = u"ParticleSystem::loadState";

// Defaults for the system's axis and scale. saveState writes each one only when it differs from
// its default, and loadState falls back to it when its flag bit is clear.
const math::Vector3D DEFAULT_AXIS(0.0f, 0.0f, -1.0f);
const math::Vector3D UNIT_SCALE(1.0f, 1.0f, 1.0f);

void kill(Particle& particle) { particle.alive = false; }

}  // namespace

// ---- creation through the definition ---------------------------------------------------------

ParticleSystem* ParticleSystemDefinition::create() { return new ParticleSystem(*this, math::Vector3D(), 0.0f); }

// The 2D form places the system at z = 0.
ParticleSystem* ParticleSystemDefinition::createAt(const math::Vector2D& position, float baseAngle) {
    return new ParticleSystem(*this, math::Vector3D(position.x, position.y, 0.0f), baseAngle);
}

ParticleSystem* ParticleSystemDefinition::createAt3D(const math::Vector3D& position, float baseAngle) {
    return new ParticleSystem(*this, position, baseAngle);
}

// ---- Emitter -------------------------------------------------------------------------------------

Emitter::Emitter(ParticleSystem& owner, const EmitterDefinition& emitterDefinition)
    : system(&owner), definition(&emitterDefinition) {
    // Each slot records its emitter once here. loadState sets the pointer again after copying a
    // particle over a slot.
    for (Particle& particle : particles) particle.emitter = this;
}

void Emitter::reset() {
    age = 0.0f;
    count = 0;
    charge = 0.0f;
    next = 0;
    stopped = false;
    killParticles();
    // The charge is set so that emit produces the initial particles in whole charges. Initial 6,
    // threshold 0.5 and perCharge 3 give a charge of 6 x 0.5 / 3 = 1.0, which is two charges and 6
    // particles. Initial 5 with perCharge 2 gives 1.25, which is two charges and 4 particles with
    // 0.25 left over.
    const std::uint32_t initial = definition->initialParticles();
    if (initial > 0) {
        charge = static_cast<float>(initial) * definition->chargeThreshold();
        const std::uint32_t perCharge = definition->particlesPerCharge();
        if (perCharge > 1) charge /= static_cast<float>(perCharge);
    }
    // Emitting here means the initial particles exist right after construction or restart, before
    // any update.
    if (emitting) emit();
}

void Emitter::killParticles() {
    for (Particle& particle : particles) kill(particle);
}

unsigned Emitter::liveCount() const {
    unsigned live = 0;
    for (const Particle& particle : particles)
        if (particle.alive) ++live;
    return live;
}

void Emitter::emit() {
    const EmitterDefinition& d = *definition;
    // A negative lifespan means the emitter never stops for age.
    if (d.lifespan() >= 0.0f && age > d.lifespan()) return;
    const std::int32_t maxParticles = d.maxParticles();
    if (maxParticles != -1 && count >= maxParticles) return;

    const float threshold = d.chargeThreshold();
    if (!(charge >= threshold)) return;   // also a NaN charge or threshold
    const std::uint32_t perCharge = d.particlesPerCharge();
    if (perCharge == 0) {
        // Charges that give birth to nothing: used up at once (taking the
        // threshold off one by one may never end, nor change a large charge).
        dropCharges(threshold);
        return;
    }
    // Every pass of the loops gives birth, and the births are bounded, so the
    // loops end whatever the numbers.
    unsigned births = 0;
    // For example, threshold 0.1, perCharge 2 and charge 0.35 give three charges: 6 births, with
    // about 0.05 left.
    while (charge >= threshold) {
        for (std::uint32_t i = 0; i < perCharge; ++i) {
            if (births >= MAX_BIRTHS_PER_EMISSION) {
                dropCharges(threshold);
                return;
            }
            Particle& particle = particles[next];
            // The mask wraps the slot index from 127 back to 0, overwriting the oldest slot
            // whether or not it is alive.
            next = (next + 1) & RING_MASK;
            // The count wraps as a 32-bit number would (it only grows).
            count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
            ++births;
            giveBirth(particle);
            // Returning here skips taking the threshold off, so the charge that was cut short by
            // maxParticles stays in place.
            if (maxParticles != -1 && count >= maxParticles) return;
        }
        charge -= threshold;
    }
}

void Emitter::dropCharges(float threshold) {
    // For example, charge 2.7 with threshold 1 keeps 0.7. A threshold of 0 or an infinite charge
    // gives NaN, which the next line turns into 0.
    charge = std::fmod(charge, threshold);
    if (!std::isfinite(charge)) charge = 0.0f;
}

void Emitter::giveBirth(Particle& particle) {
    const EmitterDefinition& d = *definition;
    particle.alive = true;
    particle.age = 0.0f;
    // count was raised before this call, so the first particle after a reset has count 1 and angle
    // 1 x angleIncrement.
    particle.angle = static_cast<float>(count) * d.angleIncrement();
    const math::Vector3D at = system->position();
    particle.position = at;
    particle.previous = at;
    particle.origin = at;
    // The spout may move position and previous. Their difference, taken next, is the spout's
    // offset, which is 0 without a spout.
    if (const Spout* spout = d.spout()) spout->emit(*system, particle);

    math::Vector3D v = particle.position - particle.previous;
    v *= d.velocityScalar();
    if (d.initialVelocity() != math::Vector3D()) {
        math::Vector3D w = d.initialVelocity();
        const float turn = system->baseAngle() + static_cast<float>(count) * d.angleIncrement();
        if (turn != 0.0f) {
            math::Quaternion q;
            q.setAxisAngle(system->axis(), turn);
            w = q.rotate(w);
        }
        v += w;
    }
    if (d.randomInitialVelocity() > 0.0f) {
        math::Vector3D direction;
        direction.setRandomDirection();
        direction *= d.randomInitialVelocity();
        v += direction;
    }
    // Scaling by the frame step makes v a displacement per step. Storing previous = position - v
    // then encodes it as the implicit velocity that movers integrate.
    v *= particleFrameStep();
    particle.previous = particle.position - v;

    if (d.particleAlignment() == EmitterDefinition::ALIGN_TO_VELOCITY)
        particle.angle = math::Vector2D(v.x, v.y).angleTo(math::Vector2D(0.0f, 1.0f));
    if (d.angleVariance() != 0.0f) particle.angle += math::randomFloat(-1.0f, 1.0f) * d.angleVariance();

    // Slots are reused, so the scale goes back to (1, 1) first. Each axis then varies by up to
    // plus or minus its variance.
    particle.scale.set(1.0f, 1.0f);
    const math::Vector2D& variance = d.scaleVariance();
    if (variance.x != 0.0f) particle.scale.x += math::randomFloat(-1.0f, 1.0f) * variance.x;
    if (variance.y != 0.0f) particle.scale.y += math::randomFloat(-1.0f, 1.0f) * variance.y;
}

void Emitter::update(float dt) {
    age += dt;
    // The charge counts seconds, so the charge threshold acts as the interval between charges. The
    // charge grows even while emission is off.
    charge += dt;
    // Emission comes before the particle loop, so newborns are aged and moved by this same dt.
    if (emitting && !stopped) emit();
    Mover* mover = definition->mover();
    // The mover's step runs once per update, before any particle moves.
    if (mover) mover->step(dt);
    const float lifespan = definition->particleLifespan();
    for (Particle& particle : particles) {
        if (!particle.alive) continue;
        particle.age += dt;
        // A particle dies once its age exceeds the particle lifespan, and a dying particle is not
        // moved.
        if (lifespan < particle.age)
            kill(particle);
        else if (mover)
            mover->move(*system, particle, dt);
    }
}

bool Emitter::isFinished() const {
    for (const Particle& particle : particles)
        if (particle.alive) return false;
    // stopped counts only once no particle is alive.
    if (stopped) return true;
    const std::int32_t maxParticles = definition->maxParticles();
    if (maxParticles != -1 && count >= maxParticles) return true;
    return definition->lifespan() >= 0.0f && age >= definition->lifespan();
}

// ---- ParticleSystem -------------------------------------------------------------------------------

ParticleSystem::ParticleSystem(ParticleSystemDefinition& definition, const math::Vector3D& position,
                               float baseAngle)
    : m_definition(&definition), m_baseAngle(baseAngle) {
    // This writes the base's position field directly rather than calling setPosition, because no
    // particles exist yet to carry.
    m_position = position;
    m_emitters.reserve(definition.emitterCount());
    for (unsigned i = 0; i < definition.emitterCount(); ++i)
        m_emitters.put(new Emitter(*this, *definition.emitter(i)));
    // restart resets every emitter, so the initial particles are emitted during construction.
    restart();
}

ParticleSystem::~ParticleSystem() {
    // The system owns its emitters but not its definition.
    for (Emitter* emitter : m_emitters) delete emitter;
}

void ParticleSystem::setPosition(const math::Vector3D& position) {
    if (m_carryParticles) {
        // Moving previous as well keeps each particle's implicit velocity. Moving origin keeps the
        // centre of the render scaling with it.
        const math::Vector3D offset = position - m_position;
        for (Emitter* emitter : m_emitters)
            for (Particle& particle : emitter->particles) {
                if (!particle.alive) continue;
                particle.position += offset;
                particle.previous += offset;
                particle.origin += offset;
            }
    }
    m_position = position;
}

void ParticleSystem::update(float dt) {
    // While inactive, nothing ages, charges, emits or moves.
    if (!m_active) return;
    for (Emitter* emitter : m_emitters) emitter->update(dt);
}

bool ParticleSystem::isDone() const {
    for (const Emitter* emitter : m_emitters)
        if (!emitter->isFinished()) return false;
    return true;
}

void ParticleSystem::markDone() {
    // Stopped emitters no longer emit in update. reset, which restart calls, clears the flag.
    for (Emitter* emitter : m_emitters) emitter->stopped = true;
}

void ParticleSystem::restart() {
    for (Emitter* emitter : m_emitters) emitter->reset();
}

void ParticleSystem::killParticles() {
    for (Emitter* emitter : m_emitters) emitter->killParticles();
}

void ParticleSystem::setEmitterFlag(bool emitting) {
    for (Emitter* emitter : m_emitters) {
        // update kept adding to the charge while emission was off. Zeroing it avoids a burst of
        // every charge gathered in that time.
        if (emitting && !emitter->emitting) emitter->charge = 0.0f;
        emitter->emitting = emitting;
    }
}

void ParticleSystem::preload() { m_definition->preload(); }

void ParticleSystem::killParticlesBehindLine(const math::Vector2D& point, const math::Vector2D& normal) {
    for (Emitter* emitter : m_emitters)
        for (Particle& particle : emitter->particles) {
            if (!particle.alive) continue;
            // Only x and y are compared, so z plays no part.
            const math::Vector2D offset(particle.position.x - point.x, particle.position.y - point.y);
            if (offset.dot(normal) < 0.0f) kill(particle);
        }
}

void ParticleSystem::killParticlesBehindPlane(const math::Vector3D& point, const math::Vector3D& normal) {
    for (Emitter* emitter : m_emitters)
        for (Particle& particle : emitter->particles)
            if (particle.alive && (particle.position - point).dot(normal) < 0.0f) kill(particle);
}

// ---- drawing -----------------------------------------------------------------------------------------

void ParticleSystem::render3D(video::Canvas& canvas, Symbol pass) {
    // Other passes draw nothing.
    if (pass == Symbol::empty()) render(canvas);
}

void ParticleSystem::render(video::Canvas& canvas) {
    // Pushing and popping keeps the system's tint from spreading to later drawing.
    canvas.pushColor();
    canvas.multiplyColor(m_color);
    for (const Emitter* emitter : m_emitters) {
        // Emitters without a billboard still run, but they draw nothing.
        if (!emitter->definition->billboard()) continue;
        for (const Particle& particle : emitter->particles)
            if (particle.alive) renderParticle(canvas, *emitter, particle);
    }
    canvas.popColor();
}

void ParticleSystem::renderParticle(video::Canvas& canvas, const Emitter& emitter, const Particle& particle) {
    const EmitterDefinition& d = *emitter.definition;
    // The drawn size is the definition's scale at the particle's age, times the particle's scale,
    // times the system's x and y scale.
    math::Vector2D s = d.scaleAt(particle.age);
    s *= particle.scale;
    s *= math::Vector2D(m_scale.x, m_scale.y);
    // The position is scaled about the particle's origin. Origin (0, 0, 0), position (2, 1, 0) and
    // scale (2, 2, 1) draw at (4, 2, 0).
    math::Vector3D p = particle.position - particle.origin;
    p *= m_scale;
    p += particle.origin;

    canvas.pushMatrix();
    canvas.translateVector3D(p);
    // The definition's rotation at this age is added to the particle's angle, turning about the -z
    // axis.
    canvas.rotate(d.rotationAt(particle.age) + particle.angle, 0.0f, 0.0f, -1.0f);
    canvas.scale(s.x, s.y, 1.0f);
    // One billboard serves every particle of the emitter, so its colour and alignment are set
    // again before each draw.
    EmitterBillboard& billboard = *d.billboard();
    billboard.setInitialColor(d.colorAt(particle.age));
    billboard.setAlignment(m_billboardAlignment);
    billboard.render(canvas);
    canvas.popMatrix();
}

// ---- running-state record ---------------------------------------------------------------------------

namespace {

bool writeVector(const math::Vector3D& v, bool as2D, std::FILE* file) {
    // && stops at the first failed write. z is written only when as2D is false.
    return file::serializeFloat(v.x, file) && file::serializeFloat(v.y, file) &&
           (as2D || file::serializeFloat(v.z, file));
}

bool readVector(math::Vector3D& v, bool as2D, file::BufferBinary& buffer) {
    // Zeroing first leaves z at 0 for 2D records.
    v.set(0.0f, 0.0f, 0.0f);
    return file::deserializeFloat(v.x, buffer) && file::deserializeFloat(v.y, buffer) &&
           (as2D || file::deserializeFloat(v.z, buffer));
}

bool writeParticle(const Particle& particle, bool as2D, std::FILE* file) {
    const bool angled = particle.angle != 0.0f;
    const bool scaled = particle.scale != math::Vector2D(1.0f, 1.0f);
    // Angle and scale are written only when they differ from their defaults, so a plain particle
    // takes no extra bytes.
    const unsigned char flags = (angled ? 1u : 0u) | (scaled ? 2u : 0u);
    return writeVector(particle.position, as2D, file) && writeVector(particle.previous, as2D, file) &&
           writeVector(particle.origin, as2D, file) && file::serializeFloat(particle.age, file) &&
           file::serializeUChar(flags, file) && (!angled || file::serializeFloat(particle.angle, file)) &&
           (!scaled || particle.scale.serialize(file));
}

bool readParticle(Particle& particle, bool as2D, file::BufferBinary& buffer) {
    unsigned char flags = 0;
    if (!readVector(particle.position, as2D, buffer) || !readVector(particle.previous, as2D, buffer) ||
        !readVector(particle.origin, as2D, buffer) || !file::deserializeFloat(particle.age, buffer) ||
        !file::deserializeUChar(flags, buffer))
        return false;
    // The defaults are set first because the record leaves them out when they held these values.
    particle.angle = 0.0f;
    particle.scale.set(1.0f, 1.0f);
    return (!(flags & 1u) || file::deserializeFloat(particle.angle, buffer)) &&
           (!(flags & 2u) || particle.scale.deserialize(buffer));
}

// One emitter's part of a record, read in full before anything is changed.
struct EmitterState {
    float age = 0.0f;
    float charge = 0.0f;
    // These are byte-wide to match the record. live can read up to 255, which loadState checks
    // against RING_SIZE.
    unsigned char count = 0;
    unsigned char next = 0;
    unsigned char live = 0;
    // Filled from slot 0 upward, with live entries.
    Particle particles[Emitter::RING_SIZE];
    bool emitting = true;
    bool stopped = false;
};

}  // namespace

bool ParticleSystem::saveState(std::FILE* file, bool as2D) const {
    if (!writeVector(m_position, as2D, file)) return false;
    for (const Emitter* emitter : m_emitters) {
        const unsigned live = emitter->liveCount();
        // Only count's low 8 bits are kept. The live count is written twice: first as next, since
        // loaded particles fill slots 0 upward and the next slot follows them, then as the number
        // of particle records.
        if (!file::serializeFloat(emitter->age, file) || !file::serializeFloat(emitter->charge, file) ||
            !file::serializeUChar(static_cast<unsigned char>(emitter->count & 0xFF), file) ||
            !file::serializeUChar(static_cast<unsigned char>(live), file) ||
            !file::serializeUChar(static_cast<unsigned char>(live), file))
            return false;
        // Only live particles are written, in slot order.
        for (const Particle& particle : emitter->particles)
            if (particle.alive && !writeParticle(particle, as2D, file)) return false;
        if (!file::serializeBool(emitter->emitting, file) || !file::serializeBool(emitter->stopped, file))
            return false;
    }

    // Each setting is written only when it differs from its default. active and carryParticles
    // travel in the flag byte alone.
    const bool axis = m_axis != DEFAULT_AXIS;
    const bool angle = m_baseAngle != 0.0f;
    const bool color = m_color != Color();
    const bool scale = m_scale != UNIT_SCALE;
    const bool alignment = m_billboardAlignment != 0;
    const unsigned char flags = (axis ? 1u : 0u) | (angle ? 2u : 0u) | (m_active ? 4u : 0u) |
                                (m_carryParticles ? 8u : 0u) | (color ? 16u : 0u) | (scale ? 32u : 0u) |
                                (alignment ? 64u : 0u);
    return file::serializeUChar(flags, file) && (!axis || m_axis.serialize(file)) &&
           (!angle || file::serializeFloat(m_baseAngle, file)) && (!color || m_color.serialize(file)) &&
           (!scale || m_scale.serialize(file)) &&
           (!alignment || file::serializeUChar(static_cast<unsigned char>(m_billboardAlignment), file));
}

bool ParticleSystem::loadState(file::BufferBinary& buffer, bool as2D) {
    math::Vector3D position;
    // Every failure below returns before any field of the system has changed.
    if (!readVector(position, as2D, buffer)) {
        logReportf(u"%s: the position is cut short", LOAD_STATE);
        return false;
    }
    std::vector<std::unique_ptr<EmitterState>> states;
    // Each state holds a full ring of particles.
    states.reserve(m_emitters.size());
    for (unsigned i = 0; i < m_emitters.size(); ++i) {
        states.push_back(std::make_unique<EmitterState>());
        EmitterState* state = states.back().get();
        if (!file::deserializeFloat(state->age, buffer) || !file::deserializeFloat(state->charge, buffer) ||
            !file::deserializeUChar(state->count, buffer) || !file::deserializeUChar(state->next, buffer) ||
            !file::deserializeUChar(state->live, buffer)) {
            logReportf(u"%s: emitter %u is cut short", LOAD_STATE, i);
            return false;
        }
        // A byte can count up to 255, more than a ring holds.
        if (state->live > Emitter::RING_SIZE) {
            logReportf(u"%s: emitter %u counts %u live particles; a ring holds %u", LOAD_STATE, i,
                       static_cast<unsigned>(state->live), Emitter::RING_SIZE);
            return false;
        }
        for (unsigned k = 0; k < state->live; ++k)
            if (!readParticle(state->particles[k], as2D, buffer)) {
                logReportf(u"%s: particle %u of emitter %u is cut short", LOAD_STATE, k, i);
                return false;
            }
        if (!file::deserializeBool(state->emitting, buffer) || !file::deserializeBool(state->stopped, buffer)) {
            logReportf(u"%s: emitter %u is cut short", LOAD_STATE, i);
            return false;
        }
    }

    // These defaults stand for the settings whose flag bit is clear.
    unsigned char flags = 0;
    math::Vector3D axis = DEFAULT_AXIS;
    float baseAngle = 0.0f;
    Color color;
    math::Vector3D scale = UNIT_SCALE;
    unsigned char alignment = 0;
    if (!file::deserializeUChar(flags, buffer) || ((flags & 1u) && !axis.deserialize(buffer)) ||
        ((flags & 2u) && !file::deserializeFloat(baseAngle, buffer)) ||
        ((flags & 16u) && !color.deserialize(buffer)) || ((flags & 32u) && !scale.deserialize(buffer)) ||
        ((flags & 64u) && !file::deserializeUChar(alignment, buffer))) {
        logReportf(u"%s: the system's settings are cut short", LOAD_STATE);
        return false;
    }

    // The position goes through setPosition, which moves the old live particles if carryParticles
    // is on. Every slot is overwritten below anyway.
    if (as2D)
        setPosition2D(math::Vector2D(position.x, position.y));
    else
        setPosition(position);
    for (unsigned i = 0; i < m_emitters.size(); ++i) {
        Emitter& emitter = *m_emitters.get(i);
        const EmitterState& state = *states[i];
        emitter.age = state.age;
        emitter.charge = state.charge;
        emitter.count = state.count;
        // The mask wraps next: a full ring of 128 live particles gives next 0.
        emitter.next = state.next & Emitter::RING_MASK;
        for (unsigned k = 0; k < Emitter::RING_SIZE; ++k) {
            Particle& particle = emitter.particles[k];
            // Slots below live take the record's particles in order, and the rest die.
            if (k < state.live) {
                particle = state.particles[k];
                particle.alive = true;
                // Copies from the state carry no emitter, so the pointer is restored here.
                particle.emitter = &emitter;
            } else {
                kill(particle);
            }
        }
        emitter.emitting = state.emitting;
        emitter.stopped = state.stopped;
    }
    m_axis = axis;
    m_baseAngle = baseAngle;
    // These two come straight from bits 2 and 3, with no value bytes.
    m_active = (flags & 4u) != 0;
    m_carryParticles = (flags & 8u) != 0;
    m_color = color;
    m_scale = scale;
    m_billboardAlignment = alignment;
    return true;
}
