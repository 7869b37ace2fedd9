#pragma once
// cocoBowl::LaneUnderwater ("underwater"): a lane on the sea floor. An
// invisible floor plane carries the coconut and the pins; drag areas (0.95)
// slow what leaves the lane to either side or past its far end; four posts
// stand beside the lane at x = +-235; the light of the water plays over the
// floor; an oyster beside the lane reveals its pearl on a strike
// ("oysterRevealPearl") and burps on a spare ("oysterBurp"), each also a
// script run at once at its place.

#include "CocoBowl/source/Character.h"
#include "CocoBowl/source/Lane.h"
#include "sceneItems/Caustics.h"

namespace cocoBowl {

class LaneUnderwater : public Lane {
public:
    explicit LaneUnderwater(Level& level);
    ~LaneUnderwater() override;

    Symbol typeName() const override;
    // The base, the light's clock, the oyster.
    void update(float step) override;
    // The light on the floor, then the blocks.
    void renderGeometry(video::Canvas& canvas) override;
    void queueRenderables() override;
    void onStrike() override;
    void onSpare() override;
    int sandDollarBonus() const override { return 50; }
    // The floor, the three drag areas and the four posts.
    void createScenery() override;

    Character& oyster() { return m_oyster; }
    video::Caustics& caustics() { return m_caustics; }

private:
    void oysterDoes(const char16_t* name);

    Character m_oyster;
    video::Caustics m_caustics;
};

}  // namespace cocoBowl
