#pragma once
// animation::Skeleton: the system's cut-out animation, a named tree of nodes
// (animation/Node.h) with a drawing order. A skeleton is a shared asset owned
// by the skeleton manager (animation/SkeletonManager.h) and keeps no clock:
// every user poses it at an age of its own immediately before drawing it,
// hit-testing it or reading its nodes, so one skeleton serves many users in
// one frame.
//
// The render list is the drawing order: nodes of the tree (a node may be
// listed twice), each drawn under its own matrix, so the canvas's matrix and
// colour are the skeleton's placement. Read from a dictionary without
// "renderList", it holds every node in pre-order; the record has no such
// default. A name in either form that names no node is left out of the list.
//
// Dictionary form (keys read and written in this order): "name" (symbol;
// written when not empty), "root" (the node dictionary; always written),
// "boundsHint" (four numbers x, y, width, height; written when width and height
// are above 0) and "renderList" (an array of node names; written when not empty).
//
// Skeleton record (binary, little-endian): the name (Symbol), the root's node
// record, the bounds hint (four float32), a uint32 count and that many node
// names (Symbol) in drawing order.

#include <cstdint>
#include <cstdio>

#include "animation/Node.h"
#include "container/Vector.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

class Billboard2D;
class KorveldDatabase;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

namespace animation {

class SkeletonEvent;

class Skeleton : public video::Renderable {
public:
    Skeleton() = default;
    ~Skeleton() override = default;
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    // Poses every node at the age (seconds). One pair of matrix stacks serves
    // every skeleton of the process: a pose must not begin while another runs.
    // Posed again at the same age (the same bits) with no node changed since
    // (Node::changeCount), the nodes keep the pose they have: posing is a
    // function of the age and the nodes alone. Ages from the one at which the
    // skeleton stops moving (Node::settles) on count as one age.
    void pose(float age);
    // Nothing: a skeleton keeps no clock.
    void update(float step) override {}
    // Draws the nodes of the render list in order as last posed.
    void render(video::Canvas& canvas) override;

    // The first node of that name in pre-order; null when none (no report).
    Node* node(Symbol name);
    const container::Vector<Node*>& renderList() const { return m_renderList; }
    // Fills the render list with every node in pre-order, starting with the root.
    void buildRenderList();
    // The node hit at the point (skeleton space), testing the render list from
    // the last node to the first (Node::hitTest); null when none is hit.
    Node* nodeAt(const math::Vector2D& point, Billboard2D* fallbackBillboard, Color& outColor);
    // Node::hitTest on the node of that name; false when there is none.
    bool hitTestNode(Symbol name, const math::Vector2D& point, Billboard2D* fallbackBillboard, Color& outColor);
    // The root's bounds as last posed (Node::bounds).
    math::Rectangle bounds() { return m_root.bounds(); }
    // The bounds a pose at the age would give, without posing (Node::rootBoundsAt).
    math::Rectangle boundsAt(float age) const { return m_root.rootBoundsAt(age); }
    // The largest channel or animation duration of all nodes, at least 0
    // (nested skeletons do not count).
    float duration() const { return m_root.duration(0.0f); }
    void preload(KorveldDatabase* database);
    // Empties the skeleton in place: no name, an empty root, no bounds hint, no render list.
    void clear();
    // Copies of the events due between the two ages, node by node in render
    // list order, each placed at its node's origin; the caller owns them.
    void collectEvents(float from, float to, container::Vector<SkeletonEvent*>& sounds,
                       container::Vector<SkeletonEvent*>& particleSystems, container::Vector<SkeletonEvent*>& generics);

    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    // Empties the skeleton, then reads one skeleton record. A record that is cut
    // short or malformed leaves the skeleton empty: false, with one log line.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    // False, with one log line and nothing written, when a node has more than
    // 255 children or an animation list has no record form; false when a write fails.
    bool serialize(KorveldDatabase* database, std::FILE* file) const;

    Symbol name() const { return m_name; }
    void setName(Symbol name) { m_name = name; }
    Node& root() { return m_root; }
    const Node& root() const { return m_root; }
    const math::Rectangle& boundsHint() const { return m_boundsHint; }
    void setBoundsHint(const math::Rectangle& hint) { m_boundsHint = hint; }

    // For the nesting guard: true the first time it is asked.
    bool markNestingReported() const;

private:
    bool readRenderList(const container::Vector<Symbol>& names, const char16_t* reader);

    Symbol m_name = Symbol::empty();
    Node m_root;
    // The age of the last pose (its bits) and the change count it saw; no
    // pose kept before the first.
    bool m_posed = false;
    std::uint32_t m_posedAge = 0;
    std::uint64_t m_posedChangeCount = 0;
    // The age from which on every pose is alike (infinity when none), as the
    // nodes were at the change count it saw; not worked out before the first pose.
    float settledFrom();
    bool m_settleKnown = false;
    std::uint64_t m_settleChangeCount = 0;
    float m_settledFrom = 0.0f;
    math::Rectangle m_boundsHint;
    container::Vector<Node*> m_renderList;
    mutable bool m_nestingReported = false;
};

}  // namespace animation
