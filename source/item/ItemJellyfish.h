#pragma once
// item::ItemJellyfish: an underwater item that drifts by itself along a smooth
// random path inside a band of the screen (four times faster while outside
// it), tilting gently; a click makes it pulse upward along its tilt; the
// jellyfish dance finally makes it follow a target. Above the raise line
// (screen y 400) it glows, and it always glows while dancing. Its kind has no
// keys of its own.

#include <cstdint>
#include <memory>

#include "item/Item.h"
#include "item/ItemDefinition.h"
#include "math/Rectangle.h"

namespace math {
class SplinePath3D;
}

namespace item {

class ItemJellyfishDefinition : public ItemDefinition {
public:
    Item* createItem() override;
    static ItemDefinition* make() { return new ItemJellyfishDefinition(); }
};

class ItemJellyfish : public Item {
public:
    enum State : std::int32_t { WANDER = 0, PULSE = 1, DANCE = 2 };
    static constexpr float WANDER_SPEED = 3.0f;
    static constexpr float DANCE_SPEED = 250.0f;
    static constexpr float raiseLineY = 400.0f;

    explicit ItemJellyfish(ItemJellyfishDefinition* definition);
    ~ItemJellyfish() override;

    void update(float dt) override;
    // The item's read, then a new wander path from where it is.
    void read(const bang::Dictionary& dictionary) override;
    void onInsert() override;
    // A wandering jellyfish starts a pulse; then the item's click.
    bool onClick(const math::Vector2D& screenPoint) override;
    // The skeleton of its state and height, in the item's frame.
    void draw2D(video::Canvas& canvas) override;

    // Nothing when unchanged; else the clocks start again; wandering starts a
    // new path; dancing makes the jellyfish ordinary.
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float timeInState() const { return m_timeInState; }
    void startDance() { setState(DANCE); }
    void setTarget(const math::Vector3D& point) { m_target = point; }
    const math::Vector3D& target() const { return m_target; }
    const math::Vector3D& velocity() const { return m_velocity; }
    // Its screen y is above the raise line.
    bool isRaised() const;
    // The skeleton drawn now.
    Symbol currentSkeleton() const;
    void resetPath();
    // The band of the screen it wanders in, in the world (at its depth, its
    // y running upward).
    math::Rectangle swimBand() const;

private:
    void wander(float dt);
    void pulse();
    void dance(float dt);

    std::int32_t m_state = WANDER;
    float m_timeInState = 0.0f;
    float m_animationTime;
    float m_noisePhase;
    math::Vector3D m_velocity;
    std::unique_ptr<math::SplinePath3D> m_path;
    float m_pathDistance = 0.0f;
    math::Vector3D m_target;
};

}  // namespace item
