#pragma once
// cascade::PirateTower: the pirates' tower beside the board in a level
// without a fruit catcher. Its health is the level's goal; every fruit that
// flies into it takes a point, a cannon pickup's ball twenty. It shows three
// damage stages, plays a hit animation and a transition effect between stages
// and collapses at 0, which completes the level. Its snowball cannons, on the
// mount nodes "cannon0" to "cannon2" of its skeleton, aim at random resting
// pieces after one move of the player and fire after the next.
//
// cascade::PirateTowerDefinition, from the dictionaries the scripts'
// "definePirateTowers" leaves: "name" (symbol), "skeletonTable" (action to
// skeleton name: "idle0" to "idle2", "hit0" to "hit2", "collapse") and
// "transitionParticleSystems" (two names: from stage 0 to 1, from 1 to 2).
// The tower's top-level nodes named "target..." are where fruit hits it.

#include <memory>
#include <vector>

#include "Cascade/source/Cannon.h"
#include "animation/SkeletonTable.h"
#include "math/Spatial3D.h"
#include "sceneItems/ProgressBar.h"

class ParticleSystem;

namespace animation {
class Skeleton;
}

namespace cascade {

class Board;
class PirateTower;

class PirateTowerDefinition {
public:
    explicit PirateTowerDefinition(const bang::Dictionary& dictionary);
    // A tower of `goal` health with the cannons (at most the three mounts)
    // beside the board.
    std::unique_ptr<PirateTower> createTower(int cannons, int goal, Board* board) const;

    Symbol name() const { return m_name; }
    const animation::SkeletonTable& skeletonTable() const { return m_skeletonTable; }
    // The particle system that plays when the tower leaves the stage (0 or 1);
    // the empty symbol when there is none.
    Symbol transition(int stage) const;

private:
    Symbol m_name;
    animation::SkeletonTable m_skeletonTable;
    std::vector<Symbol> m_transitions;
};

class PirateTower : public math::Spatial3D {
public:
    enum State { IDLE = 1, HIT = 2, COLLAPSED = 3 };
    static constexpr int MOUNTS = 3;
    static constexpr unsigned FRUIT_DAMAGE = 1;
    static constexpr unsigned CANNONBALL_DAMAGE = 20;

    PirateTower(const PirateTowerDefinition& definition, int cannons, int goal, Board* board);
    ~PirateTower() override;
    PirateTower(const PirateTower&) = delete;
    PirateTower& operator=(const PirateTower&) = delete;
    // Also moves every snowball cannon to its mount.
    void setPosition(const math::Vector3D& position) override;
    void setPosition(float x, float y, float z) override { setPosition(math::Vector3D(x, y, z)); }

    void update(float step);
    void render(video::Canvas& canvas);
    // The cannons aim at the next frame they are all idle, and fire at the
    // request after.
    void requestVolley() { m_volleyRequested = true; }
    bool isActive() const { return m_state == IDLE || m_state == HIT; }
    bool isCollapsed() const { return m_state == COLLAPSED; }
    void hitByFruit() { damage(FRUIT_DAMAGE); }
    void hitByCannonball() { damage(CANNONBALL_DAMAGE); }
    void damage(unsigned points);
    // The tower's position plus one of its target points; the position when
    // it has none.
    math::Vector3D randomTargetPoint() const;
    bool hasTargetPoints() const { return !m_targets.empty(); }
    // Within 2 units of a target point.
    bool isNearTarget(const math::Vector3D& point) const;
    // 0 above two thirds of the health, 1 above a third, 2 above 0, 3 at 0.
    int stage() const;

    int state() const { return m_state; }
    unsigned health() const { return m_health; }
    bool volleyRequested() const { return m_volleyRequested; }
    std::size_t cannonCount() const { return m_cannons.size(); }
    SnowballCannon& cannon(std::size_t i) { return *m_cannons[i]; }
    const std::vector<math::Vector3D>& targetPoints() const { return m_targets; }
    bool hasTransition() const { return m_transition != nullptr; }
    Symbol transitionName() const { return m_transitionName; }
    Board* board() const { return m_board; }
    const video::ProgressBar& healthBar() const { return m_healthBar; }

private:
    void setState(int state);
    // The skeleton of the state and stage, posed; the target points from it.
    void refreshSkeleton();
    Symbol action() const;
    animation::Skeleton* currentSkeleton() const;
    // Where the cannon's mount node lies; false when the skeleton lacks it.
    bool mountPoint(std::size_t index, math::Vector3D& out) const;
    void placeCannons();
    void volleyStep();

    const PirateTowerDefinition& m_definition;
    Board* m_board;
    int m_state = IDLE;
    float m_timeInState = 0.0f;
    unsigned m_health;
    unsigned m_maximumHealth;
    std::vector<std::unique_ptr<SnowballCannon>> m_cannons;
    std::vector<math::Vector3D> m_targets;
    Symbol m_skeleton;
    video::ProgressBar m_healthBar{2};
    float m_hitDuration = 0.0f;
    std::unique_ptr<ParticleSystem> m_transition;
    Symbol m_transitionName;
    bool m_volleyRequested = false;
};

}  // namespace cascade
