#pragma once
// The raft pieces' shapes, read from the "definePieceLayouts" data. A layout
// is one kind of piece: its name and its orientations (shapes), listed in the
// order a quarter turn steps through them. A shape is a small grid of cells,
// cell (x, y) set where the piece has a tile; row 0 is the piece's front
// (nearest the camera).

#include <cstdint>
#include <memory>
#include <vector>

#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}

namespace pirates {

class PieceShape {
public:
    // "grid": an array of rows, each an array of numbers, row 0 the front.
    // The first row gives the width; a shorter row reads its missing cells as
    // 0, a longer one is cut. Without "grid", or with an empty one (one log
    // line), the shape stays as it was.
    void read(const bang::Dictionary& dictionary);
    // width columns of height cells, all 0.
    void resize(int width, int height);

    // 0 outside the shape.
    std::uint8_t cell(int x, int y) const;
    int cellCount() const;
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    std::vector<std::uint8_t> m_cells;   // column by column: cell (x, y) at x * height + y
    int m_width = 0;
    int m_height = 0;
};

class PieceLayout {
public:
    // "name", then "shapes" (an array of dictionaries), which replaces the
    // shapes; the first shape's cells give the layout's cell count.
    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    // The tiles of a piece of this layout (those of its first shape).
    int cellCount() const { return m_cellCount; }
    unsigned shapeCount() const { return static_cast<unsigned>(m_shapes.size()); }
    // Null past the last shape.
    const PieceShape* shape(unsigned index) const {
        return index < m_shapes.size() ? m_shapes[index].get() : nullptr;
    }

private:
    Symbol m_name = Symbol::empty();
    int m_cellCount = 0;
    std::vector<std::unique_ptr<PieceShape>> m_shapes;
};

}  // namespace pirates
