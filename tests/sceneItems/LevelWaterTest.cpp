// Level water: a water made from a level's settings under a key, and what a
// level without one gets.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sceneItems/LevelWater.h"
#include "sceneItems/SceneItemsTesting.h"
#include "support/TestSupport.h"
#include "water/Waves.h"

namespace {

using namespace sceneitems_testing;

class LevelWaterTest : public SceneItemsTest {};

// This counts every occurrence, not lines. The search resumes one character past each match, so
// overlapping matches count too.
unsigned linesWith(const std::string& text, const std::string& word) {
    unsigned count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// Only the dictionary under the given key is read. The waterLevel of 9 under "other" must not
// reach the waves.
TEST_F(LevelWaterTest, TheWaterIsReadFromTheDictionaryUnderTheKey) {
    const bang::Dictionary settings =
        dictionary("( water: ( resolution: [ 8 6 ] waterLevel: 2.5 heightScale: 3 ) other: ( waterLevel: 9 ) )");
    std::unique_ptr<water::Waves> waves(video::makeWaves(settings, Symbol(u"water")));
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->resolution().w, 8u);
    EXPECT_EQ(waves->resolution().h, 6u);
    EXPECT_EQ(waves->m_waterLevel, 2.5f);
    EXPECT_EQ(waves->m_heightScale, 3.0f);
}

TEST_F(LevelWaterTest, WithoutADictionaryUnderTheKeyTheWaterKeepsItsDefaultsAfterOneReport) {
    // "water" holds a number, not a dictionary, and "sea" is missing. Both keys must give waves
    // with a 0 by 0 resolution and a water level of 0.
    const bang::Dictionary settings = dictionary("( water: 5 other: ( waterLevel: 9 ) )");
    for (const char16_t* key : {u"sea", u"water"}) {
        SCOPED_TRACE(Symbol(key).toString().toUtf8());
        testing_support::CaptureStream errors;
        // The error stream is captured around the call, so the report can be counted.
        std::unique_ptr<water::Waves> waves(video::makeWaves(settings, Symbol(key)));
        const std::string reported = errors.text();
        ASSERT_NE(waves, nullptr);
        EXPECT_EQ(waves->resolution().w, 0u);
        EXPECT_EQ(waves->resolution().h, 0u);
        EXPECT_EQ(waves->m_waterLevel, 0.0f);
        // Each of the two failure cases reports exactly once, with a line naming makeWaves.
        EXPECT_EQ(linesWith(reported, "makeWaves"), 1u) << reported;
    }
}

}  // namespace
