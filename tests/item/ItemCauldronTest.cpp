// The cauldron: three forget-me-nots at most, simmering, cooking through, the
// burst with its vapour, and the animals' hand-over through the item side.

#include <gtest/gtest.h>

#include <memory>

#include "island/Island.h"
#include "item/ItemCauldron.h"
#include "item/ItemKindTesting.h"
#include "item/ItemSide.h"

namespace {

using namespace item_kind_testing;
using math::Vector3D;

// A cauldron on the sand at (-100, -40, -50) whose cooking and burst each last
// half a second; the vapour's kind is defined by the tests that want it.
class ItemCauldronTest : public ItemKindFixture {
protected:
    // Defines the cauldron with a recording explode hook, the forget-me-not it takes and a daisy
    // it refuses.
    void SetUp() override {
        ItemKindFixture::SetUp();
        kind(u"( name: 'cauldron' type: 'cauldron' scripts: ( explode: { 'explode' recordCall } ) )");
        kind(u"( name: 'forgetMeNot' )");
        kind(u"( name: 'daisy' )");
        // Cooking and bursting each last 0.5 s, set by these animation lengths. Each run of 0.54 s
        // therefore passes one of them.
        skeletonLasting(u"cauldronCookFull", 0.5f);
        skeletonLasting(u"cauldronCookExplode", 0.5f);
        cauldron.reset(static_cast<item::ItemCauldron*>(newItem(u"cauldron", Vector3D(-100, -40, -50))));
    }
    void TearDown() override {
        cauldron.reset();
        ItemKindFixture::TearDown();
    }
    // Checks acceptance before adding, so an unexpected refusal while filling fails the test at
    // once.
    item::Item* throwIn(const Vector3D& from = Vector3D(-200, -40, -50)) {
        item::Item* flower = newItem(u"forgetMeNot", from);
        EXPECT_TRUE(cauldron->acceptsIngredient(*flower));
        cauldron->addIngredient(flower);
        return flower;
    }
    // The vapours on the island.
    std::vector<item::Item*> vapours() const {
        // Scans the island's object list for items of the vapour kind, so the count includes
        // vapours left from earlier rounds.
        std::vector<item::Item*> found;
        for (island::Object* o = island->firstObject(); o; o = o->next())
            if (o->isItem() && o->asItem()->definitionName() == Symbol(u"forgetMeNotVapor")) found.push_back(o->asItem());
        return found;
    }

    std::unique_ptr<item::ItemCauldron> cauldron;
};

TEST_F(ItemCauldronTest, AFourthFlowerIsRefusedWhileThreeFly) {
    std::unique_ptr<item::Item> daisy(newItem(u"daisy"));
    EXPECT_FALSE(cauldron->acceptsIngredient(*daisy)) << "only forget-me-nots";
    for (int i = 0; i < 3; ++i) throwIn();
    std::unique_ptr<item::Item> fourth(newItem(u"forgetMeNot"));
    EXPECT_FALSE(cauldron->acceptsIngredient(*fourth));
    // The flower aims 50 above the cauldron and 10 towards positive z: from (-100, -40, -50) to
    // (-100, 10, -40).
    EXPECT_EQ(cauldron->ingredient(0).flight.to, Vector3D(-100, 10, -40));
}

TEST_F(ItemCauldronTest, OneFlowerSimmersAndThreeLandingTogetherCookAtOnce) {
    throwIn();
    // A flight takes about 0.7 s. At 0.4 s the flower is still flying and the cauldron is IDLE;
    // after 0.74 s it has landed and a lone flower simmers.
    run(*cauldron, 0.4f);
    EXPECT_EQ(cauldron->state(), item::ItemCauldron::IDLE);
    run(*cauldron, 0.34f);
    EXPECT_EQ(cauldron->state(), item::ItemCauldron::SIMMERING);
    EXPECT_EQ(callsOf("cauldronIngredientAdded"), 1);

    std::unique_ptr<item::ItemCauldron> other(
        static_cast<item::ItemCauldron*>(newItem(u"cauldron", Vector3D(-150, -40, -50))));
    for (int i = 0; i < 3; ++i) {
        item::Item* flower = newItem(u"forgetMeNot", Vector3D(-200, -40, -50));
        other->addIngredient(flower);
    }
    // Three flowers thrown at once land together, and the cauldron goes from idle straight to
    // cooking, using them up.
    run(*other, 0.74f);
    EXPECT_EQ(other->state(), item::ItemCauldron::COOKING) << "straight from idle";
    EXPECT_EQ(other->ingredientCount(), 0u) << "the flowers are used up";
    std::unique_ptr<item::Item> flower(newItem(u"forgetMeNot"));
    EXPECT_FALSE(other->acceptsIngredient(*flower)) << "not while cooking";
}

TEST_F(ItemCauldronTest, EachCookingBurstsIntoOneVapourSpecialWhenTheCauldronIs) {
    kind(u"( name: 'forgetMeNotVapor' )");
    cauldron->setSpecial(true);
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < 3; ++i) throwIn();
        // Per round: 0.74 s lands all three and cooking starts, 0.54 s ends cooking and releases
        // one vapour, and 0.54 s more ends the burst. The vapour count grows by one each round.
        run(*cauldron, 0.74f);
        ASSERT_EQ(cauldron->state(), item::ItemCauldron::COOKING);
        run(*cauldron, 0.54f);
        ASSERT_EQ(cauldron->state(), item::ItemCauldron::BURSTING);
        std::unique_ptr<item::Item> flower(newItem(u"forgetMeNot"));
        EXPECT_FALSE(cauldron->acceptsIngredient(*flower)) << "not while bursting";
        const std::vector<item::Item*> clouds = vapours();
        ASSERT_EQ(clouds.size(), static_cast<std::size_t>(round)) << "one vapour per cooking";
        // The vapour appears at the cauldron's foot, moved 10 towards positive z.
        EXPECT_EQ(clouds.back()->position(), Vector3D(-100, -40, -40));
        EXPECT_TRUE(clouds.back()->isSpecial());
        EXPECT_EQ(callsOf("explode"), round);
        run(*cauldron, 0.54f);
        EXPECT_EQ(cauldron->state(), item::ItemCauldron::IDLE);
    }
}

TEST_F(ItemCauldronTest, WithoutAVapourKindTheCauldronBurstsEmptyHanded) {
    testing_support::CaptureStream warnings;
    // Jumps straight to cooking with no vapour kind defined. The burst still comes and ends, and
    // only a warning naming the kind is left.
    cauldron->setState(item::ItemCauldron::COOKING);
    run(*cauldron, 0.54f);
    EXPECT_EQ(cauldron->state(), item::ItemCauldron::BURSTING);
    EXPECT_TRUE(vapours().empty());
    EXPECT_NE(warnings.text().find("forgetMeNotVapor"), std::string::npos);
    run(*cauldron, 0.54f);
    EXPECT_EQ(cauldron->state(), item::ItemCauldron::IDLE) << "the burst plays all the same";
}

TEST_F(ItemCauldronTest, AnimalsHandFlowersOverThroughTheItemSide) {
    item::Item* flower = newItem(u"forgetMeNot");
    // The hand-over adds the flower as an ingredient, the same as addIngredient.
    item::itemSide().giveToCauldron(*cauldron, flower);
    ASSERT_EQ(cauldron->ingredientCount(), 1u);
    EXPECT_EQ(cauldron->ingredient(0).item.get(), flower);
}

}  // namespace
