/*
 * Owns at most one mesh through game::MeshServices. The mesh is created from a definition name
 * when the component is read, copied when it is cloned, and deleted when it is replaced or the
 * component is destroyed. Reading applies the cull, depth-test and blend overrides only when a
 * mesh exists. Writing states only the settings that differ from their defaults. Rendering puts
 * the mesh and the component's children between the local transform and its inverse.
 */
#include "scene/MeshComponent.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "scene/ComponentServices.h"
#include "scene/SceneKeys.h"
#include "video/Canvas.h"

namespace game {

namespace {

const char16_t* const MESH_COMPONENT_READER = u"game::MeshComponent::read";

}  // namespace

MeshComponent::MeshComponent(Object3D* owner) : Component(owner) {}

MeshComponent::~MeshComponent() { setMesh(nullptr); }

void MeshComponent::setMesh(mesh::Mesh* mesh) {
    // Passing the current mesh again returns here, so the mesh is not deleted while it is still
    // held.
    if (mesh == m_mesh) return;
    if (m_mesh) meshServices().deleteMesh(m_mesh);
    m_mesh = mesh;
}

void MeshComponent::read(Database* database, const bang::Dictionary& dictionary) {
    Component::read(database, dictionary);
    Symbol meshName;
    if (bang::lookup(dictionary, scene::keys::meshName(), bang::TYPE_SYMBOL, meshName, MESH_COMPONENT_READER)) {
        // The old mesh is deleted before the new one is created. If createMesh returns null, the
        // component is left without a mesh and the settings below are skipped.
        setMesh(nullptr);
        setMesh(meshServices().createMesh(database, meshName));
    }
    if (!m_mesh) return;
    MeshSettings settings = meshServices().settings(*m_mesh);
    bool changed =
        bang::lookup(dictionary, scene::keys::cull(), bang::TYPE_SYMBOL, settings.culling, MESH_COMPONENT_READER);
    // Using |= rather than || means depthTest is still read after cull has already matched.
    changed |= bang::lookup(dictionary, scene::keys::depthTest(), bang::TYPE_SYMBOL, settings.depthTest,
                            MESH_COMPONENT_READER);
    Symbol blend;
    if (bang::lookup(dictionary, scene::keys::blend(), bang::TYPE_SYMBOL, blend, MESH_COMPONENT_READER)) {
        settings.blendStyle = video::RenderState::blendStyleFromName(blend);
        changed = true;
    }
    // The settings are written back only when at least one of the keys was present.
    if (changed) meshServices().setSettings(*m_mesh, settings);
}

void MeshComponent::write(bang::Dictionary& dictionary) const {
    Component::write(dictionary);
    // "class" is written even when there is no mesh; the other keys are written only with a mesh.
    dictionary.insert(scene::keys::className(), bang::Token(scene::keys::meshClass()));
    if (!m_mesh) return;
    dictionary.insert(scene::keys::meshName(), bang::Token(meshServices().definitionName(*m_mesh)));
    const MeshSettings settings = meshServices().settings(*m_mesh);
    if (!settings.culling) dictionary.insert(scene::keys::cull(), bang::Token::fromBool(false));
    if (!settings.depthTest) dictionary.insert(scene::keys::depthTest(), bang::Token::fromBool(false));
    if (settings.blendStyle != video::RenderState::BLEND_NORMAL)
        dictionary.insert(scene::keys::blend(),
                          bang::Token(video::RenderState::blendStyleName(settings.blendStyle), true));
}

void MeshComponent::render(video::Canvas& canvas) {
    canvas.applyTransform(transform());
    if (m_mesh) meshServices().render(*m_mesh, canvas);
    Component::render(canvas);
    // The inverse transform removes what applyTransform pushed, so the canvas is as it was when
    // the call began.
    canvas.applyInverseTransform(transform());
}

float MeshComponent::boundingRadius() const { return m_mesh ? meshServices().radius(*m_mesh) : 0.0f; }

Component* MeshComponent::clone(Object3D* owner) const {
    auto* copy = new MeshComponent(owner);
    // Without a mesh, the clone is an empty component that owns nothing.
    if (m_mesh) copy->setMesh(meshServices().copyMesh(*m_mesh));
    return copy;
}

}  // namespace game
