/*
 * Reads piece shapes and layouts from script dictionaries. A shape stores 0/1 cell flags column by
 * column in one vector, and reading validates the whole grid before touching the stored shape. A
 * layout reads its "shapes" in order, one PieceShape per dictionary element, and records the first
 * one's set cells as its cell count.
 */
#include "Pirates/source/PieceLayout.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"

namespace pirates {

namespace {

const char16_t* const PIECE_SHAPE_READER = u"pirates::PieceShape::read";
const char16_t* const PIECE_LAYOUT_READER = u"pirates::PieceLayout::read";

// The cells a piece shape may have: a piece is a handful of tiles.
constexpr int MAX_SHAPE_SIDE = 16;

// The number of a row at a column, taken as an unsigned whole number: 0 for
// a column past the row's end or a value that is no number.
std::uint8_t gridFlag(const bang::Array& row, unsigned column) {
    if (column >= row.size()) return 0;
    const bang::Token& value = row.get(column);
    if (value.type() != bang::TYPE_NUM) return 0;
    // Any nonzero number becomes 1, so read cells are only ever 0 or 1.
    return value.asUnsigned() != 0 ? 1 : 0;
}

}  // namespace

void PieceShape::resize(int width, int height) {
    m_width = width;
    m_height = height;
    m_cells.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

std::uint8_t PieceShape::cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    // For example, with a height of 2, cell (2, 1) sits at index 2 * 2 + 1 = 5.
    return m_cells[static_cast<std::size_t>(x) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(y)];
}

int PieceShape::cellCount() const {
    int count = 0;
    for (std::uint8_t flag : m_cells) count += flag != 0 ? 1 : 0;
    return count;
}

void PieceShape::read(const bang::Dictionary& dictionary) {
    static const Symbol gridKey(u"grid");
    bang::Array rows;
    if (!bang::lookup(dictionary, gridKey, bang::TYPE_ARRAY, rows, PIECE_SHAPE_READER)) return;
    if (rows.size() == 0 || rows.get(0).type() != bang::TYPE_ARRAY || rows.get(0).array().size() == 0) {
        logReportf(u"%s: key 'grid' holds no row of cells; the shape stays as it was", PIECE_SHAPE_READER);
        return;
    }
    const unsigned width = rows.get(0).array().size();
    const unsigned height = rows.size();
    if (width > MAX_SHAPE_SIDE || height > MAX_SHAPE_SIDE) {
        logReportf(u"%s: a grid of %u by %u cells is larger than a piece (at most %d on a side); the shape stays as "
                   u"it was",
                   PIECE_SHAPE_READER, width, height, MAX_SHAPE_SIDE);
        return;
    }
    // Resizing only after both checks means a rejected grid never clears the earlier shape.
    resize(static_cast<int>(width), static_cast<int>(height));
    for (unsigned r = 0; r < height; ++r) {
        const bang::Token& row = rows.get(r);
        // A row that is not an array keeps the zeros from resize.
        if (row.type() != bang::TYPE_ARRAY) {
            logReportf(u"%s: grid row %u is type '%s', should be type 'array'; read as empty", PIECE_SHAPE_READER, r,
                       bang::typeName(row.type()).text());
            continue;
        }
        for (unsigned c = 0; c < width; ++c)
            m_cells[static_cast<std::size_t>(c) * height + r] = gridFlag(row.array(), c);
    }
}

void PieceLayout::read(const bang::Dictionary& dictionary) {
    static const Symbol nameKey(u"name");
    static const Symbol shapesKey(u"shapes");
    // The result is ignored, so a missing name keeps the earlier name.
    bang::lookup(dictionary, nameKey, bang::TYPE_SYMBOL, m_name, PIECE_LAYOUT_READER);
    bang::Array shapes;
    if (!bang::lookup(dictionary, shapesKey, bang::TYPE_ARRAY, shapes, PIECE_LAYOUT_READER)) return;
    // The old shapes are cleared only once "shapes" is found.
    m_shapes.clear();
    m_cellCount = 0;
    minigame::forEachDictionary(shapes, PIECE_LAYOUT_READER, u"'shapes'", [this](const bang::Dictionary& element) {
        m_shapes.push_back(std::make_unique<PieceShape>());
        m_shapes.back()->read(element);
        // Only the first shape sets the count. A first element whose grid fails to read still gets
        // pushed as an empty shape, which leaves the count at 0.
        if (m_shapes.size() == 1) m_cellCount = m_shapes.back()->cellCount();
    });
}

}  // namespace pirates
