#pragma once
// The toucan and the mermaid: each crosses the screen (the toucan in 3 s, the
// mermaid in 4 s) trailing magic dust, then re-links every revealed stone,
// also those revealed during the flight, into one chain that stacks on the
// builder's top stone ("specialToucanActivated" or "specialMermaidActivated"
// at each stone), and is gone 2 s later.

#include "StoneStacker/source/SpecialAgent.h"
#include "math/Vector2D.h"

class ParticleSystem;

namespace stoneStacker {

class SpecialAgentFlyer : public SpecialAgent {
public:
    struct Kind {
        const char16_t* dust;
        const char16_t* activating;
        const char16_t* activated;
        const char16_t* animation;
        float duration;
        float scale;
    };
    SpecialAgentFlyer(const Kind& kind, const math::Vector2D& from, const math::Vector2D& to);
    ~SpecialAgentFlyer() override;

    const math::Vector2D& from() const { return m_from; }
    const math::Vector2D& to() const { return m_to; }
    void update(float step) override;
    void render(video::Canvas& canvas) override;

protected:
    void onActivating() override;
    void onActivated() override;

private:
    const Kind& m_kind;
    ParticleSystem* m_dust = nullptr;
    math::Vector2D m_from;
    math::Vector2D m_to;
};

// From (-100, 550) to (900, 550), or the other way.
class SpecialAgentToucan : public SpecialAgentFlyer {
public:
    SpecialAgentToucan(const math::Vector2D& from, const math::Vector2D& to);
};

// From (-200, 550) to (1000, 550), or the other way.
class SpecialAgentMermaid : public SpecialAgentFlyer {
public:
    SpecialAgentMermaid(const math::Vector2D& from, const math::Vector2D& to);
};

}  // namespace stoneStacker
