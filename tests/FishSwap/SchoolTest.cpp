// Schools of leaving fish: when they let go of their slots, their way to the
// gem or off to the right, the blast, and the wandering path of a completed
// level.

#include <gtest/gtest.h>

#include <vector>

#include "FishSwap/FishSwapTesting.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/School.h"
#include "math/SplinePath3D.h"

namespace {

using namespace fishswap_testing;
using fishSwap::School;

class SchoolTest : public FishSwapTest {
protected:
    void SetUp() override {
        FishSwapTest::SetUp();
        addParticleSystem(u"gemSparkle");
        makeGrid(4, 1, "[ [ 0 0 0 ] [ 1 0 0 ] [ 2 0 0 ] [ 3 0 0 ] ]");
        level.first = 100;   // nothing feeds
        level.last = 100;
    }
    // A school of the fish set holding idle fish of the cells in a row, popped.
    School& schoolOf(std::vector<unsigned> columns) {
        School& school = *fish->newSchool();
        for (unsigned x : columns) {
            Fish* member = placeFish(1, GridAddress(x, 0));
            grid->slot(GridAddress(x, 0))->popFish();
            fish->removeFish(member);
            school.add(member);
        }
        return school;
    }
    void run(unsigned updates) {
        for (unsigned i = 0; i < updates; ++i) fish->update(STEP);
    }
};

TEST_F(SchoolTest, AFinishedSchoolLetsGoOfItsSlotsAfterTheMatchDurationAndSwimsOffWithoutAGem) {
    School& school = schoolOf({0, 1});
    school.finish(nullptr);
    EXPECT_EQ(school.state(), School::MATCHED);
    EXPECT_EQ(school.center(), Vector3D(32, 0, 0));
    run(7);   // 0.231 s
    EXPECT_TRUE(grid->slot(GridAddress(0, 0))->fish()) << "still in its slot";
    run(1);   // 0.264 s: past 0.25
    EXPECT_EQ(school.state(), School::SWIMMING_AWAY);
    EXPECT_EQ(grid->slot(GridAddress(0, 0))->fish(), nullptr);
    EXPECT_FALSE(grid->slot(GridAddress(0, 0))->isLocked());
    EXPECT_EQ(school.fishAt(0)->state(), Fish::SWIMMING_AWAY);
    // It speeds up to the right and is gone 2 s after it started.
    run(10);
    EXPECT_GT(school.center().x, 32.0f);
    EXPECT_EQ(school.fishAt(0)->home(), school.center());
    EXPECT_NEAR(school.velocity().x, 12.8f + 2000.0f * 10 * STEP, 1e-2f) << "from the update after it set off";
    unsigned updates = 11;
    while (fish->schoolCount() > 0 && updates < 200) {
        fish->update(STEP);
        ++updates;
    }
    EXPECT_NEAR(updates * STEP, 2.0f, 1.5f * STEP);
}

TEST_F(SchoolTest, ASchoolWithAGemSwimsToItNibblesThenSwimsAway) {
    fishSwap::Gem gem;
    gem.setPosition(Vector3D(100, 200, 0));
    School& school = schoolOf({0, 1});
    school.finish(&gem);
    run(8);
    ASSERT_EQ(school.state(), School::TO_GEM);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(school.fishAt(i)->state(), Fish::TO_GEM);
        EXPECT_EQ(school.fishAt(i)->home(), gem.position());
    }
    // Each fish tells the school when it reaches its point by the gem.
    school.fishArrived(school.fishAt(0));
    EXPECT_EQ(school.fishAt(0)->state(), Fish::NIBBLING);
    EXPECT_EQ(school.state(), School::TO_GEM) << "one fish is still on its way";
    school.fishArrived(school.fishAt(1));
    EXPECT_EQ(school.state(), School::NIBBLED);
    run(30);
    EXPECT_EQ(school.state(), School::NIBBLED);
    run(1);
    EXPECT_EQ(school.state(), School::SWIMMING_AWAY) << "1 s after the last fish arrived";
}

TEST_F(SchoolTest, ABlastedSchoolIsPushedAwayForASecondThenSwimsToItsGem) {
    fishSwap::Gem gem;
    gem.setPosition(Vector3D(300, 0, 0));
    School& school = schoolOf({1, 2});
    for (unsigned i = 0; i < 2; ++i) school.fishAt(i)->setState(Fish::PUSHED);
    const Vector3D puffer(64, 0, 0);
    school.blast(puffer, &gem);
    EXPECT_EQ(school.state(), School::BLASTED);
    run(1);
    EXPECT_GT(school.fishAt(1)->position().x, 128.0f) << "pushed away from the puffer";
    run(29);
    EXPECT_EQ(school.state(), School::BLASTED);
    run(1);   // 1.023 s
    EXPECT_EQ(school.state(), School::TO_GEM);
    EXPECT_EQ(school.fishAt(0)->home(), gem.position());

    // Without a gem it swims away instead, and is done 2 s after that.
    School& lone = schoolOf({3});
    lone.blast(puffer, nullptr);
    run(31);
    EXPECT_EQ(lone.state(), School::SWIMMING_AWAY);
}

TEST_F(SchoolTest, ASlotReleasedWithNoDelayEndsUnlockedAndADelayLocksItForThatLong) {
    Slot& locked = *grid->slot(GridAddress(0, 0));
    School& quick = schoolOf({0});
    locked.lock();
    quick.finish(nullptr);
    run(8);
    EXPECT_EQ(locked.fish(), nullptr);
    EXPECT_FALSE(locked.isLocked());

    fishSwap::options().matchUnlockDelay = 0.5f;
    School& slow = schoolOf({1});
    EXPECT_FLOAT_EQ(slow.unlockDelay(), 0.5f);
    slow.finish(nullptr);
    run(8);
    Slot& waiting = *grid->slot(GridAddress(1, 0));
    EXPECT_EQ(waiting.fish(), nullptr);
    EXPECT_TRUE(waiting.isLocked());
    for (int i = 0; i < 16; ++i) grid->update(STEP);
    EXPECT_FALSE(waiting.isLocked());
    // The schools of a completing level let go at once.
    EXPECT_EQ(fish->newCompletionSchool()->unlockDelay(), 0.0f);
}

TEST_F(SchoolTest, AWanderingSchoolFollowsAPathAboutThePearlItsFirstFishAtTheHead) {
    level.pearl = Vector3D(500, 100, 0);
    School& single = schoolOf({0});
    single.discard();
    EXPECT_EQ(single.state(), School::WANDERING);
    EXPECT_EQ(single.fishAt(0)->state(), Fish::DISCARDED);
    EXPECT_EQ(grid->slot(GridAddress(0, 0))->fish(), nullptr);
    for (int i = 0; i < 60; ++i) {
        fish->update(STEP);
        ASSERT_NE(single.path(), nullptr);
        EXPECT_EQ(single.fishAt(0)->home(), single.path()->pointAt(single.pathDistance()));
        EXPECT_GE(single.path()->length(), single.pathDistance());
    }
    EXPECT_NEAR(single.pathDistance(), 300.0f * 60 * STEP, 1e-2f);
    EXPECT_LT(distance(single.fishAt(0)->home(), level.pearl), 260.0f);

    School& three = schoolOf({1, 2, 3});
    three.discard();
    fish->update(STEP);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(three.fishAt(i)->home(), three.path()->pointAt(20.0f * i + three.pathDistance())) << i;
    // A school that lost its fish stays where it is.
    School& none = *fish->newSchool();
    none.discard();
    fish->update(STEP);
    EXPECT_EQ(none.pathDistance(), 0.0f);
}

}  // namespace
