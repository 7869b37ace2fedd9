// Water objects: reading and writing their passes, decals and surf, the surf's
// cycle, and what the canvas is given to draw.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "bang/Array.h"
#include "math/Interpolation.h"
#include "math/Spline2D.h"
#include "scene/SceneTesting.h"
#include "scene/Water.h"
#include "scene/WaterDecal.h"
#include "scene/WaterSurf.h"
#include "video/RenderSettings.h"

namespace {

// Four points spaced 10 apart along x, read as a Catmull-Rom start line. It is pasted into each
// surf entry below, and the list test expects all four points to survive the read.
constexpr const char16_t* SPLINE = u"start: ( type: 'catmullRom2D' points: [ [ 0 0 ] [ 10 0 ] [ 20 0 ] [ 30 0 ] ] )";

class WaterTest : public scene_test::SceneTest {
protected:
    // Builds an object from script text with the fixture's create() and hands ownership to the
    // test. When the text does not make a water, the expectation fails and the returned pointer is
    // null.
    std::unique_ptr<water::Water> water(const std::u16string& text) {
        game::Object3D* made = create(text.c_str());
        EXPECT_NE(dynamic_cast<water::Water*>(made), nullptr);
        return std::unique_ptr<water::Water>(dynamic_cast<water::Water*>(made));
    }
};

// A tesselation of 1 counts as the default here, so the write must leave out that key as well as
// the three empty lists.
TEST_F(WaterTest, AWaterAtItsDefaultsWritesNoneOfItsKeys) {
    bang::Dictionary written;
    water(u"( class: 'water' tesselation: 1 )")->write(written);
    for (const char16_t* key : {u"tesselation", u"renderPasses", u"decals", u"surf"})
        EXPECT_EQ(written.lookup(Symbol(key)), nullptr);
}

TEST_F(WaterTest, ListsAreReadInOrderAndWrittenBack) {
    std::unique_ptr<water::Water> sea = water(
        u"( class: 'water' tesselation: 4 "
        u"renderPasses: [ ( blend: 'additive' ) ( ) ] "
        u"decals: [ ( position: [ 1 2 3 ] rotation: 30 extents: [ 4 0 5 ] ) ] "
        u"surf: [ ( travel: [ 0 6 ] totalTime: 2 " +
        std::u16string(SPLINE) + u" ) ] )");
    EXPECT_EQ(sea->tesselation(), 4u);
    ASSERT_EQ(sea->renderPassCount(), 2u);
    EXPECT_EQ(sea->renderPass(0)->m_blend, video::RenderState::BLEND_ADDITIVE);
    ASSERT_EQ(sea->decalCount(), 1u);
    const video::WaterQuad quad = sea->quad(0);
    // The decal's extents [4 0 5] give the quad's half sizes on x and z, and its rotation of 30
    // becomes the quad's angle.
    EXPECT_EQ(quad.halfX, 4.0f);
    EXPECT_EQ(quad.halfZ, 5.0f);
    EXPECT_EQ(quad.angle, 30.0f);
    ASSERT_EQ(sea->surfCount(), 1u);
    ASSERT_NE(sea->surf(0)->start(), nullptr);
    EXPECT_EQ(sea->surf(0)->start()->numPoints(), 4u);

    bang::Dictionary written;
    sea->write(written);
    // Read back from the written dictionary to check that each list comes out as an array, in the
    // order it went in.
    bang::Array passes;
    ASSERT_TRUE(bang::lookup(written, Symbol(u"renderPasses"), bang::TYPE_ARRAY, passes));
    // The second pass is at its defaults: an empty entry.
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_TRUE(passes.get(1).dictionary().isEmpty());
    bang::Array surf;
    ASSERT_TRUE(bang::lookup(written, Symbol(u"surf"), bang::TYPE_ARRAY, surf));
    ASSERT_EQ(surf.size(), 1u);
    const bang::Dictionary band = surf.get(0).dictionary();
    // The surf entry writes its spline under "start" and its cycle length under "totalTime".
    EXPECT_NE(band.lookup(Symbol(u"start")), nullptr);
    float totalTime = 0;
    EXPECT_TRUE(bang::lookup(band, Symbol(u"totalTime"), bang::TYPE_NUM, totalTime));
    EXPECT_EQ(totalTime, 2.0f);

    // A new list replaces the old one.
    sea->read(nullptr, scene_test::scriptDictionary(u"( renderPasses: [ ( ) ] )"));
    EXPECT_EQ(sea->renderPassCount(), 1u);
    // The decals are untouched because the new dictionary has no "decals" key.
    EXPECT_EQ(sea->decalCount(), 1u);
}

TEST_F(WaterTest, TheSurfFadesInEasesOutAndFadesOutEachCycle) {
    water::Surf surf;
    surf.m_totalTime = 2;
    surf.m_travel = math::Vector2D(0, 10);
    struct Case {
        float time;
        float alpha;
        float travel;
    };
    // Expected travel at 0.1 s: 0.1 / 1.4 ≈ 0.0714, times 0.8 ≈ 0.0571, plus 0.2 gives ≈ 0.2571
    // along the ease curve, scaled by the travel of 10. The 1.4 is 0.7 of the two-second cycle.
    const float ease = 10 * math::easeInOut(0.2f + 0.8f * 0.1f / 1.4f);
    const Case cases[] = {
        {0.1f, 0.5f, ease},                                           // fading in
        {1.0f, 1.0f, 10 * math::easeInOut(0.2f + 0.8f * 1.0f / 1.4f)},   // easing out
        {1.7f, 0.5f, 10},                                             // fading out at full travel
    };
    // Each case sets the cycle position directly rather than through update(), so only colorNow()
    // and travelNow() are exercised. x stays 0 because the travel vector has no x part.
    for (const Case& c : cases) {
        surf.m_cycleTime = c.time;
        EXPECT_NEAR(surf.colorNow().m_a, c.alpha, 1e-5f) << c.time;
        EXPECT_NEAR(surf.travelNow().y, c.travel, 1e-4f) << c.time;
        EXPECT_EQ(surf.travelNow().x, 0.0f);
    }
}

TEST_F(WaterTest, TheSurfCycleWrapsIntoItsLength) {
    water::Surf surf;
    surf.m_totalTime = 2;
    // Worked numbers: first 0.5. Then 0.5 + 4.25 = 4.75, which less two cycles of 2 is 0.75. Then
    // 0.75 + 3.25 = 4.0, exactly two cycles.
    surf.update(0.5f);
    EXPECT_FLOAT_EQ(surf.m_cycleTime, 0.5f);
    surf.update(4.25f);
    EXPECT_FLOAT_EQ(surf.m_cycleTime, 0.75f);
    // A whole number of cycles ends at the cycle's end, not its start.
    surf.update(3.25f);
    EXPECT_FLOAT_EQ(surf.m_cycleTime, 2.0f);
    // The render pass's time moves on too.
    EXPECT_FLOAT_EQ(surf.m_time, 8.0f);
}

TEST_F(WaterTest, ASurfWithoutAPositiveCycleIsSkipped) {
    std::unique_ptr<water::Water> sea;
    // logOf captures what is logged while the water is made, so the complaint naming totalTime can
    // be searched for.
    const std::string log = scene_test::logOf([&] {
        sea = water(u"( class: 'water' surf: [ ( totalTime: 0 " + std::u16string(SPLINE) + u" ) ] )");
    });
    EXPECT_NE(log.find("totalTime"), std::string::npos) << log;
    // Updating ends at once, leaves the cycle where it is and draws no band.
    sea->update(1000);
    EXPECT_EQ(sea->surf(0)->m_cycleTime, 0.0f);
    EXPECT_EQ(sea->ribbon(0).spline, nullptr);
    EXPECT_EQ(sea->surf(0)->colorNow().m_a, 0.0f);
    // Written back as it was read.
    bang::Dictionary written;
    sea->write(written);
    EXPECT_NE(written.lookup(Symbol(u"surf")), nullptr);
}

TEST_F(WaterTest, TheCanvasIsGivenTheSurfAsItIsNow) {
    std::unique_ptr<water::Water> sea = water(u"( class: 'water' surf: [ ( travel: [ 4 0 ] rotation: 90 " +
                                              std::u16string(SPLINE) + u" ) ] )");
    // At 0.05 s the expected offset divides by 0.7 where the two-second surf used 1.4. The travel
    // [4 0] moves the band along x, and the rotation of 90 passes through as the ribbon's angle.
    sea->update(0.05f);
    const video::WaterRibbon ribbon = sea->ribbon(0);
    // The ribbon's spline is the same pointer the surf holds as its start line.
    EXPECT_EQ(ribbon.spline, sea->surf(0)->start());
    EXPECT_EQ(ribbon.angle, 90.0f);
    EXPECT_NEAR(ribbon.color.m_a, 0.5f, 1e-5f);
    EXPECT_NEAR(ribbon.offset.x, 4 * math::easeInOut(0.2f + 0.8f * 0.05f / 0.7f), 1e-5f);
    // A surf without a start line has nothing to draw.
    sea->surf(0)->setStart(nullptr);
    EXPECT_EQ(sea->ribbon(0).spline, nullptr);
}

}  // namespace
