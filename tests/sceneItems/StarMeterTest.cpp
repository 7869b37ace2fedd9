// Stars and the star meter: the row's layout, filling and draining, the
// states of a star, and a part-filled star drawn as two pictures.

#include <gtest/gtest.h>

#include "sceneItems/Scene2DTesting.h"
#include "sceneItems/StarMeter.h"

namespace {

using namespace scene2d_testing;
using video::Star;

class StarMeterTest : public Scene2DFixture {
protected:
    // Steps of 1/8 s, which add up exactly.
    void run(video::StarMeter& meter, float seconds) {
        // Adding 0.5 before truncating rounds the count, so 0.875 s becomes 7 steps. An eighth is
        // exact in binary, so the star clocks add up without error.
        for (int i = 0; i < static_cast<int>(seconds * 8.0f + 0.5f); ++i) meter.update(0.125f);
    }
};

TEST_F(StarMeterTest, TheRowFitsItsMaximumWidthAroundThePosition) {
    struct Case {
        float value;
        unsigned stars;
        float firstX;
        float spacing;
    };
    // The value rounds up to the star count, so 2.5 gives three stars. Three stars take spacing
    // 32, starting at -48. Five stars would need more than 100, so they shrink to spacing 25
    // starting at -50. An oversized value is capped at MAX_STARS, spread across -50 to 50.
    const Case cases[] = {{3.0f, 3, -48.0f, 32.0f}, {5.0f, 5, -50.0f, 25.0f}, {2.5f, 3, -48.0f, 32.0f},
                          {0.0f, 0, 0.0f, 0.0f},    {1000.0f, video::StarMeter::MAX_STARS, -50.0f, 100.0f / 63}};
    for (const Case& c : cases) {
        video::StarMeter meter;
        meter.m_value = c.value;
        meter.update(0.0f);
        ASSERT_EQ(meter.starCount(), c.stars) << c.value;
        // With no stars there is no position to check.
        if (c.stars == 0) continue;
        EXPECT_FLOAT_EQ(meter.star(0)->position().x, c.firstX) << c.value;
        EXPECT_FLOAT_EQ(meter.star(0)->position().y, -16.0f) << c.value;
        EXPECT_NEAR(meter.star(1)->position().x - meter.star(0)->position().x, c.spacing, 1e-4f) << c.value;
    }
}

TEST_F(StarMeterTest, StarsPopInThenFillAndSurplusStarsDrainAndVanish) {
    video::StarMeter meter;
    meter.m_value = 2.5f;
    // A zero step is enough to build the row. Every new star starts out appearing.
    meter.update(0.0f);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(meter.star(i)->state(), Star::APPEARING) << i;
    run(meter, 0.5f);
    EXPECT_EQ(meter.star(0)->state(), Star::SHOWN);
    run(meter, 1.0f);
    EXPECT_EQ(meter.star(0)->state(), Star::FULL);
    EXPECT_EQ(meter.star(1)->state(), Star::FULL);
    EXPECT_EQ(meter.star(2)->state(), Star::SHOWN);
    // The third star fills only to the half left over from 2.5.
    EXPECT_FLOAT_EQ(meter.star(2)->fill(), 0.5f);

    meter.m_value = 1.0f;
    // Lowering the value to 1 makes star 1 leave the full state and drain again.
    meter.update(0.125f);
    EXPECT_EQ(meter.star(0)->state(), Star::FULL);
    EXPECT_EQ(meter.star(1)->state(), Star::SHOWN) << "a full star drains again";
    run(meter, 0.875f);
    EXPECT_EQ(meter.star(1)->state(), Star::DISAPPEARING);
    // Stars that are disappearing still count until they have finished vanishing.
    EXPECT_EQ(meter.starCount(), 3u);
    run(meter, 0.625f);
    EXPECT_EQ(meter.starCount(), 1u);
    EXPECT_EQ(meter.star(0)->state(), Star::FULL);

    meter.clear();
    EXPECT_EQ(meter.starCount(), 0u);
    // clear drops every star and resets the value to 0.
    EXPECT_EQ(meter.m_value, 0.0f);
}

TEST_F(StarMeterTest, AStarsTargetAndFillChooseItsState) {
    Star star;
    star.setTarget(0.0f);
    // A star that is still appearing and gets a target of 0 switches to disappearing at once.
    EXPECT_EQ(star.state(), Star::DISAPPEARING) << "an appearing star without a target goes at once";
    star.setTarget(0.5f);
    EXPECT_EQ(star.state(), Star::APPEARING);
    struct Case {
        float fill;
        int state;
    };
    // Setting the fill also sets the target: 0 means gone, 1 means full, and anything between
    // means shown.
    for (const Case& c : {Case{0.0f, Star::GONE}, Case{1.0f, Star::FULL}, Case{0.25f, Star::SHOWN}}) {
        star.setFill(c.fill);
        EXPECT_EQ(star.state(), c.state) << c.fill;
        EXPECT_EQ(star.targetFill(), c.fill);
    }
    star.update(0.3f);
    // Setting the state the star already has does not restart its clock.
    star.setState(Star::SHOWN);
    EXPECT_FLOAT_EQ(star.stateTime(), 0.3f) << "the same state keeps its clock";
}

TEST_F(StarMeterTest, APartFilledStarShowsBothPicturesSideBySideAndTheOthersTheirSkeletons) {
    addPicture(u"starFull", 32, 32);
    addPicture(u"starEmpty", 32, 32);
    Star star;
    star.setPosition(100.0f, 50.0f);
    star.setFill(0.25f);
    star.render(canvas);
    const std::vector<DrawingCanvas::Batch>& batches = canvas.drawnBatches();
    std::vector<Extent> parts;
    for (const DrawingCanvas::Batch& batch : batches)
        for (std::size_t i = 0; i + 4 <= batch.vertices.size(); i += 4)
            parts.push_back(extentOf({batch.vertices.begin() + i, batch.vertices.begin() + i + 4}));
    ASSERT_EQ(parts.size(), 2u);
    // The 32-wide star centred at x 100 spans 84 to 116. The full part takes the filled 0.25 of
    // that, 84 to 92, and the empty part takes 92 to 116.
    EXPECT_FLOAT_EQ(parts[0].left, 84.0f);
    EXPECT_FLOAT_EQ(parts[0].right, 92.0f);
    EXPECT_FLOAT_EQ(parts[1].left, 92.0f);
    EXPECT_FLOAT_EQ(parts[1].right, 116.0f);
    EXPECT_FLOAT_EQ(parts[0].top - parts[0].bottom, 32.0f);

    star.setFill(1.0f);
    star.update(0.25f);
    star.render(canvas);
    // A full star that has been updated draws one skeleton, starAppearFull, at its state time of
    // 0.25, instead of the two pictures.
    ASSERT_EQ(skeletons->drawn.size(), 1u);
    EXPECT_EQ(skeletons->drawn[0], "starAppearFull t=0.25 at=(100,50) x=(0.5,0) y=(0,0.5) rgba=(1,1,1,1)");
}

}  // namespace
