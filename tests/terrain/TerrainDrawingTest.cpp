// The canvas's drawing of terrain layers, coastlines, surf lines and
// decorations on the recording fake device.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "billboard/Billboard3D.h"
#include "terrain/Coastline.h"
#include "terrain/Decoration.h"
#include "terrain/GeometryDrawingTesting.h"
#include "terrain/Grid.h"
#include "terrain/Layer.h"
#include "terrain/SurfLine.h"
#include "video/Camera.h"

namespace {

using terrain::Layer;
using Lines = std::vector<std::string>;

class TerrainDrawingTest : public geometry_testing::GeometryDrawingTest {
protected:
    // A flat grid of columns x rows points at the height, water level 0, with
    // `layers` translucent layers (so that none hides another).
    void makeGrid(std::uint32_t columns, std::uint32_t rows, float height, unsigned layers) {
        grid = std::make_unique<terrain::Grid>(nullptr);
        grid->resize(columns, rows, math::Vector3D(1, 1, 1));
        for (std::uint32_t c = 0; c < columns; ++c)
            for (std::uint32_t r = 0; r < rows; ++r) grid->heightMap().setHeight(int(c), int(r), height);
        grid->heightMap().computeVertices();
        grid->heightMap().computeFaceNormals(0, int(columns), 0, int(rows));
        for (unsigned i = 0; i < layers; ++i) {
            auto* layer = new Layer(*grid);
            layer->renderPass().m_color = Color(1, 1, 1, 0.5f);
            grid->addLayer(layer);
        }
    }
    static terrain::ClippedVertex corner(float x, float z) {
        terrain::ClippedVertex vertex;
        vertex.x = x;
        vertex.z = z;
        return vertex;
    }

    std::unique_ptr<terrain::Grid> grid;
};

TEST_F(TerrainDrawingTest, EachLayerIsOneStripAQuarterAboveTheOneBefore) {
    makeGrid(3, 3, 1.0f, 3);
    grid->layer(2)->setColor(2, 1, Color(1, 0, 0, 1));
    canvas->renderTerrainGrid(*grid, true);

    // Two column pairs of three pairs each, joined by two indices.
    EXPECT_EQ(callsNamed({"drawIndexedPrimitiveVB"}), Lines(3, "drawIndexedPrimitiveVB 5 0 9 14"));
    const std::vector<std::vector<float>> lifts = worldTranslations();
    ASSERT_EQ(lifts.size(), 3u);
    EXPECT_EQ(lifts[0], (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(lifts[1], (std::vector<float>{0, 0.25f, 0}));
    EXPECT_EQ(lifts[2], (std::vector<float>{0, 0.5f, 0}));

    // Grid point (2, 1) is vertex 1 + 2 * 3, at ((2 - 1.5), 1, (1 - 1.5)).
    const video::ColoredTexturedVertex* vertices = coloredVertices(grid->layer(2)->vertexBuffer());
    ASSERT_NE(vertices, nullptr);
    const video::ColoredTexturedVertex& point = vertices[7];
    EXPECT_FLOAT_EQ(point.x, 0.5f);
    EXPECT_FLOAT_EQ(point.y, 1.0f);
    EXPECT_FLOAT_EQ(point.z, -0.5f);
    EXPECT_EQ(point.color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(point.u, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(point.v, 1.0f / 3.0f);
    // The matrix is back where it was and the grid is up to date.
    EXPECT_FALSE(grid->needsRebuild());
    EXPECT_TRUE(canvas->topMatrix(video::Canvas::WORLD) == math::Matrix());
}

TEST_F(TerrainDrawingTest, BuffersAndStripsAreRebuiltOnlyWhenTheGridChanged) {
    makeGrid(3, 3, 1.0f, 1);
    canvas->renderTerrainGrid(*grid, true);
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 1u);

    // Unchanged: drawn from what is there.
    fake->calls.clear();
    grid->layer(0)->setSquareState(0, 0, Layer::SQUARE_HIDDEN, true);
    canvas->renderTerrainGrid(*grid, true);
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 0u);
    EXPECT_EQ(callsNamed({"drawIndexedPrimitiveVB"}), Lines{"drawIndexedPrimitiveVB 5 0 9 14"});

    // A lost device: only the device buffer comes back; the strip stays.
    video::VertexBufferRegistry::releaseAll();
    fake->calls.clear();
    canvas->renderTerrainGrid(*grid, true);
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 1u);
    EXPECT_EQ(callsNamed({"drawIndexedPrimitiveVB"}), Lines{"drawIndexedPrimitiveVB 5 0 9 14"});

    // A changed grid: the squares are classified again and all is rebuilt.
    grid->setNeedsRebuild(true);
    fake->calls.clear();
    canvas->renderTerrainGrid(*grid, true);
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 1u);
    EXPECT_FALSE(grid->layer(0)->testSquareState(0, 0, Layer::SQUARE_HIDDEN));
}

TEST_F(TerrainDrawingTest, AnOpaqueLayerHidesTheLayersBelowIt) {
    makeGrid(3, 3, 1.0f, 2);
    grid->layer(1)->renderPass().m_color = Color(1, 1, 1, 1);
    // One square of the top layer is see-through: the layer below shows there.
    grid->layer(1)->setColor(0, 0, Color(1, 1, 1, 0.5f));
    canvas->renderTerrainGrid(*grid, true);
    EXPECT_FALSE(grid->layer(0)->testSquareState(0, 0, Layer::SQUARE_HIDDEN));
    EXPECT_TRUE(grid->layer(0)->testSquareState(1, 1, Layer::SQUARE_HIDDEN));
    EXPECT_FALSE(grid->layer(1)->testSquareState(1, 1, Layer::SQUARE_HIDDEN));
    // The lower layer: square (0, 0), closed by its far edge; the top layer: all four.
    EXPECT_EQ(callsNamed({"drawIndexedPrimitiveVB"}),
              (Lines{"drawIndexedPrimitiveVB 5 0 9 4", "drawIndexedPrimitiveVB 5 0 9 14"}));
}

TEST_F(TerrainDrawingTest, AGridUnderWaterDrawsOnlyItsCoastlineAboveTheWater) {
    makeGrid(3, 3, -1.0f, 1);
    terrain::Coastline& above = grid->layer(0)->coastline(Layer::ABOVE_WATER);
    above.addTriangle(corner(0, 0), corner(1, 0), corner(0, 1));
    canvas->renderTerrainGrid(*grid, true);
    EXPECT_EQ(callsNamed({"drawIndexedPrimitiveVB", "drawPrimitiveVB"}), Lines{"drawPrimitiveVB 4 0 3"});

    // Rebuilding keeps the coastline's triangles; only its buffer is made again.
    grid->setNeedsRebuild(true);
    fake->calls.clear();
    canvas->renderTerrainGrid(*grid, true);
    EXPECT_EQ(above.vertexCount(), 3u);
    EXPECT_EQ(callsNamed({"drawIndexedPrimitiveVB", "drawPrimitiveVB"}), Lines{"drawPrimitiveVB 4 0 3"});
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 2u);
}

TEST_F(TerrainDrawingTest, ASurfLoopOfNPointsIsAStripOf2NPlus2Vertices) {
    makeGrid(3, 3, 1.0f, 0);
    auto* surf = new terrain::SurfLine();
    auto* loop = new terrain::SurfLoop();
    loop->setPoints({{1, 0, 1}, {9, 0, 1}, {9, 0, 9}, {1, 0, 9}}, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    surf->addLoop(loop);
    surf->addLoop(new terrain::SurfLoop());   // no points: nothing drawn
    grid->setSurfLine(surf);
    // As the grid draws itself: the terrain, then its surf line.
    canvas->renderTerrainGrid(*grid, true);
    canvas->renderSurfLine(*grid);
    EXPECT_EQ(callsNamed({"drawPrimitiveVB"}), Lines{"drawPrimitiveVB 5 0 10"});

    const video::ColoredTexturedVertex* vertices = coloredVertices(loop->vertexBuffer());
    ASSERT_NE(vertices, nullptr);
    // Outer point at v = 0, inner at v = 1; u grows by 0.02 per unit of the
    // outer line and the closing pair repeats point 0 at the whole length.
    const float us[] = {0, 0.2f, 0.4f, 0.6f, 0.8f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(vertices[2 * i].u, us[i]) << i;
        EXPECT_FLOAT_EQ(vertices[2 * i].v, 0.0f);
        EXPECT_FLOAT_EQ(vertices[2 * i + 1].u, us[i]);
        EXPECT_FLOAT_EQ(vertices[2 * i + 1].v, 1.0f);
        EXPECT_EQ(vertices[2 * i].color, 0xFFFFFFFFu);
    }
    EXPECT_FLOAT_EQ(vertices[8].x, 0.0f);
    EXPECT_FLOAT_EQ(vertices[9].x, 1.0f);
    EXPECT_FLOAT_EQ(vertices[3].x, 9.0f);

    // Drawn again from the same buffer.
    fake->calls.clear();
    canvas->renderTerrainGrid(*grid, true);
    canvas->renderSurfLine(*grid);
    EXPECT_EQ(fake->countCalls("createVertexBuffer"), 0u);
    EXPECT_EQ(fake->countCalls("drawPrimitiveVB"), 1u);
}

TEST_F(TerrainDrawingTest, AGridWithoutSurfLineDrawsNone) {
    makeGrid(3, 3, 1.0f, 0);
    canvas->renderSurfLine(*grid);
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(TerrainDrawingTest, ADecorationWithNothingToDrawChangesNoState) {
    makeGrid(3, 3, 1.0f, 1);
    terrain::Decoration decoration(*grid);   // no billboard
    canvas->renderDecoration(decoration, 0);
    EXPECT_TRUE(fake->calls.empty());
}

TEST_F(TerrainDrawingTest, ADecorationGrowsOnItsFlaggedSquaresNearTheCamera) {
    makeGrid(11, 11, 1.0f, 1);
    grid->setSquareFlag(0, 5, 5, true);   // the square around the origin
    terrain::Decoration decoration(*grid);
    auto* billboard = new Billboard3D();
    billboard->setSize(math::Vector2D(2, 2));
    decoration.setBillboard(billboard);
    decoration.m_step = 1;
    decoration.m_cutoffRadius = 3;
    decoration.m_noiseScale = 0;
    video::Camera camera;
    camera.setPosition(math::Vector3D(0.2f, 2, 0.2f));
    canvas->setCamera(&camera);
    fake->calls.clear();

    canvas->renderDecoration(decoration, 0);
    EXPECT_EQ(callsNamed({"drawIndexedPrimitive"}), Lines{"drawIndexedPrimitive 4 142 4 6"});
    ASSERT_EQ(decoration.vertices().size(), 4u);
    // The quad stands on the ground at the lattice point (0, 1, 0), facing the camera.
    EXPECT_FLOAT_EQ(decoration.vertices().get(1).y, 1.0f);
    EXPECT_FLOAT_EQ(decoration.vertices().get(0).y, 3.0f);
    EXPECT_FALSE(canvas->renderState().alphaTest());

    // Another decoration's bit grows nowhere.
    fake->calls.clear();
    canvas->renderDecoration(decoration, 1);
    EXPECT_TRUE(decoration.indices().isEmpty());
    EXPECT_EQ(fake->countCalls("drawIndexedPrimitive"), 0u);
    canvas->setCamera(nullptr);
}

}  // namespace
