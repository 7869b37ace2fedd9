/*
 * Keeps an owned list of components for a scene object and forwards each lifecycle pass to them
 * before the object's own part. Components arrive through readComponents, built by the component
 * factory, or through addComponent. The per-frame passes skip disabled components, while opacity,
 * radius and the name search cover every component. Destruction deletes every component still
 * held; removeComponent takes one out without deleting it.
 */
#include "scene/TreeObject.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "scene/Component.h"
#include "scene/ComponentFactory.h"
#include "scene/SceneKeys.h"

namespace game {

TreeObject::TreeObject(World* world) : Object3D(world) {}

TreeObject::~TreeObject() {
    while (!m_components.isEmpty()) delete m_components.pop();
    m_components.deallocate();
}

void TreeObject::onLoaded() {
    // The components run before the base part, in list order, as in connect and disconnect.
    for (unsigned i = 0; i < m_components.size(); ++i) m_components.get(i)->onLoaded();
    Object3D::onLoaded();
}

void TreeObject::connect() {
    for (unsigned i = 0; i < m_components.size(); ++i) m_components.get(i)->connect();
    Object3D::connect();
}

void TreeObject::disconnect() {
    for (unsigned i = 0; i < m_components.size(); ++i) m_components.get(i)->disconnect();
    Object3D::disconnect();
}

Symbol TreeObject::className() const { return scene::keys::treeClass(); }

// An empty list gives true, because no component can make the object non-opaque.
bool TreeObject::isOpaque() const {
    for (const Component* component : m_components)
        if (!component->isOpaque()) return false;
    return true;
}

// The radius starts at 0, so an object with no components, or with only non-positive radii, gives
// 0; radii 2 and 5 give 5.
float TreeObject::boundingRadius() const {
    float radius = 0.0f;
    for (const Component* component : m_components) {
        const float r = component->subtreeRadius();
        if (r > radius) radius = r;
    }
    return radius;
}

void TreeObject::prepareRender(video::Canvas& canvas) {
    // The base part is prepared first, then each enabled component renders in list order.
    Object3D::prepareRender(canvas);
    for (unsigned i = 0; i < m_components.size(); ++i) {
        Component* component = m_components.get(i);
        if (component->isEnabled()) component->render(canvas);
    }
}

void TreeObject::update(float step) {
    // The enabled components update before the base part; the same order holds for both physics
    // passes.
    for (unsigned i = 0; i < m_components.size(); ++i) {
        Component* component = m_components.get(i);
        if (component->isEnabled()) component->update(step);
    }
    Object3D::update(step);
}

void TreeObject::beforePhysics() {
    for (unsigned i = 0; i < m_components.size(); ++i) {
        Component* component = m_components.get(i);
        if (component->isEnabled()) component->beforePhysics();
    }
    Object3D::beforePhysics();
}

void TreeObject::afterPhysics() {
    for (unsigned i = 0; i < m_components.size(); ++i) {
        Component* component = m_components.get(i);
        if (component->isEnabled()) component->afterPhysics();
    }
    Object3D::afterPhysics();
}

void TreeObject::readComponents(Database* database, const bang::Dictionary& dictionary) {
    const char16_t* const reader = u"game::TreeObject::readComponents";
    bang::Array components;
    // An absent "components" key adds nothing; otherwise new components are appended after the
    // existing ones, not put in their place.
    if (!bang::lookup(dictionary, scene::keys::components(), bang::TYPE_ARRAY, components, reader)) return;
    for (unsigned i = 0; i < components.size(); ++i) {
        const bang::Token& element = components.get(i);
        // An element that is not a dictionary, such as a number at index 2, is reported with its
        // index and type and skipped; later elements still load.
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: component %u is a %s, not a dictionary; skipped", reader, i,
                       bang::typeName(element.type()).text());
            continue;
        }
        // A null from the factory is skipped silently; otherwise this object takes ownership of
        // the component.
        if (Component* component = ComponentFactory::instance().create(database, this, element.dictionary()))
            addComponent(component);
    }
}

void TreeObject::writeComponents(bang::Dictionary& dictionary) const {
    // With no components, the key is not written at all.
    if (m_components.isEmpty()) return;
    bang::Array components;
    for (const Component* component : m_components) {
        bang::Dictionary entry;
        // Each component fills its own entry, and the array keeps the list's order.
        component->write(entry);
        components.append(bang::Token(entry));
    }
    dictionary.insert(scene::keys::components(), bang::Token(components));
}

void TreeObject::addComponent(Component* component) { m_components.put(component); }

void TreeObject::removeComponent(Component* component) {
    // indexOf gives a negative index when the component is not held.
    const int index = m_components.indexOf(component);
    if (index < 0) return;
    // The component is disconnected before removal; from then on the caller owns it and must
    // delete it.
    component->disconnect();
    m_components.removeAt(static_cast<unsigned>(index));
}

Component* TreeObject::findComponent(Symbol name) {
    // findByName searches the component and its descendants; the first match in list order wins.
    for (Component* component : m_components)
        if (Component* found = component->findByName(name)) return found;
    return nullptr;
}

}  // namespace game
