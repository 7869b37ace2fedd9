#pragma once
// pufferPopper::Level: the normal level of the bubble-chain game, where
// puffers push chains of bubbles along tracks to a castle. So far it keeps
// the surface effects the scripts make: it updates them every frame, deletes
// those that are done and draws the others.

#include "container/Vector.h"
#include "minigame/MinigameLevel.h"

namespace pufferPopper {

class SurfaceEffect;

class Level : public minigame::MinigameLevel {
public:
    explicit Level(minigame::MinigameEngine& engine) : MinigameLevel(engine) {}
    // Deletes the surface effects.
    ~Level() override;

    bool isComplete() override { return false; }
    bool isFailed() override { return false; }
    // The surface effects advance; those done go.
    void update(float step) override;
    // The surface effects, in the order they were made.
    void render(video::Canvas& canvas) override;

    // The level owns the effect from now on.
    void addSurfaceEffect(SurfaceEffect* effect) { m_surfaceEffects.put(effect); }
    const container::Vector<SurfaceEffect*>& surfaceEffects() const { return m_surfaceEffects; }

private:
    container::Vector<SurfaceEffect*> m_surfaceEffects;
};

}  // namespace pufferPopper
