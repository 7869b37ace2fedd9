/*
 * Owns at most one particle system and runs its life through particleSystemServices. read makes a
 * system from a definition name, update and render pass through to it, and clone makes a fresh one
 * like it. setSystem destroys the previous system whenever the pointer changes, and the
 * destructor's setSystem(nullptr) is what frees the last one.
 */
#include "scene/ParticleSystemComponent.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "scene/ComponentServices.h"
#include "scene/SceneKeys.h"
#include "video/Canvas.h"

namespace game {

namespace {

const char16_t* const PARTICLE_SYSTEM_COMPONENT_READER = u"game::ParticleSystemComponent::read";

}  // namespace

ParticleSystemComponent::ParticleSystemComponent(Object3D* owner) : Component(owner) {}

ParticleSystemComponent::~ParticleSystemComponent() { setSystem(nullptr); }

void ParticleSystemComponent::setSystem(ParticleSystem* system) {
    // Setting the same pointer again returns early, so a system is never destroyed while it is
    // still held.
    if (system == m_system) return;
    if (m_system) particleSystemServices().destroy(m_system);
    m_system = system;
}

void ParticleSystemComponent::read(Database* database, const bang::Dictionary& dictionary) {
    Component::read(database, dictionary);
    Symbol name;
    if (bang::lookup(dictionary, scene::keys::particleSystem(), bang::TYPE_SYMBOL, name,
                     PARTICLE_SYSTEM_COMPONENT_READER)) {
        // Destroys the old system before the new one is created, so the two are never alive at
        // once. If create gives null, the component is left without a system.
        setSystem(nullptr);
        setSystem(particleSystemServices().create(database, name));
    }
}

void ParticleSystemComponent::write(bang::Dictionary& dictionary) const {
    Component::write(dictionary);
    dictionary.insert(scene::keys::className(), bang::Token(scene::keys::particleSystemClass()));
    if (m_system)
        dictionary.insert(scene::keys::particleSystem(),
                          bang::Token(particleSystemServices().definitionName(*m_system)));
}

void ParticleSystemComponent::render(video::Canvas& canvas) {
    canvas.applyTransform(transform());
    Component::render(canvas);
    // The flag is pushed around the system's drawing and popped afterwards, so the canvas's
    // earlier setting applies again to whatever is drawn next.
    canvas.pushFirstStateFlag(true);
    if (m_system) particleSystemServices().render(*m_system, canvas);
    canvas.popFirstStateFlag();
    // Undoes the applyTransform at the start so the canvas leaves render as it came in. The two
    // calls must stay paired.
    canvas.applyInverseTransform(transform());
}

void ParticleSystemComponent::update(float step) {
    Component::update(step);
    if (m_system) particleSystemServices().update(*m_system, step);
}

bool ParticleSystemComponent::isOpaque() const { return false; }

float ParticleSystemComponent::boundingRadius() const { return 1.0f; }

Component* ParticleSystemComponent::clone(Object3D* owner) const {
    auto* copy = new ParticleSystemComponent(owner);
    // The copy gets its own new system, never the same pointer, because each component destroys
    // the system it holds.
    if (m_system) copy->setSystem(particleSystemServices().createLike(*m_system));
    return copy;
}

}  // namespace game
