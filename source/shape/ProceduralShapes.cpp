/*
 * Builds a grid mesh and a two-edge ribbon mesh in code: each allocates a Shape, fills vertex
 * positions and texture coordinates, and adds index strips for drawing.
 */
#include "shape/ProceduralShapes.h"

#include "misc/Log.h"
#include "shape/IndexStrip.h"
#include "shape/Shape.h"

namespace shape {

namespace {

// The most vertices 16-bit indices reach.
constexpr std::uint64_t MAX_SHAPE_VERTICES = 65536;

}  // namespace

Shape* makeGridShape(std::uint32_t rows, std::uint32_t columns) {
    // Two or more each way keeps the divisions by columns - 1 and rows - 1 nonzero; the product is
    // taken in 64 bits so it cannot wrap before the test, and the limit keeps the highest index,
    // 65535, within 16 bits.
    if (rows < 2 || columns < 2 || std::uint64_t(rows) * columns > MAX_SHAPE_VERTICES) {
        logReportf(u"shape::makeGridShape: a grid of %u x %u vertices is refused (2 to 65536 vertices, at least two "
                   u"each way)",
                   rows, columns);
        return nullptr;
    }
    auto* grid = new Shape();
    grid->allocate(rows * columns);
    for (std::uint32_t i = 0; i < rows; ++i)
        for (std::uint32_t j = 0; j < columns; ++j) {
            const std::uint32_t index = columns * i + j;
            // With 3 columns, j = 0, 1, 2 gives x = -1, 0, 1.
            const float x = static_cast<float>(j) * 2.0f / static_cast<float>(columns - 1) - 1.0f;
            const float y = static_cast<float>(i) * 2.0f / static_cast<float>(rows - 1) - 1.0f;
            grid->vertex(index) = math::Vector3D(x, y, 0.0f);
            // v runs against y, so the row at y = -1 gets v = 1 and the row at y = 1 gets v = 0.
            grid->texCoord(index) = math::Vector2D((x + 1.0f) / 2.0f, 1.0f - (y + 1.0f) / 2.0f);
        }
    for (std::uint32_t k = 0; k + 1 < rows; ++k) {
        auto* strip = new IndexStrip();
        strip->allocate(2 * columns);
        for (std::uint32_t l = 0; l < columns; ++l) {
            // Alternates row k and row k + 1 column by column; with 3 columns strip 0 is 0, 3, 1,
            // 4, 2, 5.
            strip->set(2 * l, columns * k + l);
            strip->set(2 * l + 1, columns * (k + 1) + l);
        }
        grid->addStrip(strip);
    }
    return grid;
}

Shape* makeStripShape(std::uint32_t n) {
    if (n < 2 || 2 * std::uint64_t(n) > MAX_SHAPE_VERTICES) {
        logReportf(u"shape::makeStripShape: a strip of %u vertex pairs is refused (2 to 32768)", n);
        return nullptr;
    }
    auto* shape = new Shape();
    shape->allocate(2 * n);
    auto* strip = new IndexStrip();
    strip->allocate(2 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // n - 1 is at least 1 here; with n = 3, c runs 0, 0.5, 1.
        const float c = static_cast<float>(i) / static_cast<float>(n - 1);
        // Even vertices form the edge at y = 1 and odd ones the edge at y = 0, so indices in order
        // zigzag between the two edges.
        shape->vertex(2 * i) = math::Vector3D(c, 1.0f, 0.0f);
        shape->texCoord(2 * i) = math::Vector2D(c, 1.0f);
        shape->vertex(2 * i + 1) = math::Vector3D(c, 0.0f, 0.0f);
        shape->texCoord(2 * i + 1) = math::Vector2D(c, 0.0f);
    }
    for (std::uint32_t i = 0; i < 2 * n; ++i) strip->set(i, i);
    shape->addStrip(strip);
    return shape;
}

}  // namespace shape
