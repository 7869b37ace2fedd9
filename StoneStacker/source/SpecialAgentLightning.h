#pragma once
// stoneStacker::SpecialAgentLightning: one bolt of the lightning special, at
// a stone's middle on the screen. After a random delay below 0.6 s
// ("specialLightningActivating") it strikes: the revealed stone under it
// takes the agent's connection type at both ends and shakes
// ("specialLightningActivated"); the bolt shows for 1 s.

#include <memory>

#include "StoneStacker/source/SpecialAgent.h"

namespace video {
class LightningBolt;
}

namespace stoneStacker {

class SpecialAgentLightning : public SpecialAgent {
public:
    SpecialAgentLightning(const math::Vector2D& target, int connectionType);
    ~SpecialAgentLightning() override;

    int connectionType() const { return m_connectionType; }
    float delay() const { return m_delay; }
    void update(float step) override;
    void render(video::Canvas& canvas) override;

protected:
    void onActivating() override;
    void onActivated() override;

private:
    int m_connectionType;
    float m_delay;
    std::unique_ptr<video::LightningBolt> m_bolt;
};

}  // namespace stoneStacker
