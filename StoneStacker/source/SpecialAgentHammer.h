#pragma once
// stoneStacker::SpecialAgentHammer: follows the mouse, shaking the revealed
// stone under it; a click over a revealed stone swings it ("specialHammer-
// Activating"), and the stone is smashed, the tableau revealed anew.

#include "StoneStacker/source/SpecialAgent.h"

namespace stoneStacker {

class SpecialAgentHammer : public SpecialAgent {
public:
    void update(float step) override;
    void render(video::Canvas& canvas) override;
    bool canActivate() const override;

protected:
    void onAttached() override;
    void onActivating() override;
    void onActivated() override;
};

}  // namespace stoneStacker
