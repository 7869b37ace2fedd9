/*
 * Ties a physics collision shape to a scene component. connect adds the shape to the owner's world
 * physics and sets its transform, beforePhysics keeps that transform current, and disconnect takes
 * the shape out again. setShape and the destructor delete the shape after removing it from the
 * physics if it is still there. physicsOf resolves the physics through the owner and its world.
 */
#include "scene/WorldGeometryComponent.h"

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/WorldGeometry.h"
#include "misc/Log.h"
#include "physics/WorldGeometryFactory.h"
#include "scene/Object3D.h"
#include "scene/SceneKeys.h"
#include "scene/World.h"

namespace game {

namespace {

physics::StructureWorld* physicsOf(const Object3D* owner) {
    // Null when the component has no owner or the owner has no world; connect, disconnect and
    // setShape then leave physics alone.
    return owner && owner->world() ? &owner->world()->physics() : nullptr;
}

}  // namespace

WorldGeometryComponent::WorldGeometryComponent(Object3D* owner) : Component(owner) {}

WorldGeometryComponent::~WorldGeometryComponent() { setShape(nullptr); }

void WorldGeometryComponent::setShape(physics::WorldGeometry* shape) {
    if (shape == m_shape) return;
    // A shape deleted while still in the physics would be collided with after
    // its end: it leaves first when its owner forgot to disconnect.
    physics::StructureWorld* physics = physicsOf(owner());
    // The containsGeometry check avoids removing a shape that disconnect has already taken out of
    // the physics.
    if (m_shape && physics && physics->containsGeometry(m_shape)) physics->removeGeometry(m_shape);
    delete m_shape;
    m_shape = shape;
}

void WorldGeometryComponent::read(Database* database, const bang::Dictionary& dictionary) {
    Component::read(database, dictionary);
    if (m_shape) {
        // An existing shape reads the same dictionary; "type" is not consulted here, so re-reading
        // cannot change the kind of shape.
        m_shape->read(dictionary);
        return;
    }
    m_shape = physics::createWorldGeometry(dictionary);
    // On failure the component goes on without a shape; write then gives only the base keys and
    // "class".
    if (!m_shape) logReport(u"game::WorldGeometryComponent::read: no usable \"type\"; the component has no shape");
}

void WorldGeometryComponent::write(bang::Dictionary& dictionary) const {
    Component::write(dictionary);
    dictionary.insert(scene::keys::className(), bang::Token(scene::keys::worldGeometryClass()));
    if (m_shape) m_shape->write(dictionary);
}

void WorldGeometryComponent::connect() {
    if (m_shape) {
        if (physics::StructureWorld* physics = physicsOf(owner())) physics->addGeometry(m_shape);
        // The transform is set before the base connect, so the shape's placement is current before
        // the children connect.
        m_shape->transform = worldTransform();
    }
    Component::connect();
}

void WorldGeometryComponent::disconnect() {
    if (!m_shape) return;
    // m_shape is kept, so a later connect adds the same shape again.
    if (physics::StructureWorld* physics = physicsOf(owner())) physics->removeGeometry(m_shape);
}

void WorldGeometryComponent::beforePhysics() {
    if (m_shape) m_shape->transform = worldTransform();
}

// Zero when there is no shape.
float WorldGeometryComponent::boundingRadius() const { return m_shape ? m_shape->extent() : 0.0f; }

Component* WorldGeometryComponent::clone(Object3D* owner) const {
    auto* copy = new WorldGeometryComponent(owner);
    // The new component has no shape yet, so setShape has nothing to remove or delete. The clone
    // stays out of any physics until it is connected.
    if (m_shape) copy->setShape(m_shape->clone());
    return copy;
}

}  // namespace game
