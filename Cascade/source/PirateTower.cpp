/*
 * Runs the pirate tower of a cascade level. A definition read from the asset dictionary names a
 * skeleton table and up to two particle effects, and each tower made from it tracks its health,
 * state and time in state. The state (idle, hit or collapsed) and the damage stage pick an action.
 * The action picks a skeleton, whose nodes give the target points and the mounts of up to three
 * snowball cannons. update advances the clocks, the health bar and the cannons, ends a hit when
 * its animation runs out and runs a requested volley; damage lowers health, may start a stage
 * effect and plays the hit.
 */
#include "Cascade/source/PirateTower.h"

#include <cmath>

#include "Cascade/source/Board.h"
#include "Cascade/source/Pickup.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "math/Matrix.h"
#include "math/Random.h"
#include "particleSystem/ParticleSystem.h"
#include "particleSystem/RunningParticleSystems.h"
#include "video/Canvas.h"

namespace cascade {

namespace {

constexpr float TOWER_SCALE = 0.0313f;

const char16_t* const TOWER_READER = u"cascade::PirateTowerDefinition";

Symbol mountName(std::size_t index) {
    static const Symbol NAMES[PirateTower::MOUNTS] = {Symbol(u"cannon0"), Symbol(u"cannon1"), Symbol(u"cannon2")};
    return index < PirateTower::MOUNTS ? NAMES[index] : Symbol::empty();
}

// True when the name begins with "target". A shorter name fails on its terminator, and a null text
// never matches.
bool startsWithTarget(Symbol name) {
    const char16_t* text = name.text();
    if (!text) return false;
    const char16_t* prefix = u"target";
    for (; *prefix; ++prefix, ++text)
        if (*text != *prefix) return false;
    return true;
}

// A node's point relative to the skeleton's origin, in board units.
math::Vector3D nodePoint(const animation::Node& node) {
    // The node's origin is carried through its matrix, then scaled from skeleton units by
    // TOWER_SCALE.
    const math::Vector2D at = node.matrix().transformPoint(math::Vector2D(0.0f, 0.0f));
    return math::Vector3D(at.x * TOWER_SCALE, at.y * TOWER_SCALE, 0.0f);
}

}  // namespace

// ---- definition ---------------------------------------------------------------------------------------

PirateTowerDefinition::PirateTowerDefinition(const bang::Dictionary& dictionary) : m_name(Symbol::empty()) {
    static const Symbol NAME(u"name");
    static const Symbol SKELETON_TABLE(u"skeletonTable");
    static const Symbol TRANSITIONS(u"transitionParticleSystems");
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, TOWER_READER);
    bang::Dictionary table;
    if (bang::lookup(dictionary, SKELETON_TABLE, bang::TYPE_DICT, table, TOWER_READER))
        m_skeletonTable = animation::SkeletonTable(table);
    bang::Array transitions;
    // Only the first two entries are read. An entry that is not a symbol keeps its slot as the
    // empty symbol, so each slot still lines up with its stage number.
    if (bang::lookup(dictionary, TRANSITIONS, bang::TYPE_ARRAY, transitions, TOWER_READER))
        for (unsigned i = 0; i < transitions.size() && i < 2; ++i)
            m_transitions.push_back(transitions.get(i).type() == bang::TYPE_SYMBOL ? transitions.get(i).symbol()
                                                                                  : Symbol::empty());
}

Symbol PirateTowerDefinition::transition(int stage) const {
    // A stage past the entries that were read gives the empty symbol, which damage treats as no
    // effect.
    if (stage < 0 || static_cast<std::size_t>(stage) >= m_transitions.size()) return Symbol::empty();
    return m_transitions[static_cast<std::size_t>(stage)];
}

std::unique_ptr<PirateTower> PirateTowerDefinition::createTower(int cannons, int goal, Board* board) const {
    return std::make_unique<PirateTower>(*this, cannons, goal, board);
}

// ---- tower ----------------------------------------------------------------------------------------------------

PirateTower::PirateTower(const PirateTowerDefinition& definition, int cannons, int goal, Board* board)
    : m_definition(definition),
      m_board(board),
      m_health(goal > 0 ? static_cast<unsigned>(goal) : 0),
      m_maximumHealth(m_health) {
    m_healthBar.setValue(1.0f);
    m_healthBar.setTarget(1.0f);
    // A goal of 0 leaves nothing to knock down: the tower stands collapsed.
    if (m_health == 0) m_state = COLLAPSED;
    // The skeleton must be chosen before the cannons are made, because their mounts are read from
    // it.
    refreshSkeleton();
    // There can be no more cannons than the mounts "cannon0" to "cannon2".
    if (cannons > MOUNTS) cannons = MOUNTS;
    for (int i = 0; i < cannons; ++i) {
        m_cannons.push_back(std::make_unique<SnowballCannon>(*this));
        math::Vector3D mount;
        if (mountPoint(static_cast<std::size_t>(i), mount)) m_cannons.back()->setPosition(m_position + mount);
    }
}

PirateTower::~PirateTower() = default;

void PirateTower::setPosition(const math::Vector3D& position) {
    m_position = position;
    placeCannons();
}

int PirateTower::stage() const {
    // The stage grows as health falls: 3 − ceil(3 × health ÷ maximum). With a maximum of 10,
    // health 10 gives 0, health 5 gives 1 (1.5 rounds up to 2), health 1 gives 2, and health 0
    // gives 3.
    if (m_maximumHealth == 0 || m_health == 0) return 3;
    const float fraction = static_cast<float>(m_health) / static_cast<float>(m_maximumHealth);
    const int stage = 3 - static_cast<int>(std::ceil(fraction * 3.0f));
    return stage < 0 ? 0 : (stage > 3 ? 3 : stage);
}

Symbol PirateTower::action() const {
    static const Symbol COLLAPSE(u"collapse");
    static const Symbol IDLE_ACTIONS[3] = {Symbol(u"idle0"), Symbol(u"idle1"), Symbol(u"idle2")};
    static const Symbol HIT_ACTIONS[3] = {Symbol(u"hit0"), Symbol(u"hit1"), Symbol(u"hit2")};
    if (m_state == COLLAPSED) return COLLAPSE;
    int s = stage();
    // Only three idle and three hit actions exist, so stage 3 reuses the actions of stage 2.
    s = s > 2 ? 2 : s;
    return m_state == HIT ? HIT_ACTIONS[s] : IDLE_ACTIONS[s];
}

animation::Skeleton* PirateTower::currentSkeleton() const {
    return m_skeleton.text() && *m_skeleton.text() ? Pickup::skeletonNamed(m_skeleton) : nullptr;
}

void PirateTower::refreshSkeleton() {
    m_skeleton = m_definition.skeletonTable().skeleton(action());
    m_targets.clear();
    animation::Skeleton* skeleton = currentSkeleton();
    if (!skeleton) return;
    // The skeleton is posed at the current time first, so the target points match the frame being
    // shown. Without a skeleton the targets stay empty and randomTargetPoint gives the tower's own
    // position.
    skeleton->pose(m_timeInState);
    const animation::Node& root = skeleton->root();
    for (unsigned i = 0; i < root.childCount(); ++i) {
        const animation::Node* node = root.child(i);
        if (node && startsWithTarget(node->name())) m_targets.push_back(nodePoint(*node));
    }
}

bool PirateTower::mountPoint(std::size_t index, math::Vector3D& out) const {
    animation::Skeleton* skeleton = currentSkeleton();
    if (!skeleton) return false;
    const animation::Node* node = skeleton->node(mountName(index));
    if (!node) return false;
    out = nodePoint(*node);
    return true;
}

void PirateTower::placeCannons() {
    if (m_cannons.empty()) return;
    // The skeleton is posed first so the mount nodes give this frame's positions as the animation
    // moves.
    if (animation::Skeleton* skeleton = currentSkeleton()) skeleton->pose(m_timeInState);
    for (std::size_t i = 0; i < m_cannons.size(); ++i) {
        math::Vector3D mount;
        // A missing mount leaves the cannon where it is.
        if (mountPoint(i, mount)) m_cannons[i]->setPosition(m_position + mount);
    }
}

void PirateTower::setState(int state) {
    // Entering the state the tower is already in keeps its clock and its skeleton.
    if (state == m_state) return;
    m_state = state;
    m_timeInState = 0.0f;
    refreshSkeleton();
}

void PirateTower::update(float step) {
    m_timeInState += step;
    // The bar's target follows the health fraction, and the bar eases toward it in its own update.
    m_healthBar.setTarget(m_maximumHealth == 0 ? 0.0f
                                               : static_cast<float>(m_health) / static_cast<float>(m_maximumHealth));
    m_healthBar.update(step);
    placeCannons();
    for (const std::unique_ptr<SnowballCannon>& cannon : m_cannons) cannon->update(step);
    // The return to idle is checked before the volley, so a requested volley can start in the same
    // update a hit ends.
    if (m_state == HIT && m_timeInState > m_hitDuration) setState(IDLE);
    if (m_state == IDLE && m_volleyRequested) volleyStep();
    if (m_transition) {
        m_transition->update(step);
        if (m_transition->isDone()) {
            m_transition.reset();
            m_transitionName = Symbol::empty();
        }
    }
}

void PirateTower::volleyStep() {
    // A volley takes two phases over successive updates. When every cannon is idle, each is aimed
    // at a random resting cell; once every cannon is aimed, they all fire. Each phase clears the
    // request.
    bool allIdle = true;
    bool allAimed = true;
    for (const std::unique_ptr<SnowballCannon>& cannon : m_cannons) {
        allIdle = allIdle && cannon->isIdle();
        allAimed = allAimed && cannon->isAimed();
    }
    if (allIdle) {
        std::vector<Address> targets;
        for (std::size_t i = 0; i < m_cannons.size(); ++i) {
            const Address cell = m_board ? m_board->randomRestingCell() : Address();
            // With no board or no resting cell nothing is aimed and the request stays, so the
            // volley is tried again on the next update.
            if (cell.isNone()) return;
            targets.push_back(cell);
        }
        // Highest row first; equal rows keep their order.
        for (std::size_t i = 0; i < targets.size(); ++i)
            for (std::size_t j = 0; j + 1 < targets.size() - i; ++j)
                if (targets[j].y < targets[j + 1].y) std::swap(targets[j], targets[j + 1]);
        // Cannon i takes the i-th target after the sort, so the first cannon aims at the highest
        // row.
        for (std::size_t i = 0; i < m_cannons.size(); ++i) m_cannons[i]->aimAt(targets[i].x, targets[i].y);
        m_volleyRequested = false;
    } else if (allAimed) {
        for (const std::unique_ptr<SnowballCannon>& cannon : m_cannons) cannon->fire();
        m_volleyRequested = false;
    }
}

void PirateTower::damage(unsigned points) {
    const int oldStage = stage();
    // Health stops at 0 instead of wrapping below it, because it is unsigned.
    m_health = points >= m_health ? 0 : m_health - points;
    const int newStage = stage();
    // An effect plays only when the tower leaves stage 0 or 1 and no effect is already playing.
    // With a maximum of 10, a hit from 10 down to 4 moves stage 0 to 1 and plays entry 0.
    if (newStage != oldStage && (oldStage == 0 || oldStage == 1) && !m_transition) {
        const Symbol name = m_definition.transition(oldStage);
        // A definition without the effect plays none.
        if (name.text() && *name.text()) {
            m_transition.reset(createParticleSystem(db(), name));
            m_transitionName = name;
        }
    }
    setState(m_health == 0 ? COLLAPSED : HIT);
    // refreshSkeleton is called again because a second hit while already HIT makes setState do
    // nothing. The stage, and with it the hit action, may still have changed.
    refreshSkeleton();
    animation::Skeleton* skeleton = currentSkeleton();
    // The hit lasts as long as the new skeleton's animation, or 0 without one, so the next update
    // returns to idle. A repeat hit while HIT does not restart the time in state.
    m_hitDuration = skeleton ? skeleton->duration() : 0.0f;
    for (const std::unique_ptr<SnowballCannon>& cannon : m_cannons) cannon->hit();
}

math::Vector3D PirateTower::randomTargetPoint() const {
    if (m_targets.empty()) return m_position;
    // A target is picked at random among the target nodes and offset by the tower's position.
    return m_position + m_targets[static_cast<std::size_t>(math::randomInt(0, static_cast<int>(m_targets.size()) - 1))];
}

bool PirateTower::isNearTarget(const math::Vector3D& point) const {
    for (const math::Vector3D& target : m_targets) {
        const math::Vector3D d = point - (m_position + target);
        // This compares squared distance, so a point within 2 units of any target counts as near.
        if (d.x * d.x + d.y * d.y + d.z * d.z <= 4.0f) return true;
    }
    return false;
}

void PirateTower::render(video::Canvas& canvas) {
    if (animation::Skeleton* skeleton = currentSkeleton()) {
        skeleton->pose(m_timeInState);
        for (animation::Node* node : skeleton->renderList()) {
            bool drawnAsCannon = false;
            // A mount node with a cannon is drawn by that cannon at its own position instead of as
            // tower art. Mount nodes beyond the cannon count draw as ordinary nodes.
            for (std::size_t i = 0; i < m_cannons.size(); ++i)
                if (node->name() == mountName(i)) {
                    m_cannons[i]->render(canvas);
                    drawnAsCannon = true;
                }
            if (drawnAsCannon) continue;
            canvas.pushMatrix();
            canvas.translateVector3D(m_position);
            canvas.scaleXY(TOWER_SCALE, TOWER_SCALE);
            node->render(canvas);
            canvas.popMatrix();
        }
    }
    canvas.pushMatrix();
    canvas.translateVector3D(m_position);
    // The health bar sits at offset (3.5, 13) from the tower, is scaled by TOWER_SCALE and is
    // turned 90 degrees.
    canvas.translate(3.5f, 13.0f, 0.0f);
    canvas.scaleXY(TOWER_SCALE, TOWER_SCALE);
    canvas.rotate(90.0f, 0.0f, 0.0f, 1.0f);
    m_healthBar.render(canvas);
    canvas.popMatrix();
    if (m_transition) {
        canvas.pushMatrix();
        canvas.translateVector3D(m_position);
        // The stage effect is drawn 8 units above the tower's position, at a scale of its own.
        canvas.translateXY(0.0f, 8.0f);
        canvas.scaleXY(0.04069f, 0.04069f);
        m_transition->render(canvas);
        canvas.popMatrix();
    }
}

}  // namespace cascade
