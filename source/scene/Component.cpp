/*
 * Implements the component tree: reading and writing the base keys, sending every pass to the
 * children in index order, and keeping each child's parent pointer in step with the parent's
 * m_children vector. addChild and insertChildAt store the child first and then call setParent,
 * which takes it out of any earlier parent's list. The removals clear the parent pointer only
 * while it still points here. World transforms come from walking up through the parents to the
 * owner object.
 */
#include "scene/Component.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "scene/ChildEntries.h"
#include "scene/ComponentFactory.h"
#include "scene/Object3D.h"
#include "scene/SceneKeys.h"

namespace game {

namespace {

const char16_t* const COMPONENT_READER = u"game::Component::read";

}  // namespace

Component::Component(Object3D* owner) : m_owner(owner) {}

Component::~Component() {
    // Children are owned: each one is popped, unlinked from this component that is being
    // destroyed, and then deleted, until the vector is empty.
    while (!m_children.isEmpty()) {
        Component* child = m_children.pop();
        child->m_parent = nullptr;
        delete child;
    }
    m_children.deallocate();
}

// ---- reading and writing ---------------------------------------------------------------------------

void Component::read(Database* database, const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, scene::keys::name(), bang::TYPE_SYMBOL, m_name, COMPONENT_READER);

    // Each entry goes to the factory with this component's owner. A null result (missing or
    // unknown class) is skipped, so the remaining entries still become children, appended in
    // order.
    scene::readChildEntries(dictionary, COMPONENT_READER, [&](const bang::Dictionary& entry) {
        if (Component* child = ComponentFactory::instance().create(database, m_owner, entry)) addChild(child);
    });

    bang::Dictionary transform;
    // Without a dictionary under the transform key, the local transform stays as it was.
    if (bang::lookup(dictionary, scene::keys::transform(), bang::TYPE_DICT, transform, COMPONENT_READER))
        m_transform.read(transform);
}

// Kinds with their own keys override write and call writeBase first.
void Component::write(bang::Dictionary& dictionary) const { writeBase(dictionary); }

void Component::writeBase(bang::Dictionary& dictionary) const {
    if (!scene::isEmptyName(m_name)) dictionary.insert(scene::keys::name(), bang::Token(m_name));
    scene::writeChildEntries(m_children, dictionary);
    if (!m_transform.isIdentity()) {
        bang::Dictionary transform;
        m_transform.write(transform);
        dictionary.insert(scene::keys::transform(), bang::Token(transform));
    }
}

// ---- passes -------------------------------------------------------------------------------------------------

void Component::onLoaded() {
    // Only these base versions walk the children, so a kind that overrides a pass reaches its
    // children only by calling the base.
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->onLoaded();
}

void Component::connect() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->connect();
}

void Component::disconnect() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->disconnect();
}

void Component::render(video::Canvas& canvas) {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->render(canvas);
}

void Component::update(float step) {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->update(step);
}

void Component::beforePhysics() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->beforePhysics();
}

void Component::afterPhysics() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->afterPhysics();
}

// ---- the tree --------------------------------------------------------------------------------------------------

void Component::setParent(Component* parent) {
    // Without this return, setting the same parent again would remove the component from that
    // parent's list and leave it only with the pointer.
    if (parent == m_parent) return;
    if (m_parent) m_parent->removeChild(this);
    m_parent = parent;
}

Component* Component::parent() const { return m_parent; }

bool Component::isOpaque() const {
    for (const Component* child : m_children)
        if (!child->isOpaque()) return false;
    return true;
}

float Component::boundingRadius() const { return 0.0f; }

// Recursive. For owner O, top-level A and A's child B, B's world is O's world composed with A's
// local, then with B's local. With neither a parent nor an owner, the identity is the base.
math::Transform Component::parentTransform() const {
    if (m_parent) return m_parent->worldTransform();
    if (m_owner) return m_owner->worldTransform();
    return math::Transform();
}

math::Transform Component::worldTransform() const {
    math::Transform world = parentTransform();
    world.compose(m_transform);
    return world;
}

void Component::addChild(Component* child) {
    m_children.put(child);
    child->setParent(this);
}

// With 3 children, index 3 or 7 appends at position 3; index 1 moves the old children 1 and 2 to
// positions 2 and 3.
void Component::insertChildAt(Component* child, unsigned index) {
    if (index >= m_children.size())
        m_children.put(child);
    else
        m_children.insertAt(index, child);
    child->setParent(this);
}

void Component::removeChild(Component* child) {
    const int index = m_children.indexOf(child);
    if (index < 0) return;
    m_children.removeAt(static_cast<unsigned>(index));
    // The child no longer hangs below this component: it must not reach it
    // through its parent pointer once this component is gone.
    if (child->m_parent == this) child->m_parent = nullptr;
}

// Children [A, B, C, D] with index 1 give [A, D, C]; the order is not kept.
void Component::removeChildAtUnordered(unsigned index) {
    if (index >= m_children.size()) return;
    Component* child = m_children.removeAtUnordered(index);
    if (child->m_parent == this) child->m_parent = nullptr;
}

// Pre-order search: this component comes before its children, so with a duplicate name the first
// one in that order is returned.
Component* Component::findByName(Symbol name) {
    if (m_name == name) return this;
    for (Component* child : m_children)
        if (Component* found = child->findByName(name)) return found;
    return nullptr;
}

// Radii are compared as they are, without applying any child transform. An own radius 0, a child's
// 2 and a grandchild's 5 give 5.
float Component::subtreeRadius() const {
    float radius = boundingRadius();
    for (const Component* child : m_children) {
        const float below = child->subtreeRadius();
        if (below > radius) radius = below;
    }
    return radius;
}

Component* Component::deepClone(Object3D* owner) const {
    Component* copy = clone(owner);
    if (!copy) return nullptr;
    copy->m_transform = m_transform;
    for (const Component* child : m_children)
        if (Component* childCopy = child->deepClone(owner)) copy->addChild(childCopy);
    return copy;
}

}  // namespace game
