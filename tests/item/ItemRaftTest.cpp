// The raft: what each stage takes, the parts' flight and landing, clicks, the
// saved form, and the animals' hand-over through the item side.

#include <gtest/gtest.h>

#include <memory>

#include "item/ItemKindTesting.h"
#include "item/ItemRaft.h"
#include "item/ItemSide.h"

namespace {

using namespace item_kind_testing;
using math::Vector2D;
using math::Vector3D;

// A raft on the sand at (-100, -40, -50); barrels and bamboo to bring.
class ItemRaftTest : public ItemKindFixture {
protected:
    // Registering 'raft' with type 'raft' is what makes newItem return an ItemRaft, which the
    // static_cast below relies on; barrel and bamboo are plain kinds whose names the stages check.
    void SetUp() override {
        ItemKindFixture::SetUp();
        kind(u"( name: 'raft' type: 'raft' )");
        kind(u"( name: 'barrel' )");
        kind(u"( name: 'bamboo' )");
        raft.reset(static_cast<item::ItemRaft*>(newItem(u"raft", Vector3D(-100, -40, -50))));
    }
    void TearDown() override {
        raft.reset();
        ItemKindFixture::TearDown();
    }

    std::unique_ptr<item::ItemRaft> raft;
};

TEST_F(ItemRaftTest, EachStageTakesItsMaterialAndAFinishedRaftNothing) {
    std::unique_ptr<item::Item> barrel(newItem(u"barrel")), bamboo(newItem(u"bamboo"));
    // Stage n takes bring[n]: barrels for stages 0 to 2, bamboo for stage 3; each part starts from
    // (-200, -40, -50), left of the raft.
    const char16_t* bring[] = {u"barrel", u"barrel", u"barrel", u"bamboo"};
    for (std::int32_t stage = 0; stage < 4; ++stage) {
        EXPECT_EQ(raft->stage(), stage);
        EXPECT_EQ(raft->accepts(*barrel), stage < 3) << "stage " << stage;
        EXPECT_EQ(raft->accepts(*bamboo), stage == 3) << "stage " << stage;
        raft->addComponent(newItem(bring[stage], Vector3D(-200, -40, -50)));
    }
    EXPECT_EQ(raft->stage(), 4);
    EXPECT_FALSE(raft->accepts(*barrel));
    EXPECT_FALSE(raft->accepts(*bamboo));
    ASSERT_EQ(raft->componentCount(), 4u);
    // Targets around the raft at (-100, -40, -50): the three barrels sit 25 up at y -15, centred
    // and 55 to either side, and the bamboo lies 55 up at y 15 over the middle.
    const Vector3D places[] = {{-100, -15, -50}, {-155, -15, -50}, {-45, -15, -50}, {-100, 15, -50}};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(raft->component(i).flight().to, places[i]);
    EXPECT_EQ(raft->component(3).skeletonName(), Symbol(u"raftBambooFly"));
    EXPECT_EQ(callsOf("raftComponentKnockedIntoAir"), 4);
}

TEST_F(ItemRaftTest, APartFliesOneSecondOverAHundredHighArc) {
    raft->addComponent(newItem(u"barrel", Vector3D(-200, -40, -50)));
    const item::ItemRaft::Component& part = raft->component(0);
    // The first recorded call is the knock into the air, and it carries the part's starting point.
    EXPECT_EQ(island_testing::g_recordedCalls.at(0).point(u"worldPosition"), Vector3D(-200, -40, -50));
    for (int i = 0; i < 5; ++i) raft->update(0.1f);
    // After 0.5 s of a one-second flight, x is half way from -200 to -100, and the straight line's
    // y half way from -40 to -15 is -27.5.
    EXPECT_NEAR(part.position().x, -150, 1e-3);
    EXPECT_NEAR(part.position().y, -27.5f + 100, 1e-3) << "100 above the straight line half way";
    EXPECT_TRUE(raft->isAnyComponentFlying());
    for (int i = 0; i < 4; ++i) raft->update(0.1f);
    EXPECT_TRUE(raft->isAnyComponentFlying());
    // Nine steps of 0.1 s leave the part just short of one second; the slightly longer last step
    // passes it despite rounding in the summed floats, and the landing snaps the part onto its
    // target.
    raft->update(0.1001f);
    EXPECT_FALSE(raft->isAnyComponentFlying());
    EXPECT_EQ(part.position(), Vector3D(-100, -15, -50));
    EXPECT_EQ(part.skeletonName(), Symbol(u"raftBarrelLand"));
    EXPECT_EQ(part.skeletonTime(), 0.0f) << "the landing plays from its start";
    EXPECT_EQ(callsOf("raftComponentAdded"), 1);
}

TEST_F(ItemRaftTest, AClickIsSwallowedAndAReloadedRaftStartsAgain) {
    raft->addComponent(newItem(u"barrel", Vector3D(-200, -40, -50)));
    EXPECT_TRUE(raft->onClick(Vector2D(400, 300)));
    bang::Dictionary saved;
    raft->write(saved);
    // The saved form keeps the kind but not the parts: the restored object is still an ItemRaft,
    // back at stage 0 with no parts.
    std::unique_ptr<item::Item> back(item::Item::restore(saved));
    auto* again = dynamic_cast<item::ItemRaft*>(back.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->stage(), 0);
    EXPECT_EQ(again->componentCount(), 0u);
}

TEST_F(ItemRaftTest, AnimalsHandItemsOverThroughTheItemSide) {
    item::itemSide().addToRaft(*raft, newItem(u"barrel", Vector3D(-200, -40, -50)));
    EXPECT_EQ(raft->stage(), 1) << "the raft took the barrel and deleted it";
}

}  // namespace
