// The debug drawing of collision shapes on the primitive meshes, on the
// recording fake device.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/PrimitiveDebugMeshes.h"
#include "physics/DebugMeshes.h"
#include "physics/PhysicsDebugDrawing.h"
#include "physics/Sphere.h"
#include "terrain/GeometryDrawingTesting.h"

namespace {

using DebugLines = std::vector<std::string>;

class DebugMeshesTest : public geometry_testing::GeometryDrawingTest {
protected:
    void SetUp() override {
        GeometryDrawingTest::SetUp();
        physics::installDebugMeshMaker(std::make_unique<mesh::PrimitiveDebugMeshes>());
    }
    void TearDown() override {
        // The canvas hands its meshes back to the maker installed when it goes.
        GeometryDrawingTest::TearDown();
        physics::installDebugMeshMaker(nullptr);
    }
};

TEST_F(DebugMeshesTest, ASphereShapeAndTheBoxMeshAreDrawnAsTintedMeshes) {
    physics::Sphere sphere(math::Vector3D(1, 2, 3), 4);
    physics::drawCollisionShape(*canvas, sphere);
    // The unit sphere of 12 slices and 6 stacks, handed over with its colours
    // on every draw: a fan round each pole and four bands.
    EXPECT_EQ(callsNamed({"drawIndexedPrimitive"}),
              (DebugLines{"drawIndexedPrimitive 6 142 67 14", "drawIndexedPrimitive 5 142 67 26",
                     "drawIndexedPrimitive 5 142 67 26", "drawIndexedPrimitive 5 142 67 26",
                     "drawIndexedPrimitive 5 142 67 26", "drawIndexedPrimitive 6 142 67 14"}));
    mesh::Mesh* unitSphere = canvas->stockMesh(physics::DEBUG_MESH_SPHERE);
    ASSERT_NE(unitSphere, nullptr);
    EXPECT_EQ(unitSphere->definition()->name(), Symbol(u"sphere"));
    EXPECT_EQ(unitSphere->definition()->tintedColor(0), Color(0.3f, 0.8f, 1.0f, 0.3f).toPackedARGB());
    EXPECT_TRUE(canvas->renderState().blend());

    fake->calls.clear();
    physics::drawBoxMesh(*canvas, 2.0f, false, true);
    EXPECT_EQ(callsNamed({"drawIndexedPrimitive"}), DebugLines(6, "drawIndexedPrimitive 5 142 24 4"));
    EXPECT_FALSE(canvas->renderState().culling());
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 0u);
}

}  // namespace
