/*
 * Implements the scene-tree node. Each object owns its children, reads and writes itself and them
 * through script dictionaries, and keeps its name registered in its world's object table. The
 * tree-wide passes (onLoaded, connect, disconnect, update, beforePhysics, afterPhysics) recurse
 * into the children in list order. Rendering is split in two: prepareRender pushes the local
 * transform and records the world matrix and depth, and finishRender pops it after the subtree.
 * Removing a child disconnects and unparents it but leaves deleting it to the caller; only the
 * destructor and update delete children themselves.
 */
#include "scene/Object3D.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "scene/ChildEntries.h"
#include "scene/ObjectFactory.h"
#include "scene/SceneKeys.h"
#include "scene/World.h"

namespace game {

namespace {

const char16_t* const OBJECT3D_READER = u"game::Object3D::read";

}  // namespace

Object3D::Object3D(World* world) : m_world(world) {}

Object3D::~Object3D() {
    while (!m_children.isEmpty()) delete m_children.pop();
    m_children.deallocate();
}

// ---- reading and writing -------------------------------------------------------------------

void Object3D::read(Database* database, const bang::Dictionary& dictionary) {
    Symbol name;
    // Going through setName also registers the name in the world's table.
    if (bang::lookup(dictionary, scene::keys::name(), bang::TYPE_SYMBOL, name, OBJECT3D_READER)) setName(name);

    scene::readChildEntries(dictionary, OBJECT3D_READER, [&](const bang::Dictionary& entry) {
        // An entry the factory turns down (returns null for) is skipped; the rest are appended in
        // entry order and parented to this object.
        if (Object3D* child = ObjectFactory::instance().create(database, m_world, entry)) addChild(child);
    });

    bang::Dictionary transform;
    // The transform is read last; only the keys that the transform reader itself uses are applied.
    if (bang::lookup(dictionary, scene::keys::transform(), bang::TYPE_DICT, transform, OBJECT3D_READER))
        this->transform().read(transform);
}

void Object3D::write(bang::Dictionary& dictionary) const {
    dictionary.insert(scene::keys::className(), bang::Token(className()));
    if (!scene::isEmptyName(m_name)) dictionary.insert(scene::keys::name(), bang::Token(m_name));
    scene::writeChildEntries(m_children, dictionary);
    // The transform's own form states the default axis even for the identity,
    // which the object leaves out altogether.
    if (this->transform().isIdentity()) return;
    bang::Dictionary transform;
    this->transform().write(transform);
    // An empty transform form adds no "transform" key.
    if (!transform.isEmpty()) dictionary.insert(scene::keys::transform(), bang::Token(transform));
}

// ---- load and connection passes ------------------------------------------------------------------

void Object3D::onLoaded() {
    // The base pass does nothing for the object itself; it only forwards to the children.
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->onLoaded();
}

void Object3D::connect() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->connect();
}

void Object3D::disconnect() {
    // The name is removed from the world's table before the children are disconnected, and each
    // child does the same for its own name.
    if (m_world && !scene::isEmptyName(m_name)) m_world->objects().remove(m_name);
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->disconnect();
}

void Object3D::setName(Symbol name) {
    // The old name leaves the table before the new one is entered, so a rename leaves no stale
    // entry. Empty names are never entered.
    if (m_world && !scene::isEmptyName(m_name)) m_world->objects().remove(m_name);
    m_name = name;
    if (m_world && !scene::isEmptyName(m_name)) m_world->objects().insert(m_name, this);
}

// ---- the tree ----------------------------------------------------------------------------------------

void Object3D::setParent(Object3D* parent) { SpatialNode3D::setParent(parent); }

Object3D* Object3D::parent() const { return static_cast<Object3D*>(SpatialNode3D::parent()); }

Object3D* Object3D::findByName(Symbol name) {
    // The search is depth-first with a node before its children, so the first match in that order
    // is returned.
    if (m_name == name) return this;
    for (Object3D* child : m_children)
        if (Object3D* found = child->findByName(name)) return found;
    return nullptr;
}

bool Object3D::isOpaque() const { return true; }

float Object3D::boundingRadius() const { return 0.0f; }

math::Transform Object3D::parentTransform() const {
    // An object with no parent starts from the identity transform.
    if (const Object3D* up = parent()) return up->worldTransform();
    return math::Transform();
}

math::Transform Object3D::worldTransform() const {
    // The parent chain is walked up to the root on every call; nothing is cached.
    math::Transform world = parentTransform();
    world.compose(transform());
    return world;
}

void Object3D::addChild(Object3D* child) {
    m_children.put(child);
    child->setParent(this);
}

void Object3D::insertChildAt(Object3D* child, unsigned index) {
    // An index at or past the end appends the child.
    if (index >= m_children.size())
        m_children.put(child);
    else
        m_children.insertAt(index, child);
    child->setParent(this);
}

void Object3D::removeChildAt(unsigned index) {
    if (index >= m_children.size()) return;
    Object3D* child = m_children.get(index);
    // The child is disconnected before it is unparented, so its subtree's names leave the table.
    // It is not deleted here.
    child->disconnect();
    child->setParent(nullptr);
    m_children.removeAt(index);
}

void Object3D::removeChild(Object3D* child) {
    const int index = m_children.indexOf(child);
    if (index >= 0) removeChildAt(static_cast<unsigned>(index));
}

bool Object3D::moveChildLater(unsigned index) {
    // The last index (and any index past it) returns false and changes nothing.
    if (index + 1 >= m_children.size()) return false;
    Object3D* moved = m_children.get(index);
    m_children.setAt(index, m_children.get(index + 1));
    m_children.setAt(index + 1, moved);
    return true;
}

bool Object3D::moveChildEarlier(unsigned index) {
    // Index 0 has nothing before it, so it returns false.
    if (index == 0 || index >= m_children.size()) return false;
    Object3D* moved = m_children.get(index);
    m_children.setAt(index, m_children.get(index - 1));
    m_children.setAt(index - 1, moved);
    return true;
}

bool Object3D::contains(Symbol name) { return findByName(name) != nullptr; }

float Object3D::subtreeRadius() const {
    // The result is the greatest boundingRadius found anywhere in the subtree; the radii are
    // compared as they are.
    float radius = boundingRadius();
    for (const Object3D* child : m_children) {
        const float below = child->subtreeRadius();
        if (below > radius) radius = below;
    }
    return radius;
}

// ---- rendering ------------------------------------------------------------------------------------------

void Object3D::renderDeferred(video::Canvas&) {}

void Object3D::prepareRender(video::Canvas& canvas) {
    canvas.applyTransform(transform());
    m_worldMatrix = canvas.topMatrix(video::Canvas::WORLD);
    const math::Vector3D origin;
    // The eye: the view matrix applied to the origin, negated.
    const math::Vector3D eye = origin - canvas.topMatrix(video::Canvas::VIEW).transformPoint(origin);
    // The depth is a squared distance, for example 25 for an object 5 units from the eye.
    m_depth = (m_worldMatrix.transformPoint(origin) - eye).lengthSquared();
}

void Object3D::finishRender(video::Canvas& canvas) { canvas.applyInverseTransform(transform()); }

// ---- the frame -------------------------------------------------------------------------------------------

void Object3D::update(float step) {
    unsigned i = 0;
    while (i < m_children.size()) {
        Object3D* child = m_children.get(i);
        child->update(step);
        // For example, with [A, B, C], if A's update inserts X at the front, index 0 now holds X;
        // A is found at 1, so the loop goes on with B, and X is not updated this frame.
        if (i >= m_children.size() || m_children.get(i) != child) {
            // The child's update changed this list: go on from the child's
            // place, or from the same index when it left.
            const int at = m_children.indexOf(child);
            // The same index is checked again and now holds whatever moved into the departed
            // child's place.
            if (at < 0) continue;
            i = static_cast<unsigned>(at);
        }
        if (child->isFinished()) {
            // i is not advanced, because the next child has shifted into index i.
            removeChildAt(i);
            delete child;
        } else {
            ++i;
        }
    }
}

void Object3D::beforePhysics() {
    // Like afterPhysics, this only forwards the pass to each child in list order.
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->beforePhysics();
}

void Object3D::afterPhysics() {
    for (unsigned i = 0; i < m_children.size(); ++i) m_children.get(i)->afterPhysics();
}

}  // namespace game
