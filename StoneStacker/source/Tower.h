#pragma once
// stoneStacker::Tower: a stack of stones that a carrier animal brings to the
// carrier entrance, holds at the build position while the builder stacks on
// it, and carries off to be scored. The tower lays its stones out one over
// the other (each 0.23 of a stone's height into the one below), dips when a
// stone lands and sways while nobody works on it.
//
// States: 5 made, 0 arriving, 1 waiting at the entrance, 2 moving to the build
// position, 3 at the build position, 4 leaving. Leaving runs the engine script
// "scoreTower" with the stone count (base stone included), then, for a tower
// of more than one stone, "discardScore" at each stone in turn every 0.05 s
// with the sound "blip" (pitch 1 + 0.07 per stone).

#include <memory>
#include <vector>

#include "math/Spatial3D.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace video {
class Camera;
class Canvas;
}  // namespace video

namespace stoneStacker {

class Character;
class Stone;

class Tower : public video::Renderable, public math::Spatial3D {
public:
    enum State : int { ARRIVING = 0, WAITING = 1, MOVING_TO_BUILD = 2, AT_BUILD = 3, LEAVING = 4, MADE = 5 };
    static constexpr float MOVE_DURATION = 0.6f;

    // The carrier from the engine's character definition of the name.
    explicit Tower(Symbol carrierName);
    ~Tower() override;
    Tower(const Tower&) = delete;
    Tower& operator=(const Tower&) = delete;

    void moveToEntrance(const math::Vector3D& from, const math::Vector3D& to);
    void moveToBuild(const math::Vector3D& from, const math::Vector3D& to);
    void discard(const math::Vector3D& from, const math::Vector3D& to);

    // The stone is stacked, placed where the level's next stone stands, and
    // owned by the tower.
    void addStone(Stone* stone);
    Stone* topStone() const { return m_stones.empty() ? nullptr : m_stones.back().get(); }
    Stone* bottomStone() const { return m_stones.empty() ? nullptr : m_stones.front().get(); }
    unsigned stoneCount() const { return static_cast<unsigned>(m_stones.size()); }
    Stone* stone(unsigned index) const { return m_stones[index].get(); }

    void bump();
    bool isGone() const { return m_state == LEAVING && m_stateTime >= m_moveDuration; }
    bool hitTest(video::Camera& camera, const math::Vector2D& point);
    Character& carrier() { return *m_carrier; }

    void setState(int state);
    int state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    float sway() const { return m_sway; }
    bool isBouncing() const { return m_bouncing; }
    unsigned scoreIndex() const { return m_scoreIndex; }

    void update(float step) override;
    // The carrier, then the wild stones, then the others.
    void render(video::Canvas& canvas) override;
    // The carrier's shadow and each stone's.
    void renderShadows(video::Canvas& canvas);

private:
    void startMove(const math::Vector3D& from, const math::Vector3D& to, int state);
    void moveTo(float progress);
    void updateScoring(float step);
    void updateSway(float step);
    void layOutStones();

    int m_state = MADE;
    float m_stateTime = 0.0f;
    std::vector<std::unique_ptr<Stone>> m_stones;
    std::unique_ptr<Character> m_carrier;
    math::Vector3D m_swaySeed;
    unsigned m_scoreIndex = 0;
    float m_scoreTimer = 0.0f;
    math::Vector3D m_moveStart;
    math::Vector3D m_moveEnd;
    float m_moveDuration = 0.0f;
    float m_bounceTime = 0.0f;
    bool m_bouncing = false;
    float m_sway = 0.0f;
    float m_swayTarget = 0.0f;
};

}  // namespace stoneStacker
