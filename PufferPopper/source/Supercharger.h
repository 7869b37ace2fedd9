#pragma once
// pufferPopper::Supercharger: the charge meter of the rainbow-missile mode.
// Matches charge it (times "rainbowMissileModeChargeScale"; above 0.95 counts
// as full); the shown charge follows at up to 0.333 a second, and when it
// reaches exactly 1 the mode starts (the level loads rainbow missiles) and
// the charge drains over "rainbowMissileModeDischargeDuration" seconds; when
// the shown charge is back at exactly 0 the mode ends. While the mode runs a
// missile may be fired every 0.2 s. Drawn as the skeleton of its animation
// ("pufferPopperMeter", "...Charging", "...DischargeBegin", "...Discharging",
// "...DischargeEnd") whose node "meter" carries the two-part bar, with the
// particle system "pufferPopperMeter" over it while the mode runs.

#include <cstdint>
#include <memory>

#include "video/Renderable.h"

class Billboard2D;
class ParticleSystem;

namespace pufferPopper {

class Supercharger : public video::Renderable {
public:
    enum Animation : std::int32_t { IDLE = 0, CHARGING, DISCHARGE_BEGIN, DISCHARGING, DISCHARGE_END };

    Supercharger();
    ~Supercharger() override;
    Supercharger(const Supercharger&) = delete;
    Supercharger& operator=(const Supercharger&) = delete;

    void addCharge(float amount);
    bool mayFire() const { return m_active && m_cooldown <= 0.0f; }
    void startCooldown() { m_cooldown = 0.2f; }
    void update(float step);
    // The skeleton with the bar on its node "meter".
    void draw(video::Canvas& canvas);
    // The bar, in the node's frame.
    void render(video::Canvas& canvas) override;

    bool isActive() const { return m_active; }
    float charge() const { return m_charge; }
    float shownCharge() const { return m_shownCharge; }
    std::int32_t animation() const { return m_animation; }
    ParticleSystem* particleSystem() const { return m_particleSystem.get(); }

private:
    void setAnimation(std::int32_t animation);
    void activate();
    void deactivate();

    bool m_active = false;
    float m_time = 0.0f;
    float m_shownCharge = 0.0f;
    float m_charge = 0.0f;
    std::int32_t m_animation = IDLE;
    float m_animationLength = -1.0f;
    float m_animationTime = 0.0f;
    std::unique_ptr<ParticleSystem> m_particleSystem;
    float m_cooldown = 0.0f;
};

}  // namespace pufferPopper
