#pragma once
// A sand dollar a popped puffer scatters on the challenge level: it spins
// until the crab walks over it or a bubble traps it (the engine script
// "challengeSandDollarAcquired" at its place), or it is off the screen; then
// it is gone and the level deletes it.

#include "math/Spatial3D.h"
#include "math/Sphere.h"
#include "video/Renderable3D.h"

namespace pufferPopper {
namespace challenge {

class SandDollar : public video::Renderable3D, public math::Spatial3D {
public:
    SandDollar() = default;

    // Spins; gone once its 40 pixel square is off the screen.
    void update(float step);
    // "shadow": a dark spot; the unnamed pass: the coin facing the camera.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    math::Vector3D position() const override { return m_position; }

    // Collected by the crab or trapped by a bubble: the script, then gone;
    // nothing once gone.
    void onCollected() { acquire(); }
    void onTrapped() { acquire(); }
    bool isGone() const { return m_gone; }
    float turn() const { return m_turn; }
    math::Sphere boundingSphere() const { return math::Sphere(m_position, 20.0f); }

private:
    void acquire();

    float m_turn = 0.0f;
    bool m_gone = false;
};

}  // namespace challenge
}  // namespace pufferPopper
