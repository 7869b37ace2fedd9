// The blender: items flying into the jar and stacking, starting, blending one
// by one below the blades, the juice's colour, the drink thrown out, the
// explosion; the drink's saved colour; the animals' hand-over through the item
// side.

#include <gtest/gtest.h>

#include <memory>

#include "island/Island.h"
#include "item/ItemBlender.h"
#include "item/ItemKindTesting.h"
#include "item/ItemSide.h"
#include "math/Random.h"

namespace {

using namespace item_kind_testing;
using math::Vector3D;

// A blender standing on the sand at (-100, -40, -50); "mango" (juice hue 30)
// and "kiwi" (hue 90) are blendable, "rock" is not.
class ItemBlenderTest : public ItemKindFixture {
protected:
    // Defines the blender with recording blend and explode hooks, a drink kind, two blendable
    // fruits with different juice colours, and one item that is not blendable.
    void SetUp() override {
        ItemKindFixture::SetUp();
        kind(u"( name: 'blender' type: 'blender' scripts: ( blend: { 'blend' recordCall } "
             u"  explode: { 'explode' recordCall } ) )");
        kind(u"( name: 'blendedDrink' type: 'blendedDrink' drinkable: 'true' )");
        kind(u"( name: 'mango' blendable: 'true' juiceColor: [ 1 0.5 0 1 ] )");
        kind(u"( name: 'kiwi' blendable: 'true' juiceColor: [ 0.5 1 0 1 ] )");
        kind(u"( name: 'rock' )");
        // Lets the explosion animation last 1 s, which sets how long the blender stays exploding:
        // 0.71 s plus 0.3 s in the blending test.
        skeletonLasting(u"blenderExplode", 1.0f);
        blender.reset(static_cast<item::ItemBlender*>(newItem(u"blender", Vector3D(-100, -40, -50))));
    }
    void TearDown() override {
        // Destroys the blender before the base teardown, while the island and its kinds still
        // exist.
        blender.reset();
        ItemKindFixture::TearDown();
    }
    // A new item of the kind at the point, handed to the blender.
    item::Item* add(const char16_t* name, const Vector3D& at) {
        // Each ingredient is given a rotation of 30 first, so tests can see that handing it in
        // sets its rotation to 0.
        item::Item* made = newItem(name, at);
        made->setRotation(30);
        blender->addIngredient(made);
        return made;
    }
    static void step(item::Item& item, float seconds) {
        // Runs ticks of 0.01 s, rounded to the nearest count: 0.35 s gives 35 ticks. The +0.5
        // stops 0.35f * 100 = 34.99999 from truncating to 34.
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i) item.update(0.01f);
    }

    std::unique_ptr<item::ItemBlender> blender;
};

TEST_F(ItemBlenderTest, ItemsFlyInStackAndWaitForTheStart) {
    EXPECT_EQ(blender->state(), item::ItemBlender::EMPTY);
    EXPECT_EQ(blender->skeletonName(), Symbol(u"blender"));
    item::Item* mango = add(u"mango", Vector3D(-200, -40, -50));
    EXPECT_EQ(mango->rotation(), 0.0f);
    // The first ingredient aims 50 above the blender, at y -40 + 50 = 10.
    EXPECT_EQ(blender->ingredient(0).flight.to, Vector3D(-100, 10, -50)) << "50 above the blender";

    step(*blender, 0.35f);
    const Vector3D flying = mango->position();
    EXPECT_NEAR(flying.x, -150, 0.01f);
    // At 0.35 s the mango is half way along a flight of about 0.7 s. x is half way from -200 to
    // -100. The straight-line y is (-40 + 10) / 2 = -15, raised by an arc height of 70.
    EXPECT_NEAR(flying.y, -15 + 70, 0.01f) << "the top of the arc half way";
    item::Item* kiwi = add(u"kiwi", Vector3D(-200, -40, -50));
    EXPECT_EQ(blender->ingredient(1).flight.to, flying + Vector3D(0, 10, 0))
        << "10 above where the first one is now, still flying";
    EXPECT_FALSE(blender->canStartBlending());

    // At 0.71 s the mango has landed and the state becomes FILLED. The kiwi, thrown at 0.35 s, is
    // still in flight, and blending waits for every ingredient to land.
    step(*blender, 0.36f);
    EXPECT_EQ(blender->state(), item::ItemBlender::FILLED) << "the first has landed";
    EXPECT_EQ(callsOf("blenderIngredientAdded"), 1);
    EXPECT_FALSE(blender->canStartBlending()) << "the second still flies";
    step(*blender, 0.4f);
    EXPECT_EQ(callsOf("blenderIngredientAdded"), 2);
    EXPECT_TRUE(blender->canStartBlending());
    EXPECT_NEAR(kiwi->position().y, blender->ingredient(1).restHeight, 0.5f) << "settled on its rest height";
}

TEST_F(ItemBlenderTest, WhatTheBlenderAccepts) {
    std::unique_ptr<item::Item> mango(newItem(u"mango")), rock(newItem(u"rock"));
    const struct {
        std::int32_t state;
        bool mango;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        blender->setState(c.state);
        EXPECT_EQ(blender->acceptsIngredient(*mango), c.mango) << "state " << c.state;
        EXPECT_FALSE(blender->acceptsIngredient(*rock)) << "state " << c.state;
        EXPECT_EQ(blender->canStartBlending(), c.state == 1) << "state " << c.state;
    }
}

TEST_F(ItemBlenderTest, BlendingMixesTheHuesAndThrowsTheDrink) {
    // Fixes the random generator so the drink's landing point is the same on every run.
    math::seedRandom(7);
    add(u"mango", Vector3D(-200, -40, -50));
    add(u"kiwi", Vector3D(-200, -40, -50));
    step(*blender, 1.5f);
    ASSERT_TRUE(blender->canStartBlending());
    blender->startBlending();
    EXPECT_EQ(blender->state(), item::ItemBlender::BLENDING);
    EXPECT_EQ(callsOf("blend"), 1);
    // Blending starts with the jar showing the first ingredient's juice, not a mix.
    EXPECT_EQ(blender->juiceColor(), Color(1, 0.5f, 0, 1)) << "the first item's juice to begin with";

    // At most 300 ticks, or 3 s, so a blender that never explodes fails here instead of looping
    // forever.
    for (int i = 0; i < 300 && blender->state() != item::ItemBlender::EXPLODING; ++i) blender->update(0.01f);
    ASSERT_EQ(callsOf("blenderIngredientBlended"), 2);
    EXPECT_EQ(blender->state(), item::ItemBlender::EXPLODING);
    EXPECT_EQ(blender->ingredientCount(), 0u);
    // Hues 30, then (30 + 30) / 2 = 30, then (30 + 90) / 2 = 60.
    EXPECT_NEAR(blender->targetColor().hue(), 60.0f, 0.01f);
    EXPECT_EQ(callsOf("explode"), 1);
    EXPECT_EQ(blender->juiceColor(), Color()) << "the jar is white again";
    ASSERT_NE(blender->thrownDrink(), nullptr);
    auto* drink = dynamic_cast<item::ItemBlendedDrink*>(blender->thrownDrink()->drink.get());
    ASSERT_NE(drink, nullptr);
    EXPECT_NEAR(drink->color().hue(), 60.0f, 0.5f) << "the juice had settled on the target";
    // The drink lands on the ground at y -40, within 30 of the blender in x and between z -40 and
    // -10.
    const Vector3D end = blender->thrownDrink()->flight.to;
    EXPECT_GE(end.x, -130);
    EXPECT_LE(end.x, -70);
    EXPECT_GE(end.z, -40);
    EXPECT_LE(end.z, -10);
    EXPECT_EQ(end.y, -40) << "on the ground";

    // After the drink's 0.71 s flight it has left the blender's hands and sits on the island at
    // its end point. The state stays EXPLODING until the 1 s explosion ends.
    step(*blender, 0.71f);
    EXPECT_EQ(blender->thrownDrink(), nullptr);
    bool onIsland = false;
    for (island::Object* o = island->firstObject(); o; o = o->next()) onIsland |= o == drink;
    EXPECT_TRUE(onIsland);
    EXPECT_EQ(drink->position(), end);
    EXPECT_EQ(blender->state(), item::ItemBlender::EXPLODING) << "until the explosion has played";
    step(*blender, 0.3f);
    EXPECT_EQ(blender->state(), item::ItemBlender::EMPTY);
}

TEST_F(ItemBlenderTest, HuesAreAveragedWithoutWrapping) {
    kind(u"( name: 'red350' blendable: 'true' juiceColor: [ 1 0 0.16666667 1 ] )");
    kind(u"( name: 'red10' blendable: 'true' juiceColor: [ 1 0.16666667 0 1 ] )");
    // Handed in at y 10, the first item already sits at its flight target, so 0.8 s lands it and
    // the first blending tick blends it.
    item::Item* first = add(u"red350", Vector3D(-100, 10, -50));
    step(*blender, 0.8f);
    blender->startBlending();
    // Blend the first at once, then hand in the second below the blades.
    step(*blender, 0.01f);
    ASSERT_EQ(blender->ingredientCount(), 0u);
    (void)first;
    // Forces BLENDING again so the second item arrives while blending is under way.
    blender->setState(item::ItemBlender::BLENDING);
    // Added at the blender's own height, below the blades, so it is blended on the next tick
    // without finishing its flight.
    add(u"red10", Vector3D(-100, -40, -50));
    blender->update(0.01f);
    EXPECT_EQ(callsOf("blenderIngredientBlended"), 2) << "an item below the blades goes at once, flying or not";
    // colorsys.rgb_to_hsv gives 350 and 10 degrees for the two juices; their
    // plain average is 180 (cyan), not 0.
    EXPECT_NEAR(blender->targetColor().hue(), 180.0f, 0.1f);
    // The cyan check: red is below green, and green equals blue.
    EXPECT_LT(blender->targetColor().m_r, blender->targetColor().m_g);
    EXPECT_NEAR(blender->targetColor().m_g, blender->targetColor().m_b, 1e-4);
}

TEST_F(ItemBlenderTest, TheDrinkKeepsItsColour) {
    std::unique_ptr<item::ItemBlendedDrink> drink(
        static_cast<item::ItemBlendedDrink*>(newItem(u"blendedDrink", Vector3D(1, 2, 3))));
    // The colour set on the drink must come back through write and restore, along with its
    // position.
    drink->setColor(Color(0.25f, 0.5f, 0.75f, 1));
    bang::Dictionary saved;
    drink->write(saved);
    std::unique_ptr<item::Item> back(item::Item::restore(saved));
    auto* copy = dynamic_cast<item::ItemBlendedDrink*>(back.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->color(), Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(copy->position(), Vector3D(1, 2, 3));
}

TEST_F(ItemBlenderTest, WithoutADrinkKindTheBlenderThrowsNothing) {
    // Redefines "blendedDrink" with no type, so no drink can be made. A warning names the missing
    // kind, and the blender still finishes its 1 s explosion and returns to EMPTY.
    kind(u"( name: 'blendedDrink' )");
    testing_support::CaptureStream warnings;
    blender->setState(item::ItemBlender::EXPLODING);
    EXPECT_EQ(blender->thrownDrink(), nullptr);
    EXPECT_NE(warnings.text().find("blendedDrink"), std::string::npos);
    step(*blender, 1.1f);
    EXPECT_EQ(blender->state(), item::ItemBlender::EMPTY);
}

TEST_F(ItemBlenderTest, AnimalsHandItemsOverThroughTheItemSide) {
    item::ItemSide& side = item::itemSide();
    std::unique_ptr<item::Item> rock(newItem(u"rock"));
    item::Item* mango = newItem(u"mango", Vector3D(-150, -40, -50));
    EXPECT_TRUE(side.blenderAccepts(*blender, *mango));
    EXPECT_FALSE(side.blenderAccepts(*blender, *rock));
    // Arguments are the would-be blender and the ingredient. An item that is not a blender refuses
    // even a blendable mango.
    EXPECT_FALSE(side.blenderAccepts(*rock, *mango)) << "only a blender takes ingredients";
    side.giveToBlender(*blender, mango);
    ASSERT_EQ(blender->ingredientCount(), 1u);
    EXPECT_EQ(blender->ingredient(0).item.get(), mango);
}

}  // namespace
