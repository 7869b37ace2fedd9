#pragma once
// pufferPopper::Bubble: one bubble of a chain (or of a shot): a colour, maybe
// a pickup, a radius growing towards its target, its distance along the
// chain's path and its own backward speed while a gap closes, and the offset
// by which a newly inserted bubble slides into its place. Bubbles are values:
// chains and shots copy them freely.
//
// Colours, by index: 0 red, 1 green, 2 blue, 3 magenta, 4 yellow, 5 teal,
// 6 white; 7 is no colour (a new bubble's, never one in a chain).
//
// Heights: the water surface is y = 0; a bubble is at the surface within
// [-0.5, 0.5], below it under -0.5, above it over 0.5.

#include <cstdint>

#include "PufferPopper/source/Freezable.h"
#include "math/Color.h"
#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace pufferPopper {

constexpr std::int32_t COLOR_COUNT = 7;
constexpr std::int32_t NO_COLOR = 7;

// The colour's name ("red" ... "white"); the empty symbol past 6.
Symbol colorName(std::int32_t index);
// The colour's tint; white past 6.
Color colorOf(std::int32_t index);
// math::random() modulo n (n above 0).
std::int32_t randomBelow(std::int32_t n);

// Whether a height lies at, below or above the water surface.
inline bool heightAtSurface(float y) { return y >= -0.5f && y <= 0.5f; }

class Bubble : public video::Renderable3D, public math::Spatial3D, public Freezable {
public:
    Bubble() = default;
    Bubble(const Bubble&) = default;
    Bubble& operator=(const Bubble&) = default;
    ~Bubble() override = default;

    // Drawn only on the unnamed pass: a billboard of its colour facing the
    // camera, wiggling (shaking when frozen) and fading near the far edge of
    // the play area; a pickup bubble with its fill and icon, without wiggle or
    // fade.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }
    // Where it is drawn: its place plus the insertion offset.
    math::Vector3D renderPosition() const;

    // Moves by its own speed (not below distance 0), shrinks the offset by 5
    // a second and grows (or shrinks) the radius to the target by at most 1.5
    // a second.
    void update(float step);
    // Popped: the chain removes it next update. Runs "bubblePop" (or, for a
    // pickup bubble, "bubblePickupPop", then the level's pickup) at once.
    std::int32_t pop();

    std::int32_t color() const { return m_color; }
    void setColor(std::int32_t index) { m_color = index; }
    std::int32_t pickup() const { return m_pickup; }
    void setPickup(std::int32_t kind) { m_pickup = kind; }
    float radius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }
    float targetRadius() const { return m_targetRadius; }
    void setTargetRadius(float radius) { m_targetRadius = radius; }
    float distance() const { return m_distance; }
    void setDistance(float distance) { m_distance = distance; }
    float velocity() const { return m_velocity; }
    void setVelocity(float velocity) { m_velocity = velocity; }
    float offsetAmount() const { return m_offsetAmount; }
    void setOffsetAmount(float amount) { m_offsetAmount = amount; }
    const math::Vector3D& offsetDirection() const { return m_offsetDirection; }
    void setOffsetDirection(const math::Vector3D& direction) { m_offsetDirection = direction; }
    bool isPopped() const { return m_popped; }
    void setPopped(bool popped) { m_popped = popped; }
    bool opensGap() const { return m_opensGap; }
    bool isSettling() const { return m_settling; }
    void setSettling(bool settling) { m_settling = settling; }
    bool isPullingBack() const { return m_pullingBack; }
    void setPullingBack(bool pulling) { m_pullingBack = pulling; }

    // The radius less half the offset, not below 0: the room it takes on the
    // path while it slides in.
    float effectiveRadius() const;
    bool isAtSurface() const { return heightAtSurface(m_position.y); }
    bool isBelowSurface() const { return m_position.y < -0.5f; }
    bool isAboveSurface() const { return m_position.y > 0.5f; }

private:
    void renderPickup(video::Canvas& canvas);

    std::int32_t m_color = NO_COLOR;
    std::int32_t m_pickup = 0;
    float m_radius = 0.0f;
    float m_targetRadius = 0.5f;
    float m_distance = 0.0f;
    float m_velocity = 0.0f;
    math::Vector3D m_offsetDirection;
    float m_offsetAmount = 0.0f;
    bool m_popped = false;
    bool m_opensGap = false;
    bool m_settling = false;
    bool m_pullingBack = false;
};

}  // namespace pufferPopper
