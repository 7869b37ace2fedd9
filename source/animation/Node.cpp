/*
 * Poses, draws, measures, hit-tests and reads and writes a tree of skeleton nodes. pose walks the
 * tree depth first. For each node it sets the channel times, evaluates the animation and applies
 * the node's transform to a forward stack and its undoing to an inverse stack. The matrices,
 * colour and collapse flag left behind are what draw, bounds, hitTest and collectEvents later
 * read. Both the dictionary and the binary reader bound the nesting with a thread-local depth
 * counter. Every call that can change what posing gives bumps the static change count that
 * skeletons compare to keep a pose.
 */
#include "animation/Node.h"

#include <algorithm>

#include "animation/Skeleton.h"
#include "animation/SkeletonEvent.h"
#include "animation/SkeletonForms.h"
#include "animation/SkeletonNesting.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/MatrixStack.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Log.h"
#include "misc/NestingLevel.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace animation {

namespace {

const char16_t* const NODE_READER = u"animation::Node::read";

// Mask bits of a node record; serialize and deserializeTree handle the parts in this bit order.
constexpr unsigned char NODE_ANIMATION = 1u;
constexpr unsigned char NODE_BILLBOARDS = 2u;
constexpr unsigned char NODE_SKELETONS = 4u;
constexpr unsigned char NODE_EVENTS = 8u;

// The inverse stack rotates about this same axis by the negated angle.
const math::Vector3D TURN_AXIS(0.0f, 0.0f, -1.0f);

// The node's own transform from its state onto the stack's current matrix:
// translate, then rotate, then scale.
void placeNode(math::MatrixStack& forward, const AnimationState& state) {
    const math::Vector2D& scale = state.scale;
    const math::Vector2D& translation = state.translation;
    // Identity steps are skipped, so a neutral state leaves the stack's matrix untouched.
    if (translation.x != 0.0f || translation.y != 0.0f) forward.translate(translation.x, translation.y, 0.0f);
    if (state.rotation != 0.0f) forward.rotate(TURN_AXIS, state.rotation);
    if (scale.x != 1.0f || scale.y != 1.0f) forward.scale(scale.x, scale.y, 1.0f);
}

// The rectangle in the matrix's space around the billboard's bounds and the
// nested skeleton's bounds hint (either may be null); zero without both.
math::Rectangle contentBounds(const math::Matrix& matrix, const Billboard2D* billboard, const Skeleton* nested) {
    math::Rectangle result;
    bool started = false;
    auto include = [&](float x, float y) {
        const math::Vector2D corner = matrix.transformPoint(math::Vector2D(x, y));
        // The first corner starts a zero-size rectangle, so the result grows from a real corner
        // rather than from the origin.
        if (started) {
            result.include(corner);
        } else {
            result.set(corner.x, corner.y, 0.0f, 0.0f);
            started = true;
        }
    };
    // All four corners are transformed because a rotation can carry any corner to the extremes.
    auto includeRectangle = [&](const math::Rectangle& r) {
        include(r.m_x, r.m_y);
        include(r.m_x + r.m_w, r.m_y);
        include(r.m_x + r.m_w, r.m_y + r.m_h);
        include(r.m_x, r.m_y + r.m_h);
    };
    if (billboard) includeRectangle(billboard->bounds());
    if (nested) includeRectangle(nested->boundsHint());
    return result;
}

// The levels of node records and node dictionaries being read, and the nodes
// one dictionary read has made so far.
thread_local int t_nodeDepth = 0;
// Reset to 1 (the root) only when the outermost dictionary read starts, so the count covers every
// node of one nested read. thread_local keeps concurrent reads on different threads apart.
thread_local unsigned t_dictionaryNodes = 0;

}  // namespace

Node::~Node() { deleteChildren(); }

void Node::deleteChildren() {
    for (Node* child : m_children) delete child;
    m_children.clear();
}

// ---- posing and drawing --------------------------------------------------------------------------

void Node::pose(float age, math::MatrixStack& forward, math::MatrixStack& inverse, const Color& parentColor,
                bool parentCollapsed) {
    // Channel times are set first, so content, bounds and hitTest later see the frames in force at
    // this age.
    m_billboardChannel.setTime(age);
    m_skeletonChannel.setTime(age);
    m_animation.evaluate(age, m_state);
    m_color = m_state.color;
    // Colours multiply down the tree: a parent at half alpha halves every descendant's alpha.
    m_color *= parentColor;
    const math::Vector2D& scale = m_state.scale;
    const math::Vector2D& translation = m_state.translation;
    const float rotation = m_state.rotation;
    // A zero scale on either axis cannot be inverted. It marks the node and, through
    // parentCollapsed, its whole subtree as collapsed.
    const bool flat = scale.x == 0.0f || scale.y == 0.0f;
    m_collapsed = flat || parentCollapsed;

    // Both stacks are pushed, so the children build on this node's matrices, and the pops restore
    // the parent's matrices for the next sibling.
    forward.push();
    inverse.push();
    const bool moved = translation.x != 0.0f || translation.y != 0.0f;
    const bool scaled = scale.x != 1.0f || scale.y != 1.0f;
    placeNode(forward, m_state);
    // The negated translation, negated rotation and reciprocal scale undo the forward steps, so
    // the inverse maps skeleton space back into this node's space.
    if (moved) inverse.preTranslate(-translation.x, -translation.y, 0.0f);
    if (rotation != 0.0f) inverse.preRotate(TURN_AXIS, -rotation);
    // Without a reciprocal for a zero scale, the inverse is zeroed instead of divided by zero.
    // hitTest never uses it because the node is collapsed.
    if (flat)
        inverse.preScale(0.0f, 0.0f, 0.0f);
    else if (scaled)
        inverse.preScale(1.0f / scale.x, 1.0f / scale.y, 1.0f);
    // These are captured before the children push their own transforms.
    m_matrix = forward.top();
    m_inverseMatrix = inverse.top();

    for (Node* child : m_children) child->pose(age, forward, inverse, m_color, m_collapsed);
    forward.pop();
    inverse.pop();
}

void Node::content(video::Renderable*& outOverride, Billboard2D*& outBillboard, Skeleton*& outSkeleton) {
    outOverride = m_override;
    outBillboard = nullptr;
    outSkeleton = nullptr;
    // An override hides both channels: the billboard and the skeleton stay null.
    if (m_override) return;
    outBillboard = m_billboardChannel.currentBillboard();
    float age = 0.0f;
    // The channel writes the age at which its nested skeleton is to be posed into age.
    Skeleton* nested = m_skeletonChannel.current(age);
    if (nested && SkeletonNesting::allows(*nested)) {
        // Posing happens as a side effect of asking for content, at the channel's age rather than
        // the node's.
        nested->pose(age);
        outSkeleton = nested;
    }
}

void Node::renderContent(video::Canvas& canvas) { draw(canvas, false); }

void Node::render(video::Canvas& canvas) { draw(canvas, true); }

void Node::draw(video::Canvas& canvas, bool transformed) {
    video::Renderable* shown = nullptr;
    Billboard2D* billboard = nullptr;
    Skeleton* nested = nullptr;
    content(shown, billboard, nested);
    // The override is cleared right after being read, even when nothing is shown, so it lasts for
    // this one call only.
    m_override = nullptr;
    if (!shown && !billboard && !nested) return;
    if (transformed) pushTransform(canvas);
    // An override replaces the billboard and the nested skeleton rather than drawing beside them.
    if (shown) {
        shown->render(canvas);
    } else {
        if (billboard) billboard->render(canvas);
        if (nested) nested->render(canvas);
    }
    if (transformed) popTransform(canvas);
}

void Node::pushTransform(video::Canvas& canvas) const {
    // The colour is pushed only when it is not opaque white, and popTransform pops under the same
    // test, so m_color must not change between the two calls.
    if (m_color != OPAQUE_WHITE) {
        canvas.pushColor();
        canvas.multiplyColor(m_color);
    }
    canvas.pushMatrix();
    canvas.multiplyMatrix(m_matrix, video::Canvas::WORLD);
}

void Node::popTransform(video::Canvas& canvas) const {
    canvas.popMatrix();
    if (m_color != OPAQUE_WHITE) canvas.popColor();
}

bool Node::settles(float& from) const {
    from = 0.0f;
    float animation = 0.0f, billboards = 0.0f, skeletons = 0.0f;
    // Any part that loops ends the check at once; the other parts' froms are then not needed.
    if (!m_animation.settles(animation) || !m_billboardChannel.settles(billboards) ||
        !m_skeletonChannel.settles(skeletons))
        return false;
    // A frame naming a skeleton means a nested skeleton posed at the channel's time, so the pose
    // never settles.
    for (unsigned i = 0; i < m_skeletonChannel.count(); ++i)
        if (m_skeletonChannel.frame(i)->skeletonName != Symbol::empty()) return false;
    // The subtree settles at the latest from of this node's parts and of every descendant.
    from = std::max({animation, billboards, skeletons});
    for (const Node* child : m_children) {
        float childFrom = 0.0f;
        if (!child->settles(childFrom)) return false;
        from = std::max(from, childFrom);
    }
    return true;
}

// ---- geometry ------------------------------------------------------------------------------------------

math::Rectangle Node::bounds() {
    float age = 0.0f;
    // age is only an out value here. The rectangle uses the matrix and channel frames of the last
    // pose.
    return contentBounds(m_matrix, m_billboardChannel.currentBillboard(), m_skeletonChannel.current(age));
}

math::Rectangle Node::rootBoundsAt(float age) const {
    AnimationState state;
    // Only the placement is evaluated; the colour is not needed for bounds.
    m_animation.evaluatePlacement(age, state);
    // The stack a skeleton's pose starts from, with the root's level pushed.
    static math::MatrixStack rootStack;
    // The stack is reused between calls and is cleared first, so nothing of a previous call
    // remains.
    rootStack.clear();
    rootStack.push();
    rootStack.push();
    placeNode(rootStack, state);
    // frameInForceAt wraps a looping channel's age the same way setTime would, but leaves the
    // channel's own time alone.
    const BillboardFrame* billboard = m_billboardChannel.frameInForceAt(age);
    const SkeletonFrame* nested = m_skeletonChannel.frameInForceAt(age);
    return contentBounds(rootStack.top(), billboard ? billboard->billboard() : nullptr,
                         nested ? nested->skeleton() : nullptr);
}

bool Node::hitTest(const math::Vector2D& point, Billboard2D* fallbackBillboard, Color& outColor) {
    // A collapsed node has a zeroed inverse and is rejected before it is used.
    if (m_collapsed) return false;
    // The point is taken into this node's space, where the billboard and the nested skeleton's
    // nodes lie.
    const math::Vector2D local = m_inverseMatrix.transformPoint(point);
    const Billboard2D* billboard = m_billboardChannel.currentBillboard();
    if (!billboard) billboard = fallbackBillboard;
    Color texel;
    // The texel counts only when its alpha times the node's alpha is above 0, so a node at alpha 0
    // is never hit even on an opaque texel.
    if (billboard && billboard->hitTest(local, texel) && m_color.m_a * texel.m_a > 0.0f) {
        outColor = texel;
        return true;
    }
    float age = 0.0f;
    Skeleton* nested = m_skeletonChannel.current(age);
    return nested && nested->nodeAt(local, fallbackBillboard, outColor) != nullptr;
}

// ---- the subtree ----------------------------------------------------------------------------------------

Node* Node::find(Symbol name) {
    // Pre-order: this node is tested before its children, so a parent wins over a child of the
    // same name.
    if (m_name == name) return this;
    for (Node* child : m_children)
        if (Node* found = child->find(name)) return found;
    return nullptr;
}

float Node::duration(float minimum) const {
    float longest = minimum;
    for (float d : {m_animation.duration(), m_billboardChannel.duration(), m_skeletonChannel.duration(),
                    m_eventChannel.duration()})
        if (d > longest) longest = d;
    // The running longest is passed down as each child's minimum, so the result is the largest
    // value in the whole subtree.
    for (const Node* child : m_children) longest = child->duration(longest);
    return longest;
}

void Node::preload(KorveldDatabase* database) {
    m_billboardChannel.preload(database);
    m_skeletonChannel.preload(database);
    m_eventChannel.preload(database);
    for (Node* child : m_children) child->preload(database);
}

void Node::reset() {
    // The change is noted before anything is cleared, so a skeleton posed again at the same age
    // poses afresh.
    noteChange();
    m_name = Symbol::empty();
    m_animation.reset();
    m_state.reset();
    m_color = OPAQUE_WHITE;
    m_collapsed = false;
    m_matrix.setIdentity();
    m_inverseMatrix.setIdentity();
    m_billboardChannel.reset();
    m_skeletonChannel.reset();
    m_eventChannel.reset();
    m_override = nullptr;
    deleteChildren();
}

void Node::collectEvents(float from, float to, container::Vector<SkeletonEvent*>& sounds,
                         container::Vector<SkeletonEvent*>& particleSystems,
                         container::Vector<SkeletonEvent*>& generics) const {
    // The three lists are indexed by kind in the order collect fills them, which matches targets
    // below.
    container::Vector<SkeletonEvent*> due[3];
    m_eventChannel.collect(from, to, due[0], due[1], due[2]);
    // The origin comes from the last pose's matrix, so events are placed where the node was last
    // posed.
    const math::Vector2D origin = m_matrix.transformPoint(math::Vector2D(0.0f, 0.0f));
    container::Vector<SkeletonEvent*>* targets[3] = {&sounds, &particleSystems, &generics};
    for (int kind = 0; kind < 3; ++kind)
        for (SkeletonEvent* event : due[kind]) {
            event->setPosition(origin);
            targets[kind]->put(event);
        }
}

void Node::addChild(Node* node) {
    // The change is counted even for a null node that is not added.
    noteChange();
    if (node) m_children.put(node);
}

void Node::removeChild(unsigned index) {
    noteChange();
    // The change is counted even when the index is past the end and nothing is removed.
    if (index >= m_children.size()) return;
    delete m_children.removeAt(index);
}

// ---- dictionary form -----------------------------------------------------------------------------------

void Node::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    noteChange();
    // NestingLevel raises t_nodeDepth for this scope, so depth 1 means the outermost read.
    const misc::NestingLevel level(t_nodeDepth);
    if (level.depth() == 1) t_dictionaryNodes = 1;
    readTree(database, dictionary);
}

void Node::readTree(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    readName(dictionary, keys::name(), m_name);
    // Only a present children key replaces the children; without it, the existing children stay.
    if (const bang::Array* children = dictionaryArray(dictionary, keys::children(), NODE_READER)) {
        deleteChildren();
        // Past the depth limit the children are dropped, but this node's own channels and
        // animation below are still read.
        if (t_nodeDepth >= MAX_NODE_DEPTH) {
            logReportf(u"animation::Node::read: the children of '%s' lie more than %d levels deep; left out",
                       m_name.toString().text(), MAX_NODE_DEPTH);
        } else {
            forEachDictionary(*children, NODE_READER, [&](const bang::Dictionary& form) {
                if (t_dictionaryNodes >= MAX_DICTIONARY_NODES) {
                    // The post-increment equals the limit only on the first child left out, so one
                    // log line is written. Later children still raise the counter past the limit
                    // without logging.
                    if (t_dictionaryNodes++ == MAX_DICTIONARY_NODES)
                        logReportf(u"animation::Node::read: more than %d nodes; the rest are left out",
                                   static_cast<int>(MAX_DICTIONARY_NODES));
                    return;
                }
                ++t_dictionaryNodes;
                // The child is added before it is read, so the tree owns it whatever its read
                // finds.
                auto* child = new Node();
                addChild(child);
                child->read(database, form);
            });
        }
    }
    // Each part is read only when its key holds a dictionary; a part without a key keeps what it
    // had.
    bang::Dictionary part;
    if (bang::lookup(dictionary, keys::billboardChannel(), bang::TYPE_DICT, part, NODE_READER))
        m_billboardChannel.read(database, part);
    if (bang::lookup(dictionary, keys::skeletonChannel(), bang::TYPE_DICT, part, NODE_READER))
        m_skeletonChannel.read(database, part);
    if (bang::lookup(dictionary, keys::eventChannel(), bang::TYPE_DICT, part, NODE_READER))
        m_eventChannel.read(database, part);
    if (bang::lookup(dictionary, keys::animation(), bang::TYPE_DICT, part, NODE_READER)) m_animation.read(part);
}

void Node::write(bang::Dictionary& dictionary) const {
    // The empty symbol and a default-constructed Symbol are both left unwritten.
    if (m_name != Symbol::empty() && m_name != Symbol()) dictionary.insert(keys::name(), bang::Token(m_name));
    if (!m_children.isEmpty()) {
        bang::Array children;
        for (const Node* child : m_children) {
            bang::Dictionary form;
            child->write(form);
            children.append(bang::Token(form));
        }
        dictionary.insert(keys::children(), bang::Token(children));
    }
    bang::Dictionary part;
    m_billboardChannel.write(part);
    if (!part.isEmpty()) dictionary.insert(keys::billboardChannel(), bang::Token(part));
    // part is emptied between parts so one part's keys are not written again under the next.
    part = bang::Dictionary();
    m_skeletonChannel.write(part);
    if (!part.isEmpty()) dictionary.insert(keys::skeletonChannel(), bang::Token(part));
    part = bang::Dictionary();
    m_eventChannel.write(part);
    if (!part.isEmpty()) dictionary.insert(keys::eventChannel(), bang::Token(part));
    part = bang::Dictionary();
    m_animation.write(part);
    if (!part.isEmpty()) dictionary.insert(keys::animation(), bang::Token(part));
}

// ---- record --------------------------------------------------------------------------------------------------

bool Node::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    noteChange();
    // reset deletes the children, so deserializeTree appends into an empty list.
    reset();
    return deserializeTree(database, buffer);
}

bool Node::deserializeTree(KorveldDatabase* database, file::BufferBinary& buffer) {
    const misc::NestingLevel level(t_nodeDepth);
    // The root record counts as depth 1, so at most MAX_NODE_DEPTH levels of records are accepted.
    if (level.depth() > MAX_NODE_DEPTH) {
        logReportf(u"animation::Node::deserialize: the node records nest more than %d levels deep", MAX_NODE_DEPTH);
        return false;
    }
    unsigned char mask = 0;
    if (!m_name.deserialize(buffer) || !file::deserializeUChar(mask, buffer)) return false;
    // Any bit outside the four known parts rejects the record.
    if (mask & ~(NODE_ANIMATION | NODE_BILLBOARDS | NODE_SKELETONS | NODE_EVENTS)) {
        logReportf(u"animation::Node::deserialize: unknown parts in the mask %d of node '%s'", static_cast<int>(mask),
                   m_name.toString().text());
        return false;
    }
    if (mask & NODE_ANIMATION) {
        if (!m_animation.deserialize(buffer)) return false;
    } else {
        // A clear animation bit resets the animation. The channels are left as they are, since
        // reset or a fresh child already emptied them.
        m_animation.reset();
    }
    if ((mask & NODE_BILLBOARDS) && !m_billboardChannel.deserialize(database, buffer)) return false;
    if ((mask & NODE_SKELETONS) && !m_skeletonChannel.deserialize(database, buffer)) return false;
    if ((mask & NODE_EVENTS) && !m_eventChannel.deserialize(database, buffer)) return false;
    unsigned char count = 0;
    if (!file::deserializeUChar(count, buffer)) return false;
    for (unsigned i = 0; i < count; ++i) {
        auto* child = new Node();
        // The child is attached before it is read, so when a later read fails, the tree holds
        // everything read so far.
        addChild(child);
        if (!child->deserializeTree(database, buffer)) return false;
    }
    return true;
}

bool Node::checkRecordable() const {
    if (m_children.size() > MAX_CHILDREN) {
        logReportf(u"animation::Node::serialize: node '%s' has %d children; a node record holds at most %d",
                   m_name.toString().text(), static_cast<int>(m_children.size()), static_cast<int>(MAX_CHILDREN));
        return false;
    }
    if (!m_animation.hasBinaryForm()) {
        logReportf(u"animation::Node::serialize: the animation of node '%s' holds frames that a record cannot store",
                   m_name.toString().text());
        return false;
    }
    for (const Node* child : m_children)
        if (!child->checkRecordable()) return false;
    return true;
}

bool Node::serialize(KorveldDatabase* database, std::FILE* file) const {
    // More than 255 children are refused here without a log line; checkRecordable reports them.
    if (m_children.size() > MAX_CHILDREN) return false;
    unsigned char mask = 0;
    // Each bit follows isEmpty. A looping frame channel counts as not empty even without frames,
    // so its loop flag is still written.
    if (!m_animation.isEmpty()) mask |= NODE_ANIMATION;
    if (!m_billboardChannel.isEmpty()) mask |= NODE_BILLBOARDS;
    if (!m_skeletonChannel.isEmpty()) mask |= NODE_SKELETONS;
    if (!m_eventChannel.isEmpty()) mask |= NODE_EVENTS;
    if (!m_name.serialize(file) || !file::serializeUChar(mask, file)) return false;
    if ((mask & NODE_ANIMATION) && !m_animation.serialize(file)) return false;
    if ((mask & NODE_BILLBOARDS) && !m_billboardChannel.serialize(database, file)) return false;
    if ((mask & NODE_SKELETONS) && !m_skeletonChannel.serialize(file)) return false;
    if ((mask & NODE_EVENTS) && !m_eventChannel.serialize(file)) return false;
    // The size is at most 255 here, so the byte holds it.
    if (!file::serializeUChar(static_cast<unsigned char>(m_children.size()), file)) return false;
    for (const Node* child : m_children)
        if (!child->serialize(database, file)) return false;
    return true;
}

}  // namespace animation
