// The pet kinds of their own and the pet food: the chameleon's colours and
// how it is drawn, the tortoise's shell, and food that is eaten, changes its
// look and goes.

#include <memory>
#include <vector>

#include "PetTesting.h"
#include "math/Random.h"

namespace {

using namespace pet_testing;
using item::ItemChameleon;
using item::ItemPet;
using math::Vector3D;

class PetKindsTest : public PetFixture {
protected:
    // The skeleton has five nodes, each drawing one 10-by-10 quad, so a full drawing is five quads
    // in node order.
    void SetUp() override {
        PetFixture::SetUp();
        // A body with eyes, a tongue and bumps, each a 10 by 10 picture.
        skeletonFrom(u"chameleonBody",
                     u"( root: ( name: 'root' children: [ "
                     u"  ( name: 'body' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) "
                     u"  ( name: 'eye' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) "
                     u"  ( name: 'tongue' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) "
                     u"  ( name: 'chameleonBumps' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) "
                     u"  ( name: 'tail' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) ] ) )");
    }
    // Every action shows the body; idling and playing last 100 s.
    ItemChameleon& addChameleon(std::int32_t state) {
        // Hatching uses 'petHatching', which is not this body, so the first test sets the body
        // skeleton by hand before drawing.
        item::ItemDefinition& chameleon =
            kind(u"chameleon", u"chameleon",
                 u"skeletons: ( body: ( idle: 'chameleonBody' hatching: 'petHatching' stand: 'chameleonBody' "
                 u"  run: 'chameleonBody' walk: 'chameleonBody' ) ) "
                 u"levels: [ ( skeletonTable: 'body' idleBehaviors: [ ( skeleton: 'idle' durationRange: [ 100 100 ] ) ] "
                 u"  playBehaviors: [ ( skeleton: 'idle' durationRange: [ 100 100 ] ) ] ) ]");
        return addPet<ItemChameleon>(chameleon, Vector3D(-100, -40, -100), state);
    }
    // The colours of the quads drawn for the chameleon's nodes, in drawing order.
    static std::vector<Color> drawnColors(ItemChameleon& chameleon) {
        island_testing::QuadRecorder canvas;
        chameleon.draw2D(canvas);
        std::vector<Color> colors;
        for (const island_testing::DrawnQuad& quad : canvas.drawnQuads()) colors.push_back(quad.color);
        return colors;
    }
    // The tolerance of 1.5/255 on each channel allows just over one 8-bit step of rounding.
    static void expectColor(const Color& actual, const Color& expected, const char* what) {
        EXPECT_NEAR(actual.m_r, expected.m_r, 1.5f / 255) << what;
        EXPECT_NEAR(actual.m_g, expected.m_g, 1.5f / 255) << what;
        EXPECT_NEAR(actual.m_b, expected.m_b, 1.5f / 255) << what;
        EXPECT_NEAR(actual.m_a, expected.m_a, 1.5f / 255) << what;
    }
};

// White is the colour of a quad drawn without a tint.
const Color WHITE(1, 1, 1, 1);

TEST_F(PetKindsTest, AChameleonInItsEggOrHatchingKeepsItsNaturalColourAndIsDrawnUntinted) {
    for (std::int32_t state : {ItemPet::IN_EGG, ItemPet::HATCHING}) {
        ItemChameleon& chameleon = addChameleon(state);
        // The click picks a new target colour, but no blending happens yet.
        chameleon.onClick(math::Vector2D(0, 0));  // a new target, but no blending yet
        chameleon.update(0.5f);
        // The assertion relies on IN_EGG and HATCHING being the lowest states, so the half-second
        // update left the pet inside its egg.
        ASSERT_LE(chameleon.state(), ItemPet::HATCHING);
        chameleon.setSkeleton(Symbol(u"chameleonBody"));
        EXPECT_EQ(chameleon.currentColor(), ItemChameleon::NATURAL_COLOR);
        const std::vector<Color> colors = drawnColors(chameleon);
        ASSERT_EQ(colors.size(), 5u);
        for (const Color& color : colors) expectColor(color, WHITE, "untinted");
        // Each chameleon is removed before the next iteration, so the next one is alone on the
        // island.
        island->removeObject(&chameleon);
    }
}

TEST_F(PetKindsTest, ARestingChameleonTakesTheGroundColourOverTwoSeconds) {
    ItemChameleon& chameleon = addChameleon(ItemPet::IDLE);
    const Color ground = island->colorAt(chameleon.position());
    ASSERT_NE(ground, ItemChameleon::NATURAL_COLOR);
    // The timer runs out on the first update, which then blends for the full second. Halfway after
    // 1 s means the blend takes 2 s.
    chameleon.update(1.0f);  // the timer runs out at once: blending for 1 s
    const Color& natural = ItemChameleon::NATURAL_COLOR;
    // Halfway is the mean of each channel with alpha at 1. If the natural red were 0.2 and the
    // ground red 0.6, the halfway red would be 0.4.
    const Color half((natural.m_r + ground.m_r) / 2, (natural.m_g + ground.m_g) / 2, (natural.m_b + ground.m_b) / 2, 1);
    expectColor(chameleon.currentColor(), half, "halfway");
    // After the blend starts, the timer is reset to at least 3 s.
    EXPECT_GE(chameleon.changeTimer(), 3.0f);
    chameleon.update(1.0f);
    expectColor(chameleon.currentColor(), Color(ground.m_r, ground.m_g, ground.m_b, 1), "there");

    // Drawn in that colour, but for the eyes, the tongue and the bumps.
    const std::vector<Color> colors = drawnColors(chameleon);
    ASSERT_EQ(colors.size(), 5u);
    // The body and the tail take the current colour; the eye, tongue and bumps stay untinted.
    expectColor(colors[0], chameleon.currentColor(), "body");
    expectColor(colors[1], WHITE, "eye");
    expectColor(colors[2], WHITE, "tongue");
    expectColor(colors[3], WHITE, "bumps");
    expectColor(colors[4], chameleon.currentColor(), "tail");
}

TEST_F(PetKindsTest, AClickedChameleonBlendsTowardsABrightColourOfRandomHue) {
    ItemChameleon& chameleon = addChameleon(ItemPet::PLAY);
    chameleon.update(2.5f);
    // Where the shared generator next gives a draw of at least one half (not
    // the natural colour) and then the hue 119.996 degrees (10922 of 32767).
    math::seedRandom(7);
    int skip = 0;
    int previous = math::random();
    for (int drawn = 1; drawn < 4000000; ++drawn) {
        const int next = math::random();
        if (previous >= 16384 && next == 10922) {
            skip = drawn - 1;
            break;
        }
        previous = next;
    }
    // A skip of zero would mean no pair was found in time, or that the pair came first.
    ASSERT_GT(skip, 0);
    math::seedRandom(7);
    for (int i = 0; i < skip; ++i) math::random();
    const Color before = chameleon.currentColor();
    chameleon.onClick(math::Vector2D(0, 0));
    // Python: colorsys.hsv_to_rgb(120 / 360, 0.7, 1) == (0.3, 1.0, 0.3) (to 1e-4 at this hue).
    const Color& target = chameleon.targetColor();
    EXPECT_NEAR(target.m_r, 0.3f, 1e-3);
    EXPECT_NEAR(target.m_g, 1.0f, 1e-3);
    EXPECT_NEAR(target.m_b, 0.3f, 1e-3);
    EXPECT_EQ(target.m_a, 1.0f);
    // Clicking sets only the target, and the current colour stays where it was.
    EXPECT_EQ(chameleon.currentColor(), before) << "the blend starts from where it was";
    // Two seconds is the full blend length, so the body is drawn in the target colour.
    chameleon.update(2.0f);
    expectColor(drawnColors(chameleon)[0], Color(0.3f, 1.0f, 0.3f, 1.0f), "drawn in the new colour");
}

TEST_F(PetKindsTest, ATortoiseShowsItsShellOnceOutOfTheEggAndKeepsItsColourInTheSavedForm) {
    skeletonFrom(u"tortoiseBody",
                 u"( root: ( name: 'root' children: [ "
                 u"  ( name: 'carapace' billboardChannel: ( billboard: ( texture: 'dot' size: [ 10 10 ] ) ) ) ] ) )");
    // The carapace picture is a fully filled 4-by-4 mask, and its width differs from the egg's
    // picture when drawn.
    island_testing::addMaskTexture(*database, u"tortoiseCarapaceGold", {"####", "####", "####", "####"});
    item::ItemDefinition& tortoise =
        kind(u"tortoise", u"tortoise",
             u"skeletons: ( body: ( inEgg: 'tortoiseBody' idle: 'tortoiseBody' walk: 'tortoiseBody' ) ) "
             u"levels: [ ( skeletonTable: 'body' idleBehaviors: [ ( skeleton: 'idle' ) ] ) ]");
    auto& shelled = addPet<item::ItemTortoise>(tortoise, Vector3D(-100, -40, -100), ItemPet::IN_EGG);
    // Reading the dictionary sets the carapace without changing the pet's IN_EGG state.
    shelled.read(value(u"( carapace: 'tortoiseCarapaceGold' )").dictionary());
    EXPECT_EQ(shelled.carapace(), Symbol(u"tortoiseCarapaceGold"));

    island_testing::QuadRecorder inEgg;
    shelled.draw2D(inEgg);
    shelled.setState(ItemPet::IDLE);
    island_testing::QuadRecorder hatched;
    shelled.draw2D(hatched);
    ASSERT_EQ(inEgg.drawnQuads().size(), 1u);
    ASSERT_EQ(hatched.drawnQuads().size(), 1u);
    // Inside the egg the skeleton's own picture is drawn; once the tortoise is out, the carapace
    // replaces it.
    EXPECT_NE(inEgg.drawnQuads()[0].bounds.m_w, hatched.drawnQuads()[0].bounds.m_w) << "the gold shell, not the egg's";
    // Drawn again (the skeleton is shared): the override lasts one drawing only.
    shelled.setState(ItemPet::WANDER);
    shelled.setState(ItemPet::IN_EGG);
    island_testing::QuadRecorder again;
    shelled.draw2D(again);
    EXPECT_EQ(again.drawnQuads()[0].bounds.m_w, inEgg.drawnQuads()[0].bounds.m_w);

    bang::Dictionary saved;
    shelled.write(saved);
    EXPECT_EQ(saved.lookup(Symbol(u"carapace"))->symbol(), Symbol(u"tortoiseCarapaceGold"));
    // restore builds a tortoise from the saved dictionary alone and keeps both the carapace and
    // the IN_EGG state.
    std::unique_ptr<item::Item> copy(item::Item::restore(saved));
    auto* back = dynamic_cast<item::ItemTortoise*>(copy.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->carapace(), Symbol(u"tortoiseCarapaceGold"));
    EXPECT_EQ(back->state(), ItemPet::IN_EGG);
}

TEST_F(PetKindsTest, FoodShowsWhatIsLeftAndGoesOnceItsEmptyLookHasPlayed) {
    item::ItemPetFood& food = addFood(Vector3D(-100, -40, -100), 1.0f);
    EXPECT_EQ(food.foodLeft(), 1.0f);
    // Eating 0.6 of 1.0 leaves 0.4 and the half-eaten look.
    food.consume(0.6f);
    EXPECT_NEAR(food.foodLeft(), 0.4f, 1e-6);
    EXPECT_EQ(food.skeletonName(), Symbol(u"petFoodHalf"));
    food.update(1.0f);
    EXPECT_FALSE(food.isMarkedForRemoval());
    // Only the 0.4 that remains can be eaten, so the food stays at 0 and shows its empty look.
    // Each bite is recorded once.
    food.consume(0.6f);
    EXPECT_EQ(food.foodLeft(), 0.0f);
    EXPECT_EQ(food.skeletonName(), Symbol(u"petFoodEmpty"));
    EXPECT_EQ(island_testing::recordedNames(), (std::vector<std::string>{"bite", "bite"}));
    // Food is removed between 0.3 and 0.6 s after it becomes empty.
    food.update(0.3f);
    EXPECT_FALSE(food.isMarkedForRemoval()) << "the empty look plays first";
    food.update(0.3f);
    EXPECT_TRUE(food.isMarkedForRemoval());
}

TEST_F(PetKindsTest, FoodOfNoValueStartsEmptyAndGoes) {
    // Food with a value of 0 starts empty and follows the same removal timing.
    item::ItemPetFood& food = addFood(Vector3D(-100, -40, -100), 0.0f);
    EXPECT_EQ(food.foodLeft(), 0.0f);
    food.update(0.3f);
    EXPECT_FALSE(food.isMarkedForRemoval());
    food.update(0.3f);
    EXPECT_TRUE(food.isMarkedForRemoval());
    // Eating from empty food takes nothing and keeps the empty look.
    food.consume(1.0f);
    EXPECT_EQ(food.skeletonName(), Symbol(u"petFoodEmpty")) << "nothing left of nothing";
}

TEST_F(PetKindsTest, FoodIsDrawnInItsColour) {
    item::ItemDefinition& tinted =
        kind(u"berries", u"petFood", u"foodColor: [ 0.5 0.25 1 0.8 ] billboard: ( texture: 'dot' size: [ 10 10 ] )");
    std::unique_ptr<item::Item> food(tinted.createItem());
    food->setPosition(Vector3D(-100, -40, -100));
    math::Vector2D at, scale;
    Color color;
    // The projection already returns the food colour, which draw2D then uses for its one quad.
    food->screenProjection(food->position(), at, scale, color);
    EXPECT_EQ(color, Color(0.5f, 0.25f, 1.0f, 0.8f));
    island_testing::QuadRecorder canvas;
    food->draw2D(canvas);
    ASSERT_EQ(canvas.drawnQuads().size(), 1u);
    expectColor(canvas.drawnQuads()[0].color, Color(0.5f, 0.25f, 1.0f, 0.8f), "berries");
}

}  // namespace
