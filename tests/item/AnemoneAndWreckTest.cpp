// The anemone's cycle and its answer to clicks; the wrecked banana boat's
// three paint areas.

#include <memory>

#include "QuestItemTesting.h"
#include "item/ItemAnemone.h"
#include "item/ItemBananaBoatWrecked.h"
#include "video/RenderList.h"

namespace {

using item::ItemAnemone;
using item::ItemBananaBoatWrecked;
using math::Vector3D;

// Registers the anemone and wreck item types and gives each anemone skeleton a length. The 0.5 of
// closing is what a later check reads back as the closing state's duration.
class AnemoneTest : public quest_item_testing::QuestItemFixture {
protected:
    void SetUp() override {
        QuestItemFixture::SetUp();
        registerType(u"anemone", &item::ItemAnemoneDefinition::make);
        registerType(u"bananaBoatWrecked", &item::ItemBananaBoatWreckedDefinition::make);
        skeletonLasting(u"anemoneOpening", 1.0f);
        skeletonLasting(u"anemoneOpen", 1.0f);
        skeletonLasting(u"anemoneClosing", 0.5f);
        skeletonLasting(u"anemoneClosed", 1.0f);
    }
    // Maps the extending, extended, retracting and retracted states onto the four timed skeletons.
    ItemAnemone& addAnemone() {
        return addItem<ItemAnemone>(
            kind(u"anemone", u"anemone",
                 u"skeletonExtending: 'anemoneOpening' skeletonExtended: 'anemoneOpen' "
                 u"skeletonRetracting: 'anemoneClosing' skeletonRetracted: 'anemoneClosed'"),
            Vector3D(0, -40, 0));
    }
};

// Each case gives a state and the state expected after a click, and onClick returns false in all
// four. Only a fully open or a fully closed anemone reacts; one that is already moving keeps its
// state.
TEST_F(AnemoneTest, ClicksCloseAnOpenAnemoneAndOpenAClosedOneOnly) {
    ItemAnemone& anemone = addAnemone();
    const struct {
        std::int32_t state, afterClick;
    } cases[] = {{ItemAnemone::EXTENDED, ItemAnemone::RETRACTING},
                 {ItemAnemone::RETRACTED, ItemAnemone::EXTENDING},
                 {ItemAnemone::EXTENDING, ItemAnemone::EXTENDING},
                 {ItemAnemone::RETRACTING, ItemAnemone::RETRACTING}};
    for (const auto& c : cases) {
        // Going through NO_STATE first means each case enters c.state afresh, even when the
        // previous case left the anemone in that state.
        anemone.setState(ItemAnemone::NO_STATE);
        anemone.setState(c.state);
        anemone.update(0.1f);
        EXPECT_FALSE(anemone.onClick(math::Vector2D())) << c.state;
        EXPECT_EQ(anemone.state(), c.afterClick) << c.state;
        // The click left a moving state alone, so the 0.1 already played stays as its animation
        // time.
        if (c.state == c.afterClick) {
            EXPECT_NEAR(anemone.animationTime(), 0.1f, 1e-5f) << "its movement goes on";
        }
    }
}

// A fresh anemone starts open, with a duration between 4 and 10 seconds. Stepping by 0.1 until it
// closes, capped at 11 seconds, must end by 10.1, which is one step past the longest duration.
TEST_F(AnemoneTest, AnOpenAnemoneClosesByItselfAfterFourToTenSeconds) {
    ItemAnemone& anemone = addAnemone();
    ASSERT_EQ(anemone.state(), ItemAnemone::EXTENDED);
    EXPECT_EQ(anemone.skeletonName(), Symbol(u"anemoneOpen"));
    EXPECT_GE(anemone.stateDuration(), 4.0f);
    EXPECT_LE(anemone.stateDuration(), 10.0f);
    anemone.update(3.9f);
    EXPECT_EQ(anemone.state(), ItemAnemone::EXTENDED);
    float waited = 3.9f;
    while (anemone.state() == ItemAnemone::EXTENDED && waited < 11.0f) {
        anemone.update(0.1f);
        waited += 0.1f;
    }
    EXPECT_EQ(anemone.state(), ItemAnemone::RETRACTING);
    EXPECT_LE(waited, 10.1f + 1e-3f);
    EXPECT_FLOAT_EQ(anemone.stateDuration(), 0.5f) << "a movement lasts as long as its skeleton";
    // 0.6 is past the 0.5 of the closing skeleton, so the anemone ends closed.
    anemone.update(0.6f);
    EXPECT_EQ(anemone.state(), ItemAnemone::RETRACTED);
    EXPECT_EQ(anemone.skeletonName(), Symbol(u"anemoneClosed"));
}

// Painting 0.6 twice makes 1.2 for area 0, which stops at 1. The extra 0.2 is dropped, so area 1
// starts at 0. After that, 1.5 does not finish the boat; 3.0 more does, and the current area then
// stays at 2.
TEST_F(AnemoneTest, PaintFillsTheAreasOneAfterTheOtherWithoutCarryingTheOverflow) {
    auto wreck = std::unique_ptr<item::Item>(kind(u"wreck", u"bananaBoatWrecked").createItem());
    auto& boat = static_cast<ItemBananaBoatWrecked&>(*wreck);
    EXPECT_EQ(boat.currentPaintArea(), 0);
    boat.paint(0.6f);
    boat.paint(0.6f);
    EXPECT_FLOAT_EQ(boat.paintLayer(0).progress(), 1.0f);
    EXPECT_EQ(boat.currentPaintArea(), 1);
    EXPECT_FLOAT_EQ(boat.paintLayer(1).progress(), 0.0f);
    boat.paint(1.5f);
    EXPECT_FALSE(boat.isPainted());
    boat.paint(3.0f);
    EXPECT_EQ(boat.currentPaintArea(), 2) << "the last area stays current";
    EXPECT_TRUE(boat.isPainted());
    boat.paint(1.0f);
    EXPECT_EQ(boat.currentPaintArea(), 2);
    // resetPaint returns every layer to 0 and the current area to the first.
    boat.resetPaint();
    EXPECT_EQ(boat.currentPaintArea(), 0);
    EXPECT_FALSE(boat.isPainted());
    for (std::int32_t area = 0; area < 3; ++area) EXPECT_EQ(boat.paintLayer(area).progress(), 0.0f);
}

// The camera sits at z 500 looking along -z. The paint layers at z -58 and -57.6 therefore lie
// nearer to it than the wreck at -100, placed 42 and 42.4 in front.
TEST_F(AnemoneTest, TheWrecksPaintLayersAreSortedJustInFrontOfIt) {
    auto wreck = std::unique_ptr<item::Item>(kind(u"wreck", u"bananaBoatWrecked", u"scale: 2").createItem());
    wreck->setPosition(Vector3D(10, 0, -100));
    auto& boat = static_cast<ItemBananaBoatWrecked&>(*wreck);
    video::Renderable3DList list;
    boat.addToRenderList(list, Vector3D(0, 0, 500), Vector3D(0, 0, -1));
    EXPECT_EQ(list.size(), 4u) << "the wreck and its three areas";
    EXPECT_FLOAT_EQ(boat.paintLayer(0).position().z, -100.0f + 42.0f);
    EXPECT_FLOAT_EQ(boat.paintLayer(2).position().z, -100.0f + 42.4f);
}

TEST_F(AnemoneTest, AnUnpaintedAreaIsInvisibleAndAFullOneOpaque) {
    skeletonLasting(u"bananaBoatPaintPatch0", 1.0f);
    ItemBananaBoatWrecked& boat =
        addItem<ItemBananaBoatWrecked>(kind(u"wreck", u"bananaBoatWrecked"), Vector3D(0, 0, -100));
    const struct {
        float paint, alpha;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        boat.resetPaint();
        boat.paint(c.paint);
        island_testing::QuadRecorder recorder;
        // paintLayer gives a const layer, so render3D is reached through const_cast.
        const_cast<ItemBananaBoatWrecked::PaintLayer&>(boat.paintLayer(0)).render3D(recorder, Symbol());
        const auto& quads = recorder.drawnQuads();
        if (c.alpha == 0.0f) {
            for (const auto& quad : quads) EXPECT_EQ(quad.color.m_a, 0.0f);
        } else {
            ASSERT_FALSE(quads.empty()) << c.paint;
            EXPECT_NEAR(quads.back().color.m_a, c.alpha, 0.01f) << c.paint;
        }
    }
}

}  // namespace
