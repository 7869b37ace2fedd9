// The pirate-scrolls microgame's page in process on data/: "Start over"
// begins the level again in the middle of play, with every scroll back on
// the sea floor.

#include <gtest/gtest.h>

#include "Marova2/GameFixture.h"
#include "microgame/MicrogameManager.h"
#include "microgame/PirateScrolls.h"
#include "microgame/PirateScrollsLevel.h"

namespace marova2_testing {

namespace {

// The first scroll of the quest's level where the microgame's camera shows it.
const math::Vector2D FIRST_SCROLL(175.0f, 463.0f);

microgame::pirateScrolls::Level* scrollsLevel() {
    auto* game = dynamic_cast<microgame::pirateScrolls::PirateScrolls*>(microgame::MicrogameManager::instance()->current());
    return game ? game->pirateLevel() : nullptr;
}

}  // namespace

class MicrogameStartOverTest : public GameFixture {};

TEST_F(MicrogameStartOverTest, StartOverInTheMiddleOfTheLevelPutsEveryScrollBack) {
    runScript(u"'microgame' 'loadMicrogame' ( type: 'pirateScrolls' levelFilename: \"pirateScrolls.!\" ) "
              u"screenCallMethod 'microgame' screenSwitch");
    play(0.5f);
    ASSERT_EQ(currentScreen(), "microgame");
    ASSERT_NE(scrollsLevel(), nullptr);
    const unsigned all = scrollsLevel()->scrollsRemaining();
    ASSERT_EQ(all, 5u);
    click(FIRST_SCROLL);
    ASSERT_TRUE(secondsUntil([] { return scrollsLevel() && scrollsLevel()->scrollsRemaining() < 5u; }, 10.0f));

    clickWidget(u"microgame", u"startOver");
    play(0.5f);
    ASSERT_NE(scrollsLevel(), nullptr);
    EXPECT_EQ(scrollsLevel()->scrollsRemaining(), all);
    EXPECT_EQ(currentScreen(), "microgame");
    runScript(u"'blank' screenSwitch");
}

}  // namespace marova2_testing
