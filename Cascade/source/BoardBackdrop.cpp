/*
 * Draws the static layer beneath the pieces and derives each cell's border flags from board
 * neighbours and grid holes. computeBorders must run before drawing, because the last drawing pass
 * only reads the stored flags. drawBoardBackdrop makes separate passes over the grid so each
 * texture draws as a run: cell ice or ice blocks, then highlights, then freeze slots, then border
 * billboards.
 */
#include "Cascade/source/BoardBackdrop.h"

#include "Cascade/source/Board.h"
#include "Cascade/source/Grid.h"
#include "Cascade/source/PieceDrawing.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "video/Canvas.h"

namespace cascade {

namespace {

constexpr float CELL_PICTURE = 2.5f;
constexpr float BORDER_SCALE = 2.5f * 2.0f / 128.0f;
const Color BACKDROP_WHITE(1.0f, 1.0f, 1.0f, 1.0f);

struct BackdropArt {
    Symbol ice{u"ice"};
    Symbol iceHighlight{u"iceHighlight"};
    Symbol freezeSlot{u"freezeSlot"};
    Symbol iceBlock{u"iceBlock"};
    Symbol borders[Board::DIRECTIONS] = {Symbol(u"cascadeBorder0"), Symbol(u"cascadeBorder1"),
                                         Symbol(u"cascadeBorder2"), Symbol(u"cascadeBorder3"),
                                         Symbol(u"cascadeBorder4"), Symbol(u"cascadeBorder5")};
};

const BackdropArt& backdropArt() {
    // Built on the first call and kept, so the symbols are made once rather than every frame.
    static const BackdropArt names;
    return names;
}

}  // namespace

void computeBorders(Grid& grid, const Board& board) {
    for (int x = 0; x < grid.width(); ++x)
        for (int y = 0; y < grid.height(); ++y) {
            GridCell& cell = grid.cell(x, y);
            const bool hole = grid.isHole(x, y);
            for (int d = 0; d < Board::DIRECTIONS; ++d) {
                const Address n = board.neighbour(x, y, d);
                // Holes get no borders; neighbour returns none past the board's edge, so edge
                // cells are bordered on their outer sides.
                cell.borders[d] = !hole && (n.isNone() || grid.isHole(n.x, n.y));
            }
        }
}

void drawBoardBackdrop(video::Canvas& canvas, const Grid& grid, const Board& board) {
    const int width = grid.width();
    const int height = grid.height();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const math::Vector3D centre = board.cellCentre(x, y);
            // Checked first, so an ice block square never gets plain ice.
            if (grid.isIceBlockSquare(x, y))
                drawPicture(canvas, backdropArt().iceBlock, centre, CELL_PICTURE, 0.0f, BACKDROP_WHITE);
            else if (!grid.isHole(x, y) && !grid.isFreezeSlot(x, y))
                drawPicture(canvas, backdropArt().ice, centre, CELL_PICTURE, 0.0f, BACKDROP_WHITE);
        }
    // The highlights over the ice (the cells' pictures do not overlap): after
    // it rather than cell by cell, so that the ice is one batch.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const float highlight = grid.cell(x, y).highlight;
            // The highlight value becomes the picture's alpha; findMatches sets it to 1 on the
            // cells of a found line.
            if (highlight > 0.0f && !grid.isHole(x, y) && !grid.isFreezeSlot(x, y))
                drawPicture(canvas, backdropArt().iceHighlight, board.cellCentre(x, y), CELL_PICTURE, 0.0f,
                            Color(1.0f, 1.0f, 1.0f, highlight));
        }
    // A freeze slot on an ice block square keeps only the ice block picture.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (grid.isFreezeSlot(x, y) && !grid.isIceBlockSquare(x, y))
                drawPicture(canvas, backdropArt().freezeSlot, board.cellCentre(x, y), CELL_PICTURE, 0.0f, BACKDROP_WHITE);

    // The six border billboards, made when first needed.
    KorveldDatabase* database = db();
    Billboard3D borders[Board::DIRECTIONS];
    // A direction's billboard is loaded only when some cell needs it, then reused for every border
    // in that direction by moving it before each draw.
    bool made[Board::DIRECTIONS] = {false, false, false, false, false, false};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            for (int d = 0; d < Board::DIRECTIONS; ++d) {
                if (!grid.cell(x, y).borders[d]) continue;
                if (!made[d]) {
                    borders[d] = Billboard3D(database, backdropArt().borders[d]);
                    borders[d].setInitialScale(math::Vector2D(BORDER_SCALE, BORDER_SCALE));
                    made[d] = true;
                }
                borders[d].setPosition(board.cellCentre(x, y));
                canvas.drawBillboard3D(borders[d]);
            }
}

}  // namespace cascade
