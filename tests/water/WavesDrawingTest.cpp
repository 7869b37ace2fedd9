// The canvas's drawing of waves on the recording fake device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terrain/GeometryDrawingTesting.h"
#include "video/RenderSettings.h"
#include "water/Waves.h"

namespace {

using Lines = std::vector<std::string>;

class WavesDrawingTest : public geometry_testing::GeometryDrawingTest {
protected:
    // A grid of columns x rows: point (i, j) at (i, 0, j) with the texture
    // coordinate (i, j) and the opacity j / 10.
    void makeWaves(std::uint32_t columns, std::uint32_t rows, unsigned passes) {
        waves.setResolution(Size2D(columns, rows));
        for (std::uint32_t i = 0; i < columns; ++i)
            for (std::uint32_t j = 0; j < rows; ++j) {
                waves.position(i, j) = math::Vector3D(float(i), 0, float(j));
                waves.texCoord(i, j) = math::Vector2D(float(i), float(j));
                waves.opacity(i, j) = float(j) / 10.0f;
            }
        for (unsigned p = 0; p < passes; ++p) waves.addRenderPass(new video::RenderSettings());
    }

    water::Waves waves;
};

TEST_F(WavesDrawingTest, TenByFourPointsMakeOneStripOf88VerticesPerPass) {
    makeWaves(10, 4, 2);
    canvas->renderWaves(waves);
    EXPECT_EQ(callsNamed({"drawPrimitiveVB"}), (Lines{"drawPrimitiveVB 5 0 88", "drawPrimitiveVB 5 0 88"}));
    ASSERT_NE(waves.vertexBuffer(), nullptr);
    EXPECT_EQ(waves.vertexBuffer()->vertexCount(), 88u);
    EXPECT_EQ(waves.vertexBuffer()->format(), video::FORMAT_COLORED_TEXTURED);

    const auto* vertices = static_cast<const video::ColoredTexturedVertex*>(waves.vertexBuffer()->lock());
    ASSERT_NE(vertices, nullptr);
    // The first column pair: (0, r) then (1, r); its last vertex once more; then
    // the second pair starts with (1, 0) twice.
    const float expected[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3},
                                 {1, 3}, {1, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}};
    for (int n = 0; n < 14; ++n) {
        EXPECT_FLOAT_EQ(vertices[n].x, expected[n][0]) << n;
        EXPECT_FLOAT_EQ(vertices[n].z, expected[n][1]) << n;
        EXPECT_FLOAT_EQ(vertices[n].u, expected[n][0]) << n;
    }
    // Both vertices of a pair take the opacity of its first point as alpha.
    EXPECT_EQ(vertices[2].color >> 24, 25u);
    EXPECT_EQ(vertices[3].color >> 24, 25u);
    EXPECT_EQ(vertices[3].color & 0xFFFFFFu, 0xFFFFFFu);
    // The last vertex closes the last column pair.
    EXPECT_FLOAT_EQ(vertices[87].x, 9.0f);
    EXPECT_FLOAT_EQ(vertices[87].z, 3.0f);
}

TEST_F(WavesDrawingTest, LaterPassesChangeOnlyTheColours) {
    makeWaves(2, 2, 2);
    waves.renderPass(1)->m_color = Color(1, 1, 1, 0.5f);
    canvas->renderWaves(waves);
    const auto* vertices = static_cast<const video::ColoredTexturedVertex*>(waves.vertexBuffer()->lock());
    ASSERT_NE(vertices, nullptr);
    // Left by the second pass: its colour halves the opacity of row 1 (0.1).
    EXPECT_EQ(vertices[2].color >> 24, 12u);
    EXPECT_FLOAT_EQ(vertices[3].x, 1.0f);
    EXPECT_FLOAT_EQ(vertices[3].z, 1.0f);
}

TEST_F(WavesDrawingTest, AGridOfOneColumnIsNotDrawn) {
    makeWaves(1, 4, 1);
    canvas->renderWaves(waves);
    EXPECT_EQ(fake->countCalls("drawPrimitiveVB"), 0u);
}

}  // namespace
