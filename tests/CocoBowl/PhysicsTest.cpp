// The bowling physics: the pin stick and the pin spacing, the bodies of the
// atoms, and the lane strip's collision shape.

#include <gtest/gtest.h>

#include "CocoBowl/source/LaneGeometry.h"
#include "CocoBowl/source/PinConstraints.h"
#include "CocoBowlTesting.h"
#include "math/Sphere.h"

namespace cocoBowl_testing {

class PinPhysicsTest : public CocoBowlFixture {
protected:
    void SetUp() override {
        CocoBowlFixture::SetUp();
        makeLevel();
    }
    // Every pin but the one given out of the way, far down the lane.
    void clearAllBut(unsigned kept) {
        for (unsigned i = 0; i < 10; ++i)
            if (i != kept) pin(i).setPosition(math::Vector3D(1000.0f + 100.0f * i, 10.0f, -800.0f));
    }
};

TEST_F(PinPhysicsTest, TheStickHoldsOnlyAFallingPinsAtomsOnePinHeightApart) {
    physics::Atom3D& base = *pin(0).atom(0);
    physics::Atom3D& top = *pin(0).atom(1);
    cocoBowl::Constraint3DPinStick stick(pin(0));
    top.position = base.position + math::Vector3D(3.0f, 25.0f, 0.0f);
    stick.apply(level().structure());
    EXPECT_NEAR((top.position - base.position).length(), std::sqrt(9.0f + 625.0f), 1e-4f) << "standing: not held";
    pin(0).setState(cocoBowl::Pin::FALLING);
    stick.apply(level().structure());
    EXPECT_NEAR((top.position - base.position).length(), 17.5f, 1e-4f);
    EXPECT_EQ(stick.name(), Symbol(u"pinStick"));
}

TEST_F(PinPhysicsTest, ACoconutOverlappingAPinIsPushedByItsShareAndThePinByTheRestTimesOneAndAHalf) {
    clearAllBut(0);
    physics::Atom3D& base = *pin(0).atom(0);
    physics::Atom3D& top = *pin(0).atom(1);
    const math::Vector3D baseBefore = base.position;
    const math::Vector3D topBefore = top.position;
    // The coconut (radius 12, mass 2) at rest 4 in front of the pin's base: an overlap of 18.
    ball().placeAt(baseBefore + math::Vector3D(0.0f, 0.0f, 4.0f));
    cocoBowl::Constraint3DPinSpacing spacing(pin(0));
    spacing.apply(level().structure());
    const float overlap = 10.0f + 12.0f - 4.0f;
    const float w = 3.5f / (2.0f + 3.5f);
    EXPECT_NEAR(ball().position.z - (baseBefore.z + 4.0f), overlap * w, 1e-4f);
    // The contact lies at the base (s = 0): the base takes the whole push.
    EXPECT_NEAR(baseBefore.z - base.position.z, overlap * (1.0f - w) * 1.5f, 1e-4f);
    EXPECT_NEAR((top.position - topBefore).length(), 0.0f, 1e-5f);
    EXPECT_EQ(countNotes("coconutContactedFirstPin"), 0u) << "started, not yet run";
    EXPECT_TRUE(level().coconut().hasTouchedPin());
}

TEST_F(PinPhysicsTest, AnInactivePinNeitherPushesNorIsPushed) {
    clearAllBut(0);
    const math::Vector3D coconutAt = pin(0).position() + math::Vector3D(0.0f, 0.0f, 4.0f);
    ball().placeAt(coconutAt);
    pin(0).setActive(false);
    const math::Vector3D before = pin(0).position();
    for (unsigned i = 0; i < 10; ++i) cocoBowl::Constraint3DPinSpacing(pin(i)).apply(level().structure());
    EXPECT_FLOAT_EQ(ball().position.z, coconutAt.z);
    EXPECT_FLOAT_EQ(pin(0).position().z, before.z);

    // A second pin touching the inactive one does not move it either.
    pin(1).setPosition(before + math::Vector3D(5.0f, 0.0f, 0.0f));
    cocoBowl::Constraint3DPinSpacing(pin(1)).apply(level().structure());
    EXPECT_FLOAT_EQ(pin(0).position().x, before.x);
}

TEST_F(PinPhysicsTest, APinPushesBothAtomsOfAnotherPin) {
    clearAllBut(0);
    const math::Vector3D at = pin(0).position();
    pin(1).setPosition(at + math::Vector3D(8.0f, 0.0f, 0.0f));
    pin(1).atom(1)->placeAt(at + math::Vector3D(8.0f, 17.5f, 0.0f));
    cocoBowl::Constraint3DPinSpacing(pin(0)).apply(level().structure());
    EXPECT_GT(pin(1).atom(0)->position.x, at.x + 8.0f);
    EXPECT_GT(pin(1).atom(1)->position.x, at.x + 8.0f);
    EXPECT_EQ(cocoBowl::Constraint3DPinSpacing(pin(0)).name(), Symbol(u"pinSpacing"));
}

TEST_F(PinPhysicsTest, AtomsBelongToTheirBodies) {
    EXPECT_EQ(level().atomicOfAtom(0), &level().coconut());
    EXPECT_EQ(level().atomicOfAtom(1), &pin(0));
    EXPECT_EQ(level().atomicOfAtom(2), &pin(0));
    EXPECT_EQ(level().atomicOfAtom(19), &pin(9));
    EXPECT_EQ(level().atomicOfAtom(20), &pin(9));
    EXPECT_EQ(level().atomicOfAtom(21), nullptr);
}

// ---- the lane strip ------------------------------------------------------------------------------

class LaneGeometryTest : public ::testing::Test {
protected:
    // Two stations 100 apart, the lane 100 wide: two triangles, flat at y = 0.
    void SetUp() override {
        for (const math::Vector3D& p : {math::Vector3D(-50, 0, 0), math::Vector3D(50, 0, 0), math::Vector3D(-50, 0, -100),
                                        math::Vector3D(50, 0, -100)})
            strip.points().put(p);
    }
    cocoBowl::LaneGeometry strip;
};

TEST_F(LaneGeometryTest, AnAtomOverTheStripRestsOnItUnlessItWasAlreadyBelow) {
    const math::Vector3D resting = strip.pushOut(math::Sphere(math::Vector3D(0, 4, -50), 10.0f), math::Vector3D(0, 12, -50));
    EXPECT_NEAR(resting.y, 10.0f, 1e-4f);
    const math::Vector3D through =
        strip.pushOut(math::Sphere(math::Vector3D(0, -3, -50), 10.0f), math::Vector3D(0, -1, -50));
    EXPECT_FLOAT_EQ(through.y, -3.0f);
    const math::Vector3D above = strip.pushOut(math::Sphere(math::Vector3D(0, 30, -50), 10.0f), math::Vector3D(0, 30, -50));
    EXPECT_FLOAT_EQ(above.y, 30.0f);
    EXPECT_EQ(strip.typeName(), Symbol(u"lane"));
    EXPECT_EQ(strip.category, physics::WorldGeometry::CATEGORY_TERRAIN);
}

TEST_F(LaneGeometryTest, BesideTheStripItsEdgesHoldTheAtomOff) {
    // Beside the left edge, level with it: pushed out to its radius.
    const math::Vector3D beside = strip.pushOut(math::Sphere(math::Vector3D(-55, 0, -50), 10.0f), math::Vector3D(-55, 0, -50));
    EXPECT_NEAR(beside.x, -60.0f, 1e-4f);
    // Beyond the far end.
    const math::Vector3D beyond =
        strip.pushOut(math::Sphere(math::Vector3D(0, 0, -104), 10.0f), math::Vector3D(0, 0, -104));
    EXPECT_NEAR(beyond.z, -110.0f, 1e-4f);
    // Far away: untouched.
    const math::Vector3D away = strip.pushOut(math::Sphere(math::Vector3D(300, 0, -50), 10.0f), math::Vector3D(300, 0, -50));
    EXPECT_FLOAT_EQ(away.x, 300.0f);
}

TEST_F(LaneGeometryTest, APointOnASharedEdgeBelongsToTheFirstTriangle) {
    // The edge from (50, 0, 0) to (-50, 0, -100) is shared; raise the last point
    // so that the second triangle slopes.
    strip.points().getRef(3)->y = 40.0f;
    math::Vector3D corners[3];
    ASSERT_TRUE(strip.findTriangle(math::Vector3D(0, 0, -50), corners));
    EXPECT_FLOAT_EQ(corners[0].x, -50.0f);
    EXPECT_FLOAT_EQ(corners[1].x, 50.0f);
    EXPECT_FLOAT_EQ(corners[2].z, -100.0f);
    float height = -1.0f;
    ASSERT_TRUE(strip.surfaceHeight(math::Vector3D(0, 0, -50), height));
    EXPECT_FLOAT_EQ(height, 0.0f);
    ASSERT_TRUE(strip.surfaceHeight(math::Vector3D(40, 0, -90), height));
    // The sloping triangle's plane: y = 0.4 x - 0.4 z - 20.
    EXPECT_NEAR(height, 32.0f, 1e-3f);
    EXPECT_FALSE(strip.surfaceHeight(math::Vector3D(0, 0, 10), height));
}

TEST_F(LaneGeometryTest, AClonedStripKeepsItsPoints) {
    std::unique_ptr<physics::WorldGeometry> copy(strip.clone());
    auto* lane = dynamic_cast<cocoBowl::LaneGeometry*>(copy.get());
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->points().size(), 4u);
    EXPECT_TRUE(lane->intersectsSphere(math::Sphere(math::Vector3D(0, 5, -50), 10.0f)));
    EXPECT_FALSE(lane->intersectsSphere(math::Sphere(math::Vector3D(0, 15, -50), 10.0f)));
}

}  // namespace cocoBowl_testing
