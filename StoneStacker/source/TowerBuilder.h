#pragma once
// stoneStacker::TowerBuilder: the builder monkey. It takes the stones the
// player picks (each flies to it), places each on the current tower, or,
// when it does not fit, drops it so that it flies home; it climbs and lowers
// with the tower's height and jumps down at the end of the level.
//
// States: 8 made, 0 idle, 1 placing, 2 placing wrongly, 3 climbing,
// 4 lowering, 5 jumping down, 6 complete, 7 failed. Feedback cues (engine
// scripts at a position): "builderIdle", "stoneStack", "stoneStackWrong".

#include <memory>
#include <vector>

#include "StoneStacker/source/Character.h"
#include "math/Rectangle.h"

namespace stoneStacker {

class Stone;

class TowerBuilder : public Character {
public:
    enum State : int {
        IDLE = 0,
        PLACING = 1,
        PLACING_WRONGLY = 2,
        CLIMBING = 3,
        LOWERING = 4,
        JUMPING_DOWN = 5,
        COMPLETE = 6,
        FAILED = 7,
        MADE = 8,
    };

    explicit TowerBuilder(const CharacterDefinition* definition);
    ~TowerBuilder() override;

    // The current tower's stone count (0 without one) plus the stones held.
    unsigned height() const;
    // The last stone held, else the current tower's top stone; null without either.
    Stone* topStone() const;
    bool accepts(const Stone& stone) const;
    bool hasWrongPlacement() const;
    bool isBusy() const;
    bool holdsStone() const { return !m_held.empty(); }
    bool isIdle() const { return m_state == IDLE; }
    const std::vector<std::unique_ptr<Stone>>& held() const { return m_held; }
    // Whether a stone's screen rectangle meets a held stone that will not fit
    // or one flying home (the reveal pass's covering test).
    bool overlapsPendingStones(const math::Rectangle& rectangle, video::Camera& camera) const;

    // Takes the stone over.
    void take(Stone* stone);
    void startLowering() { setState(LOWERING); }
    void finish();
    void moveToPlace();
    math::Vector3D placeTarget() const;

    void setState(int state);
    int state() const { return m_state; }
    float stateTime() const { return m_stateTime; }

    void update(float step);
    void render3D(video::Canvas& canvas, Symbol pass) override;
    void setPosition(const math::Vector3D& position) override;
    using Character::setPosition;

private:
    void startPlacing();
    void attachFirstHeld();
    void callAtFirstHeld(Symbol procedure, float after);

    int m_state = MADE;
    float m_stateTime = 0.0f;
    std::vector<std::unique_ptr<Stone>> m_held;
    math::Vector3D m_moveStart;
    math::Vector3D m_moveTarget;
    bool m_scriptSent = false;
    float m_idleTimer = 0.0f;
};

}  // namespace stoneStacker
