/*
 * Builds a scripted decoration from a dictionary, advances it, decides when it ends and draws it.
 * read creates an owned billboard and particle system and takes a skeleton from the skeleton
 * manager. update moves the position and advances the owned parts. render3D poses the skeleton at
 * the current age under one placement matrix. builtin_surfaceEffect makes one and gives it to the
 * normal level, which drives update, isDone and render3D.
 */
#include "PufferPopper/source/SurfaceEffect.h"

#include "PufferPopper/source/PufferPopper.h"
#include "PufferPopper/source/PufferPopperLevel.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/BuiltinArguments.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "billboard/Billboard3D.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "video/Canvas.h"

namespace pufferPopper {

SurfaceEffect::~SurfaceEffect() {
    // Only the billboard and the particle system are owned; the skeleton comes from the skeleton
    // manager and is left alone.
    delete m_billboard;
    delete m_particleSystem;
}

void SurfaceEffect::read(const bang::Dictionary& dictionary) {
    static const Symbol LIFESPAN(u"lifespan");
    static const Symbol BILLBOARD(u"billboard");
    static const Symbol SKELETON(u"skeleton");
    static const Symbol PARTICLE_SYSTEM(u"particleSystem");
    static const Symbol POSITION(u"position");
    static const Symbol ANGLE(u"angle");
    static const Symbol VELOCITY(u"velocity");
    static const Symbol SCALE(u"scale");
    static const Symbol ALIGN_TO_SURFACE(u"alignToSurface");
    // Passed to every lookup so that a report names this reader.
    const char16_t* const reader = u"pufferPopper::SurfaceEffect::read";
    KorveldDatabase* database = db();
    bang::lookup(dictionary, LIFESPAN, bang::TYPE_NUM, m_lifespan, reader);
    bang::Dictionary billboard;
    if (bang::lookup(dictionary, BILLBOARD, bang::TYPE_DICT, billboard, reader)) {
        // Deleting first lets a second read replace the billboard without leaking the first.
        delete m_billboard;
        m_billboard = new Billboard3D();
        m_billboard->read(database, billboard);
    }
    Symbol name;
    if (bang::lookup(dictionary, SKELETON, bang::TYPE_SYMBOL, name, reader) && database)
        m_skeleton = database->skeletonManager()->skeleton(name);
    if (bang::lookup(dictionary, PARTICLE_SYSTEM, bang::TYPE_SYMBOL, name, reader) && database) {
        // Cleared before the definition lookup, so an unknown name leaves no particle system
        // rather than the earlier one.
        delete m_particleSystem;
        m_particleSystem = nullptr;
        if (ParticleSystemDefinition* definition = database->particleSystemFactory()->particleSystemDefinition(name))
            m_particleSystem = definition->createAt(math::Vector2D(), 0.0f);
    }
    bang::lookup(dictionary, POSITION, bang::TYPE_ARRAY, m_position, reader);
    bang::lookup(dictionary, ANGLE, bang::TYPE_NUM, m_angle, reader);
    bang::lookup(dictionary, VELOCITY, bang::TYPE_ARRAY, m_velocity, reader);
    bang::lookup(dictionary, SCALE, bang::TYPE_ARRAY, m_scale, reader);
    bang::lookup(dictionary, ALIGN_TO_SURFACE, bang::TYPE_SYMBOL, m_alignToSurface, reader);
}

void SurfaceEffect::update(float step) {
    m_age += step;
    // The drift is linear; for example, velocity (10, 0, 0) over a 0.5 s step moves x by 5.
    m_position += math::scaled(m_velocity, step);
    if (m_billboard) m_billboard->update(step);
    if (m_particleSystem) m_particleSystem->update(step);
}

bool SurfaceEffect::isDone() const {
    // A lifespan of 0 ends the effect at its first check, and a negative one hands the decision to
    // the particle system.
    if (m_lifespan >= 0.0f) return m_age >= m_lifespan;
    if (m_particleSystem) return m_particleSystem->isDone();
    return false;
}

void SurfaceEffect::render3D(video::Canvas& canvas, Symbol) {
    constexpr float UNIT = 0.03125f;
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    // The order is translate, then align, then the angle, then scale, so the angle turns about the
    // axis of the already laid-down plane.
    if (m_alignToSurface) canvas.rotate(90.0f, -1.0f, 0.0f, 0.0f);
    if (m_angle != 0.0f) canvas.rotate(m_angle, 0.0f, 0.0f, -1.0f);
    // Depth gets the same 1/32 factor but is not scaled by the "scale" values.
    canvas.scale(m_scale.x * UNIT, m_scale.y * UNIT, UNIT);
    if (m_billboard) m_billboard->render(canvas);
    if (m_skeleton) {
        m_skeleton->pose(m_age);
        m_skeleton->render(canvas);
    }
    if (m_particleSystem) m_particleSystem->render(canvas);
    canvas.popMatrix();
}

void builtin_surfaceEffect(bang::Interpreter& interpreter, std::int32_t& failed) {
    bang::BuiltinArguments arguments(interpreter, failed, "builtin_surfaceEffect");
    bang::Token settings;
    if (!arguments.pop(settings, u"dict", bang::TYPE_DICT)) return;
    PufferPopper* engine = currentEngine();
    Level* level = engine ? engine->normalLevel() : nullptr;
    if (!level) {
        arguments.fail(u"no bubble-chain level is running; no surface effect is made");
        return;
    }
    // Allocated here and handed to the level, which deletes it once it is done.
    auto* effect = new SurfaceEffect();
    effect->read(settings.dictionary());
    level->addSurfaceEffect(effect);
}

}  // namespace pufferPopper
