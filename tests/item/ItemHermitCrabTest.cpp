// The hermit crab: it stays in its shell until it is first clicked, then
// comes out by itself every 4 to 10 seconds; wandering, it keeps inside the
// region "hermitCrab", turning along its edge and round out of a corner;
// without the region it warns on every step.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "island/ItemTesting.h"
#include "item/ItemHermitCrab.h"

namespace {

using namespace island_testing;
using item::ItemHermitCrab;
using math::Vector3D;

// The island "crabBeach": the region "hermitCrab" is the square from
// (-200, -200) to (0, 0) in x and z; the sea floor lies at -40.
class ItemHermitCrabTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        item::registerItemType(Symbol(u"hermitCrab"), &item::ItemHermitCrabDefinition::make);
        skeletonLasting(u"crabEmerge", 0.5f);
        skeletonLasting(u"crabRetract", 0.75f);
        const bang::Token kind =
            value(u"( name: 'crab' type: 'hermitCrab' skeletonInShell: 'crabShell' skeletonEmerge: 'crabEmerge' "
                  u"skeletonWander: 'crabWander' skeletonRetract: 'crabRetract' wanderSpeed: 50 )");
        item::ItemDatabase::instance().createDefinition(kind.dictionary());
    }
    void TearDown() override {
        crab.reset();
        item::unregisterItemType(Symbol(u"hermitCrab"));
        ItemFixture::TearDown();
    }

    void onCrabBeach() {
        island = makeIslands(
            u"[ ( name: 'crabBeach' seaLevel: 0 seaFloor: -40 gravity: 800 "
            u"regions: [ ( name: 'sand' type: 'land' lineMask: ( points: [ [ -400 0 100 ] [ 400 0 100 ] "
            u"[ 400 0 -400 ] [ -400 0 -400 ] ] ) ) "
            u"( name: 'hermitCrab' type: 'land' lineMask: ( points: [ [ -200 0 0 ] [ 0 0 0 ] "
            u"[ 0 0 -200 ] [ -200 0 -200 ] ] ) ) ] ) ]",
            u"[ ( name: \"Beach\" definition: 'crabBeach' ) ]");
        ASSERT_NE(island, nullptr);
        fixCamera(island->camera());
    }
    // A crab wandering at the point along the heading, which it keeps for 10 s.
    void wanderFrom(const Vector3D& at, const Vector3D& heading) {
        crab.reset(static_cast<ItemHermitCrab*>(newItem(u"crab", at)));
        crab->setState(ItemHermitCrab::WANDERING);
        crab->setHeading(heading);
        crab->setHeadingTimer(10.0f);
    }
    static void run(item::Item& item, float seconds, float step = 0.5f) {
        for (float t = 0.0f; t < seconds; t += step) item.update(step);
    }

    std::unique_ptr<ItemHermitCrab> crab;
};

TEST_F(ItemHermitCrabTest, ItStaysInItsShellUntilClickedThenComesOutEveryFourToTenSeconds) {
    crab.reset(static_cast<ItemHermitCrab*>(newItem(u"crab", Vector3D(-100, -40, -100))));
    EXPECT_EQ(crab->state(), ItemHermitCrab::IN_SHELL);
    EXPECT_EQ(crab->skeletonName(), Symbol(u"crabShell"));
    run(*crab, 120.0f, 1.0f);
    EXPECT_EQ(crab->state(), ItemHermitCrab::IN_SHELL) << "never clicked: it stays in";

    EXPECT_TRUE(crab->onClick(math::Vector2D(0, 0)));
    EXPECT_EQ(crab->state(), ItemHermitCrab::EMERGING);
    EXPECT_FLOAT_EQ(crab->stateDuration(), 0.5f) << "the emerging animation's length";
    EXPECT_FALSE(crab->onClick(math::Vector2D(0, 0))) << "a click while out does nothing";

    crab->update(0.6f);
    EXPECT_EQ(crab->state(), ItemHermitCrab::WANDERING);
    EXPECT_GE(crab->stateDuration(), 4.0f);
    EXPECT_LE(crab->stateDuration(), 10.0f);
    EXPECT_NEAR(crab->heading().length(), 1.0f, 1e-4f);
    EXPECT_EQ(crab->heading().y, 0.0f);

    testing_support::CaptureStream warnings;  // the fixture's island has no crab region
    run(*crab, crab->stateDuration() + 0.5f, 0.25f);
    EXPECT_EQ(crab->state(), ItemHermitCrab::RETRACTING);
    crab->update(0.8f);
    ASSERT_EQ(crab->state(), ItemHermitCrab::IN_SHELL);
    EXPECT_GE(crab->stateDuration(), 4.0f) << "clicked once: it comes out again by itself";
    EXPECT_LE(crab->stateDuration(), 10.0f);
    run(*crab, 10.5f, 0.5f);
    EXPECT_NE(crab->state(), ItemHermitCrab::IN_SHELL);
}

TEST_F(ItemHermitCrabTest, WithoutItsRegionItWarnsOnEveryStepAndWandersUnbounded) {
    wanderFrom(Vector3D(-100, -40, -100), Vector3D(1, 0, 0));
    testing_support::CaptureStream warnings;
    for (int step = 0; step < 3; ++step) crab->updateWander(1.0f);
    const std::string text = warnings.text();
    std::size_t count = 0;
    for (std::size_t at = text.find("Expected to find 'hermitCrab' region"); at != std::string::npos;
         at = text.find("Expected to find 'hermitCrab' region", at + 1))
        ++count;
    EXPECT_EQ(count, 3u);
    expectNear(crab->position(), Vector3D(50, -40, -100));
}

TEST_F(ItemHermitCrabTest, AtTheRegionsEdgeItTurnsAlongItAndOutOfACornerItTurnsRound) {
    onCrabBeach();
    // Heading out across the edge x = 0 at a slant: it turns along the edge.
    wanderFrom(Vector3D(-1, -40, -150), Vector3D(0.6f, 0, 0.8f));
    crab->updateWander(0.01f);
    EXPECT_NEAR(crab->heading().x, 0.0f, 0.01f);
    EXPECT_NEAR(crab->heading().z, 1.0f, 0.01f);
    EXPECT_EQ(crab->position().y, -40.0f) << "on the ground";

    // Straight out of the corner (0, 0): it turns round.
    const float diagonal = 0.70710678f;
    wanderFrom(Vector3D(-0.01f, -40, -0.01f), Vector3D(diagonal, 0, diagonal));
    crab->updateWander(0.0001f);
    expectNear(crab->heading(), Vector3D(-diagonal, 0, -diagonal));

    // Walking into the edge it is stopped on it.
    wanderFrom(Vector3D(-5, -40, -100), Vector3D(1, 0, 0));
    crab->updateWander(1.0f);
    EXPECT_LE(crab->position().x, 0.0f + 1e-3f);
}

}  // namespace
