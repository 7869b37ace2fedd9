#pragma once
// What the level draws under the pieces: the ice of every cell, its highlight,
// the freeze slots, the ice block squares and the borders along holes and the
// board's edge. Textures "ice", "iceHighlight", "freezeSlot" and "iceBlock"
// (2.5 units square at each cell's centre) and the billboards "cascadeBorder0"
// to "cascadeBorder5" (one per direction).

namespace video {
class Canvas;
}

namespace cascade {

class Board;
class Grid;

// Sets the border flags of every cell: none for a hole; for any other cell
// the directions without a neighbour or towards a hole.
void computeBorders(Grid& grid, const Board& board);

// Passes over the grid: ice (an ice block for an ice block square, nothing
// for other holes and freeze slots); its highlights; the freeze slots; the
// borders.
void drawBoardBackdrop(video::Canvas& canvas, const Grid& grid, const Board& board);

}  // namespace cascade
