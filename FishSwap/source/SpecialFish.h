#pragma once
// fishSwap::SpecialFish: a special fish of the swap level (puffer, crown, row
// bomb, column bomb, shuffle), drawn as its own skeleton with a shadow, a
// glow under it while it is part of the previewed group, and fading out as it
// swims away or is pushed.

#include "FishSwap/source/Fish.h"

namespace fishSwap {

class SpecialFish : public Fish {
public:
    SpecialFish(LevelServices& level, int type) : Fish(level, type) {}

    void render(video::Canvas& canvas) override;
};

}  // namespace fishSwap
