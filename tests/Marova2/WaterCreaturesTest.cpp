// The sea creatures in process on data/: the anemone and the school of fish
// go only into the sea; the anemone opens and closes by itself and answers
// clicks, and a school moved moves all its fish.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "Marova2/IslandLifeFixture.h"
#include "item/ItemAnemone.h"
#include "item/ItemCreatures.h"
#include "item/ItemDatabase.h"
#include "item/Placement.h"
#include "sceneItems/Fish.h"
#include "sceneItems/School.h"

namespace marova2_testing {

using item::ItemAnemone;

class WaterCreaturesTest : public IslandLifeFixture {
protected:
    // The first window point, from the left edge at mid-height outwards,
    // where the ground the window shows is in the region.
    static std::optional<math::Vector2D> shownIn(const char16_t* region) {
        for (float x = 20.0f; x < 780.0f; x += 10.0f)
            for (float y : {300.0f, 240.0f, 360.0f})
                if (inRegion(region, island().groundAt(math::Vector2D(x, y)))) return math::Vector2D(x, y);
        return std::nullopt;
    }
};

// Neither goes onto the land; in the sea each stays where it is put.
TEST_F(WaterCreaturesTest, TheAnemoneAndTheSchoolGoOnlyIntoTheSea) {
    const std::optional<math::Vector2D> sea = shownIn(u"waterItems");
    ASSERT_TRUE(sea) << "no sea in the window";
    for (const char16_t* name : {u"anemone", u"blueTangSchool"}) {
        SCOPED_TRACE(String(name).toUtf8());
        item::ItemDefinition* kind = item::ItemDatabase::instance().definition(Symbol(name));
        ASSERT_NE(kind, nullptr);
        std::unique_ptr<item::Item> probe(kind->createItem());
        probe->setPosition(island().groundAt(shown(40.0f, 60.0f)));
        EXPECT_FALSE(kind->placement().isValid(*probe)) << "it goes onto the grass";
        probe->setPosition(island().groundAt(*sea));
        EXPECT_TRUE(kind->placement().isValid(*probe)) << "it does not go into the sea";
    }
}

// Bought into the sea, the anemone keeps opening and closing by itself; a
// click closes an open one at once, and opens a closed one.
TEST_F(WaterCreaturesTest, TheAnemoneOpensAndClosesAndAnswersClicks) {
    const std::optional<math::Vector2D> sea = shownIn(u"waterItems");
    ASSERT_TRUE(sea);
    auto* anemone = dynamic_cast<ItemAnemone*>(buyAt(FUN, u"anemone", *sea));
    ASSERT_NE(anemone, nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheIsland());
    std::vector<std::int32_t> seen{anemone->state()};
    const auto throughEveryState = [&] {
        if (anemone->state() != seen.back()) seen.push_back(anemone->state());
        return seen.size() >= 5;
    };
    ASSERT_TRUE(secondsUntil(throughEveryState, 40.0f)) << "it stays as it is";
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4) << "out of turn at " << i;

    for (int click = 0; click < 2; ++click) {
        ASSERT_TRUE(secondsUntil([&] {
            return anemone->state() == ItemAnemone::EXTENDED || anemone->state() == ItemAnemone::RETRACTED;
        }, 10.0f));
        const bool open = anemone->state() == ItemAnemone::EXTENDED;
        clickOn(*anemone);
        EXPECT_EQ(anemone->state(), open ? ItemAnemone::RETRACTING : ItemAnemone::EXTENDING);
        play(1.0f);
    }
}

// A school moved to another point of the sea takes every fish along by the
// same offset.
TEST_F(WaterCreaturesTest, MovingASchoolMovesAllItsFish) {
    const std::optional<math::Vector2D> sea = shownIn(u"waterItems");
    ASSERT_TRUE(sea);
    auto* school = dynamic_cast<item::ItemSchool*>(buyAt(FUN, u"blueTangSchool", *sea));
    ASSERT_NE(school, nullptr);
    ASSERT_NO_FATAL_FAILURE(backToTheIsland());
    play(2.0f);
    const game::School& fish = school->school();
    ASSERT_GT(fish.fishCount(), 1u);
    std::vector<math::Vector3D> before;
    for (unsigned i = 0; i < fish.fishCount(); ++i) before.push_back(fish.fish(i)->position());
    const math::Vector3D offset(0.0f, 0.0f, -60.0f);
    school->setPosition(school->position() + offset);
    for (unsigned i = 0; i < fish.fishCount(); ++i) {
        const math::Vector3D moved = fish.fish(i)->position() - before[i];
        EXPECT_NEAR((moved - offset).length(), 0.0f, 1e-3f) << "fish " << i;
    }
    EXPECT_NEAR((fish.position() - school->position()).length(), 0.0f, 1e-3f);
}

}  // namespace marova2_testing
