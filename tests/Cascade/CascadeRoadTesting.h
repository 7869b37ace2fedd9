#pragma once
// The match-three minigame on the road every minigame takes, in process on
// the project's data folder as the game loads it: the engine registered, a
// new player "Fruity" to whom the world map shows the cascade button, the
// world map's way into the level map, and the window pixels of the pieces.

#include <gtest/gtest.h>

#include "Cascade/source/Cascade.h"
#include "Cascade/source/CascadeLevel.h"
#include "game/GameEngines.h"
#include "math/Random.h"
#include "minigame/RoadFixture.h"
#include "particleSystem/ParticleSystemAssets.h"
#include "user/Profile.h"
#include "user/UserManager.h"

namespace cascade_testing {

// The cascade button of the world map (config/pages.!).
inline const math::Point CASCADE_BUTTON(50, 560);

class CascadeRoadFixture : public minigame_testing::RoadFixture {
protected:
    void SetUp() override {
        cascade::registerEngine();
        registerParticleSystemAssets();
        RoadFixture::SetUp();
        if (HasFatalFailure()) return;
        {
            testing_support::CaptureStream quiet;
            user::UserManager& users = user::UserManager::instance();
            users.addProfile(String(u"Fruity"));
            users.loadProfile(String(u"Fruity"));
        }
        player = user::UserManager::currentProfile();
        ASSERT_NE(player, nullptr);
        player->setGameRevealed(Symbol(u"cascade"), true);
        // The word game's key comes with a new player: the map has revealed it already.
        player->setGameRevealed(Symbol(u"waterWords"), true);
    }
    void TearDown() override {
        game::unregisterGameEngine(Symbol(u"cascade"));
        RoadFixture::TearDown();
    }

    // From the world map to the level map of cascade; its engine, or null.
    cascade::Cascade* openTheLevelMap() {
        screen::ScreenManager::instance()->switchTo(Symbol(u"map"));
        frames(5);
        click(CASCADE_BUTTON);
        frames(40);
        EXPECT_EQ(currentScreen(), "gameMap");
        return cascade::currentEngine();
    }
    // The window pixel of a cell's piece.
    static math::Point pointOf(cascade::Level& level, const cascade::Address& cell) {
        const math::Vector2D at = level.camera()->project(level.board().piece(cell).position);
        return math::Point(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f));
    }
    using RoadFixture::pointOf;

    user::Profile* player = nullptr;
};

}  // namespace cascade_testing
