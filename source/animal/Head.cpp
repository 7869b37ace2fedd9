/*
 * Reads head poses and eye node names from bang dictionaries, then draws the current pose's
 * skeleton with its eye nodes shifted towards a look target. HeadDefinition allocates the HeadPose
 * objects it reads and deletes them in its destructor. Head keeps a reference to the definition
 * and a pointer into its pose table, so the definition must outlive every Head, and a later read
 * must not replace a pose that a Head still points at. Each frame the owner sets the node matrices
 * and look target, update advances the pose clock, and render poses the skeleton at that time.
 */
#include "animal/Head.h"

#include "animal/AnimalText.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "math/Vector2D.h"
#include "video/Canvas.h"

namespace animal {

namespace {

// The fallback for every pose lookup and the pose a new Head starts in; the function-local static
// is built on first use.
const Symbol& defaultPose() {
    static const Symbol name(u"default");
    return name;
}

}  // namespace

void HeadPose::read(const bang::Dictionary& dictionary) {
    static const Symbol nameKey(u"name");
    static const Symbol skeletonKey(u"skeleton");
    static const Symbol eyeRangeKey(u"eyeRange");
    static const char16_t* const reader = u"animal::HeadPose::read";
    String text;
    // A field changes only when its lookup succeeds, so a missing key keeps the previous value;
    // eyeRange stays 0 by default, which turns eye movement off in eyeOffset.
    if (bang::lookup(dictionary, nameKey, bang::TYPE_STRING, text, reader)) name = Symbol(text.text());
    if (bang::lookup(dictionary, skeletonKey, bang::TYPE_STRING, text, reader)) skeleton = Symbol(text.text());
    bang::lookup(dictionary, eyeRangeKey, bang::TYPE_NUM, eyeRange, reader);
}

HeadDefinition::~HeadDefinition() { m_poses.deleteAllValues(); }

void HeadDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol posesKey(u"poses");
    static const Symbol eyeNamesKey(u"eyeNames");
    static const char16_t* const reader = u"animal::HeadDefinition::read";
    bang::Array poses;
    if (bang::lookup(dictionary, posesKey, bang::TYPE_ARRAY, poses, reader)) {
        for (unsigned i = 0; i < poses.size(); ++i) {
            // Entries that are not dictionaries are skipped without a warning.
            if (poses.get(i).type() != bang::TYPE_DICT) continue;
            auto* pose = new HeadPose();
            pose->read(poses.get(i).dictionary());
            // A repeated name replaces the earlier pose; the table holds owning raw pointers, so
            // the old object is deleted before insert overwrites it.
            if (HeadPose** old = m_poses.findValue(pose->name)) delete *old;
            m_poses.insert(pose->name, pose);
        }
    }
    bang::Array eyeNames;
    if (bang::lookup(dictionary, eyeNamesKey, bang::TYPE_ARRAY, eyeNames, reader)) {
        // The set is replaced only when "eyeNames" is present; entries that are neither symbols
        // nor strings are dropped.
        m_eyeNames.clear();
        for (unsigned i = 0; i < eyeNames.size(); ++i) {
            const bang::Token& name = eyeNames.get(i);
            if (name.type() == bang::TYPE_SYMBOL)
                m_eyeNames.insert(name.symbol(), true);
            else if (name.type() == bang::TYPE_STRING)
                m_eyeNames.insert(Symbol(name.string().text()), true);
        }
    }
}

const HeadPose* HeadDefinition::pose(Symbol name) const {
    if (const HeadPose* found = m_poses.find(name)) return found;
    // Each missing name warns once, then falls back to "default", which may itself be absent and
    // give null.
    if (m_toldMissing.first(name))
        animalWarning(u"source/animal/Head.cpp", __LINE__, "animal::HeadDefinition::pose",
                      u"Pose not found: " + nameText(name));
    return m_poses.find(defaultPose());
}

// m_pose starts null, so this lookup always runs; m_pose stays null when the definition has no
// "default" pose.
Head::Head(const HeadDefinition& definition) : m_definition(definition) { setPose(defaultPose()); }

void Head::setPose(Symbol name) {
    // The comparison uses the resolved pose's name. Asking twice for a missing "run" gives
    // "default" the first time; the second time "default" != "run", so the lookup runs again and
    // the clock restarts.
    if (m_pose && m_pose->name == name) return;
    m_pose = m_definition.pose(name);
    m_time = 0.0f;
}

void Head::setNodeMatrices(const math::Matrix& nodeToWorld, const math::Matrix& worldToNode,
                           const math::Matrix& nodeToScreen, const math::Matrix& screenToNode) {
    m_nodeToWorld = nodeToWorld;
    m_worldToNode = worldToNode;
    m_nodeToScreen = nodeToScreen;
    m_screenToNode = screenToNode;
}

math::Vector2D Head::eyeOffset() const {
    math::Vector2D offset;
    // Written as !(eyeRange > 0) so a NaN range also yields a zero offset.
    if (!m_looking || !m_pose || !(m_pose->eyeRange > 0.0f)) return offset;
    island::Island* island = island::Islands::instance().currentIsland();
    if (!island) return offset;
    // The target is projected to the screen by the current island's camera, then taken into the
    // node frame and scaled to the eye range. For example, with a range of 3, a node-frame point
    // (6, 8) normalizes to (0.6, 0.8), which gives (1.8, 2.4).
    const math::Vector2D screen = island->camera().project(m_lookTarget);
    offset = m_screenToNode.transformPoint(screen);
    offset.normalize();
    offset *= m_pose->eyeRange;
    return offset;
}

void Head::render(video::Canvas& canvas) {
    KorveldDatabase* database = db();
    if (!m_pose || !database) return;
    // The skeleton is looked up by name on every render; without a database or that skeleton,
    // nothing is drawn.
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(m_pose->skeleton);
    if (!skeleton) return;
    skeleton->pose(m_time);
    const math::Vector2D offset = eyeOffset();
    for (animation::Node* node : skeleton->renderList()) {
        if (!m_definition.isEye(node->name())) {
            node->render(canvas);
            continue;
        }
        // The push and pop keep the eye translation from reaching the nodes drawn after it.
        canvas.pushMatrix();
        canvas.translateXY(offset.x, offset.y);
        node->render(canvas);
        canvas.popMatrix();
    }
}

}  // namespace animal
