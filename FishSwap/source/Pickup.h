#pragma once
// fishSwap::Pickup: something lying on a slot of the swap level that a fish
// collects by swimming through it; PickupSandDollar is the sand dollar, drawn
// as the spinning gold coin. The level places, updates, draws, grabs and
// deletes its pickups.

#include "math/Spatial3D.h"
#include "math/Sphere.h"

namespace video {
class Canvas;
}

namespace fishSwap {

class Pickup : public math::Spatial3D {
public:
    Pickup() = default;
    ~Pickup() override = default;
    Pickup(const Pickup&) = delete;
    Pickup& operator=(const Pickup&) = delete;

    virtual void update(float step) { m_age += step; }
    virtual void render(video::Canvas& canvas) {}
    // A fish reached it: what it gives (the level deletes it afterwards).
    virtual void grabbed() = 0;

    float age() const { return m_age; }
    // Where a fish collects it: 18.4 units (0.4 cell heights) around it.
    math::Sphere sphere() const;

private:
    float m_age = 0.0f;
};

class PickupSandDollar : public Pickup {
public:
    // The coin, scaled 0.7, turned by the engine's clock: all pickups spin
    // together, one turn a second.
    void render(video::Canvas& canvas) override;
    // The coin's turn: the engine's clock (0 without the engine).
    float turn() const;
    // "sandDollarGrabbed" at its position, at once.
    void grabbed() override;
};

}  // namespace fishSwap
