// The ball against the animals: a rolling ball bounces off an animal's body
// and asks for its hit-by-item interaction; the animal that threw it is
// passed through.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "animal/Animal.h"
#include "animal/AnimalTesting.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "interaction/ItemHandlingInteractions.h"
#include "island/Island.h"
#include "item/ItemBall.h"
#include "item/ItemTypes.h"
#include "math/Atom3D.h"

namespace {

using namespace animal_testing;
using math::Vector3D;

struct BallHit {
    animal::Animal* animal;
    item::Item* item;
    float speed;
};
std::vector<BallHit> g_ballHits;

// A director that records the "hitByItem" requests made at the reaction
// level, and grants none.
class BallHitRecordingDirector : public interaction::Director {
public:
    using interaction::Director::Director;
    Symbol name() const override { return Symbol(u"ballHitRecording"); }
    bool requestInteraction(interaction::InteractionQuery& query, interaction::InteractionArgs& args,
                            std::int32_t level) override {
        auto* hit = dynamic_cast<interaction::InteractionArgsHitByItem*>(&args);
        if (hit && query.name() == Symbol(u"hitByItem") && level == interaction::INTERRUPT_REACTION)
            g_ballHits.push_back({hit->animal, dynamic_cast<item::Item*>(hit->item), hit->impactSpeed});
        return false;
    }
    static interaction::Director* make(interaction::InteractionManager& manager) {
        return new BallHitRecordingDirector(manager);
    }
};

// A crab standing at (0, 0, -50) on the flat island (ground 0, sea -50) and
// a ball resting 60 to its right.
class ItemBallAnimalTest : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        g_ballHits.clear();
        interaction::registerDirector(Symbol(u"ballHitRecording"), &BallHitRecordingDirector::make);
        item::registerItemType(Symbol(u"ball"), &item::ItemBallDefinition::make);
        island = makeIsland();
        ASSERT_NE(island, nullptr);
        island->interactionManager().setDirector(Symbol(u"ballHitRecording"));
        crab = addDefinition(u"( name: 'crab' )")->createAnimal();
        island->insertObject(crab);
        crab->setPosition(Vector3D(0, 0, -50));
        item::ItemDatabase::instance().createDefinition(dictionary(u"( name: 'ball' type: 'ball' bounce: 0.5 )"));
        ball = static_cast<item::ItemBall*>(item::ItemDatabase::instance().definition(Symbol(u"ball"))->createItem());
        ball->setPosition(Vector3D(60, 24, -50));
        island->insertObject(ball);
    }
    void TearDown() override {
        item::unregisterItemType(Symbol(u"ball"));
        interaction::unregisterDirector(Symbol(u"ballHitRecording"));
        g_ballHits.clear();
        AnimalFixture::TearDown();
    }
    // Rolls the ball towards the crab for half a second.
    void rollAtTheCrab() {
        ball->launch(Vector3D(-8, 0, 0));
        for (int frame = 0; frame < 15; ++frame) ball->update(1.0f / 30.0f);
    }

    island::Island* island = nullptr;
    animal::Animal* crab = nullptr;
    item::ItemBall* ball = nullptr;
};

TEST_F(ItemBallAnimalTest, ABallRollingIntoAnAnimalBouncesOffAndTellsIt) {
    rollAtTheCrab();
    ASSERT_FALSE(g_ballHits.empty());
    EXPECT_EQ(g_ballHits[0].animal, crab);
    EXPECT_EQ(g_ballHits[0].item, ball);
    EXPECT_GT(g_ballHits[0].speed, 5.0f) << "about its rolling speed";
    EXPECT_LE(g_ballHits[0].speed, 8.01f);
    EXPECT_GT(ball->position().x, 20.0f) << "kept out of the body (radius 20) by its own radius";
}

TEST_F(ItemBallAnimalTest, TheThrowerIsPassedThrough) {
    ball->setThrowerGuid(static_cast<std::uint32_t>(crab->guid()));
    rollAtTheCrab();
    EXPECT_TRUE(g_ballHits.empty());
    EXPECT_LT(ball->position().x, 0.0f) << "rolled through the crab";
}

}  // namespace
