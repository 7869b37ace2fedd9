/*
 * Poses, draws, hit-tests, reads and writes a skeleton. Posing runs the root's recursive pose over
 * two process-wide matrix stacks and is skipped when both the age key and Node::changeCount match
 * the last pose. Drawing, hit tests and event collection walk the render list, which holds
 * pointers into the root's tree, so any step that replaces nodes must clear the list and refill
 * it. Drawing, hit tests and preloading run only inside an entered SkeletonNesting guard.
 */
#include "animation/Skeleton.h"

#include <cstring>
#include <limits>

#include "animation/SkeletonForms.h"
#include "animation/SkeletonNesting.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "container/HashTable.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "math/MatrixStack.h"
#include "misc/Log.h"

namespace animation {

namespace {

const char16_t* const SKELETON_READER = u"animation::Skeleton::read";

// The pair of stacks every pose works on.
math::MatrixStack& forwardStack() {
    static math::MatrixStack stack;
    return stack;
}
math::MatrixStack& inverseStack() {
    static math::MatrixStack stack;
    return stack;
}

// Pre-order: a node first, then each child's subtree in index order.
void collectPreOrder(Node& node, container::Vector<Node*>& out) {
    out.put(&node);
    for (unsigned i = 0; i < node.childCount(); ++i) collectPreOrder(*node.child(i), out);
}

}  // namespace

float Skeleton::settledFrom() {
    // The result stays cached until Node::changeCount moves. A tree that never settles gives
    // infinity, so no age is clamped.
    if (!m_settleKnown || m_settleChangeCount != Node::changeCount()) {
        float from = 0.0f;
        m_settledFrom = m_root.settles(from) ? from : std::numeric_limits<float>::infinity();
        m_settleKnown = true;
        m_settleChangeCount = Node::changeCount();
    }
    return m_settledFrom;
}

void Skeleton::pose(float age) {
    const float settled = settledFrom();
    // Every age at or past the settle point shares one key, so a settled skeleton is posed only
    // once: settled at 3, ages 4 and 9 both key as 3. The nodes still receive the real age.
    const float key = age >= settled ? settled : age;
    std::uint32_t ageBits = 0;
    // The key is compared by its bit pattern, so 0.0 and -0.0 count as different ages.
    std::memcpy(&ageBits, &key, sizeof ageBits);
    if (m_posed && ageBits == m_posedAge && m_posedChangeCount == Node::changeCount()) return;
    m_posed = true;
    m_posedAge = ageBits;
    m_posedChangeCount = Node::changeCount();
    math::MatrixStack& forward = forwardStack();
    math::MatrixStack& inverse = inverseStack();
    // Both shared stacks are emptied and given one starting level, so nothing an earlier pose left
    // on them carries over.
    forward.clear();
    forward.push();
    inverse.clear();
    inverse.push();
    m_root.pose(age, forward, inverse, Color(), false);
}

void Skeleton::render(video::Canvas& canvas) {
    const SkeletonNesting nesting(*this);
    if (!nesting.entered()) return;
    for (Node* node : m_renderList) node->render(canvas);
}

Node* Skeleton::node(Symbol name) { return m_root.find(name); }

void Skeleton::buildRenderList() {
    m_renderList.clear();
    collectPreOrder(m_root, m_renderList);
}

Node* Skeleton::nodeAt(const math::Vector2D& point, Billboard2D* fallbackBillboard, Color& outColor) {
    const SkeletonNesting nesting(*this);
    if (!nesting.entered()) return nullptr;
    // Testing runs from last to first so the node drawn on top wins; the i-- > 0 form also handles
    // an empty list.
    for (unsigned i = m_renderList.size(); i-- > 0;) {
        Node* candidate = m_renderList.get(i);
        if (candidate->hitTest(point, fallbackBillboard, outColor)) return candidate;
    }
    return nullptr;
}

bool Skeleton::hitTestNode(Symbol name, const math::Vector2D& point, Billboard2D* fallbackBillboard, Color& outColor) {
    // The name is looked up before the guard, so a missing node returns false without entering it.
    Node* found = node(name);
    if (!found) return false;
    const SkeletonNesting nesting(*this);
    return nesting.entered() && found->hitTest(point, fallbackBillboard, outColor);
}

void Skeleton::preload(KorveldDatabase* database) {
    const SkeletonNesting nesting(*this);
    if (nesting.entered()) m_root.preload(database);
}

void Skeleton::clear() {
    m_name = Symbol::empty();
    m_root.reset();
    m_boundsHint = math::Rectangle();
    m_renderList.clear();
}

void Skeleton::collectEvents(float from, float to, container::Vector<SkeletonEvent*>& sounds,
                             container::Vector<SkeletonEvent*>& particleSystems,
                             container::Vector<SkeletonEvent*>& generics) {
    // A node listed twice in the render list reports its events twice.
    for (const Node* node : m_renderList) node->collectEvents(from, to, sounds, particleSystems, generics);
}

bool Skeleton::markNestingReported() const {
    // Returns true only on the first call; clear does not reset the flag.
    if (m_nestingReported) return false;
    m_nestingReported = true;
    return true;
}

bool Skeleton::readRenderList(const container::Vector<Symbol>& names, const char16_t* reader) {
    // The first node of each name in pre-order, found once for the whole list.
    container::Vector<Node*> nodes;
    collectPreOrder(m_root, nodes);
    // Only the first node of each name in pre-order enters the table, so a duplicated name always
    // resolves to the earlier node.
    container::HashTable<Symbol, Node*> byName;
    for (Node* node : nodes)
        if (!byName.containsKey(node->name())) byName.insert(node->name(), node);
    unsigned missing = 0;
    for (Symbol name : names) {
        if (Node* found = byName.find(name))
            m_renderList.put(found);
        else
            ++missing;
    }
    if (missing > 0)
        logReportf(u"%s: %d render-list names of skeleton '%s' name no node; left out", reader,
                   static_cast<int>(missing), m_name.toString().text());
    return missing == 0;
}

// ---- dictionary form ------------------------------------------------------------------------------------

void Skeleton::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::name(), bang::TYPE_SYMBOL, m_name, SKELETON_READER);
    bang::Dictionary root;
    // A dictionary without "root" keeps the current tree.
    if (bang::lookup(dictionary, keys::root(), bang::TYPE_DICT, root, SKELETON_READER)) {
        // The nodes the list points to may be replaced.
        m_renderList.clear();
        m_root.read(database, root);
    }
    if (const bang::Token* hint = dictionary.lookup(keys::boundsHint())) m_boundsHint.fromArray(*hint);
    bang::Array list;
    if (bang::lookup(dictionary, keys::renderList(), bang::TYPE_ARRAY, list, SKELETON_READER)) {
        m_renderList.clear();
        container::Vector<Symbol> names;
        for (unsigned i = 0; i < list.size(); ++i) {
            const bang::Token& entry = list.get(i);
            if (entry.type() == bang::TYPE_SYMBOL)
                names.put(entry.symbol());
            else
                logReportf(u"%s: render-list entry %d is a %s, not a symbol; left out", SKELETON_READER,
                           static_cast<int>(i), bang::typeName(entry.type()).text());
        }
        readRenderList(names, SKELETON_READER);
    }
    // Suppose a new root arrived without "renderList", or a list's names all failed to resolve:
    // the list is then empty and falls back to every node in pre-order. When the dictionary has
    // neither key, the existing list stays as it is.
    if (m_renderList.isEmpty()) buildRenderList();
}

void Skeleton::write(bang::Dictionary& dictionary) const {
    if (m_name != Symbol::empty() && m_name != Symbol()) dictionary.insert(keys::name(), bang::Token(m_name));
    bang::Dictionary root;
    m_root.write(root);
    dictionary.insert(keys::root(), bang::Token(root));
    if (m_boundsHint.m_w > 0.0f && m_boundsHint.m_h > 0.0f) dictionary.insert(keys::boundsHint(), m_boundsHint.toArray());
    if (!m_renderList.isEmpty()) {
        bang::Array list;
        // Nodes are written by name, so two nodes that share a name both read back as the first
        // node of that name in pre-order.
        for (const Node* node : m_renderList) list.append(bang::Token(node->name()));
        dictionary.insert(keys::renderList(), bang::Token(list));
    }
}

// ---- record -------------------------------------------------------------------------------------------------

bool Skeleton::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    clear();
    unsigned count = 0;
    // The && chain stops at the first read that fails and leaves the rest unread.
    bool complete = m_name.deserialize(buffer) && m_root.deserialize(database, buffer) &&
                    m_boundsHint.deserialize(buffer) && file::deserializeUInt(count, buffer);
    container::Vector<Symbol> names;
    // Every name takes at least one byte, so the count cannot outrun the bytes.
    for (unsigned i = 0; complete && i < count; ++i) {
        Symbol name;
        complete = name.deserialize(buffer);
        if (complete) names.put(name);
    }
    if (!complete) {
        logReportf(u"animation::Skeleton::deserialize: the record of skeleton '%s' is cut short or malformed; the "
                   u"skeleton is left empty",
                   m_name.toString().text());
        // The log line shows the name if it was read before the failure; the second clear discards
        // the partly read tree.
        clear();
        return false;
    }
    // Unlike the dictionary form, an empty list stays empty here, and unresolved names are logged
    // but still return true.
    readRenderList(names, u"animation::Skeleton::deserialize");
    return true;
}

bool Skeleton::serialize(KorveldDatabase* database, std::FILE* file) const {
    // The tree is checked before anything is written, so an unrecordable tree writes no bytes. A
    // write that fails later returns false after earlier fields are already in the file.
    if (!m_root.checkRecordable()) {
        logReportf(u"animation::Skeleton::serialize: skeleton '%s' cannot be written as a record; nothing written",
                   m_name.toString().text());
        return false;
    }
    if (!m_name.serialize(file) || !m_root.serialize(database, file) || !m_boundsHint.serialize(file) ||
        !file::serializeUInt(m_renderList.size(), file))
        return false;
    for (const Node* node : m_renderList)
        if (!node->name().serialize(file)) return false;
    return true;
}

}  // namespace animation
