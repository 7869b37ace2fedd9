#pragma once
// The bubble-chain minigame on the road every minigame takes, in process on
// the project's data folder as the game loads it: the engine registered, a
// new player "Popper" to whom the world map shows the game's button, and the
// world map's way into the level map.

#include <gtest/gtest.h>

#include "PufferPopper/source/PufferPopper.h"
#include "game/GameEngines.h"
#include "minigame/RoadFixture.h"
#include "particleSystem/ParticleSystemAssets.h"

namespace pufferpopper_testing {

// The bubble-chain button of the world map (config/pages.!).
inline const math::Point PUFFER_POPPER_BUTTON(745, 380);

class PufferPopperRoadFixture : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        pufferPopper::registerEngine();
        registerParticleSystemAssets();
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        player = newRevealingPlayer(u"Popper", Symbol(u"pufferPopper"));
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        game::unregisterGameEngine(Symbol(u"pufferPopper"));
        RoadFixture::TearDown();
    }

    // The game's engine once its level map shows; null before.
    pufferPopper::PufferPopper* openTheLevelMap() {
        EXPECT_TRUE(openTheLevelMapAt(PUFFER_POPPER_BUTTON)) << currentScreen();
        return pufferPopper::currentEngine();
    }

    user::Profile* player = nullptr;
};

}  // namespace pufferpopper_testing
