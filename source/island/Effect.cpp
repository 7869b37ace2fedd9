/*
 * Implements the particle effect object. read takes the object's keys, then scale, colour,
 * ground-layer flag and particle-system name, building the system from the database's definition.
 * update advances the system and marks the effect for removal as soon as it is done or absent, so
 * the island purges it. render3D draws the system only in the unnamed main pass, placed at the
 * camera projection of the effect's position, and leaves every named pass to the base object.
 * write puts back the same keys that read takes, skipping those at their defaults.
 */
#include "island/Effect.h"

#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/ParticleSystemDefinition.h"
#include "particleSystem/ParticleSystemFactory.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace island {

namespace {

// Each key is built once on first use, so read and write compare and insert the same symbols.
const Symbol& effectParticleSystemKey() {
    static const Symbol key(u"particleSystem");
    return key;
}
const Symbol& effectScaleKey() {
    static const Symbol key(u"scale");
    return key;
}
const Symbol& effectColorKey() {
    static const Symbol key(u"color");
    return key;
}
const Symbol& effectGroundLayerKey() {
    static const Symbol key(u"groundLayer");
    return key;
}

}  // namespace

Effect::Effect() = default;

Effect::~Effect() = default;

Symbol Effect::typeName() const {
    static const Symbol type(u"effect");
    return type;
}

void Effect::update(float dt) {
    // The step runs before the done check, so a system that finishes in this step is marked in the
    // same frame.
    if (m_particleSystem) m_particleSystem->update(dt);
    // Without a system there is nothing to wait for.
    if (!m_particleSystem || m_particleSystem->isDone()) markForRemoval();
}

void Effect::render3D(video::Canvas& canvas, Symbol layer) {
    // A named pass, such as the island's shadow or foreground pass, goes to the base object; only
    // the unnamed main pass draws particles.
    if (layer != Symbol::empty()) {
        Object::render3D(canvas, layer);
        return;
    }
    // Camera and perspective come from the islands' current island; with no island or no system,
    // nothing is drawn.
    Island* island = Islands::instance().currentIsland();
    if (!island || !m_particleSystem) return;
    const math::Vector2D at = island->camera().project(position());
    const math::Vector2D perspective = island->perspectiveScale(position());
    canvas.pushMatrix();
    canvas.translateXY(at.x, at.y);
    // The scales multiply per axis: a perspective of (0.5, 0.5) and an effect scale of (2, 1) draw
    // at (1, 0.5).
    canvas.scale(perspective.x * m_scale.x, perspective.y * m_scale.y, 1.0f);
    // The colour is pushed and popped so the tint and the effect's colour multiply only this
    // drawing.
    canvas.pushColor();
    canvas.multiplyColor(tint());
    canvas.multiplyColor(m_color);
    m_particleSystem->render(canvas);
    canvas.popColor();
    canvas.popMatrix();
}

void Effect::read(const bang::Dictionary& dictionary) {
    static const char16_t* const reader = u"island::Effect::read";
    Object::read(dictionary);
    bang::lookup(dictionary, effectScaleKey(), bang::TYPE_ARRAY, m_scale, reader);
    bang::lookup(dictionary, effectColorKey(), bang::TYPE_ARRAY, m_color, reader);
    Symbol name;
    // A new name drops the old system first; without a database the system stays null, and the
    // next update marks the effect for removal.
    if (bang::lookup(dictionary, effectParticleSystemKey(), bang::TYPE_SYMBOL, name, reader)) {
        m_particleSystem.reset();
        m_particleSystemName = name;
        if (KorveldDatabase* database = db()) {
            ParticleSystemDefinition* definition = database->particleSystemFactory()->particleSystemDefinition(name);
            // The system is made at the origin because render3D's translation places it on screen.
            m_particleSystem.reset(definition->createAt(math::Vector2D(0.0f, 0.0f), 0.0f));
        }
    }
    bang::lookup(dictionary, effectGroundLayerKey(), bang::TYPE_SYMBOL, m_groundLayer, reader);
}

void Effect::write(bang::Dictionary& dictionary) const {
    Object::write(dictionary);
    // The name is always written, even when empty, while scale and colour are written only when
    // they differ from their defaults.
    dictionary.insert(effectParticleSystemKey(), bang::Token(m_particleSystemName));
    if (m_scale != math::Vector2D(1.0f, 1.0f)) dictionary.insert(effectScaleKey(), m_scale.toArray());
    if (m_color != Color()) dictionary.insert(effectColorKey(), m_color.toArray());
    if (m_groundLayer) dictionary.insert(effectGroundLayerKey(), bang::Token::fromBool(true));
}

}  // namespace island
