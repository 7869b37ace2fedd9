#pragma once
// game::Object3D: a node of a world's scene tree. Every node has a name, a
// local transform relative to its parent (the game::SpatialNode3D part), an
// owned, ordered list of children and the world it belongs to (the same for the
// whole tree). The world reads and writes the tree from script dictionaries,
// updates it once per frame around the physics step and renders it through the
// canvas (scene::Graph, the root, drives the walks).
//
// Names: a non-empty name is registered in the world's object table; setName
// moves the entry, disconnect removes it. The destructor does not touch the
// table: whoever deletes a subtree calls disconnect on it first (removeChildAt
// does, and so does the world before it deletes its tree).
//
// Script form (read): "name" (symbol), "children" (array of dictionaries, each
// made by game::ObjectFactory by its "class" and appended), "transform"
// (math::Transform's form). Absent keys keep the current values. Writing gives
// "class" (className), "name" when not empty, "children" when there is a child
// and "transform" when it differs from the identity.
//
// Frame: update (children in order; a child finished after its own update is
// removed and deleted at once, and the next child is still updated in the same
// pass), beforePhysics, the world's physics step, afterPhysics. Disabled
// objects are updated but not rendered.
//
// Rendering (scene::Graph::render): prepareRender on the object, its enabled
// children's subtrees, finishRender. prepareRender applies the local transform
// to the canvas and records the world matrix and the squared distance from the
// eye (depth), the order of the canvas's deferred list; finishRender applies
// the inverse transform.

#include "container/Vector.h"
#include "math/Matrix.h"
#include "math/SpatialNode3D.h"
#include "math/Transform.h"
#include "misc/Symbol.h"
#include "video/Canvas.h"

class Database;
class World;

namespace bang {
class Dictionary;
}

namespace game {

class Object3D : public SpatialNode3D, public video::DeferredRenderable {
public:
    // No name, no parent, no children, enabled, not finished, identity transform.
    explicit Object3D(World* world);
    Object3D(const Object3D&) = delete;
    Object3D& operator=(const Object3D&) = delete;

    // ---- virtual operations, in slot order ----------------------------------------------
    // Deletes every child, the last first.
    ~Object3D() override;
    virtual void read(Database* database, const bang::Dictionary& dictionary);
    virtual void write(bang::Dictionary& dictionary) const;
    // onLoaded and connect run over the whole tree after it is read: the base
    // passes them to every child in order. Subclasses hook themselves into the
    // world (physics, tables) in connect.
    virtual void onLoaded();
    virtual void connect();
    // Removes the name's entry from the world's object table when the name is
    // not empty, then passes it to every child in order.
    virtual void disconnect();
    virtual void setName(Symbol name);
    virtual Symbol className() const = 0;
    // Stores the pointer (null for none).
    virtual void setParent(Object3D* parent);
    virtual Object3D* parent() const;
    // This object when its name equals `name`, else the first hit of the
    // children's subtrees in order; null when none.
    virtual Object3D* findByName(Symbol name);
    // True.
    virtual bool isOpaque() const;
    // 0.
    virtual float boundingRadius() const;
    // The parent's worldTransform; the identity without a parent.
    virtual math::Transform parentTransform() const;
    // parentTransform composed with the local transform.
    virtual math::Transform worldTransform() const;
    // Nothing; the canvas calls it for objects that put themselves on its
    // deferred list.
    void renderDeferred(video::Canvas& canvas) override;
    virtual void prepareRender(video::Canvas& canvas);
    virtual void finishRender(video::Canvas& canvas);
    virtual void update(float step);
    virtual void beforePhysics();
    virtual void afterPhysics();

    // ---- the deferred list's order ---------------------------------------------------------
    // The squared distance from the eye recorded by the last prepareRender.
    float depth() const override { return m_depth; }

    // ---- children ---------------------------------------------------------------------------
    // Appends the child and makes this object its parent.
    void addChild(Object3D* child);
    // Inserts at the index (later children move up; an index past the end
    // appends) and makes this object its parent.
    void insertChildAt(Object3D* child, unsigned index);
    // Disconnects the child, clears its parent and removes it from the list
    // (later children move down). The child is not deleted. Nothing for an
    // index out of range.
    void removeChildAt(unsigned index);
    // removeChildAt at the child's index; nothing when it is not a child.
    void removeChild(Object3D* child);
    Object3D* childAt(unsigned index) const { return m_children.get(index); }
    unsigned childCount() const { return m_children.size(); }
    // Swap with the next (previous) child; false, nothing changed, for the last
    // (first) child or an index out of range.
    bool moveChildLater(unsigned index);
    bool moveChildEarlier(unsigned index);
    // findByName finds the name.
    bool contains(Symbol name);
    // The largest boundingRadius of this object and all its descendants.
    float subtreeRadius() const;

    // ---- fields -------------------------------------------------------------------------------
    Symbol name() const { return m_name; }
    World* world() const { return m_world; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isFinished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    // The canvas's world matrix during the last prepareRender.
    const math::Matrix& worldMatrix() const { return m_worldMatrix; }

private:
    Symbol m_name;
    World* m_world;
    container::Vector<Object3D*> m_children;
    bool m_enabled = true;
    bool m_finished = false;
    float m_depth = 0.0f;
    math::Matrix m_worldMatrix;
};

}  // namespace game
