#pragma once
// stoneStacker::SpecialAgentCocoBomb: follows the mouse with its fuse burning,
// shaking the stones it would blow up: the stone under it and every obscured
// or revealed stone within 96 of that one. A click over a stone sets it off
// ("specialCocoBombActivating", then "specialCocoBombActivated"), and the
// whole blast is smashed.

#include <vector>

#include "StoneStacker/source/SpecialAgent.h"

class ParticleSystem;

namespace stoneStacker {

class SpecialAgentCocoBomb : public SpecialAgent {
public:
    SpecialAgentCocoBomb();
    ~SpecialAgentCocoBomb() override;

    void update(float step) override;
    void render(video::Canvas& canvas) override;
    bool canActivate() const override { return !blast().empty(); }
    // The stones of the blast; empty without a stone under the bomb.
    std::vector<Stone*> blast() const;

protected:
    void onAttached() override;
    void onActivating() override;
    void onActivated() override;

private:
    ParticleSystem* m_fuse = nullptr;
};

}  // namespace stoneStacker
