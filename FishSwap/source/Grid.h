#pragma once
// fishSwap::Grid: the swap level's rectangle of cells, of which the cells the
// level lists hold a slot. Cell (x, y), x the column from the left and y the
// row from the bottom, lies at the grid position plus (64 x, 46 y, 0).
//
// The grid lets its fish flow: each update pulls fish into gaps from the left
// (pass A), slides fish diagonally into gaps whose own row cannot fill them
// (pass B), and then lets each slot update (pass C: feeders receive new fish,
// locks run out, glows follow). While the level completes nothing flows.
//
// It also draws the glass behind the fish (one textured strip per run of
// slots along a row), the slots' glow, preview outline and cages, and a frame
// of border pieces around the slots, holes included.
//
// Sizes are kept to MAX_SIDE cells a side (larger sizes are reported and cut).

#include <memory>
#include <vector>

#include "math/Color.h"
#include "math/GridAddress.h"
#include "math/Size.h"
#include "math/Vector3D.h"

namespace bang {
class Token;
}
namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh
namespace video {
class Canvas;
}

namespace fishSwap {

class BorderPiece;
class LevelServices;
class Slot;

class Grid {
public:
    static constexpr unsigned MAX_SIDE = 128;

    // Neighbour directions: left, right, up-left, down-left, up-right,
    // down-right, up, down.
    enum Direction : int {
        LEFT = 0,
        RIGHT = 1,
        UP_LEFT = 2,
        DOWN_LEFT = 3,
        UP_RIGHT = 4,
        DOWN_RIGHT = 5,
        UP = 6,
        DOWN = 7,
    };

    // An empty grid of the size at the position, its glass in the colour.
    Grid(LevelServices& level, const Size2D& size, const math::Vector3D& position, const Color& glassColor);
    ~Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // Slots from an array of [x y flags] entries (flags: 1 feeder, 4 caged,
    // 8 sand dollar); entries outside the grid are skipped and a later entry
    // for a cell replaces the earlier one. Then the border and the glass are
    // built again.
    void read(const bang::Token& value);

    unsigned width() const { return m_width; }
    unsigned height() const { return m_height; }
    const math::Vector3D& position() const { return m_position; }
    LevelServices& level() const { return m_level; }

    // Inside the grid and holding a slot.
    bool isValid(const math::GridAddress& address) const;
    bool isValidCell(long long x, long long y) const;
    // The slot of the cell; null where there is none or outside the grid.
    Slot* slot(const math::GridAddress& address) const;
    Slot* slotAt(long long x, long long y) const;
    // The slot one step from the slot in a direction; null where there is none.
    Slot* neighbour(const Slot& slot, int direction) const;
    math::Vector3D cellPosition(long long x, long long y) const;
    math::Vector3D cellPosition(const math::GridAddress& address) const;

    // The slot of the cell nearest the point (each axis rounded to the
    // nearest cell); null when that cell has no slot.
    Slot* slotAtPoint(const math::Vector3D& point) const;
    // The first cell (columns from the left, rows from the bottom) whose
    // position lies within half a cell of the point in x and in y.
    bool cellAtPoint(const math::Vector3D& point, math::GridAddress& out) const;
    // Only that slot glows toward its full glow.
    void highlight(const math::GridAddress& address);
    // The slot at the point, unless there is none or it is caged or blocked;
    // then nothing glows.
    void highlightAtPoint(const math::Vector3D& point);

    void update(float step);
    // Glass, glows, preview outlines and border pieces.
    void renderBackground(video::Canvas& canvas);
    void renderCages(video::Canvas& canvas);

    // ---- building ---------------------------------------------------------------------------
    // The frame around the slots from the level's border set; none when the
    // level has no border set.
    void buildBorder();
    // One strip per run of slots along a row.
    void buildGlass();
    const std::vector<std::unique_ptr<BorderPiece>>& borderPieces() const { return m_borderPieces; }
    const mesh::MeshDefinition& glass() const { return *m_glassDefinition; }

private:
    // Pass A: the slot pulls the nearest fish it can reach from its left.
    void pullFromLeft(Slot& slot);
    // Pass B: a gap that its row cannot fill takes a fish from up-left or
    // down-left.
    void fillDiagonal(Slot& slot);
    // The slots right of the donor, up to a caged or blocked slot, a cell
    // without a slot or the grid's end, all hold fish that stay (states 0, 2, 3).
    bool rowFull(const Slot& donor) const;
    // Each cell with a slot, columns from the left, rows from the bottom.
    template <class Visit>
    void forEachSlot(Visit visit) const;
    void renderOutline(video::Canvas& canvas, const Slot& slot) const;

    LevelServices& m_level;
    unsigned m_width = 0;
    unsigned m_height = 0;
    math::Vector3D m_position;
    Color m_glassColor;
    std::vector<std::unique_ptr<Slot>> m_slots;   // [x * height + y]
    std::vector<std::unique_ptr<BorderPiece>> m_borderPieces;
    std::unique_ptr<mesh::MeshDefinition> m_glassDefinition;
    std::unique_ptr<mesh::Mesh> m_glass;
};

}  // namespace fishSwap
