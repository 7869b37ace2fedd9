// Where decorations grow: the lattice around the camera, its fade towards the
// cutoff radius, the terrain's square flags and the water, on the canvas of the
// recording fake device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>

#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "math/MathTestSupport.h"
#include "terrain/Decoration.h"
#include "terrain/GeometryDrawingTesting.h"
#include "terrain/Grid.h"
#include "terrain/TerrainFilesTesting.h"
#include "texture/TextureSimple.h"
#include "video/Camera.h"

namespace {

using math::Vector3D;

class DecorationTest : public geometry_testing::GeometryDrawingTest {
protected:
    // A flat grid of size x size points at height 1 around the origin, every
    // square flagged for decoration 0, and one decoration with a billboard of
    // no size (each quad's four corners stand on its ground point), no jitter.
    void SetUp() override {
        GeometryDrawingTest::SetUp();
        grid = std::make_unique<terrain::Grid>(nullptr);
        const std::uint32_t size = 101;
        grid->resize(size, size, Vector3D(1, 1, 1));
        for (std::uint32_t c = 0; c < size; ++c)
            for (std::uint32_t r = 0; r < size; ++r) {
                grid->heightMap().setHeight(int(c), int(r), 1.0f);
                grid->setSquareFlag(0, c, r, true);
            }
        grid->heightMap().computeVertices();
        grid->heightMap().computeFaceNormals(0, int(size), 0, int(size));
        decoration = std::make_unique<terrain::Decoration>(*grid);
        decoration->setBillboard(new Billboard3D());
        decoration->m_noiseScale = 0;
        canvas->setCamera(&camera);
    }
    void TearDown() override {
        canvas->setCamera(nullptr);
        GeometryDrawingTest::TearDown();
    }

    // The quads of one drawing with the eye at the point.
    void buildAt(const Vector3D& eye, unsigned index = 0) {
        camera.setPosition(eye);
        decoration->buildGeometry(*canvas, index);
    }
    unsigned quads() const { return decoration->vertices().size() / 4; }

    std::unique_ptr<terrain::Grid> grid;
    std::unique_ptr<terrain::Decoration> decoration;
    video::Camera camera;
};

TEST_F(DecorationTest, TheLatticeIsSnappedTowardsZeroSoThatItDoesNotSwim) {
    decoration->m_cutoffRadius = 20;
    decoration->m_step = 10;
    // With the eye at x = -15 the lattice starts at -10 - 20, not at -20 - 20.
    std::set<float> columns;
    buildAt(Vector3D(-15, 1, 0));
    for (const video::ColoredTexturedVertex& vertex : decoration->vertices()) columns.insert(vertex.x);
    EXPECT_EQ(columns, (std::set<float>{-30, -20, -10, 0}));

    // Moving the eye keeps every quad on the same lattice of the world.
    buildAt(Vector3D(-12, 1, 3));
    ASSERT_GT(quads(), 0u);
    for (const video::ColoredTexturedVertex& vertex : decoration->vertices()) {
        EXPECT_EQ(std::fmod(vertex.x, 10.0f), 0.0f) << vertex.x;
        EXPECT_EQ(std::fmod(vertex.z, 10.0f), 0.0f) << vertex.z;
    }
}

TEST(DecorationLatticeTest, TheStepsAcrossTheRadiusAreBoundedBeforeTheyBecomeAnInteger) {
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float radius;
        float step;
        std::uint32_t steps;
    } cases[] = {
        {100, 10, 20}, {100, 30, 7}, {5, 10, 1}, {5000, 1, 1024}, {1e12f, 1, 1024}, {1e30f, 1e-6f, 1024},
        {infinity, 10, 1024}, {infinity, infinity, 1024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terrain::Decoration::latticeSteps(c.radius, c.step), c.steps) << c.radius << " / " << c.step;
}

TEST_F(DecorationTest, QuadsFadeOverTheOuterQuarterOfTheSquaredRadius) {
    // One lattice point only, at (-4, 1, -4); the eye straight above it.
    decoration->m_cutoffRadius = 4;
    decoration->m_step = 8;
    const struct {
        float squaredDistance;
        unsigned alpha;
    } cases[] = {{9, 255}, {11.9f, 255}, {14, 127}, {15.9f, 6}, {16.5f, 0}};
    for (const auto& test : cases) {
        buildAt(Vector3D(-4, 1 + std::sqrt(test.squaredDistance), -4));
        if (test.alpha == 0) {
            EXPECT_EQ(quads(), 0u) << test.squaredDistance;
            continue;
        }
        ASSERT_EQ(quads(), 1u) << test.squaredDistance;
        EXPECT_EQ(decoration->vertices().get(0).color >> 24, test.alpha) << test.squaredDistance;
        EXPECT_FLOAT_EQ(decoration->vertices().get(0).y, 1.0f);
    }
}

TEST_F(DecorationTest, NothingGrowsFarFromTheTerrainOrUnderTheWater) {
    decoration->m_cutoffRadius = 20;
    decoration->m_step = 1;
    buildAt(Vector3D(1000, 1, 0));
    EXPECT_EQ(quads(), 0u);
    // Within reach of the terrain's edge (x = 49.5).
    buildAt(Vector3D(65, 1, 0));
    EXPECT_GT(quads(), 0u);

    // A fixed height: every quad stands there, unless it is below the water.
    decoration->m_hasFixedHeight = true;
    decoration->m_fixedHeight = 3;
    buildAt(Vector3D(0, 3, 0));
    ASSERT_GT(quads(), 0u);
    for (const video::ColoredTexturedVertex& vertex : decoration->vertices()) EXPECT_FLOAT_EQ(vertex.y, 3.0f);
    grid->setWaterLevel(3.5f);
    buildAt(Vector3D(0, 3, 0));
    EXPECT_EQ(quads(), 0u);

    // Above the water but on squares without the decoration's bit: nothing.
    decoration->m_hasFixedHeight = false;
    grid->setWaterLevel(0);
    buildAt(Vector3D(0, 1, 0), 1);
    EXPECT_EQ(quads(), 0u);
}

TEST_F(DecorationTest, FlagBitTwoMakesTheThirdDecorationOfATerrainFromFilesGrow) {
    terrain_testing::TerrainFolder folder;
    // 3 x 3 points, 2 x 2 squares; square (1, 0) (byte 1 x 2 + 0) has bit 2.
    folder.writeFlat("reefHeight.dat", 3, 3);
    folder.writeBytes("reefFlags.dat", std::string("\0\0\x04\0", 4));
    terrain::Grid* reef = nullptr;
    math_test::logOf([&] {
        reef = &folder.read(
            u"(name: 'reef' decorations: ["
            u" (billboard: ( ) step: 0.25 noiseScale: 0 cutoffRadius: 3)"
            u" (billboard: ( ) step: 0.25 noiseScale: 0 cutoffRadius: 3)"
            u" (billboard: ( ) step: 0.25 noiseScale: 0 cutoffRadius: 3) ])");
    });
    ASSERT_EQ(reef->decorationCount(), 3u);
    camera.setPosition(Vector3D(0, 2, 0));
    // As the canvas's deferred drawing does: each decoration with its index.
    reef->renderDeferred(*canvas);
    EXPECT_TRUE(reef->decoration(0)->vertices().isEmpty());
    EXPECT_TRUE(reef->decoration(1)->vertices().isEmpty());
    ASSERT_FALSE(reef->decoration(2)->vertices().isEmpty());
    // Square (1, 0) spans local x -0.5 .. 0.5 and z -1.5 .. -0.5.
    for (const video::ColoredTexturedVertex& vertex : reef->decoration(2)->vertices()) {
        EXPECT_GE(vertex.x, -0.5f);
        EXPECT_LE(vertex.x, 0.5f);
        EXPECT_GE(vertex.z, -1.5f);
        EXPECT_LE(vertex.z, -0.5f);
    }
}

TEST_F(DecorationTest, ReadingABillboardMakesItsDeviceTextureAtOnce) {
    KorveldDatabase database(Symbol(u"decorationTest"), String(u""));
    terrain::Decoration grass(*grid);
    math_test::logOf([&] {   // the texture is a placeholder
        grass.read(&database, terrain_testing::scriptDictionary(u"(billboard: (texture: 'grass' size: [ 1 2 ]))"));
    });
    ASSERT_NE(grass.billboard(), nullptr);
    ASSERT_NE(grass.billboard()->texture(), nullptr);
    EXPECT_NE(grass.billboard()->texture()->simpleTexture()->currentDeviceTexture(), nullptr);
}

}  // namespace
