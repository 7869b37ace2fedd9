#pragma once
// waterWords::Swaptopus: the little octopus in a bottle at the foot of the
// word level that swaps the letters of two tiles. A bottled swaptopus fills
// as the player finds words and leaves its bottle when full; the player
// clicks a free one, which follows the pointer, then a first and a second
// tile; it rides the two tiles half a turn about their midpoint, they
// exchange letters and key marks, and it swims back into its bottle, empty.
// A cancelled swap sends it back out of the way, still free.
//
// States: 0 bottled (filling), 1 leaving the bottle, 2 free, 3 reaching,
// 4 holding the first tile, 5 riding the two tiles, 6 swimming back after a
// swap, 7 swimming back after a cancel, 8 entering the bottle. Drawn in
// window pixels by the skeleton of its animation ("swaptopusInBottle0",
// "swaptopusInBottle1a", "swaptopusInBottle2a", "swaptopusInBottle3a",
// "swaptopusExitBottle", "swaptopus", "swaptopusMouseOver",
// "swaptopusReach", "swaptopusRide", "swaptopusSwim",
// "swaptopusEnterBottle"). Scripts: "swaptopusExitBottle" at its pixel,
// "swapTileSelected" and "tileSwapped" at the tiles' world points.

#include <cstdint>

#include "math/GridAddress.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace waterWords {

class Level;
class WaterWords;

class Swaptopus : public video::Renderable, public math::Spatial2D {
public:
    enum State : std::int32_t {
        BOTTLED = 0,
        LEAVING_BOTTLE = 1,
        FREE = 2,
        REACHING = 3,
        HOLDING_ONE = 4,
        RIDING = 5,
        SWIMMING_BACK = 6,
        RETREATING = 7,
        ENTERING_BOTTLE = 8,
    };
    static constexpr float RIDE_TIME = 1.0f;
    static constexpr float SWIM_TIME = 1.0f;

    Swaptopus(Level& level, float scale);

    void update(float step) override;
    void render(video::Canvas& canvas) override;

    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    Symbol animation() const { return m_animation; }
    float animationTime() const { return m_animationTime; }
    float scale() const { return m_scale; }
    float fillLevel() const { return m_fill; }
    float rotation() const { return m_rotation; }
    bool isHovered() const { return m_hovered; }
    const math::GridAddress& firstTile() const { return m_firstTile; }
    const math::GridAddress& secondTile() const { return m_secondTile; }

    void putInBottle();
    void release();
    bool isBottled() const { return m_state == BOTTLED || m_state == ENTERING_BOTTLE; }
    // A full bottled swaptopus leaves its bottle; the fill stays within 0..1.
    void fill(float amount);
    bool hitTest(const math::Vector2D& screenPoint) const;
    void setHover(const math::Vector2D& screenPoint) { m_hovered = hitTest(screenPoint); }
    void reach() { setState(REACHING); }
    void takeFirstTile(const math::GridAddress& address);
    // Holding a first tile and the address is another.
    bool canTakeSecondTile(const math::GridAddress& address) const;
    void takeSecondTile(const math::GridAddress& address);
    void giveUp();
    void setTargetPoint(const math::Vector2D& point) { m_targetPoint = point; }
    const math::Vector2D& targetPoint() const { return m_targetPoint; }
    void setBottlePosition(const math::Vector2D& at) { m_bottlePosition = at; }
    const math::Vector2D& bottlePosition() const { return m_bottlePosition; }

private:
    WaterWords& engine() const;
    void setAnimation(Symbol name);
    Symbol bottledAnimation() const;
    void moveToward(const math::Vector2D& target, float step);
    void swimBack(std::int32_t next);
    void ride();
    void swapTiles();
    void markTile(const math::GridAddress& address, bool marked) const;

    Level& m_level;
    std::int32_t m_state = 9;
    float m_stateTime = 0.0f;
    Symbol m_animation;
    float m_animationTime = 0.0f;
    float m_scale;
    math::Vector2D m_bottlePosition;
    math::Vector2D m_moveStart;
    math::Vector2D m_targetPoint;
    math::GridAddress m_firstTile;
    math::GridAddress m_secondTile;
    float m_fill = 0.0f;
    float m_rotation = 0.0f;
    bool m_hovered = false;
};

}  // namespace waterWords
