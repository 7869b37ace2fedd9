// The match-three minigame on the road every minigame takes, in process on the
// project's data folder as the game loads it: the world map's cascade button
// opens its level map, the map plays the first level on the screen "game",
// a scripted player wins it with the mouse (the coach's start cell first),
// the level-complete page shows the chameleon and pays the level's bonus, and
// "continue" goes back to the level map. Nothing on the way is missing.

#include <gtest/gtest.h>

#include <string>

#include "Cascade/BoardTesting.h"
#include "Cascade/CascadeRoadTesting.h"
#include "gui/game/Map.h"
#include "math/Random.h"
#include "minigame/Tutorial.h"

namespace cascade_road_testing {

using cascade::Address;
using cascade_testing::partnerOf;

class RoadTest : public cascade_testing::CascadeRoadFixture {
protected:
    void SetUp() override {
        CascadeRoadFixture::SetUp();
        math::seedRandom(17);
    }
};

TEST_F(RoadTest, FromTheWorldMapThroughTheFirstLevelAndBackToItsMap) {
    testing_support::CaptureStream log;
    cascade::Cascade* engine = openTheLevelMap();
    ASSERT_EQ(currentScreen(), "gameMap") << log.text();
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(marova2_testing::isPageOpen(u"cascadeMap"));

    auto* levels = dynamic_cast<GUI::Map*>(widget(u"cascadeMap", u"levels"));
    ASSERT_NE(levels, nullptr);
    click(pointOf(*levels, levels->chosenPath()->levelPosition(0)));
    frames(2);
    ASSERT_EQ(currentScreen(), "game");
    ASSERT_EQ(engine->state(), minigame::MinigameEngine::STATE_PLAY) << log.text();
    EXPECT_TRUE(marova2_testing::isPageOpen(u"cascadeInterface"));
    cascade::Level* level = engine->level();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->coach().isEnabled());
    // The coach's opening prompt shows, drawn from what data/ holds.
    ASSERT_NE(engine->tutorial()->current(), nullptr);
    EXPECT_EQ(engine->tutorial()->current()->name(), Symbol(u"swapFruit"));
    engine->tutorial()->render(*canvas);

    unsigned moves = 0;
    for (int i = 0; i < 3000 && engine->state() == minigame::MinigameEngine::STATE_PLAY; ++i) {
        if (!level->isOver() && level->isWaitingForInput() && level->board().isStable() && !level->board().anyMoving()) {
            const Address from = level->coach().hasMatchBeenMade() ? level->board().findMove() : Address{3, 2};
            const Address to = partnerOf(level->board(), from);
            if (to.isNone()) break;
            click(pointOf(*level, from));
            click(pointOf(*level, to));
            ++moves;
        }
        frames(1);
    }
    ASSERT_EQ(engine->state(), minigame::MinigameEngine::STATE_COMPLETE) << "after " << moves << " moves";
    ASSERT_TRUE(marova2_testing::isPageOpen(u"levelComplete"));
    const std::uint32_t bonus = level->bonusSandDollars();
    EXPECT_EQ(bonus, 75u * static_cast<unsigned>(level->bestCombo()));
    frames(2);
    EXPECT_EQ(player->sandDollars(), engine->score() + bonus);

    ASSERT_TRUE(continueToTheLevelMap());
    EXPECT_TRUE(marova2_testing::isPageOpen(u"cascadeMap"));
    EXPECT_FALSE(marova2_testing::isPageOpen(u"cascadeInterface"));

    const std::string text = log.text();
    // Nothing on the way is missing.
    EXPECT_EQ(testing_support::countOf(text, "WARNING\n"), 0u) << text;
    for (const char* fault : {"Using placeholder", "there is no page", "no page named", "no procedure", "not found",
                              "has no method", "holds no procedure", "no 2D character", "ASSERT", "stack underflow"})
        EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
}

}  // namespace cascade_road_testing
