/*
 * Tests MatrixStack, a stack of matrices whose top is changed by load, multiply, translate, rotate
 * and scale calls. Each plain call composes its change on the right, acting in the current local
 * frame, while each pre form composes on the left, acting in the outer frame. push duplicates the
 * top and pop returns to the level below. On an empty stack top() yields an identity that can be
 * written without effect, pop does nothing, and any change call first creates a single identity
 * level.
 */
#include "math/MatrixStack.h"

#include <gtest/gtest.h>

#include <functional>

#include "math/GeometryTestSupport.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"

namespace {

using geometry_test::near;
using math::Matrix;
using math::MatrixStack;
using math::Vector2D;
using math::Vector3D;

const Vector3D Z_AXIS(0, 0, 1);

TEST(MatrixStackTest, PlainAndPreFormsActInTheLocalAndTheOuterFrame) {
    MatrixStack stack;
    stack.push();
    stack.translate(10, 0, 0);
    // Turned in the moved frame, (1, 0, 0) becomes (0, 1, 0) and is then moved to (10, 1, 0).
    stack.rotate(Z_AXIS, 90);   // turns in the moved frame
    EXPECT_TRUE(near(stack.top().transformPoint(Vector3D(1, 0, 0)), Vector3D(10, 1, 0)));

    stack.loadIdentity();
    stack.translate(Vector3D(10, 0, 0));
    // Here (1, 0, 0) is first moved to (11, 0, 0), then turned about the origin to (0, 11, 0).
    stack.preRotate(Z_AXIS, 90);   // turns the moved frame about the origin
    EXPECT_TRUE(near(stack.top().transformPoint(Vector3D(1, 0, 0)), Vector3D(0, 11, 0)));

    stack.loadIdentity();
    stack.rotate(Z_AXIS, 90);
    stack.preTranslate(Vector2D(10, 0));
    EXPECT_TRUE(near(stack.top().transformPoint(Vector3D(1, 0, 0)), Vector3D(10, 1, 0)));

    stack.loadIdentity();
    stack.rotate(Z_AXIS, 90);
    stack.translate(Vector2D(10, 0));
    EXPECT_TRUE(near(stack.top().transformPoint(Vector3D(1, 0, 0)), Vector3D(0, 11, 0)));

    stack.loadIdentity();
    stack.translate(1, 2, 3);
    stack.scale(2, 2, 2);
    // Scale acts first: (1, 1, 1) becomes (2, 2, 2), and adding (1, 2, 3) gives (3, 4, 5); with
    // preScale the translation acts first, giving (2, 3, 4) doubled to (4, 6, 8).
    EXPECT_EQ(stack.top().transformPoint(Vector3D(1, 1, 1)), Vector3D(3, 4, 5));
    stack.loadIdentity();
    stack.translate(1, 2, 3);
    stack.preScale(2, 2, 2);
    EXPECT_EQ(stack.top().transformPoint(Vector3D(1, 1, 1)), Vector3D(4, 6, 8));
    // The origin goes to (1, 2, 3) and is doubled to (2, 4, 6), then the two outer moves add (1,
    // 1, 0) for (3, 5, 6).
    stack.preTranslate(1, 0, 0);
    stack.preTranslate(Vector3D(0, 1, 0));
    EXPECT_EQ(stack.top().transformPoint(Vector3D(0, 0, 0)), Vector3D(3, 5, 6));

    Matrix s;
    s.setScale(3, 3, 3);
    stack.load(s);
    Matrix t;
    t.setTranslation(1, 0, 0);
    // multiply applies t before the loaded scale, so the origin moves to (1, 0, 0) and scales to
    // (3, 0, 0); preMultiply then adds t outside, giving (4, 0, 0).
    stack.multiply(t);
    EXPECT_EQ(stack.top().transformPoint(Vector3D(0, 0, 0)), Vector3D(3, 0, 0));
    stack.preMultiply(t);
    EXPECT_EQ(stack.top().transformPoint(Vector3D(0, 0, 0)), Vector3D(4, 0, 0));
    // load, loadIdentity and the multiplies replace or change the one pushed level and never add
    // another.
    EXPECT_EQ(stack.size(), 1u);

    // An angle of exactly 0 changes nothing.
    const Matrix before = stack.top();
    stack.rotate(Z_AXIS, 0.0f);
    stack.preRotate(Z_AXIS, 0.0f);
    EXPECT_EQ(stack.top(), before);
}

TEST(MatrixStackTest, PushCopiesAndPopRestores) {
    MatrixStack stack;
    stack.push();
    EXPECT_EQ(stack.top(), Matrix());
    stack.translate(1, 0, 0);
    stack.push();
    EXPECT_EQ(stack.size(), 2u);
    stack.translate(0, 1, 0);
    EXPECT_EQ(stack.top().transformPoint(Vector3D()), Vector3D(1, 1, 0));
    stack.pop();
    EXPECT_EQ(stack.top().transformPoint(Vector3D()), Vector3D(1, 0, 0));
    const MatrixStack& constant = stack;
    EXPECT_EQ(constant.top().transformPoint(Vector3D()), Vector3D(1, 0, 0));
    stack.clear();
    EXPECT_TRUE(stack.isEmpty());
}

TEST(MatrixStackTest, AnEmptyStackIsSafe) {
    MatrixStack stack;
    EXPECT_EQ(stack.top(), Matrix());
    stack.top().m[3] = 7.0f;   // changes no level of the stack
    EXPECT_EQ(stack.top(), Matrix());
    const MatrixStack& constant = stack;
    EXPECT_EQ(constant.top(), Matrix());
    stack.pop();
    EXPECT_TRUE(stack.isEmpty());

    Matrix moved;
    moved.setTranslation(1, 2, 3);
    struct Case {
        const char* name;
        std::function<void(MatrixStack&)> change;
        Vector3D origin;   // where the result sends (0, 0, 0)
    } cases[] = {
        {"loadIdentity", [](MatrixStack& s) { s.loadIdentity(); }, Vector3D(0, 0, 0)},
        {"load", [&](MatrixStack& s) { s.load(moved); }, Vector3D(1, 2, 3)},
        {"multiply", [&](MatrixStack& s) { s.multiply(moved); }, Vector3D(1, 2, 3)},
        {"preMultiply", [&](MatrixStack& s) { s.preMultiply(moved); }, Vector3D(1, 2, 3)},
        {"translate", [](MatrixStack& s) { s.translate(1, 2, 3); }, Vector3D(1, 2, 3)},
        {"translate 2D", [](MatrixStack& s) { s.translate(Vector2D(1, 2)); }, Vector3D(1, 2, 0)},
        {"preTranslate", [](MatrixStack& s) { s.preTranslate(Vector3D(1, 2, 3)); }, Vector3D(1, 2, 3)},
        {"rotate", [](MatrixStack& s) { s.rotate(Z_AXIS, 90); }, Vector3D(0, 0, 0)},
        {"preRotate", [](MatrixStack& s) { s.preRotate(Z_AXIS, 90); }, Vector3D(0, 0, 0)},
        {"scale", [](MatrixStack& s) { s.scale(2, 2, 2); }, Vector3D(0, 0, 0)},
        {"preScale", [](MatrixStack& s) { s.preScale(2, 2, 2); }, Vector3D(0, 0, 0)},
    };
    for (const Case& c : cases) {
        // Each change starts from a fresh empty stack and must leave exactly one level that holds
        // its effect.
        MatrixStack empty;
        c.change(empty);
        EXPECT_EQ(empty.size(), 1u) << c.name;
        EXPECT_TRUE(near(empty.top().transformPoint(Vector3D()), c.origin)) << c.name;
    }
    // Rotation and scale leave the origin fixed, so the table alone cannot show they were applied;
    // this checks a rotation of (1, 0, 0).
    MatrixStack rotated;
    rotated.rotate(Z_AXIS, 90);
    EXPECT_TRUE(near(rotated.top().transformPoint(Vector3D(1, 0, 0)), Vector3D(0, 1, 0)));
}

}  // namespace
