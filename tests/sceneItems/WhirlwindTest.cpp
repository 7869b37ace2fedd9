// Whirlwinds: the shared funnel shaped for each whirlwind, the faded rings and
// the grow-in and fade-out over a whirlwind's life.

#include <gtest/gtest.h>

#include <cmath>

#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "sceneItems/SceneItemsTesting.h"
#include "sceneItems/Whirlwind.h"

namespace {

using namespace sceneitems_testing;
using video::Whirlwind;
using video::Whirlwind3D;

class WhirlwindTest : public SceneItemsTest {
protected:
    void TearDown() override {
        // The shared mesh is released after each test so the next one builds it afresh.
        Whirlwind::releaseSharedMesh();
        SceneItemsTest::TearDown();
    }
    static math::Vector3D vertex(mesh::Mesh& shaped, unsigned ring, unsigned k) {
        // Each ring holds SEGMENTS + 1 vertices, so vertex k of a ring sits at the ring number
        // times that count, plus k.
        return shaped.definition()->position(ring * (Whirlwind::SEGMENTS + 1) + k);
    }
};

TEST_F(WhirlwindTest, AWhirlwindGrowsInAndFadesOutOverItsLife) {
    struct Case {
        float time;
        float scale;
        float alpha;
    };
    // Scale grows to 1 over the first half second. Alpha holds at 1 until 2 seconds, is 0.5 at 2.5
    // and 0 at 4.
    const Case cases[] = {{0.25f, 0.5f, 0.5f}, {0.5f, 1.0f, 1.0f}, {2.0f, 1.0f, 1.0f}, {2.5f, 1.0f, 0.5f},
                          {4.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        Whirlwind3D whirlwind;
        whirlwind.advance(c.time);
        float scale = 0.0f;
        float alpha = 0.0f;
        whirlwind.fade(scale, alpha);
        EXPECT_NEAR(scale, c.scale, 1e-5f) << c.time;
        EXPECT_NEAR(alpha, c.alpha, 1e-5f) << c.time;
    }
}

TEST_F(WhirlwindTest, TheRingsFadeInAtTheTopAndOutAtTheBottom) {
    // There are seventeen rings. Alpha climbs from 0 to 191 over the top four, holds 255 through
    // ring 11, then falls by 51 a ring to 0 at ring 16.
    const int alphas[17] = {0, 63, 127, 191, 255, 255, 255, 255, 255, 255, 255, 255, 204, 153, 102, 51, 0};
    mesh::Mesh& shared = Whirlwind::sharedMesh();
    ASSERT_EQ(shared.definition()->vertexCount(), 17u * 9u);
    for (unsigned ring = 0; ring <= 16; ++ring) {
        EXPECT_EQ(Whirlwind::ringAlpha(ring), alphas[ring]) << ring;
        // The ring alpha sits in the top byte of each vertex colour, and vertex 4 of each
        // nine-vertex ring stands for its ring.
        EXPECT_EQ(static_cast<int>(shared.definition()->color(ring * 9 + 4) >> 24), alphas[ring]) << ring;
    }
}

TEST_F(WhirlwindTest, EachWhirlwindShapesTheSharedFunnelForItself) {
    Whirlwind still;
    mesh::Mesh& shaped = still.shapeMesh();
    const math::Vector3D top = vertex(shaped, 0, 0);
    EXPECT_NEAR(top.x, (1.0f + 0.5f * std::cos(6.0f)) * 0.444f, 1e-5f);
    EXPECT_NEAR(top.y, 1.0f, 1e-5f);
    EXPECT_NEAR(top.z, 0.5f * std::sin(6.0f) * 0.444f, 1e-5f);
    const math::Vector3D bottom = vertex(shaped, 16, 0);
    EXPECT_NEAR(bottom.x, 1.5f * 0.066f, 1e-5f);
    EXPECT_NEAR(bottom.y, 0.0f, 1e-5f);

    Whirlwind tall;
    tall.height = 3.0f;
    tall.advance(0.5f);
    EXPECT_NEAR(vertex(tall.shapeMesh(), 0, 0).y, 3.0f, 1e-5f);
    EXPECT_NEAR(shaped.definition()->texCoord(0).x, 1.5f, 1e-5f) << "the texture scrolls 3 a second";
    still.shapeMesh();
    // shapeMesh writes into one shared mesh, so the reference taken for still showed the tall
    // whirlwind's shape until still shaped it again.
    EXPECT_NEAR(vertex(shaped, 0, 0).y, 1.0f, 1e-5f) << "shaped again for the other whirlwind";
    EXPECT_NEAR(shaped.definition()->texCoord(0).x, 0.0f, 1e-5f);

    Whirlwind3D drawn;
    drawn.advance(1.0f);
    const unsigned colors = canvas.colorStackSize();
    // render3D must pop whatever colour it pushes, leaving the stack as deep as before.
    drawn.render3D(canvas, Symbol::empty());
    EXPECT_EQ(canvas.colorStackSize(), colors);
}

}  // namespace
