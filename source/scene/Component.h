#pragma once
// game::Component: one part of a tree object (game::TreeObject): a mesh, a 3D
// billboard, a collision shape, a skeleton or a particle system, each with a
// local transform and an owned, ordered tree of child components. The owner
// object drives its components through the same passes as the scene tree.
//
// Script form (read, every key optional): "name" (symbol; a plain name,
// registered nowhere), "children" (array of dictionaries, each made by
// game::ComponentFactory for the same owner and appended), "transform"
// (math::Transform's form); then each kind's own keys. Writing gives "name"
// when not empty, "children" when there is a child, "transform" when it is not
// the identity, then the kind's "class" and own keys.
//
// A component's local transform is relative to its parent component, or to
// the owner object for a top-level component.

#include "container/Vector.h"
#include "math/Transform.h"
#include "misc/Symbol.h"

class Database;

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

namespace game {

class Object3D;

class Component {
public:
    // No name, no parent, no children, enabled, identity transform; the owner
    // is not owned.
    explicit Component(Object3D* owner);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // ---- virtual operations, in slot order ------------------------------------------------
    // Deletes every child, the last first.
    virtual ~Component();
    virtual void read(Database* database, const bang::Dictionary& dictionary);
    virtual void write(bang::Dictionary& dictionary) const;
    // The passes go to every child in order.
    virtual void onLoaded();
    virtual void connect();
    virtual void disconnect();
    // Nothing when it is the current parent; otherwise the component leaves its
    // current parent's children (adding it to the new parent's is addChild's
    // part) and the new parent is stored.
    virtual void setParent(Component* parent);
    virtual Component* parent() const;
    // True when every child is opaque (true without children).
    virtual bool isOpaque() const;
    // 0.
    virtual float boundingRadius() const;
    // The parent's worldTransform, or the owner's without a parent.
    virtual math::Transform parentTransform() const;
    // parentTransform composed with the local transform.
    virtual math::Transform worldTransform() const;
    // Renders every child in order (enabled or not).
    virtual void render(video::Canvas& canvas);
    virtual void update(float step);
    virtual void beforePhysics();
    virtual void afterPhysics();
    // A new component of the same kind with the same asset and settings for the
    // owner, without transform, name or children.
    virtual Component* clone(Object3D* owner) const = 0;

    // ---- children ------------------------------------------------------------------------------
    // Appends, then makes this component the child's parent.
    void addChild(Component* child);
    // Inserts (an index past the end appends), then makes this the parent.
    void insertChildAt(Component* child, unsigned index);
    // Removes the first equal entry (later children move down) and clears the
    // child's parent; nothing when absent. The child is not deleted.
    void removeChild(Component* child);
    // The last child takes the removed child's place; the removed child's
    // parent is cleared. Nothing for an index out of range.
    void removeChildAtUnordered(unsigned index);
    Component* childAt(unsigned index) const { return m_children.get(index); }
    unsigned childCount() const { return m_children.size(); }
    // This component when its name equals `name`, else the children's subtrees
    // in order; null when none.
    Component* findByName(Symbol name);
    // The largest boundingRadius of the component and its descendants.
    float subtreeRadius() const;
    // clone for the owner, with a copy of this transform and a deep clone of
    // every child in order; the clone has no name.
    Component* deepClone(Object3D* owner) const;

    // ---- fields --------------------------------------------------------------------------------------
    Object3D* owner() const { return m_owner; }
    Symbol name() const { return m_name; }
    void setName(Symbol name) { m_name = name; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    math::Transform& transform() { return m_transform; }
    const math::Transform& transform() const { return m_transform; }

protected:
    // The base part of write, for the kinds to call before their own keys.
    void writeBase(bang::Dictionary& dictionary) const;

private:
    Symbol m_name;
    Object3D* m_owner;
    Component* m_parent = nullptr;
    container::Vector<Component*> m_children;
    bool m_enabled = true;
    math::Transform m_transform;
};

}  // namespace game
