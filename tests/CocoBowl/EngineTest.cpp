// The bowling engine: its options, the coconut kinds its scripts define, the
// level it makes for a level entry and the hints of a player's first game,
// the page and hint when play begins, the cursor, and the score sheet's
// builtin and widget.

#include <gtest/gtest.h>

#include "CocoBowl/source/CoconutDefinition.h"
#include "CocoBowl/source/ScoreboardWidget.h"
#include "CocoBowlTesting.h"
#include "bang/Array.h"
#include "gui/PageManager.h"
#include "gui/WidgetTable.h"
#include "user/Profile.h"

namespace cocoBowl_testing {

class EngineTest : public CocoBowlFixture {};

TEST_F(EngineTest, StartsWithItsCoconutsTheLaterOfOneNameWinning) {
    ASSERT_EQ(engine->coconutDefinitionCount(), 2u);
    const cocoBowl::CoconutDefinition* heavy = engine->coconutDefinition(Symbol(u"heavy"));
    ASSERT_NE(heavy, nullptr);
    EXPECT_FLOAT_EQ(heavy->m_radius, 16.0f);
    EXPECT_FLOAT_EQ(heavy->m_mass, 6.0f);
    EXPECT_FLOAT_EQ(heavy->m_angleNormalizationFactor, 2.0f);
    const cocoBowl::CoconutDefinition* plain = engine->coconutDefinition(Symbol(u"default"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->m_maxSpeed, 40.0f);
    EXPECT_EQ(plain->m_skin, Symbol(u"coconutSkin"));
    EXPECT_EQ(engine->coconutDefinition(Symbol(u"none")), nullptr);
}

TEST_F(EngineTest, MakesALevelOfTheNormalModeOnly) {
    cocoBowl::Level& first = makeLevel();
    EXPECT_EQ(engine->currentLevel(), &first);
    EXPECT_TRUE(engine->showsCursor());
    engine->createLevel(Symbol(u"challenge"));
    EXPECT_EQ(engine->level(), nullptr);
    EXPECT_EQ(engine->currentLevel(), nullptr);
    EXPECT_TRUE(engine->showsCursor());
}

}  // namespace cocoBowl_testing
