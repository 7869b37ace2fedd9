// The tiki lane's water gutters and pit, and the underwater lane's sea floor,
// drag areas, posts and oyster.

#include <gtest/gtest.h>

#include "CocoBowl/source/LaneTiki.h"
#include "CocoBowl/source/LaneUnderwater.h"
#include "CocoBowlTesting.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"

namespace cocoBowl_testing {

// Tests build the lane with makeLane first, then place and push the coconut through stepFrom,
// which steps the world once with both step times set to 0.033.
class WaterLaneTest : public CocoBowlFixture {
protected:
    // The type is placed between quotes in the level script, so the lane's type name must come
    // back equal to it and no warning line may have been logged.
    void makeLane(const char16_t* type) {
        const std::u16string script =
            std::u16string(u"( lane: ( type: '") + type + u"' ) cameraPosition: [ 0 120 250 ] cameraPitch: 15 )";
        makeLevel(script.c_str());
        ASSERT_EQ(lane().typeName(), Symbol(type));
        EXPECT_EQ(warned("WARNING\n"), 0u) << warnings;
    }
    // The coconut at the point moving by `motion` a step; its motion after one step.
    math::Vector3D stepFrom(const math::Vector3D& at, const math::Vector3D& motion) {
        ball().placeAt(at);
        ball().setVelocity(motion);
        level().world().step(0.033f, 0.033f);
        // This is the displacement over the one step, not a velocity, so an untouched motion of -5
        // comes back as -5.
        return ball().position - ball().previousPosition;
    }
};

TEST_F(WaterLaneTest, AGutterSlowsTheCoconutAndCarriesItBackWithOneWaterEvent) {
    makeLane(u"tiki");
    EXPECT_EQ(lane().sandDollarBonus(), 0);
    // Sixteen beyond the lane's left edge, inside the gutter that runs between the edge and the
    // outer wall 32 out.
    const float gutterX = -lane().width() / 2.0f - 16.0f;
    const math::Vector3D motion = stepFrom(math::Vector3D(gutterX, -13.0f, -300.0f), math::Vector3D(0.0f, 0.0f, -5.0f));
    // Worked: 0.975 * -5 = -4.875, plus the 0.15 carried back toward the player gives -4.725 for
    // the step.
    EXPECT_NEAR(motion.z, 0.975f * -5.0f + 0.15f, 1e-3f);
    // A second step still in the water must not raise a second contact note.
    stepFrom(ball().position, motion);
    EXPECT_EQ(countNotes("coconutContactedWater"), 1u);
    // The lane's body holds it on the lane, the outer wall beside the gutter.
    EXPECT_NEAR(stepFrom(math::Vector3D(0.0f, 12.0f, -300.0f), math::Vector3D()).y, 0.0f, 0.1f);
    ball().placeAt(math::Vector3D(-lane().width() / 2.0f - 40.0f, -13.0f, -300.0f));
    level().world().step(0.033f, 0.033f);
    // The wall stands at half the width plus 32, and the coconut's radius is 12, so its centre is
    // held at least 20 beyond the edge.
    EXPECT_GE(ball().position.x, -lane().width() / 2.0f - 32.0f + 12.0f - 1e-3f);
    // The tiki lane reacts to neither a strike nor a spare, so neither sends a script note.
    scriptNotes().clear();
    lane().onStrike();
    lane().onSpare();
    EXPECT_TRUE(scriptNotes().empty());
}

TEST_F(WaterLaneTest, TheLayersScrollOneRepeatInFiveAndInTwoPointEightSixSeconds) {
    makeLane(u"tiki");
    auto& tiki = static_cast<cocoBowl::LaneTiki&>(lane());
    EXPECT_TRUE(tiki.backPit().m_fadeFarEnd);
    EXPECT_FALSE(tiki.leftGutter().m_fadeFarEnd);
    EXPECT_FALSE(tiki.rightGutter().m_fadeFarEnd);
    // These are the first update's scrolls of 0.125 s at 0.2 and 0.35 repeats a second: 0.025 and
    // 0.04375.
    const float first = 0.2f * 0.125f, second = 0.35f * 0.125f;
    lane().update(0.125f);
    EXPECT_NEAR(tiki.leftGutter().m_scroll0, first, 1e-5f);
    for (int i = 0; i < 40; ++i) lane().update(0.125f);   // 5 s more
    // After 5.125 s the first layer has made exactly one whole repeat, at 0.2 a second, and is
    // back at 0.025.
    EXPECT_NEAR(tiki.leftGutter().m_scroll0, first, 1e-4f);
    EXPECT_GT(tiki.leftGutter().m_scroll1, 0.0f);
    EXPECT_LE(tiki.leftGutter().m_scroll1, 1.0f);
    // The second layer wraps into 0..1: fmod(0.04375 + 1.75, 1) = 0.79375.
    EXPECT_NEAR(std::fmod(second + 5.0f * 0.35f, 1.0f), tiki.leftGutter().m_scroll1, 1e-4f);
    // The painted sections and the approach.
    mesh::MeshDefinition& mesh = tiki.meshData();
    // There are seven parts of four vertices each, running from the far end at -length to the
    // approach at z 100.
    ASSERT_EQ(mesh.partCount(), 7u);
    EXPECT_EQ(mesh.vertexCount(), 28u);
    EXPECT_FLOAT_EQ(mesh.position(0).z, -lane().length());
    EXPECT_FLOAT_EQ(mesh.position(27).z, 100.0f);
}

TEST_F(WaterLaneTest, OnTheSeaFloorTheSidesAndTheFarEndDragAndThePostsStandAside) {
    makeLane(u"underwater");
    EXPECT_EQ(lane().sandDollarBonus(), 50);
    const float w = lane().width(), l = lane().length();
    // Fifty beyond the side the coconut is dragged to 0.95 of its motion in one step; the far end
    // past -length drags by the same factor.
    EXPECT_NEAR(stepFrom(math::Vector3D(w / 2.0f + 50.0f, 12.0f, -300.0f), math::Vector3D(5.0f, 0.0f, 0.0f)).x,
                0.95f * 5.0f, 1e-3f);
    EXPECT_NEAR(stepFrom(math::Vector3D(0.0f, 12.0f, -l - 50.0f), math::Vector3D(0.0f, 0.0f, -5.0f)).z, 0.95f * -5.0f,
                1e-3f);
    EXPECT_NEAR(stepFrom(math::Vector3D(0.0f, 12.0f, -300.0f), math::Vector3D(0.0f, 0.0f, -5.0f)).z, -5.0f, 1e-3f)
        << "nothing slows it on the lane";
    // A post stops the coconut beside the lane.
    ball().placeAt(math::Vector3D(235.0f - 20.0f, 12.0f, -310.0f));
    level().world().step(0.033f, 0.033f);
    EXPECT_LE(ball().position.x, 235.0f - 15.0f - 12.0f + 1e-3f);
    EXPECT_EQ(lane().geometryCount(), 5u) << "the floor and four posts";
}

TEST_F(WaterLaneTest, TheOysterRevealsItsPearlOnAStrikeAndBurpsOnASpare) {
    makeLane(u"underwater");
    auto& sea = static_cast<cocoBowl::LaneUnderwater&>(lane());
    EXPECT_EQ(sea.oyster().animation(), Symbol(u"oysterClosed"));
    lane().onStrike();
    EXPECT_EQ(sea.oyster().animation(), Symbol(u"oysterRevealPearl"));
    EXPECT_EQ(countNotes("oysterRevealPearl"), 1u) << "run at once";
    // The reveal runs a few frames before the spare replaces it, and that switch restarts the new
    // animation's time at zero.
    frames(3);
    lane().onSpare();
    EXPECT_EQ(sea.oyster().animation(), Symbol(u"oysterBurp"));
    EXPECT_FLOAT_EQ(sea.oyster().time(), 0.0f);
    EXPECT_EQ(countNotes("oysterBurp"), 1u);
    const float before = sea.caustics().time();
    lane().update(1.0f);
    // The caustics advance 0.6 of their time for each second passed to the lane's update.
    EXPECT_NEAR(sea.caustics().time() - before, 0.6f, 1e-5f);
}

}  // namespace cocoBowl_testing
