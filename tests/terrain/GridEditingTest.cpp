// The editing operations of a terrain grid: diagonals, the smoothed height
// map, the ground normal under a point, shadow patches, and inserting and
// removing layers, decorations and the surf line.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "terrain/Decoration.h"
#include "terrain/Grid.h"
#include "terrain/Layer.h"
#include "terrain/SurfLine.h"

namespace {

using math::Vector3D;

// A grid of columns x rows points (scale 1 unless given) with height(c, r).
void shape(terrain::Grid& grid, std::uint32_t columns, std::uint32_t rows,
           const std::function<float(std::uint32_t, std::uint32_t)>& height, const Vector3D& scale = {1, 1, 1}) {
    grid.resize(columns, rows, scale);
    for (std::uint32_t c = 0; c < columns; ++c)
        for (std::uint32_t r = 0; r < rows; ++r) grid.heightMap().setHeight(int(c), int(r), height(c, r));
    grid.heightMap().computeVertices();
    grid.heightMap().computeFaceNormals(0, int(columns), 0, int(rows));
}

TEST(GridEditingTest, TurningADiagonalChangesTheGroundAcrossTheSquare) {
    terrain::Grid grid(nullptr);
    // Only corner (0, 0) of square (0, 0) is raised.
    shape(grid, 2, 2, [](std::uint32_t c, std::uint32_t r) { return c == 0 && r == 0 ? 1.0f : 0.0f; });
    grid.setNeedsRebuild(false);
    const Vector3D centre(-0.5f, 0, -0.5f);
    // Joining (0, 0) and (1, 1), the centre lies halfway up; the other
    // diagonal joins two low corners.
    EXPECT_FLOAT_EQ(grid.localHeightAt(centre), 0.5f);
    grid.setDiagonal(0, 0, true);
    EXPECT_TRUE(grid.diagonal(0, 0));
    EXPECT_NEAR(grid.localHeightAt(centre), 0.0f, 1e-6f);
    EXPECT_TRUE(grid.needsRebuild());
    grid.setDiagonal(5, 5, true);   // no such square: nothing
}

TEST(GridEditingTest, TheSmoothedMapFallsByAtMostTwoHundredthsPerPointAlongEveryRow) {
    terrain::Grid grid(nullptr);
    // Three columns and five rows: every row counts, not only the first three.
    const float heights[5][3] = {{0.5f, 0.1f, 0.45f}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0.3f, 0, 0}};
    shape(grid, 3, 5, [&](std::uint32_t c, std::uint32_t r) { return heights[r][c]; }, Vector3D(2, 3, 2));
    const math::HeightMap& smooth = grid.smoothedHeightMap();
    ASSERT_EQ(smooth.resolution().w, 3u);
    ASSERT_EQ(smooth.resolution().h, 5u);
    EXPECT_FLOAT_EQ(smooth.scale().y, 3.0f);
    const float expected[5][3] = {{0.5f, 0.48f, 0.46f}, {0, 0, 0}, {0, 1, 0.98f}, {0, 0, 0}, {0.3f, 0.28f, 0.26f}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(smooth.height(c, r), expected[r][c], 1e-6f) << c << " " << r;
    EXPECT_TRUE(smooth.verticesValid());
    EXPECT_FLOAT_EQ(smooth.vertex(0, 4).y, 0.9f);
    // Made once.
    EXPECT_EQ(&grid.smoothedHeightMap(), &smooth);
}

TEST(GridEditingTest, TheNormalUnderAPointIsThatOfItsTriangleInTheWorld) {
    terrain::Grid grid(nullptr);
    // The ground rises by one per column: the plane y = x + 1.5 locally.
    shape(grid, 3, 3, [](std::uint32_t c, std::uint32_t) { return float(c); });
    grid.transform().setTranslation(Vector3D(10, 2, 0));
    Vector3D point;
    Vector3D normal;
    grid.normalAt(Vector3D(10.2f, 0, 0.3f), point, normal);
    EXPECT_NEAR(normal.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(normal.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(normal.z, 0.0f, 1e-6f);
    // A corner of that triangle, in the world.
    EXPECT_NEAR(point.y - 2, point.x - 10 + 1.5f, 1e-5f);
    EXPECT_LE(std::fabs(point.x - 10.2f), 1.0f);

    grid.normalAt(Vector3D(0, 0, 0), point, normal);
    EXPECT_EQ(point, Vector3D(0, 0, 0));
    EXPECT_EQ(normal, Vector3D(0, 1, 0));
}

TEST(GridEditingTest, AShadowPatchCoversItsAreaInGridPointsWithTheTextureSpanningItOnce) {
    terrain::Grid grid(nullptr);
    shape(grid, 10, 10, [](std::uint32_t, std::uint32_t) { return 0.0f; }, Vector3D(2, 1, 2));
    // Grid units: x = 1.4 / 2 + 5 = 5.7 +- 1.5, z = -3 / 2 + 5 = 3.5 +- 0.5.
    grid.addShadowPatch(Vector3D(1.4f, 0, -3), 3, 1);
    // At the edges: clamped to the grid.
    grid.addShadowPatch(Vector3D(-9, 0, 9), 2, 2);
    // Without an area: nothing.
    grid.addShadowPatch(Vector3D(0, 0, 0), 0, 1);
    grid.addShadowPatch(Vector3D(0, 0, 0), 1, -1);
    ASSERT_EQ(grid.shadowPatches().size(), 2u);

    const terrain::ShadowPatch& patch = *grid.shadowPatches().get(0);
    EXPECT_EQ(patch.firstColumn, 4);
    EXPECT_EQ(patch.endColumn, 8);
    EXPECT_EQ(patch.firstRow, 3);
    EXPECT_EQ(patch.endRow, 4);
    EXPECT_FLOAT_EQ(patch.textureStep.x, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(patch.textureStep.y, 1.0f);
    // The area's low edge (x = 4.2, z = 3) has texture coordinate 0.
    EXPECT_NEAR(patch.textureStart.x + 0.2f * patch.textureStep.x, 0.0f, 1e-5f);
    EXPECT_NEAR(patch.textureStart.y, 0.0f, 1e-6f);

    const terrain::ShadowPatch& edge = *grid.shadowPatches().get(1);
    EXPECT_EQ(edge.firstColumn, 0);
    EXPECT_EQ(edge.endColumn, 2);
    EXPECT_EQ(edge.firstRow, 8);
    EXPECT_EQ(edge.endRow, 9);
    grid.clearShadowPatches();
    EXPECT_TRUE(grid.shadowPatches().isEmpty());
}

TEST(GridEditingTest, LayersAndDecorationsGoInAtTheirPlaceAndRemovingDeletesThem) {
    terrain::Grid grid(nullptr);
    grid.resize(2, 2, Vector3D(1, 1, 1));
    auto* low = new terrain::Layer(grid);
    auto* high = new terrain::Layer(grid);
    grid.addLayer(high);
    grid.insertLayer(low, 0);
    ASSERT_EQ(grid.layerCount(), 2u);
    EXPECT_EQ(grid.layer(0), low);
    grid.setNeedsRebuild(false);
    grid.removeLayer(low);
    ASSERT_EQ(grid.layerCount(), 1u);
    EXPECT_EQ(grid.layer(0), high);
    EXPECT_TRUE(grid.needsRebuild());
    // Not the grid's: left alone.
    terrain::Layer stranger(grid);
    grid.removeLayer(&stranger);
    EXPECT_EQ(grid.layerCount(), 1u);

    auto* first = new terrain::Decoration(grid);
    auto* second = new terrain::Decoration(grid);
    grid.insertDecoration(second, 7);   // past the end: appended
    grid.insertDecoration(first, 0);
    EXPECT_EQ(grid.decoration(1), second);
    grid.removeDecoration(first);
    EXPECT_EQ(grid.decorationCount(), 1u);
    EXPECT_EQ(grid.decoration(0), second);

    grid.setSurfLine(new terrain::SurfLine());
    grid.removeSurfLine();
    EXPECT_EQ(grid.surfLine(), nullptr);
}

}  // namespace
