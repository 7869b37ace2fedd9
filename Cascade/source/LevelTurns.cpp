// How a cascade level is played: the mouse selects a piece and swaps it with a
// neighbour (by a second click or a drag), sets off special pieces, and every
// move resolves into matches, cascades and the end of the turn, or is undone
// when it matched nothing; the hint; the first distribution of the pieces.

#include <cmath>

#include "Cascade/source/BoardBackdrop.h"
#include "Cascade/source/Cascade.h"
#include "Cascade/source/CascadeLevel.h"
#include "Cascade/source/EngineOptions.h"
#include "Cascade/source/PieceKinds.h"
#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "error/ErrorReport.h"
#include "framework/BetaLog.h"
#include "framework/InputEvent.h"
#include "framework/VideoServices.h"
#include "math/Random.h"
#include "misc/Timer.h"

namespace cascade {

namespace {

// World units a drag must cover before it swaps.
constexpr float DRAG_DISTANCE = 1.0f;
// Time-seeded distributions before the level's known usable seed.
constexpr int TIMED_DISTRIBUTIONS = 20;
// Further colours a piece may draw to avoid a line at the start.
constexpr int COLOUR_RETRIES = 20;

}  // namespace

// Converts a window point to the board plane by taking the near end of the camera's ray through it
// and dropping its depth.
math::Vector2D Level::worldPoint(const math::Vector2D& screen) {
    math::Vector3D nearPoint, farPoint;
    m_camera.screenToSegment(screen, nearPoint, farPoint);
    return math::Vector2D(nearPoint.x, nearPoint.y);
}

// Turns a drag into a neighbour direction from 0 to 5. atan2 of x over y measures the angle
// clockwise from straight up, and each direction owns a 60 degree sector: (1, 1) gives 45 degrees
// and direction 0, while (1, -1) gives 135 degrees and direction 2.
int Level::dragDirection(const math::Vector2D& drag) {
    double degrees = std::atan2(static_cast<double>(drag.x), static_cast<double>(drag.y)) * 180.0 / 3.14159265358979;
    if (degrees < 0.0) degrees += 360.0;
    // A drag along a boundary goes clockwise: rounding keeps 60 degrees at 60.
    degrees = std::round(degrees * 1000.0) / 1000.0;
    const int sector = static_cast<int>(degrees / 60.0);
    // Rounding can carry 359.9996 up to 360, which would make sector 6; the clamp keeps it at 5.
    return sector < 0 ? 0 : (sector > 5 ? 5 : sector);
}

void Level::clearSelection() {
    m_selected = Address();
    m_dragging = false;
}

// ---- input --------------------------------------------------------------------------------------------

bool Level::canSelect(const Address& cell) const {
    // Selectable only while the level waits for input, on the board and allowed by the coach, with
    // a resting piece that is not fully frozen, not encased and not on a hole.
    if (!m_waitingForInput || !m_board.inBounds(cell.x, cell.y) || !m_coach.canSelect(cell, m_board)) return false;
    const Piece& piece = m_board.piece(cell.x, cell.y);
    return !piece.isFullyFrozen() && !piece.encased && piece.state == Piece::RESTING && !m_grid.isHole(cell.x, cell.y);
}

bool Level::trySwap(const Address& cell) {
    // The contents change at once, before any match is known. The pair is kept in m_pendingSwap so
    // that resolveTurn can swap it back if nothing popped, and input stays off until then.
    if (m_selected.isNone() || !canSelect(cell) || !m_board.areAdjacent(cell, m_selected)) return false;
    m_board.piece(m_selected).swapContents(m_board.piece(cell));
    m_pendingSwap[0] = m_selected;
    m_pendingSwap[1] = cell;
    clearSelection();
    m_waitingForInput = false;
    return true;
}

bool Level::handleEvent(const framework::Event& event) {
    if (isOver()) return false;
    switch (event.kind()) {
    case framework::Event::MOUSE_BUTTON_DOWN: {
        // A press first tries to finish a swap with the held selection. Failing that, it selects a
        // normal piece and starts a drag from the press point, or sets off a special piece, but
        // only on the left button.
        const Address cell = m_board.pieceAt(worldPoint(event.position()));
        if (!cell.isNone()) {
            if (trySwap(cell)) return true;
            if (canSelect(cell)) {
                Piece& piece = m_board.piece(cell);
                if (piece.pickupKind == PICKUP_NORMAL) {
                    m_selected = cell;
                    m_pressPosition = event.position();
                    m_dragging = true;
                    m_coach.pieceSelected();
                    return true;
                }
                if (event.button() == framework::MOUSE_BUTTON_LEFT) {
                    activatePowerup(cell.x, cell.y);
                    // The cascade count starts at 1, so resolveTurn numbers the cascades this
                    // piece leads to from there.
                    m_board.setCascadeDepth(1);
                    return true;
                }
            }
        }
        // Any other press drops the selection: off the board, on a piece that can't be taken, or a
        // special piece pressed with another button. The coach hears of a wrong click only when a
        // selection was held, and the press still counts as handled.
        const bool hadSelection = !m_selected.isNone();
        clearSelection();
        if (hadSelection) m_coach.wrongClick();
        return true;
    }
    case framework::Event::MOUSE_BUTTON_UP:
        // Releasing ends the drag but keeps the selection, so a second click can still complete
        // the swap.
        m_dragging = false;
        return false;
    case framework::Event::MOUSE_MOTION: {
        // The drag is measured in world units from the press point and compared squared. With
        // DRAG_DISTANCE 1, a drag of (0.6, 0.6) gives 0.72 and does nothing, while (0.8, 0.8)
        // gives 1.28 and swaps towards direction 0.
        if (!m_waitingForInput || m_selected.isNone() || !m_dragging) return false;
        const math::Vector2D drag = worldPoint(event.position()) - worldPoint(m_pressPosition);
        if (drag.x * drag.x + drag.y * drag.y < DRAG_DISTANCE * DRAG_DISTANCE) return false;
        const Address towards = m_board.neighbour(m_selected.x, m_selected.y, dragDirection(drag));
        return !towards.isNone() && trySwap(towards);
    }
    default:
        return false;
    }
}

// Input stops, the piece empties and the board turns unstable, so resolveTurn waits for the
// effect. A carried pickup object moves to the board's active list at this cell. Then
// "activatePowerup" runs with the kind's name as "type".
void Level::activatePowerup(int column, int row) {
    static const Symbol ACTIVATE_POWERUP(u"activatePowerup");
    static const Symbol TYPE(u"type");
    if (!m_board.inBounds(column, row)) return;
    m_waitingForInput = false;
    Piece& piece = m_board.piece(column, row);
    piece.setState(Piece::EMPTY);
    m_board.setStable(false);
    if (carriesPickup(piece.pickupKind)) {
        if (std::unique_ptr<Pickup> pickup = piece.takePickup()) {
            pickup->setCell(column, row);
            pickup->setPosition(piece.position.x, piece.position.y);
            m_board.addActivePickup(std::move(pickup));
        }
    }
    bang::Dictionary arguments;
    arguments.insert(TYPE, bang::Token(pickupKindName(piece.pickupKind)));
    m_cascade.callScriptAtWorldPositionWith(ACTIVATE_POWERUP, piece.position, false, arguments);
}

// ---- the turn cycle --------------------------------------------------------------------------------------

void Level::resolveTurn() {
    static const Symbol CASCADE(u"cascade");
    static const Symbol INVALID_SWAP(u"invalidSwap");
    // Acts only after a move, while nothing moves and the board is settled. It then chooses
    // between another cascade step and the end of the turn.
    if (m_waitingForInput || m_board.anyMoving() || !m_board.isStable()) return;
    const int found = m_board.findMatches(true);
    if (found > 0) {
        m_board.setStable(false);
        m_coach.matchMade();
    }
    bool undone = false;
    // A pending swap is judged at the first settled check after it. If neither piece is popping,
    // the swap made no match, so it is swapped back and reported. The pair is cleared either way.
    if (!m_pendingSwap[0].isNone()) {
        Piece& first = m_board.piece(m_pendingSwap[0]);
        Piece& second = m_board.piece(m_pendingSwap[1]);
        if (first.state != Piece::POPPING && second.state != Piece::POPPING) {
            first.swapContents(second);
            m_cascade.scriptManager().runProcedure(INVALID_SWAP);
            m_coach.wrongSwap();
            undone = true;
        }
        m_pendingSwap[0] = m_pendingSwap[1] = Address();
    }
    // Without matches the turn ends and input returns. Freezing advances and special pieces are
    // announced only when the move stood, not after an undone swap.
    if (found == 0) {
        m_waitingForInput = true;
        m_board.endTurn();
        if (!undone) {
            m_board.freezeStep();
            announceSpecialPieces();
        }
        m_hint = m_board.findMove();
        if (m_hint.isNone()) m_hintIdle = 0.0f;
        return;
    }
    // A cascade step passes the current depth to the "cascade" script, then grows it. With depth 3
    // and best combo 2, the best becomes 3 and the next step runs at depth 4.
    bang::Dictionary arguments;
    arguments.insert(CASCADE, bang::Token(static_cast<float>(m_board.cascadeDepth())));
    startScript(CASCADE, arguments, false);
    if (m_board.cascadeDepth() > m_bestCombo) setBestCombo(m_board.cascadeDepth());
    m_board.setCascadeDepth(m_board.cascadeDepth() + 1);
}

void Level::announceSpecialPieces() {
    if (m_pirateTower) m_pirateTower->requestVolley();
    const Size2D window = framework::videoServices().windowSize();
    const float middle = static_cast<float>(window.h) / 2.0f;
    for (int x = 0; x < m_board.width(); ++x)
        for (int y = 0; y < m_board.height(); ++y) {
            const Piece& piece = m_board.piece(x, y);
            if (piece.state != Piece::RESTING || !carriesPickup(piece.pickupKind)) continue;
            // Each resting special piece gets a tutorial event at its window position. In a window
            // 600 pixels high the middle is 300, so a piece at y 400 gets its box at y 150, 50
            // pixels to the right.
            const math::Vector2D at = m_camera.project(piece.position);
            // Window pixels, y up: a piece in the upper half gets its box below it.
            const math::Vector2D box = at + math::Vector2D(50.0f, at.y > middle ? -250.0f : 250.0f);
            m_displays->tutorialEventAt(specialPieceEvent(piece.pickupKind), at, box);
        }
}

// ---- the first pieces ------------------------------------------------------------------------------------

bool Level::distributeWithSeed(std::uint32_t seed) {
    // Every colour comes from one generator seeded with the argument, and holes draw a colour too.
    // The result reports whether the board has a legal move.
    m_hint = Address();
    m_hintIdle = 0.0f;
    clearSelection();
    m_board.clearAll();
    m_board.rebuild(m_grid.width(), m_grid.height());
    math::Random generator(seed);
    const int fullFreeze = engineOptions().fullFreeze;
    for (int x = 0; x < m_board.width(); ++x)
        for (int y = 0; y < m_board.height(); ++y) {
            Piece& piece = m_board.piece(x, y);
            const std::uint8_t flags = m_grid.flags(x, y);
            const bool hole = (flags & CELL_HOLE) != 0;
            const int kind = hole ? PICKUP_NORMAL : m_grid.cell(x, y).initialPickupKind;
            // A special piece keeps its first colour even if it lines up. A normal piece redraws
            // up to COLOUR_RETRIES times while wouldMatch holds, then keeps whatever it last drew.
            if (kind != PICKUP_NORMAL) {
                piece.setPickupKind(kind);
                piece.setColour(randomColour(generator));
            } else {
                piece.setPickupKind(PICKUP_NORMAL);
                piece.setColour(randomColour(generator));
                for (int retry = 0; retry < COLOUR_RETRIES && m_board.wouldMatch(piece.colour, x, y); ++retry)
                    piece.setColour(randomColour(generator));
            }
            // The flags apply after the colour. CELL_STARTS_EMPTY comes last, so it overrides the
            // resting state.
            piece.setState(hole ? Piece::EMPTY : Piece::RESTING);
            if (flags & CELL_FREEZE_SLOT) piece.setFreezeLevel(fullFreeze);
            if (flags & CELL_STARTS_ENCASED) piece.encased = true;
            if (flags & CELL_STARTS_EMPTY) piece.setState(Piece::EMPTY);
        }
    m_board.setCascadeDepth(0);
    computeBorders(m_grid, m_board);
    m_hint = m_board.findMove();
    m_distributionFailed = m_hint.isNone();
    return !m_distributionFailed;
}

void Level::distributeFruit() {
    // The hint becomes the coach's start cell whether or not the tutorial seed worked; only on
    // failure do the warning and the timed tries follow.
    if (m_coach.isEnabled()) {
        const bool found = distributeWithSeed(static_cast<std::uint32_t>(m_coach.tutorialSeed()));
        m_hint = m_coach.startCell();
        if (found) return;
        error::warning(u".\\Cascade\\source\\CascadeLevel", 649, "cascade::Level::distributeFruit",
                       u"Tutorial random seed does not produce a valid level");
    }
    // Each try its own seed: tries within one millisecond would all repeat the first.
    const std::uint32_t now = misc::milliseconds();
    for (int attempt = 0; attempt < TIMED_DISTRIBUTIONS; ++attempt)
        if (distributeWithSeed(now + static_cast<std::uint32_t>(attempt))) return;
    BetaLog::instance()->addEvent(Symbol(u"Cascade level distribution failed.  Falling back to failsafe."),
                                  bang::Token(levelFileName()));
    // When every timed seed fails, the level's known usable seed is used and its result goes
    // unchecked.
    distributeWithSeed(m_knownUseableSeed);
}

}  // namespace cascade
