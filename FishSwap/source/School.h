#pragma once
// fishSwap::School: fish that leave the swap level's grid together: the fish
// of one match, those a special takes, and, when the level completes, the
// loose fish of one species. A school takes its fish out of their slots,
// waits a moment, sends them to a gem of the current room's door to nibble
// its case or lets them swim off to the right, and for a completed level
// leads them along a path that wanders about the pearl.
//
// States: 0 collecting, 1 matched (finish), 2 to the gem, 3 nibbled,
// 4 swimming away, 5 blasted (a puffer pushes the fish away), 6 wandering
// (discard). A school is done 2 s after it starts swimming away (or is
// blasted); the level's fish set then deletes it. The school owns its fish.
//
// The gem is not owned: whoever deletes a gem a school may still visit tells
// the school first (forgetGem).

#include <memory>
#include <vector>

#include "math/Vector3D.h"

namespace math {
class SplinePath3D;
}
namespace video {
class Canvas;
}

namespace fishSwap {

class Fish;
class Gem;
class LevelServices;

class School {
public:
    enum State : int {
        COLLECTING = 0,
        MATCHED = 1,
        TO_GEM = 2,
        NIBBLED = 3,
        SWIMMING_AWAY = 4,
        BLASTED = 5,
        WANDERING = 6,
    };

    // Fish on the wandering path lie this far apart and move this fast.
    static constexpr float PATH_SPACING = 20.0f;
    static constexpr float PATH_SPEED = 300.0f;
    // Points a wandering school adds to its path in one update at most.
    static constexpr unsigned MAX_PATH_POINTS_PER_UPDATE = 64;

    // Collecting, its unlock delay the option matchUnlockDelay.
    explicit School(LevelServices& level);
    // Deletes its fish and its path.
    ~School();
    School(const School&) = delete;
    School& operator=(const School&) = delete;

    // The fish belongs to the school from now on.
    void add(Fish* fish);
    Fish* fishAt(unsigned index) const { return index < m_fish.size() ? m_fish[index] : nullptr; }
    unsigned fishCount() const { return static_cast<unsigned>(m_fish.size()); }

    // Matched: off to the gem (or away) after the match duration.
    void finish(Gem* gem);
    // Pushed away from the point for 1 s, then to the gem (or away).
    void blast(const math::Vector3D& position, Gem* gem);
    // Wandering about the pearl until the level ends.
    void discard();
    // The school will not visit its gem.
    void forgetGem() { m_gem = nullptr; }
    // A fish reached the gem: it nibbles; once all do, the school has nibbled.
    void fishArrived(Fish* fish);

    void update(float step);
    void render(video::Canvas& canvas);
    bool isDone() const;

    int state() const { return m_state; }
    float stateTime() const { return m_time; }
    Gem* gem() const { return m_gem; }
    const math::Vector3D& center() const { return m_center; }
    const math::Vector3D& velocity() const { return m_velocity; }
    void setUnlockDelay(float delay) { m_unlockDelay = delay; }
    float unlockDelay() const { return m_unlockDelay; }
    float pathDistance() const { return m_pathDistance; }
    const math::SplinePath3D* path() const { return m_path.get(); }

private:
    void setState(int state);
    void computeCenter();
    // The fish leaves its slot, which stays locked for the unlock delay.
    void release(Fish& fish);
    void wander(float step);

    LevelServices& m_level;
    int m_state = 7;
    float m_time = 0.0f;
    std::vector<Fish*> m_fish;
    math::Vector3D m_center;
    math::Vector3D m_blastCenter;
    math::Vector3D m_velocity;
    float m_matchDuration;
    float m_unlockDelay;
    Gem* m_gem = nullptr;
    float m_pathDistance = 0.0f;
    std::unique_ptr<math::SplinePath3D> m_path;
};

}  // namespace fishSwap
