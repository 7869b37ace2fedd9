// The local frame of the collision shapes.

#include <gtest/gtest.h>

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "math/GeometryTestSupport.h"
#include "math/ShapeTransform.h"
#include "math/Transform.h"

namespace {

using geometry_test::near;
using math::Vector3D;
using math_test::numbers;
using physics::ShapeTransform;

// Seven changes, each moving one field off its default; every one must make isIdentity false, so
// an axis change with the angle still 0 also counts as non-identity.
TEST(ShapeTransformTest, IdentityAndEachFieldThatBreaksIt) {
    EXPECT_TRUE(ShapeTransform().isIdentity());
    const std::function<void(ShapeTransform&)> changes[] = {
        [](ShapeTransform& t) { t.translation = Vector3D(0, 0, 1); },
        [](ShapeTransform& t) { t.axis = Vector3D(1, 0, 0); },
        [](ShapeTransform& t) { t.angle = 10; },
        [](ShapeTransform& t) { t.scale = 2; },
        [](ShapeTransform& t) { t.flipX = true; },
        [](ShapeTransform& t) { t.flipY = true; },
        [](ShapeTransform& t) { t.flipZ = true; },
    };
    for (const auto& change : changes) {
        ShapeTransform t;
        change(t);
        EXPECT_FALSE(t.isIdentity());
    }
}

// Without rotation, toWorld mirrors, then scales, then translates: (1, 2, 3) flips x and z to (-1,
// 2, -3), doubles to (-2, 4, -6) and moves by (10, 0, -1) to (8, 4, -7); toLocal undoes each step
// in reverse.
TEST(ShapeTransformTest, WithoutRotationPointsAreMirroredScaledAndMoved) {
    ShapeTransform t;
    t.translation = Vector3D(10, 0, -1);
    t.scale = 2;
    t.flipX = true;
    t.flipZ = true;
    EXPECT_TRUE(near(t.toWorld(Vector3D(1, 2, 3)), Vector3D(8, 4, -7)));
    EXPECT_TRUE(near(t.toLocal(Vector3D(8, 4, -7)), Vector3D(1, 2, 3)));
}

// Once the angle is non-zero, only translation and rotation apply: (1, 0, 0) turns about the
// default axis to (0, 0, -1) and moves by (1, 1, 1) to (1, 1, 0), with scale 2 and flipX having no
// effect.
TEST(ShapeTransformTest, WithRotationScaleAndFlipsPlayNoPart) {
    ShapeTransform t;
    t.translation = Vector3D(1, 1, 1);
    t.angle = 90;
    t.scale = 2;
    t.flipX = true;
    // +x turned a quarter about +y is -z.
    EXPECT_TRUE(near(t.toWorld(Vector3D(1, 0, 0)), Vector3D(1, 1, 0)));
    EXPECT_TRUE(near(t.toLocal(Vector3D(1, 1, 0)), Vector3D(1, 0, 0)));

    t.angle = 30;
    // (0.6, 0, 0.8) already has length 1, so the length check below tests only that scale and flip
    // are ignored.
    t.axis = Vector3D(0.6f, 0, 0.8f);
    const Vector3D p(0.5f, -2, 3);
    const Vector3D world = t.toWorld(p);
    EXPECT_NEAR((world - t.translation).length(), p.length(), 1e-5f);  // rotation and translation only
    EXPECT_TRUE(near(t.toLocal(world), p));
}

// read normalises the axis and takes flipY from the symbol true; write stores only the fields that
// differ from the default, so flipX is absent and a default transform writes an empty dictionary.
TEST(ShapeTransformTest, DictionaryFormStoresWhatDiffers) {
    bang::Dictionary in;
    in.insert(Symbol(u"translation"), numbers({1, 2, 3}));
    in.insert(Symbol(u"axis"), numbers({0, 0, 2}));
    in.insert(Symbol(u"angle"), bang::Token(45.0f));
    in.insert(Symbol(u"scale"), bang::Token(3.0f));
    in.insert(Symbol(u"flipY"), bang::Token(Symbol(u"true")));
    ShapeTransform t;
    t.read(in);
    EXPECT_EQ(t.translation, Vector3D(1, 2, 3));
    EXPECT_EQ(t.axis, Vector3D(0, 0, 1));  // normalised
    EXPECT_EQ(t.angle, 45.0f);
    EXPECT_EQ(t.scale, 3.0f);
    EXPECT_FALSE(t.flipX);
    EXPECT_TRUE(t.flipY);

    bang::Dictionary out;
    t.write(out);
    ShapeTransform back;
    back.read(out);
    EXPECT_EQ(back.translation, t.translation);
    EXPECT_EQ(back.axis, t.axis);
    EXPECT_EQ(back.angle, t.angle);
    EXPECT_EQ(back.scale, t.scale);
    EXPECT_TRUE(back.flipY);
    EXPECT_EQ(out.lookup(Symbol(u"flipX")), nullptr);

    bang::Dictionary none;
    ShapeTransform().write(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST(ShapeTransformTest, TakesTranslationAndRotationFromATransform) {
    math::Transform source;
    source.setTranslation(Vector3D(4, 5, 6));
    source.setAxis(Vector3D(1, 0, 0));
    source.setAngle(20);
    ShapeTransform t;
    t.scale = 3;
    t.flipX = true;
    // Assigning a math::Transform copies translation, axis and angle, keeps scale, and clears
    // flipX.
    t = source;
    EXPECT_EQ(t.translation, Vector3D(4, 5, 6));
    EXPECT_EQ(t.axis, Vector3D(1, 0, 0));
    EXPECT_EQ(t.angle, 20.0f);
    EXPECT_EQ(t.scale, 3.0f);  // left as it was
    EXPECT_FALSE(t.flipX);
}

}  // namespace
