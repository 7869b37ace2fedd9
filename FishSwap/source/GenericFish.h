#pragma once
// fishSwap::GenericFish: a fish of the eight species of the swap level, drawn
// as its species' skeleton: with a shadow while it is over the grid, a glow
// while it is part of the previewed group, a lonely background while the
// mermaid looks at it, growing as it pops, fading as it swims away, and with
// a crown and a corona once a crown has picked it.

#include "FishSwap/source/Fish.h"

namespace fishSwap {

class GenericFish : public Fish {
public:
    GenericFish(LevelServices& level, int type) : Fish(level, type) {}
    // Deletes the corona.
    ~GenericFish() override;

    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // The particle system "corona", made the first time it is drawn.
    void renderCorona(video::Canvas& canvas);
    // "fishLonelyBackground" at the fish, posed at the time it has been attracted.
    void renderLonelyBackground(video::Canvas& canvas);
    ParticleSystem* corona() const { return m_corona; }

    // The drawing scale of the fish's current state, before the pop-in.
    float stateScale() const;

private:
    ParticleSystem* m_corona = nullptr;
};

}  // namespace fishSwap
