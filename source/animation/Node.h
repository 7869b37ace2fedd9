#pragma once
// animation::Node: one node of a skeleton's tree (animation/Skeleton.h). It can
// carry an animation (colour, scale, translation and rotation over time), a
// channel of billboards, a channel of nested skeletons and a channel of events.
// Posing writes the node's matrix in skeleton space (its ancestors' local
// transforms and its own: translate, then rotate about (0, 0, -1), then scale),
// the inverse of that matrix, its colour (its own times its parent's) and
// whether a zero scale of its own or of an ancestor collapses it. A collapsed
// node still draws but is never hit.
//
// Drawing a node draws its content under its own matrix and colour, whatever
// its parent drew: the content is the override when one is set (for this one
// drawing only), otherwise the current billboard and then the current nested
// skeleton, posed at the age its channel gives. A node without content leaves
// the canvas alone.
//
// Dictionary form (keys read and written in this order, each optional):
// "name" (any token, taken as a name), "children" (an array of node
// dictionaries; replaces the children), "billboardChannel", "skeletonChannel",
// "eventChannel" and "animation" (dictionaries, written when not empty).
//
// Node record (binary): the name (Symbol), a mask byte (bit 0 animation, bit 1
// billboard channel, bit 2 skeleton channel, bit 3 event channel), the records
// of the parts whose bit is set in that order, the child count (uint8: at most
// 255 children) and the child records. Trees nest at most MAX_NODE_DEPTH
// levels in either form.

#include <cstdint>
#include <cstdio>

#include "animation/BillboardChannel.h"
#include "animation/EventChannel.h"
#include "animation/SkeletonChannel.h"
#include "container/Vector.h"
#include "math/Color.h"
#include "math/Matrix.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"
#include "video/AnimationDefinition.h"
#include "video/AnimationState.h"
#include "video/Renderable.h"

class Billboard2D;
class KorveldDatabase;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}
namespace math {
class MatrixStack;
class Vector2D;
}  // namespace math

namespace animation {

class Skeleton;
class SkeletonEvent;

class Node : public video::Renderable {
public:
    static constexpr unsigned MAX_CHILDREN = 255;

    Node() = default;
    // Deletes the children.
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- posing and drawing ---------------------------------------------------------------------
    // Poses this node and its subtree at the age (Skeleton::pose gives the stacks).
    // Only a skeleton poses its nodes: it keeps their pose while it is asked
    // for the same age again and no node has changed (changeCount).
    void pose(float age, math::MatrixStack& forward, math::MatrixStack& inverse, const Color& parentColor,
              bool parentCollapsed);
    // Nothing: a node keeps no clock.
    void update(float step) override {}
    // The content under the node's matrix and colour; the override is cleared.
    void render(video::Canvas& canvas) override;
    // The same under the canvas's current matrix and colour.
    void renderContent(video::Canvas& canvas);
    // The override when set (the other two null); otherwise the current
    // billboard and the current nested skeleton, which is posed here at the
    // age its channel gives. A nested skeleton that shows the skeleton being
    // drawn is left out (animation/SkeletonNesting.h).
    void content(video::Renderable*& outOverride, Billboard2D*& outBillboard, Skeleton*& outSkeleton);
    // Pushes the node's colour (when not white) and matrix onto the canvas; the
    // pop takes them off again. Callers that draw a node's accessories use them.
    void pushTransform(video::Canvas& canvas) const;
    void popTransform(video::Canvas& canvas) const;
    // Drawn instead of the content at the next drawing only (not owned).
    void setOverride(video::Renderable* renderable) { m_override = renderable; }
    video::Renderable* overrideRenderable() const { return m_override; }

    // ---- geometry --------------------------------------------------------------------------------
    // The rectangle in skeleton space around the current billboard and the
    // current nested skeleton's bounds hint; zero without either.
    math::Rectangle bounds();
    // What bounds() gives once this node, as a skeleton's root, is posed at the
    // age (its own animation is then its whole transform), worked out without
    // posing: the node and its subtree keep the pose they have.
    math::Rectangle rootBoundsAt(float age) const;
    // Whether the point (skeleton space) falls on the node: on a texel of the
    // current billboard (or of the fallback when the channel shows none) whose
    // alpha, times the node's, is above 0 (outColor gets the texel), else on a
    // node of the current nested skeleton as it was last posed. A collapsed node
    // is never hit.
    bool hitTest(const math::Vector2D& point, Billboard2D* fallbackBillboard, Color& outColor);

    // ---- the subtree -----------------------------------------------------------------------------
    // The first node of the subtree of that name, in pre-order; null when none.
    Node* find(Symbol name);
    // The largest of minimum and the durations of the animation and the three
    // channels of every node of the subtree (nested skeletons do not count).
    float duration(float minimum) const;
    // Whether posing the subtree stops depending on the age: false when a list
    // or channel of a node loops (AnimationDefinition::settles) or a node's
    // skeleton channel shows a nested skeleton (posed at the channel's time
    // when drawn); otherwise true, with `from` the age from which on every
    // pose gives the nodes the same state.
    bool settles(float& from) const;
    void preload(KorveldDatabase* database);
    // Name empty, animation and channels reset, neutral state, white, no
    // override, no children.
    void reset();
    // Copies of this node's due events (animation/EventChannel.h), each placed
    // at the node's origin, appended to the caller's lists.
    void collectEvents(float from, float to, container::Vector<SkeletonEvent*>& sounds,
                       container::Vector<SkeletonEvent*>& particleSystems,
                       container::Vector<SkeletonEvent*>& generics) const;

    unsigned childCount() const { return m_children.size(); }
    Node* child(unsigned index) const { return index < m_children.size() ? m_children.get(index) : nullptr; }
    // Appends (taking ownership).
    void addChild(Node* node);
    // Removes and deletes the child; nothing for an index past the end.
    void removeChild(unsigned index);

    // ---- forms -------------------------------------------------------------------------------------
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    // Resets the node, then reads one node record. False, with one log line,
    // when the record is cut short or malformed or nests too deep.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    bool serialize(KorveldDatabase* database, std::FILE* file) const;
    // Whether the subtree can be written as records: false, with one log line
    // naming the node, for more than 255 children under one node or an
    // animation list that has no binary form.
    bool checkRecordable() const;

    // ---- fields --------------------------------------------------------------------------------------
    Symbol name() const { return m_name; }
    void setName(Symbol name) { m_name = name; }
    const math::Matrix& matrix() const { return m_matrix; }
    const math::Matrix& inverseMatrix() const { return m_inverseMatrix; }
    const Color& color() const { return m_color; }
    bool isCollapsed() const { return m_collapsed; }
    const AnimationState& state() const { return m_state; }
    AnimationDefinition& animation() {
        noteChange();
        return m_animation;
    }
    const AnimationDefinition& animation() const { return m_animation; }
    BillboardChannel& billboardChannel() {
        noteChange();
        return m_billboardChannel;
    }
    const BillboardChannel& billboardChannel() const { return m_billboardChannel; }
    SkeletonChannel& skeletonChannel() {
        noteChange();
        return m_skeletonChannel;
    }
    const SkeletonChannel& skeletonChannel() const { return m_skeletonChannel; }
    EventChannel& eventChannel() {
        noteChange();
        return m_eventChannel;
    }
    const EventChannel& eventChannel() const { return m_eventChannel; }

    // How many times a node of any skeleton may have changed what posing it
    // gives: counted by every call that can change a node's tree, animation or
    // channels (reading, resetting, adding or removing children, the
    // non-const animation and channel accessors). A skeleton posed again at
    // the same age keeps its pose while the count stands.
    static std::uint64_t changeCount() { return s_changeCount; }

private:
    static void noteChange() { ++s_changeCount; }
    static inline std::uint64_t s_changeCount = 0;

    // The content, under the node's transform when asked.
    void draw(video::Canvas& canvas, bool transformed);
    void deleteChildren();
    // The record of this node and its subtree, without the reset.
    bool deserializeTree(KorveldDatabase* database, file::BufferBinary& buffer);
    void readTree(KorveldDatabase* database, const bang::Dictionary& dictionary);

    Symbol m_name = Symbol::empty();
    container::Vector<Node*> m_children;
    math::Matrix m_matrix;
    math::Matrix m_inverseMatrix;
    Color m_color;
    bool m_collapsed = false;
    AnimationState m_state;
    AnimationDefinition m_animation;
    BillboardChannel m_billboardChannel;
    SkeletonChannel m_skeletonChannel;
    EventChannel m_eventChannel;
    video::Renderable* m_override = nullptr;
};

}  // namespace animation
