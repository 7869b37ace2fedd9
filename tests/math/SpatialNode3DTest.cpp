/*
 * Checks SpatialNode3D parent chains. A node's world position and transform come from its local
 * position composed with each ancestor's translation and turn, and setWorldPosition works that
 * backwards to find the local position. It also checks that the Spatial2D and Spatial3D bases
 * store positions, with the vector setter virtual so a subclass can react to moves.
 */
#include "math/SpatialNode3D.h"

#include <gtest/gtest.h>

#include "math/GeometryTestSupport.h"
#include "math/Spatial2D.h"
#include "math/Spatial3D.h"

namespace {

using game::SpatialNode3D;
using geometry_test::near;
using math::Vector2D;
using math::Vector3D;

TEST(SpatialNode3DTest, ANodeWithoutParentIsInTheWorld) {
    SpatialNode3D node;
    node.setPosition(Vector3D(1, 2, 3));
    // With no parent, local and world positions coincide.
    EXPECT_EQ(node.worldPosition(), node.position());
    node.setWorldPosition(Vector3D(4, 5, 6));
    EXPECT_EQ(node.position(), Vector3D(4, 5, 6));
    EXPECT_EQ(node.worldTransform().translation(), Vector3D(4, 5, 6));
}

TEST(SpatialNode3DTest, AChildFollowsItsTurnedParent) {
    SpatialNode3D parent;
    parent.setPosition(Vector3D(10, 0, 0));
    parent.transform().setAxis(Vector3D(0, 1, 0));
    parent.transform().setAngle(90);
    SpatialNode3D child;
    child.setParent(&parent);
    child.setPosition(Vector3D(1, 0, 0));
    // Turning (1, 0, 0) by 90 degrees about y gives (0, 0, -1), which is added to the parent's
    // (10, 0, 0).
    EXPECT_TRUE(near(child.worldPosition(), Vector3D(10, 0, -1)));

    child.setWorldPosition(Vector3D(10, 0, -1));
    // setWorldPosition undoes the parent's shift and turn, giving back the local (1, 0, 0).
    EXPECT_TRUE(near(child.position(), Vector3D(1, 0, 0)));

    // A grandchild composes both turns; moving the root moves it too.
    SpatialNode3D grandchild;
    grandchild.setParent(&child);
    grandchild.setPosition(Vector3D(0, 0, 2));
    child.transform().setAxis(Vector3D(0, 1, 0));
    child.transform().setAngle(90);
    // (0, 0, 2) turned by 180 degrees about y is (0, 0, -2), from the child at (10, 0, -1).
    EXPECT_TRUE(near(grandchild.worldPosition(), Vector3D(10, 0, -3), 1e-4f));
    EXPECT_TRUE(near(grandchild.worldTransform().translation(), grandchild.worldPosition(), 1e-4f));
    parent.setPosition(Vector3D(0, 5, 0));
    // Only the root moved, yet the grandchild's world position follows it from (10, 0, -3) to (0,
    // 5, -3).
    EXPECT_TRUE(near(grandchild.worldPosition(), Vector3D(0, 5, -3), 1e-4f));
    grandchild.setWorldPosition(Vector3D(1, 5, -1));
    EXPECT_TRUE(near(grandchild.worldPosition(), Vector3D(1, 5, -1), 1e-4f));

    child.setParent(nullptr);
    // Once detached, the child's stored local position is read directly as its world position.
    EXPECT_TRUE(near(child.worldPosition(), child.position()));
}

TEST(SpatialNode3DTest, AnUnturnedParentOnlyShifts) {
    SpatialNode3D parent;
    parent.setPosition(Vector3D(1, 2, 3));
    SpatialNode3D child;
    child.setParent(&parent);
    child.setPosition(Vector3D(1, 1, 1));
    EXPECT_EQ(child.worldPosition(), Vector3D(2, 3, 4));
    child.setWorldPosition(Vector3D(0, 0, 0));
    // With no turn, the local position is the world target minus the parent's (1, 2, 3).
    EXPECT_EQ(child.position(), Vector3D(-1, -2, -3));
}

// A subclass whose moves also move something attached, as the game's pieces do.
class Dragged : public math::Spatial2D {
public:
    void setPosition(const Vector2D& position) override {
        Spatial2D::setPosition(position);
        // Keeps a shadow one unit below whenever the vector setter is called.
        shadow = position + Vector2D(0, -1);
    }
    using Spatial2D::setPosition;
    Vector2D shadow;
};

TEST(SpatialNode3DTest, SpatialBasesStoreThePositionBehindVirtualSetters) {
    Dragged dragged;
    math::Spatial2D& base = dragged;
    base.setPosition(Vector2D(3, 4));
    EXPECT_EQ(base.position(), Vector2D(3, 4));
    EXPECT_EQ(dragged.shadow, Vector2D(3, 3));
    base.setPosition(1, 2);   // the base form stores only
    EXPECT_EQ(base.position(), Vector2D(1, 2));
    // The shadow is unchanged because the two-number setter did not route through the override.
    EXPECT_EQ(dragged.shadow, Vector2D(3, 3));

    math::Spatial3D spatial;
    EXPECT_EQ(spatial.position(), Vector3D(0, 0, 0));
    spatial.setPosition(1, 2, 3);
    EXPECT_EQ(spatial.position(), Vector3D(1, 2, 3));
    spatial.setPosition(Vector3D(4, 5, 6));
    EXPECT_EQ(spatial.position(), Vector3D(4, 5, 6));
}

}  // namespace
